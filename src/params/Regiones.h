// Chile's regions, provinces and communes (common tables Regiones, Ciudades
// and Comunas) with the codes other records and the outside files carry:
// the commune's own code, the labour directorate's code of the electronic
// payroll book (CodDT) and of the bulk-contract file (CodDT2).  Parents are
// linked by code; codes and names are unique over a whole table.  Here live
// the reading of one level, the duplicate test, the checks before a save
// and the save in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

enum class NivelGeo : uint8_t { Regiones = 0, Provincias = 1, Comunas = 2 };

struct DefNivelGeo {
    const char* tabla;
    const char* campoCod;
    const char* campoNombre;
    const char* campoId;
    const char* campoPadre;   // the parent's code column; nullptr for regions
    const char* clase;        // "Región", "Ciudad", "Comuna" (in the repeated-row message)
    const char* titulo;       // the grid's heading: "Regiones", "Provincias", "Comunas"
    int32_t largoNombre;
    int32_t largoCod;
};
const DefNivelGeo& DefNivel(NivelGeo nivel);

struct FilaGeo {
    std::string nombre;
    int32_t codigo = 0;
    int32_t codDT = 0;    // communes only
    int32_t codDT2 = 0;
    int32_t id = 0;       // 0: not stored yet
    char estado = 0;      // 'I' new, 'U' changed, 0 untouched
};

// The rows of a level: every region; the provinces of a region; the
// communes of a province, or of a whole region when provincia is 0.
// Ordered by name.  A query that cannot be read raises QsrError.
// With cargadas, the level's rows as stored are kept first, for the save's
// check.
std::vector<FilaGeo> LeeNivelGeo(NivelGeo nivel, int32_t codRegion, int32_t codProvincia,
                                 FilasCargadas* cargadas = nullptr);

// The stored row, other than the row id, that has the code or the name;
// "" when there is none, else the warning that names it.
std::string BuscaRepetidoGeo(NivelGeo nivel, int32_t id, int32_t codigo, const std::string& nombre);

// The first row a save would be refused for: a new province or commune
// without its parent (codPadre 0 or below), or two rows of the grid with one
// name or one code (which the stored-row test cannot see while neither is
// stored).  -1 when every row may be written; mensaje names the row.
int32_t ChequeaNivelGeo(NivelGeo nivel, const std::vector<FilaGeo>& filas, int32_t codPadre, std::string& mensaje);

// Writes the marked rows in one transaction (new ones under codPadre), then
// writes the keys of new rows back and clears every state.  False when
// something failed: nothing was written, the rows keep their states, no box
// of the database's was shown, and causa (when given) has why in the
// clerk's words.
// With cargadas, a changed row another user changed or deleted since, or a
// code or name another user gave a row since, throws FilaCambiada and
// nothing is written; a save that went through leaves in cargadas the rows
// it wrote, for the next save.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaNivelGeo(const DbRef& db, NivelGeo nivel, std::vector<FilaGeo>& filas, int32_t codPadre,
                   FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

}  // namespace qsr
