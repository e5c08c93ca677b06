// The employee window's behaviour between loading and saving: cascades,
// defaults, notices on labour rules, date and RUT boxes, the photo, the
// sub-windows and the contract movement (see FrmEmpleado.h).
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/Antiguedad.h"
#include "payroll/Comunas.h"
#include "payroll/Empleado.h"
#include "payroll/MesEmpr.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FrmCalendar.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtFormQt.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr {

namespace {

// The month from which ticking the owner-salary box also ticks the accident-insurance box and the
// unticking notice appears. It is compared with the open company's AnoMes and formatted by
// FmtAnoMes, so it is in that year-month form.
constexpr int32_t kMesLey20894 = 201801;

// Trimming blanks makes a box holding only spaces count as empty, both in the RUT checks and in
// MuestraAntiguedad.
std::string TextoEmpleadoEventos(const QLineEdit* e) { return TrimBlanks(Utf8(e->text())); }
void Info(const std::string& t) { Informa({TipoAviso::Informacion, t}); }
void Advierte(const std::string& t) { Informa({TipoAviso::Advertencia, t}); }
// Sex data 0 gives 65 and anything else gives 60. With nothing selected the default 0 also gives
// 65, while ChkEdadPension reads the same list with default -1.
int32_t EdadJubilacion(QComboBox* sexo) { return CbGetData(sexo, 0) == 0 ? 65 : 60; }

}  // namespace

// Only focus-out events on the pension and health lists are acted on here. Every event, these
// included, still goes on to QDialog's filter, so the lists keep their normal behaviour.
bool FrmEmpleado::eventFilter(QObject* obj, QEvent* event) {
    // No notices are shown while the record is being filled. avisandoLista_ stops the focus-out
    // that a notice itself causes, by taking the focus from the list, from raising a second
    // notice.
    if (event->type() == QEvent::FocusOut && !bLoading && !avisandoLista_ && (obj == cb_AFP || obj == cb_Isapre)) {
        // Opening the list (its popup takes the focus) or a box taking it is
        // not leaving the field: the check waits until the clerk moves on.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
            // The flag is set before the check and cleared after it, so only the focus-out that
            // started the check is answered.
            avisandoLista_ = true;
            if (obj == cb_AFP) cb_AFP_LostFocus();
            else cb_Isapre_LostFocus();
            avisandoLista_ = false;
        }
    }
    return QDialog::eventFilter(obj, event);
}

// The nationality decides whether the health, pension and unemployment lists are forced to fixed
// data values. The values are applied even while loading; only the notice waits until loading is
// over.
void FrmEmpleado::Nacionalidad_Click() {
    MarcaCambio();
    const int32_t n = CbGetData(Cb_Nacionalidad, 0);
    // For a nationality that contributes, only the tooltip is cleared, and the lists keep what the
    // clerk chose.
    if (!NacNoCotiza(n)) {
        Cb_Nacionalidad->setToolTip(QString());
        return;
    }
    // Nationality 3 gets the longer tooltip, which adds the SIS line.
    Cb_Nacionalidad->setToolTip(n == 3 ? QStringLiteral("No cotiza SIS y permite no cotizar Salud, AFP o Seguro Cesantía.")
                                       : QStringLiteral("Permite no cotizar Salud, AFP o Seguro Cesantía."));
    CbSelData(cb_Isapre, -1);
    CbSelData(cb_AFP, -2);
    CbSelData(Cb_SegCes, 6);
    if (bLoading) return;
    // Foreign nationalities get the notice about the foreign-worker law; the others get the notice
    // about contributing at the cap elsewhere.
    if (EsExtranjero(n))
        Advierte("ATENCIÓN\r\nUsted debería revisar lo que indica la ley n° 18156 para verificar si el trabajador cumple "
              "los requisitos para no cotizar.");
    else
        Advierte("ATENCIÓN\r\nEsta opción sólo debería utilizarse si el trabajador ya cotiza por el tope en otro trabajo.");
}

void FrmEmpleado::cb_AFP_Click() {
    MarcaCambio();
    // With no AFP (data below 1, or the default -1 when nothing is selected), the collecting-AFP
    // list opens only to users with the employees privilege. Choosing an AFP puts it back on its
    // first entry and locks it.
    if (CbGetData(cb_AFP, -1) < 1) {
        Cb_AFPRec->setEnabled(TienePriv(Payroll(), PrivEmpleados));
    } else {
        Cb_AFPRec->setCurrentIndex(0);
        Cb_AFPRec->setEnabled(false);
    }
}

void FrmEmpleado::cb_AFP_LostFocus() {
    // All four conditions must hold: nationality data below 2, not of pension age, not marked
    // pensioned, and no AFP. For example, a man of 40 (sex data 0) left without an AFP is told
    // "menos de 65 años".
    if (CbGetData(Cb_Nacionalidad, 0) < 2 && !bEdadPension && !Ck_Pension->isChecked() && CbGetData(cb_AFP, -1) < 1)
        Advierte("Si no está pensionado o tiene menos de " + std::to_string(EdadJubilacion(Cb_Sexo)) +
              " años,\r\ndebe seleccionar una AFP.");
}

void FrmEmpleado::cb_Isapre_Click() {
    // Under the second regime option, a change of health insurer recomputes the proposed
    // percentage.
    if (Op_Regimen[1]->isChecked()) PropPorcRegAnt();
    MarcaCambio();
}

void FrmEmpleado::cb_Isapre_LostFocus() {
    // Nationalities that may skip contributions are not asked for an insurer.
    if (!NacNoCotiza(CbGetData(Cb_Nacionalidad, 0)) && CbGetData(cb_Isapre, -1) < 1)
        Advierte("Debe seleccionar una Isapre o FONASA");
}

// Index 0 is the option with an AFP; index 1 clears the AFP and works with an ex-caja.
// Cb_SegCes_Click runs first, so the collecting-AFP list is judged against the AFP selection that
// was current before this change.
void FrmEmpleado::Op_Regimen_Click(int index) {
    iRegimen = index;
    cb_AFP->setEnabled(index == 0);
    Cb_SegCes_Click();
    // The percentage is cleared for both options; only index 1 fills it again, through
    // PropPorcRegAnt.
    tx_PorcRegAnt->clear();
    if (index == 1) {
        CbSelData(cb_Isapre, 1);
        cb_AFP->setCurrentIndex(-1);
        Cb_ExCajaReg->setEnabled(true);
        PropPorcRegAnt();
    } else {
        Cb_ExCajaReg->setEnabled(false);
        // Going back to index 0 returns the ex-caja list to its first entry, so no ex-caja from
        // the other regime stays selected.
        ExCajaCombo.SetListIndex(0);
    }
    // The percentage box is locked for index 0 and editable for index 1.
    TxtLock(tx_PorcRegAnt, index == 0);
    MarcaCambio();
}

void FrmEmpleado::Cb_SegCes_Click() {
    MarcaCambio();
    const int32_t o = CbGetData(Cb_SegCes, -1);
    // Unemployment options 1 and 7 leave the collecting-AFP list editable only while the AFP list
    // sits on nothing or its first entry. Every other option resets it and locks it.
    if (o == 1 || o == 7) {
        Cb_AFPRec->setEnabled(cb_AFP->currentIndex() < 1);
    } else {
        Cb_AFPRec->setCurrentIndex(0);
        Cb_AFPRec->setEnabled(false);
    }
    // With an owner salary, any option other than 6 brings the suggestion; the message names the
    // option it expects.
    if (!bLoading && o != 6 && Ck_Patronal->isChecked())
        Info("Al tener Sueldo Patronal, debería seleccionar 'Otros sin Seguro de Cesantía', verifique que sea lo "
             "correcto.");
}

void FrmEmpleado::Cb_TPlazo_Click() {
    const int32_t t = CbGetData(Cb_TPlazo, -1);
    // Type 1 empties the end date.
    if (t == 1) TxSetDate(tx_FTermino, 0);
    // The change flags are raised only when the type differs from the loaded one (TPlazoIni).
    // Nothing here lowers them, so returning to the loaded type leaves them set.
    if (t != TPlazoIni) {
        bChanged = true;
        bChgContrato = true;
    }
}

void FrmEmpleado::cb_Sindic_Click() {
    // Index 0 means no union. Picking a union when no date is set fills in the first of the
    // current month: a choice made on the 17th gets day 1 of the same month and year.
    if (cb_Sindic->currentIndex() > 0) {
        if (TxDateVal(Tx_FDesdeSindic, false) == 0) {
            const double hoy = Today();
            TxSetDate(Tx_FDesdeSindic, FechaYMD(YearVb(hoy), MonthVb(hoy), 1));
        }
        TxtLock(Tx_FDesdeSindic, false);
        bt_FDesdeSindic->setEnabled(true);
    } else {
        TxSetDate(Tx_FDesdeSindic, 0);
        TxtLock(Tx_FDesdeSindic, true);
        bt_FDesdeSindic->setEnabled(false);
    }
}

void FrmEmpleado::cb_Region_Click() {
    // A new region empties both lower lists. A blank entry with data 0 goes first, then the
    // region's cities, and no city is left selected. The commune list is therefore filled only
    // when the clerk picks a city.
    cb_Provinc->clear();
    Cb_Comuna->clear();
    const int32_t region = CbGetData(cb_Region, 0);
    if (cb_Region->currentIndex() < 0 || region <= 0) return;
    CbAddItem(cb_Provinc, " ", 0, false);
    FillList(cb_Provinc, DbSession.Db, SqlCbCiudad(region), -2);
    cb_Provinc->setCurrentIndex(-1);
}

void FrmEmpleado::cb_Provinc_Click() {
    MarcaCambio();
    // The commune list is rebuilt the same way as the city list, from the chosen city.
    Cb_Comuna->clear();
    const int32_t ciudad = CbGetData(cb_Provinc, 0);
    if (cb_Provinc->currentIndex() < 0 || ciudad <= 0) return;
    CbAddItem(Cb_Comuna, " ", 0, false);
    FillList(Cb_Comuna, DbSession.Db, SqlCbComuna(ciudad), -2);
    Cb_Comuna->setCurrentIndex(-1);
}

void FrmEmpleado::Ck_Patronal_Click() {
    if (Ck_Patronal->isChecked()) {
        Ck_SegAccPat->setEnabled(true);
        // From the month in kMesLey20894 on, ticking the owner-salary box also ticks the
        // accident-insurance box. Unticking it always clears and locks that box.
        if (EmpresaActual.AnoMes >= kMesLey20894) Ck_SegAccPat->setChecked(true);
        if (!bLoading)
            Info("Recuerde que los sueldos patronales deberían declararse como Independientes y no incluirlos en la "
                 "planilla de la empresa.\r\n\r\nPrevired acepta incluir sueldos patronales dentro de la nómina, pero "
                 "de acuerdo a lo indicado por la Superintendencia de Seguridad Social en el Compendio de Normas y en "
                 "la Circular 3431, del 1/07/2019, los socios no podrán incorporarse como un trabajador en la planilla "
                 "de la empresa.\r\nQueda a su criterio seleccionar esta opción.");
    } else {
        Ck_SegAccPat->setChecked(false);
        Ck_SegAccPat->setEnabled(false);
    }
    // This is set on any click, including while loading.
    bPatronalClick = true;
}

void FrmEmpleado::Ck_SegAccPat_Click() {
    // The notice appears only when the clerk unticks the box in or after that month.
    if (!bLoading && !Ck_SegAccPat->isChecked() && EmpresaActual.AnoMes >= kMesLey20894)
        Info("Ley 20894. Art. trigesimo. ( a partir del año 2018 obligatorio, para trabajadores independientes del "
             "art.89 DL 3500).");
}

void FrmEmpleado::ck_SinImpto_Click() {
    if (!bLoading && ck_SinImpto->isChecked())
        Info("De acuerdo al Artículo 2 de la Ley 20.809, los ingresos obtenidos en Isla de Pascua, por los domiciliados "
             "y residentes en dicho lugar, son considerados ingresos no constitutivos de renta (exentos).");
}

void FrmEmpleado::Ck_NoLibroRemu_Click() {
    // Unlike its neighbours, this handler does not test bLoading. Instead it stays silent while
    // the box is hidden.
    if (Ck_NoLibroRemu->isChecked() && !Ck_NoLibroRemu->isHidden())
        Advierte("Al marcar esta opción este empleado tampoco será incluido otros listados o exportaciones, por ejemplo, "
              "Previred.");
}

void FrmEmpleado::ck_Profe_Click() {
    // The professional, agricultural and household boxes exclude one another: ticking one by hand
    // unticks the other two. Of the three, only this handler raises bChanged itself.
    if (bLoading || !ck_Profe->isChecked()) return;
    Ck_TrAgricola->setChecked(false);
    ck_TrCasaPart->setChecked(false);
    Info("Al marcar esta opción, se puede modificar el texto 'Sueldo Base' en la liquidación de sueldos.");
    bChanged = true;
}

void FrmEmpleado::Ck_TrAgricola_Click() {
    if (bLoading || !Ck_TrAgricola->isChecked()) return;
    ck_TrCasaPart->setChecked(false);
    ck_Profe->setChecked(false);
    Info("Al marcar esta opción, se modifica la forma de calcular el impuesto único para Trabajador Agrícola.\r\n"
         "Impuesto = (Haberes tributables - 10 UTM) * 3.5%\r\nEsto se aplica desde " +
         FmtAnoMes(kMesLey20894, 0) + ", al recalcular podría cambiar el valor anterior.");
}

void FrmEmpleado::ck_TrCasaPart_Click() {
    if (bLoading || !ck_TrCasaPart->isChecked()) return;
    Ck_TrAgricola->setChecked(false);
    ck_Profe->setChecked(false);
    // A household worker gets unemployment option 1 and an indemnity rate of 1.11, written with
    // two decimals.
    CbSelData(Cb_SegCes, 1);
    tx_TasaIndemTE->setText(QStr(Format(1.11, "0.00")));
}

void FrmEmpleado::tx_FIngreso_Leido() {
    // The box's own changed flag gates everything. An unchanged start date recomputes neither the
    // unemployment option nor the seniority.
    if (!DataChanged(tx_FIngreso)) return;
    AjustaSegCesContrato(TxDateVal(tx_FIngreso, false));
    bChgContrato = true;
    bChanged = true;
    MuestraAntiguedad();
}

void FrmEmpleado::tx_FTermino_Leido() {
    // A locked end date is ignored. An unlocked one always refreshes the seniority, even when
    // unchanged.
    if (IsLocked(tx_FTermino)) return;
    if (DataChanged(tx_FTermino)) {
        bChgContrato = true;
        bChanged = true;
    }
    MuestraAntiguedad();
}

void FrmEmpleado::bt_Calendario_Click(int index) {
    // The order of these boxes matches the calendar button index: start, end, AFP entry, birth,
    // vacation date.
    QLineEdit* cajas[] = {tx_FIngreso, tx_FTermino, Tx_FIngAFP, Tx_FNacim, Tx_FRecVacac};
    FrmCalendar cal(this);
    const bool elegido = cal.TxSelDate(cajas[index], true, false) == 1;
    if (index == 0 && elegido) {
        AjustaSegCesContrato(TxDateVal(tx_FIngreso, false));
        MuestraAntiguedad();
    }
    if (index == 1 && elegido) MuestraAntiguedad();
    // Indexes 3 and 4 refresh the age and pension-age flag whether or not a date was picked.
    if (index == 3 || index == 4) MuestraEdad();
    // The change flags are raised whatever the calendar returned, cancel included.
    bChgContrato = true;
    bChanged = true;
}

void FrmEmpleado::bt_FDesdeSindic_Click() {
    FrmCalendar cal(this);
    cal.TxSelDate(Tx_FDesdeSindic, true, false);
}

std::string FrmEmpleado::RutInvalido(const QLineEdit* caja) const {
    // An empty answer means the text was accepted or not checked: checks are off in the company
    // configuration, the box is locked, or it is empty. The voluntary affiliate's RUT goes through
    // RutOk and every other box through RutValido.
    if (EmpConfig.ValidaRut == 0 || IsLocked(caja)) return std::string();
    const std::string t = TextoEmpleadoEventos(caja);
    if (t.empty()) return std::string();
    if (caja == Tx_RutAfVol) return RutOk(t, true) ? std::string() : "Rut Afiliado Voluntario inválido.";
    return RutValido(t) ? std::string() : "El Rut ingresado es inválido.";
}

void FrmEmpleado::tx_Rut_Validate() {
    // These exits repeat RutInvalido's. They are needed because its empty answer would read as
    // accepted, and the text would then be reformatted.
    if (EmpConfig.ValidaRut == 0 || IsLocked(tx_Rut)) return;
    const std::string t = TextoEmpleadoEventos(tx_Rut);
    if (t.empty()) return;
    if (const std::string rechazo = RutInvalido(tx_Rut); !rechazo.empty()) {
        Advierte(rechazo);
        // The focus goes back to the box, so the clerk corrects the refused RUT before moving on.
        tx_Rut->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool cambiado = DataChanged(tx_Rut);
    // The accepted RUT is rewritten in standard form. The box's changed flag is restored around
    // this, so the reformatting alone is not a data change.
    tx_Rut->setText(QStr(FmtRut(RutNum(t))));
    SetDataChanged(tx_Rut, cambiado);
    // The first successful formatting after opening lowers bChanged, so a card that was only shown
    // and formatted does not count as edited.
    if (!bRutFormateado) {
        bChanged = false;
        bRutFormateado = true;
    }
}

void FrmEmpleado::Tx_RutAfVol_Validate() {
    if (EmpConfig.ValidaRut == 0 || IsLocked(Tx_RutAfVol)) return;
    const std::string t = TextoEmpleadoEventos(Tx_RutAfVol);
    if (t.empty()) return;
    if (const std::string rechazo = RutInvalido(Tx_RutAfVol); !rechazo.empty()) {
        Advierte(rechazo);
        Tx_RutAfVol->setFocus(Qt::OtherFocusReason);
        return;
    }
    Tx_RutAfVol->setText(QStr(FmtRut(RutNum(t))));
    // A valid voluntary-affiliate RUT also marks the affiliate as active.
    Ch_AfVolActivo->setChecked(true);
}

void FrmEmpleado::Bt_Add_Click() {
    OpenDlgInfo info;
    info.Filter = "Todas (*.jpg,*.gif)|*.jpg;*.gif|Imágenes JPG(*.jpg)|*.jpg|Imágenes GIF(*.gif)|*.gif|Imágenes DIB "
                  "(*.dib)|*.dib|Imágenes BMP (*.bmp)|*.bmp";
    info.DialogTitle = "Seleccionar Foto para Proyecto/Propiedad";
    info.Flags = 4108;
    // An empty path means the dialog was cancelled.
    const std::string archivo = PrtDialog(this, info);
    if (archivo.empty()) return;
    setCursor(Qt::WaitCursor);
    // The picture is fitted to the label's width and height, each times 15.
    const int16_t err = FitPicture(Pc_Foto, archivo, Pc_Foto->width() * 15.0f, Pc_Foto->height() * 15.0f, true, true);
    unsetCursor();
    // On failure the previous picture and fotoElegida_ stay as they were.
    if (err != 0) return;
    // The full path is kept for the save, which is when the picture is stored.
    fotoElegida_ = archivo;
    Pc_Foto->setVisible(true);
    bChanged = true;
}

void FrmEmpleado::bt_Del_Click() {
    // Clearing fotoElegida_ as well as the label ensures no earlier choice is saved with the
    // record.
    Pc_Foto->clear();
    Pc_Foto->setVisible(false);
    fotoElegida_.clear();
    bChanged = true;
}

bool FrmEmpleado::GrabaAntes(const std::string& texto) {
    // With nothing unsaved, the caller goes on without asking. Otherwise the clerk must confirm,
    // and the result of Graba(false) decides.
    if (!bChanged) return true;
    if (!Confirma(texto + "\r\n\r\n¿Desea continuar?")) return false;
    return Graba(false);
}

void FrmEmpleado::Bt_MovPersonal_Click() {
    MuestraError([&] {
        if (!GrabaAntes("Antes de ingresar movimientos de personal, es necesario grabar los datos de este empleado."))
            return;
        Info("ATENCIÓN: Recuerde modificar la fecha de cambio de contrato en la ventana de movimiento de personal,\r\n"
             "con el fin de registrar adecuadamente este evento.");
        // The contract movement is registered only after the record has been saved, so it compares
        // against what was stored.
        RegMovContrato();
    });
}

void FrmEmpleado::Bt_PrtContr_Click(int16_t tipoDoc) {
    MuestraError([&] {
        if (!GrabaAntes(tipoDoc == 1 ? "Antes de imprimir el contrato, es necesario grabar los datos de este empleado."
                                     : "Antes de imprimir el finiquito, es necesario grabar los datos de este empleado."))
            return;
        // tipoDoc 1 prints the contract and any other value the settlement. The document window is
        // opened by name with the employee, the open month and tipoDoc as its mode.
        AbreVentana("FrmPrtDoc.FEdit", this, tipoDoc == 1 ? "Imprimir Contrato" : "Imprimir Finiquito",
                    ArgsVentana{.idEmpl = idEmpl_, .anoMes = EmpresaActual.AnoMes, .modo = tipoDoc});
    });
}

void FrmEmpleado::Bt_ViewMovPersonal_Click() {
    AbreVentana("FrmMovPersonal.FEdit", this, "Movimientos de Personal", ArgsVentana{.idEmpl = idEmpl_});
}

void FrmEmpleado::bt_VacProp_Click() {
    // Requires an employee that has been saved and an end date; the end date is passed as the
    // window's id.
    if (idEmpl_ < 1) return;
    const int32_t termino = TxDateVal(tx_FTermino, false);
    if (termino > 0)
        AbreVentana("FrmVacaProp.FView", this, "Vacaciones Proporcionales",
                    ArgsVentana{.idEmpl = idEmpl_, .id = termino});
    else
        Advierte("Para realizar el cálculo se debe ingresar la fecha de término.");
}

void FrmEmpleado::Bt_Print_Click() {
    MuestraError([&] {
        // Printing goes ahead only when SelPrinter returns 0.
        if (SelPrinter(false, false) != 0) return;
        PrtFormCtls(this, true, 500, 100);
    });
}

void FrmEmpleado::Bt_InfoComplementaria_Click() {
    AbreVentana("FrmAdicEmpl.FEdit", this, "Info. RRHH", ArgsVentana{.idEmpl = idEmpl_});
}

void FrmEmpleado::MuestraEdad() {
    // The pension-age flag is cleared first, so every path below leaves it false except a valid
    // birth date.
    bEdadPension = false;
    const int32_t b = TxDateVal(Tx_FNacim, false);
    const auto hoy = static_cast<int32_t>(Today());
    // A birth date must fall between 36525 and 3650 days before today, roughly 100 and 10 years. A
    // date 5 years back is refused and cleared.
    if (b > hoy - 3650 || b < hoy - 36525) {
        Advierte("Fecha de nacimiento inválida.");
        TxSetDate(Tx_FNacim, 0);
        La_Edad->clear();
    } else if (b > 0) {
        La_Edad->setText(QString::number(CalcAnos(b, hoy)));
        ChkEdadPension();
    } else {
        La_Edad->clear();
    }
}

void FrmEmpleado::ChkEdadPension() {
    // The age is read back from the label. A sex list with nothing selected (-1) never reaches
    // pension age.
    const double a = Val(Utf8(La_Edad->text()));
    const int32_t sexo = CbGetData(Cb_Sexo, -1);
    bEdadPension = (a >= 65 && sexo == 0) || (a >= 60 && sexo == 1);
}

void FrmEmpleado::ChkPensionInvalidez() {
    if (bLoading) return;
    const int32_t t = CbGetData(cb_TipoDiscap, 0);
    // Disability types 2 and 3 conflict with being pensioned, so the type is reset to the first
    // entry.
    if ((t == 2 || t == 3) && Ck_Pension->isChecked()) {
        Advierte("Si está Pensionado no puede tener pensión por Invalidez.\r\nVuelva a seleccionar el Tipo de Invalidez.");
        cb_TipoDiscap->setCurrentIndex(0);
    }
}

void FrmEmpleado::ChkAnosPrevios() {
    // The limit is checked on total months: 8 years and 30 months gives 96 + 30 = 126, which is
    // over 120 and brings the notice.
    if (ValDbl(TextoEmpleadoEventos(tx_MesesPrevios)) + 12 * ValDbl(TextoEmpleadoEventos(Tx_AnosPrevios)) > 120)
        Info("Para el cálculo de Vacaciones Progresivas a lo más se consideran 10 años anteriores cotizando, es "
             "decir, 120 meses.");
}

void FrmEmpleado::MuestraAntiguedad() {
    if (TextoEmpleadoEventos(tx_FIngreso).empty()) {
        la_Antig->clear();
        return;
    }
    // A contract with an end date has served its last day too (a year to
    // the eve of its anniversary is a whole year); one without runs to
    // today, not counting it.  Counted by the calendar and shown as the
    // termination shows the years served, so the card and the termination
    // agree.
    const int32_t ingreso = TxDateVal(tx_FIngreso, false);
    const int32_t termino = TxDateVal(tx_FTermino, false);
    // Without an end date the last day served is yesterday, the whole part of Today minus 1.
    const int32_t ultimo = termino > 0 ? termino : static_cast<int32_t>(std::floor(Today())) - 1;
    TiempoServido servicio;
    // If CalcServicio refuses the dates, the label shows 0.000.
    const double anos = CalcServicio(ingreso, ultimo, servicio) ? servicio.AnosConFraccion() : 0;
    la_Antig->setText(QStr(Format(anos, "#,##0.000")));
}

void FrmEmpleado::PropPorcRegAnt() {
    if (!Op_Regimen[1]->isChecked()) {
        tx_PorcRegAnt->clear();
        return;
    }
    const int32_t x = CLngVb(Val(ExCajaCombo.ItemData(-1)));
    const std::string cod = ExCajaCombo.List2(-1);
    PayrollContext& ctx = Payroll();
    MesEmpr& mes = ctx.gMesEmpr;
    // The open month's company data is loaded into the shared payroll context. When it is missing,
    // a default MesEmpr makes the mutual and CCAF count as absent.
    if (!LoadMesEmpr(ctx, EmpresaActual.AnoMes, mes)) mes = MesEmpr{};
    const PropuestaRegAnt p = qsr::PropPorcRegAnt(x, cod, mes.idMutual != 0, mes.idCCAF != 0, mes.PorcCaja);
    if (p.avisoCCAF) Advierte("El porcentaje de la CCAF no puede ser más de " + Format(0.07, "0.0%"));
    // The decimal point is shown as a comma, so 7.5 becomes "7,5".
    tx_PorcRegAnt->setText(QStr(StrReplace(StrDbl(p.porcentaje), ".", ",", 0)));
    // The explanatory notice is skipped while loading and when no ex-caja with positive data is
    // chosen.
    if (bLoading || x <= 0) return;
    std::string detalle;
    for (const std::string& l : p.lineas) detalle += "\r\n" + l;
    Info("El " + Utf8(tx_PorcRegAnt->text()) +
         "% es sólo un porcentaje propuesto, debe verificarlo en el sitio web del IPS, porque es diferente para cada "
         "Ex Caja." +
         detalle);
}

void FrmEmpleado::RegMovContrato() {
    ContratoMov c;
    // The current contract values are sent together with those loaded (the …Ini fields), and
    // qsr::RegMovContrato compares the two.
    c.nuevo = lOper == kNuevo;
    c.plazo = CbGetData(Cb_TPlazo, -1);
    c.inicio = TxDateVal(tx_FIngreso, false);
    c.termino = TxDateVal(tx_FTermino, false);
    c.plazoIni = TPlazoIni;
    c.inicioIni = FIngresoIni;
    c.terminoIni = FTerminoIni;
    c.noRegistrado = bContratNoReg;
    const ResultadoMovContrato r = qsr::RegMovContrato(Payroll(), idEmpl_, c);
    // The not-registered flag carries over between calls and is replaced by each result.
    bContratNoReg = r.noRegistrado;
    if (!r.aviso.empty()) Advierte(r.aviso);
    // A commit whose answer never came was told in its own words alone;
    // what the server holds is seen by loading the movements again.
    if (r.incierta) return;
    // A failure is reported but does not stop the code below; r.abre alone decides whether the
    // movements window opens.
    if (!r.ok) {
        const std::string noRegistrado =
            "No se pudo registrar el movimiento de personal del contrato; no se registró ningún cambio.";
        Advierte(r.causa.empty() ? noRegistrado : noRegistrado + "\r\n\r\n" + r.causa);
    }
    if (!r.abre) return;
    // The contract change counts as handled only once the movements window opens, on the day r.dia
    // and in mode 1 when a movement is asked for.
    bChgContrato = false;
    AbreVentana("FrmMovPersonal.FEdit", this, "Movimientos de Personal",
                ArgsVentana{.idEmpl = idEmpl_, .anoMes = AnoMesDe(r.dia), .id = r.dia, .modo = r.pideMovimiento ? 1 : 0});
}

void FrmEmpleado::HabilitaEdicion() {
    // SetFormEdit enables or locks everything by privilege. The collecting-AFP list's state comes
    // from the AFP and unemployment rules, so it is saved before that call and restored after it.
    const bool recaudadora = Cb_AFPRec->isEnabled();
    SetFormEdit(this, TienePriv(Payroll(), PrivEmpleados));
    Cb_AFPRec->setEnabled(recaudadora);
    // The percentage and union-date fields are locked again when their own rules require it.
    if (Op_Regimen[0]->isChecked()) TxtLock(tx_PorcRegAnt, true);
    if (cb_Sindic->currentIndex() < 1) {
        TxtLock(Tx_FDesdeSindic, true);
        bt_FDesdeSindic->setEnabled(false);
    }
    // The accident-insurance box needs both a ticked owner-salary box and the employees privilege.
    Ck_SegAccPat->setEnabled(Ck_Patronal->isChecked() && TienePriv(Payroll(), PrivEmpleados));
    // A user of the human-resources data alone sees only the personal data.
    if (SesionUsuario.Privilegios == PrivRrHh) {
        Tab_Empl->setVisible(false);
        adjustSize();
    }
}

void FrmEmpleado::AjustaSegCesContrato(int32_t inicio) {
    // The option "Contrato anterior a ..." is always offered, so a start
    // date never changes the unemployment-insurance list.
    (void)inicio;
}

}  // namespace qsr
