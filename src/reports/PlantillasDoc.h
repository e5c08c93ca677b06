// The registry of document templates: for each template a name, a document
// kind and its RTF file.  The general list (TipoDoc) serves every company;
// a company's own list (TipoDocEmp) has its files in the company's
// subfolder of the template folder.  The template list window edits them;
// the document dialog lists the templates of one kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

// Document kinds 1 to 7; index 0 is empty.
inline constexpr std::array<const char*, 8> kTipoDocRTFNombre = {
    "",
    "Contrato",
    "Finiquito",
    "Certificado de Vacaciones",
    "Certificado de Antiguedad",
    "Certificado de Anticipo",
    "Certificado de Prestamo",
    "Otros Documentos",
};
std::string TipoDocRTFNombre(int32_t tipo);

// The sample templates a new database lists ("Contrato DEMO" in
// "Contrato.rtf", ...): when archivo is one of them (any case) and the
// common templates folder carpeta lacks it, a sample document with the
// merge fields of its kind is written there, so that what the document
// dialog offers opens.  0, also for any other file, or the errno of a
// write that failed.
int32_t AseguraPlantillaDemo(const std::string& carpeta, const std::string& archivo);

struct PlantillaDocFila {
    int32_t id = 0;  // idTipoDoc; 0 for a row not stored yet
    std::string nombre;
    std::string archivo;  // FileRTF, without folder
    int32_t tipo = 0;     // TipoDocRTF
    char estado = ' ';    // ' ' unchanged, 'I' new, 'U' changed, 'D' deleted
};

// The templates of a kind (0: every kind) that name a file, by name; of
// the open company's own list with deEmpresa.
std::vector<PlantillaDocFila> PlantillasConArchivo(const PayrollContext& ctx, bool deEmpresa, int32_t tipo);
// The whole list, by kind and name, for editing.
std::vector<PlantillaDocFila> LeePlantillasDoc(const PayrollContext& ctx, bool deEmpresa);
// The longest file name the list stores.
int32_t LargoMaxArchivoPlantilla(bool deEmpresa);

// Only a user with PrivUsuarios edits the lists.
bool PuedeEditarPlantillas(const PayrollContext& ctx);

// The first row the save would refuse, with its message, after giving
// each file name without an extension ".RTF": a changed row (name not
// empty) without file name, with an extension other than .RTF, or whose
// file is not in the template folder.  -1 when all pass.
struct FallaPlantilla {
    int32_t fila = -1;
    std::string mensaje;
};
FallaPlantilla ChequeaPlantillasDoc(const PayrollContext& ctx, bool deEmpresa, std::vector<PlantillaDocFila>& filas);

// Writes the new, changed and deleted rows (names not empty; deleted rows
// that were stored) in one transaction; false, with nothing written, when
// a statement fails or the user lacks the privilege (error says why).
bool GrabaPlantillasDoc(const PayrollContext& ctx, bool deEmpresa, const std::vector<PlantillaDocFila>& filas,
                        std::string& error);

}  // namespace qsr
