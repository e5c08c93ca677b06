// The salary card's field rules: what each box accepts, how it is rewritten
// on entering and leaving, the ranges and the Law 18.156 cap, the notices of
// the Law 21.330 options, and the copy from the previous month (see
// FrmFichaSueldo.h).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/AppState.h"
#include "app/EmpConfig.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/FichaSueldo.h"
#include "payroll/Indicadores.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"
#include "ui/BoxEntryHook.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"
#include "grid/UiColors.h"
#include "ui/monthly/FrmFichaSueldo.h"

namespace qsr {

namespace {

constexpr uint32_t kAmarilloClaroFichaSueldoCampos = 0x80FFFF;

// The hours boxes take ":" as typed and filter every other key as a decimal.
void KeyHoras(int16_t& key) {
    if (key != ':') KeyDecimal(key);
}

}  // namespace

// Wires each field of the card to its key filter, its leave handler and the change marker; each
// call adds further connections and a further GanchoCaja to the day boxes.
void FrmFichaSueldo::ConectaCampos() {
    // The shared change marker does nothing while bCargando is set (the card being filled by code)
    // or while AnoMesSel is zero, so filling a card never counts as an edit.
    const auto cambia = [this] {
        if (!bCargando && AnoMesSel != 0) MarcaCambios(true);
    };
    // Amount boxes: the plain number while edited, the amount when left; an
    // edit counts when the box is left.
    const std::pair<QLineEdit*, KeyFilterFn> montos[] = {
        {Tx_Gratificacion, KeyEnteroSigno}, {Tx_Colacion, KeyEntero},     {Tx_Movilizacion, KeyEntero},
        {Tx_Bono, KeyEntero},               {Tx_MayorRet, KeyEntero},     {Tx_ImponSIS, KeyEntero},
        {Tx_ImpSegCes, KeyEntero},          {Tx_AsigFam, KeyEntero},      {Tx_OtrasHorasExtra, KeyEntero},
        {Tx_Comision, KeyEntero}};
    // Each amount box is formatted with no decimals by FmtCampo when left, and FmtCampo is where
    // the edit is counted; only Tx_Comision also counts on each keystroke.
    for (const auto& [box, filtro] : montos) {
        SetKeyFilter(box, filtro);
        SetupMontoBox(box, [this, box = box] { FmtCampo(box, 0); });
    }
    connect(Tx_Comision, &QLineEdit::textEdited, this, cambia);
    // The base salary takes a sign and decimals because SueldoBase_Sale may show it as a UF amount
    // with two decimals.
    SetKeyFilter(Tx_SueldoBase, KeyDecimalSigno);
    SetupMontoBox(Tx_SueldoBase, [this] { SueldoBase_Sale(); });
    SetKeyFilter(tx_RebBImptoEx, KeyEntero);
    SetupMontoBox(tx_RebBImptoEx, [this] { RebBImptoEx_Sale(); });

    // Boxes where every edit counts at once.
    const std::pair<QLineEdit*, const char*> horas[] = {
        {Tx_HorasExtra50, "#,##0.00"}, {Tx_HorasExtra100, "#,##0.00"}, {Tx_nOtrasHorasExtra, "#,###.##"}};
    // Hours are typed as a figure or as "h:mm".
    const auto horasRechazadas = [](QLineEdit* box) {
        // The check returns an empty string to accept and the invalid-number message to reject; a
        // locked box is always accepted.
        return [box] {
            return IsLocked(box) || HorasLeibles(Utf8(box->text())) ? std::string() : std::string(kMsgNumeroInvalido);
        };
    };
    for (const auto& [box, formato] : horas) {
        SetKeyFilter(box, KeyHoras);
        SetupMontoBox(box, [this, box = box, formato = formato] { Horas_Sale(box, formato); }, [] {},
                      horasRechazadas(box));
    }
    // The late minutes take the hour key filter and the same readability check; leaving rewrites
    // the text as minutes.
    SetKeyFilter(Tx_MinAtraso, KeyHora);
    SetupMontoBox(Tx_MinAtraso, [this] { MinAtraso_Sale(); }, [] {}, horasRechazadas(Tx_MinAtraso));
    for (QLineEdit* box : {Tx_DiasSem, Tx_DiasMes, Tx_HorasSem, Tx_DiasLicEmp, Tx_NCargasFam, Tx_NCargasMat,
                           Tx_NCargasInv})
        SetKeyFilter(box, KeyEntero);
    // The day counts are checked when left: 0 to 7 a week, 0 to 30 a month, and licence days up to
    // nDiasMes, read at leaving time so it follows the month loaded.
    new GanchoCaja(Tx_DiasSem, nullptr, [this] { ChkRango(Tx_DiasSem, 7); });
    new GanchoCaja(Tx_DiasMes, nullptr, [this] { ChkRango(Tx_DiasMes, 30); });
    new GanchoCaja(Tx_DiasLicEmp, nullptr, [this] { ChkRango(Tx_DiasLicEmp, nDiasMes); });
    // From month 201806 on, every key typed here shows the notice; the key is still filtered as a
    // decimal and kept.
    SetKeyFilter(Tx_DiasNoTrab, [this](int16_t& key) {
        KeyDecimal(key);
        if (AnoMesSel > 201805)
            Informa({TipoAviso::Informacion, "Debe ingresar este valor en el menú Empleados > Días no Trabajados."});
    });
    SetupMontoBox(Tx_DiasNoTrab, [this] { DiasNoTrab_Sale(); }, [] {});
    // These boxes count each keystroke as a change, besides any rewrite their leave handler makes.
    for (QLineEdit* box : {Tx_HorasExtra50, Tx_HorasExtra100, Tx_nOtrasHorasExtra, Tx_MinAtraso, Tx_DiasSem,
                           Tx_DiasMes, Tx_HorasSem, Tx_DiasNoTrab, Tx_DiasLicEmp, Tx_NCargasFam, Tx_NCargasMat,
                           Tx_NCargasInv})
        connect(box, &QLineEdit::textEdited, this, cambia);

    // A pick in these lists is a change of the card.
    for (QComboBox* c : {Cb_CCostoEmpl, Cb_PTPesado, cb_Sucursal, Cb_TipoSueldo, Cb_TramoAsigFam, Cb_Zona})
        connect(c, &QComboBox::activated, this, cambia);
    connect(ck_AdicAfp, &QCheckBox::clicked, this, [this] { ck_AdicAfp_Click(); });
    connect(ck_SegCovid, &QCheckBox::clicked, this, [this] { ck_SegCovid_Click(); });
}

// Formats the box with the given decimals, then asks DataChanged whether the text differs from
// what was loaded; callers such as RebBImptoEx_Sale use the result to act only on a real edit.
bool FrmFichaSueldo::FmtCampo(QLineEdit* box, uint8_t decimales) {
    TxtFmtMonto(box, decimales);
    const bool editado = DataChanged(box);
    if (editado && !bCargando && AnoMesSel != 0) MarcaCambios(true);
    return editado;
}

void FrmFichaSueldo::ChkRango(QLineEdit* box, double max) {
    const QString antes = box->text();
    const double v = ValDbl(Utf8(antes));
    // A value below zero or above max is cleared and painted; the clearing counts as a change only
    // when the text differed, and this path does not look at bCargando.
    if (v < 0 || v > max) {
        SetBackColor(box, kAmarilloClaroFichaSueldoCampos);
        box->clear();
    } else {
        SetBackColor(box, kColorWindowBackground);
    }
    if (box->text() != antes && AnoMesSel != 0) MarcaCambios(true);
}

void FrmFichaSueldo::SueldoBase_Sale() {
    const int32_t tipo = CbGetData(Cb_TipoSueldo, 1);
    const double v = ValDbl(Utf8(Tx_SueldoBase->text()));
    // A salary below the limits is an amount in UF, shown with decimals.
    FmtCampo(Tx_SueldoBase, (tipo == 1 && v < 3000) || (tipo == 2 && v < 100) ? 2 : 0);
}

void FrmFichaSueldo::Horas_Sale(QLineEdit* box, const char* formato) {
    const QString antes = box->text();
    // A text in "h:mm" form is first turned into hours, then shown in the box's own display
    // format.
    const std::string horas = HHMMaHoras(Utf8(antes));
    const double v = ValDbl(horas);
    box->setText(QStr(box == Tx_nOtrasHorasExtra ? FmtHorasOtras(v) : Format(v, formato)));
    if (box->text() != antes && AnoMesSel != 0) MarcaCambios(true);
}

void FrmFichaSueldo::MinAtraso_Sale() {
    const QString antes = Tx_MinAtraso->text();
    Tx_MinAtraso->setText(QStr(HHMMaMinutos(Utf8(antes))));
    if (Tx_MinAtraso->text() != antes && AnoMesSel != 0) MarcaCambios(true);
}

void FrmFichaSueldo::DiasNoTrab_Sale() {
    // A locked box is left alone: no range check and no notice.
    if (IsLocked(Tx_DiasNoTrab)) return;
    ChkRango(Tx_DiasNoTrab, nDiasMes);
    // The Previred notice shows only while bAvisoPrevired is unset, so once for as long as the
    // flag stays set.
    if (ValDbl(Utf8(Tx_DiasNoTrab->text())) > 0 && !bAvisoPrevired) {
        Informa({TipoAviso::Informacion,
                 "Si usa Previred para declarar, usted debe agregar en forma manual el movimiento para estos días. "
                 "Si es el caso, le sugerimos usar el menú Empleados >> Días no trabajados."});
        bAvisoPrevired = true;
    }
}

void FrmFichaSueldo::RebBImptoEx_Sale() {
    // The cap in UF for the month is turned into whole pesos with the month's UF value; e.g. a cap
    // of 80 UF at 35,000 pesos each gives 2,800,000.
    const double topeUF = TopeImpAFP(AnoMesSel, 0);
    const double topePesos = Redondea(GetValorUF(AnoMesSel, 0) * topeUF, 0);
    // The typed value is read before FmtCampo reformats the box.
    const double v = ValDbl(Utf8(tx_RebBImptoEx->text()));
    const bool editado = FmtCampo(tx_RebBImptoEx, 0);
    // Without the month's UF (a cap of 100 pesos or less) nothing is checked.
    if (v > topePesos && topePesos > 100 && editado) {
        // An amount over the cap is replaced by the cap in pesos; the change was already marked by
        // FmtCampo.
        tx_RebBImptoEx->setText(QStr(Format(topePesos, "#,###")));
        Informa({TipoAviso::Advertencia, "El tope a rebajar son " + Format(topeUF, "0.00") + " UF."});
    }
}

void FrmFichaSueldo::ck_AdicAfp_Click() {
    // The notice follows only a check made by the clerk, never an uncheck or a check set while
    // loading.
    if (bCargando || !ck_AdicAfp->isChecked()) return;
    Informa({TipoAviso::Informacion,
             "Verifique si el trabajador(a) cumple con lo necesario para usar esta opción, por ejemplo, si hizo el "
             "tercer retiro de la AFP."});
}

void FrmFichaSueldo::ck_SegCovid_Click() {
    // avisosCovid_ limits this notice to three showings per window.
    if (bCargando || !ck_SegCovid->isChecked() || avisosCovid_ >= 3) return;
    ++avisosCovid_;
    Informa({TipoAviso::Informacion,
             "Si ya compró este seguro directamente con una compañía de seguros no debería marcarlo ya que lo "
             "pagará nuevamente."});
}

void FrmFichaSueldo::Bt_Copy_Click() {
    // An enabled Buscar means the employee and month shown have not been searched yet.
    if (bt_Buscar->isEnabled()) {
        Informa({TipoAviso::Advertencia,
                 "Debe presionar el botón Buscar antes de copiar los datos del sueldo del mes anterior."});
        return;
    }
    if (bMesCerrado) {
        Informa({TipoAviso::Advertencia,
                 "No puede copiar sueldos anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha "
                 "creado período."});
        return;
    }
    const int32_t idEmpl = IdEmpl();
    if (CuentaFichaMesAnterior(EmpresaActual.idEmpresa, idEmpl, AnoMesElegido()) == 0) {
        Informa({TipoAviso::Advertencia, "No existen datos en el mes anterior para copiar"});
        return;
    }
    // A nonzero IdSueldos_ means a card is stored for this month, so the clerk must confirm losing
    // it.
    if (IdSueldos_ != 0 &&
        !Confirma("¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n\r\n¿Desea continuar?",
                  true))
        return;
    // The stored card stays until the copy is saved: closing without saving
    // keeps it.
    bCopiaPend = true;
    idEmplCopia_ = idEmpl;
    // bCargando is held around the load so the copied values mark no change field by field; the
    // change is marked once at the end instead.
    bCargando = true;
    LoadSueldo(true);
    bCargando = false;
    // Licence days are not taken from the previous month but reset to the company's DiasAdm.
    Tx_DiasLicEmp->setText(QString::number(EmpConfig.DiasAdm));
    MarcaCambios(true);
}

}  // namespace qsr
