// The month's Previred file of the test company for March 2024, compared
// line by line and field by field with the file written by hand next to
// this test (Previred_202403.txt), and the same month for the labour
// directorate.  The nine workers each carry one of the file's hard cases;
// the comments say what each one must show.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EmpresaPrevired.h"
#include "common/Archivos.h"
#include "common/Texto.h"
#include "filings/GenPrevired.h"
#include "filings/PreviredRecord.h"
#include "platform/Cp1252.h"
#include "support/db/WriteFaults.h"

using namespace qsr;
using qsr::test::EmpresaPrevired;
using qsr::test::ReadFileBytes;
using qsr::test::Sink;
using qsr::test::TrabajadorPrueba;

namespace {

namespace fs = std::filesystem;

// One line of the expected file with the worker it belongs to.
struct LineaEsperadaArchivoMarzo {
    std::string trabajador;
    int numero = 0;  // the worker's number in the fixture
    std::string texto;
};

std::vector<LineaEsperadaArchivoMarzo> LeeEsperadoArchivoMarzo(const std::string& archivo) {
    std::vector<LineaEsperadaArchivoMarzo> lineas;
    std::istringstream in(ReadFileBytes(fs::path(QSR_FILINGS_DIR) / archivo));
    std::string l, trabajador;
    while (std::getline(in, l)) {
        if (l.empty()) continue;
        if (l[0] == '#') {
            trabajador = TrimBlanks(l.substr(1));
            continue;
        }
        lineas.push_back({trabajador, std::stoi(trabajador), l});
    }
    return lineas;
}

std::vector<std::string> CamposArchivoMarzo(const std::string& linea) {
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
std::vector<std::string> LineasArchivoArchivoMarzo(const std::string& bytes) {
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

// Total earnings of the workers written to the file, for the directorate.
const std::map<int, std::string> kTotalHaberesArchivoMarzo = {{1, "626000"}, {2, "480000"}, {3, "20000"},
                                                  {4, "950000"}, {5, "500000"}, {6, "400000"}};

class ArchivoMarzo : public EmpresaPrevired {
protected:
    void SetUp() override {
        EmpresaPrevired::SetUp();
        const int32_t banmedica = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'");
        Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Isapre Sin Código', NULL)");
        const int32_t sinCodigo = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Isapre Sin Código'");

        // 1. AFP and Fonasa, no movement, two dependants (bracket B), cost
        // centre ADM: one line, type 00.
        Inserta({.id = 1, .rut = "11111111-1", .apPaterno = "PÉREZ", .apMaterno = "SOTO", .nombres = "JUAN CARLOS",
                 .fNacim = Dia(1984, 5, 10), .idCCosto = idCCostoAdm, .tramo = 2, .nCargasFam = 2,
                 .resumen = {{"ImponPrev", 600000}, {"AFP", 63480}, {"Isapre", 42000}, {"CCAF", 3600},
                             {"SegAcc", 5580}, {"SegCes", 3600}, {"SegCesEmpl", 14400}, {"ImponSegCes", 600000},
                             {"ImponSegCesEmpl", 600000}, {"CotSisEmpr", 8940}, {"AsigFamiliar", 26000},
                             {"DiasTrab", 30}, {"DiasTrabLib", 30}, {"TotalHaberes", 626000}}});

        // 2. Isapre plan of 4,5 UF; hired on the 10th and on leave from the
        // 18th to the 22nd; two APVI contracts and the COVID-19 insurance; a
        // credit of another Caja; RUT ending in K; a ";" in the surname; a
        // foreigner without mother's surname.  Three lines: the main line
        // (hire), line 1 (leave, second APVI, the other Caja) and the
        // COVID-19 line typed 02.
        Inserta({.id = 2, .rut = "12000008-K", .apPaterno = "MUÑOZ;SOTO", .nombres = "MARÍA JOSÉ", .sexo = 1,
                 .nacional = 1, .fNacim = Dia(1990, 2, 15), .fIngreso = Dia(2024, 3, 10), .idIsapre = banmedica,
                 .planUF = 4.5, .numContrato = "FUN-778899", .tramo = 4,
                 .resumen = {{"ImponPrev", 480000}, {"AFP", 50784}, {"Isapre", 88800}, {"AdicIsapre", 55200},
                             {"SegAcc", 4464}, {"SegCes", 2880}, {"SegCesEmpl", 11520}, {"ImponSegCes", 480000},
                             {"ImponSegCesEmpl", 480000}, {"CotSisEmpr", 7152}, {"DiasTrab", 16},
                             {"DiasTrabLib", 16}, {"DiasLic", 5}, {"MontoCovid", 4200}, {"TotalHaberes", 480000}}});
        Mov(2, 1, Dia(2024, 3, 10), 0);
        Mov(2, 3, Dia(2024, 3, 18), Dia(2024, 3, 22));
        Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (2, 202403, 18, 5, "
             "1, 0)");
        Apv(2, "034", "APV-1", 1, 50000);
        Apv(2, "005", "", 2, 30000, 10000);
        Exec("INSERT INTO CredCaja (IdEmpl, IdCaja, AnoMes, TipoValor, ValorCuota, ValorCuotaPs, NCuotas, CuotaActual, "
             "IdEmpresa, TipoDesc) VALUES (2, " +
             std::to_string(idAraucana) + ", 202403, 2, 25000, 25000, 12, 3, 1, 0)");

        // 3. Suspended the whole month (Law 21.227, act of authority) with
        // the 10 % AFP charged to the solidarity fund: the main line carries
        // nothing and is not written; the suspension line goes first, typed
        // 00, and takes the family allowance.
        Inserta({.id = 3, .rut = "13131313-6", .apPaterno = "GONZÁLEZ", .apMaterno = "LILLO",
                 .nombres = "PEDRO ANDRÉS", .fNacim = Dia(1979, 8, 20), .afpFcs = true, .tramo = 1, .nCargasFam = 1,
                 .resumen = {{"AsigFamiliar", 20000}, {"DiasTrab", 0}, {"DiasTrabLib", 0}, {"TotalHaberes", 20000},
                             {"ImponAfp21227", 700000}, {"ImponSC21227", 700000}, {"CotAfp21227", 74060},
                             {"CotSIS21227", 10430}, {"CotSalud21227", 49000}, {"CotCCAF21227", 4200},
                             {"CotAcc21227", 6510}, {"CotSCesEmpr21227", 16800}, {"ImponAcc21227", 700000}}});
        Mov(3, 13, Dia(2024, 3, 1), Dia(2024, 3, 31), 350000);

        // 4. The month of a settled contract with re-liquidation sums: code
        // 12, no movement lines, the sums added to the amounts.
        Inserta({.id = 4, .rut = "14141414-3", .apPaterno = "TAPIA", .apMaterno = "NÚÑEZ", .nombres = "LUIS",
                 .fNacim = Dia(1974, 1, 5), .fTermino = Dia(2024, 3, 20), .finiquit = true,
                 .resumen = {{"ImponPrev", 800000}, {"AFP", 84640}, {"Isapre", 56000}, {"CCAF", 4800},
                             {"SegAcc", 7440}, {"SegCes", 4800}, {"SegCesEmpl", 19200}, {"ImponSegCes", 800000},
                             {"ImponSegCesEmpl", 800000}, {"CotSisEmpr", 11920}, {"DiasTrab", 20},
                             {"DiasTrabLib", 20}, {"TotalHaberes", 950000}}});
        Mov(4, 2, Dia(2024, 3, 20), Dia(2024, 3, 20));
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, DifImpuesto, "
             "DifAFP, DifIsapre, DifSegCesEmpr, DifSegCesEmpl, DifSegAcc, DifSISEmpr, DifCCAF) VALUES (4, 1, 202403, "
             "202401, 202402, 100000, 0, 10580, 7000, 2400, 600, 930, 1490, 600)");

        // 5. Former regime at the public service (ex-caja -2), no AFP, the
        // unemployment insurance through the collecting AFP.
        Inserta({.id = 5, .rut = "15151515-0", .apPaterno = "VERA", .apMaterno = "CASTRO", .nombres = "ROSA",
                 .sexo = 1, .fNacim = Dia(1970, 7, 1), .conAFP = false, .regimen = 1, .porcRegAnt = 0.1884,
                 .idExCajaReg = -2, .idAFPRec = idAFP,
                 .resumen = {{"ImponPrev", 500000}, {"AFP", 94200}, {"Isapre", 35000}, {"CCAF", 3000},
                             {"SegAcc", 4650}, {"SegCes", 3000}, {"SegCesEmpl", 12000}, {"ImponSegCes", 500000},
                             {"ImponSegCesEmpl", 500000}, {"DiasTrab", 30}, {"DiasTrabLib", 30},
                             {"PorcRegAnt", 0.1884}, {"TotalHaberes", 500000}}});

        // 6. Employer's salary without accident insurance, the SIS charged
        // to him (5.960) below the minimum income's (500.000 x 1,49 % =
        // 7.450): the question is asked.
        Inserta({.id = 6, .rut = "16161616-8", .apPaterno = "ROJAS", .apMaterno = "VERA", .nombres = "PEDRO",
                 .fNacim = Dia(1984, 1, 1), .patronal = true,
                 .resumen = {{"ImponPrev", 400000}, {"AFP", 48280}, {"CotSisEmpl", 5960}, {"Isapre", 28000},
                             {"DiasTrab", 30}, {"DiasTrabLib", 30}, {"TotalHaberes", 400000}}});

        // 7. An Isapre without Previred code: left out.
        Inserta({.id = 7, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA", .sexo = 1,
                 .fNacim = Dia(1988, 3, 3), .idIsapre = sinCodigo, .planUF = 3,
                 .resumen = {{"ImponPrev", 700000}, {"AFP", 74060}, {"Isapre", 70000}, {"AdicIsapre", 21000},
                             {"SegAcc", 6510}, {"SegCes", 4200}, {"SegCesEmpl", 16800}, {"ImponSegCes", 700000},
                             {"ImponSegCesEmpl", 700000}, {"CotSisEmpr", 10430}, {"DiasTrab", 30},
                             {"DiasTrabLib", 30}, {"TotalHaberes", 700000}}});

        // 8. On the private roll, and the user lacks the right: skipped.
        Inserta({.id = 8, .rut = "18181818-2", .apPaterno = "DÍAZ", .apMaterno = "PINO", .nombres = "CARMEN",
                 .sexo = 1, .fNacim = Dia(1982, 6, 6), .rolPrivado = true,
                 .resumen = {{"ImponPrev", 900000}, {"AFP", 95220}, {"Isapre", 63000}, {"CCAF", 5400},
                             {"SegAcc", 8370}, {"CotSisEmpr", 13410}, {"DiasTrab", 30}, {"DiasTrabLib", 30},
                             {"TotalHaberes", 900000}}});

        // 9. Seventeen APVI contracts: sixteen lines hold sixteen, the
        // seventeenth finds no free line and the worker is left out.
        Inserta({.id = 9, .rut = "19191919-K", .apPaterno = "FUENTES", .apMaterno = "LAGOS", .nombres = "JORGE",
                 .fNacim = Dia(1981, 9, 9),
                 .resumen = {{"ImponPrev", 650000}, {"AFP", 68770}, {"Isapre", 45500}, {"CCAF", 3900},
                             {"SegAcc", 6045}, {"CotSisEmpr", 9685}, {"DiasTrab", 30}, {"DiasTrabLib", 30},
                             {"TotalHaberes", 650000}}});
        for (int i = 1; i <= 17; ++i) Apv(9, "034", "C" + std::to_string(i), 1, 10000);

        op.anoMes = kMes;
        op.carpetaBase = dir_.Path().string();
    }

    ResultadoArchivo Genera(bool excluirPatronal) {
        Sink().Clear();
        // The cost-centre notice comes first, then the question.
        Sink().answers = {vbOK, excluirPatronal ? vbYes : vbNo};
        return GenFilePrevired(ctx, op, obs);
    }

    // Compares the file's lines with the expected ones, field by field; a
    // difference names the worker, the line, the field and its title.
    void Compara(const std::vector<std::string>& lineas, const std::vector<LineaEsperadaArchivoMarzo>& esperadas, bool dt) {
        ASSERT_EQ(lineas.size(), esperadas.size());
        for (size_t i = 0; i < lineas.size(); ++i) {
            const std::vector<std::string> real = CamposArchivoMarzo(lineas[i]);
            std::string texto = esperadas[i].texto;
            if (dt) texto += ";" + kTotalHaberesArchivoMarzo.at(esperadas[i].numero);
            const std::vector<std::string> esperado = CamposArchivoMarzo(texto);
            ASSERT_EQ(real.size(), esperado.size()) << "trabajador " << esperadas[i].trabajador << ", línea " << i + 1;
            for (size_t c = 0; c < real.size(); ++c) {
                const int n = static_cast<int>(c) + 1;
                const std::string titulo =
                    n <= kPrevNumCampos ? PrevTitulos()[static_cast<size_t>(n)] : std::string("TotalHaberes");
                EXPECT_EQ(real[c], esperado[c]) << "trabajador " << esperadas[i].trabajador << ", línea " << i + 1
                                                << ", campo " << n << " (" << titulo << ")";
            }
        }
    }

    OpcionesPrevired op;
    ListaObservaciones obs;
};

}  // namespace

TEST_F(ArchivoMarzo, PreviredFileIsTheHandWrittenOne) {
    const ResultadoArchivo r = Genera(false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ruta, dir_.Path().string() + "/Previred/2024-03/76123456_202403.txt");
    const std::string bytes = ReadFileBytes(r.ruta);
    Compara(LineasArchivoArchivoMarzo(bytes), LeeEsperadoArchivoMarzo("Previred_202403.txt"), false);

    // Bytes: Windows-1252, every line ended by CRLF and nothing else, 104
    // separators a line, no header.
    EXPECT_NE(bytes.find("MU\xD1" "OZ SOTO;   ;MAR\xCD" "A JOS\xC9" ";"), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "UTF-8 in the file";
    EXPECT_EQ(bytes.substr(0, 9), "11111111;");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lineas = LineasArchivoArchivoMarzo(bytes);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lineas.size()));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), static_cast<long>(lineas.size()));
    for (const std::string& l : lineas) EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 104) << l;

    EXPECT_EQ(r.lineas, 8);
    EXPECT_EQ(r.trabajadores, 8);
    EXPECT_EQ(r.noAgregados, 2);
    EXPECT_EQ(r.ley21227, 1);

    const std::vector<std::pair<std::string, std::string>> esperadas = {
        {"Rojas Vera, Pedro", "Tiene Sueldo Patronal y no paga Seguro de Accidentes."},
        {"Muñoz;Soto , María José",
         "Adv. Previred podría no aceptar descuentos de una CCAF que no sea la de la empresa ($25.000), debe "
         "verificar directamente con Previred."},
        {"González Lillo, Pedro Andrés",
         "Acogido a Ley 21.227, podría tener advertencias al cargar el archivo en Previred."},
        {"Silva Mora, Ana", "Falta ingresar el código Previred de una Isapre (Isapre Sin Código)."},
        {"Fuentes Lagos, Jorge",
         "No quedan líneas libres para los contratos de APV (el archivo admite 16 líneas por trabajador); debe "
         "declararlo directamente en Previred."},
    };
    ASSERT_EQ(obs.filas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(obs.filas[i].empleado, esperadas[i].first) << i;
        EXPECT_EQ(obs.filas[i].observacion, esperadas[i].second) << i;
    }

    // What the user was told and asked, in order.
    const std::vector<std::string> mensajes = {
        "Si usa Centros de Costo, en Previred debe ingresarlos en 'Datos Empresa' exactamente igual como están en el "
        "sistema, respetando mayúsculas, minúsculas y signos.",
        "ROJAS VERA, PEDRO  tiene Sueldo Patronal pero su imponible es menor que el IMM, por lo tanto Previred "
        "rechazará la cotización del SIS.\r\nAl incluirlo dentro de la nómina lo considera como Trabajador "
        "Dependiente en vez de Independiente, como Dependiente el SIS lo paga el empleador.\r\n¿ Desea excluirlo del "
        "archivo ?",
        "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.",
        "ATENCIÓN\r\n\r\nDespués de cargar el archivo en Previred NO debe ingresar a ver el detalle de cada "
        "trabajador, si lo hace, Previred lo toma como ingreso manual y modifica los valores de la cotización de la "
        "AFP y SIS.\r\nPruebe a usar el link 'Total Nómina por Centro de Costo', en la lista de las nóminas de "
        "Previred, para revisar lo cargado.",
        "No se agregaron 2 registros, revise las observaciones.",
        "El archivo para Previred ha sido generado en la siguiente ruta: \r\n\r\n" + r.ruta,
    };
    ASSERT_EQ(Sink().shown.size(), mensajes.size()) << Sink().Last();
    for (size_t i = 0; i < mensajes.size(); ++i) EXPECT_EQ(Sink().shown[i].text, mensajes[i]) << i;
    // The notices, without the question, come back as data too.
    ASSERT_EQ(r.avisos.size(), mensajes.size() - 1);
    EXPECT_EQ(r.avisos.back().tipo, TipoAviso::Informacion);
    EXPECT_EQ(r.avisos[3].tipo, TipoAviso::Advertencia);
}

TEST_F(ArchivoMarzo, DirectorateFileAddsTotalEarnings) {
    op.receptor = ReceptorArchivo::DTrabajo;
    const ResultadoArchivo r = Genera(false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ruta, dir_.Path().string() + "/DTrabajo/2024-03/76123456_202403.csv");
    const std::string bytes = ReadFileBytes(r.ruta);
    const std::vector<std::string> lineas = LineasArchivoArchivoMarzo(bytes);
    for (const std::string& l : lineas) EXPECT_EQ(std::count(l.begin(), l.end(), ';'), 105) << l;
    Compara(lineas, LeeEsperadoArchivoMarzo("Previred_202403.txt"), true);
}

TEST_F(ArchivoMarzo, TwoRunsGiveTheSameBytesAndYesLeavesTheEmployerOut) {
    const int64_t cambios = test::WriteCount(DbSession.Db);
    const ResultadoArchivo a = Genera(false);
    const std::string primera = ReadFileBytes(a.ruta);
    const ResultadoArchivo b = Genera(false);
    EXPECT_EQ(ReadFileBytes(b.ruta), primera);
    // Making the file writes nothing to the database.
    EXPECT_EQ(test::WriteCount(DbSession.Db), cambios);

    // Answered Yes, the employer's salary is neither written nor counted.
    const ResultadoArchivo c = Genera(true);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.trabajadores, 7);
    EXPECT_EQ(c.noAgregados, 2);
    std::vector<LineaEsperadaArchivoMarzo> esperadas = LeeEsperadoArchivoMarzo("Previred_202403.txt");
    std::erase_if(esperadas, [](const LineaEsperadaArchivoMarzo& l) { return l.numero == 6; });
    Compara(LineasArchivoArchivoMarzo(ReadFileBytes(c.ruta)), esperadas, false);
}

// The file carries every salary: owner-only.  A disk that fills near the
// end of the file leaves the previous one whole, no temporary beside it,
// and says why in the clerk's words.
TEST_F(ArchivoMarzo, FullDiskKeepsThePreviousFileAndSaysWhy) {
    const mode_t mascara = ::umask(022);
    const ResultadoArchivo a = Genera(false);
    ::umask(mascara);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(qsr::test::ModoArchivo(a.ruta), 0600);
    const std::string anterior = ReadFileBytes(a.ruta);
    const long long largo = static_cast<long long>(anterior.size());
    for (long long limite : {largo - 1, largo - 100, largo / 2}) {
        ResultadoArchivo b;
        {
            qsr::test::LimiteArchivos lleno(limite);
            b = Genera(false);
        }
        EXPECT_FALSE(b.ok) << limite;
        EXPECT_EQ(ReadFileBytes(a.ruta), anterior) << limite;
        EXPECT_FALSE(fs::exists(NombreTemporal(a.ruta))) << limite;
        ASSERT_FALSE(b.avisos.empty());
        EXPECT_EQ(b.avisos.back().tipo, TipoAviso::Error);
        EXPECT_NE(b.avisos.back().texto.find("no hay espacio en el disco"), std::string::npos) << b.avisos.back().texto;
    }
}

TEST_F(ArchivoMarzo, FailedWriteKeepsThePreviousFile) {
    const ResultadoArchivo a = Genera(false);
    ASSERT_TRUE(a.ok);
    const std::string anterior = ReadFileBytes(a.ruta);
    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directory(NombreTemporal(a.ruta));
    const ResultadoArchivo b = Genera(false);
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(ReadFileBytes(a.ruta), anterior);
    ASSERT_FALSE(b.avisos.empty());
    EXPECT_EQ(b.avisos.back().tipo, TipoAviso::Error);
    EXPECT_NE(b.avisos.back().texto.find("No se pudo escribir el archivo " + a.ruta), std::string::npos);
    EXPECT_NE(b.avisos.back().texto.find("El archivo anterior, si lo había, quedó sin cambios."), std::string::npos);
}
