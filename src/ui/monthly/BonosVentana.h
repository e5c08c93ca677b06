// What the two bonus windows (the month's bonus lines and the centralised
// bonuses) share on the monthly entry frame: the copy that replaces the
// month's rows and its texts, a search only in a month the company has, the
// employee picked (RUT, whether his contract ended before the month, union
// member), the amount and instalment cells, the amount's checks and the
// instalments a copied bonus still runs.  Each window gives its table,
// columns and rules.
#pragma once

#include <cstdint>
#include <string>

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class Consulta;

class BonosVentana : public FrmEntradaMensual {
    Q_OBJECT

protected:
    // The columns both windows have.
    struct Columnas {
        int32_t rut = 0;
        int32_t sindic = 0;
        int32_t monto = 0;
        int32_t cuotas = 0;
        int32_t idEmpl = 0;
        int32_t tipoValor = 0;
        int32_t tipo = 0;
        int32_t terminado = 0;
    };
    // The configuration both start from; each window gives its table, key,
    // columns and what a failed save names.
    static Config ConfigBonos(const char* nombre, const std::string& caption);

    BonosVentana(QWidget* parent, Config cfg, Columnas cols, int32_t idEmpl, int32_t mes, int32_t ano);

    // No search in a month the company has not opened.
    bool AntesDeBuscar() override;
    void EditKeyPress(int16_t& key) override;
    // After the employee list's pick: his key, RUT and whether his contract
    // ended before anoMes (when he changed), and the union column.
    int32_t EmpleadoDeBono(int32_t row, int32_t anoMes);
    // A loaded row's instalments (a copy counts one month less).
    void CargaCuota(int32_t row, const Consulta& q, bool bCopia);
    // The amount's checks of "Aceptar": false after telling the first fault;
    // cero when the amount is zero.
    bool ValidaMonto(int32_t row, bool& cero);
    static void AvisaCeros(int32_t ceros);

private:
    Columnas col_;
};

}  // namespace qsr
