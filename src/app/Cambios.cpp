// Change notices (see Cambios.h).
#include "app/Cambios.h"

#include <utility>
#include <vector>

namespace qsr {

namespace {

struct Oyente {
    int32_t id;
    OyenteCambio fn;
};

std::vector<Oyente>& Oyentes() {
    static std::vector<Oyente> oyentes;
    return oyentes;
}

int32_t gUltimo = 0;

}  // namespace

int32_t SuscribeCambios(OyenteCambio oyente) {
    Oyentes().push_back({++gUltimo, std::move(oyente)});
    return gUltimo;
}

void CancelaCambios(int32_t suscripcion) {
    auto& v = Oyentes();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->id == suscripcion) {
            v.erase(it);
            return;
        }
}

void AnunciaCambio(Cambio cambio) {
    // A listener may subscribe or cancel others while it runs: walk the ids
    // subscribed now and run each that is still subscribed when its turn
    // comes.
    std::vector<int32_t> ids;
    for (const Oyente& o : Oyentes()) ids.push_back(o.id);
    for (const int32_t id : ids) {
        OyenteCambio fn;
        for (const Oyente& o : Oyentes())
            if (o.id == id) fn = o.fn;
        if (fn) fn(cambio);
    }
}

}  // namespace qsr
