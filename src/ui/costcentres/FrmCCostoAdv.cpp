// The cost-centre editor (see FrmCCostoAdv.h).
#include "ui/costcentres/FrmCCostoAdv.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "costcentres/ArbolCCostos.h"
#include "db/DbSession.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {
constexpr const char* kCaption = "Centro de Costo Avanzado";

// Each box gets an object name, which SetFormEdit and lookups by name rely on.
QLineEdit* Caja(QWidget* w, const char* nombre) {
    auto* t = new QLineEdit(w);
    t->setObjectName(nombre);
    return t;
}
}  // namespace

int16_t FrmCCostoAdv::FNew(QWidget* parent, RegCCostoAdv& reg) {
    // The copy has its id zeroed, so a new centre never carries an existing id.
    RegCCostoAdv r = reg;
    r.IdCCostoAdv = 0;
    FrmCCostoAdv f(parent, 1, r);
    f.exec();
    // The caller's record is overwritten with the dialog's record whether the clerk saved or
    // cancelled. It holds the saved values only after a successful save.
    reg = f.Reg();
    return f.Resultado();
}

int16_t FrmCCostoAdv::FEdit(QWidget* parent, RegCCostoAdv& reg) {
    FrmCCostoAdv f(parent, 2, reg);
    f.exec();
    reg = f.Reg();
    return f.Resultado();
}

FrmCCostoAdv::FrmCCostoAdv(QWidget* parent, int16_t modo, const RegCCostoAdv& reg)
    : QDialog(parent), modo_(modo), reg_(reg) {
    setObjectName("FrmCCostoAdv");
    Lb_TitCCostoPadre = new QLabel(this);
    // The parent path is shown only; the code box is also kept out of the focus.
    Tx_CCostoPadre = Caja(this, "Tx_CCostoPadre");
    Tx_CCostoPadre->setReadOnly(true);
    Tx_Codigo = Caja(this, "Tx_Codigo");
    Tx_Codigo->setReadOnly(true);
    Tx_Codigo->setFocusPolicy(Qt::NoFocus);
    Tx_Descripcion = Caja(this, "Tx_Descripcion");
    Tx_Descripcion->setMaxLength(50);
    Tx_NombreCorto = Caja(this, "Tx_NombreCorto");
    Tx_NombreCorto->setMaxLength(15);
    // Letters, digits, "_" and "-" only, in upper case.
    SetKeyFilter(Tx_NombreCorto, [](int16_t& k) {
        KeyCodigo(k);
        if (k) KeyUpper(k);
    });
    bt_Ok = new QPushButton(QStr("Aceptar"), this);
    bt_Ok->setObjectName("bt_Ok");
    bt_Cancel = new QPushButton(QStr("Cancelar"), this);
    bt_Cancel->setObjectName("bt_Cancel");

    auto* marco = new QGroupBox(QStr("Nuevo Centro de Costo Avanzado"), this);
    auto* form = new QFormLayout(marco);
    form->addRow(QStr("Código:"), Tx_Codigo);
    form->addRow(QStr("Descripción:"), Tx_Descripcion);
    form->addRow(QStr("Nombre Corto:"), Tx_NombreCorto);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Lb_TitCCostoPadre);
    arriba->addWidget(Tx_CCostoPadre, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bt_Ok);
    botones->addWidget(bt_Cancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(marco);
    v->addLayout(botones);
    resize(560, 220);

    if (modo_ == 1) {
        // Mode 1 proposes the next code under the parent held in reg_ and shows the parent's path.
        // Mode 2 shows the path of the centre itself.
        Tx_Codigo->setText(QStr(NextCodCCostoAdv(Payroll(), reg_)));
        setWindowTitle(QStr(std::string("Nuevo ") + kCaption));
        Lb_TitCCostoPadre->setText(QStr("Crear C. Costo bajo: "));
        Tx_CCostoPadre->setText(QStr(PathDescCCostoAdv(reg_.idPadre)));
    } else {
        setWindowTitle(QStr(std::string("Modifica ") + kCaption));
        Lb_TitCCostoPadre->setText(QStr("Modificar C. Costo: "));
        Tx_CCostoPadre->setText(QStr(PathDescCCostoAdv(reg_.IdCCostoAdv)));
        NodoCCosto n;
        // When the centre cannot be read, the fields stay empty, and the empty code locks the form
        // below.
        if (LeeCCosto(reg_.IdCCostoAdv, n)) {
            Tx_Codigo->setText(QStr(MaskCodCCosto(n.codigo)));
            Tx_Descripcion->setText(QStr(n.descripcion));
            Tx_NombreCorto->setText(QStr(n.nombre));
            // The parent and level come from the stored centre, not from the caller's record.
            reg_.idPadre = n.idPadre;
            reg_.Nivel = n.nivel;
        }
    }
    // Without a code, nothing can be saved, so the editable boxes are locked and OK is disabled.
    if (Tx_Codigo->text().isEmpty()) {
        bt_Ok->setEnabled(false);
        TxtLock(Tx_Descripcion, true);
        TxtLock(Tx_NombreCorto, true);
    }
    if (!TienePriv(Payroll(), PrivCCostosAdv)) {
        // The name "bt_cancel" is on the list that SetFormEdit leaves alone. OK is disabled and
        // Cancel enabled explicitly here.
        SetFormEdit(this, false);
        bt_Ok->setEnabled(false);
        bt_Cancel->setEnabled(true);
    }
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] {
        // Result 2 means cancelled; a successful save sets 1.
        rc_ = 2;
        reject();
    });
    // The short name is also upper-cased when the clerk leaves the box.
    connect(Tx_NombreCorto, &QLineEdit::editingFinished, this,
            [this] { Tx_NombreCorto->setText(QStr(UCase(Utf8(Tx_NombreCorto->text())))); });
}

void FrmCCostoAdv::bt_Ok_Click() {
    // A click on a disabled OK button, for example one sent from code, does nothing.
    if (!bt_Ok->isEnabled()) return;
    RegCCostoAdv r = reg_;
    r.Codigo = Utf8(Tx_Codigo->text());
    r.Descripcion = Utf8(Tx_Descripcion->text());
    // The short name is trimmed, upper-cased and written back, so the box shows exactly what is
    // saved.
    Tx_NombreCorto->setText(QStr(UCase(TrimBlanks(Utf8(Tx_NombreCorto->text())))));
    r.Nombre = Utf8(Tx_NombreCorto->text());
    // The save is on its way from its check, which looks for another centre
    // of the short name, and the count of the code taken, until it is over.
    GuardadoEnCurso enCurso(DbSession.Db);
    // An empty message means the record passed the check. A refusal returns before Termina, and
    // the form stays open.
    const std::string m = ValidaCCosto(Payroll(), r);
    if (!m.empty()) {
        MsgLog(m, vbExclamation);
        return;
    }
    // Mode 1 saves a new centre; otherwise the existing one is updated.
    const ResultadoCCosto g = GrabaCCosto(Payroll(), r, modo_ == 1);
    enCurso.Termina();
    if (!g.ok) {
        // Nothing was saved: the clerk may take the new proposal or cancel.
        MsgLog(g.mensaje, vbExclamation);
        // The form stays open, with the proposed code in the code box.
        if (!g.codigoPropuesto.empty()) Tx_Codigo->setText(QStr(g.codigoPropuesto));
        return;
    }
    // reg_ is updated only after a successful save, so Reg() returns the saved values.
    reg_ = r;
    rc_ = 1;
    accept();
}

}  // namespace qsr
