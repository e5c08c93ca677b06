// The check of a typed person's name (given names, surnames): at least two
// characters, the first a letter.  Strictly it refuses; in the asking form
// the user may keep a short or odd name, and a name the user did not touch
// passes.  The text boxes run it on their text (ui/TextBoxes.h); the
// employee record's check runs it on the values it was given.
#pragma once

#include <string>

namespace qsr {

// text trimmed; fieldName as the message names it ("Apellido Paterno");
// changed: the user edited the name since it was loaded.  False after the
// warning (strict) or a "No" to the question (asking form).
bool ChkNombre(const std::string& text, const std::string& fieldName, bool ask, bool changed);

}  // namespace qsr
