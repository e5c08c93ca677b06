// The reading discipline that every monthly import file follows, once: the
// file's limits, comments, header, the RUT that names an active employee of
// the open company, the user's right over the employee's cost centre, one
// message line per refused line (in the note the window shows and in the
// kind's own log under Log/), the progress, the closing count and the
// invalidation of the employee's stored month.  Each kind's reader (the
// movement kinds, health plans, time clock, absences, medical leave,
// centralised bonuses, salaries) gives its columns and statements; the
// points where the kinds differ are the options of LeeArchivoImport.
//
// Writing: the kind's file is one transaction, each line a savepoint inside
// it.  A line's statements (its row, an absence period, a personnel
// movement, the invalidation) all land or none do; a line that fails is
// reported and the next one is read.  A "replace" deletion of the month's
// rows runs in the same transaction, so a file that cannot be read leaves
// the month as it was; so does a file of which no line is imported, or one
// with refused lines when the clerk does not confirm the replace.  Windows
// show what the readers return; nothing here shows a box.
//
// No question waits on the clerk with the transaction open (another
// clerk's save would wait on it, and fail): a reading that meets one (the
// replace with refused lines, a kind's own question) rolls back, the
// question is asked, and the file is read again and written in a
// transaction of its own.  What was read (the note's lines, the kind's
// warnings) is told once, after the transaction.
//
// Text: UTF-8 or Windows-1252, CR LF or LF.  Numbers: plain (sign, digits,
// "." as decimal point, no thousands separator) whatever the locale.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

inline constexpr int32_t kMaxLineasImport = 5000;

// The month's rows of a table as they stood when the clerk was asked
// whether to replace them ("Ya hay N registros ..."), taken before that
// question with nothing held while it waits.  The replace that follows
// writes only over those rows: another clerk's change saved meanwhile is
// left as that clerk saved it, and the reading says so
// (MensajeMesCambiado).
struct MesPreguntado {
    int32_t idEmpresa = 0;
    std::string tabla;
    int32_t anoMes = 0;
    int32_t filas = 0;  // the rows the question counts
    FilasCargadas huella;
};
// The rows of the open company's month of an import table (as
// CuentaFilasMes counts them), taken.
MesPreguntado TomaMesPreguntado(const PayrollContext& ctx, const std::string& tabla, int32_t anoMes);

// What a run hands to every reader: the company context, the window's
// caption (the invalidation's log line names it), the folder of the kinds'
// logs, and where each message line and the progress go while reading.
struct EntornoImport {
    PayrollContext& ctx;
    std::string origen = "Importar";
    std::string carpetaLog;  // empty: the program's log folder
    std::function<void(const std::string&)> nota;              // a line for the note box
    std::function<void(int32_t linea, int32_t total)> progreso;  // after each line
    // A question the clerk answers Yes or No (No by default) and a warning
    // box, for the kinds that ask while reading.  Without them the answer
    // is No and the warning goes to the note.  Both are called with no
    // transaction open.
    std::function<bool(const std::string&)> pregunta;
    std::function<void(const std::string&)> advierte;
    // The month the clerk was asked to replace, set by the window once the
    // answer is Yes: the next reading takes it (and leaves this empty); a
    // replace of that company, table and month writes only over its rows.
    std::optional<MesPreguntado> mesPreguntado;
};

// A line's tab-separated fields, each trimmed of blanks.
std::vector<std::string> CamposImport(const std::string& linea);

// One message line: to the note box and to the kind's log.
void AddImportMsg(EntornoImport& env, const std::string& tipo, const std::string& mensaje);
// Appends one line to Log/<tipo>.log: time, computer, user, message.  A
// failure to write it is ignored: the import goes on.
void WriteImportLog(const EntornoImport& env, const std::string& tipo, const std::string& mensaje);
// The folder of the import logs.
std::string CarpetaLogImport(const EntornoImport& env);

// The user's right over the employee's cost centre of the month: "" when
// the line may be imported, else its message (after "línea n").
std::string CheckImportCCosto(const PayrollContext& ctx, const std::string& rutTexto, int32_t idEmpl,
                              int32_t anoMes);
// The user's allowed cost centres as numbers (empty: all).
std::vector<int32_t> CCostosUsuario(const PayrollContext& ctx);

// An active employee of the open company by the RUT text; 0 when none (a
// private-roll employee is none for a user without that right).
int32_t BuscaEmpleadoImport(const PayrollContext& ctx, const std::string& rutTexto);

// The import folder of the open company and a kind's file of the month
// there ("Sueldos" + yyyymm + ".txt").
std::string CarpetaImport(const PayrollContext& ctx);
std::string ArchivoImport(const PayrollContext& ctx, const std::string& nombre, int32_t anoMes);

// ---- reading a column ----
// The three readings of a number column (LeeNumeroPlano underneath).
enum class Leido { Vacio, Malo, Ok };
Leido LeeDecimal(const std::string& campo, double& valor);
// A whole number: the plain number rounded half to even; Malo as well when
// it lies beyond the 32-bit range.
Leido LeeEntero(const std::string& campo, int32_t& valor);
// A text's length in characters.
int32_t LargoTexto(const std::string& texto);
// The first n characters.
std::string CortaTexto(const std::string& texto, int32_t n);
// ", columna k: " + texto.
std::string ErrColumna(int32_t columna, const std::string& texto);

// ---- the reading ----
// A line handed to a kind: its physical number, its trimmed fields (field
// 0 is the RUT) and the employee found.
struct LineaImport {
    int32_t n = 0;
    std::vector<std::string> campos;
    std::string rut;
    int32_t idEmpl = 0;
    // Field k (1-based) trimmed, "" beyond the line.
    const std::string& Campo(size_t k) const;
    size_t Campos() const { return campos.size(); }
};

// What a kind does with a line: checks its columns and returns the
// statements to write, or fills error with the message that follows
// "línea n" (", columna k: ..." or ": ...").
struct PlanLinea {
    std::string error;
    std::vector<SentenciaGrilla> sentencias;
    // The message after "línea n" when a statement fails ("" gives ":
    // Datos inválidos.").
    std::string errorEscritura;
    // Note lines that are not errors: sent before the statements run, and
    // once the line is written.
    std::vector<std::string> avisos;
    std::vector<std::string> notas;
    // Months whose stored payslip of the employee the line invalidates when
    // the kind does not invalidate the file's month.
    std::vector<int32_t> mesesInvalidados;
    // The line is left out without a message and is not counted.
    bool omitir = false;
    // Rows the line adds, for the kinds that count them apart from lines.
    int32_t filas = 0;
};
using ProcesaLinea = std::function<PlanLinea(const LineaImport&)>;

struct ResultadoLectura;

struct OpcionesLectura {
    std::string tipo;    // kind name: messages, log file
    std::string textoCuenta = "Registros Importados: ";
    // The header: true only physical line 1; false any line before the
    // first imported record.
    bool cabeceraLinea1 = false;
    // Messages of the movement kinds for a bad RUT and an unknown employee.
    bool mensajesMov = false;
    // A line whose RUT field is empty is skipped without a message.
    bool saltaRutVacio = true;
    bool revisaCCosto = true;
    // Reading stops once more than this many error lines (0: no limit).
    int32_t limiteErrores = 0;
    // Fewer fields than this: ": faltan columnas." before anything else.
    size_t minCampos = 0;
    // The reading finds the line's employee (an active one of the open
    // company); false: the kind does, or the line names a new one.
    bool buscaEmpleado = true;
    // The message after "línea n" for an unknown employee ("" the usual).
    std::string mensajeNoExiste;
    // Each written line invalidates the employee's stored month of the file.
    bool invalidaMes = true;
    // A trimmed line, or a RUT field, shorter than this (in characters) is
    // skipped without a message.
    size_t largoMinLinea = 0;
    size_t largoMinRut = 0;
    // Added to the closing count, given the result so far.
    std::function<std::string(const ResultadoLectura&)> finCuenta;
    // The month's rows of this table are deleted first (the replace
    // answer), in the file's transaction.
    std::string tablaReemplazo;
    bool reemplazar = false;
};

struct ResultadoLectura {
    int32_t errores = 0;      // error lines reported
    int32_t importados = -1;  // -1: stopped before the first line
    int32_t lineas = 0;       // lines read (comments and header included)
    int32_t agregados = 0;    // rows added, for the kinds whose line adds several
    bool completo = false;    // the file was read to its end
    // The file's commit got no answer from the server: nobody knows whether
    // it was stored.  aviso holds those words alone; the window tells
    // nothing else of the file (no closing message).
    bool incierto = false;
    // A replace left the month as it was: nothing of the file was stored
    // (no line could be imported, or the clerk said No with refused lines);
    // leidos: the lines that could have been.  Also a reading given up on a
    // kind's question still new in its last pass (told, nothing stored).
    bool mesIntacto = false;
    int32_t leidos = 0;
    std::string cuenta;       // the closing count ("Registros Importados: 3 de 10")
    std::vector<std::string> mensajes;  // every line sent to the note, in order
    // A message box the window shows (file missing, too long, unreadable,
    // or the kind's closing message); texto empty for none.
    Aviso aviso;
    std::vector<std::string> notasFinales;  // note lines after the closing message
};

// Reads the file in one transaction.  The kind's questions (env.pregunta)
// are held back while it is open (CajasDiferidas): one not answered yet is
// answered No for that reading, which is not written; the clerk is asked
// once it is rolled back and the file read again with the answers.
ResultadoLectura LeeArchivoImport(EntornoImport& env, const OpcionesLectura& op, const std::string& ruta,
                                  int32_t anoMes, const ProcesaLinea& procesa);

// The closing box of a kind read to its end: success, or problems with
// "Revise el archivo <tipo>.Log" added to the note when conRevise.
void CierraLectura(EntornoImport& env, ResultadoLectura& r, const std::string& titulo, const std::string& tipo,
                   bool conRevise);

// A replace keeps the month's deletion only with the file's lines: when no
// line could be imported nothing is deleted, and when some were refused the
// clerk is asked (PreguntaReemplazo, naming the counts) once the reading
// is rolled back; No leaves the month as it was (MensajeMesIntacto says
// so), Yes reads the file again and writes it, provided it reads the same
// and the month's rows are still those counted; else nothing is written
// and MensajeMesCambiado says why.  The same holds of the rows the clerk's
// first question counted (EntornoImport::mesPreguntado): a month another
// user changed since is not replaced, and nothing of the file is written.
std::string PreguntaReemplazo(const OpcionesLectura& op, const ResultadoLectura& r, int32_t anoMes, int32_t borrados);
std::string MensajeMesIntacto(const OpcionesLectura& op, const ResultadoLectura& r, int32_t anoMes);
std::string MensajeMesCambiado(const OpcionesLectura& op, int32_t anoMes);

// "Archivo no encontrado ..." and the other refusals of a whole file.
std::string MensajeArchivoNoEncontrado(const std::string& ruta);
std::string MensajeDemasiadasLineas();

// The month's rows of a table of the import for the open company.
int32_t CuentaFilasMes(const PayrollContext& ctx, const std::string& tabla, int32_t anoMes);

}  // namespace qsr
