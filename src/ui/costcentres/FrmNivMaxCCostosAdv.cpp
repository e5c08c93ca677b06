// The maximum-level window (see FrmNivMaxCCostosAdv.h).
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "costcentres/ArbolCCostos.h"
#include "db/DbSession.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"

namespace qsr {

FrmNivMaxCCostosAdv::FrmNivMaxCCostosAdv(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmNivMaxCCostosAdv");
    setWindowTitle(QStr("Nivel Máximo Centros de Costo Avanzados"));
    auto* lb = new QLabel(QStr("Nivel máximo en Diagrama de Centros de Costo Avanzado (1-5) : "), this);
    Tx_NivMax = new QLineEdit(this);
    Tx_NivMax->setObjectName("Tx_NivMax");
    // One character with the integer key filter lets any single digit through. No range is checked
    // in this window; whatever ChequeaNivMax refuses comes back as its rechazo text.
    Tx_NivMax->setMaxLength(1);
    Tx_NivMax->setAlignment(Qt::AlignCenter);
    Tx_NivMax->setFixedWidth(40);
    // Starts from the session's current maximum level.
    Tx_NivMax->setText(QString::number(CCAdv().NivMaxCCAdv));
    SetKeyFilter(Tx_NivMax, KeyEntero);
    bt_Ok = new QPushButton(QStr("Aceptar"), this);
    bt_Ok->setObjectName("bt_Ok");
    bt_Cancel = new QPushButton(QStr("Cancelar"), this);
    bt_Cancel->setObjectName("bt_Cancel");
    auto* fila = new QHBoxLayout;
    fila->addWidget(lb);
    fila->addWidget(Tx_NivMax);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bt_Ok);
    botones->addWidget(bt_Cancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fila);
    v->addLayout(botones);
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

int32_t FrmNivMaxCCostosAdv::Muestra(QWidget* parent) {
    FrmNivMaxCCostosAdv f(parent);
    // Returns 1 when the level was saved or left as it was, and 2 when the window was cancelled.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmNivMaxCCostosAdv::bt_Ok_Click() {
    const int32_t n = CLngVb(Val(Utf8(Tx_NivMax->text())));
    // The save is on its way from its check, which reads the levels and the
    // shares in use, until its transaction is over.
    GuardadoEnCurso enCurso(DbSession.Db);
    const ChequeoNivMax c = ChequeaNivMax(Payroll(), n);
    // A refusal shows its text and leaves the window open for another value, with nothing written.
    if (!c.rechazo.empty()) {
        MsgLog(c.rechazo, vbExclamation);
        return;
    }
    bool borra = false;
    if (c.hayParticipaciones) {
        // Shares exist and the level is unchanged, so nothing would change. The window closes with
        // nothing written and no question asked.
        if (n == c.nivelUsado) {
            accept();
            return;
        }
        // Two confirmations in a row. A No at either one leaves the window open with nothing
        // written.
        if (!Confirma("ATENCIÓN:\r\n\r\nSi cambia el nivel máximo de los Centos de Costo, perderá TODOS los registros "
                      "de porcentaje de Centros de Costo ingresados para los empleados, incluso los históricos de "
                      "meses y años anteriores.\r\n\r\n¿Está seguro que desea cambiarlo?",
                      true))
            return;
        if (!Confirma("ATENCIÓN:\r\n\r\nSe eliminarán TODOS los registros históricos de porcentaje asociado a Centros "
                      "de Costo de todos los empleados.\r\n\r\n¿Desea continuar?",
                      true))
            return;
        // The deletion of the shares is then requested from GrabaNivMax together with the new
        // level.
        borra = true;
    }
    const ResultadoCCosto r = GrabaNivMax(Payroll(), static_cast<int16_t>(n), borra);
    // The save is over at this point, before any message is shown, whether it succeeded or not.
    enCurso.Termina();
    if (!r.ok) {
        MsgLog(r.mensaje, vbExclamation);
        return;
    }
    accept();
}

}  // namespace qsr
