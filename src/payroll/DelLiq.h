// Invalidation of a stored month result when the data it was computed from
// change, and the retrieval of a payslip for the windows that show one.
//
// Every window and importer that saves an employee's data of a month calls
// DelLiqEmpl afterwards; the payslip issue run calls it before each
// recalculation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// How a call of DelLiqEmpl speaks.
struct OpcionesDelLiq {
    // Tell the user, when something was deleted, what was deleted.
    bool avisa = false;
    // Add that the payslip (and the re-liquidations) must be computed again.
    bool pideRecalculo = false;
    // For a month before the working month that has a snapshot, ask in the
    // same box whether to keep the settings it was computed with; any answer
    // but Yes deletes the snapshot.
    bool preguntaMantener = false;
    // The caller puts the new result in the place of the row in the same
    // transaction (GrabaResumen's Reemplaza): the row is left for it and
    // everything else is as if it had been deleted.
    bool dejaResumen = false;
    // The caller has no use for the notice unless it is told (avisa): it is
    // not written (a month's run recalculates thousands of payslips).
    bool sinAviso = false;
};

// The result says whether every statement ran and what the notice says (it
// is filled also without avisa), so that a save that runs it inside its own
// transaction can roll back on a failure and tell the user only once the
// deletion is stored.
struct ResultadoDelLiq {
    bool ok = true;
    std::string aviso;  // empty when nothing was deleted (or sinAviso)
    bool resumenDejado = false;  // dejaResumen, and the month had a result row
    // Inside an open transaction nothing is told or logged yet, since the
    // transaction may still be rolled back: the log line, and with avisa the
    // notice, are left here for the caller to publish after its commit
    // (PendientesDelLiq).  Outside any transaction both are empty: the call
    // has already logged and told.
    std::string registro;
    bool avisoPendiente = false;
};

// Removes the stored result (Resumen) of the employee-month and the month's
// detail rows of the re-liquidations whose range covers it, and marks those
// re-liquidations uncalculated so that the calculation of their payment
// month computes them again.  When a snapshot, a result or a covering
// re-liquidation exists it logs the line "5553: Modificación de datos - "
// with origen and the keys.  The question of preguntaMantener is asked
// where the call runs, in or out of a transaction: its answer decides what
// is deleted.  A failed deletion is reported by the database layer and the
// others still run.  A query that cannot be read raises QsrError.
ResultadoDelLiq DelLiqEmpl(PayrollContext& ctx, const std::string& origen, int32_t idEmpresa, int32_t idEmpl,
                           int32_t anoMes, const std::string& nombre, const OpcionesDelLiq& opciones);

// What the DelLiqEmpl calls of one transaction leave for after its commit:
// the log lines and the notices.  A save keeps one beside its transaction
// and publishes it after the commit; on a rollback it is simply dropped, so
// that nothing is logged or told of a deletion that did not happen.
class PendientesDelLiq {
public:
    void Agrega(const ResultadoDelLiq& r);
    // Those of a call that ran inside this transaction with its own.
    void Agrega(const PendientesDelLiq& otros);
    // Writes the log lines, then tells each notice once, in order.
    void Publica();
    bool Vacio() const { return registros_.empty() && avisos_.empty(); }

private:
    std::vector<std::string> registros_;
    std::vector<std::string> avisos_;
};

// Fills the record (its idEmpl and AnoMes set by the caller) for a payslip
// window: a month before the working month that has a stored result is
// reloaded (desdeResumen true); any other month is computed, a past month
// without a result being invalidated first (silently, origen naming the
// window in the log).  True when the record was filled.  Nothing is stored:
// the caller stores a computed payslip when it means to.
bool GetLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, const std::string& origen, bool& desdeResumen);

}  // namespace qsr
