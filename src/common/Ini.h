// Settings files of the Windows INI form and the command line.
//
// Two files: the user settings file IniFile ($XDG_CONFIG_HOME/Velmorin/
// QsRemu.ini) and the installation's configuration file CfgFile (QsRemu.cfg
// in the work folder).  They follow the private-profile rules of Windows:
// section and key names match without regard to case, names and values are
// trimmed, a value in matching quotes loses them, a missing file, section or
// key gives the caller's default.  Files are read in UTF-8 or Windows-1252
// with CRLF or LF line ends and written back in UTF-8 keeping their line
// ends; a write replaces the file only once the new one is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qsr {

// Paths of the two settings files, set once at start-up by InitIniPaths.
extern std::string IniFile;
extern std::string CfgFile;

// IniFile = GetIniPath("QsRemu"); CfgFile = the work folder's QsRemu.cfg.
void InitIniPaths();

// Longest value ReadIni hands back, in characters; longer values are cut.
constexpr int32_t kIniValueMax = 4998;

// The value of the key, trimmed, or the default (trimmed) when the file,
// section or key is missing.
std::string ReadIni(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& deflt);

// Writes the value, creating file, section and key as needed; true when
// written.  A value of std::nullopt deletes the key; a key of std::nullopt
// deletes the whole section.  Line breaks in names and values are written as
// blanks so that a value can never add lines of its own.
bool WriteIni(const std::string& file, const std::string& section,
              const std::optional<std::string>& key, const std::optional<std::string>& value);

// One key's value for WriteIniValues.
struct IniValue {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the values as WriteIni would write each, in one rewrite of the
// file, and only when one of them differs from what the file holds (a key
// that already reads as its value is left as it stands): true when written
// or when nothing needed writing.
bool WriteIniValues(const std::string& file, const std::vector<IniValue>& values);

// The INI file of a product code in the user's configuration folder
// (<config>/Velmorin/<name>.ini); the folder is created when missing.
std::string GetIniPath(const std::string& name);

// The last login name of this computer user (section "Config-" + user, set
// into section when it comes empty).  Warns "Falta definir el .INI" when
// file is empty.
std::string ReadLastUser(const std::string& file, const std::string& deflt, std::string& section);
void SetLastUser(const std::string& file, const std::string& userName, std::string& section);
// The value SetLastUser writes, for a write of several keys (WriteIniValues).
IniValue LastUserValue(const std::string& userName, std::string& section);

// The program's command-line arguments (without the program name).
void SetCmdLine(std::vector<std::string> args);
void SetCmdLine(int argc, const char* const* argv);

// The value of option name: written /Name=value or --name=value (any case);
// a bare /Name or --name gives bareDefault (absentDefault when that is
// empty); an absent option gives absentDefault; an option followed by other
// letters (/Dbgx for Dbg) gives the empty text.  A value runs on over the
// following arguments up to the next option, so an unquoted folder with
// blanks is read whole.
std::string CmdLineParam(const std::string& name, const std::string& absentDefault,
                         const std::string& bareDefault);

// The trace level: the option Dbg (bare: 1), else 1 when the program folder
// holds a non-empty Debug.txt, else 0.
int16_t DebugLevel();

}  // namespace qsr
