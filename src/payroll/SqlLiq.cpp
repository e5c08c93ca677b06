// Query reading of the payroll engine.
#include "payroll/SqlLiq.h"

#include <cmath>

#include "common/Numbers.h"
#include "common/QsrError.h"

namespace qsr {

void Consulta::Abre(const std::string& sql) {
    Cierra();
    // The failure is logged by OpenRs and raised to the caller, which shows
    // it once in its own message.
    rs_ = OpenRs(DbSession.Db, sql, false);
    if (!rs_) {
        const int32_t numero = DbSession.LastErr != 0 ? DbSession.LastErr : kErrInternal;
        throw QsrError(numero, DbSession.LastErrText.empty() ? "No se pudo leer la base de datos." : DbSession.LastErrText);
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
