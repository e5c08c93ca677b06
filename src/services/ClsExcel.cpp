// The list workbook (see ClsExcel.h).
#include "services/ClsExcel.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// The error number thrown for a column index outside the declared columns.
constexpr int32_t kErrSubscript = 9;
// Fields longer than this are stored as they are, never as numbers, and written with wrapping.
constexpr size_t kLargoLargo = 250;      // longer fields are wrapped
// Longer fields are cut to this many bytes and the row is reported incomplete.
constexpr size_t kLargoCelda = 32767;    // what a cell holds

// Trims spaces only; tabs and other whitespace stay. A field of all spaces becomes "".
std::string Recorta(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Only s is lowercased, so fin must be given in lowercase, as the callers here do.
bool TerminaEn(const std::string& s, const std::string& fin) {
    if (s.size() < fin.size()) return false;
    for (size_t i = 0; i < fin.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - fin.size() + i])) != fin[i]) return false;
    return true;
}

// Cuts a text at a character boundary no longer than n bytes.
std::string CortaUtf8(const std::string& s, size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

}  // namespace

// Each call appends a new sheet and restarts the row count. All column types are reset to 0
// (text), and a negative NCOLS counts as 0.
bool ClsExcel::xlsCreate(const std::string& SheetName, int16_t NCOLS) {
    hojas_.push_back({SheetName, {}});
    lLine = 0;
    ncols_ = NCOLS < 0 ? 0 : NCOLS;
    tipos_.assign(static_cast<size_t>(ncols_), 0);
    return true;
}

// Index is 1-based. A non-zero type makes the column's fields numeric.
void ClsExcel::TypeCol(int16_t Index, uint8_t TCol) {
    if (Index < 1 || Index > ncols_) throw QsrError(kErrSubscript, "Subíndice fuera del intervalo");
    tipos_[static_cast<size_t>(Index - 1)] = TCol;
}

// Appends one row to the last sheet, first creating an unnamed sheet if there is none. Returns
// false when any field had to be cut.
bool ClsExcel::xlsWrite(const std::string& Buf, bool bTitle) {
    if (hojas_.empty()) xlsCreate("", 0);
    // A sheet holds at most 32767 rows; the next write throws.
    if (lLine == 32767) throw QsrError(kErrOverflow, "Desbordamiento");
    ++lLine;
    auto& filas = hojas_.back().filas;
    filas.resize(static_cast<size_t>(lLine));
    Fila& fila = filas.back();
    bool completo = true;

    std::vector<std::string> campos;
    size_t ini = 0;
    // Splits on tabs: "a\t\tb" gives "a", "" and "b". A trailing tab adds no empty field, and an
    // empty Buf gives a row with no cells.
    while (ini < Buf.size()) {
        size_t tab = Buf.find('\t', ini);
        if (tab == std::string::npos) {
            campos.push_back(Buf.substr(ini));
            break;
        }
        campos.push_back(Buf.substr(ini, tab - ini));
        ini = tab + 1;
    }
    for (size_t i = 0; i < campos.size(); ++i) {
        std::string campo = Recorta(campos[i]);
        Celda celda;
        bool texto = false;
        // Length is checked first, so a long field stays text even in a numeric column. Then come
        // empty fields, then text for title rows, for sheets with no declared columns and for
        // columns of type 0; the rest are parsed as numbers.
        if (campo.size() > kLargoLargo) {
            if (campo.size() > kLargoCelda) {
                campo = CortaUtf8(campo, kLargoCelda);
                completo = false;
            }
            celda = campo;
        } else if (campo.empty()) {
            celda = std::string();
        } else if (bTitle || ncols_ == 0 || (i < tipos_.size() && tipos_[i] == 0)) {
            celda = campo;
            texto = true;
        } else if (i >= tipos_.size()) {
            throw QsrError(kErrSubscript, "Subíndice fuera del intervalo");
        } else {
            celda = ValDbl(campo);
        }
        fila.celdas.push_back(std::move(celda));
        fila.comoTexto.push_back(texto);
    }
    return completo;
}

int32_t ClsExcel::xlsSave(std::string& FName, bool bMsg, int32_t /*verExcel*/) {
    // ".xls" gets an x appended, and any other name gets ".xlsx". Example: "Lista.XLS" becomes
    // "Lista.XLSx".
    if (TerminaEn(FName, ".xls")) FName += "x";
    else if (!TerminaEn(FName, ".xlsx")) FName += ".xlsx";

    namespace fs = std::filesystem;
    // The workbook is written under a temporary name and renamed at the end, so a file already
    // under FName stays until a complete one replaces it.
    const std::string temporal = FName + ".tmp~";
    std::error_code ec;
    fs::remove(temporal, ec);

    lxw_workbook* wb = workbook_new(temporal.c_str());
    int32_t resultado = 0;
    // Without a workbook, the error depends on whether the folder exists: an access error if it
    // does, not found if it doesn't.
    if (!wb) {
        resultado = fs::is_directory(fs::path(FName).parent_path().empty() ? fs::path(".")
                                                                           : fs::path(FName).parent_path())
                        ? kErrPathAccess
                        : kErrPathNotFound;
    } else {
        lxw_format* fmtTexto = workbook_add_format(wb);
        // "@" is the text number format, so cells marked as text stay text.
        format_set_num_format(fmtTexto, "@");
        lxw_format* fmtLargo = workbook_add_format(wb);
        format_set_text_wrap(fmtLargo);
        // A save with no rows still writes one sheet.
        if (hojas_.empty()) hojas_.push_back({"", {}});
        for (const Hoja& h : hojas_) {
            lxw_worksheet* ws = nullptr;
            // An empty or invalid name falls back to the library's default sheet name.
            if (!h.nombre.empty() && workbook_validate_sheet_name(wb, h.nombre.c_str()) == LXW_NO_ERROR)
                ws = workbook_add_worksheet(wb, h.nombre.c_str());
            if (!ws) ws = workbook_add_worksheet(wb, nullptr);
            // Each sheet is activated in turn, so the last one is active when the workbook opens.
            worksheet_activate(ws);
            for (size_t r = 0; r < h.filas.size(); ++r) {
                const Fila& f = h.filas[r];
                for (size_t c = 0; c < f.celdas.size(); ++c) {
                    const auto fil = static_cast<lxw_row_t>(r);
                    const auto col = static_cast<lxw_col_t>(c);
                    if (const auto* s = std::get_if<std::string>(&f.celdas[c])) {
                        if (s->empty()) continue;
                        // Text-marked cells get the text format, long ones wrap, and the rest use
                        // the default.
                        lxw_format* fmt = f.comoTexto[c] ? fmtTexto : (s->size() > kLargoLargo ? fmtLargo : nullptr);
                        worksheet_write_string(ws, fil, col, s->c_str(), fmt);
                    } else if (const auto* d = std::get_if<double>(&f.celdas[c])) {
                        worksheet_write_number(ws, fil, col, *d, nullptr);
                    }
                }
            }
        }
        // Closing the workbook writes the file; until then nothing is on disk.
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR) {
            WriteLog("xlsSave: Error1 " + std::to_string(static_cast<int>(e)) + ", " + lxw_strerror(e) + ", " +
                     FName);
            resultado = kErrPathAccess;
        } else {
            fs::rename(temporal, FName, ec);
            if (ec) {
                WriteLog("xlsSave: Error2 " + std::to_string(ec.value()) + ", " + ec.message() + ", " + FName);
                resultado = ec == std::errc::permission_denied ? kErrPermission : kErrPathAccess;
            }
        }
    }
    // On any failure the temporary file is removed, and with bMsg the error is shown for FName.
    if (resultado != 0) {
        fs::remove(temporal, ec);
        if (bMsg) MsgErr(FName);
    }
    // The state is cleared whether the save succeeded or not, so the next list starts again with
    // xlsCreate.
    hojas_.clear();
    tipos_.clear();
    ncols_ = 0;
    lLine = 0;
    return resultado;
}

}  // namespace qsr
