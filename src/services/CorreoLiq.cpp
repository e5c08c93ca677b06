// The payslip e-mail (see CorreoLiq.h).
#include "services/CorreoLiq.h"

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"
#include "services/CdoMail.h"

namespace qsr {

namespace {

// The built-in body ends its lines with carriage return plus line feed, the line end of mail text.
constexpr const char* kCrLf = "\r\n";

// A folder under the work folder with a trailing slash, so a file name can follow directly:
// "DetalleLiq" gives WorkDir + "/DetalleLiq/".
std::string Carpeta(const char* nombre) { return QelEnv.WorkDir + "/" + nombre + "/"; }

}  // namespace

std::string BaseDetalleLiq(const PayrollContext& ctx, const RegLiquidacion& liq) {
    // Company RUT 76543210, AnoMes 202403 and employee RUT 12345678 give
    // WorkDir/DetalleLiq/76543210/202403_12345678.
    return Carpeta("DetalleLiq") + std::to_string(ctx.empresa.Rut) + "/" + std::to_string(liq.AnoMes) + "_" +
           std::to_string(liq.RUT);
}

std::string ExtDetalleLiq(const std::string& base) {
    // The list's order decides between several files of one base: a .pdf beats a .xlsx of the same
    // employee-month.
    for (const char* ext : {".pdf", ".xlsx", ".xls", ".docx", ".doc", ".zip"})
        if (FileExist(base + ext)) return ext;
    return {};
}

std::string TextoCorreoLiq(const PayrollContext& ctx, const RegLiquidacion& liq, const std::string& /*base*/,
                           const std::string& extension) {
    std::string plantilla = Carpeta("Planillas") + std::to_string(ctx.empresa.Rut) + "/CorreoLiq.txt";
    // The company's own template wins; the shared one is the fallback.
    if (!FileExist(plantilla)) plantilla = Carpeta("Planillas") + "CorreoLiq.txt";
    std::string texto;
    if (FileExist(plantilla)) {
        texto = ReadTextFile(plantilla, false);
        // Length is counted in UTF-8 characters, not bytes; the "" returned is what EnviaLiqMail
        // turns into -2.
        if (Utf8Length(texto) < 10) return {};
    } else {
        texto = std::string("Estimad<oa> <Nombre>") + kCrLf + kCrLf +
                "Adjunto encontrará su liquidación de sueldo de <AnoMes>" +
                (extension.empty() ? "." : " y el detalle del cálculo.") + kCrLf + kCrLf + kCrLf + "Atentamente," +
                kCrLf + kCrLf + "<Empresa>" + kCrLf;
    }
    // "<oa>" becomes "o" for Sexo 0 and "a" for any other value, so "Estimad<oa>" reads "Estimado"
    // or "Estimada".
    const std::pair<const char*, std::string> campos[] = {
        {"<Nombre>", liq.Nombre},
        {"<Rut>", FmtRut(liq.RUT)},
        {"<oa>", liq.Sexo == 0 ? "o" : "a"},
        {"<AnoMes>", FmtAnoMes(liq.AnoMes, 2)},
        {"<Empresa>", ctx.empresa.RazonSoc},
        {"<RutEmpr>", FmtRut(ctx.empresa.Rut)},
    };
    // Each placeholder is replaced everywhere it occurs, case-sensitively, one after another in
    // the table's order.
    for (const auto& [marca, valor] : campos) texto = StrReplace(texto, marca, valor, vbBinaryCompare);
    return texto;
}

int32_t EnviaLiqMail(const PayrollContext& ctx, const RegLiquidacion& liq, const std::string& pdf, bool bMsg,
                     const MailAccount& cuenta) {
    // An invalid address stops everything before any file is read.
    if (!ChkEmail(liq.email)) return -1;
    const std::string base = BaseDetalleLiq(ctx, liq);
    const std::string ext = ExtDetalleLiq(base);
    const std::string cuerpo = TextoCorreoLiq(ctx, liq, base, ext);
    // The same threshold as the template check: a body under 10 characters is never sent.
    if (Utf8Length(cuerpo) <= 9) {
        Informa({TipoAviso::Advertencia, "No se pudo generar el texto del correo."});
        return -2;
    }
    const std::string copia = cuenta.Copy && ChkEmail(cuenta.eFrom) ? cuenta.eFrom : std::string();
    const std::string asunto = "Liquidación de Sueldo - " + FmtAnoMes(liq.AnoMes, 0);
    // The detail file goes as a full path only when one was found; otherwise an empty string is
    // passed.
    return SendMail5(cuenta, liq.email, copia, asunto, cuerpo, pdf, bMsg, ext.empty() ? std::string() : base + ext);
}

}  // namespace qsr
