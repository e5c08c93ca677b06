// The banks' transfer files of the bank payroll list, and the checks and
// proposals of their export.  Each layout is built from the list's values
// (never from display text), over a table of fields as the bank's own
// document lists them, and written in Windows-1252 with CRLF after every
// line, through the temp-then-rename writer: a failed write keeps the
// previous file.
//
// Nothing is cut silently: an account number or amount longer than its
// field stops the export before anything is written, naming the employees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filings/banks/NominaBanco.h"

namespace qsr {

struct PayrollContext;

// ---- the formats ----
inline constexpr int16_t kFmtBCI = 1;
inline constexpr int16_t kFmtSantander = 2;
inline constexpr int16_t kFmtScotiabank = 3;
inline constexpr int16_t kFmtBancoChile = 4;

struct FormatoBanco {
    int16_t id;
    const char* texto;    // as the format combo lists it
    const char* banco;    // in the save box's title
    const char* prefijo;  // of the proposed file name
    bool fechaPago;       // asks for a payment date
    bool convenio;        // asks for the agreement number
};
// In the order the combo lists them: BCI, Chile, Santander, Scotiabank.
const std::vector<FormatoBanco>& FormatosBanco();
// nullptr for an unknown id.
const FormatoBanco* BuscaFormato(int16_t id);

// ---- the export's checks and proposals ----
// "No hay datos para exportar." when the list's first row has no employee
// or no account number (or the list is empty); "" otherwise.
std::string ChequeaListaExport(const Nomina& nomina);
// A payment date from the day after today up to ten days after it.
bool FechaPagoValida(int32_t fecha, int32_t hoy);
// The agreement number typed: the number at the start of the text, rounded;
// 0 when there is none or it leaves the 32-bit range.
int32_t LeeConvenio(const std::string& texto);
// <workDir>/Nominas/<yyyymm>
std::string CarpetaNomina(const std::string& workDir, int32_t anoMes);
// <prefix><company RUT>_<k>.txt, k the month for a net-pay list and today
// (yyyymmdd) for advances.
std::string NombreArchivoNomina(const FormatoBanco& fmt, int32_t rutEmpresa, int16_t tipo, int32_t anoMes,
                                int32_t hoy);
// Takes the next Banco de Chile file number (a new NominasBco row dated
// hoy); every call uses one up.  -1 when the row cannot be added
// (DbSession.LastErr and LastErrText say why; nothing is shown).
int32_t NextNumNomina(int32_t hoy);
// Stores the Banco de Chile agreement number as the company's CONVBCO
// setting (ConvBco is set by the caller once the store is committed).
// False when the row could not be written (DbSession.LastErrText says why).
bool GuardaConvBco(const PayrollContext& ctx, int32_t convenio);

// ---- the files ----
struct DatosArchivoBanco {
    const Nomina* nomina = nullptr;
    int32_t anoMes = 0;
    int16_t tipo = kNominaSueldos;
    std::string periodo;     // the month as the list shows it: "Marzo 2025"
    int32_t rutEmpresa = 0;  // without check digit
    std::string razonSoc;
    std::string ctaBanco;    // the company's charge account, as typed
    int32_t fechaPago = 0;   // day number (Scotiabank, Banco de Chile)
    int32_t convenio = 0;    // Banco de Chile
    int32_t numArchivo = 0;  // Banco de Chile running file number
    int32_t hoy = 0;         // today's day number (the file number's date)
};

struct ArchivoBanco {
    std::string texto;                 // UTF-8, every line ended by CRLF
    int32_t empleados = 0;             // employees paid
    std::vector<std::string> avisos;   // rows left out, one message each
};

// What would not fit the format (one line per employee, the company's
// charge account first); empty when everything fits.
std::vector<std::string> CamposExcedidos(int16_t formato, const DatosArchivoBanco& d);

ArchivoBanco ArchivoBCI(const DatosArchivoBanco& d);
ArchivoBanco ArchivoSantander(const DatosArchivoBanco& d);
ArchivoBanco ArchivoScotia(const DatosArchivoBanco& d);
ArchivoBanco ArchivoBChile(const DatosArchivoBanco& d);

// The export of one file: the format's own checks (charge account for
// BCI), what does not fit, the Banco de Chile file number, the per-row
// notices, the write, and "No hay trabajadores con cuenta bancaria." when
// nobody was paid.  Messages go through the message boxes, none while a
// transaction is open.  The number of employees written; 0 when nothing was
// written, nobody was paid, or the Banco de Chile file was kept with an
// agreement number nobody knows was stored (told, with the file's number):
// the caller then says nothing more.
int32_t ExportaArchivoBanco(const PayrollContext& ctx, int16_t formato, const std::string& ruta,
                            DatosArchivoBanco d);

}  // namespace qsr
