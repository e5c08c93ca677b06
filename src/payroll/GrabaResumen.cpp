// The month-result writer: the Resumen row and the EmplHist snapshot of one
// employee-month.  The columns are listed once, in ColumnasResumen.h, and
// the statements are built from the lists once per process, so every store
// runs the same two prepared statements with bound values.
#include "payroll/GrabaResumen.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/schema/Catalogue.h"
#include "payroll/ColumnasResumen.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/LecturasMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {
namespace {

using L = RegLiquidacion;

struct Columna {
    const char* nombre;
    DbValue (*valor)(const L&);
};

// A single-precision field as the decimal it was typed as (2.3, not
// 2.2999999523...): the shortest text that gives the float back.
DbValue Sgl(float v) {
    // A whole number (the usual days, and zero) is its own shortest decimal.
    if (v == std::trunc(v) && std::fabs(v) < 16777216.0f) return DbValue(static_cast<double>(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return DbValue(d);
}
// A rate or amount held as double, for a single-precision column: its
// 15-digit decimal, so a computed 0.30000000000000004 is stored as 0.3.
DbValue Sgl(double v) {
    // A whole number is its own decimal (zero without a sign, as written).
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return DbValue(v == 0 ? 0.0 : v);
    // What the number's text would give back (StrDbl's 15 digits, rounded
    // once), read from the digits themselves.
    if (!std::isfinite(v)) (void)StrDbl(v);  // the overflow error it raises
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return DbValue(d);
}
DbValue Flag(bool b) { return DbValue(b ? 1 : 0); }

// The value of a column of each kind (see ColumnasResumen.h).
template <class T>
DbValue ColNum(T v) {
    return DbValue(v);
}
template <class T>
DbValue ColSgl(T v) {
    return Sgl(v);
}
// The payroll book counts at most 30 days in any month.
DbValue ColDias30(float v) { return Sgl(std::min(v, 30.0f)); }
DbValue ColFlag(bool b) { return Flag(b); }
DbValue ColNoFlag(bool b) { return Flag(!b); }
// Stored as a text literal always was: trimmed, an empty code as one blank.
DbValue ColCodigo(const std::string& codigo) {
    const std::string c = TrimBlanks(codigo);
    return DbValue(c.empty() ? std::string(" ") : c);
}

#define QSR_COLUMNA(col, campo, tipo) {#col, [](const L& l) { return Col##tipo(l.campo); }},

const std::vector<Columna>& ColumnasResumen() {
    static const std::vector<Columna> cols{QSR_COLUMNAS_RESUMEN(QSR_COLUMNA)};
    return cols;
}

const std::vector<Columna>& ColumnasEmplHist() {
    static const std::vector<Columna> cols{QSR_COLUMNAS_EMPLHIST(QSR_COLUMNA)};
    return cols;
}

#undef QSR_COLUMNA

// The statements of one table: UPDATE of every listed column and, for a
// row not there yet, INSERT of every listed column and the key; the same
// INSERT that takes the place of a row with the key; and the UPDATE that
// leaves the row as that INSERT would (every other column of the table back
// to its default).
struct Sentencias {
    PreparedSql update;
    PreparedSql insert;
    PreparedSql replace;
    PreparedSql rehace;
};

// ", Col=default" for each column of the table that the list leaves out
// (the key and FVersion apart): what an insertion of the listed columns
// would give them.
std::string AlDefecto(const char* tabla, const std::vector<Columna>& cols) {
    const TableDef* def = FindTableDef(tabla);
    if (!def) return {};
    std::string set;
    for (const FieldDef& f : def->fields) {
        const auto igual = [&](const char* n) { return EqualNoCase(f.name, n); };
        if (igual("idEmpresa") || igual("idEmpl") || igual("AnoMes") || igual("FVersion")) continue;
        if (std::any_of(cols.begin(), cols.end(), [&](const Columna& c) { return igual(c.nombre); })) continue;
        set += ", " + f.name + "=" + (f.defaultValue.empty() ? std::string("NULL") : f.defaultValue);
    }
    return set;
}

Sentencias Construye(const char* tabla, const std::vector<Columna>& cols) {
    std::string set, nombres, marcas;
    for (const Columna& c : cols) {
        set += std::string(set.empty() ? " " : ", ") + c.nombre + "=?";
        nombres += std::string(", ") + c.nombre;
        marcas += ",?";
    }
    set += ", FVersion=?";
    nombres += ", FVersion";
    marcas += ",?";
    // The key last in every statement, so that one list of values serves
    // the update and the insertion that may follow it.
    const std::string valores = " (" + nombres.substr(2) + ", idEmpresa, idEmpl, AnoMes) VALUES (" + marcas.substr(1) +
                                ",?,?,?)";
    const std::string donde = " WHERE idEmpresa=? AND idEmpl=? And AnoMes=?";
    return {PreparedSql(std::string("UPDATE ") + tabla + " SET" + set + donde),
            PreparedSql(std::string("INSERT INTO ") + tabla + valores),
            PreparedSql(std::string("INSERT OR REPLACE INTO ") + tabla + valores),
            PreparedSql(std::string("UPDATE ") + tabla + " SET" + set + AlDefecto(tabla, cols) + donde)};
}

// Whether binding the value would store what the column holds: the same
// text, or the same number whatever its storage class (a column of numbers
// keeps 3.0 as 3, and a real column 3 as 3.0).
bool MismoValor(const DbValue& nuevo, const DbValue& guardado) {
    using K = DbValue::Kind;
    const auto nulo = [](const DbValue& v) { return v.IsNull() || v.IsEmpty(); };
    if (nulo(nuevo) || nulo(guardado)) return nulo(nuevo) && nulo(guardado);
    if (nuevo.kind() == K::Integer && guardado.kind() == K::Integer) return nuevo.I64() == guardado.I64();
    if (nuevo.IsNumber() && guardado.IsNumber()) return nuevo.Dbl() == guardado.Dbl();
    return nuevo.kind() == guardado.kind() && nuevo.Raw() == guardado.Raw();
}

// One row's write: its values (the columns, the version and the key), the
// statement that goes first (none when nothing needs writing) and, when
// that one is an update that finds no row, the insertion that follows.
struct Escritura {
    DbParams p;
    const PreparedSql* primera = nullptr;
    const PreparedSql* luego = nullptr;
};

// The update, or the insert when no row has the key.  When the stored row
// is known (guardada: its listed columns and FVersion, in that order) and
// already holds every value, nothing is to be written and the row counts
// as written.
void Prepara(Escritura& w, const Sentencias& s, const std::vector<Columna>& cols, const L& liq, int32_t idEmpresa,
             FilaResumen fila = FilaResumen::Busca, const DbResult* guardada = nullptr) {
    // Kept from one row to the next (a run writes thousands): cleared, not freed.
    DbParams& p = w.p;
    p.clear();
    p.reserve(cols.size() + 4);
    for (const Columna& c : cols) p.push_back(c.valor(liq));
    p.emplace_back(QelEnv.AppExeDate);
    w.primera = w.luego = nullptr;
    if (guardada && guardada->rows == 1 && guardada->values.size() >= p.size() &&
        std::equal(p.begin(), p.end(), guardada->values.begin(), MismoValor))
        return;
    p.emplace_back(idEmpresa);
    p.emplace_back(liq.idEmpl);
    p.emplace_back(liq.AnoMes);
    switch (fila) {
        case FilaResumen::Busca:
            w.primera = &s.update;
            w.luego = &s.insert;
            break;
        case FilaResumen::Reemplaza:
            w.primera = &s.rehace;
            w.luego = &s.replace;
            break;
        default: w.primera = &s.insert; break;
    }
}

// Writes the rows: the first statement of each together (on a server, one
// round trip), then the insertion of any whose update found no row.  False
// when a statement failed (its message shown) or an insertion wrote nothing.
// Insertions alone may go ahead without waiting for the server (enCamino,
// see GrabaResumen).
bool Graba(std::initializer_list<Escritura*> filas, int64_t* enCamino) {
    std::vector<BatchedSql> lote;
    std::vector<const Escritura*> cuales;
    bool nuevas = true;
    for (const Escritura* w : filas) {
        if (!w->primera) continue;
        lote.push_back({w->primera, &w->p});
        cuales.push_back(w);
        nuevas = nuevas && !w->luego;
    }
    if (lote.empty()) return true;
    if (enCamino && nuevas) {
        *enCamino = ExecSqlBatchLater(DbSession.Db, lote);
        return *enCamino >= 0;
    }
    const std::vector<int32_t> n = ExecSqlBatch(DbSession.Db, lote);
    if (n.size() < lote.size()) return false;
    for (size_t i = 0; i < n.size(); ++i) {
        if (n[i] > 0) continue;
        if (n[i] < 0 || !cuales[i]->luego) return false;
        if (ExecSql(DbSession.Db, *cuales[i]->luego, cuales[i]->p) <= 0) return false;
    }
    return true;
}

}  // namespace

const LecturaEmpl& LecturaEmplHist() {
    static const LecturaEmpl lectura([] {
        std::string columnas;
        for (const Columna& c : ColumnasEmplHist()) columnas += std::string(c.nombre) + ", ";
        return DefLectura{.tabla = "EmplHist", .columnas = columnas + "FVersion", .desde = "EmplHist"};
    }());
    return lectura;
}

namespace {

constexpr std::string_view kNoGrabada = "No se pudo grabar la liquidación de ";
// What a store of its own says became of the stored data, and what a
// batch says in its place.
constexpr std::string_view kSinCambios = "; no se guardó ningún cambio.";
constexpr std::string_view kNoEmitida = "; no se emitió.";

}  // namespace

std::string MensajeLiqNoGrabada(int32_t anoMes, const std::string& nombre, const std::string& causa, bool enCorrida) {
    return MensajeFallaGrabacion(std::string(kNoGrabada) + FmtAnoMes(anoMes, 2) +
                                     (nombre.empty() ? std::string() : " de " + ProperCase(nombre)) +
                                     (enCorrida ? std::string("; lo que tenía grabado de ese mes quedó como estaba.")
                                                : std::string(kSinCambios)),
                                 causa);
}

std::string LiqNoGrabadaFueraDelLote(const std::string& mensaje) {
    // The first sentence ends with those words; the cause, if any, follows
    // as a paragraph of its own.
    const size_t fin = mensaje.find("\r\n");
    const std::string primera = mensaje.substr(0, fin);
    if (!primera.starts_with(kNoGrabada) || !primera.ends_with(kSinCambios)) return mensaje;
    return primera.substr(0, primera.size() - kSinCambios.size()) + std::string(kNoEmitida) +
           (fin == std::string::npos ? std::string() : mensaje.substr(fin));
}

std::string LiqDeConfirmacionIncierta(int32_t anoMes, const std::string& nombre, const std::string& palabras) {
    std::string p = palabras;
    // The words follow the colon in the same sentence.
    if (!p.empty() && p[0] >= 'A' && p[0] <= 'Z') p[0] = static_cast<char>(p[0] - 'A' + 'a');
    return "Liquidación de " + FmtAnoMes(anoMes, 2) + (nombre.empty() ? std::string() : " de " + ProperCase(nombre)) +
           ": " + p;
}

std::string MensajeLiqNoGrabada(int32_t anoMes, const std::string& nombre, const std::exception& e) {
    if (EsConfirmacionIncierta(e)) return LiqDeConfirmacionIncierta(anoMes, nombre, e.what());
    return MensajeLiqNoGrabada(anoMes, nombre, FraseFalla(ErrNumberOf(e), e.what()));
}

bool GrabaResumen(PayrollContext& ctx, RegLiquidacion& liq, FilaResumen fila, bool deLaLlamada, int64_t* enCamino,
                  std::string* aviso) {
    if (enCamino) *enCamino = 0;
    if (aviso) aviso->clear();
    if (liq.bGrabar && liq.Liquido <= 0)
        Informa({TipoAviso::Advertencia, "Atención\r\nEl monto líquido de " + ProperCase(liq.Nombre) + " es menor o igual a cero."});
    if (!liq.bGrabar) return false;

    static const Sentencias resumen = Construye("Resumen", ColumnasResumen());
    static const Sentencias hist = Construye("EmplHist", ColumnasEmplHist());
    const int32_t idEmpresa = ctx.empresa.idEmpresa;

    // A result without its snapshot (or the reverse) would be recomputed
    // later from other settings than those it was issued with: both rows or
    // neither.  A store of its own tells its failure itself, once its
    // transaction is taken back: no box of the database's waits on the
    // clerk while the rows are held.  One whose caller tells the failure
    // shows no box of the database's either.
    std::optional<GuardadoQueAvisa> avisa;
    std::optional<DbTransaction> trans;
    if (!deLaLlamada || aviso) avisa.emplace();
    if (!deLaLlamada) trans.emplace(DbSession.Db);
    // The store's one message, once nothing is held: told, or handed back.
    const auto falla = [&](const std::string& m) {
        trans.reset();
        avisa.reset();
        if (aviso)
            *aviso = m;
        else
            Informa({TipoAviso::Advertencia, m});
        return false;
    };
    // The snapshot as the run read it, before this store sets the reading aside.
    DbResult hist0;
    const bool conocida = ctx.lecturas && ctx.lecturas->Filas(LecturaEmplHist(), idEmpresa, liq.idEmpl, liq.AnoMes, hist0);
    // A snapshot the run's reading knows to be absent (a month's first
    // computation) is inserted without first looking for it to update.
    const FilaResumen filaHist = conocida && hist0.rows == 0 ? FilaResumen::Nueva : FilaResumen::Busca;
    thread_local Escritura wResumen, wHist;
    Prepara(wResumen, resumen, ColumnasResumen(), liq, idEmpresa, fila);
    Prepara(wHist, hist, ColumnasEmplHist(), liq, idEmpresa, filaHist, conocida ? &hist0 : nullptr);
    const bool grabada = Graba({&wResumen, &wHist}, deLaLlamada ? enCamino : nullptr);
    // Rows of the employee-month written: the run's readings of them are
    // no longer what the database holds.
    DescartaLectura(ctx, "Resumen", liq.idEmpl, liq.AnoMes);
    DescartaLectura(ctx, "EmplHist", liq.idEmpl, liq.AnoMes);
    if (!grabada) {
        if (!avisa) return false;  // the database's box has told it
        return falla(MensajeLiqNoGrabada(liq.AnoMes, liq.Nombre, avisa->Callo() ? avisa->Frase() : std::string(),
                                         deLaLlamada));
    }
    if (trans) {
        try {
            trans->Commit();
        } catch (const std::exception& e) {
            // Refused at the commit (a check the database makes only then):
            // a failure like a statement's.  Sent and never answered: stored
            // or not, nobody knows, and nothing may say it was not.
            return falla(MensajeLiqNoGrabada(liq.AnoMes, liq.Nombre, e));
        }
    }
    liq.Grabada = true;
    return true;
}

}  // namespace qsr
