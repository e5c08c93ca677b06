// The maker's site: the check for a newer published version at login and
// the download of the latest installer.  Addresses are settings of [Web] in
// QsRemu.cfg (PaginaVersion, ServicioActualizacion).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

struct EtiquetaWeb {
    std::string tag;
    std::string valor;
};
// ver, date, UMsg, Msg, QUrl, Url.
using EtiquetasVersion = std::array<EtiquetaWeb, 6>;
EtiquetasVersion EtiquetasVersionVacias();

// The values of the tags found in the answer (in place), joined in order.
// A value of fewer than two characters is not read.
std::string LeeEtiquetasWeb(const std::string& respuesta, EtiquetasVersion& tags);
// Asks the version page with the request and reads the tags.
std::string GetWebTags(const std::string& pagina, const std::string& request, EtiquetasVersion& tags);

// Whether the page's version or date is newer than the running ones
// (versions compared part by part, dates as yyyymmdd text).
bool HayVersionNueva(const std::string& verPagina, const std::string& fechaPagina, const std::string& verActual,
                     const std::string& fechaActual);

// The check at login: true when the page answered with a tag.  Once per
// run after an answer.  abreUrl opens the download page (the desktop's
// browser in the program).
bool VmCheckVer(const std::string& producto, const std::string& pagina);
// Forgets that this run already checked (tests).
void ReiniciaVmCheckVer();

// The installer download.  eligeArchivo gets the proposed file name and
// returns the full path chosen, "" for a cancel.
void DownLastVersion(const std::function<std::string(const std::string& nombre)>& eligeArchivo);

// The form body of the update service (without the query field).
std::string CuerpoActualizacion(int32_t aleatorio);

}  // namespace qsr
