// Creating and saving companies, the RUT checks and the chooser's list.
#include <cmath>
#include <filesystem>

#include "EmpresaFixture.h"
#include "app/EmpDb.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Tests for creating, saving and listing companies; the parametrized ones run once per layout,
// with Abre setting up the combined or the separate layout. CreaEmpresa and CreaEmpresaLote are
// checked on what they write: the trimmed name, empty and zero fields, the first month row, the
// cost centres and, with separate files, the company's own file. A repeated RUT must stop either
// creation with nothing written. The last test rewrites old stored RUTs through
// NormalizaRutEmpresas and then runs the chooser's query from SqlListaEmpresas under its filters
// and a per-company user.
TEST_P(EmpresaLayoutTest, CreaEmpresaConSusFilasYSuArchivo) {
    Abre(GetParam());
    DatosEmpresa d;
    d.Rut = 76123456;
    d.RazonSoc = "  Comercial Los Andes Ltda.  ";
    d.Giro = "Comercio";
    d.Direccion = "Av. Providencia";
    d.DirecNro = "";   // NULL
    d.DirecOfi = "501";
    d.RutRep = 0;      // "0"
    d.CodRegion = -1;  // nothing chosen
    d.AnoMes = 202403;
    // Only ADM and VTA are expected in CCostos: the entry with an empty code and the one after it
    // are not saved, and ADM's -1 comes back as Vigente 1.
    const std::vector<CCostoExt> cc{{"ADM", "Administración", -1}, {"VTA", "Ventas", 0}, {"", "ignorado", 1},
                                    {"XX", "tras el vacío", 1}};
    const int32_t id = CreaEmpresa(d, cc);
    // On failure the last box shown tells why the creation returned no id.
    ASSERT_GT(id, 0) << Sink().Last();

    // With separate files the session now is the company's own file, named
    // from the RUT, and the month row lives there.
    if (GetParam() == DbLayout::Separate) {
        EXPECT_TRUE(fs::exists(EmpPath(76123456, id)));
        // The open database's name carries RUT_id.db, so creation left the session on the
        // company's own file.
        EXPECT_NE(DbSession.Db->Name().find("76123456_" + std::to_string(id) + ".db"), std::string::npos);
    }
    EXPECT_EQ(Txt("SELECT Rut FROM Empresas WHERE idEmpresa=" + std::to_string(id)), "76123456");
    EXPECT_EQ(Txt("SELECT RazonSoc FROM Empresas WHERE idEmpresa=" + std::to_string(id)), "Comercial Los Andes Ltda.");
    // A field not set in DatosEmpresa, such as Fax, is stored as one space rather than NULL.
    EXPECT_EQ(Txt("SELECT Fax FROM Empresas WHERE idEmpresa=" + std::to_string(id)), " ");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE DirecNro IS NULL AND DirecOfi='501'"), 1);
    EXPECT_EQ(Txt("SELECT RutRep FROM Empresas WHERE idEmpresa=" + std::to_string(id)), "0");
    // These queries have no idEmpresa filter because the file holds this one company only.
    EXPECT_EQ(Num("SELECT CodRegion as N FROM Empresas"), -1);
    EXPECT_EQ(Num("SELECT AnoMes as N FROM Empresas"), 202403);
    EXPECT_EQ(Num("SELECT Estado as N FROM Empresas"), 0);
    // The first month row is open (Cierre 0) and has AsigFamPorTramo set.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(id) +
                  " AND AnoMes=202403 AND Cierre=0 AND AsigFamPorTramo=1"),
              1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CCostos WHERE idEmpresa=" + std::to_string(id)), 2);
    EXPECT_EQ(Num("SELECT Vigente as N FROM CCostos WHERE CCosto='ADM'"), 1);

    if (GetParam() == DbLayout::Separate) {
        // The common file holds no month row of the company.
        VuelveComun();
        EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr"), 0);
    }
}

TEST_P(EmpresaLayoutTest, RutRepetidoDetieneLaCreacionYNoDejaNada) {
    Abre(GetParam());
    const int32_t primera = Nueva(76123456, "Primera", 202401);
    VuelveComun();
    // The same RUT is told apart by name: same name, another name, or a free RUT.
    EXPECT_EQ(BuscaRutEmpresa(76123456, "Primera"), RutEmpresa::MismoNombre);
    EXPECT_EQ(BuscaRutEmpresa(76123456, "Otra"), RutEmpresa::OtroNombre);
    EXPECT_EQ(BuscaRutEmpresa(11111111, "Primera"), RutEmpresa::Libre);

    Sink().Clear();
    DatosEmpresa d;
    d.Rut = 76123456;
    d.RazonSoc = "Otra";
    d.AnoMes = 202401;
    // A refused creation returns 0, and its first box names the RUT in dotted form with check
    // digit and the name of the company that holds it.
    EXPECT_EQ(CreaEmpresa(d, {}), 0);
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().shown.front().text.find("76.123.456-0"), std::string::npos) << Sink().shown.front().text;
    EXPECT_NE(Sink().shown.front().text.find("'Primera'"), std::string::npos) << Sink().shown.front().text;
    EmpresaExistente existente;
    // The optional out-parameter reports which company already holds the RUT.
    BuscaRutEmpresa(76123456, "Otra", &existente);
    EXPECT_EQ(existente.id, primera);
    EXPECT_EQ(existente.razonSoc, "Primera");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
    // No month row may be left for a half-made second company.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa<>" + std::to_string(primera)), 0);
    if (GetParam() == DbLayout::Separate) {
        size_t archivos = 0;
        // Only the first company's file may sit in the Empresas folder.
        for ([[maybe_unused]] const auto& f : fs::directory_iterator(DataDir() + "Empresas")) ++archivos;
        EXPECT_EQ(archivos, 1u);
    }
}

// A company of a bulk run: created whole with its insurer and Caja, no box
// shown, and the company open before stays open.
TEST_P(EmpresaLayoutTest, CreaEmpresaLoteNoCambiaLaEmpresaAbierta) {
    Abre(GetParam());
    const int32_t abierta = Nueva(76123456, "Abierta", 202401);
    // Set by hand so the test can check that bulk creation leaves it alone.
    EmpresaActual.idEmpresa = abierta;  // as the main window records it
    const std::string base = DbSession.Db->Name();
    Sink().Clear();
    DatosEmpresa d;
    d.Rut = 71234567;
    d.RazonSoc = "Del Archivo";
    d.AnoMes = 202405;
    MesInicialEmpresa mes;
    mes.Seguro = 2;
    mes.PorcSeguro = 0.0095;
    mes.idCaja = 3;
    mes.PorcCaja = 0.006;
    std::string error;
    const int32_t id = CreaEmpresaLote(d, mes, error);
    ASSERT_GT(id, 0) << error;
    EXPECT_TRUE(Sink().shown.empty());
    // Bulk creation must not switch the session's database.
    EXPECT_EQ(DbSession.Db->Name(), base);
    if (GetParam() == DbLayout::Separate) {
        EXPECT_EQ(EmpresaActual.idEmpresa, abierta);
        EXPECT_TRUE(fs::exists(EmpPath(71234567, id)));
        // With separate files the month row lives in the company's file, so it is opened before
        // the query.
        ASSERT_TRUE(OpenEmpDb(id, false));
    }
    {
        // The month's row, rates to six decimals (they are stored single).
        const DbResult r = DbSession.Db->Query(
            "SELECT AnoMes, AsigFamPorTramo, RangoSIS, Seguro, PorcSeguro, idCaja, PorcCaja FROM AnoMesEmpr WHERE "
            "idEmpresa=" + std::to_string(id));
        ASSERT_EQ(r.rows, 1u);
        // Rates are read back rounded to six places: stored in single precision, 0.0095 would not
        // compare equal to the double.
        const auto seis = [](const DbValue& v) { return std::round(v.Dbl() * 1e6) / 1e6; };
        EXPECT_EQ(r.values[0].Lng(), 202405);
        EXPECT_EQ(r.values[1].Lng(), 1);
        EXPECT_EQ(r.values[2].Lng(), 2);
        EXPECT_EQ(r.values[3].Lng(), 2);
        EXPECT_EQ(seis(r.values[4]), 0.0095);
        EXPECT_EQ(r.values[5].Lng(), 3);
        EXPECT_EQ(seis(r.values[6]), 0.006);
    }

    // The same RUT again: refused with the other company's name, nothing written.
    VuelveComun();
    d.RazonSoc = "Repetida";
    // A repeated RUT in bulk returns 0 with the reason in error and no box, and still two
    // companies.
    EXPECT_EQ(CreaEmpresaLote(d, mes, error), 0);
    EXPECT_NE(error.find("'Del Archivo'"), std::string::npos) << error;
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 2);
}

TEST_P(EmpresaLayoutTest, ActualizaEmpresaReescribeLaFila) {
    Abre(GetParam());
    const int32_t id = Nueva(5126663, "Inicial", 202401);
    DatosEmpresa d;
    ASSERT_TRUE(LeeDatosEmpresa(id, d));
    d.RazonSoc = "Cambiada";
    d.RutRep = 12345678;
    d.Vigente = false;
    d.CodRegion = 13;
    d.Region = "Metropolitana";
    // ActualizaEmpresa rewrites the row from d, but the working month stays 202401.
    ASSERT_TRUE(ActualizaEmpresa(id, d));
    DatosEmpresa r;
    ASSERT_TRUE(LeeDatosEmpresa(id, r));
    EXPECT_EQ(r.RazonSoc, "Cambiada");
    EXPECT_EQ(r.RutRep, 12345678);
    EXPECT_FALSE(r.Vigente);
    EXPECT_EQ(r.CodRegion, 13);
    EXPECT_EQ(r.AnoMes, 202401);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EmpresaLayoutTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

TEST_F(EmpresaTest, NormalizaRutsAntiguosYArmaLaLista) {
    Abre(DbLayout::Combined);
    Exec("INSERT INTO Empresas (Rut, RutRep, RazonSoc, Estado) VALUES ('12.345.678-5', '', 'Beta', 0)");
    Exec("INSERT INTO Empresas (Rut, RutRep, RazonSoc, Estado) VALUES ('9876543', '5126663', 'Alfa', 0)");
    Exec("INSERT INTO Empresas (Rut, RutRep, RazonSoc, Estado) VALUES ('5126663', NULL, 'Gamma', 1)");
    // It returns 1 here: only Beta's dotted RUT needs rewriting, to 12345678, and its empty RutRep
    // becomes NULL.
    EXPECT_EQ(NormalizaRutEmpresas(), 1);
    EXPECT_EQ(Txt("SELECT Rut FROM Empresas WHERE RazonSoc='Beta'"), "12345678");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE RazonSoc='Beta' AND RutRep IS NULL"), 1);
    EXPECT_EQ(Txt("SELECT RutRep FROM Empresas WHERE RazonSoc='Alfa'"), "5126663");

    // Collects the names in the query's order for each mix of RUT, name text, non-current and
    // RUT-order choices.
    auto lista = [&](int32_t rut, const std::string& nombre, bool noVig, bool porRut) {
        std::vector<std::string> nombres;
        Consulta q(SqlListaEmpresas(SesionUsuario, rut, nombre, noVig, porRut));
        for (; !q.Eof(); q.MoveNext()) nombres.push_back(q.Txt("RazonSoc"));
        return nombres;
    };
    using V = std::vector<std::string>;
    // Gamma has Estado 1, so it is listed only when non-current companies are asked for.
    EXPECT_EQ(lista(-1, "", false, false), (V{"Alfa", "Beta"}));
    // Ordered by RUT as a number: 9876543 comes before 12345678.
    EXPECT_EQ(lista(-1, "", false, true), (V{"Alfa", "Beta"}));  // 9876543 before 12345678
    EXPECT_EQ(lista(-1, "", true, false), (V{"Gamma"}));
    // The RUT and the name text are combined with OR: Beta matches the RUT, Alfa the name.
    EXPECT_EQ(lista(12345678, "alf", false, false), (V{"Alfa", "Beta"}));  // either matches
    EXPECT_EQ(lista(12345678, "", false, false), (V{"Beta"}));

    // A user who works by company sees only his companies.
    SesionUsuarioRecord u;
    u.idUsuario = 7;
    // With FiltroEmpresa set, the list keeps only companies with a PrivEmpresa row for this user.
    u.FiltroEmpresa = 1;
    Exec("INSERT INTO PrivEmpresa (IdUsuario, IdEmpresa, Privilegios) SELECT 7, idEmpresa, 0 FROM Empresas "
         "WHERE RazonSoc='Beta'");
    Consulta q(SqlListaEmpresas(u, -1, "", false, false));
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Txt("RazonSoc"), "Beta");
    q.MoveNext();
    EXPECT_TRUE(q.Eof());
}

}  // namespace
}  // namespace qsr::test
