// Document merge-field values of one employee.
#include "payroll/CamposDocEmpl.h"

#include <array>
#include <string>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Palabras.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Comunas.h"
#include "payroll/Empleado.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// The fields this routine fills; the others belong to the windows that
// request a document (vacation certificate, advances and loans).
constexpr std::array<const char*, 60> kTagsEmpleado = {
    "<diahoy>", "<meshoy>", "<anohoy>", "<razonsoc>", "<rutempr>", "<direccion>", "<comuna>", "<ciudad>",
    "<emailempr>", "<webempr>", "<replegal>", "<rutreplegal>",
    "<rut>", "<sr>", "<nombrecompleto>", "<direccionempl>", "<comunaempl>", "<ciudadempl>", "<nacionalidad>",
    "<pais>", "<fechanacim>", "<estcivil>", "<afpempl>", "<saludempl>", "<telempl>", "<celempl>", "<emailempl>",
    "<fingreso>", "<frecvacac>", "<plazo>", "<plazo2>", "<ftermino>", "<cargo>", "<observaciones>", "<banco>",
    "<tipocta>", "<nrocta>",
    "<ccosto>", "<dccosto>", "<tiposueldo>", "<sueldobase>", "<txsueldobase>", "<monedasueldo>", "<movilizacion>",
    "<colacion>", "<diasmes>", "<horassem>", "<diassem>",
    "<ffiniquito>", "<favisoescr>", "<articfin>", "<causalfin>", "<mesfiniq>", "<aporteafc>", "<retalim>",
    "<indaviso>", "<indanos>", "<indferiado>", "<totfiniquito>", "<txtotfiniquito>",
};

// Fixed texts by code; a code outside the list has no text (the marker).
constexpr std::array<const char*, 6> kEstCivil = {"", "Soltero", "Casado", "Viudo", "Divorciado",
                                                   "Conviviente Civil"};

template <class T, size_t N>
std::string TextoDeCodigo(const std::array<T, N>& textos, int32_t codigo) {
    if (codigo < 0 || codigo >= static_cast<int32_t>(N)) return "";
    return std::string(textos[static_cast<size_t>(codigo)]);
}

// A whole-number column as "#,##0"; "" when the column is empty.
std::string FmtMonto(const Consulta& q, const std::string& campo) {
    return q.IsNull(campo) ? std::string() : Format(q.Dbl(campo), "#,##0");
}

// A RUT as the documents write it; none stored (0) is no datum.
std::string RutDoc(int32_t rut) { return rut > 0 ? FmtRut(rut) : std::string(); }

// A deduction stored as a negative amount, shown as the positive figure.
std::string FmtDescuento(const Consulta& q, const std::string& campo) {
    return q.IsNull(campo) ? std::string() : Format(-q.Dbl(campo), "#,##0");
}

}  // namespace

void SetCamposDoc(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, uint8_t estilo, TablaCamposDoc& t) {
    // A text of blanks is no datum: the document shows the marker, not a gap.
    auto set = [&t](const std::string& tag, const std::string& valor) { SetDocField(tag, TrimBlanks(valor), t); };

    const std::string emp = std::to_string(ctx.empresa.idEmpresa);
    const std::string empl = std::to_string(idEmpl);
    {
        Consulta q("SELECT e.Rut, e.Sr, e.Nombre, e.FIngreso, e.FTermino, e.Indefinido, e.Cargo, e.Nombres,e.EstCivil, "
                   "e.FRecVacac, Bancos.Banco,e.APPaterno, e.ApMaterno, e.CCosto, e.Direc, e.DirecNro, e.DirecDpto, "
                   "e.Comuna, e.Ciudad, e.CodComuna, e.CodCiudad, e.Tel, e.Cel, Afp.AFP, Isapres.Isapre, e.Nacional, "
                   "e.FNacim, e.Obs, e.email,e.TipoCta, e.NroCta, Paises.Pais, Paises.Nacionalidad"
                   " FROM (((Empleados as e LEFT JOIN AFP ON e.IdAFP = AFP.IdAFP)"
                   " LEFT JOIN Isapres ON e.IdIsapre = Isapres.IdIsapre)"
                   " LEFT JOIN Bancos ON e.IdBanco = Bancos.IdBanco)"
                   " LEFT JOIN Paises ON e.idPais = Paises.idPais"
                   " WHERE e.idEmpresa=" +
                   emp + " And e.idEmpl=" + empl);
        // An unknown employee changes nothing: the fields keep what they held.
        if (q.Eof()) return;
        // A document must never carry another employee's or another month's
        // figures: everything this routine owns starts at the no-data marker.
        for (const char* tag : kTagsEmpleado) set(tag, "");

        // Today and the open company.
        const double hoy = Today();
        set("<diahoy>", std::to_string(DayVb(hoy)));
        set("<meshoy>", QelEnv.MesNombre[static_cast<size_t>(MonthVb(hoy))]);
        set("<anohoy>", std::to_string(YearVb(hoy)));
        const EmpresaActualRecord& e = EmpresaActual;
        set("<razonsoc>", e.RazonSoc);
        set("<rutempr>", RutDoc(e.Rut));
        set("<direccion>", e.Direccion);
        set("<comuna>", e.Comuna);
        set("<ciudad>", e.Ciudad);
        set("<emailempr>", e.Email);
        set("<webempr>", e.Web);
        set("<replegal>", e.NomRep);
        set("<rutreplegal>", RutDoc(e.RutRep));

        // The employee.
        set("<rut>", RutDoc(NumeroRutTexto(q.Txt("Rut"))));
        set("<sr>", q.Txt("Sr"));
        set("<nombrecompleto>", TrimBlanks(q.Txt("Nombres") + " " + q.Txt("APPaterno") + " " + q.Txt("ApMaterno")));
        set("<direccionempl>", TrimBlanks(q.Txt("Direc") + " " + q.Txt("DirecNro") + " " + q.Txt("DirecDpto")));
        const int32_t codComuna = q.Lng("CodComuna");
        set("<comunaempl>", codComuna <= 0 ? q.Txt("Comuna") : GetNomComuna(codComuna));
        const int32_t codCiudad = q.Lng("CodCiudad");
        set("<ciudadempl>", codCiudad <= 0 ? q.Txt("Ciudad") : GetNomCiudad(codCiudad));
        std::string nacionalidad = "Chilena";
        if (EsExtranjero(q.Lng("Nacional"))) {
            nacionalidad = q.Txt("Nacionalidad");
            if (nacionalidad.empty()) nacionalidad = "Extranjera";
        }
        set("<nacionalidad>", nacionalidad);
        set("<pais>", q.Txt("Pais"));
        set("<fechanacim>", FmtFechaTexto(q.Dbl("FNacim"), estilo));
        set("<estcivil>", TextoDeCodigo(kEstCivil, q.Lng("EstCivil")));
        set("<afpempl>", q.Txt("AFP"));
        set("<saludempl>", q.Txt("Isapre"));
        set("<telempl>", q.Txt("Tel"));
        set("<celempl>", q.Txt("Cel"));
        set("<emailempl>", q.Txt("email"));

        // The contract.
        const double fIngreso = q.Dbl("FIngreso");
        const double fRecVacac = q.Dbl("FRecVacac");
        const double fTermino = q.Dbl("FTermino");
        set("<fingreso>", FmtFechaTexto(fIngreso, estilo));
        set("<frecvacac>", FmtFechaTexto(fRecVacac > 1000 ? fRecVacac : fIngreso, estilo));
        const int32_t indefinido = q.Lng("Indefinido");
        if (indefinido == 1) {
            set("<plazo>", "Indefinido");
            set("<plazo2>", "de Duración Indefinida");
            set("<ftermino>", fTermino > 0 ? FmtFechaTexto(fTermino, estilo) : std::string());
        } else {
            set("<plazo>", indefinido == 0 ? "Fijo" : "Proyecto");
            set("<plazo2>", indefinido == 0 ? "a Plazo Fijo" : "Por Proyecto");
            set("<ftermino>", FmtFechaTexto(fTermino, estilo));
        }
        set("<cargo>", q.Txt("Cargo"));
        set("<observaciones>", q.Txt("Obs"));

        // The bank.
        set("<Banco>", q.Txt("Banco"));
        set("<TipoCta>", TextoDeCodigo(TiposCuenta, q.Lng("TipoCta")));
        set("<NroCta>", q.Txt("NroCta"));
    }

    // The latest termination recorded in a month up to the one asked for.
    {
        Consulta f("SELECT m.Hasta, m.AnoMes, f.idMovPersonal, f.FAvisoEscr, a.Causa as Artic, a.Descrip as Causa"
                   ", f.UAnoMes, f.AFC, f.IndAviso, f.IndAnos, f.IndFeriado, f.Finiquito, f.RetAlimentos"
                   " FROM (CausaFiniq as f INNER JOIN MovPersonal m ON f.idEmpresa=m.idEmpresa And f.idEmpl=m.idEmpl"
                   " And f.idMovPersonal=m.idMovPersonal)"
                   " LEFT JOIN CausalesFin as a ON f.CodArtic=a.CodCausal"
                   " WHERE f.idEmpresa=" +
                   emp + " And f.idEmpl=" + empl + " And m.AnoMes <=" + std::to_string(anoMes) +
                   " ORDER BY m.Hasta DESC, f.idCausa DESC");
        if (!f.Eof()) {
            set("<FFiniquito>", FmtFechaTexto(f.Dbl("Hasta"), 1));
            set("<FAvisoEscr>", FmtFechaTexto(f.Dbl("FAvisoEscr"), 1));
            set("<ArticFin>", f.Txt("Artic"));
            set("<CausalFin>", f.Txt("Causa"));
            set("<MesFiniq>", FmtAnoMes(f.Lng("UAnoMes"), 1));
            set("<AporteAFC>", FmtDescuento(f, "AFC"));
            // A withholding never entered is no datum: the document shows the
            // marker, not an amount nobody stated.
            set("<RetAlim>", FmtDescuento(f, "RetAlimentos"));
            set("<IndAviso>", FmtMonto(f, "IndAviso"));
            set("<IndAnos>", FmtMonto(f, "IndAnos"));
            set("<IndFeriado>", FmtMonto(f, "IndFeriado"));
            set("<TotFiniquito>", FmtMonto(f, "Finiquito"));
            const double finiquito = f.Dbl("Finiquito");
            if (finiquito > 0) set("<TxTotFiniquito>", NumPalabras(finiquito));
        }
    }

    if (anoMes < 101) return;

    // The latest salary month up to the one asked for that was worked out
    // (its health plan and its history snapshot give the month's pension
    // fund and health insurer): an open month not worked out yet does not
    // stand for the salary the worker was paid.  Only a worker without such
    // a month (a contract printed before his first payslip) takes his
    // latest salary row, with his current fund and insurer.  une: how the
    // month's health plan, insurer, snapshot and fund join the salary row.
    const auto sql = [](const std::string& une) {
        return "SELECT s.*, CCostos.CCosto as CodCCosto, CCostos.Descrip as NomCCosto, isap.Isapre, Afp.Afp, "
               "ie.idIsapre FROM ((((Sueldos as s LEFT JOIN CCostos ON s.idCCosto=CCostos.idCCosto AND "
               "s.idEmpresa=CCostos.idEmpresa) " +
               une + " JOIN IsapreEmp as ie ON s.idEmpresa=ie.idEmpresa And s.AnoMes=ie.AnoMes And s.idEmpl=ie.idEmpl) " +
               une + " JOIN Isapres as isap ON ie.idIsapre=isap.idIsapre) " + une +
               " JOIN EmplHist as eh ON s.idEmpresa=eh.idEmpresa And s.AnoMes=eh.AnoMes And s.idEmpl=eh.idEmpl) " +
               une +
               " JOIN AFP ON eh.idAfp=Afp.idAfp WHERE s.idEmpresa=? And s.idEmpl=? And s.AnoMes<=? ORDER BY "
               "s.AnoMes DESC";
    };
    const DbParams params{DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(anoMes)};
    Consulta s(sql("INNER"), params);
    if (s.Eof()) s.Abre(sql("LEFT"), params);
    if (s.Eof()) return;
    set("<ccosto>", s.Txt("CodCCosto"));
    set("<dccosto>", s.Txt("NomCCosto"));
    const int32_t tSueldo = s.Lng("TSueldo");
    const double sueldoBase = s.Dbl("SueldoBase");
    set("<tiposueldo>", TextoDeCodigo(PeriodosPagoPl, tSueldo));
    set("<sueldobase>", FmtValorMoneda(tSueldo, sueldoBase, false));
    set("<monedasueldo>", MonedaSueldo(tSueldo, sueldoBase));
    set("<txsueldobase>", NumPalabras(sueldoBase));
    set("<movilizacion>", Format(s.Dbl("Moviliz"), "#,##0"));
    set("<colacion>", Format(s.Dbl("Colac"), "#,##0"));
    set("<diasmes>", Format(s.Dbl("DiasMensuales"), "#,##0"));
    set("<horassem>", Format(s.Dbl("HorasSem"), "#,##0"));
    set("<diassem>", s.Txt("DiasSemana"));
    // The month's own pension fund and health insurer replace the current ones.
    if (!s.IsNull("Afp")) set("<AfpEmpl>", s.Txt("Afp"));
    if (!s.IsNull("Isapre")) {
        const std::string isapre = s.Txt("Isapre");
        set("<SaludEmpl>", s.Lng("idIsapre") != 1 ? "Isapre " + isapre : isapre);
    }
}

}  // namespace qsr
