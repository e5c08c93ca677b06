// Merging a document template: an RTF file whose text carries the merge
// fields' tags ("<fecha>", "<nombrecompleto>", ...) is written to a new file
// with every tag replaced by its value in the merge-field table.  Values are
// written as RTF text: backslashes and braces escaped, characters beyond
// ASCII as Unicode escapes, line breaks as paragraph marks.  This is the
// merge the certificate files of a month use; the document dialog lets the
// clerk choose a template and merges one document the same way.
#pragma once

#include <string>

#include "payroll/CamposDoc.h"

namespace qsr {

// A value as RTF text.
std::string TextoRtf(const std::string& valor);

// Writes the template with its tags replaced into salida (a new file, a
// complete document).  Tags are found without regard to case.  False after
// telling the clerk why: a template that is not RTF, or a file that cannot
// be read or written.
bool MergeRtf(const std::string& plantilla, const std::string& salida, const TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
