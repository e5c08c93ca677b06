// The monthly contribution file's checks before the run, its file names,
// and the cases the March file does not hold: a worker with two Law 21.227
// movements, the cost-centre and private-roll limits of the employer-salary
// list, runs that write no line, and the blocks of heavy work, substitute
// income, collective savings, the voluntary affiliate, the ISL and the
// second account.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "filings/GenPrevired.h"
#include "filings/PreviredRecord.h"
#include "platform/Cp1252.h"

using namespace qsr;
using qsr::test::EmpresaPrevired;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;
using qsr::test::TrabajadorPrueba;

namespace {

namespace fs = std::filesystem;

// Splits the file's bytes at CRLF, turns each line from Windows-1252 into UTF-8 and cuts it at
// ';', so that a field's number in the Previred layout is its index. For example, "a;b\r\nc" gives
// {"", "a", "b"} and {"", "c"}. Text after the last CRLF still makes a line, and a closing CRLF
// adds no empty one.
std::vector<std::vector<std::string>> Lineas(const std::string& bytes) {
    std::vector<std::vector<std::string>> lineas;
    size_t desde = 0;
    while (desde < bytes.size()) {
        size_t fin = bytes.find("\r\n", desde);
        if (fin == std::string::npos) fin = bytes.size();
        const std::string l = Cp1252ToUtf8(bytes.substr(desde, fin - desde));
        std::vector<std::string> campos{""};  // index 0: fields count from 1
        size_t d = 0;
        for (;;) {
            const size_t p = l.find(';', d);
            // When no ';' is left, p is npos and p - d wraps to a huge count, which substr limits
            // to the rest of the line. So a line with n separators yields n + 1 fields after the
            // placeholder.
            campos.push_back(l.substr(d, p - d));
            if (p == std::string::npos) break;
            d = p + 1;
        }
        lineas.push_back(campos);
        // When the last line had no CRLF, fin is the size and desde goes past it, which ends the
        // loop.
        desde = fin + 2;
    }
    return lineas;
}

// Fixture for the cases outside the March file. Each test adds its own workers to the base
// company, and every run writes under the test's own folder for month kMes.
class CasosPrevired : public EmpresaPrevired {
protected:
    void SetUp() override {
        // The base fixture's SetUp runs before the options are filled in from it.
        EmpresaPrevired::SetUp();
        op.anoMes = kMes;
        // The output goes under the test's folder, which is why Ruta() and r.ruta start with dir_.
        op.carpetaBase = dir_.Path().string();
    }

    // A plain worker: AFP and Fonasa, the whole month worked.
    TrabajadorPrueba Simple(int32_t id, const std::string& rut, const std::string& paterno) {
        // The amounts keep the usual rates on an income of 500000: AFP 52900 is 10,58 %, accident
        // insurance 4650 is 0,93 %, and the employer's SIS 7450 is 1,49 %.
        return {.id = id, .rut = rut, .apPaterno = paterno, .apMaterno = "SOTO", .nombres = "ANA", .sexo = 1,
                .fNacim = Dia(1985, 4, 4),
                .resumen = {{"ImponPrev", 500000}, {"AFP", 52900}, {"Isapre", 35000}, {"CCAF", 3000},
                            {"SegAcc", 4650}, {"CotSisEmpr", 7450}, {"DiasTrab", 30}, {"DiasTrabLib", 30},
                            {"TotalHaberes", 500000}}};
    }

    // Clears the message sink so that shown and Last() cover only this run. obs is not cleared
    // here, so a test that runs twice sees whatever the generator leaves in it.
    ResultadoArchivo Genera() {
        Sink().Clear();
        return GenFilePrevired(ctx, op, obs);
    }

    // The path the RUT-named Previred file takes for March 2024. The "RUT" case in FileNames
    // expects the same path.
    std::string Ruta() const { return dir_.Path().string() + "/Previred/2024-03/76123456_202403.txt"; }

    OpcionesPrevired op;
    ListaObservaciones obs;
};

}  // namespace

// Each case breaks one setting the run checks first. The run must fail, create no file, end on the
// given message and record no observation.
TEST_F(CasosPrevired, ChecksBeforeTheRunStopWithoutAFile) {
    Inserta(Simple(1, "11111111-1", "PÉREZ"));
    const struct {
        const char* caso;
        const char* sql;
        std::string mensaje;
    } casos[] = {
        {"Caja sin código", "UPDATE Cajas SET CodPrevired=NULL WHERE CodPrevired='01'",
         "Falta ingresar el código de la CCAF (Los Andes)."},
        {"asignación familiar sin tramos", "UPDATE AnoMesEmpr SET AsigFamPorTramo=0",
         "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por lo "
         "tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y completar la "
         "información necesaria."},
        {"mutual sin código", "UPDATE Mutual SET CodPrevired=NULL WHERE CodPrevired='01'",
         "Falta completar el código de Previded de la Mutual o ISL (Asociación Chilena de Seguridad)."},
        {"mes sin UF", "DELETE FROM UF WHERE AnoMes=202403",
         "Falta el valor de la UF para Mar 2024.\r\nNo se generó el archivo, porque sin ella no se puede calcular la "
         "renta imponible sustitutiva (campo 31)."},
        {"mes sin parámetros", "DELETE FROM AnoMesEmpr",
         "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por lo "
         "tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y completar la "
         "información necesaria."},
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
        EXPECT_TRUE(obs.filas.empty()) << c.caso;
        // Rolls back the case's SQL so the next case starts from the fixture data again.
        // Otherwise, for example, the deleted UF would still be missing for every case after it.
        caso.RollbackNow();
    }
}

// The naming rules seen here: the company name loses '/' and ':'; a cost centre adds the code
// before " - ", cut at its first hyphen and trimmed ("A-1" gives "A", " SUR " gives "SUR"); ids -1
// and -2 add no code; gratif adds "_Gratif"; the directorate receiver uses its own folder and
// ".csv".
TEST_F(CasosPrevired, FileNames) {
    ctx.empresa.RazonSoc = "Comercial A/B: Ñandú Ltda.";
    const std::string base = dir_.Path().string();
    const struct {
        const char* caso;
        bool rut;
        int32_t idCCosto;
        const char* texto;
        ReceptorArchivo receptor;
        bool gratif;
        std::string ruta;
    } casos[] = {
        {"RUT", true, -1, "(todos)", ReceptorArchivo::Previred, false, base + "/Previred/2024-03/76123456_202403.txt"},
        {"razón social", false, -2, "(sin Centro de Costo)", ReceptorArchivo::Previred, false,
         base + "/Previred/2024-03/Comercial AB Ñandú Ltda._202403.txt"},
        {"centro de costo", true, 5, "NORTE - Zona Norte", ReceptorArchivo::Previred, true,
         base + "/Previred/2024-03/76123456_Gratif_NORTE_202403.txt"},
        {"código con guion", true, 6, " A-1 - Obra", ReceptorArchivo::Previred, false,
         base + "/Previred/2024-03/76123456_A_202403.txt"},
        {"sin guion", true, 7, " SUR ", ReceptorArchivo::DTrabajo, false,
         base + "/DTrabajo/2024-03/76123456_SUR_202403.csv"},
    };
    for (const auto& c : casos) {
        op.nombreConRut = c.rut;
        op.idCCosto = c.idCCosto;
        op.textoCCosto = c.texto;
        op.receptor = c.receptor;
        // Only the path is computed here, so no file or folder is made.
        EXPECT_EQ(RutaArchivoPrevired(ctx, op, c.gratif), c.ruta) << c.caso;
    }
}

// Worker 2 has Law 21.227 movements of types 13 and 14 in the same month. He is counted but left
// out with an observation, so the file holds only worker 1's line.
TEST_F(CasosPrevired, TwoLaw21227MovementsLeaveTheWorkerOutOnce) {
    Inserta(Simple(1, "11111111-1", "PÉREZ"));
    TrabajadorPrueba t = Simple(2, "12000008-K", "LARA");
    t.resumen = {{"ImponAfp21227", 500000}, {"CotAfp21227", 52900}, {"TotalHaberes", 0}};
    Inserta(t);
    Mov(2, 13, Dia(2024, 3, 1), Dia(2024, 3, 10));
    Mov(2, 14, Dia(2024, 3, 15), Dia(2024, 3, 31));
    Sink().answers = {vbOK};
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.trabajadores, 2);
    EXPECT_EQ(r.noAgregados, 1);
    EXPECT_EQ(r.lineas, 1);
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "Lara Soto, Ana");
    EXPECT_EQ(obs.filas[0].observacion,
              "Tiene más de un movimiento de la Ley 21.227 en el mes y el archivo admite uno por trabajador; debe "
              "declararlo directamente en Previred.");
    const auto lineas = Lineas(ReadFileBytes(r.ruta));
    ASSERT_EQ(lineas.size(), 1u);
    // Field 1 is the RUT without its check digit.
    EXPECT_EQ(lineas[0][1], "11111111");
}

// Three workers test the limits of the employer-salary list: one in ADM, one employer outside ADM,
// and one private-roll employer in ADM.
TEST_F(CasosPrevired, EmployerSalaryListKeepsToCostCentreAndPrivateRoll) {
    TrabajadorPrueba adm = Simple(1, "11111111-1", "PÉREZ");
    adm.idCCosto = idCCostoAdm;
    Inserta(adm);
    TrabajadorPrueba fuera = Simple(2, "12000008-K", "LARA");
    fuera.patronal = true;
    Inserta(fuera);
    TrabajadorPrueba privado = Simple(3, "13131313-6", "MORA");
    privado.patronal = true;
    privado.rolPrivado = true;
    privado.idCCosto = idCCostoAdm;
    Inserta(privado);

    // The chosen cost centre leaves out the employer outside it; the private
    // roll, the one the user may not see.
    op.idCCosto = idCCostoAdm;
    op.textoCCosto = "ADM - Administración";
    Sink().answers = {vbOK, vbOK};
    ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    // The streamed name is read only when the expectation fails, which is exactly when filas has a
    // row to index.
    EXPECT_TRUE(obs.filas.empty()) << obs.filas[0].empleado;
    EXPECT_EQ(r.trabajadores, 1);
    // The file name carries "ADM", the code before " - " in the cost centre's text.
    EXPECT_EQ(r.ruta, dir_.Path().string() + "/Previred/2024-03/76123456_ADM_202403.txt");

    // With the right, the private-roll employer is listed and declared (his
    // SIS is the employer's: no question).
    ctx.usuario.RolPrivado = true;
    ctx.opciones.NoDescSisPat = true;
    // Same data, now with the private-roll right. The second run lists and writes the private-roll
    // employer, giving two workers and two lines.
    r = Genera();
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "Mora Soto, Ana");
    EXPECT_EQ(obs.filas[0].observacion, "Tiene Sueldo Patronal y no paga Seguro de Accidentes.");
    EXPECT_EQ(r.trabajadores, 2);
    EXPECT_EQ(r.lineas, 2);
}

// First run with no workers at all: there is nothing to write, and neither the file nor its folder
// may appear.
TEST_F(CasosPrevired, RunsThatWriteNoLineSaySo) {
    Sink().answers = {vbOK};
    ResultadoArchivo r = Genera();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(r.ruta));  // nothing to write: no file
    EXPECT_FALSE(fs::exists(fs::path(r.ruta).parent_path()));  // nor an empty folder for it
    EXPECT_EQ(Sink().Last(), "No hay información para generar el archivo.\r\nDebe emitir las liquidaciones de sueldo.");

    // Every worker fails a check: no line, and the run says so.
    TrabajadorPrueba t = Simple(1, "11111111-1", "PÉREZ");
    Inserta(t);
    // Clearing this AFP's Previred code makes the only worker fail his check, with the observation
    // naming "AFP (Modelo)".
    Exec("UPDATE AFP SET CodPrevired=NULL WHERE CodPrevired='34'");
    // Writes an earlier file at the output path so the run that writes zero lines can be shown to
    // leave it untouched.
    fs::create_directories(fs::path(r.ruta).parent_path());  // an earlier run's file in its folder
    qsr::test::WriteFileBytes(r.ruta, "anterior\r\n");
    r = Genera();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(ReadFileBytes(r.ruta), "anterior\r\n");  // the earlier file stays
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion, "Falta ingresar el código Previred de la AFP (Modelo).");
    EXPECT_EQ(Sink().Last(), "No se escribió ninguna línea en el archivo, porque ningún trabajador quedó incluido; "
                             "revise las observaciones.\r\nArchivo: " +
                                 r.ruta);
}

// One worker (a) carries heavy work, substitute income, two collective APV contracts, a voluntary
// affiliate and a retiro on the 31st. A second worker (b) has no AFP of his own but has a second
// account.
TEST_F(CasosPrevired, HeavyWorkIndemnitySavingsAffiliateIslAndSecondAccount) {
    // A month without mutual: the accident insurance goes to the ISL.
    Exec("UPDATE AnoMesEmpr SET Seguro=0");
    TrabajadorPrueba a = Simple(1, "11111111-1", "PÉREZ");
    // Expected in the file: the rate 0.02 becomes "02,00" in field 38, 0.0411 becomes "04,11" in
    // field 32, the trimmed job title goes in field 37, and field 39 holds 18002, twice the 9001
    // in the summary.
    a.ptPesado = 0.02;
    a.cargo = "  Soldador  ";
    a.tasaIndemTE = 0.0411;
    a.resumen["CotTPesado"] = 9001;
    a.resumen["IndemTE"] = 20000;
    Inserta(a);
    Exec("UPDATE Empleados SET RutAfVol='12345678-5', NombresAfVol='LUISA', ApPaternoAfVol='PÉREZ', "
         "ApMaternoAfVol='ARAYA', AfVolActivo=1 WHERE idEmpl=1");
    Exec("INSERT INTO AfiliadoVoluntario (IdEmpl, IdAFP, AnoMes, TipoAfVol, ValorCapVol, ValorAhorroVol, "
         "UltimaCotizacion, IdEmpresa) VALUES (1, " +
         std::to_string(idHabitat) + ", 202403, 2, 15000, 5000, 0, 1)");
    Exec("UPDATE Resumen SET AfVolCap=15000, AfVolAhorro=5000 WHERE idEmpl=1");
    // A movement of type 2 on 31 March. It fills fields 15 and 16 of the main line and gives the
    // affiliate's period its end date.
    Mov(1, 2, Dia(2024, 3, 31), Dia(2024, 3, 31));
    const int32_t modelo = Id("SELECT idAPV as N FROM NombresAPV WHERE CodPrevired='034'");
    for (int i = 1; i <= 2; ++i)
        Exec("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorPsEmpleado, ValorPsEmpresa, IdEmpresa, "
             "NumContrato, FormaPago) VALUES (1, " +
             std::to_string(modelo + i - 1) + ", 202403, 2, " + std::to_string(1000 * i) + ", " +
             std::to_string(2000 * i) + ", 1, 'COLECTIVO-" + std::to_string(i) + "', 1)");

    TrabajadorPrueba b = Simple(2, "12000008-K", "LARA");
    // With conAFP false, fields 26 and 27 of b's line are expected to show the second account's
    // AFP code "05" and a zero.
    b.conAFP = false;
    b.resumen["AFPCuenta2"] = 5000;
    b.resumen["CotSisEmpr"] = 0;
    Inserta(b);
    Exec("INSERT INTO Cuenta2Emp (IdEmpl, IdAFP, AnoMes, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps, IdEmpresa) VALUES "
         "(2, " + std::to_string(idHabitat) + ", 202403, 2, 5000, 5000, 1)");

    Sink().answers = {vbOK};
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(obs.filas.empty()) << obs.filas[0].observacion;
    const auto l = Lineas(ReadFileBytes(r.ruta));
    ASSERT_EQ(l.size(), 3u);
    const auto& m = l[0];
    // Substitute income and heavy work.
    EXPECT_EQ(m[32], "04,11");
    EXPECT_EQ(m[33], "20000");
    EXPECT_EQ(m[34], "1");
    EXPECT_EQ(m[37], "Soldador");
    EXPECT_EQ(m[38], "02,00");
    EXPECT_EQ(m[39], "18002");
    // The retiro on the main line; the second APVC contract on line 1.
    EXPECT_EQ(m[15], "2");
    EXPECT_EQ(m[16], "31/03/2024");
    EXPECT_EQ(m[45], "034");
    EXPECT_EQ(m[46], "COLECTIVO-1");
    EXPECT_EQ(m[48], "1000");
    EXPECT_EQ(m[49], "2000");
    const auto& l1 = l[1];
    EXPECT_EQ(l1[14], "01");
    EXPECT_EQ(l1[46], "COLECTIVO-2");
    EXPECT_EQ(l1[49], "4000");
    // The voluntary affiliate, with the retiro's end date.
    const std::vector<std::string> afVol = {"12345678", "5",          "PÉREZ", "ARAYA", "LUISA", "10",
                                            "31/03/2024", "31/03/2024", "05",    "15000", "5000",  "1"};
    // Fields 50 to 61 hold the voluntary affiliate's data in the order of afVol.
    for (size_t i = 0; i < afVol.size(); ++i) EXPECT_EQ(m[50 + i], afVol[i]) << "campo " << 50 + i;
    // No mutual: the ISL takes the accident insurance; no mutual code.
    EXPECT_EQ(m[64], "500000");
    EXPECT_EQ(m[71], "4650");
    EXPECT_EQ(m[96], "0");
    EXPECT_EQ(m[97], "0");
    // No AFP of his own: the second account's AFP code.
    EXPECT_EQ(l[2][1], "12000008");
    EXPECT_EQ(l[2][26], "05");
    EXPECT_EQ(l[2][30], "5000");
    EXPECT_EQ(l[2][27], "0");
}

// idCaja 0 leaves the month without a Caja, and insurer 255 is one Previred does not take. All
// four workers carry retroactive loads, a family allowance and a COVID-19 amount.
TEST_F(CasosPrevired, MonthWithoutCajaAndCovidInsurerOutsidePrevired) {
    Exec("UPDATE AnoMesEmpr SET idCaja=0, idCiaCovid=255");
    for (int32_t id = 1; id <= 4; ++id) {
        TrabajadorPrueba t = Simple(id, std::to_string(11111110 + id) + "-1", "PÉREZ");
        t.resumen["CargasRetro"] = 8000;
        t.resumen["AsigFamiliar"] = 12000;
        t.resumen["MontoCovid"] = 3000;
        Inserta(t);
    }
    Exec("UPDATE Sueldos SET SegCovid=1 WHERE idEmpl=1");
    Sink().answers = {vbOK};
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    // The insurer outside Previred is paid directly: a reminder and no
    // COVID-19 line; retroactive loads without a Caja are told three times.
    EXPECT_EQ(Sink().shown[0].text,
              "Recuerde que este mes debe pagar el Seguro COVID-19 directamente en la compañia de su elección, ya que no "
              "se seleccionó ninguna de las compañias que tiene convenio con Previred.");
    int retro = 0;
    for (const auto& s : Sink().shown)
        retro += s.text == "Previred no soporta las Cargas Retroactivas sin CCAF, éstas deben ser informadas vía papeleta.";
    // The retroactive-load notice must appear exactly three times across the four workers.
    EXPECT_EQ(retro, 3);
    const auto l = Lineas(ReadFileBytes(r.ruta));
    ASSERT_EQ(l.size(), 4u);
    // Without a Caja: no Caja code or base, the family allowance as the
    // employer's credit (field 73), the retroactive loads kept.
    EXPECT_EQ(l[0][23], "8000");
    EXPECT_EQ(l[0][40], "0");
    EXPECT_EQ(l[0][73], "12000");
    EXPECT_EQ(l[0][83], "0");
    EXPECT_EQ(l[0][84], "0");
    EXPECT_EQ(l[0][91], "0");
}

// Worker 2 is turned into a second contract of worker 1's RUT, and worker 3's RUT cannot be read.
TEST_F(CasosPrevired, SameRutTwiceAndAnUnreadableRut) {
    // Two contracts of one person: the second record's main line is "02".
    Inserta(Simple(1, "11111111-1", "PÉREZ"));
    Inserta(Simple(2, "11111111-B", "PÉREZ"));
    // Gives worker 2 the same RUT, code 'B' and an FIngreso one higher than before, making it the
    // second record of that person.
    Exec("UPDATE Empleados SET Rut='11111111-1', Codigo='B', FIngreso=FIngreso+1 WHERE idEmpl=2");
    Inserta(Simple(3, "SIN RUT", "LARA"));
    Sink().answers = {vbOK};
    const ResultadoArchivo r = Genera();
    ASSERT_TRUE(r.ok);
    const auto l = Lineas(ReadFileBytes(r.ruta));
    // Only the two PÉREZ records are written. LARA, whose RUT fails, has no line.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0][14], "00");
    EXPECT_EQ(l[1][1], "11111111");
    EXPECT_EQ(l[1][14], "02");
    // A failing field leaves the worker out, naming the field.
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].empleado, "Lara Soto, Ana");
    EXPECT_EQ(obs.filas[0].observacion,
              "No se pudo obtener el campo 1 (RUT): el RUT \"SIN RUT\" no es un número. No se incluyó en el archivo.");
    EXPECT_EQ(r.noAgregados, 1);
}
