/*
 * Lists the taxpayers of the external NR database and reads the chosen one into an
 * EmpresaExtRecord. The constructor builds the widgets and calls FillEmpNR, which opens the
 * database at BaseNR(QelEnv.AppDir) and keeps the connection in db_ for the later read. Each list
 * item carries its index into lista_ as item data, so LeeContribuyente can map the selected row
 * back to its taxpayer. resultado_ stays 2 unless that read succeeds, and GetEmpresa copies rec_
 * to the caller only when it is 1.
 */
#include "ui/exchange/FrmEmpNR.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "exchange/BaseExterna.h"
#include "payroll/ParamEmpresa.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"

namespace qsr {

FrmEmpNR::FrmEmpNR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEmpNR"));
    setWindowTitle(QStringLiteral("Empresas en Nuvex Renta"));
    auto* raiz = new QVBoxLayout(this);
    tx_NR = new QLineEdit(this);
    tx_NR->setObjectName(QStringLiteral("tx_NR"));
    tx_NR->setReadOnly(true);
    tx_NR->setToolTip(QStringLiteral("Ubicación de la base de NR"));
    raiz->addWidget(tx_NR);
    Ls_Emp = new QListWidget(this);
    Ls_Emp->setObjectName(QStringLiteral("Ls_Emp"));
    raiz->addWidget(Ls_Emp, 1);
    Bt_Import = Boton(this, "Bt_Import", "Seleccionar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    FilaBotones(raiz, {}, {Bt_Import, bt_Cancel});
    resize(520, 380);
    connect(Bt_Import, &QPushButton::clicked, this, [this] { Bt_Import_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { close(); });
    // On a missing or unopened base, FillEmpNR has already shown its message and returns false;
    // the window still opens, with an empty list.
    FillEmpNR();
}

FrmEmpNR::~FrmEmpNR() = default;

// exec() blocks until the window closes, so resultado_ is final when it is read here.
int16_t FrmEmpNR::GetEmpresa(QWidget* parent, EmpresaExtRecord& rec) {
    FrmEmpNR f(parent);
    f.exec();
    if (f.resultado_ == 1) rec = f.rec_;
    return f.resultado_;
}

bool FrmEmpNR::FillEmpNR() {
    ruta_ = BaseNR(QelEnv.AppDir);
    // The path is shown before the existence check, so the user sees where the base was looked for
    // even when it is missing.
    tx_NR->setText(QStr(ruta_));
    if (!FileExist(ruta_)) {
        MsgLog("No se encuentra la base de NR en\r\n" + ruta_, vbExclamation);
        return false;
    }
    OutsideError err;
    db_ = AbreBaseExterna(ruta_, err);
    if (!db_) {
        WriteLog("FillEmpNR: Error " + std::to_string(err.number) + ", " + err.text + ", " + ruta_);
        // The error number is shown in hex with an "H" prefix; for example, 255 shows as "Error
        // HFF". The buffer holds the hex digits of an unsigned value plus the terminator.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(err.number));
        MsgLog("Error H" + std::string(hex) + ", " + err.text + "\n" + ruta_, vbExclamation);
        return false;
    }
    // If the taxpayers cannot be read, the list stays empty and the connection stays open.
    if (!ContribuyentesNR(*db_, lista_)) return false;
    for (size_t i = 0; i < lista_.size(); ++i)
        CbAddItem(Ls_Emp, ItemRutNombre(RutNum(lista_[i].NcRut), lista_[i].NomCorto), static_cast<int32_t>(i), false);
    return !lista_.empty();
}

bool FrmEmpNR::LeeContribuyente() {
    const int32_t i = CbGetData(Ls_Emp, -1);
    // Rejects the read when no base is open, no row is selected, or the item data falls outside
    // lista_.
    if (!db_ || Ls_Emp->currentRow() < 0 || i < 0 || static_cast<size_t>(i) >= lista_.size()) return false;
    // The qsr:: prefix calls the free reader; unqualified, the name would resolve to this member.
    if (!qsr::LeeContribuyente(*db_, lista_[static_cast<size_t>(i)].NcRut, rec_)) return false;
    resultado_ = 1;
    return true;
}

void FrmEmpNR::Bt_Import_Click() {
    if (Ls_Emp->currentRow() < 0) return;
    // On a failed read the window stays open, so another taxpayer can be chosen.
    if (LeeContribuyente()) close();
}

}  // namespace qsr
