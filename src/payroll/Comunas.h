// Chile's territorial division as the program stores addresses: region,
// province (the tables call it a city, Ciudades) and commune codes.  The
// statements behind the cascading region, province and commune pickers,
// the names of the codes for headers and documents, and the search of a
// city or commune by the words of a typed name (company window, importer).
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Picker statements: first column the name (as stored), second the code.
// Regions by code; provinces of the region (all when codRegion <= 0) by
// name; communes of the province (all when codCiudad <= 0) by name.
std::string SqlCbRegion();
std::string SqlCbCiudad(int32_t codRegion);
std::string SqlCbComuna(int32_t codCiudad);

// Names of a code; "" when the code is <= 0 or unknown.  The region's name
// as stored ("RM - Santiago"), province and commune names in title case.
std::string GetNomRegion(int32_t codRegion);
std::string GetNomCiudad(int32_t codCiudad);
std::string GetNomComuna(int32_t codComuna);

// The code of the city (bCiudad) or commune whose name holds every word of
// nombre (any case, accents folded), restricted to the communes of city
// codPadre when it is above 0.  The found row's parent (the city's region,
// the commune's city) goes to codPadre.  0, codPadre unchanged, for a blank
// name or no match.
int32_t BuscaCodGeo(bool bCiudad, const std::string& nombre, int32_t& codPadre);
// The region of a city; 0 for a code below 1 or an unknown city.
int32_t GetRegionCiudad(int32_t codCiudad);

}  // namespace qsr
