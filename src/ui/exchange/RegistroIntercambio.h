// Registration of the import windows for the menu.
#pragma once

namespace qsr {

void RegistraVentanasIntercambio();

}  // namespace qsr
