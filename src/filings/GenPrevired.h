// The month's contribution file for Previred and its labour-directorate
// twin: every stored payslip of the month (of a cost centre, when one is
// chosen) becomes one or more lines of 105 fields, the worker's own line
// and lines for further movements, savings contracts, Cajas and a Law
// 21.227 suspension, ordered and typed as Previred reads them.  The
// directorate's file is the same lines with the worker's total earnings as
// a 106th field.
//
// Workers that fail a check are left out of the file and listed in the
// observations ("Adv" rows and the rows said to warn leave the worker in).
// Notices go through the message sink's Informa, the one question (an
// employer's salary below the minimum's SIS) through Confirma.  Nothing here
// writes the database.  The file is written in Windows-1252 with CRLF line
// ends under a temporary name beside it and takes the final name only when
// complete, so a failed run leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"

namespace qsr {

struct PayrollContext;

enum class ReceptorArchivo {
    Previred,    // "PREVIRED": folder Previred, ".txt"
    DTrabajo,    // "DT": folder DTrabajo, ".csv", total earnings appended
};

struct OpcionesPrevired {
    int32_t anoMes = 0;             // yyyymm of the file
    ReceptorArchivo receptor = ReceptorArchivo::Previred;
    // The chosen cost centre: above 0 one centre, -2 the salary rows without
    // one, -1 all (those the user may see).
    int32_t idCCosto = -1;
    // The text the cost-centre list shows for the chosen centre ("code -
    // description"); its code goes into the file name.
    std::string textoCCosto;
    bool incluirCCostos = true;     // "Incluir Centros de Costo": field 105
    bool nombreConRut = true;       // file name from the company's RUT, else its name
    // Folder that holds Previred/ and DTrabajo/; empty: the work folder.
    std::string carpetaBase;
};

// One row of the observations: the worker (display name in title case) and
// the remark.
struct Observacion {
    std::string empleado;
    std::string observacion;
};

// Where the generator lists its observations (the window's grid).
class ObservacionesSink {
public:
    virtual ~ObservacionesSink() = default;
    virtual void Limpia() = 0;
    virtual void Agrega(const std::string& empleado, const std::string& observacion) = 0;
};

// Observations kept in a list (tests, batch runs, the window before it fills
// its grid).
class ListaObservaciones : public ObservacionesSink {
public:
    std::vector<Observacion> filas;
    void Limpia() override { filas.clear(); }
    void Agrega(const std::string& empleado, const std::string& observacion) override {
        filas.push_back({empleado, observacion});
    }
};

struct ResultadoArchivo {
    bool ok = false;                 // the file was written
    int32_t lineas = 0;              // lines written
    int32_t trabajadores = 0;        // workers read (private-roll ones not counted)
    int32_t noAgregados = 0;         // workers left out by a check
    int32_t ley21227 = 0;            // workers with a Law 21.227 movement
    std::string ruta;                // full path of the file
    // Every notice shown during the run, in order, as the message sink was
    // given it (already shown: the window need not show them again).
    std::vector<Aviso> avisos;
};

// The month's folder and the file's full path: <base>/Previred/yyyy-mm/ (or
// DTrabajo), the company's RUT number or name, "_Gratif" for the
// differences file, "_" and the cost centre's code when one is chosen, "_"
// and yyyymm, ".txt" (".csv" for the directorate); the name cleaned of the
// characters a file name cannot hold.
std::string CarpetaPrevired(const OpcionesPrevired& op);
std::string RutaArchivoPrevired(const PayrollContext& ctx, const OpcionesPrevired& op, bool bGratif);

// Writes the month's file of the open company.  ok is false when a check
// before the run stops it (missing Caja or mutual code, family allowance not
// by bracket, month without UF) or the file cannot be written; the reason
// was told through the message sink.
ResultadoArchivo GenFilePrevired(PayrollContext& ctx, const OpcionesPrevired& op, ObservacionesSink& obs);

}  // namespace qsr
