// The one way boxes are held back while a transaction is open, so that none
// waits on the clerk with the data held (another clerk's save would wait on
// it, and fail).  While a CajasDiferidas lives it is the message sink:
//   - a notice is kept, in order, for the pass that stands (outside Corre's
//     passes, with no transaction open, it is shown at once, after those
//     kept);
//   - a question is answered by what the clerk already said to it (by its
//     subject and text); one not answered yet is, with a transaction open,
//     noted (once, however often the pass meets it) and answered for this
//     pass by its default button (the pass is then never to be stored: it
//     goes again once the question is asked), and with none open asked at
//     once.
// Once the transaction is over the user asks the noted questions (Pregunta)
// and goes again with the answers, as often as new questions come up, or
// shows the notices of the pass that stands (Muestra); Corre does both.
// Every question and notice goes, once asked or shown, to the destination:
// the sink in place when the CajasDiferidas was made, or one given.
#pragma once

#include <cstddef>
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
    // The same, asking and showing through destino instead of the sink in
    // place (which it still restores once over).
    CajasDiferidas(std::function<std::string(int32_t)> nombre, MsgSink& destino);
    ~CajasDiferidas() override;
    CajasDiferidas(const CajasDiferidas&) = delete;
    CajasDiferidas& operator=(const CajasDiferidas&) = delete;

    // What the boxes that follow are about (an employee's number, a line).
    void Tema(int32_t tema) { tema_ = tema; }
    // The pass met a question not answered yet: it is not to be stored.
    bool HayNuevas() const { return !nuevas_.empty(); }
    // The first question not answered yet, as it would be asked.
    std::string Pendiente() const;
    // The notices kept so far stand whatever follows (a ladder's steps
    // before the one about to run, which their group's commit keeps): a
    // Pregunta or an Olvida no longer forgets them, only those kept after.
    void Marca() { marca_ = avisos_.size(); }
    // Shows the notices that stand (Marca), forgets the rest of what the
    // pass kept and asks the new questions, in order: the pass is to go
    // again.
    void Pregunta();
    // Shows the notices kept, in order.
    void Muestra();
    // Forgets what the pass kept since the mark (Marca), asking and showing
    // nothing: a pass that only repeats one already told.
    void Olvida();
    // Forgets everything the pass kept, the notices that stood (Marca)
    // too, and its new questions: the transaction they stood on was taken
    // back after all.
    void OlvidaTodo();
    // The whole run: corre (told whether it is the last pass) goes a few
    // passes at most.  A pass that met a question not answered yet is
    // never stored, the last neither: the question is asked and the run
    // goes again; when the last pass still meets one, the run is given up
    // and the clerk told which question was left (false).  corre returns
    // true after a pass that is to be asked nothing more (stopped, or its
    // outcome not known).  The notices of the pass that stands, and of it
    // alone, are shown at the end.
    bool Corre(const std::function<bool(bool ultima)>& corre);

    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override;

private:
    struct Caja {
        int32_t tema;
        std::string texto;
        int32_t estilo;
    };
    std::string ComoSePregunta(const Caja& c) const;
    int16_t PreguntaUna(const Caja& c);

    MsgSink& anterior_;
    MsgSink& destino_;
    std::function<std::string(int32_t)> nombre_;
    int32_t tema_ = 0;
    std::map<std::pair<int32_t, std::string>, int16_t> respuestas_;
    std::vector<Caja> nuevas_;
    std::vector<Caja> avisos_;
    size_t marca_ = 0;  // avisos_ before it stand
    bool corriendo_ = false;  // within Corre
};

// What a run given up by CajasDiferidas::Corre tells the clerk: nothing of
// it was kept, and the question left.
std::string MensajePreguntaSinResponder(const std::string& pregunta);

}  // namespace qsr
