// The document print dialog (see FrmPrtDoc.h).
#include "ui/reports/FrmPrtDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbValue.h"
#include "monthly/Anticipos.h"
#include "payroll/CamposDoc.h"
#include "payroll/CamposDocEmpl.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/reports/DocumentosCheques.h"

namespace qsr {

namespace {

// Names the widget and hands back the same pointer, so creating and naming it fit in one
// assignment.
template <class T>
T* Nombrado(T* w, const char* nombre) {
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// Returns the paternal surname, the maternal surname and the given names, each trimmed, or an
// empty string when no employee has that id.
std::string NombreEmpleado(int32_t idEmpl) {
    Consulta q("SELECT Nombres, ApPaterno, ApMaterno FROM Empleados WHERE idEmpl=?", DbParams{DbValue(idEmpl)});
    if (q.Eof()) return std::string();
    return TrimBlanks(TrimBlanks(q.Txt("ApPaterno")) + " " + TrimBlanks(q.Txt("ApMaterno")) + " " +
                      TrimBlanks(q.Txt("Nombres")));
}

}  // namespace

FrmPrtDoc::FrmPrtDoc(QWidget* parent, const std::string& nombre, int32_t idEmpl, int32_t anoMes, int32_t tipo,
                     bool clearWords, std::string* qryDescr)
    : QDialog(parent), idEmpl_(idEmpl), anoMes_(anoMes), tipo_(tipo), clearWords_(clearWords), qryDescr_(qryDescr) {
    setObjectName(QStringLiteral("FrmPrtDoc"));
    setWindowTitle(QStr("Imprimir " + TipoDocRTFNombre(tipo)));
    auto* g = new QGridLayout(this);
    lb_Empleado = Nombrado(new QLabel(this), "lb_Empleado");
    lb_Empleado->setText(QStr(nombre.empty() ? NombreEmpleado(idEmpl) : nombre));
    g->addWidget(new QLabel(QStringLiteral("Empleado:"), this), 0, 0);
    g->addWidget(lb_Empleado, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Plantilla:"), this), 1, 0);
    Cb_RTFDoc = Nombrado(new QComboBox(this), "Cb_RTFDoc");
    Cb_RTFDoc->setMinimumWidth(300);
    g->addWidget(Cb_RTFDoc, 1, 1, 1, 2);
    ck_bEmpr = Nombrado(new QCheckBox(QStringLiteral("Empresa:"), this), "ck_bEmpr");
    la_bEmpr = Nombrado(new QLabel(QStringLiteral("(exclusivas de la empresa)"), this), "la_bEmpr");
    g->addWidget(ck_bEmpr, 2, 1);
    g->addWidget(la_bEmpr, 2, 2);

    Fr_All = Nombrado(new QGroupBox(this), "Fr_All");
    auto* ga = new QGridLayout(Fr_All);
    Ck_GenAll = Nombrado(new QCheckBox(QStringLiteral("Generar todos los archivos:"), Fr_All), "Ck_GenAll");
    La_Descrip = Nombrado(new QLabel(QStringLiteral("Descripción:"), Fr_All), "La_Descrip");
    cb_Descrip = Nombrado(new QComboBox(Fr_All), "cb_Descrip");
    ga->addWidget(Ck_GenAll, 0, 0, 1, 2);
    ga->addWidget(La_Descrip, 1, 0);
    ga->addWidget(cb_Descrip, 1, 1);
    La_Descrip->hide();
    cb_Descrip->hide();
    cb_Descrip->setEnabled(false);
    g->addWidget(Fr_All, 3, 0, 1, 3);

    bt_Ok = Nombrado(new QPushButton(QStringLiteral("Ver documento"), this), "bt_Ok");
    bt_Cerrar = Nombrado(new QPushButton(QStringLiteral("Cancelar"), this), "bt_Cerrar");
    g->addWidget(bt_Ok, 4, 1);
    g->addWidget(bt_Cerrar, 4, 2);

    // Ticking or unticking the company box reloads the list from the other set of templates.
    connect(ck_bEmpr, &QCheckBox::clicked, this, [this] { MuestraError([this] { CargaPlantillas(); }); });
    connect(Ck_GenAll, &QCheckBox::clicked, this, [this] { Ck_GenAll_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Ok_Click(); }); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });

    // The first load happens here. An empty result disables the OK button, and showEvent then
    // warns about it.
    MuestraError([this] { CargaPlantillas(); });
    if (tipo_ != 5) Fr_All->hide();
    if (qryDescr_ && !qryDescr_->empty()) {
        // "(todas)" goes first with data 0. bt_Ok_Click reads any data below 1 as every
        // description.
        CbAddItem(cb_Descrip, "(todas)", 0, true);
        FillList(cb_Descrip, DbSession.Db, *qryDescr_, -2);
        La_Descrip->show();
        cb_Descrip->show();
    }
    adjustSize();
}

// Resultado stays 0 unless "Generar Archivos" was accepted, so cancelling, closing and opening one
// document all return 0.
int32_t FrmPrtDoc::FEdit(QWidget* parent, const std::string& nombre, int32_t idEmpl, int32_t anoMes, int32_t tipo,
                         bool clearWords, std::string* qryDescr) {
    FrmPrtDoc f(parent, nombre, idEmpl, anoMes, tipo, clearWords, qryDescr);
    f.exec();
    return f.Resultado();
}

// The warning appears at most once per dialog, on the first showing that finds no templates. If
// the company box later empties the list, the only sign is the disabled button.
void FrmPrtDoc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!avisado_ && plantillas_.empty()) {
        avisado_ = true;
        Informa({TipoAviso::Advertencia,
                 "Falta definir al menos una plantilla.\r\nUtilice el menú Configuración >> Documentos."});
    }
}

// The combo and plantillas_ are filled in the same order, so combo index i is plantillas_[i].
// bt_Ok_Click depends on this.
void FrmPrtDoc::CargaPlantillas() {
    Cb_RTFDoc->clear();
    plantillas_.clear();
    plantillas_ = PlantillasConArchivo(Payroll(), ck_bEmpr->isChecked(), tipo_);
    for (const PlantillaDocFila& p : plantillas_) Cb_RTFDoc->addItem(QStr(p.nombre), p.id);
    bt_Ok->setEnabled(!plantillas_.empty());
}

void FrmPrtDoc::Ck_GenAll_Click() {
    const bool todos = Ck_GenAll->isChecked();
    bt_Ok->setText(todos ? QStringLiteral("Generar Archivos") : QStringLiteral("Ver documento"));
    cb_Descrip->setEnabled(todos);
}

// Nothing happens unless the selected index points into plantillas_, for example when the list is
// empty.
void FrmPrtDoc::bt_Ok_Click() {
    const int i = Cb_RTFDoc->currentIndex();
    if (i < 0 || i >= static_cast<int>(plantillas_.size())) return;
    RelojEspera reloj;
    const PlantillaDocFila& p = plantillas_[static_cast<size_t>(i)];
    const bool deEmpresa = ck_bEmpr->isChecked();
    const std::string carpeta = CarpetaPlantillas(Payroll(), deEmpresa);
    const std::string ruta = PlantillaDoc(Payroll(), p.id, deEmpresa);
    // The sample templates the database lists come with the program.
    if (!deEmpresa && !ruta.empty() && !FileExist(ruta)) AseguraPlantillaDemo(carpeta, p.archivo);
    // This is checked again after the sample template may have been restored, so a general
    // template that is still missing stops here.
    if (ruta.empty() || !FileExist(ruta)) {
        // The wait cursor is paused while the message is up.
        PausaReloj pausa;
        Informa({TipoAviso::Advertencia, "Documento " + carpeta + p.archivo + " no encontrado."});
        return;
    }
    if (Fr_All->isVisible() || tipo_ == 5) {
        if (Ck_GenAll->isChecked()) {
            // The description is written back only when the list was shown; otherwise the caller's
            // query string stays as it came in.
            if (qryDescr_ && cb_Descrip->isVisibleTo(this))
                *qryDescr_ = CbGetData(cb_Descrip, 0) < 1 ? std::string(kTodasLasDescripciones)
                                                          : Utf8(cb_Descrip->currentText());
            // For example, company template id 3 gives 3 + 10000 + 100000 = 110003, and general
            // template id 3 gives 10003.
            resultado_ = p.id + kGenerarArchivos + (deEmpresa ? kDeEmpresa : 0);
            accept();
            return;
        }
    }
    // With clearWords_ every field is emptied first, so values left over from an earlier document
    // cannot show through the fields that this employee leaves blank.
    if (clearWords_) ClearDocFields();
    SetCamposDoc(Payroll(), idEmpl_, anoMes_, 1);
    // The dialog is disabled while the document opens, so a second click cannot start another
    // merge.
    setEnabled(false);
    // This is the path relative to the template folder, made by cutting the folder's length off
    // the front of ruta.
    const std::string archivo = ruta.substr(carpeta.size());
    AbreDocumento(this, carpeta, archivo);
    setEnabled(true);
    accept();
}

}  // namespace qsr
