// The files that are not of a month: new employees, vacation periods and
// bank accounts.  Today is 15 May 2024 (a Wednesday); Juan 12.345.678-5 and
// Ana 9.876.543-3 are on the payroll.  Expected rows are the files' rules
// worked by hand: 28 Jan 2023 is a Saturday, so 28-31 Jan holds two
// business days and 1-5 Feb three.
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "exchange/ImportFichas.h"
#include "exchange/ImportFixture.h"
#include "monthly/DiasLibres.h"
#include "payroll/Privilegios.h"

namespace qsr::test {
namespace {

using Lineas = std::vector<std::string>;

// Joins the columns with tabs.
std::string Tab(const Lineas& c) {
    // Columns are joined with no trailing tab, so an empty value still keeps its column position.
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    return s;
}

// Employee import into the current company; J(), A(), juan and ana are the two employees already
// on the payroll.
class ImportFichasTest : public ImportTest {
protected:
    // The 16 first columns of an employee line; later ones appended.
    static Lineas Empleado(const std::string& rut, const std::string& vigente, const std::string& ingreso,
                           const std::string& segCes, const std::string& afp = "") {
        // The columns by position: 1 RUT, 2–3 names, 5 in force, 6 birth date, 7 hire date, 8
        // contract term, 9 end date, 10 job, 11 Isapre, 12 AFP, 16 unemployment insurance. A "0"
        // in the birth and end date columns is stored as NULL, per the expected row.
        return {rut, "Ana", "Soto", "", vigente, "0", ingreso, "1", "0", "Cajera", "", afp, "", "", "", segCes};
    }
    // Sets the 1-based column col; a shorter line is first padded with empty columns, so Con(base,
    // 36, …) builds a 36-column line.
    static Lineas Con(Lineas l, size_t col, const std::string& valor) {
        if (l.size() < col) l.resize(col);
        l[col - 1] = valor;
        return l;
    }
    ResultadoLectura Empleados(const Lineas& lineas) {
        return ImportEmpleados(env, Archivo("Empleados.txt", lineas));
    }
    // Any query here is limited to the current company's employees.
    std::string Fila(const std::string& columnas, const std::string& cond) {
        return Txt("SELECT " + columnas + " FROM Empleados WHERE idEmpresa=" + Emp() + " AND " + cond);
    }
    static constexpr const char* kNuevo = "11111111-1";
    static constexpr const char* kOtro = "22222222-2";
};

TEST_F(ImportFichasTest, EmployeeLineInsertsTheRow) {
    const ResultadoLectura r = Empleados({Tab(Empleado(kNuevo, "1", "15/05/2024", "6"))});
    EXPECT_TRUE(Errores(r).empty()) << Errores(r).front();
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.aviso.texto, "Se importaron 1 empleados.");
    EXPECT_EQ(r.cuenta, "Empleados Importados: 1 de 1");
    // Expected: the names joined into Nombre with trailing blanks, an empty Codigo stored as one
    // blank, and commune, city and region all 0 ("000").
    EXPECT_EQ(Fila("Nombre || '|' || ApMaterno || '|' || Activo || '|' || ifnull(FNacim,'N') || '|' || FIngreso || "
                   "'|' || Indefinido || '|' || ifnull(FTermino,'N') || '|' || Cargo || '|' || ifnull(idIsapre,'N') || "
                   "'|' || ifnull(idAFP,'N') || '|' || ifnull(idAFPRecSegCes,'N') || '|' || ConSegCes || '|' || "
                   "Codigo || '|' || CodComuna || CodCiudad || CodRegion",
                   "Rut='11111111'"),
              "Ana Soto  | |1|N|" + std::to_string(Dia(2024, 5, 15)) + "|1|N|Cajera|N|N|N|6| |000");
}

// Each column's own check, one line each; the line refused writes nothing.
TEST_F(ImportFichasTest, ColumnChecks) {
    const Lineas base = Empleado(kNuevo, "1", "15/05/2024", "6");
    struct Caso {
        Lineas linea;
        std::string error;  // "" when the line is inserted
    };
    // Each case is one line: an empty error means it must be inserted. Hire dates show the limit
    // is ten days after today (25 May is accepted, 26 May refused); a 2015 birth date is refused.
    // An Isapre code of 99 and 123 give differently worded messages, and a non-numeric value in
    // column 5 reports its column.
    const Caso casos[] = {
        {Empleado(kNuevo, "1", "15/05/2024", "1"), ": Si no tiene AFP, debe tener AFP Recaudadora de Seguro de Cesantía."},
        {Empleado(kNuevo, "1", "15/05/2024", "1", "Modelo"), ""},
        {Con(base, 16, "9"), ": seguro de cesantía '9' es inválida."},
        {Con(base, 16, ""), ": seguro de cesantía '' es inválida."},
        {Con(base, 7, "25/05/2024"), ""},  // ten days ahead
        {Con(base, 7, "26/05/2024"), ": La fecha de ingreso '26/05/2024' es inválida."},
        {Con(base, 7, "0"), ": La fecha de ingreso '0' es inválida."},
        {Con(base, 6, "15/05/2015"), ": La fecha de nacimiento '15/05/2015' es inválida."},
        {Con(base, 9, "abc"), ": La fecha de término 'abc' es inválida."},
        {Con(base, 8, "3"), ": El plazo de contrato '3' es inválido."},
        {Con(base, 2, ""), ": El nombre '' es inválido."},
        {Con(base, 10, ""), ": El cargo '' es muy corto."},
        {Con(base, 11, "99"), ": Falta agregar el código '99' a la lista de Isapres del sistema."},
        {Con(base, 11, "123"), ": Falta agregar '123' a la lista de Isapres del sistema."},
        {Con(base, 12, "No Existe"), ": Falta agregar 'No Existe' a la lista de AFPs del sistema."},
        {Con(Con(base, 12, "Modelo"), 26, "Modelo"), ": Si tiene AFP no puede tener AFP Recaudadora de Seguro de Cesantía."},
        {Con(base, 25, "0"), ": Falta agregar el código '0' a la lista de Ex Cajas del sistema."},
        {Con(base, 5, "sí"), ", columna 5: valor debe ser numérico."},
        {Con(base, 36, "No Hay Tal Comuna"), ": La comuna 'No Hay Tal Comuna' o la ciudad '' no está registrada en el sistema."},
    };
    for (const Caso& c : casos) {
        // The inserted RUT is removed before each case; otherwise an accepted case would make the
        // next line a duplicate and change its message.
        Exec("DELETE FROM Empleados WHERE Rut='11111111'");
        const ResultadoLectura r = Empleados({Tab(c.linea)});
        SCOPED_TRACE(Tab(c.linea));
        if (c.error.empty()) {
            EXPECT_TRUE(Errores(r).empty()) << Errores(r).front();
            EXPECT_EQ(Cuenta("Empleados", "Rut='11111111'"), 1);
        } else {
            EXPECT_EQ(Errores(r), Lineas{"línea 1" + c.error});
            EXPECT_EQ(Cuenta("Empleados", "Rut='11111111'"), 0);
            EXPECT_EQ(r.aviso.texto, "Problemas al importar los Empleados por error en los datos.\r\n"
                                     "Los registros con errores no fueron importados.");
        }
    }
}

// Codes padded to the table's width, remainders, the rate in percent and
// the coded words.
TEST_F(ImportFichasTest, ColumnValues) {
    // An Ex Caja with code '0000' makes column 25 "0" match, because codes are padded to the
    // table's width; without this row, "0" is refused as in ColumnChecks.
    Exec("INSERT INTO ExCajasReg (ExCajaReg, CodPrevired) VALUES ('SSS', '0000')");
    Lineas l = Empleado(kNuevo, "1", "15/05/2024", "6");
    l = Con(l, 11, "7");
    l = Con(l, 18, "EXTNOCOT");
    l = Con(l, 19, "casada");
    l = Con(l, 20, "femenino");
    l = Con(l, 21, "ABCDEFGHIJKL");
    l = Con(l, 24, "18.84");
    l = Con(l, 25, "0");
    l = Con(l, 30, "105");
    l = Con(l, 31, "1234");
    l = Con(l, 22, "-1");
    const ResultadoLectura r = Empleados({Tab(l)});
    ASSERT_TRUE(Errores(r).empty()) << Errores(r).front();
    // Expected: Isapre code 7 stored as idIsapre 1, the coded words 2/2/1, a 10-character Codigo,
    // 18.84 % stored as 0.1884, the Ex Caja found, 105 kept as 5 and 1234 as 234, and "-1" stored
    // in Pensionado as 1.
    EXPECT_EQ(Fila("idIsapre || '|' || Nacional || EstCivil || Sexo || '|' || Codigo || '|' || PorcRegAnt || '|' || "
                   "(idExCajaReg > 0) || '|' || AnosPrevios || '|' || VacaUsadas || '|' || Pensionado",
                   "Rut='11111111'"),
              "1|221|ABCDEFGHIJ|0.1884|1|5|234|1");
}

TEST_F(ImportFichasTest, CodedWords) {
    // Words match whole and in any case: "Ext" is its own code 1, while "Extranjero", like "Cas"
    // and "Mujer", matches nothing and gives 0.
    const std::pair<const char*, int> nacional[] = {{"ExtNoCot", 2}, {"extnocot", 2}, {"EXTNOCOT", 2}, {"Ext", 1},
                                                    {"ExtNoSis", 3}, {"ChiNoCot", 16}, {"Extranjero", 0}, {"", 0}};
    for (const auto& [t, c] : nacional) EXPECT_EQ(DecodeNacional(t), c) << t;
    const std::pair<const char*, int> civil[] = {{"Casado", 2}, {"casada", 2}, {"Conviviente civil", 5},
                                                 {"Soltera", 1}, {"Viudo", 3}, {"Divorciado", 4}, {"Cas", 0}};
    for (const auto& [t, c] : civil) EXPECT_EQ(DecodeEstCivil(t), c) << t;
    const std::pair<const char*, int> sexo[] = {{"femenino", 1}, {"F", 1}, {"Mujer", 0}, {"", 0}};
    for (const auto& [t, c] : sexo) EXPECT_EQ(DecodeSexo(t), c) << t;
}

// A RUT and code already registered is refused; another code of the same
// RUT, or no code while only A1 is registered, is a new employee.
TEST_F(ImportFichasTest, DuplicateRutAndCode) {
    Exec("UPDATE Empleados SET Codigo='A1' WHERE idEmpl=" + Id(juan));
    const ResultadoLectura r = Empleados({
        Tab(Con(Empleado(J(), "0", "15/05/2024", "6"), 21, "A1")),
        Tab(Con(Empleado(J(), "1", "15/05/2024", "6"), 21, "A1")),
        Tab(Con(Empleado(J(), "1", "15/05/2024", "6"), 21, "B2")),
        Tab(Empleado(J(), "1", "15/05/2024", "6")),
        Tab(Empleado(J(), "1", "15/05/2024", "6")),
    });
    EXPECT_EQ(Errores(r), (Lineas{
                              "línea 1: El RUT 12.345.678-5, Código A1 ya existe en la empresa actual y está Vigente.",
                              "línea 2: El RUT 12.345.678-5, Código A1 ya existe en la empresa actual.",
                              "línea 5: El RUT 12.345.678-5 ya existe en la empresa actual.",
                          }));
    EXPECT_EQ(Cuenta("Empleados", "Rut='12345678'"), 3);
    EXPECT_EQ(Fila("Nombre", "Rut='12345678' AND Codigo='B2'"), "Ana Soto  ");
}

// Not in force: a note that is not an error, the row with Activo 0.
TEST_F(ImportFichasTest, NotInForceIsANote) {
    // The line is still inserted: the message is a note, not an error, so errores stays 0.
    const ResultadoLectura r = Empleados({Tab(Empleado(kOtro, "0", "15/05/2024", "6"))});
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(Errores(r), Lineas{"línea 1: El RUT 22.222.222-2 quedará como No Vigente."});
    EXPECT_EQ(r.aviso.texto, "Se importaron 1 empleados.");
    EXPECT_EQ(Fila("Activo", "Rut='22222222'"), "0");
}

// A comment, an empty line, a short text and a header: nothing, no error.
TEST_F(ImportFichasTest, SkippedLines) {
    // All four lines count as read in the closing count ("0 de 4") while nothing is imported.
    const ResultadoLectura r = Empleados({"# comentario", "", "abc", "RUT\tNombres\tA. Paterno"});
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.cuenta, "Empleados Importados: 0 de 4");
}

// A refused insert is an error line, and the lines around it still land.
TEST_F(ImportFichasTest, RefusedInsertIsAnError) {
    Falla("Empleados");
    const ResultadoLectura r = Empleados({Tab(Empleado(kNuevo, "1", "15/05/2024", "6"))});
    EXPECT_EQ(Errores(r), Lineas{"línea 1: El RUT 11.111.111-1 no se pudo agregar a la empresa actual."});
    EXPECT_EQ(r.importados, 0);
}

class ImportVacacionesTest : public ImportTest {
protected:
    // The first month 202201 bounds how early a period may start. Questions are recorded and
    // answered with respuesta; warnings are only recorded.
    void SetUp() override {
        ImportTest::SetUp();
        EmpresaActual.MinAnoMes = 202201;
        env.pregunta = [this](const std::string& s) {
            preguntas.push_back(s);
            return respuesta;
        };
        env.advierte = [this](const std::string& s) { advertencias.push_back(s); };
    }
    ResultadoLectura Vacaciones(const Lineas& l) { return ImportVacaciones(env, Archivo("Vacaciones.txt", l)); }
    // Juan's periods as AnoMes/DiaInicio/nDias/nHabiles/link/Tipo, in month order. An unlinked
    // piece shows 0; a link to the table's lowest idDia shows 'P', which is the January piece when
    // it is the first row written.
    std::string Filas() {
        return Txt("SELECT group_concat(AnoMes || '/' || DiaInicio || '/' || nDias || '/' || nHabiles || '/' || "
                   "(CASE WHEN idInicio=0 THEN 0 WHEN idInicio=(SELECT min(idDia) FROM DiasLibres) THEN 'P' ELSE "
                   "idInicio END) || '/' || Tipo, ' ') FROM (SELECT * FROM DiasLibres WHERE idEmpl=" +
                   Id(juan) + " ORDER BY AnoMes, DiaInicio)");
    }
    bool respuesta = false;
    Lineas preguntas, advertencias;
};

TEST_F(ImportVacacionesTest, PeriodOverTwoMonthsIsLinked) {
    // The header counts as read but not imported ("2 de 3"); the January–February period gives two
    // rows and the March one a third, three rows in all.
    const ResultadoLectura r = Vacaciones({"RUT\tDesde\tHasta", J() + "\t28/01/2023\t05/02/2023",
                                           J() + "\t13/03/2023\t14/03/2023"});
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(Filas(), "202301/28/4/2/0/1 202302/1/5/3/P/1 202303/13/2/2/0/1");
    // The split period reports each month separately under the same line number: 28–31 Jan is 4
    // days (Mon 30 and Tue 31 are business days) and 1–5 Feb is 5 days (Wed–Fri are business
    // days).
    EXPECT_EQ(r.mensajes[1], "línea 2: RUT 12345678-5: se agregan: 4 días (2 hábiles) en Ene 2023.");
    EXPECT_EQ(r.mensajes[2], "línea 2: RUT 12345678-5: se agregan: 5 días (3 hábiles) en Feb 2023.");
    EXPECT_EQ(r.cuenta, "Registros Importados: 2 de 3 ( 3 reg agregados)");
    EXPECT_EQ(r.aviso.texto, "La importación de Vacaciones fue realizada con éxito.");
}

TEST_F(ImportVacacionesTest, PeriodChecks) {
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, Tipo, Ano, IdMovPersonal, "
         "nHoras, idInicio) VALUES (" + Emp() + ", " + Id(juan) + ", 202306, 1, 10, 8, 4, 0, 0, 0, 0)");
    // Lengths: 1 Jan–2 Mar is 31 + 28 + 2 = 61 days, 1 Apr–1 Jun is 30 + 31 + 1 = 62; so the limit
    // for asking lies between these two.
    const ResultadoLectura r = Vacaciones({
        J() + "\t01/01/2023\t02/03/2023",  // 61 days: no question
        J() + "\t01/04/2023\t01/06/2023",  // 62 days: asked, answered No
        J() + "\t11/06/2023\t12/06/2023",  // day 11 lies in 1 + 10
        J() + "\t05/07/2023\t04/07/2023",
        J() + "\t05/07/2023\tmañana",
        J() + "\t31/12/2021\t31/12/2021",  // before the company's first month
        A() + "x\t01/07/2023\t01/07/2023",
        "11111111-1\t01/07/2023\t01/07/2023",
        "12\t01/07/2023\t01/07/2023",      // short RUT field: skipped
    });
    Lineas errores;
    for (const std::string& m : Errores(r))
        if (m.find(": se agregan: ") == std::string::npos) errores.push_back(m);
    EXPECT_EQ(r.errores, 7);
    EXPECT_EQ(errores, (Lineas{
        "línea 2: No se importa período de 62 días.",
        "línea 3: RUT 12345678-5: el período 11 Jun 2023 - 12 Jun 2023 se traslapa período existente: " +
            NombreTipoDiasLibres(4) + " 1 Jun 2023 - 10 Jun 2023.",
        "línea 4: período inválido.",
        "línea 5: La fecha hasta 'mañana' no es válida.",
        "línea 6: Para el RUT 12345678-5 no se le pueden agregar vacaciones antes de 1 Ene 2022. Primer mes de la "
        "empresa en VelmPay o de la fecha de ingreso.",
        "línea 7: El RUT 9876543-3x es inválido.",
        "línea 8: El RUT 11111111-1 no existe o no está vigente en la empresa actual.",
    }));
    // The question is asked only for the 62-day line, and it writes "Línea" with a capital letter,
    // unlike the error lines.
    EXPECT_EQ(preguntas, Lineas{"Línea 2: Para el RUT 12345678-5 el período es de 62 días.\r\n¿ Está correcto ?"});
    EXPECT_EQ(Cuenta("DiasLibres", "idEmpl=" + Id(juan) + " AND Tipo=1"), 3);
}

// Issued payslips with the option on: without the right the line is left
// out; with it and Yes, the period lands and the months' payslips go.
TEST_F(ImportVacacionesTest, IssuedPayslips) {
    // The option is on and Juan has a payslip for March 2024; this user lacks the right, so the
    // line only produces a warning: neither imported nor an error, and the payslip stays.
    Payroll().opciones.DescVacMovCol = 1;
    Resumen(juan, 202403);
    Payroll().usuario.Privilegios = PrivIngRemu;
    ResultadoLectura r = Vacaciones({J() + "\t04/03/2024\t05/03/2024"});
    EXPECT_EQ(advertencias,
              Lineas{"Línea 1: El RUT 12345678-5 tiene 1 liquidaciones emitidas para el período informado."});
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.errores, 0);
    EXPECT_TRUE(HayResumen(juan, 202403));

    // A superuser who answers Yes gets the period written and the March payslip deleted, reported
    // as a message.
    Payroll().usuario.Privilegios = kPrivSuperusuario;
    respuesta = true;
    r = Vacaciones({J() + "\t04/03/2024\t05/03/2024"});
    EXPECT_EQ(r.importados, 1);
    EXPECT_FALSE(HayResumen(juan, 202403));
    EXPECT_EQ(r.mensajes[2], "línea 1: RUT 12345678-5: se elimina liquidación de Mar 2024.");
    // The option is switched back off so no later test runs with it on.
    Payroll().opciones.DescVacMovCol = 0;
}

// A period whose second month overlaps writes nothing of the first either;
// a piece that covers a recorded day whole overlaps it too.
TEST_F(ImportVacacionesTest, PeriodIsOneUnit) {
    // A recorded one-day period on 3 Feb lies inside the February piece (1–5 Feb), so the whole
    // period is refused and the January piece is not written either.
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, Tipo, Ano, IdMovPersonal, "
         "nHoras, idInicio) VALUES (" + Emp() + ", " + Id(juan) + ", 202302, 3, 1, 1, 1, 0, 0, 0, 0)");
    const ResultadoLectura r = Vacaciones({J() + "\t28/01/2023\t05/02/2023"});
    EXPECT_EQ(r.errores, 1);
    EXPECT_EQ(Cuenta("DiasLibres", "idEmpl=" + Id(juan)), 1);
}

class ImportCuentasTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        // Makes sure SBIF code 1 exists and code 999 does not, so the "999" case can only be an
        // unknown bank.
        Exec("INSERT INTO Bancos (CodSBIF, Banco) SELECT 1, 'Banco Uno' WHERE NOT EXISTS (SELECT 1 FROM Bancos "
             "WHERE CodSBIF=1)");
        Exec("DELETE FROM Bancos WHERE CodSBIF=999");
        uno = static_cast<int32_t>(Num("SELECT idBanco as N FROM Bancos WHERE CodSBIF=1"));
    }
    ResultadoLectura Cuentas(const Lineas& l) { return ImportCuentas(env, Archivo("Cuentas.txt", l)); }
    // Juan's or Ana's account as idBanco|TipoCta|NroCta with 'N' for NULL; declaring it hides the
    // fixture's other Cuenta overloads inside this class.
    std::string Cuenta(int32_t id) {
        return Txt("SELECT ifnull(idBanco,'N') || '|' || ifnull(TipoCta,'N') || '|' || ifnull(NroCta,'N') FROM "
                   "Empleados WHERE idEmpl=" + Id(id));
    }
    int32_t uno = 0;
};

TEST_F(ImportCuentasTest, KindsCodesAndNumbers) {
    struct Caso {
        std::string codigo, tipo, numero;
        std::string error;     // "" when written
        std::string guardado;  // idBanco|TipoCta|NroCta of "uno" when written
    };
    // Codes "1", "001" and "1.4" all reach bank 1; Corriente/cte/c become TipoCta 1 and Vista/v
    // become 2; the number is kept as text with its leading zeros. A code of 0, 1000, empty or
    // non-numeric is refused for its form; 999 is refused because no bank has it.
    const Caso casos[] = {
        {"1", "Corriente", "0012345", "", "U|1|0012345"},
        {"001", "cte", "1", "", "U|1|1"},
        {"1.4", "c", "2", "", "U|1|2"},
        {"1", "Vista", "3", "", "U|2|3"},
        {"1", "v", "4", "", "U|2|4"},
        {"1", "Ahorro", "5", ": El tipo 'Ahorro' no es válido, puede ser Corriente o Vista.", ""},
        {"1", "", "5", ": El tipo '' no es válido, puede ser Corriente o Vista.", ""},
        {"0", "c", "5", ": El código '0' no es válida.", ""},
        {"abc", "c", "5", ": El código 'abc' no es válida.", ""},
        {"1000", "c", "5", ": El código '1000' no es válida.", ""},
        {"", "c", "5", ": El código '' no es válida.", ""},
        {"999", "c", "5", ": El código SBIF '999' no está registrado en la lista de bancos.", ""},
        {"1", "c", "12-345", ": El número de cuenta '12-345' no es numérico.", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + " " + c.tipo + " " + c.numero);
        // The account fields are cleared so that each case starts from N|N|N.
        Exec("UPDATE Empleados SET idBanco=NULL, TipoCta=NULL, NroCta=NULL WHERE idEmpl=" + Id(juan));
        const ResultadoLectura r = Cuentas({Tab({J(), c.codigo, c.tipo, c.numero})});
        if (c.error.empty()) {
            EXPECT_EQ(r.errores, 0);
            std::string esperado = c.guardado;
            // The leading "U" of the expected text is replaced with bank 1's real id.
            esperado.replace(0, 1, std::to_string(uno));
            EXPECT_EQ(Cuenta(juan), esperado);
            EXPECT_EQ(r.mensajes[1], "línea 1: RUT 12345678-5: se actualizan datos de su cuenta bancaria.");
        } else {
            EXPECT_EQ(Errores(r), Lineas{"línea 1" + c.error});
            EXPECT_EQ(Cuenta(juan), "N|N|N");
        }
    }
}

// A private-roll employee is unknown to a user without that right.
TEST_F(ImportCuentasTest, PrivateRollWithoutTheRight) {
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + Id(ana));
    Payroll().usuario.RolPrivado = false;
    const std::string antes = Cuenta(ana);
    // Ana exists and is active, yet for this user she gets the same message as an unknown RUT, and
    // her account is left unchanged.
    const ResultadoLectura r = Cuentas({A() + "\t1\tc\t222"});
    EXPECT_EQ(Errores(r), Lineas{"línea 1: El RUT 9876543-3 no existe o no está vigente en la empresa actual."});
    EXPECT_EQ(Cuenta(ana), antes);
}

TEST_F(ImportCuentasTest, HeaderInactiveAndClosing) {
    Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + Id(ana));
    const ResultadoLectura r = Cuentas({
        "RUT\tCódigo SBIF\tTipo Cuenta\tNúmero cuenta",
        J() + "\t1\tc\t111",
        A() + "\t1\tc\t222",
        "RUT\tCódigo SBIF\tTipo Cuenta\tNúmero cuenta",
        J() + "\t1\tv\t333",  // the last line wins
    });
    EXPECT_EQ(Errores(r), (Lineas{"línea 2: RUT 12345678-5: se actualizan datos de su cuenta bancaria.",
                                  "línea 3: El RUT 9876543-3 no existe o no está vigente en la empresa actual.",
                                  "línea 4: El RUT RUT es inválido.",
                                  "línea 5: RUT 12345678-5: se actualizan datos de su cuenta bancaria."}));
    EXPECT_EQ(r.errores, 2);
    EXPECT_EQ(Cuenta(juan), std::to_string(uno) + "|2|333");
    EXPECT_EQ(r.cuenta, "Registros Importados: 2 de 5");
    EXPECT_EQ(r.aviso.texto, "Problemas al importar las Cuentas por error en los datos.\r\n"
                             "Los registros con errores no fueron importados.");
}

}  // namespace
}  // namespace qsr::test
