// The reference rows of the common database as data: Chile's territorial
// division with the later Ñuble move and labour-directorate corrections,
// termination causes, visa kinds, banks, countries, COVID insurers, the
// institutions contributions go to with their outside codes, and the sample
// document templates.  The seeders of the upgrade ladder and the creation of
// a new common file both read these tables, so each row is written once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qsr {

struct RegionSeed {
    int32_t codRegion;
    const char* region;
};
struct ProvinceSeed {
    int32_t codCiudad;
    const char* ciudad;
    int32_t codRegion;
};
struct CommuneSeed {
    int32_t codComuna;
    const char* comuna;
    int32_t codCiudad;
};
// A commune of the old province 84 moved into region 16.
struct CommuneMove {
    int32_t oldCodComuna;
    const char* comuna;  // for reading only; the move finds the row by code
    int32_t newCodCiudad;
    int32_t newCodComuna;
};
// A correction of the labour-directorate step: either a new CodDT or, when
// codDT is 0, a new name.
struct CommuneFix {
    int32_t codComuna;
    int32_t codDT;
    const char* comuna;
};
// A commune as a new common file holds it.
struct FinalCommune {
    int32_t codComuna;
    std::string comuna;
    int32_t codCiudad;
    int32_t codDT;
    int32_t codDT2;
};

// Regions by code; provinces and communes in the order the seed inserts them
// (north to south), communes of Ñuble still under province 84 as the seed
// first writes them.
std::span<const RegionSeed> SeedRegiones();
std::span<const ProvinceSeed> SeedCiudades();
std::span<const CommuneSeed> SeedComunas();
std::span<const CommuneMove> SeedNubleMoves();
std::span<const CommuneFix> SeedComunaFixes();
// Communes in seed order with the Ñuble move and the corrections applied:
// what a common file at the current structure holds.
std::vector<FinalCommune> FinalComunas();

// A termination cause of the labour code as a 'ARTICFIN' row of Param, with
// the directorate's code that the cause table gives it.
struct ArticFinSeed {
    int32_t codigo;
    const char* artic;
    const char* causa;
    int32_t codCausal;
};
struct CausalFinSeed {
    int32_t idCausal;
    int32_t codCausal;
    std::string causa;
    std::string descrip;
};
std::span<const ArticFinSeed> SeedArticFin();
// The 22 rows of CausalesFin: one per 'ARTICFIN' row, then the two causes
// added with the table, with cause 20's final article.
std::vector<CausalFinSeed> FinalCausalesFin();

struct ParamSeed {
    int32_t codigo;
    const char* valor;
};
std::span<const ParamSeed> SeedTipoVisa();

struct BancoSeed {
    int32_t codSBIF;
    const char* banco;
};
struct PaisSeed {
    const char* pais;
    const char* codPais;
    const char* nacionalidad;
};
struct CiaCovidSeed {
    const char* ciaCovid;
    int32_t codPrevired;
};
std::span<const BancoSeed> SeedBancos();
std::span<const PaisSeed> SeedPaises();
std::span<const CiaCovidSeed> SeedCiasCovid();

// An institution with its Previred code and labour-directorate code (0 when
// the code is not known: the row then holds NULL and the directorate's files
// ask the user to define it).
struct InstitutionSeed {
    const char* name;
    const char* codPrevired;
    int32_t codDT;
};
struct AfpSeed {
    InstitutionSeed inst;
    const char* archPago;    // nullptr: NULL
    const char* archNoPago;
};
struct ComisAfpSeed {
    const char* afp;
    int32_t anoMes;
    double comision;
    double comPens;
    double comSIS;
};
std::span<const AfpSeed> SeedAfp();
std::span<const ComisAfpSeed> SeedComisAfp();
// Fonasa first: idIsapre 1 is the public fund.
std::span<const InstitutionSeed> SeedIsapres();
std::span<const InstitutionSeed> SeedCajas();
std::span<const InstitutionSeed> SeedMutuales();
std::span<const InstitutionSeed> SeedNombresApv();

struct TipoDocSeed {
    const char* nombre;
    const char* fileRTF;
    int32_t tipoDocRTF;
};
std::span<const TipoDocSeed> SeedTipoDoc();

// The built-in superuser's login name.
inline constexpr const char* kSuperUserName = "gerentex";

}  // namespace qsr
