// The layouts of the thirteen import files as data: for each kind its
// caption, a sample file name ("AAAAMM" stands for the month) and its
// columns in file order, each with a caption and a format text.  A caption
// ending in "*" marks a column that must hold a valid, non-blank value.
// The layout viewer shows them; the readers take their columns in the same
// order.
#pragma once

#include <string>
#include <vector>

namespace qsr {

struct FmtImpCampo {
    std::string caption;
    std::string formato;
};

struct FormatoImport {
    std::string caption;
    std::string archivo;
    std::vector<FmtImpCampo> campos;
};

// The kinds, in the order the import window tests its check boxes for
// "Detalle".
enum class TipoImport {
    Anticipos,
    Ausencias,
    Bonos,
    BonosCentr,
    Descuentos,
    Licencias,
    Prestamos,
    Salud,
    Reloj,
    Sueldos,
    Empleados,
    Vacaciones,
    Cuentas,
};

const FormatoImport& FormatoDe(TipoImport tipo);

}  // namespace qsr
