// Reading and writing the texts of date boxes.
#include "grid/DateText.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"

namespace qsr {

namespace {

// The month named by a word: its abbreviation or full name, any case.
int MonthOfWord(const std::string& word) {
    // The word and every month name pass through the same FoldEs before comparing, so "MAR", "mar"
    // and "Marzo" match alike; months are tried from 1 to 12 and the first match wins.
    const std::string w = FoldEs(word);
    for (int m = 1; m <= 12; ++m) {
        if (w == FoldEs(MesAbrev(m)) || w == FoldEs(QelEnv.MesNombre[static_cast<size_t>(m)])) return m;
    }
    // 0 is no month: ValFecha tests month > 0 before taking the word form.
    return 0;
}

}  // namespace

int32_t ValFecha(const std::string& text) {
    const std::string t = TrimBlanks(text);
    // An empty or all-blank text gives 0, the same value as a text that is no date.
    if (t.empty()) return 0;
    std::vector<std::string> words;
    std::istringstream in(t);
    for (std::string w; in >> w;) words.push_back(w);
    // "05 mar 2024", "5 de marzo de 2024", "mar 2024".
    std::vector<std::string> parts;
    // Dropping every "de" makes "5 de marzo de 2024" the parts 5, marzo, 2024, read like "5 marzo
    // 2024".
    for (const auto& w : words)
        if (FoldEs(w) != "de") parts.push_back(w);
    // Three parts are day, month and year; two are month and year on the 1st.  Any other count, or
    // a failed test below, falls through to the numeric forms.
    if (parts.size() == 3 || parts.size() == 2) {
        const bool withDay = parts.size() == 3;
        const int month = MonthOfWord(parts[withDay ? 1 : 0]);
        const std::string& y = parts.back();
        if (month > 0 && AllDigits(y) && (!withDay || AllDigits(parts[0])) && y.size() <= 4) {
            const int year = TwoDigitYear(std::stoi(y));
            // Only the first three digits of the day reach stoi, so a long digit run cannot
            // overflow; a day above the month's length is then rejected.  Example: "05 mar 2024"
            // gives month 3, day 5.
            const int day = withDay ? std::stoi(parts[0].substr(0, 3)) : 1;
            if (year < 1901 || year > 9900 || day < 1 || day > DaysInMonth(year, month)) return 0;
            return static_cast<int32_t>(DateSerialVb(year, month, day));
        }
    }
    // Year first: 2024-03-05 or 2024/03/05.
    const auto sep = t.find_first_of("-/");
    // A year-first text has its first "-" or "/" at index 4 after four digits, as in "2024-03-05".
    if (sep == 4 && AllDigits(t.substr(0, 4))) {
        const double d = ParseFecha(t, "ymd", false);
        // floor keeps the whole day number and drops any time fraction; a result of 0 or below
        // becomes 0.
        return d > 0 ? static_cast<int32_t>(std::floor(d)) : 0;
    }
    // After a blank only a time of day may follow ("05/03/2024 10:30").
    const auto blank = t.find(' ');
    if (blank != std::string::npos) {
        const std::string rest = TrimBlanks(t.substr(blank + 1));
        // The rest must hold a colon and only digits, colons, blanks and the letters of AM/PM:
        // "05/03/2024 10:30" goes on, "05/03/2024 abc" gives 0.
        if (rest.find(':') == std::string::npos ||
            rest.find_first_not_of("0123456789: APMapm") != std::string::npos)
            return 0;
    }
    const double d = ParseFecha(t, "dmy", false);
    return d > 0 ? static_cast<int32_t>(std::floor(d)) : 0;
}

std::string FmtFecha(double date, const std::string& fmt) {
    return date > 0 ? FormatDate(date, fmt) : std::string();
}

// Holds zeros until InitFecha runs.
FechaInicio HoyInicio;

void InitFecha() {
    int y = 0, m = 0, d = 0;
    CivilFromDays(static_cast<long>(Today()), y, m, d);
    HoyInicio = FechaInicio{y, static_cast<int16_t>(m), static_cast<int16_t>(d)};
}

}  // namespace qsr
