// The centralised-bonus file (see ImportMes.h): one BonosAdm row a line,
// naming a bonus type of the company by its code; the type carries the tax
// and contribution treatment.
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "monthly/Bonos.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

ResultadoLectura ImportBonosCentr(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar) {
    // With no path given, the file name comes from ArchivoImport for type "BonosCentr" and the
    // month, so the same month always reads the same default file.
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "BonosCentr", anoMes) : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    OpcionesLectura op;
    op.tipo = "BonosCentr";
    op.textoCuenta = "Bonos Importados: ";
    // minCampos and the replace table and flag are handed to LeeArchivoImport, which applies them;
    // this lambda only sees lines that got past the reader.
    op.minCampos = 4;
    op.tablaReemplazo = "BonosAdm";
    op.reemplazar = reemplazar;
    // Called once per line by LeeArchivoImport. It returns a PlanLinea that holds either an error
    // text or the single insert for that line. The employee arrives already resolved as li.idEmpl,
    // so column 1 is never read here.
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const std::string& codigo = li.Campo(2);
        if (codigo.empty()) {
            p.error = ": falta el código el bono.";
            return p;
        }
        LineaBono b;
        b.idEmpl = li.idEmpl;
        {
            // The code is matched only within the current company. The same code in another
            // company gives "no existe".
            Consulta q("SELECT idTBono FROM TiposBono WHERE idEmpresa=? And CodTBono=?",
                       {DbValue(idEmpresa), DbValue(codigo)});
            if (q.Eof()) {
                p.error = ": El bono '" + codigo + "' no existe en la empresa.";
                return p;
            }
            b.idTBono = q.Lng("idTBono");
        }
        // Vacio and Malo get separate messages, so an empty amount is refused as missing rather
        // than read as 0.
        const Leido l3 = LeeDecimal(li.Campo(3), b.Monto);
        if (l3 == Leido::Vacio) {
            p.error = ": falta el valor del bono.";
            return p;
        }
        if (l3 == Leido::Malo) {
            p.error = ErrColumna(3, "valor debe ser numérico.");
            return p;
        }
        const Leido l4 = LeeEntero(li.Campo(4), b.TipoValor);
        if (l4 == Leido::Vacio) {
            p.error = ": falta el tipo del valor del bono.";
            return p;
        }
        // Only 2, 3 and 4 are accepted. For example "3" passes, while "1", "5" or "x" are refused
        // with one message.
        if (l4 == Leido::Malo || b.TipoValor < 2 || b.TipoValor > 4) {
            p.error = ": el tipo del valor es inválido.";
            return p;
        }
        // The installment column is optional. When it is empty, l5 is Vacio and b.Cuota keeps its
        // LineaBono default. Only values from 0 to 99 are accepted.
        int32_t cuota = 0;
        const Leido l5 = LeeEntero(li.Campo(5), cuota);
        if (l5 == Leido::Malo || (l5 == Leido::Ok && (cuota < 0 || cuota > 99))) {
            p.error = ": el número de cuota no puede ser más de 99.";
            return p;
        }
        if (l5 == Leido::Ok) b.Cuota = cuota;
        // Nothing is written here. The statement built by InsertaBonoAdm goes into the plan, and
        // the reader runs it.
        p.sentencias.push_back(InsertaBonoAdm(idEmpresa, anoMes, b));
        return p;
    };
    // The month is passed through, so the reader and the insert both work on the same anoMes.
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Bonos Centralizados", "BonosCentr", true);
    return r;
}

}  // namespace qsr
