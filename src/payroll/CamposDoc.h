// The document merge-field table: the tags that RTF templates carry
// ("<diahoy>", "<nombrecompleto>", ...), the description shown when a field
// is chosen, and per document the value that replaces each tag.  The
// program keeps one table (CamposDoc) whose tags and descriptions are set
// once at start-up; values are cleared, filled for one employee and merged,
// one document at a time.  Other uses of the same row layout (the payslip
// e-mail placeholders) take a table of their own, so the document rows are
// never overwritten.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

// One row: the tag ("<" + name + ">", or "#" for a section heading), its
// value and its description (for "#" rows, the section title).
struct CampoDoc {
    std::string Tag;
    std::string Valor;
    std::string Descrip;
    // The value is RTF the program wrote itself (SetDocFieldRtf) and goes
    // into the document unescaped.  Values from the database or typed by
    // the clerk never have it, whatever their text begins with.
    bool Rtf = false;
};

// Rows 0 to 400.
inline constexpr int32_t kMaxCamposDoc = 401;
// Rows that InitCamposDoc fills.
inline constexpr int32_t kNumCamposDocInit = 81;

struct TablaCamposDoc {
    std::array<CampoDoc, kMaxCamposDoc> Filas{};
    int32_t nCamposDoc = 0;  // rows in use, from row 0
};

// The program's table of document fields.
extern TablaCamposDoc CamposDoc;

// Writes the tags and descriptions of rows 0 to 80, leaves the values as
// they are and sets the count to 81.
void InitCamposDoc(TablaCamposDoc& t = CamposDoc);

// Stores the value in the first row, among all 401, whose tag equals the
// given one without regard to case; an empty value is stored as "<<" + the
// row's tag + " SIN DATO>>".  Returns the row, or -1 (nothing changed).
int32_t SetDocField(const std::string& tag, const std::string& valor, TablaCamposDoc& t = CamposDoc);
// Stores RTF text of the program's own making: it reaches the document as
// RTF, only its line breaks, tabs and markup tags turned into RTF codes.
// A leading "||RTF||" is dropped.  Same result as SetDocField.
int32_t SetDocFieldRtf(const std::string& tag, const std::string& rtf, TablaCamposDoc& t = CamposDoc);
// Empties the values of the rows in use; tags and descriptions stay.
void ClearDocFields(TablaCamposDoc& t = CamposDoc);
// Writes one whole row and advances fila.  A row outside 0 to 400 throws
// QsrError 9 (subscript out of range) and changes nothing.
void AddDocField(int32_t& fila, const std::string& tag, const std::string& descrip, const std::string& valor,
                 TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
