// Query reading of the payroll engine.
#include "payroll/SqlLiq.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

}  // namespace

std::string ParametrizaSql(const std::string& sql, DbParams& params) {
    std::string out;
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
            params.emplace_back(v);
            out.append(sql, copiado, i - copiado);
            out += '?';
            copiado = j;
        }
        i = j;
    }
    out.append(sql, copiado, n - copiado);
    return out;
}

void Consulta::Abre(const std::string& sql) {
    // The engine's queries differ from one employee and month to the next
    // only in the whole numbers they compare with: as bound values the
    // statement text repeats, and the database reuses its prepared form.
    DbParams params;
    const std::string texto = ParametrizaSql(sql, params);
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

void Consulta::Cierra() {
    if (rs_) CloseRs(rs_);
}

bool Consulta::IsNull(const std::string& campo) const {
    return rs_->Fields(campo).IsNull();
}

double Consulta::Dbl(const std::string& campo) const {
    return rs_->Value(campo).Dbl();
}

int32_t Consulta::Lng(const std::string& campo) const {
    return CLngVb(Dbl(campo));
}

bool Consulta::Flag(const std::string& campo) const {
    return Dbl(campo) != 0;
}

std::string Consulta::Txt(const std::string& campo) const {
    return rs_->Value(campo).Str();
}

int32_t EjecutaSql(const std::string& sql) {
    DbParams params;
    const std::string texto = ParametrizaSql(sql, params);
    const int32_t n = ExecSql(DbSession.Db, texto, params);
    if (n < 0) WriteLog("EjecutaSql: " + sql);
    return n;
}

double LeeNumero(const std::string& sql, const std::string& campo) {
    Consulta q(sql);
    return q.Eof() ? 0 : q.Dbl(campo);
}

std::vector<int32_t> LeeFestivos(int32_t desde, int32_t hasta) {
    std::vector<int32_t> fechas;
    Consulta q("SELECT Fecha FROM Festivos WHERE Fecha BETWEEN " + std::to_string(desde) + " AND " +
               std::to_string(hasta));
    for (; !q.Eof(); q.MoveNext()) fechas.push_back(static_cast<int32_t>(std::floor(q.Dbl("Fecha"))));
    return fechas;
}

}  // namespace qsr
