// Boxes kept until a transaction is over (see CajasDiferidas.h).
#include "common/CajasDiferidas.h"

#include <algorithm>

#include "common/TextFold.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// A run goes this many passes at most: each asks what the one before met.
constexpr int kMaxCorridas = 8;

// While a box goes to the clerk, the sink before the CajasDiferidas is put
// back: a destination that shows its box through the sink in place does
// not reach the CajasDiferidas again.
class Fuera {
public:
    explicit Fuera(MsgSink& anterior) : actual_(GetMsgSink()) { SetMsgSink(&anterior); }
    ~Fuera() { SetMsgSink(&actual_); }
    Fuera(const Fuera&) = delete;
    Fuera& operator=(const Fuera&) = delete;

private:
    MsgSink& actual_;
};

}  // namespace

std::string MensajePreguntaSinResponder(const std::string& pregunta) {
    return "No se guardó ningún cambio: el proceso se detuvo porque cada vez que se hacía de nuevo aparecía una "
           "pregunta nueva. Quedó sin responder:\r\n\r\n" +
           pregunta + "\r\n\r\nVuelva a intentarlo.";
}

CajasDiferidas::CajasDiferidas(std::function<std::string(int32_t)> nombre)
    : CajasDiferidas(std::move(nombre), GetMsgSink()) {}

CajasDiferidas::CajasDiferidas(std::function<std::string(int32_t)> nombre, MsgSink& destino)
    : anterior_(GetMsgSink()), destino_(destino), nombre_(std::move(nombre)) {
    SetMsgSink(this);
}

CajasDiferidas::~CajasDiferidas() { SetMsgSink(&anterior_); }

int16_t CajasDiferidas::Show(const std::string& texto, int32_t estilo) {
    const bool libre = TransaccionAbierta().empty();
    if ((estilo & 0xF) == vbOKOnly) {
        avisos_.push_back({tema_, texto, estilo});
        // Outside the passes, with nothing held, shown at once (after
        // those kept): no pass will repeat it.
        if (libre && !corriendo_) Muestra();
        return vbOK;
    }
    const auto it = respuestas_.find({tema_, texto});
    if (it != respuestas_.end()) return it->second;
    // Nothing held: the clerk answers now, for this pass and the next.
    if (libre) {
        if (!corriendo_) Muestra();
        return PreguntaUna({tema_, texto, estilo});
    }
    // Met again in the same pass (a search computes many times): asked once.
    const bool notada = std::any_of(nuevas_.begin(), nuevas_.end(),
                                    [&](const Caja& c) { return c.tema == tema_ && c.texto == texto; });
    if (!notada) nuevas_.push_back({tema_, texto, estilo});
    return DefaultAnswer(estilo);
}

std::string CajasDiferidas::ComoSePregunta(const Caja& c) const {
    const std::string nombre = nombre_ ? ProperCase(TrimBlanks(nombre_(c.tema))) : std::string();
    const bool nombrado = nombre.empty() || LCase(c.texto).find(LCase(nombre)) != std::string::npos;
    return nombrado ? c.texto : nombre + ":\r\n" + c.texto;
}

int16_t CajasDiferidas::PreguntaUna(const Caja& c) {
    const Fuera fuera(anterior_);
    destino_.Beep(c.estilo & 112);
    const int16_t respuesta = destino_.Show(ComoSePregunta(c), c.estilo);
    respuestas_[{c.tema, c.texto}] = respuesta;
    return respuesta;
}

std::string CajasDiferidas::Pendiente() const { return nuevas_.empty() ? std::string() : ComoSePregunta(nuevas_[0]); }

void CajasDiferidas::Pregunta() {
    std::vector<Caja> nuevas;
    nuevas.swap(nuevas_);
    // What the pass kept after the mark comes again with it; what stands is
    // told first, in the order it came.
    avisos_.resize(marca_);
    Muestra();
    for (const Caja& c : nuevas) PreguntaUna(c);
}

bool CajasDiferidas::Corre(const std::function<bool(bool ultima)>& corre) {
    corriendo_ = true;
    struct Fin {
        bool& corriendo;
        ~Fin() { corriendo = false; }
    } fin{corriendo_};
    for (int corrida = 1;; ++corrida) {
        const bool ultima = corrida == kMaxCorridas;
        if (corre(ultima) || !HayNuevas()) break;
        if (ultima) {
            // No pass stands: its notices are not the run's.
            const std::string pregunta = Pendiente();
            Olvida();
            const Fuera fuera(anterior_);
            destino_.Beep(vbExclamation);
            destino_.Show(MensajePreguntaSinResponder(pregunta), vbExclamation);
            return false;
        }
        Pregunta();
    }
    nuevas_.clear();
    Muestra();
    return true;
}

void CajasDiferidas::Olvida() {
    nuevas_.clear();
    avisos_.resize(marca_);
}

void CajasDiferidas::OlvidaTodo() {
    marca_ = 0;
    Olvida();
}

void CajasDiferidas::Muestra() {
    std::vector<Caja> avisos;
    avisos.swap(avisos_);
    marca_ = 0;
    const Fuera fuera(anterior_);
    for (const Caja& c : avisos) {
        destino_.Beep(c.estilo & 112);
        destino_.Show(c.texto, c.estilo);
    }
}

}  // namespace qsr
