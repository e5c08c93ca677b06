// Boxes kept until a run's transaction is over (see CajasDiferidas.h).
#include "payroll/CajasDiferidas.h"

#include "common/TextFold.h"
#include "common/Texto.h"

namespace qsr {

// Keeps the sink in place and puts itself there; the destructor puts the kept sink back, so
// instances must end in reverse order of creation.
CajasDiferidas::CajasDiferidas(std::function<std::string(int32_t)> nombre)
    : anterior_(GetMsgSink()), nombre_(std::move(nombre)) {
    SetMsgSink(this);
}

CajasDiferidas::~CajasDiferidas() { SetMsgSink(&anterior_); }

int16_t CajasDiferidas::Show(const std::string& texto, int32_t estilo) {
    // The low four bits are the buttons: an OK-only box is a notice, kept for later and answered
    // OK at once.
    if ((estilo & 0xF) == vbOKOnly) {
        avisos_.push_back({tema_, texto, estilo});
        return vbOK;
    }
    // The same subject and text, answered in an earlier pass, get that answer without asking
    // again.
    const auto it = respuestas_.find({tema_, texto});
    if (it != respuestas_.end()) return it->second;
    nuevas_.push_back({tema_, texto, estilo});
    // A new question is noted and answered by its default button for this pass.
    return DefaultAnswer(estilo);
}

void CajasDiferidas::Pregunta() {
    for (const Caja& c : nuevas_) {
        const std::string nombre = nombre_ ? ProperCase(TrimBlanks(nombre_(c.tema))) : std::string();
        // The check ignores case; with no name function the name is empty and the text goes
        // unchanged.
        const bool nombrado = nombre.empty() || LCase(c.texto).find(LCase(nombre)) != std::string::npos;
        // Only the icon bits (112) choose the sound.
        anterior_.Beep(c.estilo & 112);
        respuestas_[{c.tema, c.texto}] = anterior_.Show(nombrado ? c.texto : nombre + ":\r\n" + c.texto, c.estilo);
    }
    nuevas_.clear();
    // The pass's notices are dropped because the run goes again and will raise them anew.
    avisos_.clear();
}

void CajasDiferidas::Corre(const std::function<bool(bool ultima)>& corre) {
    // From the fourth pass on, new questions stay at their defaults and are not asked.
    constexpr int kMaxCorridas = 4;
    for (int corrida = 1;; ++corrida) {
        const bool ultima = corrida == kMaxCorridas;
        if (corre(ultima) || !HayNuevas() || ultima) break;
        Pregunta();
    }
    // Only the notices of the pass that ended the loop are shown.
    Muestra();
}

void CajasDiferidas::Muestra() {
    for (const Caja& c : avisos_) {
        anterior_.Beep(c.estilo & 112);
        anterior_.Show(c.texto, c.estilo);
    }
    avisos_.clear();
}

}  // namespace qsr
