// Merging a document template: an RTF file whose text carries the merge
// fields' tags ("<fecha>", "<nombrecompleto>", ...) is written to a new file
// with every tag replaced by its value in the merge-field table.  Values are
// written as RTF text: backslashes and braces escaped, characters beyond
// ASCII as Unicode escapes, line breaks as paragraph marks, a form feed as a
// page break, TAB as a tab, and the markup "<B>…<B.>", "<U>…<U.>",
// "<I>…<I.>" (any case) as bold, underline and italic.  Only a value the
// program set as RTF (SetDocFieldRtf) skips the escaping.
//
// The merge works on a copy of the values, so merging the same table twice
// never escapes anything twice; an inserted value is not searched again for
// tags, and text of the template that is no field's tag ("#", "<otro>", a tag
// split by the word processor's formatting codes) is copied as it stands.
// This is the merge the certificate files of a month use; the document
// dialog lets the clerk choose a template and merges one document the same
// way.
#pragma once

#include <string>

#include "payroll/CamposDoc.h"

namespace qsr {

// A value as RTF text: escaped unless esRtf.
std::string TextoRtf(const std::string& valor, bool esRtf = false);

// Writes the template with its tags replaced into salida (a new file, a
// complete document).  Tags are found without regard to case.  False after
// telling the clerk why: a template that is not RTF (its first line does not
// begin with "{\rtf" in any case; the output is then left empty), or a file
// that cannot be read or written.
bool MergeRtf(const std::string& plantilla, const std::string& salida, const TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
