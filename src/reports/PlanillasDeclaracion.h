// The month's declaration workbooks of a pension fund (AFP, with or without
// payment) and of a private health insurer (Isapre): a template of the
// folder "Planillas" under the work folder is filled through its defined
// names (company block and institution on the sheet "Resumen", one row per
// employee on the pages "Resumen" (5 rows), "Detalle", "Detalle1", ... (20
// rows each)), saved as "Declarac/<company RUT>/<prefix><institution>_<yyyymm>.xlsx"
// and opened with the program the desktop names for spreadsheets.
//
// The base templates are written by the program when they are missing; an
// institution's own template named "x.xls" is looked for as "x.xlsx".  The
// new workbook is written beside the old one and renamed into place: a
// failed save is reported, keeps the previous output and opens nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;

enum class FormaPlanilla : int32_t { Afp = 0, AfpNoPago = 1, Isapre = 2 };

struct InstitucionPlanilla {
    std::string nombre;     // as listed
    int32_t id = 0;
    std::string archivo;    // its own template with payment (AFP) or its only one (Isapre)
    std::string archivoNP;  // AFP: its own template without payment
};

// The pension funds the month's employee snapshots name, by name.
std::vector<InstitucionPlanilla> AfpsPlanilla(const PayrollContext& ctx, const DbRef& db, int32_t anoMes);
// The insurers but FONASA that the month's health plans name, by name.
std::vector<InstitucionPlanilla> IsapresPlanilla(const PayrollContext& ctx, const DbRef& db, int32_t anoMes);

// The template folder and the company's declaration folder (no trailing "/").
std::string CarpetaPlanillas();
std::string CarpetaDeclaracion(int32_t rutEmpresa);
// The base template of a form ("PlanillaBaseAFP.xlsx", ...).
std::string PlantillaBase(FormaPlanilla forma);
// Writes the missing base templates (each takes 5 + 20 x 4 employees).
// 0 when all are there; else the error number of the first that failed.
int32_t AseguraPlantillasBase();
// The output file's name (no folder): prefix, the cleaned institution name
// ("_" when nothing is left, or only dots), "_", the month, ".xlsx".
std::string NombreDeclaracion(FormaPlanilla forma, const std::string& institucion, int32_t anoMes);
// The seconds to wait for the program that shows the result: the INI's
// text rounded, 5 when it is no number or outside 5 to 60.
int32_t EsperaPlanilla(const std::string& texto);

// What a generation did.
struct ResultadoDeclaracion {
    bool guardada = false;     // the workbook was saved (and then opened)
    std::string salida;        // the output path, once formed
    int32_t empleados = 0;     // employees written
};

// Runs one generation with its messages.  muestraSalida receives the output
// path before the employees are read (the window's box).
ResultadoDeclaracion GeneraDeclaracion(PayrollContext& ctx, const DbRef& db, FormaPlanilla forma,
                                       const InstitucionPlanilla& inst, int32_t anoMes,
                                       const std::function<void(const std::string&)>& muestraSalida = {});

}  // namespace qsr
