// The employee record's check before a save (see ValidaEmpleado.h).
#include "employees/ValidaEmpleado.h"

#include "common/ChkNombre.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Antiguedad.h"
#include "payroll/Empleado.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Checks the employee form's values in numbered steps and stops at the first rejection. Rechaza
// shows its text, if any, and returns a ResultadoValida with the step, the field to focus and the
// tab. Advierte shows warnings that let the save go on, and a refused Confirma rejects without a
// further box. The check also writes into the record: the RUT's number, the trimmed e-mail and, on
// success, borrarDespuesDe. kSinFecha is the bound below which a date counts as not entered.
constexpr int32_t kSinFecha = 1000;
// Values of d.Indefinido that the contract-date steps treat apart.
constexpr int32_t kPlazoFijo = 0;
constexpr int32_t kPorProyecto = 2;
// The unemployment-insurance option that the household-worker step expects.
constexpr int32_t kOpcionOtrosSinSegCes = 6;
// Compared, at four decimals, with the typed indemnity rate divided by 100, and shown as a
// percentage in the household-worker warning.
constexpr double kTasaCasaParticular = 0.0111;

// An empty text shows no box; ok is left as it was, and only the end of ValidaEmpleado sets it.
ResultadoValida Rechaza(int32_t paso, const std::string& texto, CampoFicha foco = CampoFicha::Ninguno,
                        int32_t tab = -1) {
    if (!texto.empty()) Informa({TipoAviso::Advertencia, texto});
    ResultadoValida r;
    r.paso = paso;
    r.foco = foco;
    r.tab = tab;
    return r;
}

void Advierte(const std::string& texto, TipoAviso tipo = TipoAviso::Advertencia) { Informa({tipo, texto}); }

// Both bounds are formatted as percentages with two decimals, between brackets.
std::string Rango(double desde, double hasta) { return "[" + Format(desde, "0.00%") + " ; " + Format(hasta, "0.00%") + "]"; }

}  // namespace

ResultadoValida ValidaEmpleado(const PayrollContext& ctx, const DbRef& db, CamposValida& c, int32_t hoy) {
    (void)db;
    DatosEmpleado& d = c.d;
    const int32_t S = d.FIngreso;
    const int32_t E = d.FTermino;
    const int32_t B = d.FNacim;
    const int32_t A = d.FIngAFP;
    const int32_t N = d.Nacional;
    const int32_t T = d.Indefinido;
    const int32_t O = d.ConSegCes;

    // 1-2. RUT: an empty one may be kept on the user's word; a typed one must
    // be a RUT (else it would be stored as 0) and not repeat another
    // employee's with the same code.
    if (c.rutTexto.empty()) {
        // A refusal returns step 1 with no box; an accepted empty RUT skips the duplicate search.
        if (!Confirma("¡Atención!. El RUT de este empleado no ha sido ingresado.\r\n¿Desea continuar?.", true))
            return Rechaza(1, "");
    } else {
        const std::string rut = TrimBlanks(c.rutTexto);
        if (!RutValido(rut)) return Rechaza(2, "El Rut ingresado es inválido.", CampoFicha::Rut);
        // d.Rut is overwritten here even when a later step rejects the record.
        d.Rut = RutNum(rut);
        // A blank code is searched as one space.
        const std::string codigo = TrimBlanks(d.Codigo).empty() ? std::string(" ") : TrimBlanks(d.Codigo);
        DbParams p{DbValue(std::to_string(d.Rut)), DbValue(ctx.empresa.idEmpresa), DbValue(codigo)};
        std::string sql = "SELECT idEmpl, " + SqlNombreEmpl(false, "Empleados", false) +
                          " as NombCompleto FROM Empleados WHERE Rut=? AND idEmpresa=? And Codigo=?";
        // A record already saved is left out of the search by its own id; a new one (id 0) is
        // compared with all.
        if (d.idEmpl != 0) {
            sql += " AND idEmpl<>?";
            p.push_back(DbValue(d.idEmpl));
        }
        Consulta q(sql, p);
        if (!q.Eof())
            return Rechaza(2, "Ya existe otro empleado con el mismo RUT y código (" + TrimBlanks(q.Txt("NombCompleto")) +
                                  ").\r\nSi es la misma persona, puede utilizar el código para diferenciarlos.");
    }

    // 3-5. Names; a foreigner may keep a short or empty second surname.
    if (!ChkNombre(TrimBlanks(d.Nombres), "Nombre", false, true)) return Rechaza(3, "", CampoFicha::Nombre);
    if (!ChkNombre(TrimBlanks(d.ApPaterno), "Apellido Paterno", false, true))
        return Rechaza(4, "", CampoFicha::ApPaterno);
    // The second surname is checked with EsExtranjero(N) and apMaternoCambiado as the last two
    // arguments, while the first two names pass false and true.
    if (!ChkNombre(TrimBlanks(d.ApMaterno), "Apellido Materno", EsExtranjero(N), c.apMaternoCambiado))
        return Rechaza(5, "", CampoFicha::ApMaterno);

    // 6-10. Identity and contract dates.
    if (d.Sexo < 0) return Rechaza(6, "Debe seleccionar el sexo.", CampoFicha::Sexo);
    if (N < 0) return Rechaza(7, "Debe seleccionar la nacionalidad.", CampoFicha::Nacionalidad);
    if (S < kSinFecha) return Rechaza(8, "Debe ingresar la fecha de inicio del contrato.", CampoFicha::FIngreso);
    // A fixed-term contract without an end date is rejected, but a per-project one is only warned
    // about below.
    if (T == kPlazoFijo && E < kSinFecha)
        return Rechaza(9,
                       "Si no tiene término indefinido y no es Por Proyecto, usted debe ingresar la fecha de término.",
                       CampoFicha::FTermino);
    // The dates are counted in days, so a length over 365 days only warns; an end not entered was
    // already rejected above.
    if (T == kPlazoFijo && E - S > 365)
        Advierte("El contrato fijo no debería tener una duración de más de un año (Art 159 número 4). En el caso de "
                 "gerentes, profesionales o técnicos de intituciones del estado el plazo puede ser hasta dos años. ");
    if (T == kPorProyecto && E < kSinFecha)
        Advierte("El Contrato por Proyecto o Faena no requiere fecha de término, sin embargo Previved no soporta este "
                 "tipo de contrato, por lo tanto al registrar el contrato para Previred debe seleccionar Contrato a "
                 "Plazo Fijo.");
    // The order of the dates is checked only when an end date was entered.
    if (E > kSinFecha && S > E)
        return Rechaza(9, "La fecha de inicio del contrato no puede ser posterior a la fecha de término.",
                       CampoFicha::FTermino);
    if (E > kSinFecha && d.Activo && E < hoy)
        Advierte("Este empleado está marcado como Vigente pero su contrato ya expiró.\r\nPuede quitar la marca de "
                 "Vigente para evitar que se muestre en algunas listas.",
                 TipoAviso::Informacion);

    // 11-15. Birth, first contribution, job title, union.
    if (TrimBlanks(c.fNacimTexto).empty())
        return Rechaza(11, "Debe ingresar la fecha de nacimiento.", CampoFicha::FNacim);
    // The birth date must lie 3,650 to 36,500 days before today, roughly 10 to 100 years.
    if (B > hoy - 3650 || B < hoy - 36500) return Rechaza(12, "Fecha de nacimiento inválida.", CampoFicha::FNacim);
    // A first-contribution date above 100 counts as entered and must fall between birth and today.
    if (A > 100 && (A > hoy || A < B)) return Rechaza(13, "Fecha de primera cotización inválida.", CampoFicha::FIngAFP);
    if (TrimBlanks(d.Cargo).empty()) return Rechaza(14, "Debe ingresar el cargo", CampoFicha::Cargo);
    if (c.posSindic > 0 && d.FDesdeSindic == 0)
        return Rechaza(15, "Debe ingresar la fecha de ingreso al sindicato.", CampoFicha::FDesdeSindic);

    // 16-17. Health insurer and pension fund, or the old regime's fund.
    if (d.Regimen == 0) {
        // A missing health insurer is rejected only for nacionalidad values below 2.
        if (d.idIsapre <= 0 && N < 2)
            return Rechaza(16, "Debe seleccionar una Isapre o FONASA.", CampoFicha::Isapre, 0);
        // Rejected when no fund is chosen for someone whose nationality contributes, who is under
        // pension age and is not a pensioner; or when a pensioner has a negative position, as
        // position 0 is accepted for a pensioner. The age shown is 65 when Sexo is 0, else 60.
        if ((!NacNoCotiza(N) && !c.edadPension && c.posAFP <= 0 && !d.Pensionado) || (c.posAFP < 0 && d.Pensionado))
            return Rechaza(16,
                           "Debe seleccionar una AFP o puede seleccionar '" + c.textoSinAFP +
                               "' si está pensionado o si tiene más de " + (d.Sexo == 0 ? "65" : "60") + " años.",
                           CampoFicha::AFP, 0);
    }
    if (d.Regimen == 1 && c.posExCaja <= 0)
        return Rechaza(17, "Debe seleccionar una Ex-Caja Régimen.", CampoFicha::ExCaja, 0);

    // 18-20. Unemployment insurance.
    if (O < 0) return Rechaza(18, "Seleccione una opción para el Seguro de Cesantía.", CampoFicha::SegCes, 1);
    {
        // Counted to the month after the calendar month, not the working month.
        RegLiquidacion liq;
        liq.FIngreso = S;
        liq.FTermino = E;
        liq.AnoMes = AnoMesDe(hoy);
        // liq carries only the two contract dates and today's month, so exactly 11.0 years also
        // rejects; for example, 10.5 years with the over-11 option fails and shows "10.5".
        const float anos = AnosServicio(liq);
        if (anos <= 11.0f && O == kOptSegCesMas11Anos)
            return Rechaza(19, "El empleado no tiene más de 11 años cotizando en esta empresa, por lo tanto no "
                               "corresponde la opción seleccionada para el Seguro de Cesantía, sólo lleva " +
                                   Format(anos, "0.0") + " años.");
    }
    if (TieneSegCes(O)) {
        // A recipient fund is required only when no AFP is selected either.
        if (c.posAFP <= 0 && d.idAFPRecSegCes <= 0)
            return Rechaza(20, "Debe seleccionar una AFP Recepcionadora del Seguro de Cesantía", CampoFicha::AFPRec, 1);
        if (c.patronalClick && d.Patronal &&
            !Confirma("Sueldo Patronal indica que es dueño o socio con facultades de administración.\r\nLos "
                      "trabajadores independientes o por cuenta propia no están incluídos en el Seguro de Cesantía ni "
                      "de Accidentes a menos que se indique.\r\nVerifique que está eligiendo la opción correcta.\r\n"
                      "\r\n¿ Desea continuar ?",
                      false, TipoAviso::Informacion))
            return Rechaza(20, "");
        if (d.Pensionado &&
            !Confirma("Un trabajador pensionado no puede estar acogido a Seguro de Cesantía.\r\nVerifique que está "
                      "eligiendo la opción correcta.\r\n\r\n¿ Desea continuar ?",
                      false, TipoAviso::Informacion))
            return Rechaza(20, "");
    }

    // 21-22. Worker kinds, voluntary affiliate.
    if (c.agricola && c.profesor) return Rechaza(21, "No puede marcar Agrícola y Profesor simultaneamente.");
    // The loop keeps the last empty box in array order, so with the RUT and the mother's surname
    // both empty the focus goes to ApMaternoAfVol, on tab 3.
    if (d.AfVolActivo) {
        const std::pair<const std::string*, CampoFicha> cajas[] = {
            {&c.rutAfVolTexto, CampoFicha::RutAfVol},
            {&d.NombresAfVol, CampoFicha::NombresAfVol},
            {&d.ApPaternoAfVol, CampoFicha::ApPaternoAfVol},
            {&d.ApMaternoAfVol, CampoFicha::ApMaternoAfVol},
        };
        CampoFicha vacia = CampoFicha::Ninguno;
        for (const auto& [texto, campo] : cajas)
            if (TrimBlanks(*texto).empty()) vacia = campo;
        if (vacia != CampoFicha::Ninguno)
            return Rechaza(22, "Falta completar los datos del Afiliado Voluntario", vacia, 3);
    }

    // 23. No longer in force: the later payroll months may go with the save.
    ResultadoValida r;
    // This step never rejects: Yes files the end date's year-month in borrarDespuesDe, and No goes
    // on; it needs E above 0, not above kSinFecha.
    if (!d.Activo && E > 0 &&
        Confirma("¡ATENCIÓN!\r\n\r\nEste empleado ha cambiado su estado a NO Vigente\r\n¿ Desea eliminar todas sus "
                 "posibles liquidaciones a partir del mes siguiente a la fecha de término de contrato?",
                 true))
        r.borrarDespuesDe = AnoMesDe(E);

    // 24. E-mail.
    d.email = TrimBlanks(d.email);
    // The trimmed address is stored back before the check, and an empty one is allowed.
    if (!d.email.empty() && !ChkEmail(d.email)) return Rechaza(24, "El mail del trabajador es inválido.");

    // 25. The all-events indemnity rate (warnings only).
    if (!TrimBlanks(c.tasaIndemTexto).empty()) {
        // The rate is typed as a percentage, so 1.11 becomes 0.0111.
        const double R = ValDbl(TrimBlanks(c.tasaIndemTexto)) / 100;
        const bool I = TieneSegCes(O);
        // With unemployment insurance, the household rate gets its own notice in place of the
        // range warning.
        if (Redondea(R, 4) == Redondea(kTasaCasaParticular, 4) && I) {
            Advierte("Desde la remunueración de octubre 2020, la tasa de indemnización para Trabajadoras de Casa "
                     "Particular se cambió de 4,11% a 3,00% para la AFC más 1,11% como aporte obligatorio de "
                     "indemnización.");
        } else if (I && (R < 0.0111 || R > 0.0533)) {
            Advierte("La tasa indemnización a todo evento debería estar en el siguiente rango:\r\n" +
                     Rango(0.0111, 0.0533) + "\r\nadicional a la cotización del Seguro de Cesantía.");
        } else if (!I && (R < 0.0411 || R > 0.0833)) {
            Advierte("La tasa indemnización a todo evento debería estar en el rango\r\n" + Rango(0.0411, 0.0833) + ".");
        }
    }

    // 26-27. Vacation base, household worker.
    if (!TrimBlanks(c.baseVacaTexto).empty() && ValDbl(TrimBlanks(c.baseVacaTexto)) < 15)
        return Rechaza(26, "La base de vacaciones no puede ser menos de 15 días al año.", CampoFicha::BaseVaca);
    // Here the typed text is compared without dividing by 100, so the expected value is 1.11 as
    // typed.
    if (c.casaParticular &&
        (O != kOpcionOtrosSinSegCes || Redondea(ValDbl(TrimBlanks(c.tasaIndemTexto)), 2) != Redondea(1.11, 2)))
        Advierte("Si seleccionó Trabajador de Casa Particular debería seleccionar 'Otros Sin Seguro de Cesantía' y " +
                 Format(kTasaCasaParticular, "0.00%") + " en la Tasa de indemnización a todo evento.");

    // Only a record that passed every step gets here, and r keeps borrarDespuesDe from step 23.
    r.ok = true;
    return r;
}

}  // namespace qsr
