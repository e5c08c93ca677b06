// Start-up and company-opening settings loaders, and the cheque layout.
#include "payroll/ConfigLoaders.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

// Filled by LoadCfgIni from the desktop's association for RTF files, with the user's [Config]
// overrides applied over it.
AsocRtf ExtRtf;
int16_t SelEmprPorRut = 0;
OpcVerRecord OpcVer;
// Stays 0 when the company's CONVBCO row is missing (ChkConvBco then creates it with code 0) or
// holds code 0.
int32_t ConvBco = 0;

namespace {

// The whole number a settings text starts with.  A number too large for
// the field reads as 0, like an absent key, rather than stopping the
// start-up or the company opening.
double NumeroIni(const std::string& texto, double minimo, double maximo) {
    // The value is rounded with nearbyint, so "12.6" becomes 13 under the default rounding mode.
    // The negated range test also sends NaN to 0, because every comparison with NaN is false.
    const double v = std::nearbyint(Val(texto));
    if (!(v >= minimo && v <= maximo)) return 0;
    return v;
}

int32_t LongIni(const std::string& texto) {
    return static_cast<int32_t>(NumeroIni(texto, std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max()));
}

// The text "70000" is outside the int16_t range, so it reads as 0 and never wraps to a negative
// field value.
int16_t IntIni(const std::string& texto) {
    return static_cast<int16_t>(NumeroIni(texto, std::numeric_limits<int16_t>::min(),
                                          std::numeric_limits<int16_t>::max()));
}

// The display options, in reading order.
enum class SeccionOpc { Sueldos, Libro, Opciones };
// campo is a pointer to one int16_t member of OpcVerRecord, which lets LoadOpcVer fill every
// option with a single loop. A new int16_t option needs both a field and an entry in the table
// below.
struct OpcionDef {
    SeccionOpc seccion;
    const char* clave;
    const char* defecto;
    int16_t OpcVerRecord::*campo;
};
// defecto is the text ReadIni returns when the key is absent. seccion picks the INI section: the
// company's salary section, the company's book section, or the shared "Opciones".
const OpcionDef kOpciones[] = {
    {SeccionOpc::Sueldos, "VerMinAtrasos", "1", &OpcVerRecord::VerMinAtrasos},
    {SeccionOpc::Sueldos, "VerHorasExtra100", "1", &OpcVerRecord::VerHorasExtra100},
    {SeccionOpc::Sueldos, "VerOtrasHorasExtra", "0", &OpcVerRecord::VerOtrasHorasExtra},
    {SeccionOpc::Sueldos, "VerDiasSemanales", "1", &OpcVerRecord::VerDiasSemanales},
    {SeccionOpc::Sueldos, "VerZona", "1", &OpcVerRecord::VerZona},
    {SeccionOpc::Sueldos, "FixNombre", "0", &OpcVerRecord::FixNombre},
    {SeccionOpc::Sueldos, "VerCCosto", "1", &OpcVerRecord::VerCCosto},
    {SeccionOpc::Sueldos, "VerSucursal", "1", &OpcVerRecord::VerSucursal},
    {SeccionOpc::Libro, "VerValNoTrab", "0", &OpcVerRecord::VerValNoTrab},
    {SeccionOpc::Libro, "VerHorasExtra", "1", &OpcVerRecord::VerHorasExtra},
    {SeccionOpc::Libro, "VerOtrosNoImp", "1", &OpcVerRecord::VerOtrosNoImp},
    {SeccionOpc::Libro, "VerRegAntiguo", "1", &OpcVerRecord::VerRegAntiguo},
    {SeccionOpc::Libro, "VerAnticipos", "1", &OpcVerRecord::VerAnticipos},
    {SeccionOpc::Libro, "VerPrestamos", "1", &OpcVerRecord::VerPrestamos},
    {SeccionOpc::Libro, "VerAPV", "1", &OpcVerRecord::VerAPV},
    {SeccionOpc::Libro, "VerSegCesantia", "1", &OpcVerRecord::VerSegCesantia},
    {SeccionOpc::Libro, "VerDepConv", "0", &OpcVerRecord::VerDepConv},
    {SeccionOpc::Libro, "VerTotDescuentos", "1", &OpcVerRecord::VerTotDescuentos},
    {SeccionOpc::Libro, "VerPrtmembrete", "1", &OpcVerRecord::VerPrtmembrete},
    {SeccionOpc::Libro, "VerOtrosDesc", "1", &OpcVerRecord::VerOtrosDesc},
    {SeccionOpc::Libro, "VerGratif", "1", &OpcVerRecord::VerGratif},
    {SeccionOpc::Libro, "VerMoviliz", "1", &OpcVerRecord::VerMoviliz},
    {SeccionOpc::Libro, "VerColac", "1", &OpcVerRecord::VerColac},
    {SeccionOpc::Libro, "VerOtrImpon", "1", &OpcVerRecord::VerOtrImpon},
    {SeccionOpc::Libro, "VerRebZona", "0", &OpcVerRecord::VerRebZona},
    {SeccionOpc::Libro, "VerCargo", "0", &OpcVerRecord::VerCargo},
    {SeccionOpc::Libro, "VerTPesado", "0", &OpcVerRecord::VerTPesado},
    {SeccionOpc::Libro, "VerAporteEmpr", "1", &OpcVerRecord::VerAporteEmpr},
    {SeccionOpc::Libro, "VerDiasLiq", "0", &OpcVerRecord::VerDiasLiq},
    {SeccionOpc::Libro, "VerAsigFam", "0", &OpcVerRecord::VerAsigFam},
    // The payroll book keeps this option too; without it here it would
    // start off at every company opening.
    {SeccionOpc::Libro, "VerBaseImpto", "0", &OpcVerRecord::VerBaseImpto},
    {SeccionOpc::Opciones, "VerNombAFPIsapre", "0", &OpcVerRecord::VerNombAFPIsapre},
};

// The DDE open commands of the known word processors, written for the
// user's reference; nothing reads them back.
const char* const kDdeOpen[][2] = {
    {"DDEOpen Word 2.0 Esp", "[ArchivoAbrir(\"%1\")]"},
    {"DDEOpen Word 2.0 Ing", "[FileOpen(\"%1\")]"},
    {"DDEOpen Word 6.0 Esp", "[REM_DDE_Direct][ArchivoAbrir(\"%1\")]"},
    {"DDEOpen Word 6.0 Ing", "[REM_DDE_Direct][FileOpen(\"%1\")]"},
    {"DDEOpen Word 97 Esp", "[REM _DDE_Direct][ArchivoAbrir(\"%1\")]"},
    {"DDEOpen Word 97 Ing", "[REM _DDE_Direct][FileOpen(\"%1\")]"},
};

}  // namespace

// The order matters: Asociado is set from the desktop's command before any user override, and
// DDEOpen and then Word are applied over the copy. A Word value also sets Ext to ".rtf", so the
// user's program replaces the desktop's for that extension.
void LoadCfgIni(const AsocRtf& asociacion) {
    ExtRtf = asociacion;
    // Asociado reflects only the desktop's association. It is worked out before [Config] Word can
    // fill OpenCmd.
    ExtRtf.Asociado = !asociacion.OpenCmd.empty();
    const std::string ddeOpen = ReadIni(IniFile, "Config", "DDEOpen", "");
    if (!ddeOpen.empty()) ExtRtf.DdeOpen = ddeOpen;
    const std::string word = ReadIni(IniFile, "Config", "Word", "");
    if (!word.empty()) {
        ExtRtf.OpenCmd = ComandoProcesador(word);
        ExtRtf.Ext = ".rtf";
    } else if (ExtRtf.OpenCmd.empty()) {
        // Neither the desktop nor the clerk names a program: the desktop's
        // settings or the menu item can, so the text names neither system.
        Informa({TipoAviso::Advertencia,
                 "Falta definir un procesador de texto para abrir los archivos con extensión RTF.\r\n"
                 "Esto es necesario para ver los contratos, certificados de vacaciones, etc."});
    }
    // "Calc.exe" is used when the key is absent.
    CfgCalc = ReadIni(IniFile, "Config", "Calc", "Calc.exe");
    SelEmprPorRut = IntIni(ReadIni(IniFile, "Config", "SelEmprPorRut", "0"));

    // One rewrite of the file, and none when every value already stands
    // there (an ordinary start).
    std::vector<IniValue> escribe;
    // Six reference pairs and the program folder are gathered first, so WriteIniValues receives
    // them all in one call.
    for (const auto& dde : kDdeOpen) escribe.push_back({"Opciones para DDEOpen", dde[0], dde[1]});
    escribe.push_back({"Config", "Path", QelEnv.AppDir});
    WriteIniValues(IniFile, escribe);
}

std::string ComandoProcesador(const std::string& word) {
    // Returned unchanged: a value with no blank or tab, a value that already starts with a quote,
    // and an empty value (find_first_of finds nothing, so front() is never reached).
    if (word.find_first_of(" \t") == std::string::npos || word.front() == '"') return word;
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path return false instead of throwing.
    // A hand-written line such as a program followed by "/n" names no file and is left as it is.
    if (!std::filesystem::is_regular_file(word, ec)) return word;
    return "\"" + word + "\"";
}

void LoadOpcVer(const PayrollContext& ctx) {
    // The RUT number names both per-company sections. For example, Rut 76543210 gives
    // "Opt-Su-76543210" and "Opt-LR-76543210".
    const std::string rut = std::to_string(ctx.empresa.Rut);
    OpcVerRecord o;
    for (const OpcionDef& d : kOpciones) {
        std::string seccion = "Opciones";
        if (d.seccion == SeccionOpc::Sueldos) seccion = "Opt-Su-" + rut;
        if (d.seccion == SeccionOpc::Libro) seccion = "Opt-LR-" + rut;
        // Every table entry is read, so each int16_t field of o is overwritten with the stored
        // value, or with the table's default when the key is absent.
        o.*d.campo = IntIni(ReadIni(IniFile, seccion, d.clave, d.defecto));
    }
    // OrdCC is a bool and so cannot go through the int16_t table. Any non-zero number in the book
    // section turns it on.
    o.OrdCC = IntIni(ReadIni(IniFile, "Opt-LR-" + rut, "OrdCC", "0")) != 0;
    // OpcVer is assigned only after every key has been read, so it changes all at once.
    OpcVer = o;
}

void ChkConvBco(const PayrollContext& ctx) {
    // EmprSeparadas selects which parameter table holds the company's settings rows.
    const std::string tabla = EmprSeparadas ? "ParamEmp" : "Param";
    const std::string emp = std::to_string(ctx.empresa.idEmpresa);
    bool hay = false;
    int32_t numero = 0;
    {
        Consulta q("SELECT Tipo, Codigo, Valor FROM " + tabla + " WHERE idEmpresa=" + emp);
        // The company's rows are filtered here after trimming blanks, so a padded "CONVBCO" still
        // matches. When several rows match, the last one read sets the number.
        for (; !q.Eof(); q.MoveNext()) {
            if (TrimBlanks(q.Txt("Tipo")) != "CONVBCO") continue;
            hay = true;
            numero = q.Lng("Codigo");
        }
    }
    ConvBco = numero;
    // The row is inserted only when none was found. Its code is 0, which agrees with the ConvBco
    // just set.
    if (!hay) ExecSql(DbSession.Db, "INSERT INTO " + tabla + " ( idEmpresa, Tipo, Codigo ) VALUES (" + emp + ", 'CONVBCO', 0)");
}

void LogCfg() {
    DbgLog("Cfg=" + CfgFile);
}

void LeeCfgCheque(ChequeLayout& c) {
    // When conActual is true, the field's current value, as text, is the fallback. For example,
    // AlturaCheque 4400 with no "Altura" key reads "4400" back and stays 4400.
    auto num = [](const char* clave, int32_t actual, bool conActual) {
        return LongIni(ReadIni(IniFile, "Cheques", clave, conActual ? std::to_string(actual) : std::string()));
    };
    auto n = [&num](const char* clave) { return num(clave, 0, false); };
    // A flag is on for any non-zero number: "2" turns it on just as "1" does.
    auto flag = [&n](const char* clave) { return n(clave) != 0; };

    // Only the four edges (Altura, BordeIzq and their PCont twins) keep their value when the key
    // is absent. Every other key falls back with no current value.
    c.AlturaCheque = num("Altura", c.AlturaCheque, true);
    c.BordeIzqCheque = num("BordeIzq", c.BordeIzqCheque, true);
    c.BajarValDig = n("BajarValDig");
    c.MoverValDig = n("MoverValDig");
    c.BajarFecha = n("BajarFecha");
    c.MoverFecha = n("MoverFecha");
    c.Omitir2DigAno = flag("Omitir2DigAno");
    c.MoverAno = n("MoverAno");
    c.BajarOrdenDe = n("BajarOrdenDe");
    c.MoverOrdenDe = n("MoverOrdenDe");
    c.BorrarALaOrden = flag("BorrarOrden");
    c.BorrarAlPortador = flag("BorrarPortador");
    c.BajarLaSuma = n("BajarLaSuma");
    c.MoverLaSuma = n("MoverLaSuma");
    // The continuous-form keys are the letter-sheet names with a "PCont-" prefix, except the two
    // edges, which have their own names.
    c.BordeSuperiorPCont = num("PCont-BordeSup", c.BordeSuperiorPCont, true);
    c.BordeIzqChequePCont = num("PCont-BordeIzq", c.BordeIzqChequePCont, true);
    c.BajarValDigPCont = n("PCont-BajarValDig");
    c.MoverValDigPCont = n("PCont-MoverValDig");
    c.BajarFechaPCont = n("PCont-BajarFecha");
    c.MoverFechaPCont = n("PCont-MoverFecha");
    c.Omitir2DigAnoPCont = flag("PCont-Omitir2DigAno");
    c.MoverAnoPCont = n("PCont-MoverAno");
    c.BajarOrdenDePCont = n("PCont-BajarOrdenDe");
    c.MoverOrdenDePCont = n("PCont-MoverOrdenDe");
    c.BorrarALaOrdenPCont = flag("PCont-BorrarOrden");
    c.BorrarAlPortadorPCont = flag("PCont-BorrarPortador");
    c.BajarLaSumaPCont = n("PCont-BajarLaSuma");
    c.MoverLaSumaPCont = n("PCont-MoverLaSuma");
}

}  // namespace qsr
