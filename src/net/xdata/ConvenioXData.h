// The company's agreement with the X-Data portal: asking the portal for the
// agreement number, opening its registration page, storing a number that
// came back (and telling the maker's site), and the check of pending FUNs
// when a company is opened.  The limits of these calls are kept per computer
// and company RUT in the program's INI file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

// The open company's agreement number: 0 with the number ("" when the
// portal has none or was not asked), or the failure's code.
int16_t xdtGetConv(std::string& convenio, bool forzar);

// The registration page's address with the open company's data.
std::string DireccionConvenioWeb();
// Opens it in the browser; true when the desktop took it.
bool xdtOpenConvenioWeb();

// The first day FUNs arrive for an agreement accepted on the day: the 1st
// of the next month before the 15th, else the 1st of the month after.
int32_t PrimerDiaNotificaciones(int32_t fechaConvenio);

// The notice's query text ("p=...&k=...").
std::string ConsultaAvisoXData(const std::string& origen, const std::string& convenio, int32_t fechaConvenio);

// Offers to store the number; true when it is the stored one or was stored.
// A write whose answer never came is told by the database layer alone; the
// open company then takes the number its row holds (none when it cannot be
// read), and the result says whether that is this one.
bool AvisoXData(const std::string& origen, const std::string& convenio);

// Counts the company's pending FUNs at most three times a day and warns
// about the deadline.  The download's result code (kXdtOk when none was
// due; kXdtSinConvenio without an agreement).
int16_t xdtCheck(int32_t anoMes);

// Where the notice to the maker's site runs: off the calling thread by
// default; tests run it in place.
std::function<void(std::function<void()>)>& EjecutaAvisoXData();

}  // namespace qsr
