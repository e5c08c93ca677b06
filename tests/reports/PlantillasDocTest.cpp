// The template registry: the document dialog sees only the kind it asks
// for; the list's save checks the files, gives bare names ".RTF", writes in
// one transaction and is closed to users without the users' privilege.
#include "reports/PlantillasDoc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <vector>

#include "app/ComDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "monthly/Anticipos.h"
#include "monthly/CuentaVacaciones.h"
#include "payroll/CamposDoc.h"
#include "payroll/CamposDocEmpl.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/MergeRtf.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "reports/FixtureReportes.h"
#include "support/pg/RelevoPg.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class PlantillasDocTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        workDir_ = QelEnv.WorkDir;
        QelEnv.WorkDir = d_.Path().string();
        priv_ = Payroll().usuario.Privilegios;
        Payroll().usuario.Privilegios = 0x0FFFFFFF;
        Exec("DELETE FROM TipoDoc");
    }
    void TearDown() override {
        QelEnv.WorkDir = workDir_;
        Payroll().usuario.Privilegios = priv_;
        ReportesTest::TearDown();
    }
    std::string Filas(const std::string& tabla) {
        std::string r;
        for (const PlantillaDocFila& f : LeePlantillasDoc(Payroll(), tabla == "TipoDocEmp"))
            r += f.nombre + "|" + f.archivo + "|" + std::to_string(f.tipo) + ";";
        return r;
    }
    TempDir d_;
    std::string workDir_;
    int32_t priv_ = 0;
};

TEST_F(PlantillasDocTest, ListaPorTipoYCarpetaPorRut) {
    Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato plazo fijo', 'fijo.rtf', 1),"
         " ('Contrato indefinido', 'indef.rtf', 1), ('Finiquito', 'fin.rtf', 2), ('Sin archivo', '', 1)");
    const auto contratos = PlantillasConArchivo(Payroll(), false, 1);
    ASSERT_EQ(contratos.size(), 2u);
    EXPECT_EQ(contratos[0].nombre, "Contrato indefinido");
    EXPECT_EQ(contratos[1].archivo, "fijo.rtf");
    EXPECT_EQ(PlantillasConArchivo(Payroll(), false, 0).size(), 3u);
    EXPECT_EQ(CarpetaPlantillas(Payroll(), true), d_.Path().string() + "/Planillas/76543210/");
    Exec("INSERT INTO TipoDocEmp (idEmpresa, Nombre, FileRTF, TipoDocRTF) VALUES (" + E() +
         ", 'Anticipo propio', 'ant.rtf', 5)");
    const auto propias = PlantillasConArchivo(Payroll(), true, 5);
    ASSERT_EQ(propias.size(), 1u);
    EXPECT_EQ(PlantillaDoc(Payroll(), propias[0].id, true), d_.Path().string() + "/Planillas/76543210/ant.rtf");
}

TEST_F(PlantillasDocTest, ChequeoYGrabacion) {
    fs::create_directories(d_ / "Planillas");
    WriteFileBytes(d_ / "Planillas" / "contrato.RTF", "{\\rtf1}");
    struct Caso {
        const char* archivo;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"", "Falta nombre archivo RTF"},
        {"contrato.doc", "La extensión debe ser .RTF"},
        {"otro", "Archivo OTRO.RTF no existe en el directorio " ""},
    };
    for (const Caso& c : casos) {
        std::vector<PlantillaDocFila> filas{{0, "Contrato", c.archivo, 1, 'I'}};
        const FallaPlantilla f = ChequeaPlantillasDoc(Payroll(), false, filas);
        EXPECT_EQ(f.fila, 0) << c.archivo;
        EXPECT_EQ(f.mensaje.rfind(c.mensaje, 0), 0u) << f.mensaje;
    }
    // A bare name is the ".RTF" file of the folder.
    std::vector<PlantillaDocFila> filas{{0, "Contrato", "contrato", 1, 'I'}, {0, "  ", "", 1, 'I'}};
    EXPECT_EQ(ChequeaPlantillasDoc(Payroll(), false, filas).fila, -1);
    EXPECT_EQ(filas[0].archivo, "contrato.RTF");
    std::string error;
    ASSERT_TRUE(GrabaPlantillasDoc(Payroll(), false, filas, error)) << error;
    EXPECT_EQ(Filas("TipoDoc"), "Contrato|contrato.RTF|1;");

    // A failing row (the same name and kind twice) leaves the table as it was.
    const int32_t id = LeePlantillasDoc(Payroll(), false).at(0).id;
    std::vector<PlantillaDocFila> malas{{id, "Contrato nuevo", "contrato.RTF", 1, 'U'},
                                        {0, "Finiquito", "contrato.RTF", 2, 'I'},
                                        {0, "Finiquito", "contrato.RTF", 2, 'I'}};
    EXPECT_FALSE(GrabaPlantillasDoc(Payroll(), false, malas, error));
    EXPECT_NE(error.find("no se guardó ningún cambio"), std::string::npos);
    EXPECT_EQ(Filas("TipoDoc"), "Contrato|contrato.RTF|1;");

    // Deleting a stored row removes its registration, never its file.
    std::vector<PlantillaDocFila> borra{{id, "Contrato", "contrato.RTF", 1, 'D'}, {0, "Nunca", "x.rtf", 1, 'D'}};
    ASSERT_TRUE(GrabaPlantillasDoc(Payroll(), false, borra, error)) << error;
    EXPECT_EQ(Filas("TipoDoc"), "");
    EXPECT_TRUE(fs::exists(d_ / "Planillas" / "contrato.RTF"));

    // Without the users' privilege nothing is written.
    Payroll().usuario.Privilegios = PrivVerRemu;
    EXPECT_FALSE(PuedeEditarPlantillas(Payroll()));
    EXPECT_FALSE(GrabaPlantillasDoc(Payroll(), false, filas, error));
    EXPECT_EQ(Filas("TipoDoc"), "");
}

// Each sample template a new database lists is written when its file is
// missing, as a document the merge reads, in the row's own spelling; a file
// already there and any other name are left alone.
TEST_F(PlantillasDocTest, PlantillasDemoSeEscribenSiFaltan) {
    const std::string carpeta = CarpetaPlantillas(Payroll(), false);
    ASSERT_FALSE(fs::exists(carpeta));
    for (const char* archivo : {"Contrato.rtf", "Finiquito.rtf", "CertVacacionesDemo.rtf", "certantiguedaddemo.RTF"}) {
        EXPECT_EQ(AseguraPlantillaDemo(carpeta, archivo), 0) << archivo;
        const std::string texto = ReadFileBytes(carpeta + archivo);
        EXPECT_EQ(texto.rfind("{\\rtf1", 0), 0u) << archivo;
        EXPECT_NE(texto.find("<nombrecompleto>"), std::string::npos) << archivo;
    }
    EXPECT_NE(ReadFileBytes(carpeta + "Contrato.rtf").find("CONTRATO DE TRABAJO"), std::string::npos);
    WriteFileBytes(carpeta + "Contrato.rtf", "{\\rtf1 propio}");
    EXPECT_EQ(AseguraPlantillaDemo(carpeta, "Contrato.rtf"), 0);
    EXPECT_EQ(ReadFileBytes(carpeta + "Contrato.rtf"), "{\\rtf1 propio}");
    EXPECT_EQ(AseguraPlantillaDemo(carpeta, "otro.rtf"), 0);
    EXPECT_FALSE(fs::exists(carpeta + "otro.rtf"));
}

// The sample templates read as documents.  Every tag in them is one the
// merge knows; merged for a worker whose company and records hold every
// datum they name, none is left at the no-data marker, and the contract
// names the worker, both RUTs, the salary, the start date and the employer
// with its representative.  The company is opened as the program opens it.
TEST_F(PlantillasDocTest, PlantillasDemoCombinadasParaUnTrabajador) {
    Exec("UPDATE Empresas SET NomRep='Pedro Pérez Rojas', RutRep='12345678', Direccion='Av. Pajaritos', "
         "DirecNro='123', CodRegion=13, CodCiudad=131, CodComuna=13119 WHERE idEmpresa=" + E());
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), idEmp_)) << Sink().Last();
    const int32_t id = Empleado({"Pérez", "Soto", "Juan Carlos", 15000000, false, false, 0, "Bodeguero"});
    Exec("UPDATE Empleados SET Sr='Sr.', Nacional=0, FNacim=" + std::to_string(Dia(1990, 8, 15)) +
         ", FIngreso=" + std::to_string(Dia(2024, 3, 4)) + ", Indefinido=1, Direc='Los Olmos', DirecNro='45', "
         "CodComuna=13201, idIsapre=1, idAFP=(SELECT Min(idAFP) FROM AFP WHERE AFP='Habitat') WHERE idEmpl=" +
         std::to_string(id));
    // March's salary, typed and not worked out yet.
    Sueldo(id, 202403, 0, 650'000);
    Exec("UPDATE Sueldos SET Moviliz=30000, Colac=45000, HorasSem=44, DiasSemana='5' WHERE idEmpl=" +
         std::to_string(id));
    // A termination at the end of March, for the settlement.
    Exec("INSERT INTO MovPersonal (IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (50, " +
         std::to_string(id) + ", 202403, 2, " + std::to_string(Dia(2024, 3, 31)) + ", " +
         std::to_string(Dia(2024, 3, 31)) + ", " + E() + ")");
    Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, UAnoMes, AFC, "
         "RetAlimentos, IndAviso, IndAnos, IndFeriado, Finiquito) VALUES (" + E() + ", " + std::to_string(id) +
         ", 50, " + std::to_string(Dia(2024, 2, 29)) + ", (SELECT Min(CodCausal) FROM CausalesFin), 202403, 202402, "
         "0, 0, 650000, 0, 75000, 725000)");

    TablaCamposDoc campos;
    InitCamposDoc(campos);
    std::set<std::string> conocidos;
    for (int32_t i = 0; i < campos.nCamposDoc; ++i) conocidos.insert(campos.Filas[static_cast<size_t>(i)].Tag);

    const std::string carpeta = CarpetaPlantillas(Payroll(), false);
    const struct {
        const char* archivo;
        bool vacaciones;
    } demos[] = {{"Contrato.rtf", false}, {"Finiquito.rtf", false}, {"CertVacacionesDemo.rtf", true},
                 {"CertAntiguedadDemo.rtf", false}};
    std::string contrato;
    for (const auto& d : demos) {
        ASSERT_EQ(AseguraPlantillaDemo(carpeta, d.archivo), 0) << d.archivo;
        const std::string plantilla = ReadFileBytes(carpeta + d.archivo);
        for (size_t i = plantilla.find('<'); i != std::string::npos; i = plantilla.find('<', i + 1)) {
            const std::string tag = plantilla.substr(i, plantilla.find('>', i) + 1 - i);
            EXPECT_TRUE(conocidos.count(tag)) << d.archivo << ": " << tag;
        }
        TablaCamposDoc t = campos;
        if (d.vacaciones)
            SetCamposVacaciones({Dia(2024, 3, 11), Dia(2024, 3, 22), 12, 10, 2, 15, 5}, "2023-2024", t);
        SetCamposDoc(Payroll(), id, 202403, 1, t);
        const std::string salida = (d_ / (std::string("doc-") + d.archivo)).string();
        ASSERT_TRUE(MergeRtf(carpeta + d.archivo, salida, t)) << Sink().Last();
        const std::string texto = ReadFileBytes(salida);
        EXPECT_EQ(texto.find("SIN DATO"), std::string::npos) << d.archivo << "\n" << texto;
        if (contrato.empty()) contrato = texto;
    }
    for (const std::string& dato :
         {TextoRtf("Sr. Juan Carlos Pérez Soto, RUT 15.000.000-9"), std::string("650.000 Pesos Mensuales"),
          TextoRtf("a contar del 4 de Marzo de 2024"),
          TextoRtf("Comercial Los Aromos Ltda., RUT 76.543.210-3, representada por Pedro Pérez Rojas, RUT "
                   "12.345.678-5, con domicilio en Av. Pajaritos 123, comuna de Maipú"),
          TextoRtf("es de Duración Indefinida."), TextoRtf("AFP Habitat"), TextoRtf("desempeñará como Bodeguero")})
        EXPECT_NE(contrato.find(dato), std::string::npos) << dato << "\n" << contrato;
}

// The sample settlement names every amount it pays and deducts, so its
// total adds up: merged for a worker dismissed with the notice month
// 1.000.000, the years indemnity 5.000.000 and the vacation 206.249
// (6.206.249 paid), less the employer's unemployment contributions 110.567
// and a maintenance withholding of 150.000 (5.945.682), or of 0 (6.095.682).
// The sentence "que comprende" lists the three paid and then, after
// "menos", the two deducted; the figure stated first is the paid less the
// deducted.  A withholding never entered is no datum: the sentence shows
// the marker in its place.
TEST_F(PlantillasDocTest, FiniquitoDemoSumaLoQueDiceQueComprende) {
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), idEmp_)) << Sink().Last();
    const int32_t id = Empleado({"Pérez", "Soto", "Juan Carlos", 15000000, false, false, 0, "Bodeguero"});
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2019, 3, 4)) + ", FTermino=" +
         std::to_string(Dia(2024, 3, 31)) + ", Indefinido=1 WHERE idEmpl=" + std::to_string(id));
    Exec("INSERT INTO MovPersonal (IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (50, " +
         std::to_string(id) + ", 202403, 2, " + std::to_string(Dia(2024, 3, 31)) + ", " +
         std::to_string(Dia(2024, 3, 31)) + ", " + E() + ")");
    const std::string carpeta = CarpetaPlantillas(Payroll(), false);
    ASSERT_EQ(AseguraPlantillaDemo(carpeta, "Finiquito.rtf"), 0);
    TablaCamposDoc campos;
    InitCamposDoc(campos);

    // The amounts written "$1.234.567" from a position to another.
    auto montos = [](const std::string& t, size_t desde, size_t hasta) {
        std::vector<int64_t> r;
        for (size_t i = t.find('$', desde); i < hasta; i = t.find('$', i + 1)) {
            std::string digitos;
            size_t j = i + 1;
            for (; j < t.size() && (std::isdigit(static_cast<unsigned char>(t[j])) || t[j] == '.'); ++j)
                if (t[j] != '.') digitos += t[j];
            r.push_back(digitos.empty() ? -1 : std::stoll(digitos));
        }
        return r;
    };
    const struct {
        const char* retencion;
        int64_t total;
    } casos[] = {{"-150000", 5945682}, {"0", 6095682}, {"NULL", 6095682}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.retencion);
        Exec("DELETE FROM CausaFiniq");
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, UAnoMes, AFC, "
             "RetAlimentos, IndAviso, IndAnos, IndFeriado, Finiquito) VALUES (" + E() + ", " + std::to_string(id) +
             ", 50, 0, 18, 202403, 202402, -110567, " + c.retencion + ", 1000000, 5000000, 206249, " +
             std::to_string(c.total) + ")");
        TablaCamposDoc t = campos;
        SetCamposDoc(Payroll(), id, 202403, 1, t);
        const std::string salida = (d_ / "finiquito.rtf").string();
        ASSERT_TRUE(MergeRtf(carpeta + "Finiquito.rtf", salida, t)) << Sink().Last();
        const std::string texto = ReadFileBytes(salida);
        const size_t segundo = texto.find("SEGUNDO");
        const size_t comprende = texto.find("que comprende", segundo);
        const size_t menos = texto.find("menos", comprende);
        const size_t fin = texto.find("\\par", comprende);
        ASSERT_NE(fin, std::string::npos) << texto;
        ASSERT_LT(menos, fin) << texto;
        if (std::string(c.retencion) == "NULL") {
            EXPECT_NE(texto.substr(menos, fin - menos).find("SIN DATO"), std::string::npos) << texto;
            continue;
        }
        EXPECT_EQ(texto.substr(segundo, fin - segundo).find("SIN DATO"), std::string::npos) << texto;
        const std::vector<int64_t> total = montos(texto, segundo, comprende);
        const std::vector<int64_t> pagos = montos(texto, comprende, menos);
        const std::vector<int64_t> descuentos = montos(texto, menos, fin);
        ASSERT_EQ(total.size(), 1u) << texto;
        EXPECT_EQ(total[0], c.total);
        EXPECT_EQ(pagos, (std::vector<int64_t>{1000000, 5000000, 206249}));
        EXPECT_EQ(descuentos, (std::vector<int64_t>{110567, c.total == 6095682 ? 0 : 150000}));
        int64_t suma = 0;
        for (int64_t m : pagos) suma += m;
        for (int64_t m : descuentos) suma -= m;
        EXPECT_EQ(suma, total[0]);
    }
}

// The list's commit whose answer never came (the relay between the program
// and the server lets the COMMIT through and loses its answer): the server
// stored the row, and the save's message is only that nobody knows whether
// it was stored, in the commit's own words.
class OnServerPlantillasDoc : public PlantillasDocTest {};

TEST_F(OnServerPlantillasDoc, UnaConfirmacionSinRespuestaSeDiceConSusPalabras) {
    ASSERT_TRUE(server_);
    RelevoPg relevo(server_->Connect());
    WriteIni(CfgFile, "DataBase", "Conexion", relevo.Connect());
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    const std::vector<PlantillaDocFila> filas{{0, "Contrato", "contrato.RTF", 1, 'I'}};
    std::string error;
    relevo.Arma();
    EXPECT_FALSE(GrabaPlantillasDoc(Payroll(), false, filas, error));
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_NE(error.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << error;
    for (const char* falso : {"no se guardó", "No se pudieron"})
        EXPECT_EQ(error.find(falso), std::string::npos) << falso << " en: " << error;
    EXPECT_EQ(ServerValue(server_->Connect(), "SELECT FileRTF FROM TipoDoc WHERE Nombre='Contrato'"), "contrato.RTF");
    CloseObj(DbSession.Db);
}

}  // namespace
}  // namespace qsr::test
