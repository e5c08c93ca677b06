// The window chores' helpers: an error a handler lets out is recorded and
// shown once; the wait cursor goes with its scope, also when an error
// unwinds it, and a pause takes it off for a question; a grid print puts
// the shared printer's listing options back whether it printed or failed.
#include <QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "support/TestSupport.h"
#include "ui/ControlesVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

int Relojes() {
    int n = 0;
    // Each override is one level of the application's cursor stack.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++n;
    }
    for (int i = 0; i < n; ++i) QApplication::setOverrideCursor(Qt::WaitCursor);
    return n;
}

TEST(AyudasVentanaTest, ErrorYRelojDeUnaTarea) {
    Sink().Clear();
    bool corrio = false;
    MuestraError([&] {
        RelojEspera reloj;
        EXPECT_EQ(Relojes(), 1);
        {
            PausaReloj pausa;
            EXPECT_EQ(Relojes(), 0);
        }
        EXPECT_EQ(Relojes(), 1);
        corrio = true;
        throw std::runtime_error("falla de prueba");
    });
    EXPECT_TRUE(corrio);
    EXPECT_EQ(Relojes(), 0);  // unwound with the error
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("falla de prueba"), std::string::npos);

    Sink().Clear();
    MuestraError([] {});
    EXPECT_TRUE(Sink().shown.empty());
}

TEST(AyudasVentanaTest, ImprimeGrillaDevuelveLaImpresora) {
    FEd3Grid g;
    ClsPrtFlxGrid& prt = gPrtFlxGrid();
    Sink().Clear();
    const bool impreso = ImprimeGrilla([&](ClsPrtFlxGrid& p) {
        p.Grid = &g;
        p.NTotLines = 3;
        p.lbMsg = false;
        throw QsrError(kErrInternal, "sin impresora");
    });
    EXPECT_FALSE(impreso);
    EXPECT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(prt.Grid, nullptr);
    EXPECT_EQ(prt.NTotLines, 1);
    EXPECT_TRUE(prt.lbMsg);
    EXPECT_EQ(Relojes(), 0);
}

}  // namespace
