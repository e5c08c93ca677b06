// The employee window's record, check and save (see FrmEmpleado.h).
#include "ui/employees/FrmEmpleado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <filesystem>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "employees/ValidaEmpleado.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/BoxEntryHook.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// The window title. It is also passed to GrabaEmpleado as the origin of the save.
constexpr const char* kCaptionEmpleado = "Datos Empleado";

std::string Texto(const QLineEdit* e) { return TrimBlanks(Utf8(e->text())); }

// The item data of the chosen entry, or none when nothing is chosen.
int32_t Elegido(QComboBox* c, int32_t none) { return c->currentIndex() < 0 ? none : CbGetData(c, none); }

// An empty box gives nullopt, so "not given" stays apart from a typed 0. Other text is parsed as a
// double and converted with CLngVb.
std::optional<int32_t> EnteroOpcional(const QLineEdit* e) {
    const std::string t = Texto(e);
    if (t.empty()) return std::nullopt;
    return CLngVb(ValDbl(t));
}

}  // namespace

// A failing load clears bLoading, records the error and shows its message, but the window is still
// built and can be shown.
FrmEmpleado::FrmEmpleado(QWidget* parent, int16_t modo, int32_t idEmpl)
    : DialogoEdicion(parent), lOper(modo), idEmpl_(idEmpl) {
    setObjectName(QStringLiteral("FrmEmpleado"));
    setWindowTitle(QString::fromLatin1(kCaptionEmpleado));
    Construye();
    Conecta();
    try {
        Form_Load();
    } catch (const std::exception& e) {
        bLoading = false;
        SetErr(e);
        MsgErr(e.what());
    }
}

FrmEmpleado::~FrmEmpleado() = default;

// Builds the record from the controls. Banco, Comuna, Ciudad and FFiniquito have no control here
// and are copied from the loaded record cargado_.
DatosEmpleado FrmEmpleado::Datos() const {
    DatosEmpleado d;
    d.idEmpl = idEmpl_;
    d.Rut = RutNum(Texto(tx_Rut));
    d.Codigo = Texto(Tx_Codigo);
    d.Nombres = Texto(tx_Nombre);
    d.ApPaterno = Texto(tx_ApPaterno);
    d.ApMaterno = Texto(tx_ApMaterno);
    d.Obs = Texto(Tx_Obs);
    d.Cargo = Texto(Tx_Cargo);
    // When nothing is chosen, Sexo, Nacional, Indefinido, ConSegCes, idIsapre and idAFP fall back
    // to -1, and the other lists to 0.
    d.Sexo = Elegido(Cb_Sexo, -1);
    d.Nacional = Elegido(Cb_Nacionalidad, -1);
    d.idPais = Elegido(cb_Pais, 0);
    d.FIngreso = TxDateVal(tx_FIngreso, false);
    d.Sr = Utf8(Cb_Sr->currentText());
    d.Activo = Ch_Activo->isChecked();
    d.Regimen = iRegimen;
    d.Indefinido = Elegido(Cb_TPlazo, -1);
    d.RolPrivado = Ch_RolPrivado->isChecked();
    d.CodSind = Elegido(cb_Sindic, 0);
    d.FDesdeSindic = TxDateVal(Tx_FDesdeSindic, false);
    d.FTermino = TxDateVal(tx_FTermino, false);
    d.FIngAFP = TxDateVal(Tx_FIngAFP, false);
    d.ConSegCes = Elegido(Cb_SegCes, -1);
    d.idAFPRecSegCes = Elegido(Cb_AFPRec, 0);
    d.idIsapre = Elegido(cb_Isapre, -1);
    d.Pensionado = Ck_Pension->isChecked();
    d.idAFP = Elegido(cb_AFP, -1);
    // Percentages are typed as whole percents and stored as fractions: "12.5" gives 0.125.
    d.PorcRegAnt = ValDbl(Texto(tx_PorcRegAnt)) / 100;
    d.IdExCajaReg = CLngVb(Val(ExCajaCombo.ItemData(-1)));
    d.Direc = Texto(Tx_Dir);
    d.DirecNro = Texto(tx_DirNro);
    d.DirecDpto = Texto(tx_DirDpto);
    d.CodComuna = Elegido(Cb_Comuna, 0);
    d.CodCiudad = Elegido(cb_Provinc, 0);
    d.CodRegion = Elegido(cb_Region, 0);
    d.Tel = Texto(Tx_Tel);
    d.Cel = Texto(Tx_Cel);
    d.FNacim = TxDateVal(Tx_FNacim, false);
    d.email = Texto(Tx_email);
    d.RutAfVol = RutNum(Texto(Tx_RutAfVol));
    d.NombresAfVol = Texto(Tx_NombresAfVol);
    d.ApPaternoAfVol = Texto(Tx_ApPaternoAfVol);
    d.ApMaternoAfVol = Texto(Tx_ApMaternoAfVol);
    d.AfVolActivo = Ch_AfVolActivo->isChecked();
    d.ColMovFija = Ck_ColMovFija->isChecked();
    d.AnosPrevios = EnteroOpcional(Tx_AnosPrevios);
    d.MesesPrevios = EnteroOpcional(tx_MesesPrevios);
    d.VacaUsadas = EnteroOpcional(Tx_VacaUsadas);
    d.NoLibroRemu = Ck_NoLibroRemu->isChecked();
    d.Banco = cargado_.Banco;
    d.idBanco = Elegido(Cb_Banco, 0);
    d.TipoCta = Elegido(Cb_TCuenta, 0);
    d.NroCta = Texto(Tx_NroCta);
    d.Patronal = Ck_Patronal->isChecked();
    d.SegAccPat = Ck_SegAccPat->isChecked();
    d.EstCivil = Elegido(Cb_EstCivil, 0);
    d.SubTrabJoven = Ck_SubTrabJoven->isChecked();
    d.FRecVacac = TxDateVal(Tx_FRecVacac, false);
    // The first ticked box wins: agricultural 1, teacher 2, private household 3, none 0.
    d.TipoTrab = Ck_TrAgricola->isChecked() ? 1 : ck_Profe->isChecked() ? 2 : ck_TrCasaPart->isChecked() ? 3 : 0;
    // The sign is dropped, so "-3" is stored as 3.
    d.AjVacaProg = CLngVb(std::abs(Val(Texto(tx_AjVacaProg))));
    d.SinImpto = ck_SinImpto->isChecked();
    d.TipoJorn = Elegido(cb_TipoJorn, 0);
    d.TipoDiscap = Elegido(cb_TipoDiscap, 0);
    // An empty box leaves TasaIndemTE at DatosEmpleado's default.
    if (!Texto(tx_TasaIndemTE).empty()) d.TasaIndemTE = ValDbl(Texto(tx_TasaIndemTE)) / 100;
    d.BaseVacaAnual = EnteroOpcional(tx_BaseVaca);
    d.Comuna = cargado_.Comuna;
    d.Ciudad = cargado_.Ciudad;
    d.FFiniquito = cargado_.FFiniquito;
    return d;
}

// Bundles the record with the raw texts, list positions and flags, so that the validator can judge
// what was typed as well as the parsed values.
CamposValida FrmEmpleado::Campos() const {
    CamposValida c;
    c.d = Datos();
    c.rutTexto = Utf8(tx_Rut->text());
    c.fNacimTexto = Utf8(Tx_FNacim->text());
    c.tasaIndemTexto = Utf8(tx_TasaIndemTE->text());
    c.baseVacaTexto = Utf8(tx_BaseVaca->text());
    c.rutAfVolTexto = Utf8(Tx_RutAfVol->text());
    c.posAFP = cb_AFP->currentIndex();
    c.posSindic = cb_Sindic->currentIndex();
    c.posExCaja = ExCajaCombo.ListIndex();
    // The text of the first AFP entry, or an empty string when the list is empty.
    c.textoSinAFP = cb_AFP->count() > 0 ? Utf8(cb_AFP->itemText(0)) : std::string();
    c.edadPension = bEdadPension;
    c.patronalClick = bPatronalClick;
    c.apMaternoCambiado = DataChanged(tx_ApMaterno);
    c.agricola = Ck_TrAgricola->isChecked();
    c.profesor = ck_Profe->isChecked();
    c.casaParticular = ck_TrCasaPart->isChecked();
    return c;
}

// Switches to the rejected field's tab when tab is 0 or more. The control gets focus only if it is
// enabled, and Ninguno focuses nothing.
void FrmEmpleado::MuestraRechazo(CampoFicha foco, int32_t tab) {
    if (tab >= 0) Tab_Empl->setCurrentIndex(tab);
    QWidget* w = nullptr;
    switch (foco) {
        case CampoFicha::Rut: w = tx_Rut; break;
        case CampoFicha::Nombre: w = tx_Nombre; break;
        case CampoFicha::ApPaterno: w = tx_ApPaterno; break;
        case CampoFicha::ApMaterno: w = tx_ApMaterno; break;
        case CampoFicha::Sexo: w = Cb_Sexo; break;
        case CampoFicha::Nacionalidad: w = Cb_Nacionalidad; break;
        case CampoFicha::FIngreso: w = tx_FIngreso; break;
        case CampoFicha::FTermino: w = tx_FTermino; break;
        case CampoFicha::FNacim: w = Tx_FNacim; break;
        case CampoFicha::FIngAFP: w = Tx_FIngAFP; break;
        case CampoFicha::Cargo: w = Tx_Cargo; break;
        case CampoFicha::FDesdeSindic: w = Tx_FDesdeSindic; break;
        case CampoFicha::Isapre: w = cb_Isapre; break;
        case CampoFicha::AFP: w = cb_AFP; break;
        case CampoFicha::ExCaja: w = Cb_ExCajaReg; break;
        case CampoFicha::SegCes: w = Cb_SegCes; break;
        case CampoFicha::AFPRec: w = Cb_AFPRec; break;
        case CampoFicha::RutAfVol: w = Tx_RutAfVol; break;
        case CampoFicha::NombresAfVol: w = Tx_NombresAfVol; break;
        case CampoFicha::ApPaternoAfVol: w = Tx_ApPaternoAfVol; break;
        case CampoFicha::ApMaternoAfVol: w = Tx_ApMaternoAfVol; break;
        case CampoFicha::BaseVaca: w = tx_BaseVaca; break;
        case CampoFicha::Ninguno: break;
    }
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

bool FrmEmpleado::ValidaEmpleado(int32_t& borrarDespuesDe) {
    CamposValida c = Campos();
    const ResultadoValida r = qsr::ValidaEmpleado(Payroll(), DbSession.Db, c, static_cast<int32_t>(Today()));
    // The validator may rewrite the e-mail in c.d. The result is written back to the box even when
    // the record is refused.
    Tx_email->setText(QStr(c.d.email));
    if (!r.ok) {
        MuestraRechazo(r.foco, r.tab);
        return false;
    }
    // borrarDespuesDe is set only on success.
    borrarDespuesDe = r.borrarDespuesDe;
    return true;
}

bool FrmEmpleado::CambiaDatosLiq() const {
    const DatosEmpleado d = Datos();
    const DatosEmpleado& c = cargado_;
    // Any change to a field that affects the payslip needs a recalculation. PorcRegAnt is compared
    // at 6 decimals so that rounding noise does not count.
    if (d.ConSegCes != c.ConSegCes || d.idAFP != c.idAFP || d.idIsapre != c.idIsapre || d.Pensionado != c.Pensionado ||
        d.IdExCajaReg != c.IdExCajaReg || d.idAFPRecSegCes != c.idAFPRecSegCes || d.Indefinido != c.Indefinido ||
        d.SinImpto != c.SinImpto || d.TasaIndemTE != c.TasaIndemTE || Redondea(d.PorcRegAnt, 6) != Redondea(c.PorcRegAnt, 6))
        return true;
    // A changed end date counts only when the new date falls in the company's working month.
    return d.FTermino != c.FTermino && AnoMesDe(d.FTermino) == EmpresaActual.AnoMes;
}

std::string FrmEmpleado::NombreTitulo() const {
    return NombreCompleto(Texto(tx_Nombre), Texto(tx_ApPaterno), Texto(tx_ApMaterno), true);
}

std::string FrmEmpleado::CaptionEmpleado() const { return kCaptionEmpleado; }

bool FrmEmpleado::Graba(bool desdeAceptar) {
    // The save is on its way from its checks, which look for another
    // employee of the RUT, and its look-ups, until its transaction is over.
    GuardadoEnCurso enCurso(DbSession.Db);
    // Boxes that are not ready stop the save before validation.
    if (!CajasListasParaGrabar(this)) return false;
    int32_t borrar = 0;
    if (!ValidaEmpleado(borrar)) return false;
    DatosEmpleado d = Datos();
    OpcionesGraba o;
    o.origen = kCaptionEmpleado;
    o.borrarDespuesDe = borrar;
    PayrollContext& ctx = Payroll();
    if (desdeAceptar) {
        // The working month's health insurer follows the record's, on the
        // user's word; nothing is written before the save below.
        if (idEmpl_ > 0 && d.idIsapre != cargado_.idIsapre) {
            const int32_t actual = IsapreDelMes(ctx, DbSession.Db, idEmpl_);
            // Asks only when the new insurer differs both from the loaded record's and from the
            // working month's.
            if (d.idIsapre != actual &&
                Confirma("¿ Desea actualizar la Institución de Salud para " + FmtAnoMes(EmpresaActual.AnoMes, 0) +
                         " ?\r\nRecuerde ingresar el valor del plan de salud.\r\nEsto requiere un recálculo de la "
                         "liquidación."))
                o.cambiaIsapre = true;
        }
        // A new employee has no payslip to recalculate, so it is not asked about.
        if (lOper != kNuevo && CambiaDatosLiq()) {
            if (!Confirma("Los cambios realizados requieren un recálculo de la liquidación de " +
                          FmtAnoMes(EmpresaActual.AnoMes, 0) + " para " + NombreTitulo() + "\r\n¿ Desea continuar ?"))
                return false;
            o.recalculo = true;
        }
    }
    o.cargada = &cargada_;
    const ResultadoGraba g = GrabaEmpleado(ctx, DbSession.Db, d, o);
    // Ends the in-progress guard before any message is shown.
    enCurso.Termina();
    if (!g.ok) {
        const std::string rechazo =
            "No se pudieron grabar los datos del empleado; no se guardó ningún cambio.\r\n" + g.error;
        // When the record was changed by someone else, the message is followed by a close with
        // reabrir_ set. FEdit's loop, or FNew, then opens a fresh window on the same employee.
        if (g.filaCambiada)
            InformaFilaCambiada(rechazo, [this] {
                reabrir_ = true;
                CierraSinPreguntar();
            });
        else
            Informa({TipoAviso::Advertencia, g.incierta ? g.error : rechazo});
        return false;
    }
    // A new employee takes the id given by the save, so a later save from this window updates that
    // employee.
    idEmpl_ = g.idEmpl;
    guardado_ = true;

    // The photo goes after the record; a failure is told, the record stays.
    const bool conFoto = !Pc_Foto->isHidden();
    const std::string elegida = conFoto ? fotoElegida_ : std::string();
    const std::string error = GrabaFoto(FotoDir, d.Rut, elegida, !conFoto, FotoFile);
    if (!error.empty()) {
        Informa({TipoAviso::Advertencia, "Los datos del empleado se grabaron, pero:\r\n" + error});
    } else if (!elegida.empty()) {
        FotoFile = std::to_string(d.Rut) + std::filesystem::path(elegida).extension().string();
        fotoElegida_.clear();
    } else if (!conFoto) {
        FotoFile.clear();
    }

    // The summary returned to the caller through Resumen() after a successful save.
    resumen_ = ResumenEmpleado{};
    resumen_.idEmpl = idEmpl_;
    resumen_.Rut = d.Rut;
    resumen_.nombre = NombreCompleto(d.Nombres, d.ApPaterno, d.ApMaterno, false);
    if (!d.Codigo.empty()) resumen_.nombre += " (" + d.Codigo + ")";
    resumen_.cargo = d.Cargo;
    // Under the old regime (iRegimen 1) the AFP reads "Regimen Antiguo", and so does the insurer
    // when no insurer is chosen (item data 0).
    if (iRegimen == 1) {
        resumen_.afp = "Regimen Antiguo";
        resumen_.isapre = Elegido(cb_Isapre, 0) == 0 ? std::string("Regimen Antiguo") : Utf8(cb_Isapre->currentText());
    } else {
        resumen_.afp = Utf8(cb_AFP->currentText());
        resumen_.isapre = Utf8(cb_Isapre->currentText());
    }
    resumen_.fIngreso = d.FIngreso;
    resumen_.fTermino = d.FTermino;
    resumen_.plazo = d.Indefinido;
    // Clears the change flags so that closing does not ask again, then tells the rest of the
    // program that employees changed.
    bChanged = false;
    ClearDataChanged(this);
    AnunciaCambio(Cambio::Empleados);
    return true;
}

bool FrmEmpleado::SaveEmpleado() {
    // A disabled Aceptar, as in view mode, means there is nothing to save.
    if (!bt_Aceptar->isEnabled()) return false;
    return Graba(true);
}

bool FrmEmpleado::HayCambiosSinGrabar() {
    return bt_Aceptar->isEnabled() && (bChanged || HayControlCambiado(this));
}

bool FrmEmpleado::GrabaAlCerrar() {
    bool grabado = false;
    MuestraError([&] {
        // After a save, the Previred contract movement is offered only when the contract changed.
        // lRc becomes 1 only when the save went through.
        if (!bt_Aceptar->isEnabled() || !Graba(true)) return;
        if (bChgContrato && Confirma(lOper == kNuevo ? "¿ Desea registrar el contrato para Previred ?"
                                                     : "¿ Desea registrar el cambio de contrato para Previred ?"))
            RegMovContrato();
        lRc = 1;
        grabado = true;
    });
    return grabado;
}

void FrmEmpleado::bt_Aceptar_Click() {
    // The window closes only after a successful save.
    if (GrabaAlCerrar()) accept();
}

void FrmEmpleado::Bt_Cancelar_Click() { reject(); }

int16_t FrmEmpleado::FNew(QWidget* parent, ResumenEmpleado* resumen) {
    FrmEmpleado f(parent, kNuevo, 0);
    f.exec();
    if (resumen && f.Resultado() == 1) *resumen = f.Resumen();
    // A new employee stored by an earlier save of the card, then refused.
    if (f.reabrir_) {
        // The editor is opened on the id stored by the earlier save. The result is 1 if either
        // window saved.
        const int16_t r = FEdit(parent, f.IdEmpl(), resumen);
        return f.Resultado() == 1 ? 1 : r;
    }
    return f.Resultado();
}

int16_t FrmEmpleado::FEdit(QWidget* parent, int32_t idEmpl, ResumenEmpleado* resumen) {
    int16_t r = 2;
    // Opens a new window for each pass while the last one asked to reopen. r becomes 1 if any pass
    // saved, and the summary comes from the last pass that saved.
    for (bool abre = true; abre;) {
        FrmEmpleado f(parent, kEditar, idEmpl);
        f.exec();
        if (resumen && f.Resultado() == 1) *resumen = f.Resumen();
        if (f.Resultado() == 1) r = 1;
        abre = f.reabrir_;
    }
    return r;
}

int16_t FrmEmpleado::FView(QWidget* parent, int32_t idEmpl) {
    FrmEmpleado f(parent, kVer, idEmpl);
    f.exec();
    // View mode always returns 2.
    return 2;
}

}  // namespace qsr
