// User settings brought into process-wide values: at start-up the program
// that opens RTF documents (with the user's overrides), the calculator and
// the company-list order; at each company opening the display options of
// the salary grid, the payroll book and the payroll sheet, and the Banco de
// Chile agreement number; and the cheque layout that the cheque printer
// holds.  Everything comes from the program's INI file (IniFile) except the
// agreement number, which is a settings row of the company.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// How merged RTF documents are opened: the desktop's association for the
// extension, or the word processor the user named.
struct AsocRtf {
    std::string Ext;      // extension the association is for
    std::string OpenCmd;  // command line of the program that opens the file
    std::string DdeOpen;  // DDE text of the open verb ("%1" stands for the file)
    bool Asociado = false;  // the desktop has a program for the extension
};

// ---- values set by LoadCfgIni (and CfgCalc, common/Archivos.h) ----
extern AsocRtf ExtRtf;
extern int16_t SelEmprPorRut;  // not 0: the company list is sorted by RUT

// ---- values set by LoadOpcVer (0 or 1 as stored; OrdCC any non-zero) ----
struct OpcVerRecord {
    // salary grid, section "Opt-Su-" + RUT
    int16_t VerMinAtrasos = 1;
    int16_t VerHorasExtra100 = 1;
    int16_t VerOtrasHorasExtra = 0;
    int16_t VerDiasSemanales = 1;
    int16_t VerZona = 1;
    int16_t FixNombre = 0;
    int16_t VerCCosto = 1;
    int16_t VerSucursal = 1;
    // payroll book, section "Opt-LR-" + RUT
    int16_t VerValNoTrab = 0;
    int16_t VerHorasExtra = 1;
    int16_t VerOtrosNoImp = 1;
    int16_t VerRegAntiguo = 1;
    int16_t VerAnticipos = 1;
    int16_t VerPrestamos = 1;
    int16_t VerAPV = 1;
    int16_t VerSegCesantia = 1;
    int16_t VerDepConv = 0;
    int16_t VerTotDescuentos = 1;
    int16_t VerPrtmembrete = 1;
    int16_t VerOtrosDesc = 1;
    int16_t VerGratif = 1;
    int16_t VerMoviliz = 1;
    int16_t VerColac = 1;
    int16_t VerOtrImpon = 1;
    int16_t VerRebZona = 0;
    int16_t VerCargo = 0;
    int16_t VerTPesado = 0;
    int16_t VerAporteEmpr = 1;
    int16_t VerDiasLiq = 0;
    int16_t VerAsigFam = 0;
    int16_t VerBaseImpto = 0;
    bool OrdCC = false;
    // monthly payroll sheet, section "Opciones" (all companies)
    int16_t VerNombAFPIsapre = 0;
};
extern OpcVerRecord OpcVer;

// ---- value set by ChkConvBco ----
extern int32_t ConvBco;  // the open company's Banco de Chile agreement number

// Start-up: takes the association the desktop has for ".rtf" and applies
// [Config] DDEOpen and Word over it (warning when no program opens RTF
// files), writes the reference section "Opciones para DDEOpen", reads Calc
// into CfgCalc and SelEmprPorRut, and records the program folder in
// [Config] Path when it differs.
void LoadCfgIni(const AsocRtf& asociacion);
// The command line that starts the word processor a [Config] Word value
// names.  The menu item stores the program's path as it is; a path holding
// blanks is quoted so that it stays one argument.  A value that names no
// file (a command line written by hand, with its own arguments or quotes)
// stands as it is.
std::string ComandoProcesador(const std::string& word);
// Company opening: the display options of the open company (its RUT number
// names two sections) and the shared "Opciones".
void LoadOpcVer(const PayrollContext& ctx);
// Company opening: reads the company's "CONVBCO" settings row into ConvBco,
// creating the row (code 0) when the company has none.
void ChkConvBco(const PayrollContext& ctx);
// Start-up: "Cfg=" and the configuration file's path to the trace.
void LogCfg();

// ---- the cheque layout (section "Cheques"), in twips ----
// The letter-sheet values and their "PCont" twins for continuous forms.
// The four edges start at the cheque printer's own defaults.
struct ChequeLayout {
    int32_t AlturaCheque = 4400;
    int32_t BordeIzqCheque = 2930;
    bool BorrarALaOrden = false;
    bool BorrarAlPortador = false;
    int32_t BordeIzqChequePCont = 3119;
    int32_t BordeSuperiorPCont = 0;
    bool BorrarALaOrdenPCont = false;
    bool BorrarAlPortadorPCont = false;
    int32_t BajarValDig = 0;
    int32_t MoverValDig = 0;
    int32_t BajarFecha = 0;
    int32_t MoverFecha = 0;
    bool Omitir2DigAno = false;
    int32_t MoverAno = 0;
    int32_t BajarOrdenDe = 0;
    int32_t MoverOrdenDe = 0;
    int32_t BajarLaSuma = 0;
    int32_t MoverLaSuma = 0;
    int32_t BajarValDigPCont = 0;
    int32_t MoverValDigPCont = 0;
    int32_t BajarFechaPCont = 0;
    int32_t MoverFechaPCont = 0;
    bool Omitir2DigAnoPCont = false;
    int32_t MoverAnoPCont = 0;
    int32_t BajarOrdenDePCont = 0;
    int32_t MoverOrdenDePCont = 0;
    int32_t BajarLaSumaPCont = 0;
    int32_t MoverLaSumaPCont = 0;
};

// Reads every layout key of both paper types into the layout: the four
// edges keep their current value when their key is absent, every other
// absent key gives 0 or off.  A value is the whole number its text starts
// with; a flag is on when that number is not 0.
void LeeCfgCheque(ChequeLayout& c);

}  // namespace qsr
