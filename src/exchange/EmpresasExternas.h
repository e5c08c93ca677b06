// Companies taken from the publisher's other programs: the accounting
// program's companies not yet in the payroll, and the sister tax product's
// taxpayers.  Each is read into an EmpresaExtRecord, from which the company
// window prefills a new company.  Both databases are only read; their texts
// and the payroll's RUTs are compared here, never put into a statement.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/EmpresaExt.h"
#include "platform/OutsideDb.h"

namespace qsr {

// ---- The accounting program ---------------------------------------------

// A company of the accounting program's list: its id there, RUT number,
// short name and latest year.
struct EmpresaContab {
    int32_t IdEmpresa = 0;
    int32_t Rut = 0;
    std::string RazonSoc;  // the short name
    int16_t Ano = 0;
};

// The RUT numbers of the payroll's companies.
std::set<int32_t> RutsNomina();

// The program's folder: the INI setting, or ZoVazara beside the program's
// folder when it has none.
std::string CarpetaContab(const std::string& appDir, const std::string& ini);
// Its companies' database under that folder.
std::string BaseContab(const std::string& carpeta);

// The companies that have at least one year, each once with its latest
// year, leaving out those whose RUT number is a payroll company's; by short
// name, then RUT.  Empty (the error shown) when a table cannot be read.
std::vector<EmpresaContab> EmpresasContab(OutsideDb& db, const std::set<int32_t>& rutsNomina);

// The company-year file of a listed company: Empresas/<year>/<rut>.mdb in
// the folder of the companies' database.
std::string ArchivoEmpresaAno(const std::string& baseContab, const EmpresaContab& e);

// Reads the company from its company-year file (the first row of Empresa)
// and, when ccostos is set, its cost centres with a code.  False, rec
// untouched, when there is no row or the table cannot be read.
bool LeeEmpresaContab(OutsideDb& anoDb, const EmpresaContab& e, bool ccostos, EmpresaExtRecord& rec);

// ---- The sister tax product ---------------------------------------------

struct ContribuyenteNR {
    std::string NcRut;     // the RUT text as the product keeps it
    std::string NomCorto;
};

// The management database: PAR/BD_NR_admin.mdb beside the program's folder.
std::string BaseNR(const std::string& appDir);

// Its taxpayers by short name; false (the error shown) when unreadable.
bool ContribuyentesNR(OutsideDb& db, std::vector<ContribuyenteNR>& lista);

// Reads the taxpayer of that RUT text and its first active legal
// representative (the lowest Id_Rep; inactive ones never).  False, rec
// untouched, when the taxpayer is not there.
bool LeeContribuyente(OutsideDb& db, const std::string& ncRut, EmpresaExtRecord& rec);

}  // namespace qsr
