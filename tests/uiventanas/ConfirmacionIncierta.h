// The table of saves whose COMMIT loses its answer (ConfirmacionInciertaTest.cpp):
// one case per save, the fixture that runs them on the server through the
// relay, and what the cases of every group share.  The groups' cases are in
// the files beside this one, by area.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/Msg.h"
#include "monthly/MensualFixture.h"
#include "payroll/RelevoEmpresa.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"

namespace qsr::test {

class OnServerConfirmacionIncierta;

// One save: what it needs stored first, how the clerk does it (arming the
// relay right before the click that saves), and what the server holds
// afterwards (optional).
struct CasoIncierto {
    std::string nombre;
    std::function<void(OnServerConfirmacionIncierta&)> prepara;
    std::function<void(OnServerConfirmacionIncierta&)> graba;
    std::function<void(OnServerConfirmacionIncierta&)> guardado;
};

void PrintTo(const CasoIncierto& c, std::ostream* os);

class OnServerConfirmacionIncierta : public MensualTest, public ::testing::WithParamInterface<CasoIncierto> {
public:
    static std::vector<CasoIncierto> Casos();

protected:
    void SetUp() override {
        MensualTest::SetUp();
        ASSERT_TRUE(server_) << "these cases run on the server alone";
        MesEmpresa(kMes, "Producción");
        // The program's connection goes through the relay from here on.
        sesion_ = std::make_unique<SesionPorRelevo>(server_->Connect());
        ASSERT_TRUE(sesion_->Abierta());
        Sink().Clear();
    }
    void TearDown() override {
        sesion_.reset();
        MensualTest::TearDown();
    }

    // The next COMMIT (or, as corte says, the next write run alone) loses
    // its answer; the boxes from here on are the save's.
    void Arma(RelevoPg::Corte corte = RelevoPg::Corte::TrasConfirmar) {
        desde_ = Sink().shown.size();
        sesion_->Relevo()->Arma(corte);
    }
    // A value of the server's as another session reads it.
    std::string DelServidor(const std::string& sql) { return ServerValue(server_->Connect(), sql); }

    // ---- the cases, by group of windows ----
    static std::vector<CasoIncierto> CasosMensuales();
    static std::vector<CasoIncierto> CasosParametros();
    static std::vector<CasoIncierto> CasosArchivos();
    static std::vector<CasoIncierto> CasosEmpresa();
    static std::vector<CasoIncierto> CasosImportaciones();

    std::unique_ptr<SesionPorRelevo> sesion_;
    size_t desde_ = 0;
};

// Passes every box on to the sink it stands before, and arms the relay as
// the question holding pregunta is asked: the COMMIT cut is then the first
// one after that question, not the save before it.
class ArmaAlPreguntar : public MsgSink {
public:
    ArmaAlPreguntar(std::string pregunta, std::function<void()> arma)
        : antes_(GetMsgSink()), pregunta_(std::move(pregunta)), arma_(std::move(arma)) {
        SetMsgSink(this);
    }
    ~ArmaAlPreguntar() override { SetMsgSink(&antes_); }
    ArmaAlPreguntar(const ArmaAlPreguntar&) = delete;
    ArmaAlPreguntar& operator=(const ArmaAlPreguntar&) = delete;
    void Beep(int32_t kind) override { antes_.Beep(kind); }
    int16_t Show(const std::string& texto, int32_t estilo) override {
        if ((estilo & 7) != vbOKOnly && texto.find(pregunta_) != std::string::npos) arma_();
        return antes_.Show(texto, estilo);
    }

private:
    MsgSink& antes_;
    std::string pregunta_;
    std::function<void()> arma_;
};

}  // namespace qsr::test
