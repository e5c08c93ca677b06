#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

TEST(Msg, MsgLogBeepsItsKindAndReturnsTheButton) {
    Sink().answers.push_back(vbNo);
    EXPECT_EQ(MsgLog("¿Continuar?", vbYesNo + vbQuestion), vbNo);
    ASSERT_EQ(Sink().beeps.size(), 1u);
    EXPECT_EQ(Sink().beeps[0], 32);
    // Without a scripted answer the default button answers.
    EXPECT_EQ(MsgLog("x", vbYesNo + vbQuestion + vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgLog("x", vbYesNoCancel), vbYes);
}

TEST(Msg, MsgErrBuildsTheErrorLines) {
    struct Case {
        int32_t number;
        std::string description;
        int32_t dll;
        std::string text;
        std::string expected;
    } cases[] = {
        {53, "File not found", 0, "Error al copiar.", "Error 53, Archivo no encontrado\nError al copiar."},
        {3021, "No current record", 0, "", "Error 3021, No current record"},
        {0, "", 0, "", "Error 0, "},
        {5, "x", 2, "t", "Error 5, x\r\n (DllErr=2)\nt"},
        // The caught error's own text passed again is said once.
        {482, "No se pudo iniciar la impresión en \"PDF\".", 0, "No se pudo iniciar la impresión en \"PDF\".",
         "Error 482, No se pudo iniciar la impresión en \"PDF\"."},
        // Where the number's Spanish text replaces it, the error's own text still follows.
        {51, "falla de prueba", 0, "falla de prueba", "Error 51, Error interno\nfalla de prueba"},
    };
    for (const auto& c : cases) {
        Sink().Clear();
        Err().Number = c.number;
        Err().Description = c.description;
        Err().LastDllError = c.dll;
        MsgErr(c.text, vbCritical);
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, c.expected);
        EXPECT_EQ(Sink().shown[0].style, vbCritical);
        EXPECT_EQ(Sink().beeps[0], 48);  // always the exclamation sound
        // The current error is left as it was.
        EXPECT_EQ(Err().Number, c.number);
    }
    Err().Clear();
}

TEST(Msg, ErrTextEsTable) {
    EXPECT_EQ(ErrTextEs(6, "whatever"), "Desbordamiento");
    EXPECT_EQ(ErrTextEs(76, ""), "Ruta no encontrada");
    EXPECT_EQ(ErrTextEs(3021, "dflt"), "dflt");
}

TEST(Msg, TxtAddLineAppendsWithCrLf) {
    struct Box : TextLineBox {
        std::string text;
        int32_t sel = -1;
        std::string Text() const override { return text; }
        void SetText(const std::string& t) override { text = t; }
        void SetSelStart(int32_t p) override { sel = p; }
    } box;
    TxtAddLine(box, "uno", false);
    EXPECT_EQ(box.text, "uno");
    TxtAddLine(box, "dos", false);
    EXPECT_EQ(box.text, "uno\r\ndos");
    EXPECT_EQ(box.sel, 8);
}

TEST(Log, LineHasFiveTabSeparatedFieldsAndGoesToTheMonthFile) {
    qsr::test::TempDir dir;
    SetLogFolder(dir.Path() / "Log");  // the folder does not exist yet
    // 2024-03-01 10:05:09
    SetClockForTests(DaysFromCivil(2024, 3, 1) + (10 * 3600 + 5 * 60 + 9) / 86400.0);
    Err().Number = 53;
    Err().Description = "keep me";
    WriteLog("Prueba: línea");
    EXPECT_EQ(Err().Number, 53);
    EXPECT_EQ(Err().Description, "keep me");
    Err().Clear();
    const std::string content = qsr::test::ReadFileBytes(dir.Path() / "Log" / "QsR202403.log");
    EXPECT_EQ(content, "2024-03-01 10:05:09\t" + GetPcName() + "\t\t0\tPrueba: línea\r\n");

    SetLogContextProvider([] { return LogContext{"ADMIN", 7}; });
    SetClockForTests(DaysFromCivil(2024, 2, 29) + 0.5);
    WriteLog("x");
    EXPECT_EQ(qsr::test::ReadFileBytes(dir.Path() / "Log" / "QsR202402.log"),
              "2024-02-29 12:00:00\t" + GetPcName() + "\tADMIN\t7\tx\r\n");
    SetLogContextProvider(nullptr);

    NivelDebug = 0;
    DbgLog("hidden");
    NivelDebug = 1;
    DbgLog("shown");
    NivelDebug = 0;
    const std::string feb = qsr::test::ReadFileBytes(dir.Path() / "Log" / "QsR202402.log");
    EXPECT_EQ(feb.find("hidden"), std::string::npos);
    EXPECT_NE(feb.find("\tshown\r\n"), std::string::npos);
    SetClockForTests(std::nullopt);
    SetWorkDir(QelEnv.WorkDir);
}

// A long run keeps its lines in memory; they all reach the file, in order:
// when the last buffer goes (also through an exception), before an error is
// shown, and when the program exits.
TEST(Log, BufferedRunLosesNoLine) {
    qsr::test::TempDir dir;
    SetLogFolder(dir.Path() / "Log");
    SetClockForTests(DaysFromCivil(2024, 3, 1) + 0.5);
    const auto archivo = dir.Path() / "Log" / "QsR202403.log";
    // The texts of the file's lines, each followed by ";".
    auto lineas = [&] {
        std::string t, out;
        if (std::filesystem::exists(archivo)) t = qsr::test::ReadFileBytes(archivo);
        for (size_t i = 0, fin; (fin = t.find("\r\n", i)) != std::string::npos; i = fin + 2) {
            const std::string linea = t.substr(i, fin - i);
            out += linea.substr(linea.rfind('\t') + 1) + ";";
        }
        return out;
    };

    // What was on disk when the error box came up.
    struct Mira : MsgSink {
        std::function<std::string()> leer;
        std::string visto;
        void Beep(int32_t) override {}
        int16_t Show(const std::string&, int32_t style) override {
            visto = leer();
            return DefaultAnswer(style);
        }
    } mira;
    mira.leer = lineas;
    {
        LogBuffer run;
        WriteLog("uno");
        {
            LogBuffer dentro;
            WriteLog("dos");
        }
        SetMsgSink(&mira);
        Informa({TipoAviso::Advertencia, "aviso"});
        EXPECT_EQ(mira.visto, "");
        InformaError("error");
        EXPECT_EQ(mira.visto, "uno;dos;");
        WriteLog("tres");
        Informa({TipoAviso::Error, "error"});
        EXPECT_EQ(mira.visto, "uno;dos;tres;");
        SetMsgSink(&Sink());
        WriteLog("cuatro");
    }
    EXPECT_EQ(lineas(), "uno;dos;tres;cuatro;");

    try {
        LogBuffer run;
        WriteLog("cinco");
        throw QsrError(5, "falla");
    } catch (const QsrError&) {
    }
    EXPECT_EQ(lineas(), "uno;dos;tres;cuatro;cinco;");

    EXPECT_EXIT(
        {
            LogBuffer run;
            WriteLog("seis");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(lineas(), "uno;dos;tres;cuatro;cinco;seis;");
    SetClockForTests(std::nullopt);
    SetWorkDir(QelEnv.WorkDir);
}

TEST(Clock, DayNumbersMatchTheDateSerial) {
    EXPECT_EQ(DaysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(DaysFromCivil(1900, 3, 1), 61);
    EXPECT_EQ(DaysFromCivil(2024, 3, 5), 45356);
    int y, m, d;
    CivilFromDays(45356, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240305);
}

// After a commit whose answer never came nobody knows whether the save was
// stored: a notice that says so says nothing else, whatever its caller put
// before it ("no se guardó ningún cambio") or after it.
TEST(Msg, UnaConfirmacionInciertaNoSeContradice) {
    const std::string incierta =
        "Se perdió la conexión con el servidor de datos (servidor srv, puerto 5432) al confirmar lo que se estaba "
        "grabando: no se sabe si quedó grabado. Para saberlo, vuelva a cargar los datos de la ventana.\r\n"
        "Espere un momento y vuelva a intentarlo.";
    struct Caso {
        std::string texto;
        std::string muestra;
    } casos[] = {
        {"No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.\r\n\r\n" + incierta, incierta},
        {"No se pudo importar a.txt; no se guardó ningún cambio.\n" + incierta, incierta},
        {incierta, incierta},
        // Any other notice stands as written.
        {"No se grabaron los festivos.\r\n\r\nEl disco está lleno.", "No se grabaron los festivos.\r\n\r\nEl disco está lleno."},
    };
    for (const Caso& c : casos) {
        Sink().Clear();
        Informa({TipoAviso::Advertencia, c.texto});
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text, c.muestra);
    }
    // The error's box leaves out the caller's "not saved".
    FijaErroresDeTextoEntero({3043});
    Sink().Clear();
    Err().Number = 3043;
    Err().Description = incierta;
    InformaError("No se grabaron los festivos.");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, incierta);
    Err().Clear();
    FijaErroresDeTextoEntero({});
}
