// Seeders of the common database's reference rows (see Seed.h); the rows
// themselves are the tables of SeedData.cpp.
#include "db/schema/Seed.h"

#include "db/DbSession.h"
#include "db/schema/SeedData.h"

namespace qsr {

namespace {

// Turns a code into its decimal text, which the statements below splice in unquoted because every
// such value is an integer.
std::string Num(int32_t n) { return std::to_string(n); }

// A quoted literal of a seeded text, escaped the way every stored text is.
std::string Lit(const std::string& text) { return "'" + SqlText(text, false) + "'"; }

// Builds the region row as SQL text, with the name escaped by Lit. The false passed to ExecSql
// makes the statement quiet, so a region that is already there is logged and skipped, and the
// seeder goes on.
void InsertRegion(const DbRef& db, int32_t code, const char* name) {
    ExecSql(db, "INSERT INTO Regiones (CodRegion, Region ) VALUES ( " + Num(code) + ", " + Lit(name) + " )",
            false);
}

// A province row as SQL text, quiet like InsertRegion. It carries the region code the seed lists
// for it.
void InsertProvince(const DbRef& db, const ProvinceSeed& p) {
    ExecSql(db,
            "INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion ) VALUES ( " + Num(p.codCiudad) + ", " +
                Lit(p.ciudad) + "," + Num(p.codRegion) + " )",
            false);
}

// A code of 0 or less becomes NULL. For example, Ferrosalud's directorate code 0 reaches
// Isapres.CodDT as NULL, not as 0.
DbValue CodeOrNull(int32_t code) { return code > 0 ? DbValue(code) : DbValue(); }
// A missing file name becomes NULL. Every fund but Modelo has none, so their ArchPago and
// ArchNoPago are NULL.
DbValue TextOrNull(const char* text) { return text ? DbValue(text) : DbValue(); }

}  // namespace

// Regions go in first, then provinces, then communes, so a parent code is in place before the rows
// that name it. The Ñuble communes go in under province 84 with their old codes, and
// CargaRegionNuble moves them later.
void CargaComunas(const DbRef& db) {
    for (const RegionSeed& r : SeedRegiones()) InsertRegion(db, r.codRegion, r.region);
    for (const ProvinceSeed& p : SeedCiudades()) InsertProvince(db, p);
    for (const CommuneSeed& c : SeedComunas()) {
        ExecSql(db,
                "INSERT INTO Comunas (CodComuna, Comuna, CodCiudad ) VALUES ( " + Num(c.codComuna) + ", " +
                    Lit(c.comuna) + "," + Num(c.codCiudad) + " )",
                false);
    }
}

// Only the region with code 16 is inserted here. The other regions are left to CargaComunas.
void CargaRegionNuble(const DbRef& db) {
    constexpr int32_t kNuble = 16;
    for (const RegionSeed& r : SeedRegiones()) {
        if (r.codRegion == kNuble) InsertRegion(db, r.codRegion, r.region);
    }
    // Itata and Punilla before Diguillín, as the region was first loaded.
    for (int32_t code : {162, 163, 161}) {
        for (const ProvinceSeed& p : SeedCiudades()) {
            if (p.codCiudad != code) continue;
            // The insert is followed by an update. On a file that already has the province, the
            // quiet insert is refused, and the UPDATE still moves the province into region 16. On
            // a file without it, the update only repeats the region the seed gives. Either way
            // Itata 162 ends with CodRegion 16.
            InsertProvince(db, p);
            ExecSql(db, "UPDATE Ciudades SET CodRegion=" + Num(kNuble) + " WHERE CodCiudad=" + Num(code), false);
        }
    }
    // Each move renumbers an old province-84 commune in place. For example, 8402 Bulnes becomes
    // 16102 under province 161. A second run finds no row with the old code, so it changes
    // nothing.
    for (const CommuneMove& m : SeedNubleMoves()) {
        ExecSql(db,
                "UPDATE Comunas SET CodCiudad=" + Num(m.newCodCiudad) + ", CodComuna=" + Num(m.newCodComuna) +
                    " WHERE CodComuna=" + Num(m.oldCodComuna),
                false);
    }
}

// This statement is not quiet: a row that is already there is refused with the layer's warning.
// The value joins article and cause with "##", the separator QArticFin splits on.
void CargaArticFin(const DbRef& db) {
    for (const ArticFinSeed& a : SeedArticFin()) {
        ExecSql(db, "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor ) VALUES ( -1, 'ARTICFIN'," +
                        Num(a.codigo) + ", " + Lit(std::string(a.artic) + "##" + a.causa) + " )");
    }
}

int32_t InsParam(const DbRef& db, int16_t idEmpresa, const std::string& tipo, int32_t codigo,
                 const std::string& valor) {
    // The company id goes in as a number, and the kind and value as escaped literals. ExecSql's
    // result is returned unchanged.
    return ExecSql(db, "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor ) VALUES (" + Num(idEmpresa) + "," +
                           Lit(tipo) + "," + Num(codigo) + "," + Lit(valor) + " )");
}

// Binds parameters through Execute instead of splicing text. It writes the final forms directly
// (FinalComunas, FinalCausalesFin) instead of replaying CargaComunas and CargaRegionNuble.
void SeedCommonRows(const DbRef& db) {
    Database& d = *db;

    // One parameterised statement serves both settings kinds, with the company fixed at -1.
    const std::string insParam = "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (-1, ?, ?, ?)";
    for (const ArticFinSeed& a : SeedArticFin())
        d.Execute(insParam, {"ARTICFIN", a.codigo, std::string(a.artic) + "##" + a.causa});
    for (const ParamSeed& p : SeedTipoVisa()) d.Execute(insParam, {"TIPOVISA", p.codigo, p.valor});

    for (const TipoDocSeed& t : SeedTipoDoc())
        d.Execute("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES (?, ?, ?)",
                  {t.nombre, t.fileRTF, t.tipoDocRTF});

    // Funds are inserted before ComisAFP because the commission insert finds its fund's id by
    // name.
    for (const AfpSeed& a : SeedAfp())
        d.Execute("INSERT INTO AFP (AFP, ArchPago, ArchNoPago, CodPrevired, CodDT) VALUES (?, ?, ?, ?, ?)",
                  {a.inst.name, TextOrNull(a.archPago), TextOrNull(a.archNoPago), a.inst.codPrevired,
                   CodeOrNull(a.inst.codDT)});
    // INSERT ... SELECT takes IdAFP from the AFP row whose name matches. If no name matches, the
    // SELECT yields no row and nothing is inserted.
    for (const ComisAfpSeed& c : SeedComisAfp())
        d.Execute("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS)"
                  " SELECT idAFP, ?, ?, ?, ? FROM AFP WHERE AFP = ?",
                  {c.anoMes, c.comision, c.comPens, c.comSIS, c.afp});

    // The four institution tables share one loop. hasCodDT tells whether the statement has a
    // third, CodDT, placeholder; NombresAPV has none.
    const struct {
        const char* insert;
        std::span<const InstitutionSeed> rows;
        bool hasCodDT;
    } institutions[] = {
        {"INSERT INTO Isapres (Isapre, CodPrevired, CodDT) VALUES (?, ?, ?)", SeedIsapres(), true},
        {"INSERT INTO Cajas (Caja, CodPrevired, CodDT) VALUES (?, ?, ?)", SeedCajas(), true},
        {"INSERT INTO Mutual (Mutual, CodPrevired, CodDT) VALUES (?, ?, ?)", SeedMutuales(), true},
        {"INSERT INTO NombresAPV (APV, CodPrevired) VALUES (?, ?)", SeedNombresApv(), false},
    };
    for (const auto& inst : institutions) {
        for (const InstitutionSeed& i : inst.rows) {
            DbParams params{i.name, i.codPrevired};
            // CodDT is bound only where the statement has it, with a 0 code turned into NULL.
            if (inst.hasCodDT) params.push_back(CodeOrNull(i.codDT));
            d.Execute(inst.insert, params);
        }
    }

    for (const CiaCovidSeed& c : SeedCiasCovid())
        d.Execute("INSERT INTO CiasCovid (CiaCovid, CodPrevired) VALUES (?, ?)", {c.ciaCovid, c.codPrevired});
    for (const BancoSeed& b : SeedBancos())
        d.Execute("INSERT INTO Bancos (CodSBIF, Banco) VALUES (?, ?)", {b.codSBIF, b.banco});

    for (const RegionSeed& r : SeedRegiones())
        d.Execute("INSERT INTO Regiones (CodRegion, Region) VALUES (?, ?)", {r.codRegion, r.region});
    for (const ProvinceSeed& p : SeedCiudades())
        d.Execute("INSERT INTO Ciudades (CodCiudad, Ciudad, CodRegion) VALUES (?, ?, ?)",
                  {p.codCiudad, p.ciudad, p.codRegion});
    // The communes are already in their Ñuble provinces, with the directorate codes and name
    // corrections applied.
    for (const FinalCommune& c : FinalComunas())
        d.Execute("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad, CodDT, CodDT2) VALUES (?, ?, ?, ?, ?)",
                  {c.codComuna, c.comuna, c.codCiudad, c.codDT, c.codDT2});

    for (const PaisSeed& p : SeedPaises())
        d.Execute("INSERT INTO Paises (Pais, CodPais, Nacionalidad) VALUES (?, ?, ?)",
                  {p.pais, p.codPais, p.nacionalidad});
    // The twenty article causes plus the two extra ones, with cause 20 worded as the cause table
    // has it.
    for (const CausalFinSeed& c : FinalCausalesFin())
        d.Execute("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip) VALUES (?, ?, ?, ?)",
                  {c.idCausal, c.codCausal, c.causa, c.descrip});
}

}  // namespace qsr
