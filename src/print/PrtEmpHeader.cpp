// The company header block of printed reports.
#include "print/PrtEmpHeader.h"

#include <exception>
#include <functional>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Runs one printer step; a failure is logged and the block goes on.  A
// cancel ends the print.
void Try(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        if (EsImpresionCancelada(e)) throw;
        WriteLog(std::string("PrtEmpHeader: ") + e.what());
    }
}

}  // namespace

void PrtBlankLines(PageSurface& prt, int32_t n) {
    for (int32_t i = 0; i < n; ++i) prt.Print();
}

void PrtEmpHeader(PageSurface& prt, const std::vector<std::string>& lines) {
    try {
        prt.SetFontName("Arial");
        prt.SetFontSize(10);
        prt.SetFontBold(false);
        prt.TextHeight();  // a font the printer cannot use fails here, not halfway through the block
    } catch (const std::exception& e) {
        const int32_t n = ErrNumberOf(e);
        MsgLog("Error " + std::to_string(n) + ", " + e.what(), vbExclamation);
    }
    const PrtFontKeep keep(prt);

    Try([&] { PrtBlankLines(prt, 3); });
    Try([&] {
        prt.SetFontSize(9);
        prt.SetFontBold(true);
    });
    for (const std::string& line : lines)
        Try([&] {
            prt.PrintTab(7);
            prt.Print(line);
        });
    Try([&] {
        prt.SetFontBold(false);
        PrtBlankLines(prt, 10);
    });
    Try([&] { keep.Restore(prt); });
}

}  // namespace qsr
