// The X-Data portal client (see XData.h).
#include "net/xdata/XData.h"

#include <cmath>
#include <set>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "common/Xml.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "net/crypto/Digestos.h"
#include "net/http/ClienteHttp.h"
#include "net/http/CodificaWeb.h"

namespace qsr {

// Last error text of the client: each failing path of xdtGetNotif and xdtSendNotif sets it, and
// the XD04 rejection and the successful report of xdtSendNotif do not touch it, so callers read it
// right after a call.
std::string XdtError;
// Indexed by the state number 1 to 3; entry 0 stays empty, so a FUN whose state code matches none
// keeps Estado 0.
std::array<EstadoFun, 4> EstadosFun;

namespace {

constexpr const char* kSeccion = "X-Data";
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
const std::string kSinRespuesta = "Error, no hay respuesta desde el servicio de FUNes.";
const std::string kFaltaConvenio = "Error, falta el número de convenio con X-Data o Portal Isapres.";

std::string SinBarraFinal(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// The five characters XML reserves, as entities.
std::string EscapaXml(const std::string& v) {
    std::string r;
    r.reserve(v.size());
    for (char c : v) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&apos;"; break;
            default: r += c;
        }
    }
    return r;
}

// Puts the value in as given, unescaped; only for values already fit for XML, such as the hex
// checksum or a reason text that is already encoded.
std::string Crudo(const std::string& nombre, const std::string& valor) {
    return "<tem:" + nombre + ">" + valor + "</tem:" + nombre + ">";
}

// The figures of a plan (UF, percentage) stay far below this; beyond it a
// figure could not be shown nor rounded to its decimals.
constexpr double kMaxDecimalRespuesta = 1e9;

// A number of an answer by the lenient reading: false when the text holds
// one the field cannot (a whole number beyond 32 bits, rounded half to
// even; a figure beyond kMaxDecimalRespuesta; one too large to read).
bool NumeroRespuesta(const std::string& t, bool entero, double& v) {
    try {
        v = Val(t);
    } catch (const QsrError&) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    if (!entero) return std::fabs(v) < kMaxDecimalRespuesta;
    v = std::nearbyint(v);
    return v >= -2147483648.0 && v <= 2147483647.0;
}

std::string RutTexto(int32_t rut) { return std::to_string(rut); }

bool ContieneCi(const std::string& texto, const std::string& que) {
    return LCase(texto).find(LCase(que)) != std::string::npos;
}

// The user's cost centres as parsed integers ("" = every centre).
std::vector<int32_t> CentrosUsuario() {
    std::vector<int32_t> r;
    std::string n;
    for (char c : SesionUsuario.CCostos + ",") {
        if (c >= '0' && c <= '9') {
            n += c;
        } else {
            if (!n.empty() && n.size() < 10) r.push_back(std::stoi(n));
            n.clear();
        }
    }
    return r;
}

// Opens the recordset on the session's database and throws instead of returning null; the error
// code is the session's last error, or a fixed code when that is zero.
RecordsetPtr Abre(const std::string& sql, const DbParams& p) {
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, p, true);
    if (!rs) throw QsrError(DbSession.LastErr ? DbSession.LastErr : 3000, "No se pudo leer: " + sql);
    return rs;
}

std::string Servicio(const AjustesXData& a, const std::string& ruta) { return a.servicios + ruta; }

// Sends the envelope; "" when the service gave no usable answer.
std::string Envia(const std::string& url, const std::string& sobre) {
    // An empty URL means nothing is sent; an answer of four characters or fewer is treated like no
    // answer at all.
    if (url.empty()) return std::string();
    std::string tipo = "text/xml";
    std::string r = PostPage(url, sobre, tipo);
    return r.size() <= 4 ? std::string() : r;
}

}  // namespace

AjustesXData LeeAjustesXData() {
    AjustesXData a;
    // Both bases lose their trailing slashes; the namespace falls back to the default shown when
    // the setting is absent.
    a.servicios = SinBarraFinal(ReadIni(CfgFile, kSeccion, "Servicios", ""));
    a.portal = SinBarraFinal(ReadIni(CfgFile, kSeccion, "Portal", ""));
    a.espacio = ReadIni(CfgFile, kSeccion, "Espacio", "http://tempuri.org/");
    a.usuario = ReadIni(CfgFile, kSeccion, "Usuario", "");
    a.clave = ReadIni(CfgFile, kSeccion, "Clave", "");
    a.token = ReadIni(CfgFile, kSeccion, "Token", "");
    return a;
}

void xdtEstadoTexto() {
    // Fills the table only once: entry 1 is the one tested, so later calls cost nothing.
    if (!EstadosFun[1].codigo.empty()) return;
    EstadosFun[1] = {"PE", "Pendiente"};
    EstadosFun[2] = {"AC", "Aceptado"};
    EstadosFun[3] = {"RE", "Rechazado"};
}

std::string xdtChecksum(const std::string& texto) { return LCase(Sha1HexText(Sha1TextToUtf8(texto))); }

std::string xdtEstado(const std::string& respuesta) {
    const size_t i = respuesta.find("<estado>");
    const size_t f = respuesta.rfind("</estado>");
    // Both markers must exist and the last closing one must start no earlier than the end of the
    // first opening one ("<estado>" is 8 characters), otherwise "" is returned.
    if (i == std::string::npos || f == std::string::npos || f < i + 8) return std::string();
    return respuesta.substr(i + 8, f - i - 8);
}

std::string xdtMaskPassword(const std::string& texto) {
    const std::string clave = LeeAjustesXData().clave;
    if (clave.empty()) return texto;
    // For "secreto" the hidden form is "s***o"; a one-character password shows that character
    // twice around the stars.
    const std::string oculta = clave.substr(0, 1) + "***" + clave.substr(clave.size() - 1);
    // The envelope carries the password XML-escaped, so the escaped form inside its element is
    // replaced first, case-insensitively; then every raw occurrence is replaced, case-sensitively.
    std::string r = StrReplace(texto, "<tem:Password>" + EscapaXml(clave) + "</tem:Password>",
                               "<tem:Password>" + oculta + "</tem:Password>", vbTextCompare);
    // Whatever else the text holds of the password goes as well.
    return StrReplace(r, clave, oculta, vbBinaryCompare);
}

bool xdtIsapreCod(RegFun& fun) {
    // A FUN without a Previred code is never looked up; on a miss the FUN's Isapre fields stay as
    // they were.
    if (fun.CodIsapre.empty()) return false;
    RecordsetPtr rs = Abre("SELECT idIsapre, Isapre FROM Isapres WHERE CodPrevired=?", {DbValue(fun.CodIsapre)});
    if (rs->Eof()) return false;
    fun.Isapre = GetField(rs->Fields("Isapre")).Str();
    fun.idIsapre = GetField(rs->Fields("idIsapre")).Lng();
    return true;
}

std::string ElementoXdt(const std::string& nombre, const std::string& valor) {
    return Crudo(nombre, EscapaXml(valor));
}

std::string SobreXdt(const AjustesXData& a, const std::string& metodo, const std::string& campos,
                     const std::string& checksum, bool soap12) {
    // SOAP 1.2 uses the prefix "soap" and SOAP 1.1 "soapenv"; the login goes in the header, and
    // the method's fields are followed by the checksum in the body.
    const std::string p = soap12 ? "soap" : "soapenv";
    return "<" + p + ":Envelope xmlns:" + p + "=\"" + (soap12 ? kSoap12 : kSoap11) + "\" xmlns:tem=\"" +
           EscapaXml(a.espacio) + "\"><" + p + ":Header><tem:LoginInfo>" + ElementoXdt("Usuario", a.usuario) +
           ElementoXdt("Password", a.clave) + "</tem:LoginInfo></" + p + ":Header><" + p + ":Body><tem:" + metodo +
           ">" + campos + Crudo("checksum", checksum) + "</tem:" + metodo + "></" + p + ":Body></" + p +
           ":Envelope>";
}

std::string UsuarioInformanteXdt() {
    // The first ten characters (not bytes) of the user name.
    const std::string u = SinAcentos(QelEnv.WinUser);
    std::string r;
    int n = 0;
    // The length of each character is taken from its UTF-8 lead byte (2, 3 or 4 bytes), so a
    // multi-byte character is never cut and counts as one of the ten.
    for (size_t i = 0; i < u.size() && n < 10; ++n) {
        size_t l = 1;
        const unsigned char c = static_cast<unsigned char>(u[i]);
        if (c >= 0xF0) l = 4; else if (c >= 0xE0) l = 3; else if (c >= 0xC0) l = 2;
        r += u.substr(i, l);
        i += l;
    }
    return r;
}

int16_t xdtGetNotif(int32_t anoMes, std::vector<RegFun>& funes, bool completo, int32_t& nFunes,
                    int32_t& nPendientes) {
    nFunes = 0;
    nPendientes = 0;
    // For 202403 these are the first and the last day of March; for December, month 13 is passed
    // to FechaYMD as is.
    const int32_t primero = FechaYMD(anoMes / 100, anoMes % 100, 1);
    const int32_t ultimo = FechaYMD(anoMes / 100, anoMes % 100 + 1, 1) - 1;
    const EmpresaActualRecord& emp = EmpresaActual;
    // A convenio shorter than three characters counts as missing, and nothing is sent.
    if (emp.xdtConvenio.size() < 3) {
        XdtError = kFaltaConvenio;
        WriteLog("xdtGetNotif: " + XdtError);
        return kXdtSinConvenio;
    }
    xdtEstadoTexto();
    const AjustesXData a = LeeAjustesXData();
    const std::string rut = RutTexto(emp.Rut), dv = DigitoRut(emp.Rut), per = std::to_string(anoMes);
    const std::string campos = ElementoXdt("RutEmpleador", rut) + ElementoXdt("DvEmpleador", dv) +
                               ElementoXdt("ConvenioEmpleador", emp.xdtConvenio) +
                               ElementoXdt("PeriodoProceso", per);
    const std::string sobre = SobreXdt(a, "ObtenerNotificacionesPeriodo", campos,
                                       xdtChecksum(rut + dv + emp.xdtConvenio + per), false);
    const std::string url = Servicio(a, "/notificacion.asmx");
    // The timeouts are globals shared by every send, so each call sets them again before sending.
    InetSendTimeOut = 5000;
    InetReceiveTimeOut = 5000;
    const std::string resp = Envia(url, sobre);
    if (resp.empty()) {
        XdtError = kSinRespuesta;
        WriteLog("xdtGetNotif: no hay respuesta desde el servicio de FUNes. AñoMes: " + per + ", Rut: " +
                 FmtRut(emp.Rut) + ", Url=" + url);
        WriteLog("xdtGetNotif: Req: [" + xdtMaskPassword(sobre) + "]");
        return kXdtSinRespuesta;
    }
    // The state block is cut out first and its inner "estado" tag is then read from it; the
    // comparison ignores case.
    const std::string s = xdtEstado(resp);
    const std::string estado = XmlTag(s, "estado");
    if (LCase(estado) != "aprobado") {
        const std::string codigo = XmlTag(s, "codigoRechazo");
        const bool rechazado = LCase(estado) == "rechazado";
        // Code XD04 together with a rejected state counts as success: the list is left untouched
        // and both counts stay 0.
        if (codigo == "XD04" && rechazado) {
            XdtError.clear();
            return kXdtOk;
        }
        const std::string causa = Utf8ToStr(XmlTag(s, "causaEstado"));
        int16_t rc = kXdtRechazado;
        // Only XD09 with a rejected state gets its own code and a warning to the user; any other
        // non-approved answer returns kXdtRechazado.
        if (codigo == "XD09" && rechazado) {
            rc = kXdtConvenioInvalido;
            Informa({TipoAviso::Advertencia,
                     "Error: " + causa + "\r\nPruebe a obtener nuevamente el código de convenio en la ventana Empresa."});
        }
        XdtError = "Error " + codigo + ", " + causa;
        WriteLog("xdtGetNotif: No aprobado, Req:[" + xdtMaskPassword(sobre) + "]\r\nResp:[" + resp + "]");
        return rc;
    }
    // An approved answer that mentions "Error" anywhere is only logged for debugging, and the FUNs
    // are still read.
    if (ContieneCi(resp, "Error"))
        DbgLog("xdtGetNotif: Error, Req:[" + xdtMaskPassword(sobre) + "]\r\nResp:[" + resp + "]");
    // The previous list is kept aside so that a refused answer can put it back; the new list
    // starts with 101 empty entries and grows by 101 whenever it fills.
    std::vector<RegFun> anteriores = std::move(funes);
    funes.assign(101, RegFun{});
    int32_t k = 0;
    for (;; ++k) {
        // Reads the tables of the answer in turn (XmlTag is asked for table k+1); the first whose
        // text is shorter than 10 characters ends the list.
        const std::string t = XmlTag(resp, "Table", k + 1);
        if (t.size() < 10) break;
        if (k >= static_cast<int32_t>(funes.size())) funes.resize(static_cast<size_t>(k) + 101);
        RegFun& f = funes[static_cast<size_t>(k)];
        // A number the answer cannot hold refuses the whole answer: a FUN
        // read with a figure cut to fit would be decided on a wrong one.
        std::string malo;
        const auto numero = [&](const char* campo, bool entero) {
            double v = 0;
            // Only the first unreadable field is remembered, for the message; each unreadable
            // field reads as 0.
            if (!NumeroRespuesta(XmlTag(t, campo), entero, v) && malo.empty()) {
                malo = campo;
                v = 0;
            }
            return v;
        };
        f.Folio = static_cast<int32_t>(numero("FunFolFun_nn", true));
        f.RutAfi = static_cast<int32_t>(numero("FunRutAfi_nn", true));
        const std::string dvTexto = XmlTag(t, "FunDvAfi_cr");
        // Only the first character of the check digit is kept, while the comparison below uses the
        // whole text; a mismatch is only logged and the FUN is still taken.
        f.DvAfi = dvTexto.substr(0, 1);
        f.ApePat = Utf8ToStr(XmlTag(t, "FunApePat_cr"));
        f.ApeMat = Utf8ToStr(XmlTag(t, "FunApeMat_cr"));
        f.Nombres = Utf8ToStr(XmlTag(t, "FunNomAfi_cr"));
        f.ViaNot = XmlTag(t, "FunViaNot_re");
        f.DescViaNot = Utf8ToStr(XmlTag(t, "DescViaNotificacion"));
        f.Motivo = XmlTag(t, "FunOriFun_cr");
        f.DescTipoTrab = XmlTag(t, "DescTipoTrabajador");
        f.ModCot = XmlTag(t, "FunModCot_re");
        f.CotUF = numero("FunMonCot_uf", false);
        f.CotPesos = static_cast<int32_t>(numero("FunMonCot__x0024__x0024_", true));
        f.CotPorc = numero("FunMonPor_nn", false);
        if (!malo.empty()) {
            XdtError = "La respuesta del servicio de FUNes trae en la notificación " + std::to_string(k + 1) +
                       " un número que no se puede leer (campo " + malo +
                       "). No se tomó ninguna notificación; intente nuevamente más tarde.";
            WriteLog("xdtGetNotif: " + XdtError + " AñoMes: " + per + ", Rut: " + FmtRut(emp.Rut));
            funes = std::move(anteriores);
            nFunes = 0;
            nPendientes = 0;
            return kXdtRespuestaInvalida;
        }
        f.TipoImagen = XmlTag(t, "DescTipoImagen");
        f.ImgFun = XmlTag(t, "FunImgFun_cr");
        f.EstadoCod = XmlTag(t, "FunEstNot_re");
        const std::string digito = DigitoRut(f.RutAfi);
        if (digito != dvTexto)
            WriteLog("Empresa: " + rut + ", Empleado : " + std::to_string(f.RutAfi) + "-" + dvTexto +
                     ", No calza el DV con " + digito);
        DbgLog("xGetNotif: Folio: " + std::to_string(f.Folio) + " [" + f.TipoImagen + "] [" + f.ImgFun + "]");
        // The first two characters, upper-cased, are matched against "PE", "AC" and "RE"; the
        // match sets both the portal state and the starting decision, so an untouched FUN is
        // reported as received.
        const std::string e2 = UCase(f.EstadoCod.substr(0, 2));
        for (int16_t i = 1; i <= 3; ++i) {
            if (EstadosFun[static_cast<size_t>(i)].codigo == e2) {
                f.Estado = f.Decision = i;
                break;
            }
        }
        if (f.Estado == 0)
            WriteLog("Empresa: " + rut + ", Empleado :" + std::to_string(f.RutAfi) + "-" + f.DvAfi + ", Estado '" +
                     f.EstadoCod + "' desconocido.");
        if (f.Estado == 1) ++nPendientes;
        f.Causa = XmlTag(t, "FunMotRec_cr");
        f.MonTot = XmlTag(t, "FunMonTot_cr");
        f.CodIsapre = XmlTag(t, "CisCodPrd_cr");
    }
    // nFunes counts the FUNs read; the vector may hold more entries than that, left empty after
    // the last FUN.
    nFunes = k;
    if (!completo) return kXdtOk;

    const std::vector<int32_t> centros = CentrosUsuario();
    std::string lista;
    // The list holds only the parsed integers joined by commas, for the IN clause below; it is
    // used only when the user has centres.
    for (int32_t c : centros) lista += (lista.empty() ? "" : ",") + std::to_string(c);
    for (int32_t i = 0; i < nFunes; ++i) {
        RegFun& f = funes[static_cast<size_t>(i)];
        // The Isapre is looked up once per code and copied to every later FUN with the same code,
        // which then skip the lookup because their idIsapre is no longer 0; when the code is not
        // found, each later FUN tries again.
        if (f.idIsapre == 0 && xdtIsapreCod(f)) {
            for (int32_t j = i + 1; j < nFunes; ++j) {
                RegFun& g = funes[static_cast<size_t>(j)];
                if (g.CodIsapre == f.CodIsapre) {
                    g.idIsapre = f.idIsapre;
                    g.Isapre = f.Isapre;
                }
            }
        }
        // A FUN with a percentage, UF and pesos all at once is rejected with cause 10 before any
        // employee lookup, so its idEmpl stays 0.
        if (f.CotPorc > 0 && f.CotUF > 0 && f.CotPesos >= 1) {
            f.Decision = 3;
            f.CodCausa = 10;
            f.Causa = "No soportado ( % + UF + $ )";
            continue;
        }
        RecordsetPtr rs = Abre("SELECT idEmpl, Activo, FIngreso, FTermino, RolPrivado FROM Empleados WHERE "
                               "idEmpresa=? And Rut=?",
                               {DbValue(emp.idEmpresa), DbValue(RutTexto(f.RutAfi))});
        if (rs->Eof()) {
            f.Decision = 3;
            f.CodCausa = 3;
            f.Causa = "No existe en la empresa.";
        } else {
            f.idEmpl = GetField(rs->Fields("idEmpl")).Lng();
            // Taking the absolute value makes a stored -1 and a stored 1 both read as 1.
            f.Activo = static_cast<int16_t>(std::abs(GetField(rs->Fields("Activo")).Int()));
            f.FIngreso = GetField(rs->Fields("FIngreso")).Lng();
            f.FTermino = GetField(rs->Fields("FTermino")).Lng();
            f.RolPrivado = GetField(rs->Fields("RolPrivado")).Dbl() != 0;
            rs->Close();
            // An employee the user may not see is treated as not found here:
            // his row stays hidden and his FUN is never applied.
            if (f.RolPrivado && !SesionUsuario.RolPrivado) f.idEmpl = 0;
            if (f.idEmpl != 0 && !centros.empty()) {
                // Visibility by cost centre is checked in the company's working month
                // (emp.AnoMes), not in the month downloaded.
                RecordsetPtr cc = Abre("SELECT idCCosto FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=? And "
                                       "idCCosto IN (" + lista + ")",
                                       {DbValue(emp.idEmpresa), DbValue(f.idEmpl), DbValue(emp.AnoMes)});
                if (cc->Eof()) f.idEmpl = 0;
            }
            // The dates are checked only for pending FUNs, and only when they are above 1000;
            // entry after the month's last day, termination before its first day, or an inactive
            // employee reject the FUN, tested in that order.
            if (f.idEmpl != 0 && f.Estado == 1) {
                if (f.FIngreso > 1000 && f.FIngreso > ultimo) {
                    f.Decision = 3;
                    f.CodCausa = 10;
                    f.Causa = "Fecha ingreso " + FmtFechaTexto(f.FIngreso, 0);
                } else if (f.FTermino > 1000 && f.FTermino < primero) {
                    f.Decision = 3;
                    f.CodCausa = 1;
                    f.Causa = "Finiquitado " + FmtFechaTexto(f.FTermino, 0);
                } else if (f.Activo == 0) {
                    f.Decision = 3;
                    f.CodCausa = 10;
                    f.Causa = "Ya no esta activo.";
                }
            }
        }
        // The current plan is read for visible employees of FUNs that stay pending or accepted,
        // from the month downloaded.
        if ((f.Decision == 1 || f.Decision == 2) && f.idEmpl != 0) {
            RecordsetPtr pl = Abre("SELECT idIsapre, ValorUF, AdicSalud, monAdicSalud FROM IsapreEmp WHERE "
                                   "idEmpresa=? And idEmpl=? And AnoMes=?",
                                   {DbValue(emp.idEmpresa), DbValue(f.idEmpl), DbValue(anoMes)});
            if (!pl->Eof()) {
                f.idIsapreAct = GetField(pl->Fields("idIsapre")).Lng();
                f.ValorUFAct = Redondea(GetField(pl->Fields("ValorUF")).Dbl(), 4);
                const int32_t mon = GetField(pl->Fields("monAdicSalud")).Lng();
                const double adic = GetField(pl->Fields("AdicSalud")).Dbl();
                // monAdicSalud 3 fills the UF figure (4 decimals) and 2 the pesos figure
                // (rounded); any other value leaves both at 0.
                f.AdicUFAct = mon == 3 ? Redondea(adic, 4) : 0;
                f.AdicPesosAct = mon == 2 ? static_cast<int32_t>(std::nearbyint(adic)) : 0;
            }
        }
    }
    return kXdtOk;
}

ReporteXdt ArmaReporteXdt(int32_t anoMes, const std::vector<RegFun>& funes, int32_t nFunes) {
    ReporteXdt r;
    xdtEstadoTexto();
    const EmpresaActualRecord& emp = EmpresaActual;
    const std::string rut = RutTexto(emp.Rut), dv = DigitoRut(emp.Rut), per = std::to_string(anoMes);
    const std::string usuario = UsuarioInformanteXdt();
    r.textoChecksum = rut + dv + emp.xdtConvenio + per + usuario;
    std::string bloques;
    // The count is capped at the vector's size, so an nFunes larger than the list does not read
    // past its end.
    const int32_t n = std::min<int32_t>(nFunes, static_cast<int32_t>(funes.size()));
    for (int32_t i = 0; i < n; ++i) {
        const RegFun& f = funes[static_cast<size_t>(i)];
        // Only FUNs still pending at the portal and changed by the user are reported, and of those
        // only rejections, or acceptances with a matched employee.
        if (f.Estado != 1 || !f.Cambiado) continue;
        if (!(f.Decision == 3 || (f.Decision == 2 && f.idEmpl > 0))) continue;
        std::string causa;
        // Cause 1 carries the termination date and cause 3 a fixed text; every other cause, 10
        // included, becomes "10 " plus the FUN's own reason, trimmed.
        if (f.CodCausa == 1)
            causa = "01 Finiquito " + FormatDate(f.FTermino, "dd/mm/yyyy");
        else if (f.CodCausa == 3)
            causa = "03 Nunca ha trabajado en la Empresa";
        else
            causa = TrimBlanks("10 " + f.Causa);
        const std::string codigo = EstadosFun[static_cast<size_t>(f.Decision)].codigo;
        // The reason is HTML-encoded only for rejections and then inserted raw, so the checksum
        // text and the envelope carry the same encoded reason.
        const std::string motivo = f.Decision == 3 ? HtmlEncode(causa, true) : std::string();
        const std::string rutAfi = std::to_string(f.RutAfi), dvAfi = DigitoRut(f.RutAfi);
        // The checksum text joins the employer's fields and then each reported FUN's fields in the
        // order of the envelope; reordering either one would change the checksum.
        r.textoChecksum += rutAfi + dvAfi + codigo + std::to_string(f.Folio) + motivo;
        bloques += "<tem:TrabajadoresBE>" + ElementoXdt("Rut", rutAfi) + ElementoXdt("Dv", dvAfi) +
                   ElementoXdt("FolioFun", std::to_string(f.Folio)) + ElementoXdt("EstadoNotificacion", codigo) +
                   Crudo("MotivoRechazo", motivo) + "</tem:TrabajadoresBE>\r\n";
        r.resumen += "Rut:" + rutAfi + "-" + dvAfi + ", Estado:" + codigo + ", Folio:" + std::to_string(f.Folio) +
                     ", Porc:" + StrDbl(f.CotPorc) + "%, CotUF:" + StrDbl(f.CotUF) +
                     ", CotPs:" + std::to_string(f.CotPesos) + ", Causa:" + causa;
        ++r.reportados;
    }
    // With nothing to report, the envelope stays empty.
    if (r.reportados == 0) return r;
    const std::string campos = ElementoXdt("RutEmpleador", rut) + ElementoXdt("DvEmpleador", dv) +
                               ElementoXdt("ConvenioEmpleador", emp.xdtConvenio) +
                               ElementoXdt("PeriodoProceso", per) + ElementoXdt("UsuarioInformante", usuario) +
                               "<tem:Trabajadores>\r\n" + bloques + "</tem:Trabajadores>\r\n";
    // The report is the only request sent as SOAP 1.2.
    r.sobre = SobreXdt(LeeAjustesXData(), "EnviarNotificacionesEmpleador", campos, xdtChecksum(r.textoChecksum),
                       true);
    return r;
}

bool xdtSendNotif(int32_t anoMes, const std::vector<RegFun>& funes, int32_t nFunes) {
    const EmpresaActualRecord& emp = EmpresaActual;
    // The return value is true on every failure, including a missing convenio and an empty report;
    // false only after an approved answer without update errors.
    if (emp.xdtConvenio.size() < 3) {
        XdtError = kFaltaConvenio;
        return true;
    }
    const ReporteXdt r = ArmaReporteXdt(anoMes, funes, nFunes);
    if (r.reportados == 0) {
        XdtError = "No hay FUNes Aceptados o Rechazados.";
        return true;
    }
    const std::string url = Servicio(LeeAjustesXData(), "/notificacion.asmx");
    InetSendTimeOut = 5000;
    InetReceiveTimeOut = 5000;
    const std::string resp = Envia(url, r.sobre);
    if (resp.empty()) {
        XdtError = kSinRespuesta;
        WriteLog("xdtSendNotif: no hay respuesta desde el servicio de FUNes. AñoMes: " + std::to_string(anoMes) +
                 ", Rut: " + FmtRut(emp.Rut) + ", Url=" + url + ", Resp=[" + resp + "]");
        // Before the failed request is logged, the account name is replaced as well as the
        // password.
        const AjustesXData a = LeeAjustesXData();
        std::string req = StrReplace(r.sobre, ElementoXdt("Usuario", a.usuario), "<tem:Usuario>uuuuuuuu</tem:Usuario>",
                                     vbBinaryCompare);
        req = StrReplace(xdtMaskPassword(req), ElementoXdt("Password", a.clave),
                         "<tem:Password>********</tem:Password>", vbBinaryCompare);
        WriteLog("xdtSendNotif: Request:[" + xdtMaskPassword(req) + "]");
        return true;
    }
    const std::string s = xdtEstado(resp);
    if (LCase(XmlTag(s, "estado")) != "aprobado") {
        XdtError = "Error " + XmlTag(s, "codigoRechazo") + ", " + Utf8ToStr(XmlTag(s, "causaEstado"));
        WriteLog("xdtSendNotif: no aprobado, Req:[" + xdtMaskPassword(r.sobre) + "]\r\nResp:[" + resp + "]");
        return true;
    }
    // An approved answer can still carry per-FUN update errors, and these also make the report
    // fail.
    if (ContieneCi(resp, "<ErrorActualizacion")) {
        XdtError = "Error, algunos FUNes no pudieron ser procesados.\r\n" + XmlTag(resp, "ErrorActualizacionXdata");
        WriteLog("xdtSendNotif: Error, Req:[" + xdtMaskPassword(r.sobre) + "]\r\nResp:[" + resp + "]");
        return true;
    }
    if (!r.resumen.empty()) WriteLog("xdtSendNotif: [" + r.resumen + "]");
    return false;
}

}  // namespace qsr
