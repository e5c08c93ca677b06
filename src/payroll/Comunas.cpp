// Region, province and commune statements, names and searches.
#include "payroll/Comunas.h"

#include <string>

#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Gives the named column of the first row, or an empty string when the statement returns no rows.
std::string PrimerTexto(const std::string& sql, const std::string& campo) {
    Consulta q(sql);
    return q.Eof() ? std::string() : q.Txt(campo);
}

}  // namespace

std::string SqlCbRegion() {
    return "SELECT Region, CodRegion FROM Regiones ORDER BY CodRegion";
}

// A code of 0 or below lists every city, and the list is ordered by name only.
std::string SqlCbCiudad(int32_t codRegion) {
    std::string sql = "SELECT Ciudad, CodCiudad FROM Ciudades";
    if (codRegion > 0) sql += " WHERE CodRegion=" + std::to_string(codRegion);
    return sql + " ORDER BY Ciudad";
}

std::string SqlCbComuna(int32_t codCiudad) {
    std::string sql = "SELECT Comuna, CodComuna FROM Comunas";
    if (codCiudad > 0) sql += " WHERE CodCiudad=" + std::to_string(codCiudad);
    return sql + " ORDER BY Comuna";
}

std::string GetNomRegion(int32_t codRegion) {
    // Codes of 0 or below return an empty name without a query, as do the two functions below.
    if (codRegion <= 0) return "";
    return PrimerTexto("SELECT Region FROM Regiones WHERE CodRegion=" + std::to_string(codRegion), "Region");
}

std::string GetNomCiudad(int32_t codCiudad) {
    if (codCiudad <= 0) return "";
    // City and commune names pass through ProperCase; region names are returned as stored.
    return ProperCase(PrimerTexto("SELECT Ciudad FROM Ciudades WHERE CodCiudad=" + std::to_string(codCiudad), "Ciudad"));
}

std::string GetNomComuna(int32_t codComuna) {
    if (codComuna <= 0) return "";
    return ProperCase(PrimerTexto("SELECT Comuna FROM Comunas WHERE CodComuna=" + std::to_string(codComuna), "Comuna"));
}

int32_t BuscaCodGeo(bool bCiudad, const std::string& nombre, int32_t& codPadre) {
    // A blank name returns 0 without a query and leaves codPadre unchanged, as does a search that
    // matches no row.
    if (TrimBlanks(nombre).empty()) return 0;
    std::string sql;
    if (bCiudad) {
        sql = "SELECT CodCiudad as Cod, CodRegion as CodPadre FROM Ciudades WHERE " +
              SqlLike(DbSession.Db, nombre, "Ciudad", 3);
    } else {
        sql = "SELECT CodComuna as Cod, CodCiudad as CodPadre FROM Comunas WHERE " +
              SqlLike(DbSession.Db, nombre, "Comuna", 3);
        // codPadre narrows a commune search to that city only when it is above 0. A city search
        // ignores its input value.
        if (codPadre > 0) sql += " And CodCiudad=" + std::to_string(codPadre);
    }
    Consulta q(sql);
    if (q.Eof()) return 0;
    // The first matching row wins. codPadre is overwritten with its region (for a city) or its
    // city (for a commune).
    codPadre = q.Lng("CodPadre");
    return q.Lng("Cod");
}

int32_t GetRegionCiudad(int32_t codCiudad) {
    // Returns 0 for a code below 1 and for a city that is not found.
    if (codCiudad < 1) return 0;
    Consulta q("SELECT CodRegion as CodPadre FROM Ciudades WHERE CodCiudad=" + std::to_string(codCiudad));
    return q.Eof() ? 0 : q.Lng("CodPadre");
}

}  // namespace qsr
