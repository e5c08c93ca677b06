// Registration of the internet services' window ("Procesar FUNes") and of
// the two shell hooks they fill: the login's version check and the Help
// menu's installer download.
#pragma once

namespace qsr {

void RegistraVentanasRed();

}  // namespace qsr
