// Client of the X-Data portal ("Portal Isapres"), through which the Isapres
// deliver their notifications of health-plan contracts (FUN) to employers.
// Every call sends one SOAP envelope and waits for the answer.
//
// The portal's hosts, its service namespace, the integrator account and its
// password are settings of section [X-Data] of QsRemu.cfg (see AjustesXData);
// the password is never written to the log whole (xdtMaskPassword).
//
// Values from the portal and the database reach SQL as bound parameters, and
// values placed in an envelope are XML-escaped, so a name or a code cannot
// change a query or the shape of a request.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// Settings of the portal, read from section [X-Data] of QsRemu.cfg.
struct AjustesXData {
    std::string servicios;  // base of the SOAP services: "http://host:8080"
    std::string portal;     // base of the portal's web pages: "http://host"
    std::string espacio;    // the services' XML namespace
    std::string usuario;    // the integrator account
    std::string clave;      // its password (never logged)
    std::string token;      // the access token of the registration page
};
AjustesXData LeeAjustesXData();

// Result codes of the client.
enum : int16_t {
    kXdtOk = 0,
    kXdtTipoImagen = 100,
    kXdtSinConvenio = 1001,
    kXdtSinRespuesta = 1002,
    kXdtRechazado = 1003,
    kXdtImagen = 1004,
    kXdtErrorConvenio = 1005,
    kXdtConvenioInvalido = 1006,
    kXdtRespuestaInvalida = 1007,  // a number of the answer could not be held; XdtError says which
};

// The client's last error text.
extern std::string XdtError;

// FUN states: 1 "PE" Pendiente, 2 "AC" Aceptado, 3 "RE" Rechazado.
struct EstadoFun {
    std::string codigo;
    std::string texto;
};
extern std::array<EstadoFun, 4> EstadosFun;
void xdtEstadoTexto();

// One FUN as the portal delivers it, matched with the company's data.
struct RegFun {
    int32_t Folio = 0;
    int32_t RutAfi = 0;
    std::string DvAfi;
    std::string ApePat, ApeMat, Nombres;
    std::string ViaNot, DescViaNot;
    std::string Motivo;
    std::string DescTipoTrab;
    std::string ModCot;
    double CotUF = 0;
    int32_t CotPesos = 0;
    std::string TipoImagen;
    std::string ImgFun;
    std::string EstadoCod;
    int16_t Estado = 0;
    std::string MonTot;
    double CotPorc = 0;
    std::string CodIsapre;
    bool Cambiado = false;
    int16_t Decision = 0;
    int16_t CodCausa = 0;
    std::string Causa;
    int32_t idIsapre = 0;
    std::string Isapre;
    int32_t idEmpl = 0;
    int16_t Activo = 0;
    int32_t FIngreso = 0;
    int32_t FTermino = 0;
    bool RolPrivado = false;  // the employee belongs to the private roll
    int32_t idIsapreAct = 0;
    double ValorUFAct = 0;
    double AdicUFAct = 0;
    int32_t AdicPesosAct = 0;
};

// The lower-case SHA-1 of the text's UTF-8 bytes (40 hex digits).
std::string xdtChecksum(const std::string& texto);
// The text between the first "<estado>" and the last "</estado>"; "" when
// either is missing.
std::string xdtEstado(const std::string& respuesta);
// The request with the integrator password shown only by its first and last
// characters around "***".
std::string xdtMaskPassword(const std::string& texto);
// The program's Isapre of the FUN's Previred code; true when found.
bool xdtIsapreCod(RegFun& fun);

// One element "<tem:name>value</tem:name>" with the value XML-escaped.
std::string ElementoXdt(const std::string& nombre, const std::string& valor);
// The whole envelope of a method; soap12 for the report of answers.
std::string SobreXdt(const AjustesXData& a, const std::string& metodo, const std::string& campos,
                     const std::string& checksum, bool soap12);

// Downloads the FUNs of the period into the list (refilled on an approved
// answer) and, when completo, matches them with the company's employees and
// plans.  FUNs of private-roll employees, and of employees outside the
// user's cost centres, keep idEmpl 0 for a user who may not see them.
int16_t xdtGetNotif(int32_t anoMes, std::vector<RegFun>& funes, bool completo, int32_t& nFunes,
                    int32_t& nPendientes);

// Reports the answered FUNs; true when the report failed (XdtError says why).
bool xdtSendNotif(int32_t anoMes, const std::vector<RegFun>& funes, int32_t nFunes);

// The request text a report sends (for the log and the tests): the envelope
// and the checksum text it was computed from; empty when nothing is to be
// reported.
struct ReporteXdt {
    std::string sobre;
    std::string textoChecksum;
    std::string resumen;
    int32_t reportados = 0;
};
ReporteXdt ArmaReporteXdt(int32_t anoMes, const std::vector<RegFun>& funes, int32_t nFunes);

// The informing user's name as the report carries it: the first 10
// characters of the system user name without accents.
std::string UsuarioInformanteXdt();

}  // namespace qsr
