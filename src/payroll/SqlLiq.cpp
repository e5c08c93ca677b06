// Query reading of the payroll engine.
#include "payroll/SqlLiq.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"

namespace qsr {

namespace {

// The statement's characters are classified as ASCII, whatever the locale:
// the rewrite runs for every query of the engine.
bool Digito(char c) {
    return c >= '0' && c <= '9';
}
bool Blanco(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// A character that continues a number into a name or a decimal.
bool SigueNumero(char c) {
    return Digito(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$';
}

// A statement's rewrite: the text with marks and the values taken out.
struct Parametrizada {
    std::string texto;
    std::vector<long long> valores;
};

Parametrizada Reescribe(const std::string& sql) {
    Parametrizada r;
    std::string& out = r.texto;
    out.reserve(sql.size());
    const size_t n = sql.size();
    size_t copiado = 0;  // sql before this position is already in out
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            // A quoted text or name stays as it is ('' inside a text).
            const char cierre = c == '[' ? ']' : c;
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == cierre) {
                    if (c == '\'' && j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = std::min(j + 1, n);
            continue;
        }
        if (!Digito(c)) {
            ++i;
            continue;
        }
        // A run of digits is bound when it is compared (the character before
        // it, blanks aside, is =, < or >) and is a whole number on its own.
        size_t j = i;
        while (j < n && Digito(sql[j])) ++j;
        size_t k = i;
        while (k > 0 && Blanco(sql[k - 1])) --k;
        const char antes = k > 0 ? sql[k - 1] : 0;
        if ((antes == '=' || antes == '<' || antes == '>') && (j == n || !SigueNumero(sql[j])) && j - i <= 15) {
            long long v = 0;
            std::from_chars(sql.data() + i, sql.data() + j, v);
            r.valores.push_back(v);
            out.append(sql, copiado, i - copiado);
            out += '?';
            copiado = j;
        }
        i = j;
    }
    out.append(sql, copiado, n - copiado);
    return r;
}

// The rewrite of each distinct text, kept.  Texts that carry a value that
// changes with every run (a name, an amount) would fill it without end, so
// it is emptied when full; shared pointers keep a rewrite alive for its
// caller meanwhile.
std::shared_ptr<const Parametrizada> ParametrizaGuardada(const std::string& sql) {
    static std::unordered_map<std::string, std::shared_ptr<const Parametrizada>> cache;
    constexpr size_t kMaxTextos = 2048;
    auto it = cache.find(sql);
    if (it != cache.end()) return it->second;
    auto p = std::make_shared<const Parametrizada>(Reescribe(sql));
    if (cache.size() >= kMaxTextos) cache.clear();
    cache.emplace(sql, p);
    return p;
}

// The text to run, with its values appended to params.
const std::string& Parametriza(const Parametrizada& p, DbParams& params) {
    params.reserve(params.size() + p.valores.size());
    for (long long v : p.valores) params.emplace_back(v);
    return p.texto;
}

}  // namespace

std::string ParametrizaSql(const std::string& sql, DbParams& params) {
    return Parametriza(*ParametrizaGuardada(sql), params);
}

void Consulta::Abre(const std::string& sql) {
    // The engine's queries differ from one employee and month to the next
    // only in the whole numbers they compare with: as bound values the
    // statement text repeats, and the database reuses its prepared form.
    DbParams params;
    const auto p = ParametrizaGuardada(sql);
    const std::string& texto = Parametriza(*p, params);
    try {
        Abre(texto, params);
    } catch (const QsrError&) {
        // The database layer logged the statement with its marks; the log
        // keeps the values too.
        WriteLog("Consulta: " + sql);
        throw;
    }
}

void Consulta::Abre(const std::string& sql, const DbParams& params) {
    Cierra();
    rs_ = OpenRs(DbSession.Db, sql, params, false);
    if (!rs_) {
        const int32_t numero = DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal;
        throw QsrError(numero, DbSession.LastErrText.empty() ? "No se pudo leer la base de datos." : DbSession.LastErrText);
    }
}

void Consulta::Abre(const PreparedSql& st, const DbParams& params) {
    Cierra();
    rs_ = OpenRs(DbSession.Db, st, params, false);
    if (!rs_) {
        const int32_t numero = DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal;
        throw QsrError(numero, DbSession.LastErrText.empty() ? "No se pudo leer la base de datos." : DbSession.LastErrText);
    }
}

void Consulta::Abre(const VistaFilas& vista) {
    Cierra();
    vista_ = vista;
    fila_ = 0;
}

void Consulta::MoveNext() {
    if (!vista_.filas) {
        rs_->MoveNext();
        return;
    }
    if (fila_ >= vista_.Filas()) throw QsrError(kDaoNoCurrentRecord, "No hay un registro activo.");
    ++fila_;
}

Field Consulta::Campo(int col) const {
    if (!vista_.filas) return rs_->Fields(col);
    const DbColumns& cols = *vista_.filas->columns;
    if (col < 0 || col >= static_cast<int>(cols.size()))
        throw QsrError(kDaoItemNotFound, "Elemento no encontrado en esta colección (" + std::to_string(col) + ").");
    if (fila_ >= vista_.Filas()) return Field(&cols[static_cast<size_t>(col)], nullptr);
    return Field(&cols[static_cast<size_t>(col)],
                 &vista_.filas->values[vista_.Fila(fila_) * cols.size() + static_cast<size_t>(col)]);
}

Field Consulta::Campo(const std::string& campo) const {
    if (!vista_.filas) return rs_->Fields(campo);
    const int i = vista_.filas->columns->Find(campo);
    if (i < 0) throw QsrError(kDaoItemNotFound, "Elemento no encontrado en esta colección (" + campo + ").");
    return Campo(i);
}

void Consulta::Cierra() {
    vista_ = VistaFilas{};
    fila_ = 0;
    if (rs_) CloseRs(rs_);
}

bool Consulta::IsNull(const std::string& campo) const {
    return Campo(campo).IsNull();
}

double Consulta::Dbl(const std::string& campo) const {
    return GetFieldDbl(Campo(campo));
}

int32_t Consulta::Lng(const std::string& campo) const {
    return CLngVb(Dbl(campo));
}

bool Consulta::Flag(const std::string& campo) const {
    return Dbl(campo) != 0;
}

std::string Consulta::Txt(const std::string& campo) const {
    return GetField(Campo(campo)).Str();
}

bool Consulta::IsNull(int col) const {
    return Campo(col).IsNull();
}

double Consulta::Dbl(int col) const {
    return GetFieldDbl(Campo(col));
}

int32_t Consulta::Lng(int col) const {
    return CLngVb(Dbl(col));
}

std::string Consulta::Txt(int col) const {
    return GetField(Campo(col)).Str();
}

int32_t EjecutaSql(const std::string& sql) {
    DbParams params;
    const auto p = ParametrizaGuardada(sql);
    const std::string& texto = Parametriza(*p, params);
    const int32_t n = ExecSql(DbSession.Db, texto, params);
    if (n < 0) WriteLog("EjecutaSql: " + sql);
    return n;
}

int32_t EjecutaSql(const PreparedSql& st, const DbParams& params) {
    const int32_t n = ExecSql(DbSession.Db, st, params);
    if (n < 0) WriteLog("EjecutaSql: " + st.Sql());
    return n;
}

double LeeNumero(const std::string& sql, const std::string& campo) {
    Consulta q(sql);
    return q.Eof() ? 0 : q.Dbl(campo);
}

double LeeNumero(const PreparedSql& st, const DbParams& params) {
    Consulta q(st, params);
    return q.Eof() ? 0 : q.Dbl(0);
}

const PreparedSql& SqlDialecto::Sql() const {
    std::unique_ptr<PreparedSql>& p = porDialecto_[DbSession.Dialect];
    if (!p) p = std::make_unique<PreparedSql>(texto_(DbSession.Dialect));
    return *p;
}

std::vector<int32_t> LeeFestivos(int32_t desde, int32_t hasta) {
    std::vector<int32_t> fechas;
    Consulta q("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN " + std::to_string(desde) + " AND " +
               std::to_string(hasta));
    for (; !q.Eof(); q.MoveNext()) fechas.push_back(static_cast<int32_t>(std::floor(q.Dbl("Fecha"))));
    return fechas;
}

}  // namespace qsr
