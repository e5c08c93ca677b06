// The company's cost centres (see CentrosCosto.h).
#include "params/CentrosCosto.h"

#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// A blank code or description is written as a single space instead of an empty string.
std::string Texto(const std::string& s) {
    const std::string t = TrimBlanks(s);
    return t.empty() ? std::string(" ") : t;
}

}  // namespace

int32_t ChequeaCCostos(const std::vector<FilaCCosto>& filas, std::string& mensaje) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaCCosto& f = filas[i];
        // Only new and changed rows are checked, and each one is compared against every other row.
        if (f.estado != 'I' && f.estado != 'U') continue;
        const std::string codigo = TrimBlanks(f.codigo);
        if (codigo.empty()) {
            const std::string desc = TrimBlanks(f.descrip);
            mensaje = "Falta el código del Centro de Costo" + (desc.empty() ? std::string() : " '" + desc + "'") +
                      ". El código debe ser exactamente igual que el ingresado en Previred.";
            return static_cast<int32_t>(i);
        }
        for (size_t j = 0; j < filas.size(); ++j) {
            if (j == i || filas[j].estado == 'D') continue;
            // Deleted rows, and grid rows that were never stored nor touched, take part in no
            // comparison. Untouched stored rows do take part, so a new row may not reuse their
            // code.
            if (filas[j].idCCosto == 0 && filas[j].estado == 0) continue;
            // Codes are compared after FoldEs, so "adm" and "ADM" count as the same code.
            if (FoldEs(TrimBlanks(filas[j].codigo)) == FoldEs(codigo)) {
                mensaje = "El Centro de Costo '" + codigo + "' está repetido.";
                // The later of the two rows is reported: rows 2 and 5 sharing a code give 5,
                // whichever of them is checked first.
                return static_cast<int32_t>(std::max(i, j));
            }
        }
    }
    return -1;
}

int32_t MesUsoCCosto(int32_t idEmpresa, int32_t idCCosto) {
    Consulta q("SELECT AnoMes FROM Sueldos WHERE idEmpresa=? And idCCosto=?",
               DbParams{DbValue(idEmpresa), DbValue(idCCosto)});
    // This yields the AnoMes of the first row the query returns, or 0 when no salary row of the
    // company uses the cost centre.
    return q.Eof() ? 0 : q.Lng("AnoMes");
}

FilasCargadas CCostosCargados(int32_t idEmpresa) {
    FilasCargadas c("CCostos", "idCCosto");
    c.Toma("idEmpresa=?", {DbValue(idEmpresa)});
    for (Consulta q("SELECT idCCosto, CCosto FROM CCostos WHERE idEmpresa=?", DbParams{DbValue(idEmpresa)}); !q.Eof();
         q.MoveNext())
        c.Nombra(q.Lng("idCCosto"), "el centro de costo " + TrimBlanks(q.Txt("CCosto")));
    return c;
}

bool GrabaCCostos(const DbRef& db, int32_t idEmpresa, const std::vector<FilaCCosto>& filas,
                  FilasCargadas* cargadas, std::string* causa) {
    const DbValue empresa(idEmpresa);
    std::vector<int64_t> claves;
    for (const FilaCCosto& f : filas)
        if ((f.estado == 'U' || f.estado == 'D') && f.idCCosto > 0) claves.push_back(f.idCCosto);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves, db);
        // The table's index refuses a code twice, whatever its case.
        for (const FilaCCosto& f : filas)
            if (f.estado == 'I' || f.estado == 'U')
                t.CompruebaNueva("idEmpresa=? And upper(CCosto)=upper(?)", {empresa, DbValue(Texto(f.codigo))},
                                 "el centro de costo " + TrimBlanks(f.codigo));
        // All deletions run before any update or insert, so a code freed by a deletion may be
        // taken by another row in the same save.
        for (const FilaCCosto& f : filas)
            if (f.estado == 'D' && f.idCCosto > 0)
                t.Escribe(DeleteJoinSql(SessionDialect(db), "CCostos", " WHERE idEmpresa=? And idCCosto=?"),
                          {empresa, DbValue(f.idCCosto)});
        for (const FilaCCosto& f : filas) {
            const DbValue vigente(f.vigente ? 1 : 0);
            if (f.estado == 'U' && f.idCCosto > 0) {
                t.Escribe("UPDATE CCostos SET CCosto=?, Descrip=?, Vigente=? WHERE idEmpresa=? And idCCosto=?",
                          {Texto(f.codigo), Texto(f.descrip), vigente, empresa, DbValue(f.idCCosto)});
            } else if (f.estado == 'I' || (f.estado == 'U' && f.idCCosto <= 0)) {
                t.Escribe("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (?, ?, ?, ?)",
                          {empresa, Texto(f.codigo), Texto(f.descrip), vigente});
            }
        }
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // When CausaFallaGrabacion gives no cause, the exception is rethrown to the caller;
        // otherwise the cause goes to causa and the result is false.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        if (causa) *causa = porque;
        return false;
    }
}

}  // namespace qsr
