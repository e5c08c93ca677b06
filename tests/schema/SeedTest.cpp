// The reference rows: the counts and code schemes the territorial division
// and the termination causes must have, the Ñuble move and the directorate's
// commune codes, and every seeded text fitting its column and its unique
// index as the database compares names (case and accents folded); the
// seeders as the upgrade ladder runs them on existing tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "common/TextFold.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"
#include "db/schema/Seed.h"
#include "db/schema/SeedData.h"
#include "support/TestSupport.h"
#include "support/pg/TestServer.h"

using namespace qsr;

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). For example, "Peñaflor" is 9
// bytes but 8 characters.
size_t Chars(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Catalogue width of the field, or -1 when the table or field is missing; the field name must
// match exactly, case included.
int32_t Width(const std::string& table, const std::string& field) {
    const TableDef* t = FindTableDef(table);
    if (!t) return -1;
    for (const FieldDef& f : t->fields)
        if (f.name == field) return f.size;
    return -1;
}

// Texts of one column: each fits the column and, for a unique index, no two
// are equal once folded.
void CheckColumn(const std::string& table, const std::string& field,
                 const std::vector<std::string>& texts, bool unique) {
    SCOPED_TRACE(table + "." + field);
    const int32_t width = Width(table, field);
    // A fatal assertion returns only from CheckColumn, so the test goes on to check the other
    // columns.
    ASSERT_GT(width, 0);
    std::set<std::string> folded;
    for (const std::string& s : texts) {
        // The limit is counted in characters, not bytes, so accented names are not penalised for
        // their longer UTF-8 form.
        EXPECT_LE(Chars(s), static_cast<size_t>(width)) << s;
        EXPECT_FALSE(s.empty());
        if (unique) {
            // Texts that differ only in what FoldEs folds count as the same, so a clash reports
            // the second text.
            EXPECT_TRUE(folded.insert(FoldEs(s)).second) << "duplicate " << s;
        }
    }
}

}  // namespace

TEST(SeedData, TerritorialDivisionCountsAndCodeScheme) {
    ASSERT_EQ(SeedRegiones().size(), 16u);
    ASSERT_EQ(SeedCiudades().size(), 57u);
    ASSERT_EQ(SeedComunas().size(), 346u);

    std::set<int32_t> regions;
    for (const RegionSeed& r : SeedRegiones()) regions.insert(r.codRegion);
    EXPECT_EQ(regions.size(), 16u);
    EXPECT_EQ(*regions.begin(), 1);
    EXPECT_EQ(*regions.rbegin(), 16);

    std::map<int32_t, int32_t> provinceRegion;
    for (const ProvinceSeed& p : SeedCiudades()) {
        // A province code is its region times ten plus a digit: 161 / 10 gives region 16, and 84 /
        // 10 gives region 8.
        EXPECT_EQ(p.codCiudad / 10, p.codRegion) << p.ciudad;
        EXPECT_TRUE(regions.count(p.codRegion)) << p.ciudad;
        // emplace fails on a repeated province code, which flags the duplicate.
        EXPECT_TRUE(provinceRegion.emplace(p.codCiudad, p.codRegion).second) << p.ciudad;
    }

    const auto communes = FinalComunas();
    ASSERT_EQ(communes.size(), 346u);
    std::set<int32_t> codes;
    std::map<int32_t, int> perProvince;
    for (const FinalCommune& c : communes) {
        EXPECT_TRUE(codes.insert(c.codComuna).second) << c.comuna;
        // A commune code is its province times a hundred plus two digits: 15101 / 100 = 151, and
        // 16305 / 100 = 163.
        EXPECT_EQ(c.codComuna / 100, c.codCiudad) << c.comuna;
        EXPECT_TRUE(provinceRegion.count(c.codCiudad)) << c.comuna;
        ++perProvince[c.codCiudad];
    }
    // Insertion order gives the ids: the first and the last commune.
    EXPECT_EQ(communes.front().codComuna, 15101);
    EXPECT_EQ(communes.front().comuna, "Arica");
    EXPECT_EQ(communes.back().codComuna, 13605);
    EXPECT_EQ(communes.back().comuna, "Peñaflor");
    // Ñuble: the 21 communes left province 84 for 161 to 163.
    EXPECT_EQ(perProvince.count(84), 0u);
    EXPECT_EQ(perProvince[161], 9);
    EXPECT_EQ(perProvince[162], 7);
    EXPECT_EQ(perProvince[163], 5);
    // Equal bounds mean no code lies in 8401..8421, so none of the old province-84 commune codes
    // remain.
    EXPECT_EQ(codes.lower_bound(8401), codes.upper_bound(8421));
    // Province 84 is still listed under region 8 even though no commune belongs to it.
    EXPECT_EQ(provinceRegion[84], 8);
    EXPECT_EQ(provinceRegion[161], 16);
}

// Counts the communes whose directorate code differs from their own code, and checks that every
// second directorate code is 0.
TEST(SeedData, CommunesCarryTheDirectorateCodesAndNames) {
    std::map<int32_t, FinalCommune> byCode;
    for (const FinalCommune& c : FinalComunas()) byCode.emplace(c.codComuna, c);
    int differing = 0;
    for (const auto& [code, c] : byCode) {
        if (c.codDT != code) ++differing;
        EXPECT_EQ(c.codDT2, 0);
    }
    EXPECT_EQ(differing, 46);
    EXPECT_EQ(byCode.at(1401).codDT, 1106);
    EXPECT_EQ(byCode.at(16101).comuna, "Chillán");
    EXPECT_EQ(byCode.at(16101).codDT, 16101);
    // Commune 16305 sits in province 163, yet its directorate code stays in the 84xx range.
    EXPECT_EQ(byCode.at(16305).codDT, 8419);
    EXPECT_EQ(byCode.at(4105).comuna, "Paihuano");
    EXPECT_EQ(byCode.at(5703).comuna, "Llay llay");
    EXPECT_EQ(byCode.at(8314).comuna, "Alto Bio Bio");
    EXPECT_EQ(byCode.at(11302).comuna, "O\u2019Higgins");
    EXPECT_EQ(Chars(byCode.at(12201).comuna), 30u);
}

// Argument rows are numbered 1..20 in order. Each is stored as article, "##" and cause, and must
// fit 255 characters.
TEST(SeedData, TerminationCausesFollowTheDirectorateTable) {
    ASSERT_EQ(SeedArticFin().size(), 20u);
    for (size_t i = 0; i < SeedArticFin().size(); ++i) {
        const ArticFinSeed& a = SeedArticFin()[i];
        EXPECT_EQ(a.codigo, static_cast<int32_t>(i + 1));
        const std::string valor = std::string(a.artic) + "##" + a.causa;
        EXPECT_LE(Chars(valor), 255u) << a.codigo;
        if (a.codigo == 17) {
            EXPECT_EQ(Chars(valor), 201u);
        }
    }
    const auto causes = FinalCausalesFin();
    ASSERT_EQ(causes.size(), 22u);
    // The expected codes are listed in id order; 13 appears twice on purpose (ids 15 and 16).
    const int32_t expected[] = {3, 4, 5, 6, 7, 8, 24, 25, 26, 27, 28,
                                29, 11, 12, 13, 13, 14, 15, 16, 18, 19, 20};
    for (size_t i = 0; i < causes.size(); ++i) {
        EXPECT_EQ(causes[i].idCausal, static_cast<int32_t>(i + 1));
        EXPECT_EQ(causes[i].codCausal, expected[i]) << causes[i].idCausal;
    }
    EXPECT_EQ(causes[0].causa, "Art. 159 N° 1");
    EXPECT_EQ(causes[0].descrip, "Mutuo acuerdo de las partes.");
    EXPECT_EQ(causes[13].descrip, "No concurrencia del trabajador a sus labores sin causa justificada .");
    EXPECT_EQ(causes[19].causa, "Art. 161 Inciso Primero");
    EXPECT_EQ(causes[20].causa, "Art. 161 Inciso Segundo");
    EXPECT_EQ(causes[21].descrip, "Procedimiento Concursal de Liquidación");
}

TEST(SeedData, EveryTextFitsItsColumnAndUniqueIndex) {
    // Projects each row of any span or vector through get into a list of strings.
    auto texts = [](auto span, auto get) {
        std::vector<std::string> out;
        for (const auto& row : span) out.push_back(get(row));
        return out;
    };
    // The last argument marks columns whose folded texts may not repeat; country names,
    // nationalities, causes and descriptions may repeat.
    CheckColumn("Regiones", "Region", texts(SeedRegiones(), [](auto& r) { return r.region; }), true);
    CheckColumn("Ciudades", "Ciudad", texts(SeedCiudades(), [](auto& r) { return r.ciudad; }), true);
    CheckColumn("Comunas", "Comuna", texts(FinalComunas(), [](auto& r) { return r.comuna; }), true);
    CheckColumn("Bancos", "Banco", texts(SeedBancos(), [](auto& r) { return r.banco; }), true);
    CheckColumn("Paises", "Pais", texts(SeedPaises(), [](auto& r) { return r.pais; }), false);
    CheckColumn("Paises", "CodPais", texts(SeedPaises(), [](auto& r) { return r.codPais; }), true);
    CheckColumn("Paises", "Nacionalidad", texts(SeedPaises(), [](auto& r) { return r.nacionalidad; }), false);
    CheckColumn("CiasCovid", "CiaCovid", texts(SeedCiasCovid(), [](auto& r) { return r.ciaCovid; }), true);
    CheckColumn("CausalesFin", "Causa", texts(FinalCausalesFin(), [](auto& r) { return r.causa; }), false);
    CheckColumn("CausalesFin", "Descrip", texts(FinalCausalesFin(), [](auto& r) { return r.descrip; }), false);
    CheckColumn("Param", "Valor", texts(SeedTipoVisa(), [](auto& r) { return r.valor; }), true);
    CheckColumn("TipoDoc", "Nombre", texts(SeedTipoDoc(), [](auto& r) { return r.nombre; }), true);
    CheckColumn("TipoDoc", "FileRTF", texts(SeedTipoDoc(), [](auto& r) { return r.fileRTF; }), true);
    CheckColumn("AFP", "AFP", texts(SeedAfp(), [](auto& r) { return r.inst.name; }), true);

    // These four tables share the InstitutionSeed layout, so each one's name and CodPrevired are
    // checked in the same way.
    const struct {
        const char* table;
        const char* nameField;
        std::span<const InstitutionSeed> rows;
    } institutions[] = {
        {"Isapres", "Isapre", SeedIsapres()},
        {"Cajas", "Caja", SeedCajas()},
        {"Mutual", "Mutual", SeedMutuales()},
        {"NombresAPV", "APV", SeedNombresApv()},
    };
    for (const auto& inst : institutions) {
        CheckColumn(inst.table, inst.nameField, texts(inst.rows, [](auto& r) { return r.name; }), true);
        CheckColumn(inst.table, "CodPrevired", texts(inst.rows, [](auto& r) { return r.codPrevired; }), true);
    }
}

TEST(SeedData, InstitutionCodesHaveTheirWidthsAndNoneMeansNoInstitution) {
    const struct {
        std::vector<InstitutionSeed> rows;
        size_t digits;
    } cases[] = {
        {{SeedIsapres().begin(), SeedIsapres().end()}, 2},
        {{SeedCajas().begin(), SeedCajas().end()}, 2},
        {{SeedMutuales().begin(), SeedMutuales().end()}, 2},
        {{SeedNombresApv().begin(), SeedNombresApv().end()}, 3},
    };
    for (const auto& c : cases) {
        for (const InstitutionSeed& i : c.rows) {
            const std::string code = i.codPrevired;
            EXPECT_EQ(code.size(), c.digits) << i.name;
            // npos here would mean the code is all zeros, as in "00", which is refused; an empty
            // code already fails the size check.
            EXPECT_NE(code.find_first_not_of('0'), std::string::npos) << i.name;
            EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << i.name;
        }
    }
    for (const AfpSeed& a : SeedAfp()) EXPECT_EQ(std::string(a.inst.codPrevired).size(), 2u) << a.inst.name;
    // The public fund is the first insurer: idIsapre 1 is Fonasa everywhere.
    EXPECT_STREQ(SeedIsapres()[0].name, "Fonasa");
    EXPECT_STREQ(SeedIsapres()[0].codPrevired, "07");
}

namespace {

// A new file, or a database of its own on the test server in the server's
// pass; the connection closes before the server database goes.
struct SeedDb {
    // Members are destroyed in reverse order, so db goes before server, as the comment above
    // needs.
    std::unique_ptr<test::ServerDb> server;
    DbRef db;
};

// On the server run the path is cleared and the connection options are used instead. Each named
// table is created from its catalogue definition.
SeedDb NewFileWith(const test::TempDir& dir, std::initializer_list<const char*> tables) {
    SeedDb s;
    DbOpenOptions options;
    options.create = true;
    std::string path = (dir / "seed.db").string();
    if (test::OnServer()) {
        s.server = std::make_unique<test::ServerDb>();
        options.connect = s.server->Connect();
        path.clear();
    }
    s.db = OpenDatabase(path, options);
    for (const char* t : tables) CreateTable(s.db, *FindTableDef(t));
    return s;
}

// First value of the first row, or a default DbValue when the query returns no rows.
DbValue ScalarSeed(const DbRef& db, const std::string& sql) {
    DbResult r = db->Query(sql);
    return r.rows ? r.values[0] : DbValue();
}

}  // namespace

TEST(Seeders, CommunesAndNubleOnEmptyTablesGiveTheFinalDivision) {
    test::TempDir dir;
    SeedDb seed = NewFileWith(dir, {"Regiones", "Ciudades", "Comunas"});
    const DbRef& db = seed.db;
    // Cleared here, so only the seeders' own messages are counted at the end.
    test::Sink().Clear();
    CargaComunas(db);
    CargaRegionNuble(db);

    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Regiones").Lng(), 16);
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Ciudades").Lng(), 57);
    const auto final = FinalComunas();
    // Values come back flat, four per row, which is why row i starts at values[i * 4].
    DbResult rows = db->Query("SELECT idComuna, CodComuna, Comuna, CodCiudad FROM Comunas ORDER BY idComuna");
    ASSERT_EQ(rows.rows, final.size());
    std::set<int32_t> renamed;
    // Communes whose correction carries a new name are collected here, so their seeded name is not
    // compared.
    for (const CommuneFix& f : SeedComunaFixes()) {
        if (f.comuna) renamed.insert(f.codComuna);
    }
    for (size_t i = 0; i < rows.rows; ++i) {
        const DbValue* r = &rows.values[i * 4];
        // Ids follow insertion order, so the i-th row has idComuna i + 1.
        EXPECT_EQ(r[0].Lng(), static_cast<int32_t>(i + 1));
        EXPECT_EQ(r[1].Lng(), final[i].codComuna);
        EXPECT_EQ(r[3].Lng(), final[i].codCiudad);
        // The seed writes the names before the directorate's corrections.
        if (!renamed.count(final[i].codComuna)) {
            EXPECT_EQ(r[2].Str(), final[i].comuna);
        }
    }
    EXPECT_EQ(ScalarSeed(db, "SELECT CodRegion FROM Ciudades WHERE CodCiudad=84").Lng(), 8);
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Comunas WHERE CodCiudad=84").Lng(), 0);
    // Checks the stored region name text exactly, apostrophe included.
    EXPECT_EQ(ScalarSeed(db, "SELECT Region FROM Regiones WHERE CodRegion=6").Str(), "VI - O'Higgins");

    // A second run adds and changes nothing, and shows nothing.
    CargaComunas(db);
    CargaRegionNuble(db);
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Comunas").Lng(), 346);
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Ciudades").Lng(), 57);
    EXPECT_EQ(ScalarSeed(db, "SELECT CodComuna FROM Comunas WHERE Comuna='Chillán'").Lng(), 16101);
    EXPECT_TRUE(test::Sink().shown.empty());
}

TEST(Seeders, CauseRowsAndSettingsRowInsert) {
    test::TempDir dir;
    SeedDb seed = NewFileWith(dir, {"Param"});
    const DbRef& db = seed.db;
    test::Sink().Clear();
    CargaArticFin(db);
    // All 20 rows go under idEmpresa -1 with Tipo ARTICFIN.
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Param WHERE idEmpresa=-1 AND Tipo='ARTICFIN'").Lng(), 20);
    EXPECT_TRUE(test::Sink().shown.empty());
    EXPECT_EQ(ScalarSeed(db, "SELECT Valor FROM Param WHERE Codigo=14").Str(),
              "Art. 160 N° 3##No concurrencia del trabajador a sus labores sin causa justificada .");

    // Each row that exists already is refused with a warning; nothing changes.
    CargaArticFin(db);
    // One warning per refused row: 20 rows give 20 warnings, and the table keeps its 20 rows.
    EXPECT_EQ(test::Sink().shown.size(), 20u);
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Param").Lng(), 20);

    test::Sink().Clear();
    // InsParam returns 1 on an insert, with no message.
    EXPECT_EQ(InsParam(db, -1, "TIPOVISA", 11, "K) Visa d'Oro"), 1);
    EXPECT_EQ(ScalarSeed(db, "SELECT Valor FROM Param WHERE Tipo='TIPOVISA' AND Codigo=11").Str(), "K) Visa d'Oro");
    EXPECT_TRUE(test::Sink().shown.empty());
    // The kind is a value, not SQL text: quotes in it stay data.
    EXPECT_EQ(InsParam(db, -1, "X') OR ('1", 1, "v"), 1);
    // The quotes are doubled inside the SQL literal, so this matches the exact text that was
    // passed as the kind.
    EXPECT_EQ(ScalarSeed(db, "SELECT Count(*) FROM Param WHERE Tipo='X'') OR (''1'").Lng(), 1);
    // A second row for -1, TIPOVISA, 11 is refused: -1 comes back and one warning is shown.
    EXPECT_EQ(InsParam(db, -1, "TIPOVISA", 11, "otra"), -1);
    EXPECT_EQ(test::Sink().shown.size(), 1u);
}
