// The shared lists' picker statements (see Catalogos.h).
#include "payroll/Catalogos.h"

namespace qsr {

std::string SqlCatalogo(Catalogo catalogo) {
    switch (catalogo) {
        case Catalogo::Afp:
            return "SELECT AFP, idAFP FROM AFP ORDER BY AFP, idAFP";
        case Catalogo::Isapres:
            return "SELECT Isapre, idIsapre FROM Isapres ORDER BY Isapre, idIsapre";
        case Catalogo::Cajas:
            return "SELECT Caja, idCaja FROM Cajas ORDER BY Caja, idCaja";
        case Catalogo::Mutuales:
            return "SELECT Mutual, idMutual FROM Mutual ORDER BY Mutual, idMutual";
        case Catalogo::Zonas:
            return "SELECT Zona, idZona FROM Zonas ORDER BY Zona, idZona";
        case Catalogo::NombresApv:
            return "SELECT APV, idAPV FROM NombresAPV ORDER BY APV, idAPV";
        case Catalogo::Paises:
            return "SELECT Pais, idPais FROM Paises ORDER BY Pais, idPais";
        case Catalogo::Bancos:
            // Banks whose name is a single blank are left out of the list.
            return "SELECT Banco, idBanco FROM Bancos WHERE Banco <> ' ' ORDER BY Banco, idBanco";
        case Catalogo::CiasCovid:
            // Only insurers with a Previred code above 0 are offered.
            return "SELECT CiaCovid, idCiaCovid FROM CiasCovid WHERE CodPrevired > 0 ORDER BY CiaCovid, idCiaCovid";
        case Catalogo::Comunas:
            // This list is unfiltered, unlike SqlCbComuna, which narrows communes to one city.
            return "SELECT Comuna, CodComuna FROM Comunas ORDER BY Comuna, CodComuna";
    }
    // Reached only by a value outside the enum's cases, which yields an empty statement.
    return std::string();
}

}  // namespace qsr
