// The differences file of re-liquidations of the test company for March
// 2024, compared field by field with the file worked by hand next to this
// test (Reliq_202403.txt), and the cases that stop it or leave a worker out.
// Each worker's comment in the fixture says which case it carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "common/Texto.h"
#include "filings/GenReliqPrevired.h"
#include "filings/PreviredRecord.h"
#include "platform/Cp1252.h"

using namespace qsr;
using qsr::test::EmpresaPrevired;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;

namespace {

namespace fs = std::filesystem;

struct LineaEsperadaArchivoReliq {
    std::string trabajador;
    std::string texto;
};

std::vector<LineaEsperadaArchivoReliq> LeeEsperadoArchivoReliq() {
    std::vector<LineaEsperadaArchivoReliq> lineas;
    std::istringstream in(ReadFileBytes(fs::path(QSR_FILINGS_DIR) / "Reliq_202403.txt"));
    std::string l, trabajador;
    while (std::getline(in, l)) {
        if (l.empty()) continue;
        if (l[0] == '#') trabajador = TrimBlanks(l.substr(1));
        else lineas.push_back({trabajador, l});
    }
    return lineas;
}

std::vector<std::string> CamposArchivoReliq(const std::string& linea) {
    std::vector<std::string> c;
    size_t desde = 0;
    for (;;) {
        const size_t p = linea.find(';', desde);
        c.push_back(linea.substr(desde, p - desde));
        if (p == std::string::npos) break;
        desde = p + 1;
    }
    return c;
}

std::vector<std::string> LineasArchivoArchivoReliq(const std::string& bytes) {
    std::vector<std::string> lineas;
    for (size_t desde = 0; desde < bytes.size();) {
        const size_t p = bytes.find("\r\n", desde);
        lineas.push_back(Cp1252ToUtf8(bytes.substr(desde, p == std::string::npos ? std::string::npos : p - desde)));
        if (p == std::string::npos) break;
        desde = p + 2;
    }
    return lineas;
}

class ArchivoReliq : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idHabitat) +
             ", 202403, 0.0144, 0.0144, 0.0149)");
        Exec("INSERT INTO AFP (AFP, CodPrevired) VALUES ('AFP Sin Código', NULL)");
        const int32_t sinCodigo = Id("SELECT idAFP as N FROM AFP WHERE AFP='AFP Sin Código'");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(sinCodigo) +
             ", 202403, 0.0144, 0.0144, 0.0149)");
        const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'");

        // 1. AFP Habitat at 1,44 %: DifAFP 11.440 gives the base 100.000;
        // Fonasa with the company's Caja at 0,6 % and no DifCCAF: 6.400 and
        // 600; unemployment 600 and 2.400 give 100.000 again.  A second
        // re-liquidation of the same month, with its SIS and Caja
        // differences stored, is typed "02".
        Inserta({.id = 1, .rut = "11111111-1", .apPaterno = "PÉREZ", .apMaterno = "SOTO", .nombres = "JUAN CARLOS",
                 .fNacim = Dia(1984, 5, 10), .idCCosto = idCCostoAdm,
                 .resumen = {{"ImponPrev", 600000}, {"DiasTrab", 30}}});
        Exec("UPDATE EmplHist SET idAFP=" + std::to_string(idHabitat) + " WHERE idEmpl=1");
        Reliq(1, 202401, 202402, "11440, 7000, 2400, 600, 930, NULL, NULL");
        Reliq(1, 202312, 202312, "5720, 3500, 1200, 300, 465, 745, 300");

        // 2. Former regime at the public service, no AFP: the base comes from
        // DifSegAcc 930 at the accident rate 0,93 %; the unemployment
        // insurance through the collecting AFP; a woman of 63 without AFP is
        // worker type "1" here (the monthly file writes "8").
        Inserta({.id = 2, .rut = "15151515-0", .apPaterno = "VERA", .apMaterno = "CASTRO", .nombres = "ROSA",
                 .sexo = 1, .fNacim = Dia(1960, 7, 1), .conAFP = false, .regimen = 1, .porcRegAnt = 0.1884,
                 .idExCajaReg = -2, .idAFPRec = idAFP, .resumen = {{"ImponPrev", 500000}}});
        Reliq(2, 202401, 202402, "0, 7000, 2400, 600, 930, 0, 600");

        // 3. An AFP without Previred code: left out.
        Inserta({.id = 3, .rut = "17171717-5", .apPaterno = "LARA", .apMaterno = "ROJAS", .nombres = "ANA",
                 .sexo = 1, .fNacim = Dia(1988, 3, 3), .resumen = {{"ImponPrev", 700000}}});
        Exec("UPDATE EmplHist SET idAFP=" + std::to_string(sinCodigo) + " WHERE idEmpl=3");
        Reliq(3, 202402, 202402, "11440, 7000, 0, 0, 0, NULL, NULL");

        // 4. Isapre; a foreigner without mother's surname, a ";" in the
        // surname; an employer's salary without accident insurance: no
        // mutual fields.
        Inserta({.id = 4, .rut = "12000008-K", .apPaterno = "MUÑOZ;SOTO", .nombres = "MARÍA JOSÉ", .sexo = 1,
                 .nacional = 1, .fNacim = Dia(1990, 2, 15), .idIsapre = banmedica, .planUF = 4.5,
                 .numContrato = "FUN-778899", .patronal = true, .resumen = {{"ImponPrev", 480000}}});
        Reliq(4, 202402, 202402, "10580, 7000, 0, 0, 0, NULL, NULL");

        // 5. On the private roll, and the user lacks the right: skipped.
        Inserta({.id = 5, .rut = "18181818-2", .apPaterno = "DÍAZ", .apMaterno = "PINO", .nombres = "CARMEN",
                 .sexo = 1, .fNacim = Dia(1982, 6, 6), .rolPrivado = true, .resumen = {{"ImponPrev", 900000}}});
        Reliq(5, 202402, 202402, "10580, 7000, 0, 0, 0, NULL, NULL");

        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
    }

    // A re-liquidation paid in March: the months it covers and, in order,
    // DifAFP, DifIsapre, DifSegCesEmpr, DifSegCesEmpl, DifSegAcc, DifSISEmpr
    // and DifCCAF.
    void Reliq(int32_t idEmpl, int32_t desde, int32_t hasta, const std::string& difs) {
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, FijoMes, AnoMesInicio, AnoMesTermino, DifAFP, "
             "DifIsapre, DifSegCesEmpr, DifSegCesEmpl, DifSegAcc, DifSISEmpr, DifCCAF) VALUES (" +
             std::to_string(idEmpl) + ", 1, 202403, 1, " + std::to_string(desde) + ", " + std::to_string(hasta) +
             ", " + difs + ")");
    }

    ResultadoArchivo Genera() {
        Sink().Clear();
        obs.filas.clear();
        return GenFileReliq(ctx, op, obs);
    }

    std::string Ruta() const { return dir_.Path().string() + "/Previred/2024-03/76123456_Gratif_202403.txt"; }

    void Compara(const std::vector<std::string>& lineas, const std::vector<LineaEsperadaArchivoReliq>& esperadas) {
        ASSERT_EQ(lineas.size(), esperadas.size());
        for (size_t i = 0; i < lineas.size(); ++i) {
            const std::vector<std::string> real = CamposArchivoReliq(lineas[i]);
            const std::vector<std::string> esperado = CamposArchivoReliq(esperadas[i].texto);
            ASSERT_EQ(real.size(), esperado.size()) << esperadas[i].trabajador;
            for (size_t c = 0; c < real.size(); ++c)
                EXPECT_EQ(real[c], esperado[c]) << esperadas[i].trabajador << ", campo " << c + 1 << " ("
                                                << PrevTitulos()[c + 1] << ")";
        }
    }

    OpcionesPrevired op;
    ListaObservaciones obs;
};

}  // namespace

TEST_F(ArchivoReliq, DifferencesFileIsTheHandWrittenOne) {
    op.receptor = ReceptorArchivo::DTrabajo;  // the differences file is always Previred's
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ruta, Ruta());
    const std::string bytes = ReadFileBytes(r.ruta);
    Compara(LineasArchivoArchivoReliq(bytes), LeeEsperadoArchivoReliq());

    // Bytes as for the monthly file: Windows-1252, CRLF, 104 separators.
    EXPECT_NE(bytes.find("MU\xD1" "OZ SOTO;   ;MAR\xCD" "A JOS\xC9" ";"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "UTF-8 in the file";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (const std::string& l : LineasArchivoArchivoReliq(bytes)) EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 104) << l;
    EXPECT_FALSE(fs::exists(r.ruta + ".tmp"));

    EXPECT_EQ(r.trabajadores, 5);  // records read, the private-roll one not counted
    EXPECT_EQ(r.noAgregados, 1);
    EXPECT_EQ(r.lineas, 4);
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "Lara Rojas, Ana");
    EXPECT_EQ(obs.filas[0].observacion, "Falta ingresar el código Previred de la AFP (AFP Sin Código).");

    const std::vector<std::string> mensajes = {
        "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como están en el "
        "sistema, respetando mayúsculas, minúsculas y signos.",
        "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.",
        "No se agregaron 1 registros, revise las observaciones.",
        "El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n" + r.ruta,
    };
    ASSERT_EQ(Sink().shown.size(), mensajes.size()) << Sink().Last();
    for (size_t i = 0; i < mensajes.size(); ++i) EXPECT_EQ(Sink().shown[i].text, mensajes[i]) << i;
}

TEST_F(ArchivoReliq, ZeroAccidentRateLeavesTheWorkerWithoutAfpOut) {
    // A month with no accident rate: the worker whose base would come from
    // it is left out, named; the run goes on.  Without "Incluir Centros de
    // Costo" field 105 is blank and the cost-centre notice is not shown.
    op.incluirCCostos = false;
    for (const char* tasa : {"0", "NULL"}) {
        Exec(std::string("UPDATE AnoMesEmpr SET PorcSeguro=") + tasa);
        const ResultadoArchivo r = Genera();
        ASSERT_TRUE(r.ok) << tasa;
        EXPECT_EQ(r.noAgregados, 2) << tasa;
        EXPECT_EQ(r.lineas, 3) << tasa;
        ASSERT_EQ(obs.filas.size(), 2u) << tasa;
        EXPECT_EQ(obs.filas[0].empleado, "Vera Castro, Rosa");
        EXPECT_EQ(obs.filas[0].observacion,
                  "Falta la tasa del Seguro de Accidentes del mes (Parámetros mensuales), sin ella no se puede "
                  "calcular la renta imponible de la diferencia.");
        const std::vector<std::string> lineas = LineasArchivoArchivoReliq(ReadFileBytes(r.ruta));
        std::vector<LineaEsperadaArchivoReliq> esperadas = LeeEsperadoArchivoReliq();
        esperadas.pop_back();  // Vera Castro's line
        for (LineaEsperadaArchivoReliq& e : esperadas) {
            std::vector<std::string> c = CamposArchivoReliq(e.texto);
            c.back() = " ";
            e.texto = c[0];
            for (size_t i = 1; i < c.size(); ++i) e.texto += ";" + c[i];
        }
        Compara(lineas, esperadas);
        for (const auto& m : Sink().shown) EXPECT_EQ(m.text.find("Centros de Costo"), std::string::npos) << m.text;
    }
}

TEST_F(ArchivoReliq, MissingAfpCommissionLeavesItsWorkersOut) {
    // Without the month's commission the base would be the difference over
    // the 10 % alone: those workers are left out, named, never declared with
    // a wrong base.
    const ResultadoArchivo antes = Genera();
    ASSERT_TRUE(antes.ok);
    Exec("DELETE FROM ComisAFP WHERE IdAFP=" + std::to_string(idHabitat));
    obs.filas.clear();
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    int32_t sinComision = 0;
    for (const auto& f : obs.filas)
        sinComision += f.observacion.rfind("Falta la comisión de su AFP para el mes de la diferencia", 0) == 0;
    EXPECT_GT(sinComision, 0);
    EXPECT_EQ(r.noAgregados, antes.noAgregados + sinComision);
    EXPECT_EQ(r.lineas, antes.lineas - sinComision);
}

TEST_F(ArchivoReliq, ChecksBeforeTheRunWriteNoFile) {
    const struct {
        const char* caso;
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"sin reliquidaciones del mes", "UPDATE Reliquidacion SET FijoMes=0",
         "No hay Reliquidaciones para este mes que afecten las cotizaciones."},
        {"caja sin código", "UPDATE Cajas SET CodPrevired=NULL WHERE CodPrevired='01'",
         "Falta ingresar el código de Previred para la caja de compensación de la empresa."},
        {"mutual sin código", "UPDATE Mutual SET CodPrevired=NULL WHERE CodPrevired='01'",
         "Falta ingresar el código de la mutual según Previred.\r\nMenú Mantención >> Mutuales de Seguridad."},
    };
    for (const auto& c : casos) {
        DbTransaction caso(DbSession.Db);  // undone before the next case
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        Exec(c.sql);
        const ResultadoArchivo r = Genera();
        EXPECT_FALSE(r.ok) << c.caso;
        EXPECT_FALSE(fs::exists(Ruta())) << c.caso;
        ASSERT_FALSE(Sink().shown.empty()) << c.caso;
        EXPECT_EQ(Sink().Last(), c.mensaje) << c.caso;
        caso.RollbackNow();
    }

    // Re-liquidations whose differences are all zero: the user is told there
    // was nothing to declare, no file is written (nor its month's folder
    // made) and the one of an earlier run stays as it was.
    Exec("UPDATE Reliquidacion SET DifAFP=0, DifIsapre=0, DifSegCesEmpr=0, DifSegCesEmpl=0, DifSegAcc=0, "
         "DifSISEmpr=0, DifRetenc3P=0");
    ResultadoArchivo r = Genera();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(Ruta()));
    EXPECT_FALSE(fs::exists(fs::path(Ruta()).parent_path()));
    fs::create_directories(fs::path(Ruta()).parent_path());  // an earlier run's file in its folder
    qsr::test::WriteFileBytes(Ruta(), "anterior\r\n");
    r = Genera();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    EXPECT_EQ(Sink().Last(),
              "No hay registros con diferencias en cotizaciones para generar el archivo.\r\nDebe emitir las "
              "liquidaciones de sueldo.");
}
