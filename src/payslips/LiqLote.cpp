// Payslip PDF paths, the batch's employee checks and the payslips it left
// out (see LiqLote.h).
#include "payslips/LiqLote.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbValue.h"
#include "payroll/GrabaResumen.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

// find_first_not_of gives npos both for "" and for a name of dots only such as "..", so this one
// test turns both into no sub-folder.
std::string CarpetaCCosto(const std::string& ccosto) {
    const std::string c = CleanFileName(ccosto);
    if (c.find_first_not_of('.') == std::string::npos) return "";
    return c;
}

std::string CarpetaLiqPdf(const PayrollContext& ctx, const RegLiquidacion& liq) {
    // Trailing slashes are trimmed, but a lone "/" stays, because the loop stops at one character.
    std::string carpeta = ctx.empresa.DirLiquidaciones;
    while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
    // Without the CCLIQ option, every payslip of the company shares one folder.
    if (ctx.opciones.CcLiq) {
        const std::string cc = CarpetaCCosto(liq.CCosto);
        if (!cc.empty()) carpeta += "/" + cc;
    }
    return carpeta;
}

// For AnoMes 202403, RUT 12345678, ApPaterno "Soto" and Nombres "Ana", the re-liquidation file is
// "<folder>/202403_Rel_12345678 Soto Ana.pdf".
std::string LiqPdfPath(const PayrollContext& ctx, const RegLiquidacion& liq, bool bReliq) {
    return CarpetaLiqPdf(ctx, liq) + "/" + std::to_string(liq.AnoMes) + (bReliq ? "_Rel" : "") + "_" +
           std::to_string(liq.RUT) + " " + CleanFileName(liq.ApPaterno) + " " + CleanFileName(liq.Nombres) + ".pdf";
}

std::string CreaCarpetaLiq(const std::string& carpeta) {
    // The error_code overloads report failure through ec and do not throw.
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    // A folder that already exists gives no error, so is_directory is the check that the path
    // really ends as a folder; the fixed text covers a failure that set no code.
    if (!ec && std::filesystem::is_directory(carpeta, ec)) return "";
    return ec ? ec.message() : std::string("no es una carpeta");
}

std::vector<int32_t> IdsLote(const std::string& stidEmpl) {
    std::vector<int32_t> ids;
    std::size_t desde = 0;
    // The test is "<=", so the piece after the last comma is read too; an empty list gives one
    // empty piece, which is dropped.
    while (desde <= stidEmpl.size()) {
        std::size_t hasta = stidEmpl.find(',', desde);
        if (hasta == std::string::npos) hasta = stidEmpl.size();
        const std::string t = TrimBlanks(std::string_view(stidEmpl).substr(desde, hasta - desde));
        int32_t id = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), id);
        // The number must take up the whole trimmed piece: "12a" fails the ptr test, "-3" fails id
        // > 0, and a value too large for int32_t fails ec. Duplicates are kept.
        if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && id > 0) ids.push_back(id);
        desde = hasta + 1;
    }
    return ids;
}

bool LiqPermitida(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes) {
    // With the LEFT JOIN, the employee's row comes back even with no salary row that month;
    // ConSueldo is then null.
    Consulta q("SELECT e.RolPrivado, s.idCCosto, s.idEmpl as ConSueldo FROM Empleados e LEFT JOIN Sueldos s"
               " ON s.idEmpresa = e.idEmpresa AND s.idEmpl = e.idEmpl AND s.AnoMes = ?"
               " WHERE e.idEmpresa = ? AND e.idEmpl = ?",
               {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    if (q.Eof()) return false;
    if (q.Flag("RolPrivado") && !ctx.usuario.RolPrivado) return false;
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    // An empty list means the user is not limited to cost centres.
    if (permitidos.empty()) return true;
    if (q.IsNull("ConSueldo")) return false;
    // The centre id is compared as text against each trimmed entry: with "3, 7" and idCCosto 7,
    // the second entry matches.
    const std::string cc = std::to_string(q.Lng("idCCosto"));
    std::size_t desde = 0;
    while (desde <= permitidos.size()) {
        std::size_t hasta = permitidos.find(',', desde);
        if (hasta == std::string::npos) hasta = permitidos.size();
        if (TrimBlanks(std::string_view(permitidos).substr(desde, hasta - desde)) == cc) return true;
        desde = hasta + 1;
    }
    return false;
}

bool CarpetaLoteLista(const PayrollContext& ctx, const std::string& prefijo) {
    const std::string carpeta = ctx.empresa.DirLiquidaciones;
    const std::string error = CreaCarpetaLiq(carpeta);
    if (error.empty()) return true;
    Informa({TipoAviso::Advertencia, carpeta + "\r\n" + prefijo + error});
    return false;
}

bool RecorreLote(const PayrollContext& ctx, const std::string& stidEmpl, int32_t anoMes, int32_t nMeses,
                 const std::string& quien, const std::function<bool(int32_t idEmpl, int32_t anoMes)>& emite,
                 int32_t& empleados) {
    for (const int32_t id : IdsLote(stidEmpl)) {
        int32_t mes = anoMes;
        // With anoMes 202403 and nMeses 3, the months are 202403, 202402 and 202401; with nMeses 0
        // or less, no month is walked, yet the employee is still counted.
        for (int32_t k = 0; k < nMeses; ++k, mes = AnoMesAdd(mes, -1)) {
            bool permitida = false;
            try {
                permitida = LiqPermitida(ctx, id, mes);
            } catch (const std::exception& e) {
                WriteLog(quien + ": empleado " + std::to_string(id) + ": " + e.what());
            }
            // A check that threw leaves permitida false, so it is logged twice: the error, then
            // the skip.
            if (!permitida) {
                WriteLog(quien + ": se omite el empleado " + std::to_string(id) + " de " + FmtAnoMes(mes, 0) +
                         ", que el usuario no puede emitir.");
                continue;
            }
            if (!emite(id, mes)) return false;
        }
        // An employee is counted even when every one of its months was skipped.
        ++empleados;
    }
    return true;
}

void NoGrabadasLote::Agrega(const std::string& mensaje) {
    // Messages carrying the uncertain-store marker are kept as written; every other message is
    // rewritten into its out-of-batch form.
    if (mensaje.find(kNoSeSabeSiQuedoGrabado) != std::string::npos)
        inciertas_.push_back(mensaje);
    else
        fallidas_.push_back(LiqNoGrabadaFueraDelLote(mensaje));
}

std::string NoGrabadasLote::Lineas() const {
    std::string t;
    for (const auto* lista : {&inciertas_, &fallidas_})
        for (const std::string& m : *lista) t += m + "\r\n\r\n";
    return t;
}

std::string NoGrabadasLote::Cuenta() const {
    // Singular and plural get their own wording.
    const int32_t n = Cuantas();
    if (n == 0) return "";
    if (n == 1) return ", 1 sin emitir porque no consta que esté grabada";
    return ", " + std::to_string(n) + " sin emitir porque no consta que estén grabadas";
}

}  // namespace qsr
