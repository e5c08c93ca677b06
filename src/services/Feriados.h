// The public holidays of a year, or of one month of it, from the
// government's holidays web service (a JSON list), for the holiday table
// that working-day counts read.  This module only reads the service and
// fills a list in memory; UpdFestivos (payroll/EmpresaMant.h) stores a
// year's dates.
//
// The service's address is the setting "FeriadosApi" of section "Config" of
// the installation's file (QsRemu.cfg); its path is "/fl/feriados/<yyyy>"
// and, for one month, "/<mm>".  Pages are read through the internet
// services' page reader (PuertasRed.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct RegFeriado {
    std::string Nombre;
    int32_t Fecha = 0;            // day number; 0 when not set
    bool Irrenunciable = false;   // a day off that cannot be waived
    uint8_t Tipo = 0;             // 1 civil, 2 any other (religious ...)
    std::string Comentario;
};

// The service's address (scheme and host).
std::string HostFeriados();

// Fills tabla from its first entry and returns how many were filled: the
// service's dates inside the year (and month) asked for; for a whole year
// (mes 0 or outside 1 to 12) three more follow: 21 May "Glorias navales",
// 31 October "Día de las Iglesias Evangélicas y Protestantes", 1 November
// "Día de Todos los Santos".  The dates of every entry already in the table
// are cleared first, and the table grows when the answer needs it.
// -1 when the service answered with an error (shown as "Error <message>"
// when bMsg); 0 for a year outside the current one -10 to +5 (nothing asked,
// the table untouched) or an answer that is no list.
int16_t GetFeriados(std::vector<RegFeriado>& tabla, int32_t ano, int32_t mes, bool bMsg);

// The raw value of the first member named key ("key": exactly) of a flat
// JSON text: the text after the colon up to the next "," (else "}"),
// without its quotes when it both starts and ends with one; "" when absent.
std::string JsonGetValue(const std::string& text, const std::string& key);

}  // namespace qsr
