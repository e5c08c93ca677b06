// What the four savings windows (individual and collective voluntary
// savings, the AFP's second account and the voluntary affiliate) share on
// the monthly entry frame: the copy that replaces the employees shown, the
// value cells (a percentage shown times 100, pesos, UF with the window's
// decimals; the plain number while a cell is edited), the month's caps, the
// size checks of a value, the search for repeated rows and the check that
// mirrors a table's unique index.  Each window gives its table, columns and
// rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "monthly/Ahorros.h"
#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class AhorrosVentana : public FrmEntradaMensual {
    Q_OBJECT

public:
    // The configuration every savings window starts from: its table and key,
    // grid columns and hidden columns; the copy replaces the employees shown
    // and refuses a read-only month; the clipboard title has no cost centre.
    static Config ConfigAhorro(const char* nombre, const std::string& caption, int32_t cols, const std::string& tabla,
                               const std::string& campoClave, int32_t colEmpl, int32_t colClave, int32_t colEstado);

protected:
    // nDec: the decimals of a value in UF.
    AhorrosVentana(QWidget* parent, Config cfg, int32_t idEmpl, int32_t mes, int32_t ano, int32_t nDec);

    // ---- value cells ----
    // A stored value as its cell shows it.
    std::string FmtGuardado(int32_t tipo, double valor) const;
    // The cell opened for typing: the plain number it showed.
    void AbreValor(int32_t row, int32_t col, int32_t& kind);
    // The text a typed value keeps (the cell as it opened keeps its value).
    std::string ValorDigitado(int32_t tipo, const std::string& text) const;
    // Typed text cut to 12 characters and shown as its type has it.
    void CierraValor(std::string& text, int32_t tipo) const;

    // The caps of the month read; a missing UF value is told.
    void LeeTope(int32_t anoMes);
    const MesTopeAPV& Tope() const { return mesTope_; }

    // ---- checks of "Aceptar" ----
    // The refusal of a value too large for its type (a percentage above 200,
    // UF above 2.000); nullptr when it fits.
    static const char* ValorExcesivo(int32_t tipo, double valor);
    // The first two shown rows (j above k) of one employee that iguales also
    // pairs; {-1, -1} when none.  The scan stops at the first row without an
    // employee.
    std::pair<int32_t, int32_t> FilasRepetidas(const std::function<bool(int32_t, int32_t)>& iguales) const;
    // Two rows with the same institution and contract number (blanks and
    // case aside).
    bool MismoContrato(int32_t j, int32_t k, int32_t colEntidad, int32_t colContrato) const;
    // What the table's unique index (employee, month and the column
    // colId2, -1 for the employee alone, stored as campo2) would refuse once
    // saved, counting the month's stored rows the grid does not show.
    ChoqueClave ChoqueIndice(int32_t colId2, const std::string& campo2);

private:
    int32_t nDec_;
    std::string antes_;  // the plain number a value cell showed when it opened
    MesTopeAPV mesTope_;
};

}  // namespace qsr
