// The company tables of the catalogue: the table set, the stated column
// counts, the consistency every table definition must have before a schema
// operation can create it, and the keys the stored data relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "db/schema/Catalogue.h"

using namespace qsr;

namespace {

// Lower-cases byte by byte through std::tolower. The cast to unsigned char keeps bytes above 127
// from reaching tolower as negative values. How such bytes fold depends on the current C locale.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Finds a company table ignoring case by lowering both names on every comparison. Unlike Common in
// the common test, it returns nullptr when nothing matches, so callers assert before use.
const TableDef* Company(const std::string& name) {
    for (const TableDef& t : CompanyTables())
        if (Lower(t.name) == Lower(name)) return &t;
    return nullptr;
}

// Removes one leading '-' marker from an index field name. For example, "-AnoMes" becomes
// "AnoMes", "--x" becomes "-x", and an empty name stays empty.
std::string Bare(const std::string& indexField) {
    return !indexField.empty() && indexField[0] == '-' ? indexField.substr(1) : indexField;
}

}  // namespace

// There are 47 expected names. As in the common test, a multiset makes a duplicate definition fail
// as an extra entry.
TEST(CatalogueCompany, HoldsEveryCompanyTableOnceInItsFile) {
    const std::vector<std::string> expected = {
        "Empleados", "Sueldos", "AnoMesEmpr", "Resumen", "EmplHist",
        "Bonos", "TiposBono", "BonosAdm", "Descuentos", "Anticipos", "Prestamos",
        "Licencias", "DiasLibres", "IsapreEmp", "APVEmp", "APVCEmp", "Cuenta2Emp",
        "CredCaja", "AfiliadoVoluntario", "CargasRetroactivas", "MovPersonal",
        "AsistDiario", "HorasDomingo",
        "CCostos", "Sucursales", "AreaNegocio", "Sindicatos", "CCostosAdv",
        "EmplCCostosAdv", "Alertas", "TipoDocEmp", "Timbraje", "NominasBco",
        "EmpresaAno", "CertifEmpl", "Reliquidacion", "DetReliq", "CausaFiniq",
        "RH_AdicEmpl", "RH_AntecedConducir", "RH_AccidenteTrabajo", "RH_ExamenMutual",
        "RH_NivelEstudios", "RH_HistorialEmpresa", "RH_Capacitacion", "RH_GrupoFamiliar",
        "ContrMasiv"};
    std::multiset<std::string> have;
    for (const TableDef& t : CompanyTables()) have.insert(t.name);
    EXPECT_EQ(have, std::multiset<std::string>(expected.begin(), expected.end()));

    // Only the name spelled exactly "AnoMesEmpr" may be in Both. Every other company table must be
    // in Company.
    for (const TableDef& t : CompanyTables()) {
        // The company months live in both files: the common table and the
        // local copy of a separate company file.
        const DbFileKind want = t.name == "AnoMesEmpr" ? DbFileKind::Both : DbFileKind::Company;
        EXPECT_EQ(t.file, want) << t.name;
    }
}

// Only the six widest tables have their counts pinned.
TEST(CatalogueCompany, ColumnCountsAreTheStatedOnes) {
    const struct {
        const char* table;
        std::size_t columns;
    } cases[] = {
        {"Empleados", 72}, {"Sueldos", 45}, {"AnoMesEmpr", 18},
        {"Resumen", 97},   {"EmplHist", 20}, {"ContrMasiv", 87},
    };
    for (const auto& c : cases) {
        const TableDef* t = Company(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        EXPECT_EQ(t->fields.size(), c.columns) << c.table;
    }
}

// These rules are stricter than those of the common tables. Column and index names are compared
// lower-cased. Text sizes must lie in 1..255 and every other type must have size 0. An
// auto-increment column may have no default. Defaults must parse as numbers. Every index must name
// at least one field, and each field must be an existing column.
TEST(CatalogueCompany, EveryTableIsWellFormed) {
    for (const TableDef& t : CompanyTables()) {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(t.fields.empty());

        std::set<std::string> columns;  // lower case: Jet names ignore case
        int autoIncrements = 0;
        for (const FieldDef& f : t.fields) {
            EXPECT_TRUE(columns.insert(Lower(f.name)).second) << "duplicate column " << f.name;
            if (f.autoIncrement) {
                ++autoIncrements;
                EXPECT_EQ(f.type, JetType::Long) << f.name;
                EXPECT_TRUE(f.defaultValue.empty()) << f.name;
            }
            if (f.type == JetType::Text) {
                // Sizes 0 and 256 both fail, and 1 through 255 pass.
                EXPECT_TRUE(f.size > 0 && f.size <= 255) << f.name << " size " << f.size;
            } else {
                EXPECT_EQ(f.size, 0) << f.name;
            }
            if (!f.defaultValue.empty()) {
                // Company defaults are plain numbers; a typo would fail here
                // rather than in the CREATE TABLE of a new file.
                double v = 0;
                const char* b = f.defaultValue.data();
                const char* e = b + f.defaultValue.size();
                // from_chars must consume the whole text. "0" and "1.5" pass. "'0'" fails at its
                // first character, and "0x" fails because parsing stops before the 'x'. A leading
                // '+' or leading space is also rejected.
                auto [end, ec] = std::from_chars(b, e, v);
                EXPECT_TRUE(ec == std::errc() && end == e) << f.name << " default " << f.defaultValue;
            }
        }
        EXPECT_LE(autoIncrements, 1);

        std::set<std::string> indexNames;
        int primaries = 0;
        for (const IndexDef& ix : t.indexes) {
            // Lower-casing makes "Idx_Empr" and "idx_empr" count as one name, so defining both
            // fails.
            EXPECT_TRUE(indexNames.insert(Lower(ix.name)).second) << "duplicate index " << ix.name;
            EXPECT_FALSE(ix.fields.empty()) << ix.name;
            if (ix.primary) {
                ++primaries;
                EXPECT_TRUE(ix.unique) << ix.name;
            }
            std::set<std::string> seen;
            for (const std::string& field : ix.fields) {
                // The marker is stripped before the lookup, so "-AnoMes" is checked against a
                // column named AnoMes.
                const std::string name = Bare(field);
                // This lookup matches with case, unlike the duplicate checks. An index listing
                // "IDEMPRESA" for a column named idEmpresa fails here.
                const bool exists = std::any_of(t.fields.begin(), t.fields.end(),
                                                [&](const FieldDef& f) { return f.name == name; });
                EXPECT_TRUE(exists) << ix.name << " names " << name
                                    << ", not a column as spelled in the table";
                // Repeats are found lower-cased after stripping the marker, so "AnoMes" and
                // "-anomes" in one index count as a repeat.
                EXPECT_TRUE(seen.insert(Lower(name)).second) << ix.name << " repeats " << name;
            }
        }
        EXPECT_LE(primaries, 1);
    }
}

// The duplicates the stored data must refuse, and those it must accept
// (several Caja instalments a month, branches sharing a code, many records
// per employee in the multi-record HR registers).
TEST(CatalogueCompany, KeysRefuseAndAcceptTheRightDuplicates) {
    // Columns are held in a set, so each case describes a group of columns regardless of their
    // order in any index.
    const struct {
        const char* table;
        std::set<std::string> columns;
        bool unique;
    } cases[] = {
        {"Empleados", {"idEmpresa", "Rut", "Codigo"}, true},
        {"Sueldos", {"idEmpresa", "AnoMes", "idEmpl"}, true},
        {"AnoMesEmpr", {"idEmpresa", "AnoMes"}, true},
        {"Resumen", {"idEmpresa", "AnoMes", "idEmpl"}, true},
        {"EmplHist", {"idEmpresa", "AnoMes", "idEmpl"}, true},
        {"IsapreEmp", {"idEmpresa", "AnoMes", "idEmpl"}, true},
        {"AsistDiario", {"idEmpresa", "AnoMes", "idEmpl"}, true},
        {"Cuenta2Emp", {"IdEmpresa", "IdEmpl", "AnoMes", "IdAFP"}, true},
        {"APVCEmp", {"IdEmpresa", "IdEmpl", "AnoMes", "IdAPV"}, true},
        {"AfiliadoVoluntario", {"IdEmpresa", "IdEmpl", "AnoMes"}, true},
        {"CargasRetroactivas", {"IdEmpresa", "IdEmpl", "AnoMes"}, true},
        {"CredCaja", {"IdEmpresa", "IdEmpl", "AnoMes", "IdCaja"}, false},
        {"DiasLibres", {"idEmpresa", "idEmpl", "AnoMes", "DiaInicio"}, true},
        {"HorasDomingo", {"idEmpresa", "idEmpl", "AnoMes", "Dia"}, true},
        {"Sucursales", {"idEmpresa", "Sucursal"}, true},
        {"Sucursales", {"idEmpresa", "CodSuc"}, false},
        {"Sindicatos", {"idEmpresa", "RutSind"}, true},
        {"Sindicatos", {"idEmpresa", "CodSind"}, true},
        {"CausaFiniq", {"idEmpresa", "idEmpl", "idMovPersonal"}, true},
        {"DetReliq", {"idReliq", "AnoMes"}, true},
        {"CertifEmpl", {"IdEmpresa", "Ano", "NumCertif"}, true},
        {"CertifEmpl", {"IdEmpresa", "IdEmpl", "Ano"}, true},
        {"ContrMasiv", {"idEmpresa", "idEmpl"}, true},
        {"RH_AdicEmpl", {"IdEmpresa", "IdEmpl"}, true},
        {"RH_AntecedConducir", {"IdEmpresa", "IdEmpl"}, true},
        {"RH_AccidenteTrabajo", {"IdEmpresa", "IdEmpl"}, false},
        {"RH_GrupoFamiliar", {"IdEmpresa", "IdEmpl"}, false},
    };
    for (const auto& c : cases) {
        const TableDef* t = Company(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        // A duplicate of the set is refused exactly when some unique index
        // takes all its columns from the set.
        bool refused = false;
        for (const IndexDef& ix : t->indexes) {
            // Only the unique flag counts here. The well-formed test above guarantees that every
            // primary index also has that flag set.
            if (!ix.unique) continue;
            const bool within = std::all_of(ix.fields.begin(), ix.fields.end(), [&](const std::string& f) {
                // Membership is tested with case, so case strings must spell columns exactly as
                // the index does, after the '-' marker is removed.
                return c.columns.count(Bare(f)) > 0;
            });
            refused = refused || within;
        }
        EXPECT_EQ(refused, c.unique) << c.table;
    }
}
