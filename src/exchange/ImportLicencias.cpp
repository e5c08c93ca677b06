// The medical-leave file (see ImportMes.h): one Licencias row a line, with
// its leave-subsidy movement (code 3), written by the same statement as the
// leave window's.
#include <cctype>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "monthly/Licencias.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Maximum length of the leave number in column 6. The text goes through CortaTexto with this
// length, and the line is never refused because the text is longer.
constexpr int32_t kLargoNumLicencia = 15;

// A number above 0, or the word "si" in any letter case.
bool SiNo(const std::string& texto) {
    // The number test comes first, so "0" and "-3" are no while "2" is yes. Any other text is
    // lowered byte by byte and must equal "si", so "Si" and "SI" count. Empty text is no whether
    // or not it parses as a number.
    double v = 0;
    if (LeeNumeroPlano(texto, v)) return v > 0;
    std::string m;
    for (char c : texto) m += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return m == "si";
}

}  // namespace

ResultadoLectura ImportLicencias(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar) {
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "Licencias", anoMes) : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    // The month's day count bounds both the start day and the last day of the leave.
    const int32_t diasMes = DiasDelMes(anoMes);
    OpcionesLectura op;
    op.tipo = "Licencia";
    op.textoCuenta = "Licencias Importadas: ";
    op.tablaReemplazo = "Licencias";
    op.reemplazar = reemplazar;
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        int32_t inicio = 0, dias = 0;
        // An empty column and an unreadable one give different messages, so the two cases are
        // checked apart.
        const Leido l2 = LeeEntero(li.Campo(2), inicio);
        if (l2 == Leido::Vacio) {
            p.error = ": falta el día de inicio.";
            return p;
        }
        if (l2 == Leido::Malo || inicio < 1 || inicio > diasMes) {
            p.error = ": el día de inicio es inválido.";
            return p;
        }
        {
            // This check runs before the day count is read. A second import of the same file is
            // refused line by line, because an earlier run left a leave with the same start day.
            Consulta q("SELECT idLicencia FROM Licencias WHERE idEmpresa=? And idEmpl=? And AnoMes=? And DiaInicio=?",
                       {DbValue(idEmpresa), DbValue(li.idEmpl), DbValue(anoMes), DbValue(inicio)});
            if (!q.Eof()) {
                p.error = ": ya hay una licencia para este empleado con el mismo día de inicio.";
                return p;
            }
        }
        const Leido l3 = LeeEntero(li.Campo(3), dias);
        if (l3 == Leido::Vacio) {
            p.error = ": falta la cantidad de días.";
            return p;
        }
        if (l3 == Leido::Malo) {
            p.error = ErrColumna(3, "valor debe ser numérico.");
            return p;
        }
        // Example in a 30-day month: start 25 with 6 days ends on 25+6-1 = 30 and passes. Start 25
        // with 7 days ends on 31 and is refused. A count of 0 is refused by dias < 1.
        if (dias < 1 || inicio + dias - 1 > diasMes) {
            p.error = ": la cantidad de días supera los días del mes.";
            return p;
        }
        FilaLicencia l;
        l.idEmpl = li.idEmpl;
        l.anoMes = anoMes;
        l.diaInicio = inicio;
        l.nDias = dias;
        l.parcial = SiNo(li.Campo(4));
        l.accidente = SiNo(li.Campo(5));
        l.numLicencia = CortaTexto(li.Campo(6), kLargoNumLicencia);
        // The line number of the file, carried into the leave row's data.
        l.fila = li.n;
        l.nombre = "Rut: " + li.rut;
        p.sentencias.push_back(InsertaLicencia(idEmpresa, l));
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Licencias", "Licencia", true);
    return r;
}

}  // namespace qsr
