// The employee file (see ImportFichas.h): 39 columns of the employee
// record, one new Empleados row a line.  Every check runs before the row is
// written, so a refused line writes nothing.  Dates are day, month, year;
// numbers are plain ("." as decimal point), and a column that is not a
// number is refused rather than read as 0.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/TextFold.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Clock.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "exchange/ImportFichas.h"
#include "payroll/Comunas.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// A date column: 0 for "0" or empty (when allowed), the day number when it
// lies in [desde, hasta], -1 when refused.
int32_t FechaColumna(const std::string& texto, bool ceroVale, int32_t desde, int32_t hasta) {
    // Empty or "0" gives 0 only when ceroVale is set. A required date that is left empty is
    // refused with -1.
    if (texto.empty() || texto == "0") return ceroVale ? 0 : -1;
    const double f = ParseFecha(texto, "dmy", false);
    // Any day number below 1000 is refused whatever the range, so a real date is always at least
    // 1000.
    if (f < 1000 || f < desde || f > hasta) return -1;
    return static_cast<int32_t>(f);
}

// Since FechaColumna returns 0 or at least 1000, a 0 becomes NULL. With minimo 0 (used for
// FRecVacac), only day 0 becomes NULL.
DbValue FechaONulo(int32_t dia, int32_t minimo = 1000) { return dia > minimo ? DbValue(dia) : DbValue(); }
// An absolute value as written: whole numbers stay whole.
DbValue Absoluto(double v) {
    // For example -3 becomes the integer 3, and 2.5 stays a double. The 9e15 bound keeps the cast
    // inside long long, at a size where doubles are still exact whole numbers.
    v = std::fabs(v);
    return v == std::floor(v) && v < 9e15 ? DbValue(static_cast<long long>(v)) : DbValue(v);
}
// An empty optional text becomes NULL, while TextoOBlanco stores a single blank. The duplicate
// query below relies on that blank.
DbValue TextoONulo(const std::string& t) { return t.empty() ? DbValue() : DbValue(t); }
DbValue TextoOBlanco(const std::string& t) { return DbValue(t.empty() ? std::string(" ") : t); }

// A lookup of an institution by Previred code (a short plain whole number,
// zero-padded to its width) or by name: its id, 0 when there is none.
struct Institucion {
    // Table name, key column and name column, used to build the SELECT in Busca.
    const char* tabla;
    const char* id;
    const char* nombre;
    size_t ancho;   // code width
    // The list name shown to the user in FaltaEnLista.
    const char* lista;
};
constexpr Institucion kIsapres{"Isapres", "idIsapre", "Isapre", 2, "Isapres"};
constexpr Institucion kAfp{"AFP", "idAFP", "AFP", 2, "AFPs"};
constexpr Institucion kExCajas{"ExCajasReg", "idExCajaReg", "ExCajaReg", 4, "Ex Cajas"};

int32_t Busca(const Institucion& inst, const std::string& texto, bool& porCodigo) {
    double d = 0;
    // The lookup is by code only when the text is all digits, no wider than ancho and a plain
    // number. For AFP, "5" looks up CodPrevired '05', while "123" or "Modelo" is looked up by the
    // name column.
    porCodigo = texto.size() <= inst.ancho && AllDigits(texto) && LeeNumeroPlano(texto, d, true);
    const std::string sql = std::string("SELECT ") + inst.id + " FROM " + inst.tabla + " WHERE " +
                            (porCodigo ? "CodPrevired" : inst.nombre) + "=?";
    // Pads the code with zeros on the left to the full width. For ExCajas "12" becomes "0012".
    const std::string valor = porCodigo ? std::string(inst.ancho - texto.size(), '0') + texto : texto;
    Consulta q(sql, {DbValue(valor)});
    // 0 when no row matches; the caller treats 0 as "not in the list".
    return q.Eof() ? 0 : q.Lng(inst.id);
}

std::string FaltaEnLista(const Institucion& inst, const std::string& texto, bool porCodigo) {
    // The message says "el código" only when the lookup was by code, so the user knows which
    // column was compared.
    return ": Falta agregar " + std::string(porCodigo ? "el código " : "") + "'" + texto + "' a la lista de " +
           inst.lista + " del sistema.";
}

// The last successful lookup of a column, so that a repeated text costs no
// query.
struct Memoria {
    std::string texto;
    int32_t id = 0;
};

}  // namespace

// Exact match after trimming and lowercasing. Any other text, including empty, gives 0.
int16_t DecodeNacional(const std::string& texto) {
    const std::string t = LCase(TrimBlanks(texto));
    if (t == "ext") return 1;
    if (t == "extnocot") return 2;
    if (t == "extnosis") return 3;
    if (t == "chinocot") return 16;
    return 0;
}

int16_t DecodeEstCivil(const std::string& texto) {
    // Only the first four letters are compared, so "Casado", "casada" and "CASA" all give 2.
    const std::string t = LCase(TrimBlanks(texto)).substr(0, 4);
    if (t == "solt") return 1;
    if (t == "casa") return 2;
    if (t == "viud") return 3;
    if (t == "divo") return 4;
    if (t == "conv") return 5;
    return 0;
}

int16_t DecodeSexo(const std::string& texto) {
    const std::string t = TrimBlanks(texto);
    // Any text whose first character is F or f gives 1. Everything else, including empty, gives 0.
    return !t.empty() && (t[0] == 'F' || t[0] == 'f') ? 1 : 0;
}

ResultadoLectura ImportEmpleados(EntornoImport& env, const std::string& ruta) {
    const std::string archivo =
        ruta.empty() ? (std::filesystem::path(CarpetaImport(env.ctx)) / "Empleados.txt").string() : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    // Today as a day number. The date windows below are offsets in days from it.
    const int32_t hoy = static_cast<int32_t>(Today());
    OpcionesLectura op;
    op.tipo = "Empleados";
    op.textoCuenta = "Empleados Importados: ";
    // Each line creates a new employee, so the reader is told not to look the RUT up among
    // existing ones.
    op.buscaEmpleado = false;
    op.revisaCCosto = false;
    op.invalidaMes = false;
    op.largoMinLinea = 5;
    // These live outside the lambda, so they carry the last found Isapre and AFP from one line to
    // the next.
    Memoria isapre, afp;
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const auto col = [&li](int k) -> const std::string& { return li.Campo(size_t(k)); };
        // Sets the line's error and returns the plan, so any check can end the line in one
        // statement.
        const auto falla = [&p](const std::string& m) {
            p.error = m;
            return p;
        };
        // A plain number column; false (and the message) when it is not one.
        const auto numero = [&](int k, double& v) {
            v = 0;
            if (col(k).empty()) return true;
            if (!LeeNumeroPlano(col(k), v) || !(std::fabs(v) < 1e15)) {
                p.error = ErrColumna(k, "valor debe ser numérico.");
                return false;
            }
            return true;
        };
        // Only Malo fails, so an empty column leaves v at 0.
        const auto entero = [&](int k, int32_t& v) {
            v = 0;
            if (LeeEntero(col(k), v) == Leido::Malo) {
                p.error = ErrColumna(k, "valor debe ser numérico.");
                return false;
            }
            return true;
        };
        const auto busca = [&](const Institucion& inst, const std::string& texto, Memoria* memoria, int32_t& id) {
            id = 0;
            if (texto.empty()) return true;
            // The cache is used only if it holds a real id for exactly the same text. Otherwise a
            // query runs.
            if (memoria && memoria->id > 0 && memoria->texto == texto) {
                id = memoria->id;
                return true;
            }
            bool porCodigo = false;
            id = Busca(inst, texto, porCodigo);
            if (id <= 0) {
                p.error = FaltaEnLista(inst, texto, porCodigo);
                return false;
            }
            return true;
        };
        const int32_t rut = RutNum(li.rut);
        if (col(2).empty()) return falla(": El nombre '" + col(2) + "' es inválido.");
        if (col(3).empty()) return falla(": El apellido paterno '" + col(3) + "' es inválido.");
        double vigente = 0;
        if (!numero(5, vigente)) return p;
        // Column 5 is read as a number. Anything above 0 marks the employee active, and empty or
        // "0" leaves them No Vigente.
        const int32_t activo = vigente > 0 ? 1 : 0;
        // The birth date may be empty. When given, it must fall between 90 years (32850 days) and
        // 10 years (3650 days) before today.
        const int32_t fNacim = FechaColumna(col(6), true, hoy - 32850, hoy - 3650);
        if (fNacim < 0) return falla(": La fecha de nacimiento '" + col(6) + "' es inválida.");
        // The hire date is required. It may be up to 80 years back (29200 days) and up to 10 days
        // ahead.
        const int32_t fIngreso = FechaColumna(col(7), false, hoy - 29200, hoy + 10);
        if (fIngreso < 0) return falla(": La fecha de ingreso '" + col(7) + "' es inválida.");
        double plazo = 0;
        // Empty is read as "0". Only 0, 1 or 2 pass, so "1.0" is accepted while "3" or "1.5" is
        // refused.
        if (!LeeNumeroPlano(col(8).empty() ? "0" : col(8), plazo) || !(plazo == 0 || plazo == 1 || plazo == 2))
            return falla(": El plazo de contrato '" + col(8) + "' es inválido.");
        // The end date may be empty. Otherwise any day from 1001 on is accepted.
        const int32_t fTermino = FechaColumna(col(9), true, 1001, 2147483647);
        if (fTermino < 0) return falla(": La fecha de término '" + col(9) + "' es inválida.");
        if (col(10).empty()) return falla(": El cargo '" + col(10) + "' es muy corto.");
        int32_t idIsapre = 0, idAfp = 0;
        if (!busca(kIsapres, col(11), &isapre, idIsapre)) return p;
        // The cache is refreshed only on a hit, so an empty column never clears it.
        if (idIsapre > 0) isapre = {col(11), idIsapre};
        if (!busca(kAfp, col(12), &afp, idAfp)) return p;
        if (idAfp > 0) afp = {col(12), idAfp};
        int32_t segCes = 0;
        // Required, and it must be 1 to 7. Unlike the other integers, an empty value is refused
        // here.
        if (LeeEntero(col(16), segCes) != Leido::Ok || segCes < 1 || segCes > 7)
            return falla(": seguro de cesantía '" + col(16) + "' es inválida.");
        int32_t tipoTrab = 0;
        if (!entero(17, tipoTrab)) return p;
        // A number out of range quietly becomes 0, while text that is not a number was already
        // refused by entero.
        if (tipoTrab < 0 || tipoTrab > 2) tipoTrab = 0;
        const int16_t nacional = DecodeNacional(col(18));
        const int16_t estCivil = DecodeEstCivil(col(19));
        const int16_t sexo = DecodeSexo(col(20));
        const std::string& codigo = col(21);
        {
            // The duplicate check sees every employee of the company: a
            // private-roll one is never inserted twice either.
            std::string sql = "SELECT idEmpl, Activo, Codigo FROM Empleados WHERE Rut=? AND idEmpresa=?";
            // The RUT is compared as its decimal text.
            DbParams par = {DbValue(std::to_string(rut)), DbValue(idEmpresa)};
            if (!codigo.empty()) {
                sql += " And Codigo=?";
                par.push_back(DbValue(codigo));
            } else {
                // An empty code matches the rows that were written with no code: NULL, or the
                // single blank TextoOBlanco stores.
                sql += " And (Codigo IS NULL OR Codigo =' ')";
            }
            Consulta q(sql, par);
            if (!q.Eof()) {
                std::string m = ": El RUT " + FmtRut(rut);
                if (!codigo.empty()) m += ", Código " + q.Txt("Codigo");
                m += " ya existe en la empresa actual";
                const int32_t activoFila = q.Lng("Activo") != 0 ? 1 : 0;
                // The state of the existing row is only mentioned when it differs from the state
                // in this line.
                if (activoFila != activo) m += std::string(" y está ") + (activoFila ? "Vigente" : "No Vigente");
                return falla(m + ".");
            }
        }
        if (activo == 0) p.avisos.push_back(": El RUT " + FmtRut(rut) + " quedará como No Vigente.");
        double pensionado = 0, regimen = 0, tasa = 0, patronal = 0, segAccPat = 0, noLibro = 0, subJoven = 0;
        if (!numero(22, pensionado) || !numero(23, regimen) || !numero(24, tasa)) return p;
        int32_t idExCaja = 0;
        // No cache is passed, so every Ex Caja text costs a query.
        if (!busca(kExCajas, col(25), nullptr, idExCaja)) return p;
        int32_t idAfpRec = 0;
        // Column 26 and an AFP found in column 12 are mutually exclusive. If there is no AFP and
        // segCes is 1 or 7, column 26 becomes required.
        if (!col(26).empty() && idAfp > 0)
            return falla(": Si tiene AFP no puede tener AFP Recaudadora de Seguro de Cesantía.");
        if (col(26).empty() && col(12).empty() && (segCes == 1 || segCes == 7))
            return falla(": Si no tiene AFP, debe tener AFP Recaudadora de Seguro de Cesantía.");
        // This reuses the AFP cache. A recaudadora with the same text as the last AFP found costs
        // no query, but a hit here never refreshes the cache.
        if (!busca(kAfp, col(26), &afp, idAfpRec)) return p;
        if (!numero(27, patronal) || !numero(28, segAccPat)) return p;
        // The first contribution date may be empty. When given, it must fall between 60 years
        // (21900 days) ago and today.
        const int32_t fIngAfp = FechaColumna(col(29), true, hoy - 21900, hoy);
        if (fIngAfp < 0) return falla(": La fecha primera cotización '" + col(29) + "' es inválida.");
        int32_t anosPrevios = 0, vacaUsadas = 0;
        if (!entero(30, anosPrevios) || !entero(31, vacaUsadas)) return p;
        anosPrevios %= 100;  // the sign stays, as C++'s remainder keeps it
        // Keeps the last three digits, so 1234 is stored as 234.
        vacaUsadas %= 1000;
        const int32_t fRecVacac = FechaColumna(col(32), true, hoy - 21900, hoy);
        if (fRecVacac < 0) return falla(": La fecha de reconocimiento de vacaciones '" + col(32) + "' es inválida.");
        if (!numero(33, noLibro) || !numero(34, subJoven)) return p;
        int32_t region = 0;
        // The city lookup fills region. If no city is found, region is reset so that a stale value
        // is never stored.
        const int32_t ciudad = col(37).empty() ? 0 : BuscaCodGeo(true, col(37), region);
        if (ciudad <= 0) region = 0;
        int32_t c = ciudad;
        // c starts as the city found and is handed to the comuna lookup. The value it holds
        // afterwards is what is checked next and stored as CodCiudad.
        const int32_t comuna = col(36).empty() ? 0 : BuscaCodGeo(false, col(36), c);
        // An empty comuna or city column is allowed, but a column that was given must resolve.
        // Either failure gives the same message.
        if (!(col(36).empty() || comuna > 0) || !(col(37).empty() || c > 0))
            return falla(": La comuna '" + col(36) + "' o la ciudad '" + col(37) +
                         "' no está registrada en el sistema.");

        // Only the composed Nombre uses the cut first names; the Nombres column stores col(2)
        // whole.
        const std::string nombres = CortaTexto(col(2), 50);
        // An empty second surname becomes one blank. For example "Ana", "Soto" and "" compose to
        // "Ana Soto  ".
        const std::string apMaterno = col(4).empty() ? std::string(" ") : col(4);
        SentenciaGrilla s;
        s.sql =
            "INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, ApMaterno, Nombre, Activo, FNacim, FIngreso, "
            "Indefinido, FTermino, Cargo, idIsapre, idAFP, Direc, Tel, email, ConSegCes, TipoTrab, Nacional, "
            "EstCivil, Sexo, Codigo, Pensionado, Regimen, PorcRegAnt, idExCajaReg, idAFPRecSegCes, Patronal, "
            "SegAccPat, FIngAFP, AnosPrevios, VacaUsadas, FRecVacac, NoLibroRemu, SubTrabJoven, Cel, CodComuna, "
            "CodCiudad, CodRegion, DirecNro, DirecDpto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // The parameters follow the column list one for one. A column added to the INSERT needs
        // its parameter at the same position.
        s.params = {DbValue(idEmpresa),
                    DbValue(std::to_string(rut)),
                    TextoOBlanco(col(2)),
                    TextoOBlanco(col(3)),
                    DbValue(apMaterno),
                    DbValue(nombres + " " + col(3) + " " + apMaterno),
                    DbValue(activo),
                    FechaONulo(fNacim),
                    FechaONulo(fIngreso),
                    DbValue(static_cast<int32_t>(plazo)),
                    FechaONulo(fTermino),
                    TextoOBlanco(col(10)),
                    idIsapre > 0 ? DbValue(idIsapre) : DbValue(),
                    idAfp > 0 ? DbValue(idAfp) : DbValue(),
                    TextoONulo(col(13)),
                    TextoONulo(col(14)),
                    TextoONulo(col(15)),
                    DbValue(segCes),
                    DbValue(tipoTrab),
                    DbValue(int32_t(nacional)),
                    DbValue(int32_t(estCivil)),
                    DbValue(int32_t(sexo)),
                    TextoOBlanco(CortaTexto(codigo, 10)),
                    Absoluto(pensionado),
                    Absoluto(regimen),
                    DbValue(tasa != 0 ? tasa / 100.0 : 0.0),
                    idExCaja > 0 ? DbValue(idExCaja) : DbValue(),
                    idAfpRec > 0 ? DbValue(idAfpRec) : DbValue(),
                    Absoluto(patronal),
                    Absoluto(segAccPat),
                    FechaONulo(fIngAfp),
                    DbValue(anosPrevios),
                    DbValue(vacaUsadas),
                    FechaONulo(fRecVacac, 0),
                    Absoluto(noLibro),
                    Absoluto(subJoven),
                    TextoOBlanco(col(35)),
                    DbValue(comuna),
                    DbValue(c),
                    DbValue(region),
                    TextoONulo(col(38)),
                    TextoONulo(col(39))};
        // The reader expects exactly one row to be affected by this insert.
        s.filasEsperadas = 1;
        p.errorEscritura = ": El RUT " + FmtRut(rut) + " no se pudo agregar a la empresa actual.";
        p.sentencias.push_back(std::move(s));
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, 0, procesa);
    if (r.completo) {
        // Set only when the reader finished the file. The success text counts r.importados.
        r.aviso = r.errores == 0
                      ? Aviso{TipoAviso::Informacion, "Se importaron " + std::to_string(r.importados) + " empleados."}
                      : Aviso{TipoAviso::Advertencia,
                              "Problemas al importar los Empleados por error en los datos.\r\n"
                              "Los registros con errores no fueron importados."};
    }
    return r;
}

}  // namespace qsr
