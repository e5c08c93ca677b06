// The company options as data: one entry per option row of Param (its key,
// how the row keeps the setting, the default of a row created for a company
// that lacks it, the member of EmpConfigRecord it fills) and the check box
// of the options window that shows it.  The loader (EmpConfig.cpp), the save
// of the options window and its check boxes all walk this one table, so an
// option added here is read, created, shown and written everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/EmpConfig.h"

namespace qsr {

// How an option row keeps its setting.
enum class FormaOpcion : uint8_t {
    Codigo,      // a flag (0 off, anything else on) or a number in Codigo
    ValidaRut,   // Codigo always 1: the RUT check digit is always validated
    Encabezado,  // Codigo the header layout 0 to 3, Valor the logo file
    Firma,       // Codigo the signature flag, Valor "X;Y;file"
    Config,      // one of the CONFIG rows, told apart by Codigo, the setting in Valor
};

// The options window's tabs.
enum class PestanaOpcion : uint8_t { General, Formato };

struct OpcionDef {
    const char* tipo;      // Param.Tipo
    FormaOpcion forma;
    int32_t codigo;        // Config: the row's Codigo; otherwise the Codigo of a created row
    const char* valor;     // Valor of a created row (Config: the default setting)
    // The member the option fills; one of them is set (none for the
    // rows with a form of their own).
    int16_t EmpConfigRecord::*entero = nullptr;
    uint8_t EmpConfigRecord::*byte = nullptr;
    bool EmpConfigRecord::*marca = nullptr;
    std::string EmpConfigRecord::*texto = nullptr;
    // The check box of the options window; nullptr: none (or a control of
    // its own, such as the footer's text box).
    const char* control = nullptr;
    const char* caption = nullptr;
    const char* tip = nullptr;
    PestanaOpcion pestana = PestanaOpcion::General;
    bool inverso = false;  // the box shows the opposite of the stored flag
    uint8_t grupo = 0;     // checking a box unchecks the other boxes of its group (0: none)
};

// Every option row, in the order a company's missing rows are created.
const std::vector<OpcionDef>& TablaOpciones();
// The entry of a key (and CONFIG row), nullptr when there is none.
const OpcionDef* BuscaOpcion(const std::string& tipo, int32_t codigoConfig = 0);

// The member's value as the row's Codigo: flags 0 or 1, numbers as they are.
int32_t CodigoOpcion(const EmpConfigRecord& cfg, const OpcionDef& o);
// Sets the member from a stored Codigo (any value but 0 turns a flag on).
void PonCodigoOpcion(EmpConfigRecord& cfg, const OpcionDef& o, int32_t codigo);

// The signature row's Valor: X, ";", Y, ";", the file; the positions with
// "." as decimal mark whatever the locale, as short as they read back.
std::string ValorFirma(const EmpConfigRecord& cfg);
// Reads a signature Valor into the record; one that is not three parts
// clears position and file (no other company's signature stays in use).
void LeeValorFirma(EmpConfigRecord& cfg, const std::string& valor);

// The Valor a save writes for a row whose setting lives in Valor (header,
// signature and CONFIG rows); a text left empty is stored as one blank, as
// the rows have always held it.
std::string ValorOpcion(const EmpConfigRecord& cfg, const OpcionDef& o);

}  // namespace qsr
