// Boxes met while a run's transaction is open wait until it is over, so
// that none waits on the clerk with the data held (another clerk's save
// would wait on it, and fail).  While a CajasDiferidas lives it is the
// message sink: a question is answered by what the clerk already said to
// it (by its subject and text) or, the first time, by its default button,
// and noted; a notice is kept.  Once the transaction is over the run asks
// the noted questions (Pregunta) and goes again with the answers, as often
// as new questions come up, or shows the notices of the run that stands
// (Muestra).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/Msg.h"

namespace qsr {

class CajasDiferidas : public MsgSink {
public:
    // nombre: the subject as the clerk knows it (an employee's name), put
    // before a question that does not name it: the question comes after
    // the run, no longer beside the subject's progress.
    explicit CajasDiferidas(std::function<std::string(int32_t)> nombre);
    ~CajasDiferidas() override;
    CajasDiferidas(const CajasDiferidas&) = delete;
    CajasDiferidas& operator=(const CajasDiferidas&) = delete;

    // What the boxes that follow are about (an employee's number).
    void Tema(int32_t tema) { tema_ = tema; }
    // The run met a question not answered yet.
    bool HayNuevas() const { return !nuevas_.empty(); }
    // Asks the new questions, in order, and forgets what the run kept: the
    // run is to go again.
    void Pregunta();
    // Shows the notices kept, in order.
    void Muestra();
    // The whole run: corre (told whether it is the last pass) goes a few
    // passes at most; after one that met a question not answered yet, that
    // is asked and it goes again, and the last answers any new one by its
    // default.  corre returns true after a pass that is to be asked nothing
    // more (stopped, or its outcome not known).  The notices of the pass
    // that stands are shown at the end.
    void Corre(const std::function<bool(bool ultima)>& corre);

    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override;

private:
    struct Caja {
        int32_t tema;
        std::string texto;
        int32_t estilo;
    };
    MsgSink& anterior_;
    std::function<std::string(int32_t)> nombre_;
    int32_t tema_ = 0;
    std::map<std::pair<int32_t, std::string>, int16_t> respuestas_;
    std::vector<Caja> nuevas_;
    std::vector<Caja> avisos_;
};

}  // namespace qsr
