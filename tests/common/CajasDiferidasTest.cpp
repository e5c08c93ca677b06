// The boxes held back while a transaction is open: every question reaches
// the clerk, with nothing held, before a pass that depends on it is kept;
// each notice of the pass that stands is shown once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CajasDiferidas.h"
#include "common/Msg.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::Sink;

// A pass's transaction as the boxes see it: the probe names it while open.
class CajasDiferidasTest : public testing::Test {
protected:
    void SetUp() override {
        FijaSondaTransaccion([this] { return abierta_ ? std::string("la pasada de la prueba") : std::string(); });
    }
    void TearDown() override { FijaSondaTransaccion(nullptr); }

    // One pass: f runs with the transaction open; the pass is kept when
    // it met no question not answered yet.
    bool Pasada(CajasDiferidas& cajas, const std::function<void()>& f) {
        abierta_ = true;
        f();
        abierta_ = false;
        const bool guardada = !cajas.HayNuevas();
        if (guardada) ++guardadas_;
        return guardada;
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> v;
        for (const auto& s : Sink().shown) v.push_back(s.text);
        return v;
    }

    bool abierta_ = false;
    int guardadas_ = 0;
};

// Employee 7 gives a notice, employee 8 asks: the first pass goes back,
// the question is asked with nothing held (named), the second pass keeps
// the answer and is stored; the notice is shown once, after it.
TEST_F(CajasDiferidasTest, TheQuestionIsAskedBetweenPassesAndEachNoticeShownOnce) {
    Sink().answers = {vbYes};
    std::vector<bool> respuestas;
    int pasadas = 0;
    bool corrio = false;
    {
        CajasDiferidas cajas([](int32_t tema) { return tema == 8 ? std::string("ROJAS ANA") : std::string(); });
        corrio = cajas.Corre([&](bool) {
            ++pasadas;
            Pasada(cajas, [&] {
                cajas.Tema(7);
                Informa({TipoAviso::Informacion, "Aviso de Juan"});
                cajas.Tema(8);
                respuestas.push_back(Confirma("¿Seguir?", true));
            });
            return false;
        });
    }
    EXPECT_TRUE(corrio);
    EXPECT_EQ(pasadas, 2);
    EXPECT_EQ(guardadas_, 1);
    EXPECT_EQ(respuestas, (std::vector<bool>{false, true}));
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Rojas Ana:\r\n¿Seguir?", "Aviso de Juan"}));
}

// A pass that meets the same question several times (a search computes
// again and again) has it asked once; the next pass takes the answer
// every time.
TEST_F(CajasDiferidasTest, AQuestionMetAgainInThePassIsAskedOnce) {
    Sink().answers = {vbYes};
    std::vector<bool> respuestas;
    {
        CajasDiferidas cajas(nullptr);
        EXPECT_TRUE(cajas.Corre([&](bool) {
            Pasada(cajas, [&] {
                for (int i = 0; i < 3; ++i) respuestas.push_back(Confirma("¿Seguir?", true));
            });
            return false;
        }));
    }
    EXPECT_EQ(respuestas, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(Textos(), std::vector<std::string>{"¿Seguir?"});
}

// A question new at every pass: no pass is stored, none answered by its
// default; the clerk is told once which question was left, and no notice
// of a pass given up is shown.
TEST_F(CajasDiferidasTest, AQuestionNewInTheLastPassStopsTheRun) {
    int pasadas = 0;
    bool corrio = true;
    {
        CajasDiferidas cajas(nullptr);
        corrio = cajas.Corre([&](bool) {
            ++pasadas;
            Pasada(cajas, [&] {
                Informa({TipoAviso::Informacion, "Aviso de la pasada"});
                Confirma("¿Pregunta " + std::to_string(pasadas) + "?", true);
            });
            return false;
        });
    }
    EXPECT_FALSE(corrio);
    EXPECT_EQ(guardadas_, 0);
    ASSERT_GE(pasadas, 2);
    std::vector<std::string> esperados;
    for (int i = 1; i < pasadas; ++i) esperados.push_back("¿Pregunta " + std::to_string(i) + "?");
    esperados.push_back(MensajePreguntaSinResponder("¿Pregunta " + std::to_string(pasadas) + "?"));
    EXPECT_EQ(Textos(), esperados);
}

// Work done in pieces, each taken back alone (a ladder's steps): the
// notices of the pieces before the mark stand.  A question met after it
// shows them first, once, and forgets only what the piece that goes again
// kept; so does giving the piece up, whose stop is told after them.
TEST_F(CajasDiferidasTest, TheNoticesBeforeTheMarkStandWhenThePieceAfterItGoesAgain) {
    for (const bool seRinde : {false, true}) {
        SCOPED_TRACE(seRinde ? "given up" : "asked");
        Sink().Clear();
        Sink().answers = {vbOK, vbYes};  // the first step's notice, the question
        {
            CajasDiferidas cajas(nullptr);
            abierta_ = true;
            Informa({TipoAviso::Informacion, "Del primer paso"});
            cajas.Marca();
            Informa({TipoAviso::Informacion, "Del segundo paso"});
            Confirma("¿Segundo paso?", true);
            abierta_ = false;
            EXPECT_TRUE(Sink().shown.empty());
            if (seRinde) {
                cajas.Olvida();
                EXPECT_FALSE(cajas.HayNuevas());
                Informa({TipoAviso::Advertencia, "Se detuvo"});
            } else {
                cajas.Pregunta();
                // The second step again, with the answer.
                abierta_ = true;
                cajas.Marca();
                Informa({TipoAviso::Informacion, "Del segundo paso"});
                EXPECT_TRUE(Confirma("¿Segundo paso?", true));
                abierta_ = false;
                EXPECT_FALSE(cajas.HayNuevas());
                cajas.Muestra();
            }
        }
        EXPECT_EQ(Textos(), seRinde ? (std::vector<std::string>{"Del primer paso", "Se detuvo"})
                                    : (std::vector<std::string>{"Del primer paso", "¿Segundo paso?", "Del segundo paso"}));
    }
}

// Outside the passes, with nothing held, a box goes on at once, after the
// notices kept; one met with the transaction open waits for the next.
TEST_F(CajasDiferidasTest, OutsideThePassesNothingHeldGoesOnAtOnce) {
    Sink().answers = {vbOK, vbNo};
    CajasDiferidas cajas(nullptr);
    abierta_ = true;
    Informa({TipoAviso::Advertencia, "Del paso"});
    EXPECT_TRUE(Sink().shown.empty());
    abierta_ = false;
    EXPECT_FALSE(Confirma("¿Entre pasos?"));
    Informa({TipoAviso::Advertencia, "Después"});
    EXPECT_EQ(Textos(), (std::vector<std::string>{"Del paso", "¿Entre pasos?", "Después"}));
}

}  // namespace
}  // namespace qsr
