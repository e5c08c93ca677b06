// The program's help.
#include "ui/Help.h"

#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Msg.h"

namespace qsr {

namespace {

// The opener is a function-local static. It stays empty until tests set it, and while empty Open
// falls back to ShellOpen.
std::function<int32_t(const std::string&)>& Opener() {
    static std::function<int32_t(const std::string&)> opener;
    return opener;
}

int32_t Open(const std::string& target) { return Opener() ? Opener()(target) : ShellOpen(target); }

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a filesystem error into false instead of throwing.
    return std::filesystem::exists(path, ec);
}

}  // namespace

void SetHelpOpenerForTests(std::function<int32_t(const std::string&)> opener) { Opener() = std::move(opener); }

std::string HelpAddress(const std::string& topic) {
    const std::string& help = HelpFile;
    // An empty topic, or no help setting, returns the setting as it is, which may itself be empty.
    if (topic.empty() || help.empty()) return help;
    std::error_code ec;
    // A folder setting holds the pages itself; a document setting uses the document's folder. For
    // example, "ayuda/index.html" with topic "a.htm" gives "ayuda/a.htm".
    const std::filesystem::path base = std::filesystem::is_directory(help, ec)
                                           ? std::filesystem::path(help)
                                           : std::filesystem::path(help).parent_path();
    const std::filesystem::path page = base / topic;
    // A page the help does not hold opens the help itself.
    return Exists(page.string()) ? page.string() : help;
}

std::string MsgSinAyuda(const std::string& que, const std::string& donde) {
    std::string msg = "Esta instalación no incluye " + que + ".";
    if (!donde.empty()) msg += "\r\nEl programa lo busca en:\r\n" + donde;
    return msg;
}

void ShowHelp() {
    const std::string& help = HelpFile;
    // The program ships no help: the clerk is told so, and where it would be.
    if (help.empty() || !Exists(help)) {
        MsgLog(MsgSinAyuda("el archivo de ayuda", help), vbInformation);
        return;
    }
    const int32_t code = Open(help);
    // Codes below 32 mean the desktop refused to open the help, following the ShellOpen
    // convention.
    if (code < 32) MsgLog("Error " + std::to_string(code) + " al invocar la ayuda.\r\n" + help, vbInformation);
}

void HtmlHelpTopic(QWidget*, const std::string& topic) {
    // With no help setting, or no page found, the call returns without telling the user anything.
    if (HelpFile.empty()) return;
    const std::string address = HelpAddress(topic);
    if (!Exists(address)) return;
    Open(address);
}

}  // namespace qsr
