// What the savings windows share (see AhorrosVentana.h).
#include "ui/monthly/AhorrosVentana.h"

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/AyudasVentanas.h"
#include "ui/FEd3Grid.h"

namespace qsr {

AhorrosVentana::AhorrosVentana(QWidget* parent, Config cfg, int32_t idEmpl, int32_t mes, int32_t ano, int32_t nDec)
    : FrmEntradaMensual(parent, std::move(cfg), idEmpl, mes, ano), nDec_(nDec) {}

FrmEntradaMensual::Config AhorrosVentana::ConfigAhorro(const char* nombre, const std::string& caption, int32_t cols,
                                                       const std::string& tabla, const std::string& campoClave,
                                                       int32_t colEmpl, int32_t colClave, int32_t colEstado) {
    Config c;
    c.nombre = nombre;
    c.caption = caption;
    c.cols = cols;
    c.colEmpl = colEmpl;
    c.colClave = colClave;
    c.colEstado = colEstado;
    c.tabla = tabla;
    c.campoClave = campoClave;
    c.copia = ModoCopia::Reemplaza;
    c.colaPorEmpleado = true;
    c.tituloCCosto = false;
    // The refusal the copy shows when the month cannot be copied into.
    c.msgCopiaSoloLectura =
        "No puede copiar valores anteriores al mes actual, ya fueron utilizados en algún proceso o no se ha creado "
        "período.";
    return c;
}

std::string AhorrosVentana::FmtGuardado(int32_t tipo, double valor) const {
    return FmtValorGuardado(tipo, valor, nDec_);
}

void AhorrosVentana::AbreValor(int32_t row, int32_t col, int32_t& kind) {
    // The stored cell becomes a bare number, and antes_ keeps it so ValorDigitado can tell an
    // untouched cell from a typed one.
    antes_ = Format(ValDbl(Celda(row, col)), "");
    Grid->SetTextMatrix(row, col, antes_);
    kind = kEditText;
}

std::string AhorrosVentana::ValorDigitado(int32_t tipo, const std::string& text) const {
    return FmtValorDigitado(tipo, text, antes_, nDec_);
}

void AhorrosVentana::CierraValor(std::string& text, int32_t tipo) const {
    // Trimmed and cut to 12 characters; an empty cell stays empty instead of being formatted.
    text = LeftLen(TrimBlanks(text), 12);
    if (!text.empty()) text = ValorDigitado(tipo, text);
}

void AhorrosVentana::LeeTope(int32_t anoMes) {
    mesTope_ = LeeMesTopeAPV(anoMes);
    // A negative valorUF is how the caps report a missing UF; the user is told and mesTope_ still
    // keeps it.
    if (mesTope_.valorUF < 0) Informa("Falta la UF de " + FmtAnoMes(anoMes, 0) + ".");
}

const char* AhorrosVentana::ValorExcesivo(int32_t tipo, double valor) {
    // For example, a percentage of 250 is refused and 150 passes; types other than percentage and
    // UF have no ceiling here.
    if (tipo == kTipoPorcentaje && valor > 200) return "El porcentaje es demasiado grande.";
    if (tipo == kTipoUF && valor > 2000) return "La cantidad de UF es demasiado grande.";
    return nullptr;
}

std::pair<int32_t, int32_t> AhorrosVentana::FilasRepetidas(
    const std::function<bool(int32_t, int32_t)>& iguales) const {
    // One employee is one id: two employees of one name are two.
    const int32_t colEmpl = Cfg().colEmpl;
    // Rows of height 0 are skipped without ending the scan, while a blank column 0 ends both
    // loops, so rows after a gap are never compared.
    for (int32_t j = PrimeraFila(); j < Grid->Rows() && !Celda(j, 0).empty(); ++j) {
        for (int32_t k = j + 1; k < Grid->Rows() && !Celda(k, 0).empty(); ++k) {
            if (Grid->RowHeight(j) == 0 || Grid->RowHeight(k) == 0) continue;
            // Employees compare by the id in colEmpl, then iguales decides; the first pair found,
            // by j and then k, is returned.
            if (Num(j, colEmpl) == Num(k, colEmpl) && iguales(j, k)) return {j, k};
        }
    }
    return {-1, -1};
}

bool AhorrosVentana::MismoContrato(int32_t j, int32_t k, int32_t colEntidad, int32_t colContrato) const {
    // The institution must match exactly; contract numbers compare trimmed and upper-cased, so "
    // ab1" equals "AB1".
    return Celda(j, colEntidad) == Celda(k, colEntidad) &&
           UCase(TrimBlanks(Celda(j, colContrato))) == UCase(TrimBlanks(Celda(k, colContrato)));
}

ChoqueClave AhorrosVentana::ChoqueIndice(int32_t colId2, const std::string& campo2) {
    const Config& c = Cfg();
    std::vector<FilaClave> visibles;
    std::vector<int32_t> claves;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        // Keys are gathered from every row, hidden and blank ones included, while only shown rows
        // with an employee are checked against the index.
        if (!Celda(r, c.colClave).empty()) claves.push_back(Num(r, c.colClave));
        if (Celda(r, 0).empty() || Grid->RowHeight(r) == 0) continue;
        // With colId2 at -1 the second part of the key is 0 for every row.
        visibles.push_back({r, Num(r, c.colEmpl), colId2 >= 0 ? Num(r, colId2) : 0, Num(r, c.colClave)});
    }
    return ChocaIndiceUnico(visibles, claves,
                            ClavesGuardadas(c.tabla, c.campoClave, campo2, EmpresaActual.idEmpresa, AnoMes()),
                            Copiado() ? Cola().Ids() : std::vector<int32_t>());
}

}  // namespace qsr
