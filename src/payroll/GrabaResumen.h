// Storage of a computed payslip as the month's result: one Resumen row per
// company, month and employee with the payslip's amounts, and one EmplHist
// row with the pension, contract and tax settings it was computed with (the
// month snapshot that a later recalculation of the month starts from).
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace qsr {

class LecturaEmpl;
struct PayrollContext;
struct RegLiquidacion;

// Stores the record of the open company's idEmpl and AnoMes.  Warns (and
// still stores) when the net pay is 0 or less.  Writes nothing and returns
// false when bGrabar is false.  True, with Grabada set, when the result row
// was written; the rows already there are overwritten in place.
//
// Both rows are written together or not at all: a statement that fails
// leaves the stored result and snapshot as they were, and the result is
// false.  A store in a transaction of its own tells the failure once, with
// its cause, after taking that transaction back (no box of the database's
// while the rows are held); so it does with a commit the database refuses,
// and a commit whose answer never came is told in its own words alone (the
// result is false: not known to be stored).  With deLaLlamada the failed
// statement's message is the database's, left to the caller's run.
// FVersion takes the program's build date.
//
// aviso: the failure is not told but its message left there, for the
// caller to tell once (MensajeLiqNoGrabada, or the words of a commit whose
// answer never came); with deLaLlamada no statement shows the database's
// box either.  Empty when the store went through or was not asked for.
//
// How the result row is written: looked for and overwritten (Busca); inserted
// without looking for it, the caller having just removed it (Nueva); or
// overwritten whole, every column the result does not write back to its
// default, as its removal and an insertion would leave it (Reemplaza: the
// caller left the old row for this within its transaction; the embedded
// database only; a row not there after all is inserted).
//
// deLaLlamada: the caller writes the rows within a transaction of its own
// that it takes back whenever this returns false, so both rows or neither
// are kept without one here.
//
// enCamino (with deLaLlamada): two rows that are both new may go to a
// server without waiting for its answer, so that the caller computes the
// next payslip meanwhile; the true result is then provisional, and the
// batch's number is left there for SettleBatch, which the caller asks
// before committing (0 when the rows are already known written).  The
// caller ends its transaction level right after, running nothing more in
// it: a batch that fails takes the level back.
enum class FilaResumen { Busca, Nueva, Reemplaza };
bool GrabaResumen(PayrollContext& ctx, RegLiquidacion& liq, FilaResumen fila = FilaResumen::Busca,
                  bool deLaLlamada = false, int64_t* enCamino = nullptr, std::string* aviso = nullptr);

// The message of a payslip that could not be stored: the employee's
// payslip of the month named (nombre as the record has it), what became of
// the stored data, then the cause as a paragraph of its own (FraseFalla;
// the sentence alone when the cause is not known).  enCorrida: the store
// was one employee's within a run that stores the others; the employee's
// stored result of the month is then kept as it was.
std::string MensajeLiqNoGrabada(int32_t anoMes, const std::string& nombre, const std::string& causa,
                                bool enCorrida = false);
// The message of a store of its own (MensajeLiqNoGrabada, not enCorrida)
// as one line of a batch's summary that leaves that payslip out: in place
// of "no se guardó ningún cambio", which there would read as the whole
// batch's, that this payslip was not issued; the payslip named and the
// cause as they were.  Any other message (the words of a commit whose
// answer never came) is returned as it is.
std::string LiqNoGrabadaFueraDelLote(const std::string& mensaje);
// Whose payslip, for the words of a commit whose answer never came:
// "Liquidación de Marzo 2024 de Sr. Juan Perez: " and those words.
std::string LiqDeConfirmacionIncierta(int32_t anoMes, const std::string& nombre, const std::string& palabras);
// The message of a payslip's store that ended on the error e (at its
// commit, or before its transaction began): the words of a commit whose
// answer never came, else MensajeLiqNoGrabada with the error's cause.
std::string MensajeLiqNoGrabada(int32_t anoMes, const std::string& nombre, const std::exception& e);

// The month run's reading of the snapshot rows (every column the store
// writes): a snapshot the recalculation leaves as it was is not written
// again.
const LecturaEmpl& LecturaEmplHist();

}  // namespace qsr
