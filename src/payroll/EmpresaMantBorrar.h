// Deleting a company with all its data: every row that carries its company
// id in the open database (every table of the schema that the file holds,
// Empresas last) and, with separate company files, the company's own file.
// The rows go in one transaction and the file only once they are gone, so
// a failure leaves the company whole.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct EmpresaBorrar {
    int32_t idEmpresa = 0;
    int32_t rut = 0;        // RUT number
    std::string nombre;     // title case
    std::string archivo;    // the company's own file (separate files), full path
};

// The company's row; false when it has none.
bool LeeEmpresaBorrar(int32_t idEmpresa, EmpresaBorrar& e);

// Employees of the company, read from its own file with separate company
// files; 0 when they cannot be counted.
int32_t CuentaEmpleadosEmpresa(const EmpresaBorrar& e);

enum class ResultadoBorrar : uint8_t {
    Ok,
    OkArchivoQueda,  // rows deleted, but the company's file could not be removed
    Fallo,           // nothing deleted
    // The commit of the rows was sent and its answer never came: the
    // company may be gone or whole (error holds the words that say so);
    // its file, if it has one, is kept.
    Incierto,
};

// Deletes the company; error tells why when the result is not Ok.
ResultadoBorrar EliminaEmpresa(const EmpresaBorrar& e, std::string& error);

}  // namespace qsr
