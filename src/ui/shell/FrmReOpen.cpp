// Re-opening the latest closed month (see FrmReOpen.h).
#include "ui/shell/FrmReOpen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"

namespace qsr {

// Lists only the company's latest closed month. If nothing is closed or the lookup fails, the list
// stays empty and Re Abrir has nothing to act on.
FrmReOpen::FrmReOpen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmReOpen"));
    setWindowTitle(QStringLiteral("Re abrir mes cerrado"));
    auto* raiz = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setPlainText(QStringLiteral("Al re abrir el mes, para modificar sus datos, ya no se necesitará el privilegio "
                                       "especial para modificar los datos de meses cerrados.\n"));
    Text1->setMinimumSize(340, 80);
    Text1->setMaximumHeight(90);
    raiz->addWidget(Text1);
    Label1 = new QLabel(QStringLiteral("Último mes cerrado"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);
    ls_Mes = new QListWidget(this);
    ls_Mes->setObjectName(QStringLiteral("ls_Mes"));
    ls_Mes->setMaximumHeight(60);
    raiz->addWidget(ls_Mes);
    auto* botones = new QHBoxLayout();
    bt_ReOpen = new QPushButton(QStringLiteral("Re Abrir"), this);
    bt_ReOpen->setObjectName(QStringLiteral("bt_ReOpen"));
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    botones->addStretch();
    botones->addWidget(bt_ReOpen);
    botones->addWidget(bt_Cancel);
    raiz->addLayout(botones);
    connect(bt_ReOpen, &QPushButton::clicked, this, [this] { bt_ReOpen_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    try {
        const int32_t mes = UltimoMesCerrado(EmpresaActual.idEmpresa);
        // A month of zero or below means none is closed, so no item is added.
        if (mes > 0) CbAddItem(ls_Mes, FmtAnoMes(mes, 0), mes, false);
    } catch (const std::exception& e) {
        SetErr(e);  // the database layer has shown the failed query
    }
    // No row starts selected, so the clerk must pick the month explicitly before Re Abrir does
    // anything.
    ls_Mes->setCurrentRow(-1);
    // Re-opening requires PrivMesCerrado; without it the button stays disabled even when a month
    // is listed.
    bt_ReOpen->setEnabled(TienePriv(Payroll(), PrivMesCerrado));
}

void FrmReOpen::bt_ReOpen_Click() {
    // With no row selected, mes is -1 and the click is ignored.
    const int32_t mes = ls_Mes->currentRow() < 0 ? -1 : CbGetData(ls_Mes, -1);
    if (mes == -1) return;
    // A month that could not be opened again stays closed: the database
    // layer has told why, and the window stays for another try.
    if (!ReabreMes(EmpresaActual.idEmpresa, mes)) return;
    // The change takes effect only after the company is opened again, so the clerk is told before
    // the window closes.
    MsgLog("Para que la Re Apertura del Mes tenga efecto debe volver a abrir la empresa.", vbInformation);
    accept();
}

// Runs the window modally; its result is not used.
void FrmReOpen::Muestra(QWidget* parent) {
    FrmReOpen f(parent);
    f.exec();
}

}  // namespace qsr
