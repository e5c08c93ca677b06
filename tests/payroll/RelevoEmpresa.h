// The session's connection to the test server through the tests' relay
// (support/pg/RelevoPg.h), for the saves and operations whose COMMIT loses
// its answer; and a message sink that lets a test act while a box is up
// (take the relay away, as a network that stays down).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ComDb.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"

namespace qsr::test {

// The program's connection goes through a relay of its own while this
// lives; afterwards it goes to the server directly again.
class SesionPorRelevo {
public:
    explicit SesionPorRelevo(const std::string& servidor)
        : servidor_(servidor), relevo_(std::make_unique<RelevoPg>(servidor)) {
        abierta_ = Conecta(relevo_->Connect());
    }
    ~SesionPorRelevo() {
        relevo_.reset();
        Conecta(servidor_);
    }
    SesionPorRelevo(const SesionPorRelevo&) = delete;
    SesionPorRelevo& operator=(const SesionPorRelevo&) = delete;

    // Whether the session opened through the relay.
    bool Abierta() const { return abierta_; }
    // The relay, or nothing once Quita took it away.
    RelevoPg* Relevo() { return relevo_.get(); }
    // The relay goes: nothing reaches the server from the session until it
    // is connected again.
    void Quita() { relevo_.reset(); }
    // The session connected to the server directly, as after the network
    // came back.
    void Vuelve() {
        relevo_.reset();
        Conecta(servidor_);
    }

private:
    static bool Conecta(const std::string& connect) {
        CloseObj(DbSession.Db);
        WriteIni(CfgFile, "DataBase", "Conexion", connect);
        return OpenComDb();
    }

    std::string servidor_;
    std::unique_ptr<RelevoPg> relevo_;
    bool abierta_ = false;
};

// The boxes of a run, answered from a script as the tests' sink answers;
// alMostrar runs after each box is shown, with its text.  Installed while
// it lives.
class CajasDeLaCorrida : public RecordingMsgSink {
public:
    CajasDeLaCorrida() { SetMsgSink(this); }
    ~CajasDeLaCorrida() override { SetMsgSink(&Sink()); }
    CajasDeLaCorrida(const CajasDeLaCorrida&) = delete;
    CajasDeLaCorrida& operator=(const CajasDeLaCorrida&) = delete;

    int16_t Show(const std::string& text, int32_t style) override {
        CompruebaCajaSinTransaccion(text);
        const int16_t r = RecordingMsgSink::Show(text, style);
        if (alMostrar) alMostrar(text);
        return r;
    }
    // The notices (boxes that ask nothing).
    std::vector<std::string> Avisos() const {
        std::vector<std::string> v;
        for (const Shown& s : shown)
            if ((s.style & 7) == vbOKOnly) v.push_back(s.text);
        return v;
    }

    std::function<void(const std::string&)> alMostrar;
};

// What must never stand beside the words of an unanswered commit.
inline const char* const kContradicenIncierto[] = {
    "no se modificó", "No se modificó", "no se eliminó", "No se eliminó", "sigue siendo",
    "No se pudo",     "no se pudo",     "Error 3900",    "Causa:",        "fue eliminada",
};

}  // namespace qsr::test
