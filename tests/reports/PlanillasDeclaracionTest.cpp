// The AFP and Isapre declaration workbooks, generated into a work folder of
// their own and read back; the program that opens them is a stand-in script
// that writes down what it was asked to open.
//
// March 2024, UF 37.000.  46 employees at Habitat, AP01 to AP46 by
// surname; AP01 has 50.000 compulsory contribution and 20.000 under Law
// 21.227 (70.000 declared), 5.000.000 of unemployment-insurance taxable pay
// stored (declared as stored, like the pension taxable pay: the workbook
// adds the stored amounts and caps nothing) and two movements of the month,
// from the 3rd and from the 20th (the later one declared, without an end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/Env.h"
#include "db/DbSession.h"
#include "reports/FixtureReportes.h"
#include "reports/PlanillasDeclaracion.h"
#include "services/ExtInfo.h"
#include "services/PlantillaXlsx.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class PlanillasTest : public ReportesTest {
protected:
    // Takes the current WorkDir and ExtXls before replacing them so that TearDown can put them
    // back. RolPrivado is set to false, so private-roll employees are left out unless a test
    // grants the right.
    void SetUp() override {
        ReportesTest::SetUp();
        Payroll().usuario.RolPrivado = false;
        workDir_ = QelEnv.WorkDir;
        QelEnv.WorkDir = (dir_ / "trabajo").string();
        fs::create_directories(QelEnv.WorkDir);
        extXls_ = ExtXls;
        registro_ = dir_ / "abiertos.txt";
        const fs::path script = dir_ / "abre.sh";
        WriteFileBytes(script, "#!/bin/sh\necho \"$@\" >> '" + registro_.string() + "'\n");
        // Without execute permission the generator could not run the script, and no file would
        // ever be recorded as opened.
        fs::permissions(script, fs::perms::owner_all);
        // Resets ExtXls before filling it, so nothing from the real spreadsheet association
        // survives. Found must be true, otherwise the generator would have no program to open the
        // output with.
        ExtXls = ExtInfo{};
        ExtXls.Found = true;
        ExtXls.Ext = ".xlsx";
        ExtXls.OpenCmd = script.string();

        EmpresaActual.Ciudad = "Valparaíso";
        EmpresaActual.Comuna = "Viña del Mar";
        EmpresaActual.Direccion = "Av. Libertad 1000";
        // The representative's RUT and phone are stored without format. The Isapre test expects
        // "12.345.678-5", which shows the check digit is computed and the dots are added when the
        // form is filled.
        Exec("UPDATE Empresas SET NomRep='Rosa Pérez', RutRep='12345678', Telefono='322123456' WHERE idEmpresa=" +
             E());
        // Only 202403 gets a UF value. The refusal test relies on 202402 having none.
        Exec("INSERT INTO UF (AnoMes, ValorUF) VALUES (202403, 37000)");
        habitat_ = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
        // Clears the messages from setup so that later checks on Sink().shown count only what the
        // generator says.
        Sink().Clear();
    }
    void TearDown() override {
        // Puts the globals back before the base TearDown, so later tests see the real work folder
        // and opener.
        QelEnv.WorkDir = workDir_;
        ExtXls = extXls_;
        Sink().Clear();
        ReportesTest::TearDown();
    }

    // Creates one employee for kMes with a salary, a Resumen row pointing to idAfp, and a history
    // row: regime 0, not employer, no separate unemployment AFP. privado and noLibro are passed to
    // Empleado to put the employee on the private roll or keep them out of the payroll book. The
    // new id is returned.
    int32_t Alta(const std::string& paterno, int32_t rut, const ResumenPrueba& r, int32_t idAfp, int32_t idIsapre,
                 bool privado = false, bool noLibro = false) {
        const int32_t id = Empleado({paterno, "UNO", "ANA", rut, privado, noLibro});
        Sueldo(id, kMes, 0);
        Resumen(id, kMes, r);
        Exec("UPDATE Resumen SET idAFP=" + std::to_string(idAfp) + " WHERE idEmpl=" + std::to_string(id));
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, Patronal, idAFPSegCes) VALUES (" + E() +
             ", 202403, " + std::to_string(id) + ", " + std::to_string(idAfp) + ", 0, 0, 0)");
        // An IsapreEmp row is written only for a positive idIsapre. The tests pass 1 for an
        // employee at Fonasa.
        if (idIsapre > 0)
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, idEmpresa) VALUES (202403, " + std::to_string(id) +
                 ", " + std::to_string(idIsapre) + ", " + E() + ")");
        return id;
    }
    // Empty when the opener was never run, which the failed-save case checks.
    std::string Abiertos() const { return ReadFileBytes(registro_); }
    bool UnzipOk(const std::string& f) const {
        // unzip -tq tests the archive's integrity with all output discarded. It is true only on
        // exit status 0, so unzip must be on the PATH.
        return std::system(("unzip -tq '" + f + "' >/dev/null 2>&1").c_str()) == 0;
    }

    // The month in AnoMes form, year times 100 plus month.
    static constexpr int32_t kMes = 202403;
    TempDir dir_;
    fs::path registro_;
    std::string workDir_;
    ExtInfo extXls_;
    int32_t habitat_ = 0;
};

// The template holds 5 + 20 + 20 = 45 employee rows, and 46 are stored. The form keeps the first
// 45 by surname and warns about the limit.
TEST_F(PlanillasTest, AfpFormFillsThePagesOfItsOwnTemplateUpToItsCapacity) {
    // The AFP's own template, named as an .xls: Resumen and two detail
    // sheets (5 + 20 + 20 = 45 rows), and no "Direcc" in its company block.
    fs::create_directories(CarpetaPlanillas());
    DisenoPlantilla d;
    d.titulo = "Habitat";
    d.cabecera = {{"Ciudad", "Ciudad"}, {"Comuna", "Comuna"}, {"RazonSoc", "Razón Social"}, {"NombreAFP", "AFP"}};
    d.detalle = {{"RutEmpl", "RUT"}, {"NomEmpl", "Nombre"}, {"ImpRemu", "Imponible"}, {"CotObli", "Cotización"},
                 {"RemuImpCS", "Imponible SC"}, {"CodMovPers", "Mov"}, {"FIngreso", "Desde"}, {"FTermino", "Hasta"}};
    d.paginas = 3;
    // The file is written as .xlsx while the AFP record names "Propia.xls". The generator still
    // finds the workbook, and afps[0].archivo keeps the stored name.
    ASSERT_EQ(EscribePlantilla(CarpetaPlanillas() + "/Propia.xlsx", d), 0);
    Exec("UPDATE AFP SET ArchPago='Propia.xls' WHERE idAFP=" + std::to_string(habitat_));

    for (int32_t i = 1; i <= 46; ++i) {
        ResumenPrueba r;
        char ap[8];
        std::snprintf(ap, sizeof ap, "AP%02d", i);
        const int32_t id = Alta(ap, 10'000'000 + i, r, habitat_, 1);
        if (i == 1) {
            // Employee AP01 gets 50.000 compulsory plus 20.000 under Law 21.227, so CotObli1 reads
            // 70000. The 5.000.000 of unemployment-insurance taxable pay is declared as stored,
            // with no cap.
            Exec("UPDATE Resumen SET AFP=50000, CotAfp21227=20000, ImponAfp21227=200000, ImponSegCes=5000000"
                 " WHERE idEmpl=" + std::to_string(id));
            // Two movements of type 3, from the 3rd and from the 20th, both with Hasta 0. The form
            // declares the later one: FIngreso1 is 20/03/2024 and FTermino1 is empty.
            for (int32_t dia : {3, 20})
                Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (" +
                     std::to_string(id) + ", 202403, 3, " + std::to_string(Dia(2024, 3, dia)) + ", 0, " + E() + ")");
        }
        // This amount appears as RemuImpCS1 at index 1. The last argument of Valor is the
        // employee's row within the sheet.
        if (i == 2) Exec("UPDATE Resumen SET ImponSegCes=1000000 WHERE idEmpl=" + std::to_string(id));
    }
    const auto afps = AfpsPlanilla(Payroll(), DbSession.Db, kMes);
    ASSERT_EQ(afps.size(), 1u);
    EXPECT_EQ(afps[0].nombre, "Habitat");
    EXPECT_EQ(afps[0].archivo, "Propia.xls");

    std::string mostrada;
    // The callback receives the output path, and the test checks it against r.salida.
    const auto r = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::Afp, afps[0], kMes,
                                     [&](const std::string& s) { mostrada = s; });
    // The output goes to WorkDir/Declarac, then the company RUT without its check digit, then the
    // institution and month.
    const std::string salida = QelEnv.WorkDir + "/Declarac/76543210/Habitat_202403.xlsx";
    EXPECT_EQ(r.salida, salida);
    EXPECT_EQ(mostrada, salida);
    ASSERT_TRUE(r.guardada);
    EXPECT_EQ(r.empleados, 45);
    EXPECT_EQ(Sink().Last(), "Su información supera la cantidad máxima de 45 empleados que soporta la plantilla.");
    EXPECT_EQ(Abiertos(), salida + "\n");
    EXPECT_TRUE(UnzipOk(salida));

    // The numeric suffix of each cell name follows the sheet: 1 on Resumen for employees 1 to 5, 2
    // on Detalle from employee 6, and 3 on Detalle1 from employee 26. Index 19 of Detalle1 is
    // therefore employee 45.
    LibroXlsx l;
    ASSERT_TRUE(l.Abre(salida));
    // Valor sets texto to true when the cell holds text. RUTs, movement codes and dates are text,
    // while amounts are numbers.
    bool texto = false;
    EXPECT_EQ(l.Valor("Resumen", "NombreAFP", 0), "AFP Habitat");
    EXPECT_EQ(l.Valor("Resumen", "Ciudad", 0), "Valparaíso");
    EXPECT_EQ(l.Valor("Resumen", "Comuna", 0), "Viña del Mar");
    EXPECT_EQ(l.Valor("Resumen", "RazonSoc", 0), "");  // the block stopped at the missing "Direcc"
    EXPECT_EQ(l.Valor("Resumen", "RutEmpl1", 0, &texto), "10.000.001-6");
    EXPECT_TRUE(texto);
    EXPECT_EQ(l.Valor("Resumen", "NomEmpl1", 0), "AP01 UNO, ANA");
    EXPECT_EQ(l.Valor("Resumen", "CotObli1", 0, &texto), "70000");
    EXPECT_FALSE(texto);
    EXPECT_EQ(l.Valor("Resumen", "ImpRemu1", 0), "1200000");
    EXPECT_EQ(l.Valor("Resumen", "RemuImpCS1", 0), "5000000");
    EXPECT_EQ(l.Valor("Resumen", "CodMovPers1", 0, &texto), "3");
    EXPECT_TRUE(texto);
    EXPECT_EQ(l.Valor("Resumen", "FIngreso1", 0, &texto), "20/03/2024");
    EXPECT_TRUE(texto);
    EXPECT_EQ(l.Valor("Resumen", "FTermino1", 0), "");
    EXPECT_EQ(l.Valor("Resumen", "RemuImpCS1", 1), "1000000");
    EXPECT_EQ(l.Valor("Resumen", "RutEmpl1", 4), "10.000.005-9");
    EXPECT_EQ(l.Valor("Detalle", "RutEmpl2", 0), "10.000.006-7");    // employee 6
    EXPECT_EQ(l.Valor("Detalle1", "RutEmpl3", 0), "10.000.026-1");   // employee 26
    EXPECT_EQ(l.Valor("Detalle1", "NomEmpl3", 19), "AP45 UNO, ANA");
}

TEST_F(PlanillasTest, IsapreFormUsesTheBaseTemplateAndDeclaresTheHealthParts) {
    const int32_t banmedica = static_cast<int32_t>(Num("SELECT idIsapre as N FROM Isapres WHERE Isapre='Banmédica'"));
    ResumenPrueba r;
    r.isapre = 120'000;
    const int32_t id = Alta("ALFA", 11111111, r, habitat_, banmedica);
    Exec("UPDATE Resumen SET AdicIsapre=20000, CotSalud21227=5000 WHERE idEmpl=" + std::to_string(id));
    // Only ALFA reaches the form. BETA is at Fonasa, CASTRO is on the private roll and DIAZ is
    // kept out of the book.
    Alta("BETA", 22222222, r, habitat_, 1);  // FONASA: no form
    // Neither the private roll (for a user without the right) nor an
    // employee kept out of the payroll book reach the form.
    Alta("CASTRO", 33333333, r, habitat_, banmedica, true);
    Alta("DIAZ", 44444444, r, habitat_, banmedica, false, true);

    const auto isapres = IsapresPlanilla(Payroll(), DbSession.Db, kMes);
    ASSERT_EQ(isapres.size(), 1u);
    EXPECT_EQ(isapres[0].nombre, "Banmédica");
    // With no callback given, the path is only returned in res.salida.
    const auto res = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::Isapre, isapres[0], kMes);
    ASSERT_TRUE(res.guardada);
    ASSERT_GE(Sink().shown.size(), 1u);
    // No template is named for Banmédica, so the base template is used. Generating also writes all
    // three base templates into the template folder.
    EXPECT_EQ(Sink().shown[0].text,
              "No existe una planilla específica para esta Isapre, se usará la planilla base 'PlanillaBaseIsapre.xlsx'.");
    // The base templates are now in the template folder.
    for (const char* b : {"PlanillaBaseAFP.xlsx", "NPPlanillaBaseAFP.xlsx", "PlanillaBaseIsapre.xlsx"})
        EXPECT_TRUE(UnzipOk(CarpetaPlanillas() + "/" + b)) << b;

    LibroXlsx l;
    ASSERT_TRUE(l.Abre(res.salida));
    EXPECT_EQ(fs::path(res.salida).filename(), "Banmédica_202403.xlsx");
    EXPECT_EQ(l.Hojas().size(), 5u);  // 5 + 20 x 4 employees
    struct Celda {
        const char* nombre;
        const char* valor;
    };
    for (const Celda& c : {Celda{"Ciudad", "Valparaíso"}, Celda{"Comuna", "Viña del Mar"},
                           Celda{"Direcc", "Av. Libertad 1000"}, Celda{"RazonSoc", "Comercial Los Aromos Ltda."},
                           Celda{"Rut", "76.543.210-3"}, Celda{"MesAno", "Mar 2024"}, Celda{"RepLegal", "Rosa Pérez"},
                           Celda{"RutRepLegal", "12.345.678-5"}, Celda{"Telefono", "322123456"},
                           Celda{"NombreIsapre", "Isapre Banmédica"}, Celda{"RutEmpl1", "11.111.111-1"},
                           Celda{"ImpRemu1", "1000000"}, Celda{"Coti1", "105000"}, Celda{"CotAdic1", "20000"}})
        EXPECT_EQ(l.Valor("Resumen", c.nombre, 0), c.valor) << c.nombre;
    // Index 1 is empty, which confirms that only ALFA was declared.
    EXPECT_EQ(l.Valor("Resumen", "RutEmpl1", 1), "");  // only one employee
    EXPECT_EQ(Abiertos(), res.salida + "\n");
}

// Each refusal leaves guardada false and puts its reason in the last message.
TEST_F(PlanillasTest, RefusalsSayWhyAndAFailedSaveKeepsThePreviousOutput) {
    ResumenPrueba r;
    Alta("ALFA", 11111111, r, habitat_, 1);
    InstitucionPlanilla habitat{"Habitat", habitat_, "", ""};

    // No UF value for the month.
    Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (" + E() + ", 202402)");
    auto res = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::Afp, habitat, 202402);
    EXPECT_FALSE(res.guardada);
    EXPECT_EQ(Sink().Last(), "¡ADVERTENCIA! No se puede generar porque falta valor de la UF del último día del mes.");

    // An AFP without employees of the month.
    InstitucionPlanilla otra{"Capital", static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Capital'")),
                             "", ""};
    // Capital has no employees this month. The notice about the non-payment base template comes
    // just before the no-data message, which is why it is second from last.
    res = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::AfpNoPago, otra, kMes);
    EXPECT_FALSE(res.guardada);
    EXPECT_EQ(Sink().Last(), "No se encontraron datos de empleados para esta planilla.");
    EXPECT_EQ(Sink().shown[Sink().shown.size() - 2].text,
              "No existe una planilla específica para esta AFP, se usará la planilla base 'NPPlanillaBaseAFP.xlsx'.");

    // A template that is not a workbook.
    fs::create_directories(CarpetaPlanillas());
    // Plain text is not a zip archive, so opening the template fails.
    WriteFileBytes(CarpetaPlanillas() + "/Rota.xlsx", "texto");
    habitat.archivo = "Rota.xlsx";
    res = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::Afp, habitat, kMes);
    EXPECT_FALSE(res.guardada);
    EXPECT_NE(Sink().Last().find("No se pudo abrir la planilla"), std::string::npos);

    // A save that fails keeps the previous output and opens nothing.
    habitat.archivo = "";
    const std::string salida = QelEnv.WorkDir + "/Declarac/76543210/Habitat_202403.xlsx";
    WriteFileBytes(salida, "anterior");
    // A non-empty directory at salida + ".tmp~" makes the save fail. The earlier "anterior" file
    // stays untouched, and no file is opened.
    fs::create_directories(salida + ".tmp~");
    WriteFileBytes(salida + ".tmp~/x", "x");
    res = GeneraDeclaracion(Payroll(), DbSession.Db, FormaPlanilla::Afp, habitat, kMes);
    EXPECT_FALSE(res.guardada);
    EXPECT_NE(Sink().Last().find("al grabar la planilla"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(salida), "anterior");
    EXPECT_EQ(Abiertos(), "");
}

TEST(PlanillasNombresTest, OutputNamesAreCleanedAndTheWaitIsBounded) {
    struct Caso {
        FormaPlanilla forma;
        const char* institucion;
        const char* nombre;
    };
    // '/' and ':' are removed from the institution's name. Names made only of dots or slashes
    // become "_". The non-payment form gets the NP prefix.
    for (const Caso& c : {Caso{FormaPlanilla::Afp, "Cap/ital: S.A.", "Capital S.A._202103.xlsx"},
                          Caso{FormaPlanilla::AfpNoPago, "Modelo", "NPModelo_202103.xlsx"},
                          Caso{FormaPlanilla::Isapre, "..", "__202103.xlsx"},
                          Caso{FormaPlanilla::Isapre, "//", "__202103.xlsx"}})
        EXPECT_EQ(NombreDeclaracion(c.forma, c.institucion, 202103), c.nombre) << c.institucion;
    // Text is trimmed and cut to whole seconds, so " 12.4 " gives 12. Anything empty, non-numeric
    // or outside 5 to 60 falls back to 5; for example "61" gives 5, not 60.
    for (auto [texto, segundos] : std::vector<std::pair<std::string, int32_t>>{
             {"30", 30}, {"2", 5}, {"61", 5}, {"", 5}, {"abc", 5}, {"60", 60}, {" 12.4 ", 12}, {"5", 5}})
        EXPECT_EQ(EsperaPlanilla(texto), segundos) << texto;
}

}  // namespace
}  // namespace qsr::test
