// The month's calculation with storage: figures of a plain month worked by
// hand, the same month stored twice, a failed calculation or store that
// leaves the earlier result, and the negative net carried over once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoreEmpresaPrueba.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/VbFormat.h"
#include "db/DbEngine.h"
#include "payroll/CalcMes.h"
#include "payroll/RegLiquidacion.h"
#include "support/db/WriteFaults.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

class CalcMesTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ctx.empresa.AnoMes = 202404;
        Mes(202404);
        Mes(202405);
        Empleado(1);
        Sueldo(1, 202404);
    }
    // Every column of the stored rows of the employee-month, in order.
    std::vector<DbValue> Filas(int32_t idEmpl, int32_t anoMes) {
        std::vector<DbValue> v;
        for (const char* tabla : {"Resumen", "EmplHist"}) {
            RecordsetPtr rs = OpenRs(DbSession.Db, std::string("SELECT * FROM ") + tabla +
                                                       " WHERE idEmpresa=1 And idEmpl=" + std::to_string(idEmpl) +
                                                       " And AnoMes=" + std::to_string(anoMes));
            EXPECT_TRUE(rs && !rs->Eof());
            if (!rs || rs->Eof()) continue;
            for (int i = 0; i < rs->FieldCount(); ++i) v.push_back(rs->Fields(i).Value());
            CloseRs(rs);
        }
        return v;
    }
    double R(const std::string& col, int32_t anoMes = 202404, int32_t idEmpl = 1) {
        return Col("Resumen", col, "idEmpl=" + std::to_string(idEmpl) + " And AnoMes=" + std::to_string(anoMes));
    }
    RegLiquidacion Liq(int32_t idEmpl, int32_t anoMes) {
        RegLiquidacion liq;
        liq.idEmpl = idEmpl;
        liq.AnoMes = anoMes;
        return liq;
    }
    // A refused store of April 2024 told once, in the program's words: whose
    // payslip, that what was stored of the month stays, and the cause (the
    // refusal's own text on the embedded engine, the program's sentence for
    // a server's error); no statement and nothing of the engine's own list.
    static void NoGrabadaDichaUnaVez(const std::string& quien) {
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        const std::string& m = Sink().Last();
        EXPECT_EQ(m.rfind("No se pudo grabar la liquidación de Abril 2024 de Sr. " + quien +
                              "; lo que tenía grabado de ese mes quedó como estaba.\r\n\r\n",
                          0),
                  0u)
            << m;
        const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
        EXPECT_NE(m.find(servidor ? "Error del servidor de base de datos." : "(bloqueado)."), std::string::npos) << m;
        for (const char* ajeno : {"INSERT", "UPDATE", "INTO", "Source:", "topic", "["})
            EXPECT_EQ(m.find(ajeno), std::string::npos) << ajeno << " en: " << m;
    }
};

}  // namespace

TEST_F(CalcMesTest, PlainMonthWorkedByHand) {
    RegLiquidacion liq = Liq(1, 202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    EXPECT_TRUE(liq.Grabada);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();

    struct Caso {
        const char* col;
        double valor;
    } casos[] = {
        {"SueldoBase", 1000000}, {"TotTribut", 1000000},  {"ImponPrev", 1000000},   {"AFP", 105800},
        {"Isapre", 70000},       {"SegCes", 6000},        {"SegCesEmpl", 24000},    {"CotSisEmpr", 14900},
        {"CotSisEmpl", 0},       {"SegAcc", 9300},        {"BImponImpUnic", 818200}, {"Impto", 0},
        {"TotalHaberes", 1000000}, {"TotDescuentos", 181800}, {"SubLiquido", 818200}, {"Liquido", 818200},
        {"ImponSegCes", 1000000}, {"ImponSIS", 1000000},   {"DiasTrab", 30},
    };
    for (const Caso& c : casos) EXPECT_EQ(R(c.col), c.valor) << c.col;
    EXPECT_EQ(Col("EmplHist", "idAFP", "idEmpl=1 And AnoMes=202404"), idAFP);
    EXPECT_EQ(Col("EmplHist", "Finiquit", "idEmpl=1 And AnoMes=202404"), 0);
}

TEST_F(CalcMesTest, SameMonthTwiceGivesIdenticalRows) {
    RegLiquidacion liq = Liq(1, 202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    const std::vector<DbValue> primera = Filas(1, 202404);
    // The new result takes the old one's place whole: columns the result
    // does not write are back at their defaults, as after a deletion.
    Exec("UPDATE Resumen SET TSueldo=3, Aux=5.5, CotSaludAjst=7");
    liq = Liq(1, 202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    EXPECT_EQ(Filas(1, 202404), primera);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 1);

    // The run over employees stores the same rows, the snapshot's changed
    // columns written back.
    Exec("UPDATE Resumen SET TSueldo=3, Aux=5.5, CotSaludAjst=7");
    Exec("UPDATE EmplHist SET PorcRegAnt=0.5, FVersion=0");
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1}, "Emitir");
    EXPECT_EQ(r.grabadas, 1);
    EXPECT_TRUE(r.sinGrabar.empty());
    EXPECT_EQ(Filas(1, 202404), primera);
}

TEST_F(CalcMesTest, BonusValueFollowsItsLineOnEveryRecalculation) {
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
         "(1, 1, 202404, 'Producción', 50000, 1, 2)");
    const auto valor = [&] { return Num("SELECT Valor as N FROM Bonos"); };
    // Each step: what is done to the line, then the value it must hold.
    struct Paso {
        const char* sql;
        double valor;
    } pasos[] = {
        {"", 50000},                                 // first calculation
        {"", 50000},                                 // same again
        {"UPDATE Bonos SET Valor=123", 50000},       // a value no calculation gave
        {"UPDATE Bonos SET Valor=NULL", 50000},      // cleared, as an edit of the line does
        {"UPDATE Bonos SET Monto=60000", 60000},     // the amount typed again
    };
    for (const Paso& p : pasos) {
        if (*p.sql) Exec(p.sql);
        const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1}, "Emitir");
        ASSERT_EQ(r.grabadas, 1) << p.sql;
        EXPECT_EQ(valor(), p.valor) << p.sql;
        EXPECT_EQ(R("Bono"), p.valor) << p.sql;
    }
}

TEST_F(CalcMesTest, FailedCalculationOrStoreLeavesTheEarlierResult) {
    RegLiquidacion liq = Liq(1, 202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    std::vector<DbValue> antes = Filas(1, 202404);

    // The salary rises, but the month cannot be computed: its health row is
    // missing.
    Exec("UPDATE Sueldos SET SueldoBase=1200000");
    Exec("DELETE FROM IsapreEmp");
    Sink().Clear();
    liq = Liq(1, 202404);
    EXPECT_FALSE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    EXPECT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Filas(1, 202404), antes);

    // Computed, but the store fails (the snapshot is not the one the
    // calculation gives, so it is written).
    Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
         "(202404, 1, 1, 1, 0, 0, 2)");
    Exec("UPDATE EmplHist SET FVersion=0");
    antes = Filas(1, 202404);
    test::RefuseWrites(DbSession.Db, "NoHist", "EmplHist", "UPDATE");
    liq = Liq(1, 202404);
    Sink().Clear();
    EXPECT_FALSE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    EXPECT_EQ(Filas(1, 202404), antes);
    NoGrabadaDichaUnaVez("Perez Soto Juan");

    // The run reports the employee and goes on.
    Empleado(2, "ROJAS DIAZ ANA");
    Sueldo(2, 202404);
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1, 2}, "Emitir");
    EXPECT_EQ(r.grabadas, 1);
    EXPECT_EQ(r.sinGrabar, std::vector<int32_t>{1});
    EXPECT_EQ(Filas(1, 202404), antes);
    EXPECT_EQ(R("Liquido", 202404, 2), 818200);
}

// The run stores each employee's new rows while it computes the next: an
// employee whose result row or snapshot the database refuses is reported
// (once the run is over, in the program's words) and keeps the result it
// had (its removal taken back with the refused rows), and the others are
// stored, first, middle or last in the run.
TEST_F(CalcMesTest, ARefusedStoreKeepsTheEarlierResultWhereverItFalls) {
    Empleado(2, "ROJAS DIAZ ANA");
    Sueldo(2, 202404);
    Empleado(3, "SOTO VERA LUIS");
    Sueldo(3, 202404);
    const auto corre = [&](int32_t falla, const char* tabla) {
        // Neither added nor overwritten.
        for (const char* accion : {"INSERT", "UPDATE"})
            test::RefuseWrites(DbSession.Db, std::string("NoGraba") + accion, tabla, accion,
                               "NEW.idEmpl=" + std::to_string(falla));
        Sink().Clear();
        const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1, 2, 3}, "Emitir");
        for (const char* accion : {"INSERT", "UPDATE"})
            test::DropRefusal(DbSession.Db, std::string("NoGraba") + accion, tabla);
        EXPECT_FALSE(r.detenido);
        EXPECT_EQ(r.grabadas, 2);
        EXPECT_EQ(r.sinGrabar, std::vector<int32_t>{falla});
        NoGrabadaDichaUnaVez(falla == 1 ? "Perez Soto Juan" : falla == 2 ? "Rojas Diaz Ana" : "Soto Vera Luis");
    };
    // The month's first run: the snapshot of the one in the middle refused,
    // its result row goes with it.
    corre(2, "EmplHist");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen WHERE idEmpl=2"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist WHERE idEmpl=2"), 0);
    EXPECT_EQ(R("Liquido", 202404, 1), 818200);
    EXPECT_EQ(R("Liquido", 202404, 3), 818200);
    ASSERT_EQ(CalcMesLiq(ctx, 202404, {2}, "Emitir").grabadas, 1);

    // Again with a new salary: the result row refused, first, last, middle.
    struct Caso {
        int32_t falla;
        double base;
    };
    for (const Caso& c : {Caso{1, 1100000}, Caso{3, 1200000}, Caso{2, 1300000}}) {
        SCOPED_TRACE(c.falla);
        Exec("UPDATE Sueldos SET SueldoBase=" + std::to_string(static_cast<int64_t>(c.base)));
        const std::vector<DbValue> antes = Filas(c.falla, 202404);
        corre(c.falla, "Resumen");
        EXPECT_EQ(Filas(c.falla, 202404), antes);
        for (int32_t otro : {1, 2, 3})
            if (otro != c.falla) EXPECT_EQ(R("SueldoBase", 202404, otro), c.base) << otro;
    }
}

// A past month computed again: the old result is told as deleted and the
// question about its settings asked, as before a deletion, and the new
// result stands alone in its place whatever the answer.
TEST_F(CalcMesTest, PastMonthRecomputedTellsOfTheOldResult) {
    RegLiquidacion liq = Liq(1, 202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    const std::vector<DbValue> primera = Filas(1, 202404);
    ctx.empresa.AnoMes = 202405;
    for (const int16_t respuesta : {vbYes, vbNo}) {
        Sink().Clear();
        Sink().answers.push_back(respuesta);
        liq = Liq(1, 202404);
        ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
        ASSERT_FALSE(Sink().shown.empty());
        const std::string aviso = "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de ";
        EXPECT_EQ(Sink().shown[0].text.rfind(aviso, 0), 0u) << Sink().shown[0].text;
        EXPECT_NE(Sink().shown[0].text.find("¿Desea mantener los parámetros"), std::string::npos);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 1);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 1);
        // The same inputs give the same rows, the settings kept or taken anew.
        EXPECT_EQ(Filas(1, 202404), primera);
    }

    // The run over employees knows the same from its reading of the month:
    // told when there was a result, silent when there was none.
    auto eliminado = [] {
        for (const auto& m : Sink().shown)
            if (m.text.find("Se eliminó del Libro de Remuneraciones") != std::string::npos) return true;
        return false;
    };
    Empleado(2, "ROJAS DIAZ ANA");
    Sueldo(2, 202404);
    Sink().Clear();
    Sink().answers = {vbYes};
    ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1, 2}, "Emitir");
    EXPECT_EQ(r.grabadas, 2);
    EXPECT_TRUE(eliminado());
    EXPECT_EQ(Filas(1, 202404), primera);
    Exec("DELETE FROM Resumen");
    Exec("DELETE FROM EmplHist");
    Sink().Clear();
    r = CalcMesLiq(ctx, 202404, {1, 2}, "Emitir");
    EXPECT_EQ(r.grabadas, 2);
    EXPECT_FALSE(eliminado()) << Sink().Last();
    EXPECT_EQ(Filas(1, 202404), primera);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 2);
}

// A disk that fills up in the middle of the run: the run stops at once
// with its one message (none of the database's before it), and nothing of
// it is stored, neither the employees before the full disk nor those after.
TEST_F(CalcMesTest, FullDiskStopsTheRunWhole) {
    std::vector<int32_t> ids{1};
    for (int32_t id = 2; id <= 60; ++id) {
        Empleado(id);
        Sueldo(id, 202404);
        ids.push_back(id);
    }
    Exec("VACUUM");  // no free pages left inside the file
    const double paginas = Num("PRAGMA page_count", "page_count");
    // The file may not grow: some payslips fit in the pages it has, not sixty.
    Exec("PRAGMA max_page_count=" + std::to_string(static_cast<int64_t>(paginas)));
    Sink().Clear();
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, ids, "Emitir");
    EXPECT_TRUE(r.detenido);
    EXPECT_EQ(r.grabadas, 0);
    EXPECT_EQ(r.sinGrabar, ids);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 0);
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    EXPECT_EQ(Sink().Last(), "El cálculo de Abr 2024 se detuvo: no se grabó ninguna liquidación y el mes quedó "
                             "como estaba.\r\n\r\nNo hay espacio en el disco.");
    EXPECT_EQ(DbSession.Db->TransLevel(), 0);

    // With room again the same run stores every payslip.
    Exec("PRAGMA max_page_count=1073741823");
    const ResultadoCalcMes otra = CalcMesLiq(ctx, 202404, ids, "Emitir");
    EXPECT_FALSE(otra.detenido);
    EXPECT_EQ(otra.grabadas, 60);
}

// The server's connection cut while the run stores its payslips: the run
// stops whole and the clerk reads the lost connection once, in the run's
// one box.
TEST_F(CalcMesTest, OnServerALostConnectionIsToldInOneBox) {
    if (!test::OnServer()) GTEST_SKIP() << "a server's connection";
    std::vector<int32_t> ids{1};
    for (int32_t id = 2; id <= 5; ++id) {
        Empleado(id);
        Sueldo(id, 202404);
        ids.push_back(id);
    }
    // The session's connection ends as the third payslip is stored: its
    // backend is gone before that statement is sent.
    int resumenes = 0;
    const std::string connect = server_->Connect();
    const std::string base = server_->Name();
    SetSqlTrace([&](const std::string& sql) {
        if (sql.rfind("INSERT INTO Resumen", 0) != 0 || ++resumenes != 3) return;
        test::ServerExec(connect, {"SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE datname = '" +
                                   base + "' AND pid <> pg_backend_pid()"});
    });
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, ids, "Emitir");
    SetSqlTrace(nullptr);
    EXPECT_TRUE(r.detenido);
    EXPECT_EQ(r.grabadas, 0);
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().shown[0].text;
    const std::string& t = Sink().Last();
    EXPECT_EQ(t.rfind("El cálculo de Abr 2024 se detuvo: no se grabó ninguna liquidación y el mes quedó como estaba."
                      "\r\n\r\nSe perdió la conexión con el servidor de datos",
                      0),
              0u)
        << t;
    // The next action connects again; nothing of the run was stored.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
}

TEST_F(CalcMesTest, NegativeNetIsCarriedOverOnce) {
    // An advance of 900.000 on a net of 818.200 leaves 81.800 to carry.
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    for (int i = 0; i < 3; ++i) {
        Sink().Clear();
        Sink().answers.push_back(vbYes);
        RegLiquidacion liq = Liq(1, 202404);
        ASSERT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
        ASSERT_GE(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().shown[0].text,
                  "El Sub Total Líquido de esta remuneración es negativo (-81.800).\r\n¿Desea dejar esta liquidación "
                  "en cero, agregando la diferencia como un bono no imponible en este mes y un préstamo a pagar en el "
                  "mes siguiente?");
        EXPECT_EQ(liq.SubLiquido, 0);
        EXPECT_EQ(liq.Liquido, 0);
    }
    EXPECT_EQ(R("TotalHaberes"), 1081800);
    EXPECT_EQ(R("TotNoTribut"), 81800);
    EXPECT_EQ(R("Liquido"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE AnoMes=202404"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 1);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos WHERE AnoMes=202405 And NCuotas=1 And CuotaActual=1"), 81800);

    // Next month deducts the loan like any other.
    Sueldo(1, 202405);
    Sink().Clear();
    RegLiquidacion mayo = Liq(1, 202405);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, mayo, "Emitir"));
    EXPECT_EQ(mayo.Prestamo, 81800);
    EXPECT_EQ(mayo.Liquido, 818200 - 81800);

    // Refusing the carry-over removes the pair.
    Sink().answers.push_back(vbNo);
    RegLiquidacion liq = Liq(1, 202404);
    EXPECT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
    EXPECT_EQ(liq.SubLiquido, -81800);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 0);
}

namespace {

// Answers every question Yes after running what another clerk does then;
// notices are only recorded.
class ClerkQueResponde : public MsgSink {
public:
    explicit ClerkQueResponde(std::function<void()> mientras) : mientras_(std::move(mientras)) {}
    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override {
        test::CompruebaCajaSinTransaccion(texto);
        if ((estilo & 0xF) == vbOKOnly) {
            avisos.push_back(texto);
            return vbOK;
        }
        preguntas.push_back(texto);
        mientras_();
        return vbYes;
    }
    std::vector<std::string> preguntas, avisos;

private:
    std::function<void()> mientras_;
};

// The run's question (a negative net) is up while another clerk, on a
// connection of his own, saves a change that makes Juan's stored payslip
// stale: the save goes through at once, though the run had deleted that
// payslip to replace it; then the run stores both payslips with the
// carry-over the clerk accepted.  The question, asked after the run's
// reading, names the employee.
TEST_F(CalcMesTest, TheRunsQuestionHoldsNothingWhileTheClerkAnswers) {
    Empleado(2, "ROJAS DIAZ ANA");
    Sueldo(2, 202404);
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    Sink().answers = {vbNo};
    ASSERT_EQ(CalcMesLiq(ctx, 202404, {1, 2}, "Emitir").grabadas, 2);
    ASSERT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 2);

    DbOpenOptions opt;
    if (server_) opt.connect = server_->Connect();
    DbRef otra = OpenDatabase(server_ ? std::string() : DbSession.Db->Name(), opt);
    otra->Execute(server_ ? "SET lock_timeout = '1s'" : "PRAGMA busy_timeout = 1000", {});
    bool guardo = false;
    ClerkQueResponde clerk([&] {
        try {
            guardo = otra->Execute("DELETE FROM Resumen WHERE idEmpresa=1 AND idEmpl=1 AND AnoMes=202404", {}) == 1;
        } catch (const DbException&) {
            guardo = false;
        }
    });
    SetMsgSink(&clerk);
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1, 2}, "Emitir");
    SetMsgSink(&Sink());
    otra->Close();

    EXPECT_TRUE(guardo) << "the other clerk's save waited on the run and failed";
    EXPECT_EQ(r.grabadas, 2);
    ASSERT_EQ(clerk.preguntas.size(), 1u);
    EXPECT_EQ(clerk.preguntas[0],
              "Sr. Perez Soto Juan:\r\nEl Sub Total Líquido de esta remuneración es negativo (-81.800).\r\n¿Desea dejar "
              "esta liquidación en cero, agregando la diferencia como un bono no imponible en este mes y un préstamo a "
              "pagar en el mes siguiente?");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 2);
    EXPECT_EQ(R("Liquido"), 0);
    EXPECT_EQ(R("TotNoTribut"), 81800);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos WHERE AnoMes=202405 And NCuotas=1 And CuotaActual=1"), 81800);
}

// Ana, out of the payroll book, gives a notice; Juan's negative net asks a
// question.  The first run goes back for the question; each notice of the
// run that stands (Ana's, and Juan's net left at zero) is shown once, the
// first run's never.
TEST_F(CalcMesTest, EachNoticeOfTheRunThatStandsIsShownOnce) {
    Empleado(2, "ROJAS DIAZ ANA");
    Sueldo(2, 202404);
    Exec("UPDATE Empleados SET NoLibroRemu=1 WHERE idEmpl=2");
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    ClerkQueResponde clerk([] {});
    SetMsgSink(&clerk);
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {2, 1}, "Emitir");
    SetMsgSink(&Sink());
    EXPECT_EQ(r.grabadas, 2);
    ASSERT_EQ(clerk.preguntas.size(), 1u);
    EXPECT_EQ(clerk.preguntas[0].rfind("Sr. Perez Soto Juan:\r\nEl Sub Total Líquido", 0), 0u) << clerk.preguntas[0];
    EXPECT_EQ(clerk.avisos, (std::vector<std::string>{
                                "Recuerde que esta liquidación no se incluye en el Libro de Remuneraciones y tampoco "
                                "se incluye en el archivo de Previred.",
                                "Atención\r\nEl monto líquido de Sr. Perez Soto Juan es menor o igual a cero."}));
    EXPECT_EQ(R("Liquido"), 0);
}

// While each question is up another clerk raises Juan's advance by 1.000,
// so every run meets a new net to ask about.  No run is stored, none of
// the questions answered by its default: the last one stops the run, the
// month stays as it was, and the clerk is told which question was left.
TEST_F(CalcMesTest, AQuestionNewInTheLastRunStopsItAndStoresNothing) {
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    int cambios = 0;
    ClerkQueResponde clerk([&] {
        ++cambios;
        Exec("UPDATE Anticipos SET Monto=" + std::to_string(900000 + 1000 * cambios) + " WHERE idEmpl=1");
    });
    SetMsgSink(&clerk);
    const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1}, "Emitir");
    SetMsgSink(&Sink());
    EXPECT_TRUE(r.detenido);
    EXPECT_EQ(r.grabadas, 0);
    EXPECT_EQ(r.sinGrabar, std::vector<int32_t>{1});
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 0);
    ASSERT_GE(cambios, 1);
    EXPECT_EQ(clerk.preguntas.size(), size_t(cambios));
    // The net of the last run: 818.200 less an advance of 900.000 and the
    // 1.000 of each change.
    const std::string neto = "(-" + Format(81800 + 1000 * cambios, "#,##0") + ")";
    ASSERT_EQ(clerk.avisos.size(), 1u);
    EXPECT_EQ(clerk.avisos[0].rfind("No se guardó ningún cambio", 0), 0u) << clerk.avisos[0];
    EXPECT_NE(clerk.avisos[0].find("El Sub Total Líquido de esta remuneración es negativo " + neto), std::string::npos)
        << clerk.avisos[0];
}

}  // namespace
