// Another program's database in memory, for the company imports: tables
// with typed columns and rows, read as the .mdb reader reads them.  The
// databases a window opens are kept by path; Instala() makes every opening
// go to them (a path not kept fails as a missing file would).
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "exchange/BaseExterna.h"
#include "platform/OutsideDb.h"

namespace qsr::test {

inline const OutsideValue kNulo = std::monostate{};
inline OutsideValue T(const char* s) { return std::string(s); }
inline OutsideValue N(int64_t n) { return n; }

class FakeOutsideDb : public OutsideDb {
public:
    explicit FakeOutsideDb(std::string nombre = "fake.mdb") : nombre_(std::move(nombre)) {}

    // A table of those columns (Jet type numbers).
    void Tabla(const std::string& nombre, std::initializer_list<OutsideColumn> columnas) {
        OutsideTable& t = tablas_[nombre];
        t.name = nombre;
        t.columns = columnas;
    }
    void Fila(const std::string& tabla, std::vector<OutsideValue> valores) {
        tablas_.at(tabla).rows.push_back(std::move(valores));
    }

    std::string Name() const override { return nombre_; }
    bool ReadTable(const std::string& table, OutsideTable& out, OutsideError& err) override {
        for (const auto& [nombre, t] : tablas_) {
            if (SameName(nombre, table)) {
                out = t;
                return true;
            }
        }
        err = {3078, "No se encuentra la tabla '" + table + "'."};
        return false;
    }

private:
    std::string nombre_;
    std::map<std::string, OutsideTable> tablas_;
};

// The databases of a test by path, opened as copies.
class BasesFalsas {
public:
    FakeOutsideDb& En(const std::string& ruta) { return bases_.try_emplace(ruta, ruta).first->second; }
    void Instala() {
        SetAbreBaseExterna([this](const std::string& ruta, OutsideError& err) -> std::unique_ptr<OutsideDb> {
            const auto it = bases_.find(ruta);
            if (it == bases_.end()) {
                err = {3024, "No se pudo encontrar el archivo '" + ruta + "'."};
                return nullptr;
            }
            return std::make_unique<FakeOutsideDb>(it->second);
        });
    }
    ~BasesFalsas() { SetAbreBaseExterna({}); }

private:
    std::map<std::string, FakeOutsideDb> bases_;
};

// The accounting program's companies: Zeta (id 1, three years), alfa spa
// (id 2) with the RUT number of the payroll's test company 76.123.456-0,
// Beta with no year (id 3) and Alfa Norte (id 4); RUT texts as that program
// keeps them.
inline void EmpresasContabilidad(FakeOutsideDb& db) {
    db.Tabla("Empresas", {{"IdEmpresa", kExtLong}, {"Rut", kExtText}, {"NombreCorto", kExtText}});
    db.Fila("Empresas", {N(1), T("78901234-5"), T("Zeta Ltda")});
    db.Fila("Empresas", {N(2), T("76.123.456-0"), T("alfa spa")});
    db.Fila("Empresas", {N(3), T("77000111-2"), T("Beta")});
    db.Fila("Empresas", {N(4), T("96555444-1"), T("Alfa Norte")});
    db.Tabla("EmpresasAno", {{"idEmpresa", kExtLong}, {"Ano", 3}});
    for (int64_t ano : {2021, 2023, 2022}) db.Fila("EmpresasAno", {N(1), N(ano)});
    db.Fila("EmpresasAno", {N(2), N(2023)});
    db.Fila("EmpresasAno", {N(4), N(2020)});
}

// Zeta's company-year file: its master row and its cost centres (two with
// a code, one empty, one NULL, one of another company).
inline void EmpresaAnoZeta(FakeOutsideDb& db) {
    db.Tabla("Empresa", {{"Id", kExtLong},         {"Ano", 3},          {"RazonSocial", kExtText},
                         {"Calle", kExtText},      {"Numero", kExtLong}, {"Dpto", kExtText},
                         {"Telefonos", kExtText},  {"Fax", kExtText},   {"Ciudad", kExtText},
                         {"Comuna", kExtText},     {"email", kExtText}, {"Web", kExtText},
                         {"RutRepLegal1", kExtText}, {"RepLegal1", kExtText}, {"Giro", kExtText}});
    db.Fila("Empresa", {N(1), N(2023), T("Zeta Comercial Limitada"), T("Av. Matta"), N(850), kNulo, T("22 555 1234"),
                        kNulo, T("Santiago"), T("Santiago"), T("zeta@ejemplo.cl"), T("www.zeta.cl"), T(""),
                        T("Rosa Díaz"), T("Venta de repuestos")});
    db.Tabla("CentroCosto", {{"idEmpresa", kExtLong}, {"Codigo", kExtText}, {"Descripcion", kExtText},
                             {"Vigente", kExtBoolean}});
    db.Fila("CentroCosto", {N(1), T("A1"), T("Ventas"), N(-1)});
    db.Fila("CentroCosto", {N(1), T(""), T("Sin código"), N(-1)});
    db.Fila("CentroCosto", {N(1), kNulo, T("Nulo"), N(-1)});
    db.Fila("CentroCosto", {N(9), T("X"), T("Otra empresa"), N(-1)});
    db.Fila("CentroCosto", {N(1), T("B2"), T("Bodega"), N(0)});
}

// The sister tax product's taxpayers: Juan Pérez Soto (12.345.678-5, three
// linked representatives: 7 inactive, 9 and 8 active), "A" (9.876.543-3,
// short name Ana Vera, blank department, no comuna, representative 3) and
// Comercial (76.123.456-0, only the inactive 7).
inline void BaseNRFalsa(FakeOutsideDb& db) {
    db.Tabla("Adm_NContrib", {{"NC_Rut", kExtText},    {"NC_NomCorto", kExtText}, {"NC_Nombre", kExtText},
                              {"NC_Paterno", kExtText}, {"NC_Materno", kExtText}, {"NC_Calle", kExtText},
                              {"NC_Nro", kExtText},     {"NC_Depto", kExtText},   {"NC_Fono", kExtText},
                              {"NC_Fax", kExtText},     {"NC_Ciudad", kExtText},  {"NC_Correo", kExtText},
                              {"NC_Giro", kExtText},    {"NC_Web", kExtText},     {"Id_Contrib", kExtLong},
                              {"Id_Comuna", kExtLong},  {"Id_Region", kExtLong}});
    db.Fila("Adm_NContrib", {T("12.345.678-5"), T("Pérez"), T("Juan"), T("Pérez"), T("Soto"), T("Prat"), T("123"),
                             T("45"), T("22 333 4444"), T("22 333 4445"), T("Santiago"), T("jps@ejemplo.cl"),
                             T("Asesorías"), T("www.jps.cl"), N(10), N(5), N(13)});
    db.Fila("Adm_NContrib", {T("9.876.543-3"), T("Ana Vera"), T("A"), kNulo, T(""), T("Prat"), T("123"), T("  "),
                             kNulo, kNulo, T("Valparaíso"), kNulo, kNulo, kNulo, N(20), kNulo, N(5)});
    db.Fila("Adm_NContrib", {T("76.123.456-0"), T("Comercial"), T(""), T(""), T(""), T("Los Olmos"), T("8"), kNulo,
                             kNulo, kNulo, T("Talca"), kNulo, T("Comercio"), kNulo, N(30), N(13), N(7)});
    db.Tabla("Adm_Comuna", {{"Id_Comuna", kExtLong}, {"Com_Nombre", kExtText}});
    db.Fila("Adm_Comuna", {N(5), T("Providencia")});
    db.Fila("Adm_Comuna", {N(13), T("Talca")});
    db.Tabla("Adm_Region", {{"Id_Region", kExtLong}, {"Reg_Nombre", kExtText}});
    db.Fila("Adm_Region", {N(13), T("Metropolitana")});
    db.Tabla("Adm_Rep_Legal", {{"Id_Rep", kExtLong},       {"Rep_Rut", kExtText},     {"Rep_Nombre", kExtText},
                               {"Rep_Paterno", kExtText}, {"Rep_Materno", kExtText}, {"Rep_Estado", 3}});
    db.Fila("Adm_Rep_Legal", {N(7), T("6.123.456-K"), T("Luis"), T("Mora"), T(""), N(0)});
    db.Fila("Adm_Rep_Legal", {N(9), T("5.126.663-3"), T("Eva"), T("Rojas"), T("Lagos"), N(1)});
    db.Fila("Adm_Rep_Legal", {N(8), T("9.876.543-3"), T("Ana"), T("Vera"), kNulo, N(1)});
    db.Fila("Adm_Rep_Legal", {N(3), T("12.345.678-5"), T("Otro"), T("Socio"), T(""), N(1)});
    db.Tabla("Adm_Rep_Contrib", {{"Id_Rep", kExtLong}, {"Id_Contrib", kExtLong}});
    for (auto [rep, contrib] : {std::pair{7, 10}, {9, 10}, {8, 10}, {3, 20}, {7, 30}})
        db.Fila("Adm_Rep_Contrib", {N(rep), N(contrib)});
}

}  // namespace qsr::test
