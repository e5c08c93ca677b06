// The month's loan instalments without a window: the load of the loans
// grid, the instalment a copy from the previous month carries (a loan whose
// last instalment was charged is completed and not copied), the carried
// negative balance that cannot be postponed, the statements that write a
// row, and the fields of the loan certificate.
#pragma once

#include <cstdint>
#include <string>

#include "monthly/EntradaMensual.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/CamposDoc.h"

namespace qsr {

struct PayrollContext;

// idPrestamo, idEmpl, RUT, AnoMes, Descrip, TipoValor, Monto, NCuotas,
// CuotaActual and Nombre of the month's loans (the previous month's when
// copying), by employee and key.
std::string SqlPrestamos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

// A loan with a number of instalments whose last one the previous month
// charged: it is over and a copy leaves it out.
bool PrestamoCompletado(int32_t nCuotas, int32_t cuotaActual);
// The instalment a copied row charges: the next one, or the same for a loan
// without a number of instalments.
int32_t CuotaSiguiente(int32_t nCuotas, int32_t cuotaActual);
// The loan the calculation books after a negative net pay: one peso
// instalment of one, described by the calculation's own text.  It stays in
// its month.
bool EsSaldoNegativo(int32_t tipoValor, int32_t cuotaActual, int32_t nCuotas, const std::string& descrip);

struct FilaPrestamo {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;  // the month it is charged in (the next one when postponed)
    std::string Descrip;
    int32_t TipoValor = 2;
    double Monto = 0;
    int32_t NCuotas = 0;
    int32_t CuotaActual = 0;
};
SentenciaGrilla InsertaPrestamo(int32_t idEmpresa, const FilaPrestamo& p);
SentenciaGrilla ActualizaPrestamo(int32_t idEmpresa, int32_t idPrestamo, const FilaPrestamo& p);

// The loan certificate's fields as the grid shows them.
struct CertPrestamo {
    std::string descrip;
    std::string montoTexto;  // "Valor Cuota" as shown ("#,##0.00")
    std::string nCuotas;     // "Cant. Cuotas"
    std::string cuota;       // "N° Cuota"
    std::string tipoValor;   // " $ " or "U.F."
};
// Empties every field's value, then sets "<descrip>", "<monto>",
// "<txmonto>" (the amount in words), "<ncuotas>", "<cuotaspag>" (the
// instalments paid before this one) and "<tipovalor>".
void SetCamposPrestamo(const CertPrestamo& c, TablaCamposDoc& t = CamposDoc);

}  // namespace qsr
