// A list written into a new spreadsheet workbook, one tab-separated line per
// row, and saved as an Open XML workbook (.xlsx) with libxlsxwriter.  One
// instance serves one workbook: xlsCreate opens a worksheet (a second call
// adds another one), xlsWrite adds the next row, xlsSave writes the file
// beside its final name and renames it into place, so a failed save keeps
// the previous file of that name.  Rows are held in memory until the save.
//
// Text columns (every column of a title line, and every column when no
// column was typed) keep what was typed: digits, dates and leading zeros
// stay text.  Numeric columns read the field as a number in the user's
// regional format ("1.234,5" is 1234.5; a field that is no number is 0).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qsr {

class ClsExcel {
public:
    // Number of the last row written in the current worksheet; 0 after xlsCreate.
    int16_t lLine = 0;

    // Starts a worksheet named SheetName with NCOLS typed columns (0: every
    // field is text), all of them text until TypeCol says otherwise.  A name
    // the format refuses (over 31 characters, [ ] : * ? / \, or already used)
    // leaves the sheet its default name.  Always true: the workbook is the
    // program's own.
    bool xlsCreate(const std::string& SheetName, int16_t NCOLS);

    // Column Index (1 to NCOLS) becomes text (0) or numeric (anything else).
    // An index outside the typed columns raises QsrError 9.
    void TypeCol(int16_t Index, uint8_t TCol);

    // Writes Buf as the next row: fields split at tabs and trimmed; a tab at
    // the end adds no field, two tabs give an empty cell.  A field beyond the
    // typed columns of a non-title line raises QsrError 9 (the fields before
    // it stay written).  False when a field is longer than a cell holds
    // (32,767 characters): it is cut there, the row written all the same.
    // Fields over 250 characters are written whole, wrapped.
    bool xlsWrite(const std::string& Buf, bool bTitle);

    // Saves the workbook as FName and gives up what the instance holds.
    // The file is always an .xlsx workbook: a name ending in ".xls" (or in
    // anything else) gets ".xlsx", and FName comes back with the name
    // written.  verExcel is accepted for the callers' sake (51 and 43 alike
    // give .xlsx).  0 when saved; else the error number (the previous file
    // stays), shown with the file's name when bMsg is true.
    int32_t xlsSave(std::string& FName, bool bMsg, int32_t verExcel = 51);

private:
    using Celda = std::variant<std::monostate, std::string, double>;
    struct Fila {
        std::vector<Celda> celdas;
        std::vector<bool> comoTexto;  // text format "@" on the cell
    };
    struct Hoja {
        std::string nombre;  // "" the default name
        std::vector<Fila> filas;
    };
    std::vector<Hoja> hojas_;
    int16_t ncols_ = 0;
    std::vector<uint8_t> tipos_;
};

}  // namespace qsr
