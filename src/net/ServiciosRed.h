// Start-up wiring of the internet services: the official-value readers
// become the company operations' outside services (ServiciosEmpresa) and
// the payroll engine's source of family-allowance brackets.  The program's
// start-up calls InstalaServiciosRed once, before any window opens.
//
// The installed services run silently apart from the parameter service's
// own warnings, as the month close wants them; every value they could not
// obtain, with its reason, is kept for the caller to list (TomaFallasLectura
// in net/indicators/LecturaWeb.h).
#pragma once

namespace qsr {

void InstalaServiciosRed();

}  // namespace qsr
