// The reading discipline every import file follows, on the advances file
// (RUT, description, amount, day): limits, comments, header, RUT, employee,
// cost centre, numbers, messages, counts and encodings.
#include <gtest/gtest.h>

#include "common/CajasDiferidas.h"
#include "exchange/ImportFixture.h"
#include "exchange/ImportMov.h"

namespace qsr::test {
namespace {

class LecturaImportTest : public ImportTest {
protected:
    ResultadoLectura Lee(const std::vector<std::string>& lineas, bool utf8 = true) {
        return ImportMovFile(env, "Anticipos", Archivo("Anticipos202405.txt", lineas, utf8), kMes);
    }
    int32_t Anticipos() { return Cuenta("Anticipos", "AnoMes=" + std::to_string(kMes)); }
};

// The header is skipped on physical line 1 only: after two comments it is a
// bad RUT on line 3, and the line numbers count the comments.
TEST_F(LecturaImportTest, HeaderOnlyOnTheFirstLine) {
    ResultadoLectura r = Lee({"RUT\tDescripción\tMonto\tDía", J() + "\tAnticipo\t1000\t5"});
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(r.importados, 1);

    r = Lee({"# uno", "# dos", "RUT\tDescripción\tMonto\tDía", J() + "\tAnticipo\t1000\t5"});
    EXPECT_EQ(Errores(r), std::vector<std::string>{"línea 3: RUT inválido 'RUT'. Debe ser del tipo nnnnnnnn-d."});
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.cuenta, "Registros Importados: 1 de 4");
}

// 5000 physical lines are read; 5001 refuse the file whole and write
// nothing; an empty file stops before any line, without a message.
TEST_F(LecturaImportTest, FileLimits) {
    std::vector<std::string> lineas(4999, "# comentario");
    lineas.push_back(J() + "\tAnticipo\t1000\t5");
    ResultadoLectura r = Lee(lineas);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.cuenta, "Registros Importados: 1 de 5000");

    lineas.push_back(J() + "\tAnticipo\t2000\t6");
    r = Lee(lineas);
    EXPECT_EQ(r.importados, -1);
    EXPECT_EQ(r.aviso.texto, "El archivo no debe tener más de 5000 registros.");
    EXPECT_EQ(Anticipos(), 1);

    r = Lee({});
    EXPECT_EQ(r.importados, -1);
    EXPECT_TRUE(r.aviso.texto.empty());
    EXPECT_TRUE(r.mensajes.empty());
}

// RUT forms, inactive employees and the messages of each refusal; the line
// numbers count comment and blank lines.
TEST_F(LecturaImportTest, RutAndEmployee) {
    Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + Id(ana));
    const ResultadoLectura r = Lee({
        "12.345.678-5\tcon puntos\t100\t1",  // 1: found
        "12345678\tsin dígito\t100\t1",      // 2
        "# comentario",                      // 3
        "",                                  // 4
        "9.876.543-3\tinactiva\t100\t1",     // 5
        "11111111-1\tno existe\t100\t1",     // 6
    });
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Errores(r), (std::vector<std::string>{
                              "línea 2: RUT inválido '12345678'. Debe ser del tipo nnnnnnnn-d.",
                              "línea 5: No existe un empleado con el RUT 9.876.543-3.",
                              "línea 6: No existe un empleado con el RUT 11111111-1.",
                          }));
    EXPECT_EQ(Num("SELECT idEmpl as N FROM Anticipos"), juan);
}

// With the cost centres 3,5 an employee of centre 35 is not the user's (the
// list is compared as numbers, not as text), one of centre 5 is, and one
// without a salary row in the month has no centre.
TEST_F(LecturaImportTest, CostCentresOfTheUser) {
    Payroll().usuario.CCostos = "3,5";
    Sueldo(juan, kMes, 35);
    ResultadoLectura r = Lee({J() + "\tx\t100\t1", A() + "\tx\t100\t1"});
    EXPECT_EQ(Errores(r), (std::vector<std::string>{
                              "línea 1: El usuario no tiene asignado el C. Costo del RUT 12345678-5.",
                              "línea 2: Falta asignar el C. Costo al RUT 9876543-3 en May 2024.",
                          }));
    Exec("UPDATE Sueldos SET idCCosto=5 WHERE idEmpl=" + Id(juan));
    r = Lee({J() + "\tx\t100\t1"});
    EXPECT_EQ(r.importados, 1);
}

// A private-roll employee is "not found" for a user without that right.
TEST_F(LecturaImportTest, PrivateRollHiddenWithoutTheRight) {
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + Id(ana));
    Payroll().usuario.RolPrivado = false;
    const ResultadoLectura r = Lee({A() + "\tx\t100\t1"});
    EXPECT_EQ(Errores(r), std::vector<std::string>{"línea 1: No existe un empleado con el RUT 9876543-3."});
    EXPECT_EQ(Anticipos(), 0);
}

// 60 bad lines: 51 are reported and the reading stops; the good lines
// before the 51st error are imported.
TEST_F(LecturaImportTest, StopsAfterFiftyOneErrors) {
    std::vector<std::string> lineas = {J() + "\tbueno\t100\t1", A() + "\tbueno\t100\t2"};
    for (int i = 0; i < 60; ++i) lineas.push_back("malo\tx\t1\t1");
    lineas.push_back(J() + "\tdespués\t100\t3");
    const ResultadoLectura r = Lee(lineas);
    EXPECT_EQ(r.errores, 51);
    EXPECT_EQ(Errores(r).size(), 51u);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.cuenta, "Registros Importados: 2 de 53");
}

// Numbers are plain, whatever the locale: "." is the decimal point; a
// comma, a thousands separator or stray letters are an error in the column.
TEST_F(LecturaImportTest, PlainNumbers) {
    const std::string error =
        ", columna 3: Monto, tiene un valor no numérico. No debe tener separador de miles y debe usar el punto como "
        "decimal.";
    const ResultadoLectura r = Lee({
        J() + "\tpunto\t1.500\t1",
        J() + "\tcoma\t1,5\t1",
        J() + "\tmiles\t1.500,0\t1",
        J() + "\tletras\t12abc\t1",
        J() + "\tvacío\t\t1",
        J() + "\tnegativo\t-5000\t2",
    });
    EXPECT_EQ(Errores(r), (std::vector<std::string>{"línea 2" + error, "línea 3" + error, "línea 4" + error,
                                                    "línea 5" + error}));
    EXPECT_EQ(Num("SELECT Monto as N FROM Anticipos WHERE Descrip='punto'"), 1.5);
    EXPECT_EQ(Num("SELECT Monto as N FROM Anticipos WHERE Descrip='negativo'"), -5000);
}

// Ten physical lines (header, two comments, seven records of which three
// are imported) close with "3 de 10"; the log of the kind gets the lines.
TEST_F(LecturaImportTest, ClosingCountAndLog) {
    const ResultadoLectura r = Lee({
        "Rut\tDescrip\tMonto\tDia", "# a", J() + "\tx\t1\t1", "# b", A() + "\tx\t1\t2", J() + "\tx\t1\t3",
        "malo\tx\t1\t1", "malo\tx\t1\t1", "malo\tx\t1\t1", "malo\tx\t1\t1",
    });
    EXPECT_EQ(r.cuenta, "Registros Importados: 3 de 10");
    EXPECT_EQ(r.errores, 4);
    EXPECT_EQ(nota.back(), "Registros Importados: 3 de 10");
    std::ifstream log(dir_ / "Log" / "Anticipos.log");
    std::string todo((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(todo.find("\tlínea 7: RUT inválido 'malo'. Debe ser del tipo nnnnnnnn-d.\r\n"), std::string::npos);
}

// The same file in UTF-8 and in Windows-1252 (LF or CR LF) gives the same
// rows.
TEST_F(LecturaImportTest, Utf8AndWindows1252GiveTheSameRows) {
    Lee({J() + "\tBonificación año\t100\t1"}, true);
    Lee({J() + "\tBonificación año\t100\t1"}, false);
    const std::string ruta = (dir_ / "lf.txt").string();
    std::ofstream(ruta, std::ios::binary) << J() + "\tBonificación año\t100\t1\n";
    ImportMovFile(env, "Anticipos", ruta, kMes);
    EXPECT_EQ(Cuenta("Anticipos", "Descrip='Bonificación año'"), 3);
}

// Yes at the replace question deletes the month's rows in the file's
// transaction: a file that cannot be read leaves them all.
TEST_F(LecturaImportTest, ReplaceOnlyWithTheFile) {
    Lee({J() + "\tviejo\t1\t1", A() + "\tviejo\t1\t1"});
    std::vector<std::string> largo(5001, "# x");
    ImportMovFile(env, "Anticipos", Archivo("largo.txt", largo), kMes, true);
    EXPECT_EQ(Anticipos(), 2);
    ImportMovFile(env, "Anticipos", Archivo("nuevo.txt", {J() + "\tnuevo\t1\t1"}), kMes, true);
    EXPECT_EQ(Anticipos(), 1);
    EXPECT_EQ(Cuenta("Anticipos", "Descrip='nuevo'"), 1);
    EXPECT_NE(std::find(nota.begin(), nota.end(), "Import Anticipos: Se eliminan 2 registros de May 2024"), nota.end());
}

// A replace keeps the deletion only with lines read.  Every line refused,
// or none but the header and comments: nothing is deleted (rows and stored
// payslips stay) and the box says the month was left as it was.  Some refused: the clerk is asked before the
// commit, with the counts; No leaves the month, Yes replaces it.
TEST_F(LecturaImportTest, ReplaceKeepsTheMonthUnlessLinesAreRead) {
    Lee({J() + "\tviejo\t1\t1", A() + "\tviejo\t1\t1"});
    Resumen(juan, kMes);
    Resumen(ana, kMes);
    std::vector<std::string> preguntas;
    std::vector<bool> respuestas;
    env.pregunta = [&](const std::string& s) {
        preguntas.push_back(s);
        const bool si = !respuestas.empty() && respuestas.front();
        if (!respuestas.empty()) respuestas.erase(respuestas.begin());
        return si;
    };
    const auto reemplaza = [&](const std::vector<std::string>& lineas) {
        nota.clear();
        return ImportMovFile(env, "Anticipos", Archivo("nuevo.txt", lineas), kMes, true);
    };
    const auto intacto = [&](const std::string& caso) {
        EXPECT_EQ(Anticipos(), 2) << caso;
        EXPECT_EQ(Cuenta("Anticipos", "Descrip='viejo'"), 2) << caso;
        EXPECT_TRUE(HayResumen(juan, kMes)) << caso;
        EXPECT_TRUE(HayResumen(ana, kMes)) << caso;
        EXPECT_EQ(std::find(nota.begin(), nota.end(), "Import Anticipos: Se eliminan 2 registros de May 2024"),
                  nota.end())
            << caso;
    };

    ResultadoLectura r = reemplaza({"11111111-1\tnadie\t1\t1", "22222222-2\tnadie\t1\t1"});
    intacto("every line refused");
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(r.mesIntacto);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.errores, 2);
    EXPECT_EQ(r.aviso.tipo, TipoAviso::Advertencia);
    EXPECT_EQ(r.aviso.texto,
              "No se pudo importar ningún registro del archivo de Anticipos.\r\nLos datos de May 2024 quedaron como "
              "estaban.\r\nLos registros con errores se indican en la nota.");
    EXPECT_EQ(nota.back(), "Registros Importados: 0 de 2");

    // Nothing but the header, comments and blank lines: nothing imported,
    // nothing refused, and the month stays.
    r = reemplaza({"RUT\tDescripción\tMonto\tDía", "# anticipos de mayo", "", "   ", "# fin"});
    intacto("only the header and comments");
    EXPECT_TRUE(preguntas.empty());
    EXPECT_TRUE(r.mesIntacto);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.errores, 0);
    EXPECT_EQ(r.aviso.texto,
              "No se pudo importar ningún registro del archivo de Anticipos.\r\nLos datos de May 2024 quedaron como "
              "estaban.");
    EXPECT_EQ(nota.back(), "Registros Importados: 0 de 5");

    const std::vector<std::string> mezcla = {J() + "\tnuevo\t1\t1", "11111111-1\tnadie\t1\t1"};
    respuestas = {false};
    r = reemplaza(mezcla);
    intacto("No to the question");
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0],
              "Del archivo de Anticipos se pueden importar 1 registros; 1 línea tiene errores y no se importa.\r\n"
              "¿Desea reemplazar los 2 registros de May 2024 por los 1 registros leídos?\r\nSi elige No, los datos "
              "de May 2024 quedan como estaban.");
    EXPECT_TRUE(r.mesIntacto);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.aviso.texto,
              "No se reemplazaron los datos de Anticipos por los 1 registros leídos.\r\nLos datos de May 2024 "
              "quedaron como estaban; no se importó ningún registro.\r\nLos registros con errores se indican en la "
              "nota.");

    respuestas = {true};
    r = reemplaza(mezcla);
    EXPECT_EQ(preguntas.size(), 2u);
    EXPECT_FALSE(r.mesIntacto);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Anticipos(), 1);
    EXPECT_EQ(Cuenta("Anticipos", "Descrip='nuevo'"), 1);
    EXPECT_FALSE(HayResumen(juan, kMes));
    EXPECT_FALSE(HayResumen(ana, kMes));
    EXPECT_NE(std::find(nota.begin(), nota.end(), "Import Anticipos: Se eliminan 2 registros de May 2024"), nota.end());
}

// Every imported line makes its employee's stored month stale; the others
// keep theirs.
TEST_F(LecturaImportTest, ImportedEmployeeLosesStoredMonth) {
    Resumen(juan, kMes);
    Resumen(ana, kMes);
    Lee({J() + "\tx\t100\t1"});
    EXPECT_FALSE(HayResumen(juan, kMes));
    EXPECT_TRUE(HayResumen(ana, kMes));
}

// A kind's question new at every reading: no reading is kept, none of its
// questions answered No in silence; every one but the last is asked, and
// the clerk is told the import stopped at that one, nothing imported.
TEST_F(LecturaImportTest, AQuestionNewAtEveryReadingStopsTheImport) {
    std::vector<std::string> preguntas;
    env.pregunta = [&](const std::string& s) {
        preguntas.push_back(s);
        return true;
    };
    int vez = 0;
    const ProcesaLinea procesa = [&](const LineaImport& li) {
        PlanLinea p;
        env.pregunta("Línea " + std::to_string(li.n) + ": ¿lectura " + std::to_string(++vez) + "?");
        p.sentencias.push_back({"INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (" + Emp() +
                                    ", ?, ?, 'x', 1)",
                                {DbValue(li.idEmpl), DbValue(kMes)}});
        return p;
    };
    const ResultadoLectura r = LeeArchivoImport(env, OpcionesLectura{.tipo = "Anticipos"},
                                                Archivo("pregunta.txt", {J() + "\tx\t1\t1"}), kMes, procesa);
    EXPECT_EQ(Anticipos(), 0);
    EXPECT_TRUE(r.mesIntacto);
    EXPECT_EQ(r.importados, 0);
    ASSERT_GE(vez, 2);
    std::vector<std::string> esperadas;
    for (int i = 1; i < vez; ++i) esperadas.push_back("Línea 1: ¿lectura " + std::to_string(i) + "?");
    EXPECT_EQ(preguntas, esperadas);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, MensajePreguntaSinResponder("Línea 1: ¿lectura " + std::to_string(vez) + "?"));
}

}  // namespace
}  // namespace qsr::test
