// The month's salary advances without a window: the load of the advances
// grid, the day an advance was handed over, the statements that write a
// row, the cash the month's advances need (each split on its own into
// notes and coins), the advance certificate's fields and the certificate
// files of a month (one per advance, merged from a template).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monthly/EntradaMensual.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/CamposDoc.h"
#include "payslips/Efectivo.h"

namespace qsr {

struct PayrollContext;

// idAnticip, idEmpl, AnoMes, Descrip, Dia, Monto, RUT and Nombre of the
// month's advances (the previous month's when copying), by employee, day
// and key.
std::string SqlAnticipos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

// The day falls in the month (0, 31 of a 30-day month and 29 February of a
// common year do not).
bool DiaValido(int32_t ano, int32_t mes, int32_t dia);

struct FilaAnticipo {
    int32_t idEmpl = 0;
    std::string Descrip;
    int32_t Dia = 0;
    double Monto = 0;
};
SentenciaGrilla InsertaAnticipo(int32_t idEmpresa, int32_t anoMes, const FilaAnticipo& a);
SentenciaGrilla ActualizaAnticipo(int32_t idEmpresa, int32_t idAnticip, const FilaAnticipo& a);

// An advance of the grid as the cash breakdown sees it.
struct MontoAnticipo {
    std::string montoTexto;  // "Monto ($)" as shown
    bool borrado = false;    // marked deleted: not paid
};
// The notes and coins: each amount rounded to pesos (a half to the even
// peso) and split on its own, largest denomination first; deleted rows
// count nothing.
CantEfectivo EfectivoAnticipos(const std::vector<MontoAnticipo>& montos);

// Empties every field's value, then sets "<fecha>" (the day the advance was
// handed over, "5 de Junio de 2019"), "<descrip>" (without its leading "@"
// tag), "<monto>" as shown and "<txmonto>" (the amount in words and
// " pesos").
void SetCamposAnticipo(int32_t ano, int32_t mes, int32_t dia, const std::string& descrip,
                       const std::string& montoTexto, TablaCamposDoc& t = CamposDoc);

// The descriptions of the month's advances, for the document dialog's list.
std::string SqlDescripAnticipos(int32_t idEmpresa, int32_t anoMes);

// ---- certificate files ----
// An advance of the grid for its file: the grid row names the file.
struct CertAnticipo {
    int32_t fila = 0;
    int32_t idEmpl = 0;
    std::string rut;  // as shown ("12.345.678-5")
    std::string descrip;
    int32_t dia = 0;
    std::string montoTexto;
};
// The folder of a month's files: <work folder>/Certific/<company RUT>/<yyyy-mm>.
std::string CarpetaCertAnticipos(int32_t rutEmpresa, int32_t anoMes);
// "An_" + the employee's RUT number + "_" + the grid row + ".doc".
std::string ArchivoCertAnticipo(const CertAnticipo& a);
// The folder of the document templates: "Planillas" under the work folder,
// or for the company's own templates its subfolder named after the
// company's RUT number (with a trailing "/").
std::string CarpetaPlantillas(const PayrollContext& ctx, bool deEmpresa);
// The template file of a document id: a company template (in the company's
// own folder of "Planillas") or a common one; "" when it has no row.
std::string PlantillaDoc(const PayrollContext& ctx, int32_t idTipoDoc, bool deEmpresa);

struct ResultadoCertAnticipos {
    int32_t archivos = 0;
    std::string carpeta;
    bool ok = true;
};
// Writes one file per advance, from the first row down to the first one
// without an employee, skipping those whose description differs from
// descripcion (all of them when it is the marker "\r*"): the advance's
// fields and the employee's, merged into the template.  A folder that
// cannot be made or a failed merge ends the walk (told); the files already
// written stay.
ResultadoCertAnticipos GenCertAnticipos(PayrollContext& ctx, int32_t anoMes, const std::string& plantilla,
                                        const std::string& descripcion, const std::vector<CertAnticipo>& filas);
inline constexpr const char* kTodasLasDescripciones = "\r*";

}  // namespace qsr
