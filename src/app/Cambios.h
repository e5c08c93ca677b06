// Change notices: after a commit, whoever changed shared data announces what
// changed, and whoever shows it (the main window, an open list) listens
// once, instead of every command that opens a window guessing afterwards
// what to refresh.  Announcements run the listeners at once, in the order
// they subscribed, on the one user-interface thread.
#pragma once

#include <cstdint>
#include <functional>

namespace qsr {

enum class Cambio : int32_t {
    EmpresaAbierta,    // a company was opened or closed
    DatosEmpresa,      // the open company's own data (name, address, ...)
    MesTrabajo,        // the open company's working month moved (month close, re-opening)
    ParametrosMes,     // the company-month parameters (accident, Caja, zone, ...)
    TramosAsigFam,     // the family-allowance brackets of a month
    TablasLegales,     // UF, UTM, minimum wages, rates, tax brackets
    OpcionesEmpresa,   // the company options
    Empleados,         // employee rows
    Usuarios,          // users and their privileges
    Reliquidaciones,   // re-liquidation rows, and the payment month's results their save cleared
    Sucursales,        // the open company's head office and branches
    Instituciones,     // the shared lists of institutions (Cajas de Compensación, ...)
};

using OyenteCambio = std::function<void(Cambio)>;

// Subscribes a listener; the number returned ends the subscription.
int32_t SuscribeCambios(OyenteCambio oyente);
void CancelaCambios(int32_t suscripcion);
// Runs every listener with the change.
void AnunciaCambio(Cambio cambio);

// A subscription that ends with its owner (a window, a test).
class SuscripcionCambios {
public:
    explicit SuscripcionCambios(OyenteCambio oyente) : id_(SuscribeCambios(std::move(oyente))) {}
    ~SuscripcionCambios() { CancelaCambios(id_); }
    SuscripcionCambios(const SuscripcionCambios&) = delete;
    SuscripcionCambios& operator=(const SuscripcionCambios&) = delete;

private:
    int32_t id_;
};

}  // namespace qsr
