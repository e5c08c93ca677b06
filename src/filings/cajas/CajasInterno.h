// Internal to the Caja files: the run every writer shares (folder, month
// query, one worker at a time, the file written whole, closing messages)
// and the reading of a worker's row.  No other module includes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filings/GenPrevired.h"
#include "filings/cajas/CajasComun.h"
#include "payroll/SqlLiq.h"

namespace qsr {

struct PayrollContext;

namespace cajas {

// A worker's row of the month query as the writers read it.
class FilaTrabajador {
public:
    FilaTrabajador(const PayrollContext& ctx, const Consulta& q, ObservacionesSink& obs);

    std::string Txt(const char* col) const { return q_.Txt(col); }
    double Dbl(const char* col) const { return q_.Dbl(col); }
    int32_t Lng(const char* col) const { return q_.Lng(col); }
    bool IsNull(const char* col) const { return q_.IsNull(col); }
    // An amount as the files write it: digits, a leading minus, a fraction
    // with "," whatever the machine's locale.
    std::string Monto(const char* col) const;
    // A code's leading number (0 for an empty or non-numeric code).
    double ValCod(const char* col) const;

    // RUT number followed by its check digit.
    std::string RutConDigito() const;
    // First 30 characters of the given names, and of "paternal maternal".
    std::string Nombres() const;
    std::string Apellidos() const;
    // "M", "F" or empty.
    std::string Sexo() const;
    // The branch: the cost centre's first 6 characters or "CASMAT".
    std::string Sucursal(bool incluirCCostos) const;
    // Fields 1 to 7 both Cajas open a worker's record with: month, RUT,
    // names, surnames, sex, branch and pension institution ("IPS", the AFP's
    // Previred code, or "SIP"), observing an AFP without its code.
    void Identidad(int32_t anoMes, bool incluirCCostos, std::string* campos);

    // An observation that leaves the worker out.
    void Observa(const std::string& texto);
    // A remark on what the file could not carry; the worker stays in.
    void Advierte(const std::string& texto);
    bool Valido() const { return valido_; }
    const std::string& Nombre() const { return nombre_; }

private:
    const Consulta& q_;
    ObservacionesSink& obs_;
    std::string nombre_;
    bool valido_ = true;
};

// One file: the folder is made, every row of the month query goes to
// porTrabajador (which appends the worker's lines, already joined, to
// lineas and returns whether the worker was written), the file is written
// whole in Windows-1252 with CRLF ends, and the closing message is shown:
// kSinInformacion without rows, else mensajeOk, two line breaks and the
// path.  A row that cannot be read leaves its worker out with the reason;
// a month that cannot be read stops the file, the previous one kept.
using PorTrabajador = std::function<bool(FilaTrabajador& t, std::vector<std::string>& lineas)>;
ResultadoCaja CorreArchivoCaja(PayrollContext& ctx, const std::string& carpeta, const std::string& ruta,
                               const std::string& sql, const DbParams& params, ObservacionesSink& obs,
                               const std::string& mensajeOk, const PorTrabajador& porTrabajador);

}  // namespace cajas
}  // namespace qsr
