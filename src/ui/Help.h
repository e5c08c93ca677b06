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

// Opens the help ("Contenido..."): when none is installed, one plain notice
// that says so and where the program looks (MsgSinAyuda); "Error n al invocar
// la ayuda." and the path when the desktop refuses it.
void ShowHelp();

// "Esta instalación no incluye <que>." and, when known, where the program
// looks for it: what the clerk reads when a help file is not installed.
std::string MsgSinAyuda(const std::string& que, const std::string& donde);
// Opens one page of the help (empty topic: the help itself); shows nothing
// when it cannot.
void HtmlHelpTopic(QWidget* window, const std::string& topic);

// The path or address the help opens for a topic.
std::string HelpAddress(const std::string& topic);

// Tests replace the desktop opener (ShellOpen: 32 or above when taken).
void SetHelpOpenerForTests(std::function<int32_t(const std::string&)> opener);

}  // namespace qsr
