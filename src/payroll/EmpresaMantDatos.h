// The company's master row: reading it for the company window, the checks
// on a new company's RUT, the creation of a company (its row, its first
// month row, its own file with separate company files, the cost centres
// brought from the accounting program) and the saving of an edited one;
// and the company chooser's list with the normalisation of RUTs stored in
// their old dotted form.
//
// A creation is all or nothing: when any part fails, what was already
// written is removed again and the user is told, so no company is left
// without its month row or its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/EmpresaExt.h"

namespace qsr {

struct SesionUsuarioRecord;

// The company row as the company window edits it.  Texts are stored
// trimmed, an empty one as a single blank; DirecNro and DirecOfi as NULL
// when empty.
struct DatosEmpresa {
    int32_t Rut = 0;            // RUT number
    std::string RazonSoc;
    std::string Giro;
    std::string Direccion;
    std::string DirecNro;
    std::string DirecOfi;
    std::string Telefono;
    std::string Fax;
    std::string Email;
    std::string Web;
    int32_t RutRep = 0;         // 0: none (stored "0")
    std::string NomRep;
    std::string Region;         // the chosen region's text
    std::string Ciudad;         // stored names (read only, for the warning)
    std::string Comuna;
    int32_t CodRegion = -1;     // -1 nothing chosen, 0 the blank entry
    int32_t CodCiudad = -1;
    int32_t CodComuna = -1;
    std::string xdtConvenio;
    std::string CtaBanco;
    bool Vigente = true;        // Estado 0
    int32_t AnoMes = 0;         // first month
};

// Reads the company row; false when there is none.
bool LeeDatosEmpresa(int32_t idEmpresa, DatosEmpresa& d);

enum class RutEmpresa : uint8_t {
    Libre,
    MismoNombre,  // a company with this RUT and this name exists
    OtroNombre,   // a company with this RUT and another name exists
};
// The company already stored under a RUT (the first one created).
struct EmpresaExistente {
    int32_t id = 0;
    std::string razonSoc;
};
RutEmpresa BuscaRutEmpresa(int32_t rut, const std::string& razonSoc, EmpresaExistente* existente = nullptr);

// The refusal of a second company with a RUT already stored: the RUT is
// unique among the companies, so the clerk is told which company has it.
std::string MsgRutRepetido(int32_t rut, const EmpresaExistente& existente);

// Creates the company (refused, with nothing written, when its RUT is
// already stored): its row, its first month (open, family allowance by
// bracket), its own file with separate company files (which then is the
// session's database, as the opening expects) and the cost centres up to
// the first empty code.  Returns the new id, or 0 after the message when
// anything failed, with nothing left behind and the session's database as
// it was (after a commit whose answer never came, the message is its own
// words alone: the company may have been created).  The log records the
// creation, under the new company's id, as made by hand or brought from
// the program named by origen.
enum class OrigenEmpresa : uint8_t { Manual, Contabilidad, ProductoNR };
int32_t CreaEmpresa(const DatosEmpresa& d, const std::vector<CCostoExt>& ccostos,
                    OrigenEmpresa origen = OrigenEmpresa::Manual);

// The first month's accident insurer and Caja of a company created from a
// file: ids of Mutual (0: the ISL) and Cajas (0: none, stored NULL), rates
// as fractions.
struct MesInicialEmpresa {
    int32_t Seguro = 0;
    double PorcSeguro = 0;
    int32_t idCaja = 0;
    double PorcCaja = 0;
};
// CreaEmpresa for a run of many companies: no box is shown and no company
// is opened (with separate files the one open before is open again after);
// the row, its first month with the insurer and the Caja, and its own file
// land together or not at all.  Returns the new id, or 0 with error set.
int32_t CreaEmpresaLote(const DatosEmpresa& d, const MesInicialEmpresa& mes, std::string& error);

// Saves the edited company row; false after the database layer's message.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the row may have been stored.
bool ActualizaEmpresa(int32_t idEmpresa, const DatosEmpresa& d);

// Rewrites RUTs stored with a dash (old files) as their numbers; an empty
// or zero representative's RUT becomes NULL.  Returns the rows rewritten.
int32_t NormalizaRutEmpresas();

// The chooser's statement: the user's companies (all without the company
// filter), those matching the RUT (rutBuscado -1: none typed) or the words
// of the name when either is given, active or not, ordered by RUT or name.
std::string SqlListaEmpresas(const SesionUsuarioRecord& usuario, int32_t rutBuscado, const std::string& nombreBuscado,
                             bool noVigentes, bool ordenRut);

}  // namespace qsr
