// The statements behind the pickers of the shared lists (institutions,
// zones, countries, communes, ...), beside those of the region, province and
// commune cascade (Comunas.h).  Every statement gives the name as stored in
// its first column and the key in its second, ordered by name and then key,
// so that every window that offers one list offers it alike.
#pragma once

#include <string>

namespace qsr {

enum class Catalogo {
    Afp,         // AFP: name, idAFP
    Isapres,     // Isapres: name, idIsapre
    Cajas,       // Cajas de Compensación: name, idCaja
    Mutuales,    // accident-insurance mutuals: name, idMutual
    Zonas,       // extreme zones: name, idZona
    NombresApv,  // voluntary-savings institutions: name, idAPV
    Paises,      // countries: name, idPais
    Bancos,      // banks with a name: name, idBanco
    CiasCovid,   // insurers of the Covid insurance that have a Previred code: name, idCiaCovid
    Comunas,     // every commune: name, CodComuna
};

std::string SqlCatalogo(Catalogo catalogo);

}  // namespace qsr
