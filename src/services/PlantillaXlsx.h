// Filling an .xlsx template: the workbook is read from its zip, values are
// put into the cells its defined names mark (numbers, and texts as inline
// strings that stay text), and the whole workbook is written again under
// another name, beside it first and then renamed into place, so a failed
// save keeps the previous file.  Everything else of the template (formats,
// formulas, other sheets) is carried over untouched; the saved workbook asks
// the spreadsheet program to recalculate its formulas when it is opened.
//
// Also the writer of a plain template (sheets, captions and names) for the
// forms that ship without one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qsr {

class LibroXlsx {
public:
    LibroXlsx();
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx&) = delete;
    LibroXlsx& operator=(const LibroXlsx&) = delete;

    // Reads the workbook; false (and nothing held) when the file is missing
    // or no readable .xlsx workbook.  An entry that unpacks beyond
    // kMaxEntradaXlsx bytes, the entries together beyond kMaxLibroXlsx, or
    // a large entry packed more than kMaxRazonXlsx times refuse the file
    // before it is unpacked; Rechazo() then says why.
    bool Abre(const std::string& path);
    // Why the last Abre refused the file for its size ("" otherwise).
    const std::string& Rechazo() const { return rechazo_; }

    bool TieneHoja(const std::string& hoja) const;
    std::vector<std::string> Hojas() const;

    // The k-th cell (k from 0) down the first column of the range that the
    // name marks, when the name refers to a range on that sheet (a name
    // kept for that sheet first, then a workbook-wide one); false when there
    // is no such name, so nothing is written.
    bool PonNumero(const std::string& hoja, const std::string& nombre, int32_t k, double valor);
    bool PonTexto(const std::string& hoja, const std::string& nombre, int32_t k, const std::string& valor);

    // What a named cell holds: its text (a number as the file keeps it,
    // "1234.5"); esTexto says whether it is a text cell.  "" when empty or
    // when the name is missing.
    std::string Valor(const std::string& hoja, const std::string& nombre, int32_t k, bool* esTexto = nullptr);
    // The same by cell reference ("B12").
    std::string ValorCelda(const std::string& hoja, const std::string& ref, bool* esTexto = nullptr);

    // Writes the workbook as path (beside it, then renamed).  0 when
    // written; else the error number (75 path access, 76 no such folder).
    int32_t Guarda(const std::string& path);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
    std::string rechazo_;
};

// A template is a few hundred KB unpacked; these bounds leave it room many
// times over and keep a file that claims gigabytes from being unpacked.
inline constexpr unsigned long long kMaxEntradaXlsx = 16ull << 20;
inline constexpr unsigned long long kMaxLibroXlsx = 64ull << 20;
inline constexpr unsigned long long kMaxRazonXlsx = 200;
// Below this an entry's packing ratio is not looked at.
inline constexpr unsigned long long kMinRazonXlsx = 1ull << 20;

// A plain template to be filled through its names: the sheet "Resumen"
// with a caption line, the named header cells (caption in column A, the
// named cell in B) and the first page's detail table, then `paginas - 1`
// detail sheets "Detalle", "Detalle1", ... each with its own table.  The
// detail names are the field name and the page number, each marking the
// first row of its column, the column headed by its caption.
struct CampoPlantilla {
    std::string nombre;   // defined-name stem
    std::string titulo;   // caption
};
struct DisenoPlantilla {
    std::string titulo;                         // first line of "Resumen"
    std::vector<CampoPlantilla> cabecera;       // named cells of "Resumen"
    std::vector<CampoPlantilla> detalle;        // columns of every page
    int32_t paginas = 5;                        // "Resumen" and four detail sheets
};
// 0 when written; else the error number.
int32_t EscribePlantilla(const std::string& path, const DisenoPlantilla& diseno);

}  // namespace qsr
