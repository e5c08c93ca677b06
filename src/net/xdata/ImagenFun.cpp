// FUN images (see ImagenFun.h).
#include "net/xdata/ImagenFun.h"

#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/TextFold.h"
#include "common/Xml.h"
#include "net/crypto/Base64.h"
#include "net/http/ClienteHttp.h"

namespace qsr {

// The folder depends on the open company's RUT, so it changes when another company is opened.
std::string CarpetaFunes() {
    return (std::filesystem::path(QelEnv.WorkDir) / "FUNes" / std::to_string(EmpresaActual.Rut)).string();
}

// For example, anoMes 202403, RutAfi 1111111 and Folio 987 give 202403_1111111_987.pdf inside the
// folder. The same FUN and month always map to the same name.
std::string ArchivoImagenFun(const RegFun& fun, int32_t anoMes, const std::string& carpeta) {
    return (std::filesystem::path(carpeta) /
            (std::to_string(anoMes) + "_" + std::to_string(fun.RutAfi) + "_" + std::to_string(fun.Folio) + ".pdf"))
        .string();
}

int16_t SaveImg(const RegFun& fun, int32_t anoMes, const std::string& archivo) {
    const AjustesXData a = LeeAjustesXData();
    const std::string folio = std::to_string(fun.Folio), per = std::to_string(anoMes);
    const std::string sobre = SobreXdt(a, "SolicitaImagenFun",
                                       ElementoXdt("FolioFun", folio) + ElementoXdt("PeriodoFun", per),
                                       xdtChecksum(folio + per), false);
    // An empty services address skips the POST and is reported as no answer.
    const std::string url = a.servicios.empty() ? std::string() : a.servicios + "/notificacion.asmx";
    // Sets longer send and receive timeouts than the agreement query uses. The connect timeout is
    // left as it was, and these values persist after the call.
    InetSendTimeOut = 10000;
    InetReceiveTimeOut = 10000;
    std::string tipo = "text/xml";
    const std::string resp = url.empty() ? std::string() : PostPage(url, sobre, tipo);
    if (resp.size() <= 4) {
        XdtError = "Error, no hay respuesta desde el servicio de FUNes.";
        WriteLog("SaveImg: " + XdtError + ", Url=" + url);
        return kXdtSinRespuesta;
    }
    DbgLog("SaveImg: Resp=[" + resp + "]");
    const std::string s = xdtEstado(resp);
    // A status shorter than six characters is treated as a fault, and the answer's faultstring
    // becomes the error.
    if (s.size() < 6) {
        XdtError = "Error: " + XmlTag(resp, "faultstring");
        WriteLog("SaveImg: Resp:[" + resp + "]");
        return kXdtImagen;
    }
    if (LCase(XmlTag(s, "estado")) != "aprobado") {
        XdtError = "Error " + XmlTag(s, "codigoRechazo") + ", " + Utf8ToStr(XmlTag(s, "causaEstado"));
        WriteLog("SaveImg: " + XdtError);
        return kXdtRechazado;
    }
    const std::string archivo64 = XmlTag(resp, "Archivo");
    // Fewer than 200 Base64 characters are treated as a corrupt file, and nothing is written.
    if (archivo64.size() < 200) {
        XdtError = "Error, el archivo con la imagen está corrupto, intente nuevamente.";
        WriteLog("SaveImg: " + XdtError);
        return kXdtImagen;
    }
    std::string bytes;
    CBase64::DecodeTxt(archivo64, bytes);
    std::error_code ec;
    // A failure to create the folder is ignored here. A missing folder then shows up as the
    // write's error code.
    std::filesystem::create_directories(PathFolder(archivo), ec);
    const int err = EscribeArchivoEntero(archivo, bytes);
    if (err != 0) {
        XdtError = MensajeEscrituraFallida(archivo, err);
        WriteLog("SaveImg: " + XdtError);
        return kXdtImagen;
    }
    return kXdtOk;
}

// The type is compared without regard to case. LINK and URL open the address in the browser.
// WEBSERVICE downloads the file and opens it. Any other type sets XdtError and returns
// kXdtTipoImagen.
int32_t xdtOpenImg(const RegFun& fun, int32_t anoMes, const std::string& carpeta) {
    const std::string tipo = UCase(fun.TipoImagen);
    if (tipo == "LINK" || tipo == "URL") {
        const std::string l = LCase(fun.ImgFun.substr(0, 8));
        // Only web addresses: a link must never open a local file or program.
        if (l.rfind("http://", 0) != 0 && l.rfind("https://", 0) != 0) {
            XdtError = "La dirección de la imagen del FUN no es una página web: " + fun.ImgFun.substr(0, 200);
            return kXdtTipoImagen;
        }
        const int32_t r = ShellOpen(fun.ImgFun);
        if (r > 32) return kXdtOk;
        XdtError = "No se pudo abrir la imagen del FUN en el navegador.";
        // A failure code of zero or less becomes 2, so a failure can never be read as the success
        // value 0.
        return r <= 0 ? 2 : r;
    }
    if (tipo == "WEBSERVICE") {
        const std::string f = ArchivoImagenFun(fun, anoMes, carpeta);
        const int16_t r = SaveImg(fun, anoMes, f);
        if (r != kXdtOk) return r;
        // The open's result is not checked: once the file is saved, the call reports success.
        ShellOpen(f);
        return kXdtOk;
    }
    XdtError = "Tipo no soportado.";
    return kXdtTipoImagen;
}

}  // namespace qsr
