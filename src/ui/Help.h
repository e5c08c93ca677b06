// The program's help: its help documents open with the desktop's handler.
// The help setting (HelpFile of app/AppState.h, set at start-up) names
// either one document or a folder of HTML pages; a topic is a page of that
// folder (of the document's folder when the setting names a document).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace qsr {

// Opens the help ("Contenido..."): nothing without a setting; "No existe el
// archivo de ayuda" and the path when it is missing; "Error n al invocar la
// ayuda." and the path when the desktop refuses it.
void ShowHelp();
// Opens one page of the help (empty topic: the help itself); shows nothing
// when it cannot.
void HtmlHelpTopic(QWidget* window, const std::string& topic);

// The path or address the help opens for a topic.
std::string HelpAddress(const std::string& topic);

// Tests replace the desktop opener (ShellOpen: 32 or above when taken).
void SetHelpOpenerForTests(std::function<int32_t(const std::string&)> opener);

}  // namespace qsr
