// Fixture pages of the official-value tests, shaped as the tax authority's,
// Previred's and Suseso's pages are where the readers look: the markers,
// rows and cells, and nothing of the rest.
#pragma once

#include <string>
#include <vector>

namespace qsr::test {

// The parameter service's answer holding the element text.
std::string RespuestaWs(const std::string& valor, const std::string& elemento = "Valor");

// The UF page of a year with the month's table: row r holds days r, r + 10
// and r + 20 (header cell, value cell); row 11 day 31 in its third pair.
// celdas[d] is the value cell of day d (1..31), "" for an empty cell;
// cabeceras[r] replaces the header of row r when not empty.
std::string PaginaUF(const std::string& mes, const std::vector<std::string>& celdas,
                     const std::vector<std::string>& cabeceras = {});

// The UTM page of a year: two heading rows, then one row per month with the
// month's name in a header cell and five data cells.
std::string PaginaUTM(int ano, const std::vector<std::vector<std::string>>& filas,
                      const std::vector<std::string>& nombres);

// The factors page of a year; the first body row and the twelve month rows
// with their cells.
std::string PaginaFactores(int ano, const std::string& claseTabla, const std::vector<std::vector<std::string>>& filas);

// Previred's indicators page for a period ("Abril 2024") with the minimum
// incomes, the AFP rates and the family-allowance tables.
struct TablasPrevired {
    std::vector<std::pair<std::string, std::string>> rentas;       // label, value cell
    std::vector<std::vector<std::string>> afp;                     // name, rate, SIS cells
    std::vector<std::vector<std::string>> asigFam;                 // number, amount, limits cells
};
TablasPrevired TablasPreviredAbril2024();
std::string PaginaPrevired(const std::string& periodo, const TablasPrevired& t);

// Suseso's page: two heading rows, then per period a row with its dates and
// bracket 1 and three rows with brackets 2 to 4.
std::string PaginaSuseso(const std::vector<std::vector<std::string>>& filas);

}  // namespace qsr::test
