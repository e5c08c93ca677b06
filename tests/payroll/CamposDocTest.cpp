// The merge-field table (its 81 start-up rows and the accessors by tag) and
// the values of one employee: company, personal, contract, bank,
// termination and salary-month fields, and that nothing of an earlier
// employee or month survives.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BaseDatosLiq.h"
#include "app/AppState.h"
#include "common/QsrError.h"
#include "payroll/CamposDoc.h"
#include "payroll/CamposDocEmpl.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;

namespace {

std::string Marca(const std::string& tag) {
    return "<<" + tag + " SIN DATO>>";
}

// The row of a tag in the start-up rows, -1 when none.
int FilaDeTag(const TablaCamposDoc& t, const std::string& tag) {
    for (int i = 0; i < t.nCamposDoc; ++i)
        if (t.Filas[static_cast<size_t>(i)].Tag == tag) return i;
    return -1;
}

// The title of the section a row belongs to ("" before the first heading).
std::string SeccionDe(const TablaCamposDoc& t, int fila) {
    for (int i = fila; i >= 0; --i)
        if (t.Filas[static_cast<size_t>(i)].Tag == "#") return t.Filas[static_cast<size_t>(i)].Descrip;
    return "";
}

}  // namespace

TEST(CamposDocTabla, StartUpRowsAndCount) {
    TablaCamposDoc t;
    for (CampoDoc& c : t.Filas) c.Valor = "se queda";
    InitCamposDoc(t);
    EXPECT_EQ(t.nCamposDoc, kNumCamposDocInit);
    EXPECT_EQ(t.nCamposDoc, 81);
    for (const CampoDoc& c : t.Filas) EXPECT_EQ(c.Valor, "se queda") << c.Tag;  // values are not touched
    // Every start-up row is a section heading or a described tag; each
    // tag is there once (SetDocField stores into the first row of a tag,
    // without regard to case).
    std::vector<std::string> secciones;
    std::set<std::string> vistos;
    int tags = 0;
    for (int i = 0; i < t.nCamposDoc; ++i) {
        const CampoDoc& c = t.Filas[static_cast<size_t>(i)];
        if (c.Tag == "#") {
            secciones.push_back(c.Descrip);
            // A heading is followed by a field of its section.
            ASSERT_LT(i + 1, t.nCamposDoc) << c.Descrip;
            EXPECT_NE(t.Filas[static_cast<size_t>(i + 1)].Tag, "#") << c.Descrip;
        } else {
            ASSERT_FALSE(c.Tag.empty()) << i;
            EXPECT_EQ(c.Tag.front(), '<') << c.Tag;
            EXPECT_EQ(c.Tag.back(), '>') << c.Tag;
            EXPECT_FALSE(c.Descrip.empty()) << c.Tag;
            std::string minus = c.Tag;
            for (char& ch : minus) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(vistos.insert(minus).second) << c.Tag;
            ++tags;
        }
    }
    EXPECT_EQ(tags, 76);
    // The five section headings, in the order the field chooser lists them.
    EXPECT_EQ(secciones, (std::vector<std::string>{"Datos del trabajador(a)", "Datos Mensuales",
                                                   "Certificado Vacaciones", "Anticipos y Préstamos", "Finiquito"}));
    // A few fields with their descriptions and sections: the company's
    // before the first heading.
    const struct {
        const char* tag;
        const char* descrip;
        const char* seccion;
    } campos[] = {
        {"<diahoy>", "Día de hoy", ""},
        {"<replegal>", "Representante Legal", ""},
        {"<fingreso>", "Fecha Ingreso", "Datos del trabajador(a)"},
        {"<txtotfiniquito>", "Total del Finiquito en palabras", "Finiquito"},
    };
    for (const auto& k : campos) {
        const int f = FilaDeTag(t, k.tag);
        ASSERT_GE(f, 0) << k.tag;
        EXPECT_EQ(t.Filas[static_cast<size_t>(f)].Descrip, k.descrip);
        EXPECT_EQ(SeccionDe(t, f), k.seccion) << k.tag;
    }
    // The rows past the start-up ones stay free for the requesting windows.
    for (int i = t.nCamposDoc; i < kMaxCamposDoc; ++i) EXPECT_TRUE(t.Filas[static_cast<size_t>(i)].Tag.empty()) << i;
}

TEST(CamposDocTabla, SetClearAndAddByTag) {
    TablaCamposDoc t;
    InitCamposDoc(t);
    const int hoy = FilaDeTag(t, "<diahoy>");
    const int ingreso = FilaDeTag(t, "<fingreso>");
    ASSERT_GE(hoy, 0);
    ASSERT_GE(ingreso, 0);
    EXPECT_EQ(SetDocField("<DIAHOY>", "7", t), hoy);  // any case
    EXPECT_EQ(t.Filas[static_cast<size_t>(hoy)].Valor, "7");
    EXPECT_EQ(SetDocField("<fingreso>", "", t), ingreso);
    EXPECT_EQ(t.Filas[static_cast<size_t>(ingreso)].Valor, "<<<fingreso> SIN DATO>>");
    EXPECT_EQ(SetDocField("<noexiste>", "x", t), -1);
    ClearDocFields(t);
    EXPECT_EQ(t.Filas[static_cast<size_t>(hoy)].Valor, "");
    EXPECT_EQ(t.Filas[static_cast<size_t>(ingreso)].Valor, "");

    // The e-mail placeholders go into a table of their own.
    TablaCamposDoc correo;
    int32_t fila = 0;
    AddDocField(fila, "<Nombre>", "", "Juan", correo);
    AddDocField(fila, "<Rut>", "", "1-9", correo);
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(correo.Filas[1].Tag, "<Rut>");
    EXPECT_EQ(correo.Filas[1].Valor, "1-9");
    EXPECT_EQ(FilaDeTag(t, "<diahoy>"), hoy);  // the document table untouched
    fila = kMaxCamposDoc;
    EXPECT_THROW(AddDocField(fila, "<x>", "", "", correo), QsrError);
    EXPECT_EQ(fila, kMaxCamposDoc);
}

namespace {

class CamposDocEmplTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        SetClockForTests(Dia(2024, 5, 7));
        InitCamposDoc(t);

        EmpresaActual = EmpresaActualRecord{};
        EmpresaActual.idEmpresa = 1;
        EmpresaActual.RazonSoc = "Comercial Los Andes Ltda.";
        EmpresaActual.Rut = 76123456;
        EmpresaActual.Direccion = "Av. Pajaritos 123";
        EmpresaActual.Comuna = "Maipú";
        EmpresaActual.Ciudad = "Santiago";
        EmpresaActual.Email = "rrhh@andes.cl";
        EmpresaActual.Web = "www.andes.cl";
        EmpresaActual.NomRep = "Pedro Pérez";
        EmpresaActual.RutRep = 12345678;

        Exec("INSERT INTO AFP (AFP, CodPrevired) VALUES ('AFP Actual', '97')");
        Exec("INSERT INTO AFP (AFP, CodPrevired) VALUES ('AFP Histórica', '96')");
        Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Salud Prueba', '97')");
        Exec("INSERT INTO Bancos (CodSBIF, Banco) VALUES (999, 'Banco Prueba')");
        Exec("INSERT INTO Paises (Pais, CodPais, Nacionalidad) VALUES ('Narnia', 'NRX', 'Narniana')");
        Exec("INSERT INTO CausalesFin (idCausal, CodCausal, Causa, Descrip) VALUES (900, 250, 'Art. 161', "
             "'Necesidades de la empresa')");
        Exec("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('ADM', 1, 'Administración')");
        afpActual = Id("SELECT idAFP as N FROM AFP WHERE CodPrevired='97'");
        afpHist = Id("SELECT idAFP as N FROM AFP WHERE CodPrevired='96'");
        isapre = Id("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='97'");
        const int32_t banco = Id("SELECT idBanco as N FROM Bancos WHERE CodSBIF=999");
        const int32_t pais = Id("SELECT idPais as N FROM Paises WHERE CodPais='NRX'");
        cc = Id("SELECT idCCosto as N FROM CCostos WHERE CCosto='ADM'");

        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombres, ApPaterno, ApMaterno, FIngreso, FTermino, "
             "Indefinido, Cargo, EstCivil, FRecVacac, Direc, DirecNro, DirecDpto, Comuna, CodComuna, Ciudad, CodCiudad, "
             "Tel, Cel, idAFP, idIsapre, Nacional, idPais, FNacim, Obs, email, TipoCta, NroCta, idBanco) VALUES "
             "(1, 1, '15000000', 'Sr.', 'Juan Carlos', 'Pérez', 'Soto', " +
             D(2020, 3, 2) + ", 0, 1, 'Bodeguero', 2, 0, 'Los Olmos', '45', NULL, 'Puente Alto', 0, 'otra', 132, "
                             "'221234567', '987654321', " +
             N(afpActual) + ", " + N(isapre) + ", 1, " + N(pais) + ", " + D(1990, 8, 15) +
             ", 'Sin observaciones', 'juan@mail.cl', 1, '000123', " + N(banco) + ")");

        // A termination in April 2024.
        Exec("INSERT INTO MovPersonal (IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES "
             "(50, 1, 202404, 2, " +
             D(2024, 4, 30) + ", " + D(2024, 4, 30) + ", 1)");
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes, UAnoMes, AFC, "
             "RetAlimentos, IndAviso, IndAnos, IndFeriado, Finiquito) VALUES (1, 1, 50, " +
             D(2024, 3, 29) + ", 250, 202404, 202403, -35000, NULL, 800000, 2400000, 150000, 3315000)");

        // Salary months: March, April (the one asked for) and May.
        Mes(1, 202403, 600000, 1, "NULL");
        Mes(1, 202404, 650000, 1, N(cc));
        Mes(1, 202405, 700000, 1, "NULL");
    }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        EmpresaActual = EmpresaActualRecord{};
        BaseDatosLiq::TearDown();
    }
    static std::string N(int32_t n) { return std::to_string(n); }
    static std::string D(int y, int m, int d) { return std::to_string(Dia(y, m, d)); }
    int32_t Id(const std::string& sql) { return static_cast<int32_t>(Num(sql)); }
    // A salary row with its health plan and history snapshot.
    void Mes(int empl, int mes, double sueldo, int tSueldo, const std::string& idCC) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, TSueldo, idCCosto, Moviliz, Colac, "
             "DiasMensuales, HorasSem, DiasSemana) VALUES (1, " +
             N(mes) + ", " + N(empl) + ", " + std::to_string(sueldo) + ", " + N(tSueldo) + ", " + idCC +
             ", 30000, 45000, 30, 44, 5)");
        Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre) VALUES (1, " + N(mes) + ", " + N(empl) +
             ", " + N(isapre) + ")");
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP) VALUES (1, " + N(mes) + ", " + N(empl) + ", " +
             N(afpHist) + ")");
    }
    std::string V(const std::string& tag) {
        for (const CampoDoc& c : t.Filas)
            if (c.Tag == tag) return c.Valor;
        ADD_FAILURE() << "no row " << tag;
        return "";
    }

    TablaCamposDoc t;
    int32_t afpActual = 0, afpHist = 0, isapre = 0, cc = 0;
};

}  // namespace

TEST_F(CamposDocEmplTest, EveryFieldOfAnEmployeeWithTerminationAndSalaryMonth) {
    // The vacation window stores its fields before the employee's are set.
    SetDocField("<ndiasvacaciones>", "15", t);

    SetCamposDoc(ctx, 1, 202404, 2, t);

    const std::map<std::string, std::string> esperado = {
        {"<diahoy>", "7"},
        {"<meshoy>", "Mayo"},
        {"<anohoy>", "2024"},
        {"<razonsoc>", "Comercial Los Andes Ltda."},
        {"<rutempr>", "76.123.456-0"},
        {"<direccion>", "Av. Pajaritos 123"},
        {"<comuna>", "Maipú"},
        {"<ciudad>", "Santiago"},
        {"<emailempr>", "rrhh@andes.cl"},
        {"<webempr>", "www.andes.cl"},
        {"<replegal>", "Pedro Pérez"},
        {"<rutreplegal>", "12.345.678-5"},
        {"<rut>", "15.000.000-9"},
        {"<sr>", "Sr."},
        {"<nombrecompleto>", "Juan Carlos Pérez Soto"},
        {"<direccionempl>", "Los Olmos 45"},
        {"<comunaempl>", "Puente Alto"},     // no commune code: the typed text
        {"<ciudadempl>", "Cordillera"},      // province 132
        {"<nacionalidad>", "Narniana"},
        {"<pais>", "Narnia"},
        {"<fechanacim>", "15 Agosto 1990"},
        {"<estcivil>", "Casado"},
        {"<afpempl>", "AFP Histórica"},      // the April snapshot's fund
        {"<saludempl>", "Isapre Salud Prueba"},
        {"<telempl>", "221234567"},
        {"<celempl>", "987654321"},
        {"<emailempl>", "juan@mail.cl"},
        {"<fingreso>", "2 Marzo 2020"},
        {"<frecvacac>", "2 Marzo 2020"},    // no recognition date: the hire date
        {"<plazo>", "Indefinido"},
        {"<plazo2>", "de Duración Indefinida"},
        {"<ftermino>", Marca("<ftermino>")},
        {"<cargo>", "Bodeguero"},
        {"<observaciones>", "Sin observaciones"},
        {"<banco>", "Banco Prueba"},
        {"<tipocta>", "Cta. Corriente"},
        {"<nrocta>", "000123"},
        {"<ccosto>", "ADM"},
        {"<dccosto>", "Administración"},
        {"<tiposueldo>", "Mensuales"},
        {"<sueldobase>", "650.000"},
        {"<txsueldobase>", "seiscientos cincuenta mil"},
        {"<monedasueldo>", "Pesos"},
        {"<movilizacion>", "30.000"},
        {"<colacion>", "45.000"},
        {"<diasmes>", "30"},
        {"<horassem>", "44"},
        {"<diassem>", "5"},
        {"<ffiniquito>", "30 de Abril de 2024"},
        {"<favisoescr>", "29 de Marzo de 2024"},
        {"<articfin>", "Art. 161"},
        {"<causalfin>", "Necesidades de la empresa"},
        {"<mesfiniq>", "Marzo de 2024"},
        {"<aporteafc>", "35.000"},
        {"<retalim>", Marca("<retalim>")},  // never entered: no datum
        {"<indaviso>", "800.000"},
        {"<indanos>", "2.400.000"},
        {"<indferiado>", "150.000"},
        {"<totfiniquito>", "3.315.000"},
        {"<txtotfiniquito>", "tres millones trescientos quince mil"},
    };
    EXPECT_EQ(esperado.size(), 60u);
    for (const auto& [tag, valor] : esperado) EXPECT_EQ(V(tag), valor) << tag;
    // The rows of the requesting windows and the headings are left alone.
    int otros = 0;
    for (int i = 0; i < 81; ++i) {
        const CampoDoc& c = t.Filas[static_cast<size_t>(i)];
        if (esperado.count(c.Tag)) continue;
        ++otros;
        EXPECT_EQ(c.Valor, c.Tag == "<ndiasvacaciones>" ? "15" : "") << c.Tag;
    }
    EXPECT_EQ(otros, 21);
}

// The maintenance withholding as it was stored: an amount with its sign
// turned, a 0 the clerk entered, and none entered (the marker).
TEST_F(CamposDocEmplTest, TheWithholdingAsStored) {
    const struct {
        const char* guardado;
        std::string texto;
    } casos[] = {{"-150000", "150.000"}, {"0", "0"}, {"NULL", Marca("<retalim>")}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        Exec(std::string("UPDATE CausaFiniq SET RetAlimentos=") + c.guardado);
        SetCamposDoc(ctx, 1, 202404, 1, t);
        EXPECT_EQ(V("<retalim>"), c.texto);
    }
}

TEST_F(CamposDocEmplTest, NothingOfThePreviousEmployeeOrMonthCarriesOver) {
    SetCamposDoc(ctx, 1, 202404, 1, t);
    ASSERT_EQ(V("<razonsoc>"), "Comercial Los Andes Ltda.");

    // An unknown employee leaves every value as it was, the date and
    // company fields included.
    std::vector<std::string> antes;
    for (const CampoDoc& c : t.Filas) antes.push_back(c.Valor);
    SetCamposDoc(ctx, 99, 202404, 1, t);
    for (size_t i = 0; i < t.Filas.size(); ++i) EXPECT_EQ(t.Filas[i].Valor, antes[i]) << t.Filas[i].Tag;
    EXPECT_EQ(V("<nombrecompleto>"), "Juan Carlos Pérez Soto");

    // A foreign employee without a nationality text, no termination and no
    // salary month of his own.
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, FIngreso, FTermino, Indefinido, "
         "Nacional, TipoCta, EstCivil) VALUES (2, 1, '9000000', 'Ana', 'Rojas', " +
         D(2023, 1, 10) + ", " + D(2024, 12, 31) + ", 0, 1, 7, 9)");
    SetCamposDoc(ctx, 2, 202404, 0, t);
    EXPECT_EQ(V("<nombrecompleto>"), "Ana Rojas");
    EXPECT_EQ(V("<nacionalidad>"), "Extranjera");
    EXPECT_EQ(V("<plazo>"), "Fijo");
    EXPECT_EQ(V("<plazo2>"), "a Plazo Fijo");
    EXPECT_EQ(V("<ftermino>"), "31 Dic 2024");
    EXPECT_EQ(V("<fingreso>"), "10 Ene 2023");
    // Codes outside the lists have no text.
    EXPECT_EQ(V("<tipocta>"), Marca("<tipocta>"));
    EXPECT_EQ(V("<estcivil>"), Marca("<estcivil>"));
    for (const char* tag : {"<ffiniquito>", "<favisoescr>", "<articfin>", "<causalfin>", "<mesfiniq>", "<aporteafc>",
                            "<retalim>", "<indaviso>", "<indanos>", "<indferiado>", "<totfiniquito>",
                            "<txtotfiniquito>", "<ccosto>", "<sueldobase>", "<movilizacion>", "<diassem>",
                            "<afpempl>", "<saludempl>", "<banco>", "<pais>"})
        EXPECT_EQ(V(tag), Marca(tag)) << tag;

    // Chilean code 16 is not foreign.
    Exec("UPDATE Empleados SET Nacional=16 WHERE idEmpl=2");
    SetCamposDoc(ctx, 2, 202404, 0, t);
    EXPECT_EQ(V("<nacionalidad>"), "Chilena");
}

TEST_F(CamposDocEmplTest, NoMonthLeavesTheSalaryAndTerminationFieldsEmpty) {
    SetCamposDoc(ctx, 1, 202404, 1, t);
    ASSERT_EQ(V("<sueldobase>"), "650.000");
    SetCamposDoc(ctx, 1, 0, 1, t);
    EXPECT_EQ(V("<nombrecompleto>"), "Juan Carlos Pérez Soto");
    EXPECT_EQ(V("<sueldobase>"), Marca("<sueldobase>"));
    EXPECT_EQ(V("<ffiniquito>"), Marca("<ffiniquito>"));
    EXPECT_EQ(V("<afpempl>"), "AFP Actual");  // the employee's current fund
    EXPECT_EQ(V("<saludempl>"), "Salud Prueba");
}

TEST_F(CamposDocEmplTest, ASalaryInUFAndTheLatestMonthUpToTheOneAskedFor) {
    Exec("UPDATE Sueldos SET SueldoBase=55.5 WHERE AnoMes=202403");
    // March: the termination (April) is not yet recorded.
    SetCamposDoc(ctx, 1, 202403, 1, t);
    EXPECT_EQ(V("<sueldobase>"), "55,50");
    EXPECT_EQ(V("<monedasueldo>"), "UF");
    EXPECT_EQ(V("<ccosto>"), Marca("<ccosto>"));
    EXPECT_EQ(V("<ffiniquito>"), Marca("<ffiniquito>"));
    // A month after the last salary row takes that row (May).
    SetCamposDoc(ctx, 1, 202412, 1, t);
    EXPECT_EQ(V("<sueldobase>"), "700.000");
    EXPECT_EQ(V("<ffiniquito>"), "30 de Abril de 2024");
}

// What the company lacks shows the marker, never a gap or the RUT "0-0".
// An open month typed and not worked out yet (no health plan, no history
// snapshot) does not stand for the salary: the latest month worked out up
// to the one asked for gives it, with that month's fund and insurer; only a
// worker with no month worked out takes his latest salary row, with his
// current fund and insurer.
TEST_F(CamposDocEmplTest, WhatIsMissingShowsTheMarkerAndTheSalaryIsThatOfTheLatestMonthWorkedOut) {
    EmpresaActual.NomRep = "   ";
    EmpresaActual.RutRep = 0;
    const auto sinCalcular = [&](int empl, int mes, int sueldo) {
        Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, TSueldo, Moviliz, Colac, DiasMensuales, "
             "HorasSem, DiasSemana) VALUES (1, " +
             N(mes) + ", " + N(empl) + ", " + N(sueldo) + ", 1, 30000, 45000, 30, 44, 5)");
    };
    // Juan: March to May worked out (May 700.000), June open at 720.000.
    sinCalcular(1, 202406, 720000);
    // Ana: hired in May, no month worked out yet.
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Nombres, ApPaterno, FIngreso, Indefinido, idAFP, idIsapre) "
         "VALUES (2, 1, '9000000', 'Ana', 'Rojas', " +
         D(2024, 5, 2) + ", 1, " + N(afpActual) + ", " + N(isapre) + ")");
    sinCalcular(2, 202405, 500000);
    sinCalcular(2, 202406, 520000);

    struct Caso {
        int empl;
        int mes;
        const char* sueldo;
        const char* texto;
        const char* afp;
        const char* salud;
    };
    const Caso casos[] = {
        {1, 202406, "700.000", "setecientos mil", "AFP Histórica", "Isapre Salud Prueba"},
        {1, 202412, "700.000", "setecientos mil", "AFP Histórica", "Isapre Salud Prueba"},
        {2, 202406, "520.000", "quinientos veinte mil", "AFP Actual", "Salud Prueba"},
        {2, 202405, "500.000", "quinientos mil", "AFP Actual", "Salud Prueba"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.empl) + " " + std::to_string(c.mes));
        SetCamposDoc(ctx, c.empl, c.mes, 1, t);
        EXPECT_EQ(V("<replegal>"), Marca("<replegal>"));
        EXPECT_EQ(V("<rutreplegal>"), Marca("<rutreplegal>"));
        EXPECT_EQ(V("<razonsoc>"), "Comercial Los Andes Ltda.");
        EXPECT_EQ(V("<sueldobase>"), c.sueldo);
        EXPECT_EQ(V("<txsueldobase>"), c.texto);
        EXPECT_EQ(V("<afpempl>"), c.afp);
        EXPECT_EQ(V("<saludempl>"), c.salud);
    }
    // Before Ana's first salary row there is no salary to tell.
    SetCamposDoc(ctx, 2, 202404, 1, t);
    EXPECT_EQ(V("<sueldobase>"), Marca("<sueldobase>"));
}
