// What the readers of official values share: the status each reader gives
// its caller, the settings that name the outside addresses, the lookup of an
// official page's address on the maker's site, the reading of a page, the
// byte-text searches and the number reading of page cells, and the list of
// values the readers could not obtain.
//
// Pages are byte texts: the bytes the server sent (Previred's and the tax
// authority's pages are UTF-8), searched as they are.  Markers with
// accented letters are written here in UTF-8, which is the form they have
// in those pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// How a reading went: what was to be read, of which period, and, when it
// failed, why.  The reader fills it; the caller shows Mensaje() or lists it
// (the month close lists every value it could not fetch).
struct EstadoLectura {
    bool ok = false;
    std::string valor;    // "la UF", "las tasas AFP", ...
    std::string periodo;  // "Marzo 2019", or the year for the yearly tables
    std::string motivo;   // why it failed; empty when ok
    // "No se pudo leer <valor> de <periodo>: <motivo>." ("No se pudieron
    // leer" for "los ..." and "las ...").
    std::string Mensaje() const;
};

// Settings of the outside addresses, section [Web] of QsRemu.cfg:
//   SitioDocs         the maker's site holding DocsRemu.asp, which says where
//                     each official page is (default https://www.velmorin.cl;
//                     an address without scheme is taken as https)
//   HostsIndicadores  the hosts an official page may be on, comma-separated
//                     (default sii.cl,previred.com,suseso.cl; subdomains
//                     included)
//   WsParametros      the publisher's parameter web-service host (no default:
//                     the service is not asked until it is set)
struct AjustesWeb {
    std::string sitioDocs;
    std::vector<std::string> hostsIndicadores;
    std::string wsParametros;
    // The maker's version page and its installer service: PaginaVersion and
    // ServicioActualizacion, by default pages of SitioDocs.
    std::string paginaVersion;
    std::string servicioActualizacion;
    // The check code agreed with the installer service (ClaveActualizacion,
    // "<seed>,<suffix>"): a setting, so a service that changes it needs no
    // new program.
    int32_t semillaActualizacion = 20231;
    std::string sufijoActualizacion = "Qv";
};
AjustesWeb LeeAjustesWeb();

// The address of an official page: asks DocsRemu.asp with the query
// ("?d=UF&a=2019&u=1") and takes the answer after "##URL=", which must be an
// http or https address on one of the allowed hosts.  "" with the reason in
// motivo when the lookup fails (logged).
std::string BuscaDireccionPagina(const std::string& consulta, std::string& motivo);

// Reads an official page; false with the reason when it is unreadable: the
// request failed, the server answered an HTTP error, or the page is shorter
// than minimo bytes.  An unreadable page is logged as "Error al leer la
// página [address], Resp=[page]".
bool LeePaginaIndicador(const std::string& url, int32_t minimo, std::string& pagina, std::string& motivo);

// 1-based position of what in the byte text from start (1-based; below 1
// counts as 1), comparing the letters A-Z without regard to case when ci is
// set and every other byte exactly; 0 when absent.
int32_t BuscaTexto(const std::string& texto, const std::string& que, int32_t start, bool ci);

// The next row of a section: the inner text of the first tr element from
// pos (1-based); pos moves past the row's closing tag.  "" when none.
std::string SiguienteFila(const std::string& seccion, int32_t& pos);

// The leading number of a cell's text (the rule of Val: blanks skipped, a
// sign, digits, one ".", an exponent); false when the text has no digit or
// the number does not fit a double (no value then, not an error).
bool NumeroCelda(const std::string& texto, double& valor);
// The same rounded to a whole number, halves to even; false when it falls
// outside min..max.
bool EnteroCelda(const std::string& texto, int64_t min, int64_t max, int64_t& valor);

// The text without blanks, tabs and line breaks at either end (cells of
// pages carry the markup's line breaks).
std::string RecortaWeb(const std::string& texto);

// The month's name and year, "Marzo 2019".
std::string NombreMesAno(int32_t ano, int32_t mes);

// The values the installed readers could not obtain, oldest first, since
// the last time they were taken; taking them empties the list.  The list
// keeps at most the last 100; each one noted is also logged.
void AnotaFallaLectura(const EstadoLectura& estado);
std::vector<EstadoLectura> TomaFallasLectura();
// The list as one message: a heading line and one line per value.
std::string TextoFallasLectura(const std::vector<EstadoLectura>& fallas);

// While one lives (on this thread), the readers keep their own messages to
// the log: a caller that fetches several values gathers what failed from
// their status and says it once.
class SilencioLecturas {
public:
    SilencioLecturas();
    ~SilencioLecturas();
    SilencioLecturas(const SilencioLecturas&) = delete;
    SilencioLecturas& operator=(const SilencioLecturas&) = delete;
};
// A reader's message: shown, or only logged under a SilencioLecturas.
int16_t AvisoLectura(const std::string& texto, int32_t estilo);

}  // namespace qsr
