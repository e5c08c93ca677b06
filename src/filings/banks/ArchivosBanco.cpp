// The banks' transfer files (see ArchivosBanco.h).
#include "filings/banks/ArchivosBanco.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "app/AppState.h"
#include "app/GuardaConArchivo.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "filings/banks/TextosBanco.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/PayrollContext.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

const char* const kSinCuenta = "No hay trabajadores con cuenta bancaria.";

// One fixed-width record, field after field as the bank's document lists
// them: each field names its first position, so a field put in the wrong
// place is a programming error caught at once.
enum class Relleno { Ceros, Blancos };
class Registro {
public:
    Registro& Campo(int desde, int ancho, Relleno r, std::string_view valor) {
        if (desde != pos_) throw QsrError(kErrInternal, "campo en la posición " + std::to_string(desde) +
                                                            ", se esperaba la " + std::to_string(pos_));
        texto_ += r == Relleno::Ceros ? PadCeros(valor, static_cast<size_t>(ancho))
                                      : PadBlancos(valor, static_cast<size_t>(ancho));
        pos_ += ancho;
        return *this;
    }
    // The record and its line end, once it reaches its length.
    std::string Linea(int largo) const {
        if (pos_ != largo + 1) throw QsrError(kErrInternal, "registro de " + std::to_string(pos_ - 1) +
                                                                " caracteres, se esperaban " + std::to_string(largo));
        return texto_ + "\r\n";
    }

private:
    std::string texto_;
    int pos_ = 1;
};

std::string RutConDigito(int32_t rut) { return std::to_string(rut) + DigitoRut(rut); }

std::string Fecha8(int32_t fecha) { return FormatDate(fecha, "yyyymmdd"); }

// "|", CR and LF would move the fields of a BCI line: they become blanks.
std::string SinSeparadorBCI(std::string s) {
    for (char& c : s)
        if (c == '|' || c == '\r' || c == '\n') c = ' ';
    return s;
}

int32_t CodigoTipoCta(const FilaNomina& f) { return f.tipoCta < 0 ? -1 : f.tipoCta; }

// Scotiabank pays current and sight accounts only.
bool TipoScotia(const FilaNomina& f) {
    const int32_t t = CodigoTipoCta(f);
    return t == 1 || t == 2;
}

struct Limites {
    size_t cuenta;
    size_t monto;
};

}  // namespace

// ---- formats ----

const std::vector<FormatoBanco>& FormatosBanco() {
    static const std::vector<FormatoBanco> f{
        {kFmtBCI, "BCI", "Banco BCI", "BCI_", false, false},
        {kFmtBancoChile, "Chile", "Banco de Chile", "BChile_", true, true},
        {kFmtSantander, "Santander", "Banco Santander", "Santander_", false, false},
        {kFmtScotiabank, "Scotiabank", "Scotiabank", "Scotia_", true, false},
    };
    return f;
}

const FormatoBanco* BuscaFormato(int16_t id) {
    for (const FormatoBanco& f : FormatosBanco())
        if (f.id == id) return &f;
    return nullptr;
}

// ---- checks and proposals ----

std::string ChequeaListaExport(const Nomina& nomina) {
    if (nomina.filas.empty() || !nomina.filas.front().Pagable()) return "No hay datos para exportar.";
    return {};
}

bool FechaPagoValida(int32_t fecha, int32_t hoy) { return fecha > hoy && fecha <= hoy + 10; }

int32_t LeeConvenio(const std::string& texto) {
    const double v = std::round(Val(texto));
    if (!(v > std::numeric_limits<int32_t>::min() && v < std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(v);
}

std::string CarpetaNomina(const std::string& workDir, int32_t anoMes) {
    return workDir + "/Nominas/" + std::to_string(anoMes);
}

std::string NombreArchivoNomina(const FormatoBanco& fmt, int32_t rutEmpresa, int16_t tipo, int32_t anoMes,
                                int32_t hoy) {
    const std::string k = tipo == kNominaSueldos ? std::to_string(anoMes) : Fecha8(hoy);
    return CleanFileName(std::string(fmt.prefijo) + std::to_string(rutEmpresa) + "_" + k + ".txt");
}

int32_t NextNumNomina(int32_t hoy) {
    // A statement as any action's first: a connection lost since the last
    // one is opened again before it, and a failure is left to the export's
    // one message.
    RecordsetPtr rs = OpenRs(DbSession.Db, "INSERT INTO NominasBco (Fecha) VALUES (?) RETURNING idNomina",
                             {DbValue(hoy)}, false);
    RsCloser cierre(rs);
    if (!rs) return -1;
    if (rs->Eof()) {
        DbSession.LastErrText = "El servidor no devolvió el número del archivo.";
        return -1;
    }
    return rs->Fields(0).Value().Lng();
}

bool GuardaConvBco(const PayrollContext& ctx, int32_t convenio) {
    const std::string tabla = EmprSeparadas ? "ParamEmp" : "Param";
    return ExecSql(DbSession.Db, "UPDATE " + tabla + " SET Codigo=? WHERE idEmpresa=? And Tipo='CONVBCO'",
                   {DbValue(convenio), DbValue(ctx.empresa.idEmpresa)}, false) >= 0;
}

namespace {

// The Banco de Chile file and its agreement number are one outcome: the
// number is stored in a transaction committed only once the file is in
// place, so a failure at any point (the store, the file, the commit) leaves
// the previous file and the previous number, and is told.  Where the
// previous file cannot keep a second name the number is committed first; a
// file refused its name after that leaves the number stored, and the
// session follows it.  A commit whose answer never came keeps the file,
// which may go with a stored number: the clerk is told the file's number
// (already taken, whatever became of the agreement) so that the file can be
// told from the next one.
bool GrabaConConvenio(const PayrollContext& ctx, const std::string& ruta, const std::string& bytes,
                      int32_t convenio, int32_t numArchivo) {
    const ResultadoConArchivo r = GuardaConArchivo(
        DbSession.Db, ruta,
        {"ExportaArchivoBanco", "el número de convenio guardado",
         "con el número de archivo " + PadCeros(std::to_string(numArchivo), 5) + " y el número de convenio " +
             std::to_string(convenio)},
        [&] {
            if (!GuardaConvBco(ctx, convenio)) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
            return bytes;
        },
        [convenio] { return "el número de convenio " + std::to_string(convenio) + " quedó guardado"; });
    // The next file proposes the number its file holds once it may be stored.
    if (r.guardado == GuardadoConArchivo::Ambos || r.guardado == GuardadoConArchivo::SoloDatos ||
        (r.guardado == GuardadoConArchivo::Incierto && r.archivoEscrito))
        ConvBco = convenio;
    if (!r.aviso.empty()) Informa({TipoAviso::Error, r.aviso});
    return r.guardado == GuardadoConArchivo::Ambos;
}

}  // namespace

// ---- what does not fit ----

std::vector<std::string> CamposExcedidos(int16_t formato, const DatosArchivoBanco& d) {
    std::vector<std::string> r;
    auto excede = [&r](const std::string& quien, const char* que, size_t largo, size_t max) {
        if (largo > max)
            r.push_back(quien + ": " + que + " de " + std::to_string(largo) + " dígitos, el banco admite " +
                        std::to_string(max));
    };
    if (formato == kFmtBCI)
        excede("Cuenta de cargo de la empresa", "número de cuenta", Utf8Length(QuitaSeparadores(d.ctaBanco)), 12);
    if (formato == kFmtBancoChile) excede("Total de la nómina", "monto", std::to_string(d.nomina->total).size(), 11);
    for (const FilaNomina& f : d.nomina->filas) {
        if (!f.Pagable()) continue;
        if (formato == kFmtScotiabank && !TipoScotia(f)) continue;
        Limites lim{};
        switch (formato) {
            case kFmtBCI: lim = {18, 100}; break;
            case kFmtSantander: lim = {18, 13}; break;
            case kFmtScotiabank: lim = {17, 10}; break;
            default: lim = {f.codSBIF == 1 ? size_t{12} : size_t{22}, 11}; break;
        }
        excede(f.nombre, "número de cuenta", Utf8Length(QuitaSeparadores(f.Cuenta())), lim.cuenta);
        excede(f.nombre, "monto", std::to_string(f.monto).size(), lim.monto);
    }
    return r;
}

// ---- BCI: 13 fields separated by "|", the last one empty ----

ArchivoBanco ArchivoBCI(const DatosArchivoBanco& d) {
    ArchivoBanco a;
    const std::string cargo = PadCeros(QuitaSeparadores(d.ctaBanco), 12);
    for (const FilaNomina& f : d.nomina->filas) {
        if (!f.Pagable()) continue;
        const std::string campos[13] = {
            cargo,                                                        // 1 charge account
            PadCeros(QuitaSeparadores(f.Cuenta()), 18),                   // 2 destination account
            PadCeros(f.codSBIF > 0 ? Format(f.codSBIF, "000") : "", 3),   // 3 destination bank
            std::to_string(f.rut),                                        // 4 RUT number
            DigitoRut(f.rut),                                             // 5 check digit
            TrimBlanks(SinSeparadorBCI(StrReplace(f.nombre, ",", " ", vbBinaryCompare))),  // 6 name
            std::to_string(f.monto),                                      // 7 amount
            "",                                                           // 8 invoice
            "",                                                           // 9 purchase order
            "REM",                                                        // 10 payment type
            SinSeparadorBCI("Rem " + d.periodo),                          // 11 message
            TrimBlanks(SinSeparadorBCI(f.email)),                         // 12 e-mail
            "",                                                           // 13 registered as
        };
        std::string linea;
        for (int i = 0; i < 13; ++i) linea += (i ? "|" : "") + campos[i];
        a.texto += linea + "\r\n";
        ++a.empleados;
    }
    return a;
}

// ---- Santander: 159 characters, employees with check digit K first ----

ArchivoBanco ArchivoSantander(const DatosArchivoBanco& d) {
    ArchivoBanco a;
    for (const bool pasadaK : {true, false}) {
        for (const FilaNomina& f : d.nomina->filas) {
            if (!f.Pagable() || (DigitoRut(f.rut) == "K") != pasadaK) continue;
            Registro r;
            r.Campo(1, 1, Relleno::Blancos, "3")                                   // payment mode
                .Campo(2, 3, Relleno::Ceros, f.codSBIF > 0 ? Format(f.codSBIF, "000") : "")  // bank
                .Campo(5, 18, Relleno::Blancos, QuitaSeparadores(f.Cuenta()))      // account
                .Campo(23, 13, Relleno::Ceros, std::to_string(f.monto))            // amount
                .Campo(36, 11, Relleno::Ceros, RutConDigito(f.rut))                // RUT
                .Campo(47, 40, Relleno::Blancos, f.nombre)                         // name
                .Campo(87, 40, Relleno::Blancos, "")                               // address
                .Campo(127, 15, Relleno::Blancos, "")                              // comuna
                .Campo(142, 15, Relleno::Blancos, "")                              // city
                .Campo(157, 3, Relleno::Blancos, "");                              // branch
            a.texto += r.Linea(159);
            ++a.empleados;
        }
    }
    return a;
}

// ---- Scotiabank: a 44-character header, 69-character details ----

ArchivoBanco ArchivoScotia(const DatosArchivoBanco& d) {
    ArchivoBanco a;
    Registro h;
    h.Campo(1, 10, Relleno::Blancos, "0010000000")
        .Campo(11, 16, Relleno::Blancos, LimpiaNombre(d.razonSoc))
        .Campo(27, 10, Relleno::Ceros, RutConDigito(d.rutEmpresa))
        .Campo(37, 8, Relleno::Blancos, Fecha8(d.fechaPago));
    a.texto = h.Linea(44);
    for (const FilaNomina& f : d.nomina->filas) {
        if (!f.Pagable()) continue;
        if (!TipoScotia(f)) {
            a.avisos.push_back("El tipo de cuenta " + NombreTipoCta(f.tipoCta) + " no es soportada. No se incluye.");
            continue;
        }
        Registro r;
        r.Campo(1, 3, Relleno::Ceros, f.codSBIF > 0 ? Format(f.codSBIF, "000") : "")
            .Campo(4, 2, Relleno::Blancos, "22")
            .Campo(6, 17, Relleno::Ceros, QuitaSeparadores(f.Cuenta()))
            .Campo(23, 15, Relleno::Ceros, RutConDigito(f.rut))
            .Campo(38, 22, Relleno::Blancos, StrReplace(LimpiaNombre(f.nombre), ",", "", vbBinaryCompare))
            .Campo(60, 10, Relleno::Ceros, std::to_string(f.monto));
        a.texto += r.Linea(69);
        ++a.empleados;
    }
    return a;
}

// ---- Banco de Chile: 400-character header, payment and e-mail records ----

ArchivoBanco ArchivoBChile(const DatosArchivoBanco& d) {
    ArchivoBanco a;
    const bool sueldos = d.tipo == kNominaSueldos;
    const std::string rutEmp = std::to_string(d.rutEmpresa);
    const std::string dvEmp = DigitoRut(d.rutEmpresa);
    // Agreements below 100 padded too, so every record keeps its 400.
    const std::string convenio = PadCeros(std::to_string(d.convenio), 3);
    const std::string numero = std::to_string(d.numArchivo);
    const std::string mes0 = FmtAnoMes(d.anoMes, 0);
    const std::string mes2 = FmtAnoMes(d.anoMes, 2);

    Registro h;
    h.Campo(1, 2, Relleno::Blancos, "01")
        .Campo(3, 9, Relleno::Ceros, rutEmp)
        .Campo(12, 1, Relleno::Blancos, dvEmp)
        .Campo(13, 3, Relleno::Ceros, convenio)
        .Campo(16, 5, Relleno::Ceros, numero)
        .Campo(21, 25, Relleno::Blancos, (sueldos ? "Remuneraciones " : "Anticipos ") + mes0)
        .Campo(46, 2, Relleno::Blancos, "01")
        .Campo(48, 8, Relleno::Blancos, Fecha8(d.fechaPago))
        .Campo(56, 11, Relleno::Ceros, std::to_string(d.nomina->total))
        .Campo(67, 2, Relleno::Blancos, "00")
        .Campo(69, 3, Relleno::Blancos, "")
        .Campo(72, 1, Relleno::Blancos, "N")
        .Campo(73, 322, Relleno::Blancos, "")
        .Campo(395, 2, Relleno::Blancos, "01")
        .Campo(397, 4, Relleno::Blancos, sueldos ? "0101" : "0102");
    a.texto = h.Linea(400);

    for (const FilaNomina& f : d.nomina->filas) {
        if (!f.Pagable()) continue;
        const int32_t secuencia = a.empleados + 1;
        const std::string cuenta = QuitaSeparadores(f.Cuenta());
        const bool bancoChile = f.codSBIF == 1;
        Registro r;
        r.Campo(1, 2, Relleno::Blancos, "02")
            .Campo(3, 9, Relleno::Ceros, rutEmp)
            .Campo(12, 1, Relleno::Blancos, dvEmp)
            .Campo(13, 3, Relleno::Ceros, convenio)
            .Campo(16, 2, Relleno::Blancos, "")
            .Campo(18, 5, Relleno::Ceros, numero)
            .Campo(23, 2, Relleno::Blancos, bancoChile ? "01" : "07")
            .Campo(25, 9, Relleno::Ceros, std::to_string(f.rut))
            .Campo(34, 1, Relleno::Blancos, DigitoRut(f.rut))
            .Campo(35, 60, Relleno::Blancos, TrimBlanks(f.nombre))
            .Campo(95, 1, Relleno::Blancos, "0")
            .Campo(96, 74, Relleno::Blancos, "")
            .Campo(170, 3, Relleno::Ceros, std::to_string(f.codSBIF))
            .Campo(173, 22, Relleno::Blancos, bancoChile ? PadCeros(cuenta, 12) : cuenta)
            .Campo(195, 3, Relleno::Blancos, "000")
            .Campo(198, 11, Relleno::Ceros, std::to_string(f.monto))
            .Campo(209, 2, Relleno::Blancos, "00")
            .Campo(211, 119, Relleno::Blancos, (sueldos ? "Remuneración " : "Anticipo ") + mes2)
            .Campo(330, 4, Relleno::Ceros, std::to_string(secuencia))
            .Campo(334, 1, Relleno::Blancos, "N")
            .Campo(335, 14, Relleno::Blancos, "")
            .Campo(349, 6, Relleno::Blancos, "000000")
            .Campo(355, 1, Relleno::Blancos, "S")
            .Campo(356, 45, Relleno::Blancos, "");
        a.texto += r.Linea(400);
        if (!f.email.empty()) {
            Registro e;
            e.Campo(1, 2, Relleno::Blancos, "03")
                .Campo(3, 9, Relleno::Ceros, rutEmp)
                .Campo(12, 1, Relleno::Blancos, dvEmp)
                .Campo(13, 3, Relleno::Ceros, convenio)
                .Campo(16, 2, Relleno::Blancos, "")
                .Campo(18, 5, Relleno::Ceros, numero)
                .Campo(23, 4, Relleno::Ceros, std::to_string(secuencia))
                .Campo(27, 3, Relleno::Blancos, "EMA")
                .Campo(30, 80, Relleno::Blancos, TrimBlanks(f.email))
                .Campo(110, 16, Relleno::Blancos, "")
                .Campo(126, 250, Relleno::Blancos, (sueldos ? "Remuneración " : "Anticipos ") + mes2)
                .Campo(376, 2, Relleno::Blancos, "")
                .Campo(378, 3, Relleno::Blancos, "000")
                .Campo(381, 20, Relleno::Blancos, "");
            a.texto += e.Linea(400);
        }
        ++a.empleados;
    }
    return a;
}

// ---- the export of one file ----

int32_t ExportaArchivoBanco(const PayrollContext& ctx, int16_t formato, const std::string& ruta,
                            DatosArchivoBanco d) {
    if (!d.nomina) return 0;
    if (formato == kFmtBCI && Utf8Length(d.ctaBanco) < 3) {
        Informa({TipoAviso::Advertencia, "Falta ingresar la cuenta de cargo en los datos de la empresa."});
        return 0;
    }
    // A letter in an account would reach the bank as part of the number.
    std::string malas;
    if (formato == kFmtBCI && !CuentaBancoValida(d.ctaBanco))
        malas += "\r\nCuenta de cargo de la empresa: " + d.ctaBanco;
    for (const FilaNomina& f : d.nomina->filas)
        if (f.Pagable() && !CuentaBancoValida(f.Cuenta())) malas += "\r\n" + f.nombre + ": " + f.Cuenta();
    if (!malas.empty()) {
        Informa({TipoAviso::Advertencia, "No se generó el archivo: estos números de cuenta tienen caracteres que no "
                                         "son dígitos ni separadores.\r\n" + malas});
        return 0;
    }
    const std::vector<std::string> excedidos = CamposExcedidos(formato, d);
    if (!excedidos.empty()) {
        std::string texto =
            "No se generó el archivo: estos datos no caben en el formato del banco y quedarían cortados.\r\n";
        for (const std::string& e : excedidos) texto += "\r\n" + e;
        Informa({TipoAviso::Advertencia, texto});
        return 0;
    }
    ArchivoBanco a;
    switch (formato) {
        case kFmtBCI: a = ArchivoBCI(d); break;
        case kFmtSantander: a = ArchivoSantander(d); break;
        case kFmtScotiabank: a = ArchivoScotia(d); break;
        case kFmtBancoChile: {
            d.numArchivo = NextNumNomina(d.hoy);
            if (d.numArchivo <= 0) {
                Informa({TipoAviso::Error, "No se pudo obtener el número del archivo para el Banco de Chile; no se "
                                           "generó el archivo.\r\n" + FraseFalla(DbSession.LastErr, DbSession.LastErrText)});
                return 0;
            }
            a = ArchivoBChile(d);
            break;
        }
        default: return 0;
    }
    for (const std::string& aviso : a.avisos) Informa({TipoAviso::Advertencia, aviso});
    // Nobody paid: no file, and a file of that name from before stays.
    if (a.empleados == 0) {
        Informa({TipoAviso::Advertencia, kSinCuenta});
        return 0;
    }
    if (formato == kFmtBancoChile) {
        if (!GrabaConConvenio(ctx, ruta, Utf8ToCp1252(a.texto), d.convenio, d.numArchivo)) return 0;
    } else if (!GrabaArchivoEntero(ruta, Utf8ToCp1252(a.texto))) {
        return 0;
    }
    return a.empleados;
}

}  // namespace qsr
