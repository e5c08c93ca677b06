// The older form of the month's Previred file, on the test company's March
// 2024: twelve workers, each carrying one of the file's cases, compared line
// by line and field by field with the file worked out by hand next to this
// test (PreviredOld_202403.txt), for Previred and for the labour
// directorate; the start checks; the failures that must keep the previous
// file; the limit of fifteen further lines; and the developer tool on the
// same month.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "common/Archivos.h"
#include "common/Texto.h"
#include "filings/GenPreviredOld.h"
#include "filings/PreviredRecord.h"
#include "platform/Cp1252.h"

using namespace qsr;
using qsr::test::EmpresaPrevired;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;

namespace {

namespace fs = std::filesystem;

// One line of the expected file, with the number of its worker and whether
// it is the worker's first line.
struct LineaEsperada {
    int numero = 0;
    bool primera = false;
    std::string texto;
};

std::vector<LineaEsperada> LeeEsperado() {
    std::vector<LineaEsperada> lineas;
    std::istringstream in(ReadFileBytes(fs::path(QSR_FILINGS_DIR) / "PreviredOld_202403.txt"));
    std::string l;
    int numero = 0;
    bool primera = false;
    while (std::getline(in, l)) {
        if (l.empty()) continue;
        if (l[0] == '#') {
            numero = std::stoi(TrimBlanks(l.substr(1)));
            primera = true;
            continue;
        }
        lineas.push_back({numero, primera, l});
        primera = false;
    }
    return lineas;
}

std::vector<std::string> Campos(const std::string& linea) {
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

// The file's lines as UTF-8, split at CRLF.
std::vector<std::string> LineasArchivo(const std::string& bytes) {
    std::vector<std::string> lineas;
    size_t desde = 0;
    while (desde < bytes.size()) {
        const size_t p = bytes.find("\r\n", desde);
        if (p == std::string::npos) {
            lineas.push_back(Cp1252ToUtf8(bytes.substr(desde)));
            break;
        }
        lineas.push_back(Cp1252ToUtf8(bytes.substr(desde, p - desde)));
        desde = p + 2;
    }
    return lineas;
}

// Total earnings of the workers whose main line is written (the
// directorate's 106th field); worker 7's only line is his suspension line.
const std::map<int, std::string> kTotalHaberes = {{1, "626000"}, {2, "800000"}, {3, "500000"}, {4, "450000"},
                                                  {5, "400000"}, {6, "280000"}, {8, "900000"}, {9, "700000"},
                                                  {10, "600000"}, {11, "400000"}};

class ArchivoAnterior : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'");
        Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Sin Código', NULL)");
        const int32_t sinCodigo = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Isapre Sin Código'");

        // 1. AFP and Fonasa with the Caja's 0,6 % (42.000 - 3.600 to
        // Fonasa), two dependants in bracket B, cost centre ADM.
        Inserta({.id = 1, .rut = "11111111-1", .apPaterno = "ARAYA", .apMaterno = "SOTO", .nombres = "JUAN CARLOS",
                 .fNacim = Dia(1984, 5, 10), .idCCosto = idCCostoAdm, .tramo = 2, .nCargasFam = 2,
                 .resumen = {{"ImponPrev", 600000}, {"AFP", 63480}, {"Isapre", 42000}, {"CCAF", 3600},
                             {"SegAcc", 5580}, {"SegCes", 3600}, {"SegCesEmpl", 14400}, {"ImponSegCes", 600000},
                             {"CotSisEmpr", 8940}, {"AsigFamiliar", 26000}, {"DiasTrabLib", 30},
                             {"TotalHaberes", 626000}}});

        // 2. Isapre plan of 4,5 UF (166.500 at 37.000): 7 % of 800.000 is
        // 56.000, the additional 110.500.
        Inserta({.id = 2, .rut = "12000008-K", .apPaterno = "BRAVO", .apMaterno = "PINO", .nombres = "MARÍA JOSÉ",
                 .sexo = 1, .fNacim = Dia(1990, 2, 15), .idIsapre = banmedica, .planUF = 4.5,
                 .numContrato = "  FUN 12345 ",
                 .resumen = {{"ImponPrev", 800000}, {"AFP", 84640}, {"Isapre", 166500}, {"AdicIsapre", 110500},
                             {"SegAcc", 7440}, {"SegCes", 4800}, {"SegCesEmpl", 19200}, {"ImponSegCes", 800000},
                             {"CotSisEmpr", 11920}, {"DiasTrabLib", 30}, {"TotalHaberes", 800000}}});

        // 3. Former regime at "S.S.S." (0901), 18,84 % of 500.000 = 94.200.
        Inserta({.id = 3, .rut = "13131313-6", .apPaterno = "CASTRO", .apMaterno = "LILLO", .nombres = "ROSA",
                 .sexo = 1, .fNacim = Dia(1970, 7, 1), .conAFP = false, .regimen = 1, .porcRegAnt = 0.1884,
                 .idExCajaReg = -2,
                 .resumen = {{"ImponPrev", 500000}, {"AFP", 94200}, {"Isapre", 35000}, {"CCAF", 3000},
                             {"SegAcc", 4650}, {"DiasTrabLib", 30}, {"TotalHaberes", 500000}}});

        // 4. No AFP: the Cuenta 2 at Habitat puts 05 in field 26, and
        // Habitat also collects his unemployment insurance.
        Inserta({.id = 4, .rut = "14141414-3", .apPaterno = "DÍAZ", .apMaterno = "NÚÑEZ", .nombres = "LUIS",
                 .fNacim = Dia(1985, 11, 11), .conAFP = false, .idAFPRec = idHabitat,
                 .resumen = {{"ImponPrev", 450000}, {"Isapre", 31500}, {"CCAF", 2700}, {"SegAcc", 4185},
                             {"SegCes", 2700}, {"SegCesEmpl", 10800}, {"ImponSegCes", 450000}, {"AFPCuenta2", 20000},
                             {"DiasTrabLib", 30}, {"TotalHaberes", 450000}}});
        Exec("INSERT INTO Cuenta2Emp (IdEmpl, IdAFP, AnoMes, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps, IdEmpresa) "
             "VALUES (4, " + std::to_string(idHabitat) + ", 202403, 1, 20000, 20000, 1)");

        // 5. Employer's salary, the SIS charged to him (5.960) below the
        // minimum income's (500.000 x 1,49 % = 7.450): the question; no
        // Caja fields and, without accident insurance, no mutual fields.
        Inserta({.id = 5, .rut = "15151515-0", .apPaterno = "ESPINOZA", .apMaterno = "VERA", .nombres = "PEDRO",
                 .fNacim = Dia(1984, 1, 1), .patronal = true,
                 .resumen = {{"ImponPrev", 400000}, {"AFP", 48280}, {"CotSisEmpl", 5960}, {"Isapre", 28000},
                             {"DiasTrabLib", 30}, {"TotalHaberes", 400000}}});

        // 6. Hired on the 11th, on leave from the 18th to the 22nd and on
        // the 25th and 26th: the first leave takes the main line, the
        // second and the hire further lines; 14 days worked and 17 days of
        // movements (5 + 2 + 10) pass the month's 30.
        Inserta({.id = 6, .rut = "16161616-8", .apPaterno = "FUENTES", .apMaterno = "LAGOS", .nombres = "ANA",
                 .sexo = 1, .fNacim = Dia(1995, 6, 6), .fIngreso = Dia(2024, 3, 11),
                 .resumen = {{"ImponPrev", 280000}, {"AFP", 29624}, {"CotSisEmpr", 4172}, {"Isapre", 19600},
                             {"CCAF", 1680}, {"SegAcc", 2604}, {"SegCes", 1680}, {"SegCesEmpl", 6720},
                             {"ImponSegCes", 280000}, {"DiasTrabLib", 14}, {"TotalHaberes", 280000}}});
        Mov(6, 1, Dia(2024, 3, 11), 0);
        Mov(6, 3, Dia(2024, 3, 25), Dia(2024, 3, 26));
        Mov(6, 3, Dia(2024, 3, 18), Dia(2024, 3, 22));

        // 7. Suspended the whole month by act of authority: 30 days less a
        // 5-day leave from the 10th; the main line carries no amount, so the
        // suspension line takes its place (type 00) with the allowance.
        Inserta({.id = 7, .rut = "17171717-5", .apPaterno = "GALLARDO", .apMaterno = "MORA",
                 .nombres = "PEDRO ANDRÉS", .fNacim = Dia(1979, 8, 20), .tramo = 1, .nCargasFam = 1,
                 .resumen = {{"AsigFamiliar", 20000}, {"DiasTrabLib", 0}, {"TotalHaberes", 20000},
                             {"ImponAfp21227", 700000}, {"ImponSC21227", 700000}, {"CotAfp21227", 74060},
                             {"CotSis21227", 10430}, {"CotSalud21227", 49000}, {"CotCCAF21227", 4200},
                             {"CotAcc21227", 6510}, {"CotSCesEmpr21227", 16800}}});
        Mov(7, 13, Dia(2024, 3, 1), Dia(2024, 3, 31), 350000);
        Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (7, 202403, 10, 5, "
             "1, 0)");

        // 8. Two APVI and two APVC contracts: the second of each share
        // further line 1.
        Inserta({.id = 8, .rut = "18181818-2", .apPaterno = "HERRERA", .apMaterno = "ROJAS", .nombres = "JORGE",
                 .fNacim = Dia(1980, 12, 12),
                 .resumen = {{"ImponPrev", 900000}, {"AFP", 95220}, {"CotSisEmpr", 13410}, {"Isapre", 63000},
                             {"CCAF", 5400}, {"SegAcc", 8370}, {"SegCes", 5400}, {"SegCesEmpl", 21600},
                             {"ImponSegCes", 900000}, {"DiasTrabLib", 30}, {"TotalHaberes", 900000}}});
        Apv(8, "034", "APV-1", 1, 50000);
        Apv(8, "005", "", 2, 30000, 10000);
        Apvc(8, "034", "C-1", 1, 15000, 15000);
        Apvc(8, "005", " C-2 ", 2, 8000, 0);

        // 9. Two personal credits at the company's Caja add up on the main
        // line; one of an unknown kind is named and not declared; a dental
        // instalment at another Caja takes a further line.
        Inserta({.id = 9, .rut = "19191919-K", .apPaterno = "IBÁÑEZ", .apMaterno = "SOTO", .nombres = "CARLA",
                 .sexo = 1, .fNacim = Dia(1991, 4, 4),
                 .resumen = {{"ImponPrev", 700000}, {"AFP", 74060}, {"CotSisEmpr", 10430}, {"Isapre", 49000},
                             {"CCAF", 4200}, {"SegAcc", 6510}, {"SegCes", 4200}, {"SegCesEmpl", 16800},
                             {"ImponSegCes", 700000}, {"DiasTrabLib", 30}, {"TotalHaberes", 700000}}});
        Credito(9, idAraucana, 1, 7000);
        Credito(9, idLosAndes, 0, 10000);
        Credito(9, idLosAndes, 0, 5000);
        Credito(9, idLosAndes, 7, 3000);

        // 10. Heavy work at 4 %: twice the worker's 12.000; the post loses
        // its blanks and its ";".
        Inserta({.id = 10, .rut = "20202020-8", .apPaterno = "JARA", .apMaterno = "TAPIA", .nombres = "MARIO",
                 .fNacim = Dia(1977, 10, 10), .ptPesado = 0.04, .cargo = "  Operador;grúa torre  ",
                 .resumen = {{"ImponPrev", 600000}, {"AFP", 63480}, {"CotSisEmpr", 8940}, {"Isapre", 42000},
                             {"CCAF", 3600}, {"SegAcc", 5580}, {"SegCes", 3600}, {"SegCesEmpl", 14400},
                             {"ImponSegCes", 600000}, {"CotTPesado", 12000}, {"DiasTrabLib", 30},
                             {"TotalHaberes", 600000}}});

        // 11. Leaves on the 20th and pays for a voluntary affiliate: the
        // affiliate's movement is 10 with the retiro's date.
        Inserta({.id = 11, .rut = "21212121-5", .apPaterno = "KRAUSE", .apMaterno = "URRUTIA", .nombres = "ELENA",
                 .sexo = 1, .fNacim = Dia(1986, 1, 20), .fTermino = Dia(2024, 3, 20),
                 .resumen = {{"ImponPrev", 400000}, {"AFP", 42320}, {"CotSisEmpr", 5960}, {"Isapre", 28000},
                             {"CCAF", 2400}, {"SegAcc", 3720}, {"SegCes", 2400}, {"SegCesEmpl", 9600},
                             {"ImponSegCes", 400000}, {"AfVolCap", 25000}, {"DiasTrabLib", 20},
                             {"TotalHaberes", 400000}}});
        Mov(11, 2, Dia(2024, 3, 20), Dia(2024, 3, 20));
        Exec("UPDATE Empleados SET AfVolActivo=1, RutAfVol='12345678-5', ApPaternoAfVol='ROJAS', "
             "ApMaternoAfVol=NULL, NombresAfVol='MARTA' WHERE idEmpl=11");
        Exec("UPDATE Resumen SET AfVolCodAFP='34' WHERE idEmpl=11");

        // 12. An Isapre without its Previred code: left out.
        Inserta({.id = 12, .rut = "22222222-2", .apPaterno = "LEIVA", .apMaterno = "MENA", .nombres = "SOFÍA",
                 .sexo = 1, .fNacim = Dia(1988, 3, 3), .idIsapre = sinCodigo, .planUF = 3,
                 .resumen = {{"ImponPrev", 700000}, {"AFP", 74060}, {"Isapre", 70000}, {"AdicIsapre", 21000},
                             {"CotSisEmpr", 10430}, {"SegAcc", 6510}, {"DiasTrabLib", 30},
                             {"TotalHaberes", 700000}}});

        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
    }

    void Apvc(int32_t idEmpl, const std::string& codApv, const std::string& contrato, int32_t forma,
              int32_t trabajador, int32_t empleador) {
        const int32_t idApv = Id("SELECT idAPV as N FROM NombresAPV WHERE CodPrevired='" + codApv + "'");
        Run("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa, ValorPsEmpleado, "
            "ValorPsEmpresa, IdEmpresa, NumContrato, FormaPago) VALUES (?, ?, 202403, 2, ?, ?, ?, ?, 1, ?, ?)",
            {DbValue(idEmpl), DbValue(idApv), DbValue(trabajador), DbValue(empleador), DbValue(trabajador),
             DbValue(empleador), DbValue(contrato), DbValue(forma)});
    }

    void Credito(int32_t idEmpl, int32_t idCaja, int32_t tipoDesc, int32_t cuota) {
        Run("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, ValorCuotaPs, NCuotas, CuotaActual, "
            "IdEmpresa, TipoDesc) VALUES (?, ?, 202403, 2, ?, ?, 12, 3, 1, ?)",
            {DbValue(idEmpl), DbValue(idCaja), DbValue(cuota), DbValue(cuota), DbValue(tipoDesc)});
    }

    ResultadoArchivo Genera(bool excluirPatronal) {
        Sink().Clear();
        // The cost-centre notice comes first, then the question.
        Sink().answers = {vbOK, excluirPatronal ? vbYes : vbNo};
        return GenFilePreviredOld(ctx, op, obs);
    }

    // Compares the file's lines with the expected ones, field by field; a
    // difference names the worker, the line, the field and its title.
    static void Compara(const std::vector<std::string>& lineas, const std::vector<LineaEsperada>& esperadas,
                        bool dt) {
        ASSERT_EQ(lineas.size(), esperadas.size());
        for (size_t i = 0; i < lineas.size(); ++i) {
            const LineaEsperada& e = esperadas[i];
            std::string texto = e.texto;
            if (dt) texto += ";" + (e.primera && kTotalHaberes.count(e.numero) ? kTotalHaberes.at(e.numero) : "0");
            const std::vector<std::string> real = Campos(lineas[i]);
            const std::vector<std::string> esperado = Campos(texto);
            ASSERT_EQ(real.size(), esperado.size()) << "trabajador " << e.numero << ", línea " << i + 1;
            for (size_t c = 0; c < real.size(); ++c) {
                const int n = static_cast<int>(c) + 1;
                const std::string titulo =
                    n <= kPrevNumCampos ? PrevTitulos()[static_cast<size_t>(n)] : std::string("TotalHaberes");
                EXPECT_EQ(real[c], esperado[c])
                    << "trabajador " << e.numero << ", línea " << i + 1 << ", campo " << n << " (" << titulo << ")";
            }
        }
    }

    std::string RutaPrevired() const { return dir_.Path().string() + "/Previred/2024-03/76123456_202403.txt"; }

    OpcionesPrevired op;
    ListaObservaciones obs;
};

TEST_F(ArchivoAnterior, PreviredFileIsTheHandWrittenOne) {
    const ResultadoArchivo r = Genera(false);
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.ruta, RutaPrevired());
    const std::string bytes = ReadFileBytes(r.ruta);
    Compara(LineasArchivo(bytes), LeeEsperado(), false);

    // Windows-1252, CRLF after every line and nowhere else, 104 separators.
    EXPECT_NE(bytes.find(";D\xCD" "AZ;N\xDA\xD1" "EZ;LUIS;"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "UTF-8 in the file";
    const std::vector<std::string> lineas = LineasArchivo(bytes);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lineas.size()));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), static_cast<long>(lineas.size()));
    for (const std::string& l : lineas) EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 104) << l;

    EXPECT_EQ(r.lineas, 15);
    EXPECT_EQ(r.trabajadores, 12);
    EXPECT_EQ(r.noAgregados, 1);
    EXPECT_EQ(r.ley21227, 1);

    const std::vector<std::pair<std::string, std::string>> observaciones = {
        {"Fuentes Lagos, Ana",
         "Adv: La suma de días trabajados (14) más los movimientos de personal (17) es mayor que 30, Previred podría "
         "rechazar este registro."},
        {"Gallardo Mora, Pedro Andrés",
         "Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred."},
        {"Ibáñez Soto, Carla",
         "Adv: Un descuento de Caja de Compensación de $3.000 tiene un tipo desconocido (7) y no se declara en el "
         "archivo."},
        {"Ibáñez Soto, Carla",
         "Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la empresa ($7.000), debe verificar "
         "directamente con Previred."},
        {"Leiva Mena, Sofía", "Falta ingresar el código Previred de una Isapre."},
    };
    ASSERT_EQ(obs.filas.size(), observaciones.size());
    for (size_t i = 0; i < observaciones.size(); ++i) {
        EXPECT_EQ(obs.filas[i].empleado, observaciones[i].first) << i;
        EXPECT_EQ(obs.filas[i].observacion, observaciones[i].second) << i;
    }

    const std::vector<std::string> mensajes = {
        "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como están en el "
        "sistema, respetando mayúsculas, minúsculas y signos.",
        "ESPINOZA VERA, PEDRO  tiene Sueldo Patronal pero su imponible es menor que el IMM, por lo tanto Previred "
        "rechazará la cotización del SIS.\r\nAl incluirlo dentro de la nómina lo considera como Trabajador "
        "Dependiente en vez de Independiente, como Dependiente el SIS lo paga el empleador.\r\n¿ Desea excluirlo del "
        "archivo ?",
        "ATENCIÓN\r\n\r\nDespués de cargar el archivo en Previred NO debe ingresar a ver el detalle de cada "
        "trabajador, si lo hace, Previred lo toma como ingreso manual y modifica los valores de la cotización de la "
        "AFP y SIS.\r\nPruebe a usar el link 'Total Nómina por Centro de Costo', en la lista de las nóminas de "
        "Previred, para revisar lo cargado.",
        "No se agregaron 1 registros, revise las observaciones.",
        "El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n" + r.ruta,
    };
    ASSERT_EQ(Sink().shown.size(), mensajes.size()) << Sink().Last();
    for (size_t i = 0; i < mensajes.size(); ++i) EXPECT_EQ(Sink().shown[i].text, mensajes[i]) << i;
    EXPECT_EQ(r.avisos.size(), mensajes.size() - 1);
}

TEST_F(ArchivoAnterior, DirectorateFileAddsTotalEarnings) {
    op.receptor = ReceptorArchivo::DTrabajo;
    const ResultadoArchivo r = Genera(false);
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.ruta, dir_.Path().string() + "/DTrabajo/2024-03/76123456_202403.csv");
    const std::vector<std::string> lineas = LineasArchivo(ReadFileBytes(r.ruta));
    for (const std::string& l : lineas) EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 105) << l;
    Compara(lineas, LeeEsperado(), true);
}

// Answered Yes, the employer's salary is in no line, no observation and no
// count; the next worker starts from clean lines.
TEST_F(ArchivoAnterior, YesLeavesTheEmployerOut) {
    const ResultadoArchivo r = Genera(true);
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(r.trabajadores, 12);
    EXPECT_EQ(r.noAgregados, 1);
    std::vector<LineaEsperada> esperadas = LeeEsperado();
    std::erase_if(esperadas, [](const LineaEsperada& l) { return l.numero == 5; });
    Compara(LineasArchivo(ReadFileBytes(r.ruta)), esperadas, false);
    EXPECT_EQ(obs.filas.size(), 5u);
}

// A check before the run names what is missing and writes nothing: the
// previous file stays as it was.
TEST_F(ArchivoAnterior, StartChecksStopBeforeTheFile) {
    struct Caso {
        const char* nombre;
        std::string sql;
        std::string mensaje;
    };
    const std::string sinTramo =
        "Previred requiere que se indique el código del Tramo de Asignación Familiar y la cantidad de cargas, por lo "
        "tanto en los parámetros mensuales se debe seleccionar la opción 'Por tramo y número de cargas' y completar la "
        "información necesaria.";
    const Caso casos[] = {
        {"sin fila del mes", "DELETE FROM AnoMesEmpr", sinTramo},
        {"Caja sin código", "UPDATE Cajas SET CodPrevired='  ' WHERE idCaja=" + std::to_string(idLosAndes),
         "Falta ingresar el código de Previred para la caja de compensación de la empresa."},
        {"asignación no por tramo", "UPDATE AnoMesEmpr SET AsigFamPorTramo=0", sinTramo},
        {"mutual sin código", "UPDATE Mutual SET CodPrevired=NULL WHERE idMutual=" + std::to_string(idMutual),
         "Falta completar el código de la Mutual o ISL."},
    };
    fs::create_directories(fs::path(RutaPrevired()).parent_path());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case's change is undone before the next.
        DbTransaction caso(DbSession.Db);
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        Exec(c.sql);
        // Without a previous file, none is made.
        fs::remove(RutaPrevired());
        EXPECT_FALSE(Genera(false).ok);
        EXPECT_EQ(Sink().Last(), c.mensaje);
        EXPECT_FALSE(fs::exists(RutaPrevired()));
        {
            FILE* f = std::fopen(RutaPrevired().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("anterior\r\n", f);
            std::fclose(f);
        }
        obs.filas.push_back({"Anterior", "queda"});
        const ResultadoArchivo r = Genera(false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(Sink().Last(), c.mensaje);
        EXPECT_EQ(ReadFileBytes(RutaPrevired()), "anterior\r\n");
        EXPECT_EQ(obs.filas.size(), 1u) << "the observations of the previous run stay";
        obs.filas.clear();
        caso.RollbackNow();
    }
}

// A query that cannot be read or a file that cannot be written stops the
// run with the reason, no success message, and the previous file whole.
TEST_F(ArchivoAnterior, FailuresKeepThePreviousFile) {
    const ResultadoArchivo a = Genera(false);
    ASSERT_TRUE(a.ok);
    const std::string anterior = ReadFileBytes(a.ruta);

    // The main query fails: its saved query of suspensions is gone.
    ResultadoArchivo b;
    {
        DbTransaction caso(DbSession.Db);
        const qsr::test::TransaccionDeLaPrueba propia;  // the case's, not the program's
        Exec("DROP VIEW QMov21227");
        b = Genera(false);
        caso.RollbackNow();
    }
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(ReadFileBytes(a.ruta), anterior);
    ASSERT_FALSE(b.avisos.empty());
    EXPECT_NE(b.avisos.back().texto.find("No se pudo generar el archivo; el archivo anterior, si lo había, quedó sin "
                                         "cambios."),
              std::string::npos)
        << b.avisos.back().texto;
    for (const Aviso& av : b.avisos) EXPECT_EQ(av.texto.find("ha sido generado"), std::string::npos);

    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directory(NombreTemporal(a.ruta));
    b = Genera(false);
    fs::remove(NombreTemporal(a.ruta));
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(ReadFileBytes(a.ruta), anterior);
    ASSERT_FALSE(b.avisos.empty());
    EXPECT_NE(b.avisos.back().texto.find("No se pudo escribir el archivo " + a.ruta), std::string::npos);
    for (const Aviso& av : b.avisos) EXPECT_EQ(av.texto.find("ha sido generado"), std::string::npos);

    // The folder cannot be made: a file stands where it goes.
    op.carpetaBase = (dir_.Path() / "base").string();
    {
        FILE* f = std::fopen(op.carpetaBase.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    b = Genera(false);
    EXPECT_FALSE(b.ok);
    ASSERT_FALSE(b.avisos.empty());
    EXPECT_EQ(b.avisos.back().texto.rfind("No se pudo crear la carpeta " + op.carpetaBase + "/Previred/2024-03", 0),
              0u)
        << b.avisos.back().texto;
}

// A folder nobody may write in: without write permission for a user; for
// root, who writes anyway, with the file system's immutable flag (skipped
// where the file system has none).
class SoloLectura {
public:
    explicit SoloLectura(const fs::path& carpeta) : carpeta_(carpeta) {
        if (::geteuid() != 0) {
            fs::permissions(carpeta_, fs::perms::owner_read | fs::perms::owner_exec);
            activa_ = true;
        } else {
            activa_ = Inmutable(true);
        }
    }
    ~SoloLectura() {
        if (!activa_) return;
        if (::geteuid() != 0) fs::permissions(carpeta_, fs::perms::owner_all);
        else Inmutable(false);
    }
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;
    bool Activa() const { return activa_; }

private:
    bool Inmutable(bool on) {
        const int fd = ::open(carpeta_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int marcas = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0;
        if (ok) {
            marcas = on ? (marcas | FS_IMMUTABLE_FL) : (marcas & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &marcas) == 0;
        }
        ::close(fd);
        return ok;
    }

    fs::path carpeta_;
    bool activa_ = false;
};

TEST_F(ArchivoAnterior, ReadOnlyFolderKeepsThePreviousFile) {
    const ResultadoArchivo a = Genera(false);
    ASSERT_TRUE(a.ok);
    const std::string anterior = ReadFileBytes(a.ruta);
    ResultadoArchivo b;
    {
        SoloLectura lectura(fs::path(a.ruta).parent_path());
        if (!lectura.Activa()) GTEST_SKIP() << "the file system cannot make the folder read-only";
        b = Genera(false);
    }
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(ReadFileBytes(a.ruta), anterior);
    ASSERT_FALSE(b.avisos.empty());
    EXPECT_EQ(b.avisos.back().tipo, TipoAviso::Error);
    EXPECT_NE(b.avisos.back().texto.find("No se pudo escribir el archivo " + a.ruta), std::string::npos)
        << b.avisos.back().texto;
    for (const Aviso& av : b.avisos) EXPECT_EQ(av.texto.find("ha sido generado"), std::string::npos);
}

// The developer tool on the same stored month writes the same bytes.
TEST_F(ArchivoAnterior, ToolWritesTheSameBytes) {
    Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456', 'Comercial Ñandú Ltda.', "
         "202403)");
    Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (1, 'NODESCSISPAT', 0, ' ')");
    const ResultadoArchivo r = Genera(false);
    ASSERT_TRUE(r.ok);
    const std::string esperado = ReadFileBytes(r.ruta);

    // A copy of the month in a data folder of its own, so that the tool's
    // work folder (its parent, where the log goes) is this test's folder.
    const fs::path datos = dir_.Path() / "datos";
    fs::create_directories(datos);
    Exec("VACUUM INTO '" + (datos / "QsRemu.db").string() + "'");
    const fs::path salida = dir_.Path() / "herramienta";
    const fs::path stdoutArchivo = dir_.Path() / "salida.txt";
    const std::string cmd = std::string("'") + QSR_PREVIRED_OLD + "' '" + datos.string() + "' 1 202403 --salida '" +
                            salida.string() + "' > '" + stdoutArchivo.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path ruta = salida / "Previred/2024-03/76123456_202403.txt";
    EXPECT_EQ(ReadFileBytes(ruta), esperado);
    const std::string impreso = ReadFileBytes(stdoutArchivo);
    EXPECT_EQ(impreso.rfind(ruta.string() + "\n", 0), 0u) << impreso;
    EXPECT_NE(impreso.find("Leiva Mena, Sofía\tFalta ingresar el código Previred de una Isapre.\n"), std::string::npos);
}

}  // namespace
