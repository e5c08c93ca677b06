// Repeated Previred codes of the institution tables (see CodPrevDup.h).
#include "filings/CodPrevDup.h"

#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

struct TablaCodigos {
    const char* tabla;
    const char* etiqueta;
};

// Each institution table with the label that opens its line in the message; a table without
// repeated codes adds no line.
constexpr TablaCodigos kTablas[] = {
    {"Isapres", "Isapres: "}, {"AFP", "APFs: "},          {"Cajas", "CCAF: "},
    {"ExCajasReg", "Ex Cajas: "}, {"Mutual", "Mutuales: "}, {"NombresAPV", "Inst. APV: "},
};

}  // namespace

// Only codes held by more than one row are returned; NULL codes and codes not above '00' are never
// counted. The table name goes into the SQL text as given.
std::string SqlCodPrevDup(const std::string& tabla) {
    return "SELECT CodPrevired, Count(*) as N FROM " + tabla +
           " WHERE Not CodPrevired IS NULL And CodPrevired > '00'"
           " GROUP BY CodPrevired HAVING Count(*) > 1 ORDER BY CodPrevired";
}

// With repeats, a table's line reads, for example, "APFs:  código 03,  2 veces; código 07,  3
// veces." followed by CR LF; with no repeats in any table the result is empty.
std::string CodPrevDuplicados() {
    std::string msg;
    for (const TablaCodigos& t : kTablas) {
        std::string lista;
        for (Consulta q(SqlCodPrevDup(t.tabla)); !q.Eof(); q.MoveNext())
            lista += "; código " + q.Txt("CodPrevired") + ",  " + std::to_string(q.Lng("N")) + " veces";
        // The list loses its leading ";", the blank after it stays.
        if (!lista.empty()) msg += std::string(t.etiqueta) + lista.substr(1) + ".\r\n";
    }
    return msg;
}

// Empty when no table repeats a code, so the caller can test emptiness to decide whether to warn.
std::string AvisoCodPrevDup() {
    const std::string msg = CodPrevDuplicados();
    if (msg.empty()) return msg;
    return "Hay códigos de Previred duplicados.\r\n" + msg +
           "\r\nEsto puede provocar un problema al generar el archivo para Previred. Puede corregirlo en el menú "
           "Mantención.";
}

}  // namespace qsr
