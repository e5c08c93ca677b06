// The common tables of the catalogue: the table set and its files, the column
// counts and the keys the stored data and the outside files rely on, and the
// lookup of a table of either catalogue by name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "db/schema/Catalogue.h"

using namespace qsr;

namespace {

// Finds a common table by exact, case-sensitive name. When no table matches, it throws rather than
// returning null, so a case that names a missing table ends its test with the name in the message
// instead of dereferencing nothing.
const TableDef& Common(const std::string& name) {
    for (const TableDef& t : CommonTables())
        if (t.name == name) return t;
    throw std::runtime_error("no common table " + name);
}

// Returns the address of the first column whose name matches exactly, case included, or nullptr
// when there is none. Callers must check for nullptr before using the result.
const FieldDef* Field(const TableDef& t, const std::string& name) {
    for (const FieldDef& f : t.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Looks up an index by exact name, the same way Field looks up a column. It returns the first
// match or nullptr.
const IndexDef* Index(const TableDef& t, const std::string& name) {
    for (const IndexDef& i : t.indexes)
        if (i.name == name) return &i;
    return nullptr;
}

}  // namespace

// There are 27 expected names, in no particular order.
TEST(CatalogueCommon, HoldsTheCommonTablesInTheirFiles) {
    const std::vector<std::string> expected = {
        "Param", "ParamEmp", "Empresas", "Usuarios", "PrivEmpresa", "Email", "TipoDoc",
        "AFP", "ComisAFP", "Isapres", "Cajas", "Mutual", "NombresAPV", "ExCajasReg",
        "CiasCovid", "Bancos", "Regiones", "Ciudades", "Comunas", "Paises", "CausalesFin",
        "Zonas", "ParamZonas", "UF", "Impuestos", "TramosAsigFam", "Festivos"};
    // A multiset rather than a set, so a table defined twice in CommonTables shows up as an extra
    // copy and fails the comparison instead of being folded into one entry.
    std::multiset<std::string> have;
    for (const TableDef& t : CommonTables()) have.insert(t.name);
    EXPECT_EQ(have, std::multiset<std::string>(expected.begin(), expected.end()));

    // ParamEmp is the settings table of a company file; everything else is
    // reached from a company file in the attached common file.
    for (const TableDef& t : CommonTables())
        EXPECT_EQ(t.file, t.name == "ParamEmp" ? DbFileKind::Company : DbFileKind::Common) << t.name;
}

// Each entry's count must equal the size of that table's field list. A table name absent from the
// catalogue makes Common throw, which fails the whole test at that case.
TEST(CatalogueCommon, ColumnCountsAreTheStatedOnes) {
    const struct {
        const char* table;
        std::size_t columns;
    } cases[] = {
        {"Param", 4},       {"ParamEmp", 4},   {"Empresas", 27},   {"Usuarios", 6},
        {"PrivEmpresa", 5}, {"Email", 12},     {"TipoDoc", 4},     {"AFP", 6},
        {"ComisAFP", 6},    {"Isapres", 5},    {"Cajas", 4},       {"Mutual", 4},
        {"NombresAPV", 3},  {"ExCajasReg", 4}, {"CiasCovid", 4},   {"Bancos", 3},
        {"Regiones", 3},    {"Ciudades", 4},   {"Comunas", 6},     {"Paises", 5},
        {"CausalesFin", 4}, {"Zonas", 2},      {"ParamZonas", 5},  {"UF", 7},
        {"Impuestos", 6},   {"TramosAsigFam", 7}, {"Festivos", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Common(c.table).fields.size(), c.columns) << c.table;
}

// These checks run per table. Column names must be unique, compared with their case. A Text column
// needs a positive size. At most one column may auto-increment, and it must be Long. Index names
// must be unique, a primary index must also be unique, and there is at most one primary index.
TEST(CatalogueCommon, EveryTableIsWellFormed) {
    for (const TableDef& t : CommonTables()) {
        SCOPED_TRACE(t.name);
        std::set<std::string> names;
        int autos = 0;
        for (const FieldDef& f : t.fields) {
            // insert().second is false when the name was already in the set, so only the second
            // and later copies of a name are reported.
            EXPECT_TRUE(names.insert(f.name).second) << "duplicate column " << f.name;
            if (f.type == JetType::Text) {
                EXPECT_GT(f.size, 0) << f.name;
            }
            if (f.autoIncrement) {
                EXPECT_EQ(f.type, JetType::Long) << f.name;
                ++autos;
            }
        }
        // Two auto-increment columns fail here even when each one is Long.
        EXPECT_LE(autos, 1);
        int primaries = 0;
        std::set<std::string> indexNames;
        for (const IndexDef& i : t.indexes) {
            EXPECT_TRUE(indexNames.insert(i.name).second) << "duplicate index " << i.name;
            if (i.primary) {
                ++primaries;
                EXPECT_TRUE(i.unique) << i.name;
            }
            // Index fields are looked up exactly as stored, with no prefix stripped and no case
            // folding. For common tables, an index field must therefore be spelled exactly like
            // its column.
            for (const std::string& f : i.fields) EXPECT_NE(Field(t, f), nullptr) << i.name << ": " << f;
        }
        EXPECT_LE(primaries, 1);
    }
}

// The keys that refuse duplicates the windows and the seeders count on, with
// the names the upgrade steps create and later steps look for.
TEST(CatalogueCommon, KeysCarryTheirStepNames) {
    // The expected fields form an ordered vector, so a composite key with the right columns in
    // another order fails. For example, Param's Prim key must be idEmpresa, Tipo, Codigo in that
    // order.
    const struct {
        const char* table;
        const char* index;
        std::vector<std::string> fields;
        bool primary;
        bool unique;
    } cases[] = {
        {"Param", "Prim", {"idEmpresa", "Tipo", "Codigo"}, true, true},
        {"Empresas", "idx_idEmpr", {"IdEmpresa"}, true, true},
        {"Empresas", "idx_Rut", {"Rut"}, false, true},
        {"PrivEmpresa", "Priv", {"IdUsuario", "IdEmpresa"}, true, true},
        {"Email", "idx_User", {"idUser"}, true, true},
        {"TipoDoc", "idxNom", {"TipoDocRTF", "Nombre"}, true, true},
        {"AFP", "idx_Cod", {"CodPrevired"}, false, true},
        {"ComisAFP", "idComis", {"idComisAFP"}, false, true},
        {"ComisAFP", "ix_AnoMes", {"AnoMes"}, false, false},
        {"Isapres", "idx_Cod", {"CodPrevired"}, false, true},
        {"Cajas", "idx_Corr", {"idCaja"}, true, true},
        {"Mutual", "ixCorr", {"idMutual"}, true, true},
        {"ExCajasReg", "ixExCaja", {"IdExCajaReg"}, true, true},
        {"CiasCovid", "idx_CodDT", {"CodDT"}, false, true},
        {"Bancos", "idx_Cod", {"CodSBIF"}, true, true},
        {"Bancos", "idx_Corr", {"idBanco"}, false, true},
        {"Regiones", "idxCod", {"CodRegion"}, true, true},
        {"Ciudades", "idxCorr", {"idCiudad"}, false, false},
        {"Comunas", "idxNom", {"Comuna"}, false, true},
        {"Paises", "idx_Cod", {"CodPais"}, false, true},
        {"CausalesFin", "idx_Cod", {"CodCausal"}, false, false},
        {"ParamZonas", "ZonaAnoMes", {"IdZona", "AnoMes"}, false, true},
        {"TramosAsigFam", "ix_AnoMes", {"AnoMes", "NumTramo"}, false, true},
        {"Festivos", "Fecha", {"Fecha"}, true, true},
    };
    // Each case checks the key's fields, its primary flag and its unique flag. The failure
    // messages name the key as table.index.
    for (const auto& c : cases) {
        const IndexDef* i = Index(Common(c.table), c.index);
        // ASSERT stops the whole test at the first missing index, so cases after it go unchecked
        // until that index exists.
        ASSERT_NE(i, nullptr) << c.table << "." << c.index;
        EXPECT_EQ(i->fields, c.fields) << c.table << "." << c.index;
        EXPECT_EQ(i->primary, c.primary) << c.table << "." << c.index;
        EXPECT_EQ(i->unique, c.unique) << c.table << "." << c.index;
    }
}

// Each case pins one column's type, size, auto-increment flag, not-null flag and default text.
TEST(CatalogueCommon, TypesAndDefaultsTheCallersRelyOn) {
    const struct {
        const char* table;
        const char* field;
        JetType type;
        int32_t size;
        bool autoIncrement;
        bool notNull;
        // The default is compared as text, so the quoted "'0'" of Empresas.DirecNro and the bare
        // "0" of Empresas.CodCiudad are different expectations.
        const char* defaultValue;
    } cases[] = {
        {"Param", "Codigo", JetType::Long, 0, false, false, ""},
        {"Param", "Valor", JetType::Text, 255, false, false, ""},
        {"Empresas", "IdEmpresa", JetType::Long, 0, true, false, ""},
        {"Empresas", "DirecNro", JetType::Text, 15, false, false, "'0'"},
        {"Empresas", "CodCiudad", JetType::Integer, 0, false, false, "0"},
        {"PrivEmpresa", "CCostos", JetType::Text, 150, false, false, ""},
        {"Mutual", "CodPrevired", JetType::Text, 4, false, false, ""},
        {"NombresAPV", "CodPrevired", JetType::Text, 3, false, false, ""},
        {"Bancos", "CodSBIF", JetType::Long, 0, false, true, ""},
        {"Bancos", "Banco", JetType::Text, 30, false, true, ""},
        {"Comunas", "CodDT2", JetType::Integer, 0, false, false, "0"},
        {"Paises", "Pais", JetType::Text, 20, false, true, ""},
        {"CausalesFin", "Descrip", JetType::Text, 200, false, false, ""},
        {"TramosAsigFam", "Estado", JetType::Byte, 0, false, false, "0"},
        {"Festivos", "idFestivo", JetType::Long, 0, true, false, ""},
    };
    for (const auto& c : cases) {
        // Common throws on an unknown table, and a missing column stops the test at the ASSERT.
        const FieldDef* f = Field(Common(c.table), c.field);
        ASSERT_NE(f, nullptr) << c.table << "." << c.field;
        EXPECT_EQ(f->type, c.type) << c.table << "." << c.field;
        // Non-text columns are expected to have size 0. For example, Bancos.CodSBIF is Long with
        // size 0, while Bancos.Banco is Text with size 30.
        EXPECT_EQ(f->size, c.size) << c.table << "." << c.field;
        EXPECT_EQ(f->autoIncrement, c.autoIncrement) << c.table << "." << c.field;
        EXPECT_EQ(f->notNull, c.notNull) << c.table << "." << c.field;
        EXPECT_EQ(f->defaultValue, c.defaultValue) << c.table << "." << c.field;
    }
}

// Name lookup ignores case and covers both catalogues. "pArAm" finds the common Param, and
// "SUELDOS" finds the company Sueldos, each with the name spelled as defined. A name in neither
// catalogue, or an empty name, gives nullptr.
TEST(CatalogueCommon, FindTableDefSearchesBothCataloguesIgnoringCase) {
    const TableDef* param = FindTableDef("pArAm");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->name, "Param");
    const TableDef* sueldos = FindTableDef("SUELDOS");
    ASSERT_NE(sueldos, nullptr);
    EXPECT_EQ(sueldos->name, "Sueldos");
    EXPECT_EQ(FindTableDef("QArticFin"), nullptr);
    EXPECT_EQ(FindTableDef(""), nullptr);
}
