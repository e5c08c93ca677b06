// The engine's queries with their compared whole numbers as bound values:
// what is replaced, what is left as written, and the same rows either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatosLiq.h"
#include "payroll/SqlLiq.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::OnServer;

TEST(ParametrizaSql, ReplacesOnlyComparedWholeNumbers) {
    struct Caso {
        const char* sql;
        const char* esperado;
        std::vector<long long> valores;
    } casos[] = {
        {"SELECT a FROM t WHERE idEmpl=12 And AnoMes=202404", "SELECT a FROM t WHERE idEmpl=? And AnoMes=?",
         {12, 202404}},
        {"x >= 202401 AND y<>0 AND z<5 AND w = 7", "x >= ? AND y<>? AND z<? AND w = ?", {202401, 0, 5, 7}},
        {"ImponAfp21227=5 And TipoMov=13", "ImponAfp21227=? And TipoMov=?", {5, 13}},
        {"WHERE idEmpl =\r\n\t42 And 7<x", "WHERE idEmpl =\r\n\t? And 7<x", {42}},
        // Left as written: texts, quoted names, negative and decimal numbers,
        // numbers that are not compared, digits that run into a name.
        {"Descrip='a=5' And n=3", "Descrip='a=5' And n=?", {3}},
        {"Descrip='it''s=1' And [c=2]=4", "Descrip='it''s=1' And [c=2]=?", {4}},
        {"idAFP=-2 And x=1.5 And y=1e3 And z=7a", "idAFP=-2 And x=1.5 And y=1e3 And z=7a", {}},
        {"SELECT Sum(UTMsMes*65000+0.5), 1 as N FROM t GROUP BY 1 ORDER BY 2",
         "SELECT Sum(UTMsMes*65000+0.5), 1 as N FROM t GROUP BY 1 ORDER BY 2", {}},
        {"WHERE 202404 BETWEEN AnoMesInicio And AnoMesTermino", "WHERE 202404 BETWEEN AnoMesInicio And AnoMesTermino",
         {}},
    };
    for (const Caso& c : casos) {
        DbParams p;
        EXPECT_EQ(ParametrizaSql(c.sql, p), c.esperado) << c.sql;
        ASSERT_EQ(p.size(), c.valores.size()) << c.sql;
        for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].I64(), c.valores[i]) << c.sql;
    }
}

namespace {
class ConsultaParamTest : public BaseDatosLiq {};
}  // namespace

TEST_F(ConsultaParamTest, SameRowsAsTheWrittenStatement) {
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
         "(1, 5, 202404, 'A', 1000, 1, 2)");
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
         "(1, 5, 202405, 'B', 2000.5, 2, 2)");
    // What a statement gives: its number, or the error that refused it.
    struct Resultado {
        bool leido = false;
        double valor = 0;
        int32_t error = 0;
        bool operator==(const Resultado&) const = default;
    };
    for (const char* sql : {
             "SELECT Count(*) as N FROM Bonos WHERE idEmpl=5 And AnoMes>=202404 And Imponible<>2",
             "SELECT Sum(Monto) as N FROM Bonos WHERE idEmpl=5 And AnoMes<=202405",
             // A text column compared with a number behaves the same bound:
             // the same rows on the embedded engine, the same refusal on the
             // server, which compares no text with a number.
             "SELECT Count(*) as N FROM Mutual WHERE CodPrevired=1",
             "SELECT Count(*) as N FROM Mutual WHERE CodPrevired='01'",
         }) {
        Resultado escrito;
        RecordsetPtr rs = OpenRs(DbSession.Db, sql, false);
        if (rs) {
            escrito = {true, rs->Value("N").Dbl(), 0};
            CloseRs(rs);
        } else {
            escrito.error = DbSession.LastErr;
        }
        Resultado ligado;
        try {
            ligado = {true, LeeNumero(sql, "N"), 0};
        } catch (const QsrError& e) {
            ligado.error = e.Number();
        }
        EXPECT_EQ(ligado, escrito) << sql << "\n" << ligado.error << " / " << escrito.error;
        // Only the text compared with a number may be refused, and only by the server.
        if (std::string(sql).find("CodPrevired=1") == std::string::npos || !OnServer()) {
            EXPECT_TRUE(escrito.leido) << sql << "\n" << DbSession.LastErrText;
        }
    }
    EXPECT_EQ(LeeNumero("SELECT Count(*) as N FROM Mutual WHERE CodPrevired='01'", "N"), 1);
}

// A query opened on rows already read, where they lie: the rows of its list
// in the list's order (or all of them), read by name and by position as the
// database's rows are, with the same errors past the last row or for a
// column it does not have.
TEST_F(ConsultaParamTest, RowsReadWhereTheyLieReadAsTheDatabasesRows) {
    for (const char* d : {"'A', 1000", "'B', NULL", "'C', 3000.5"})
        Exec(std::string("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 5, 202404, ") + d +
             ")");
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Descrip, Monto FROM Bonos ORDER BY Descrip", false);
    ASSERT_TRUE(rs);
    const DbResult filas = rs->TakeResult();
    CloseRs(rs);
    ASSERT_EQ(filas.rows, 3u);

    const std::vector<std::pair<int32_t, size_t>> orden = {{5, 2}, {5, 1}};
    Consulta q;
    q.Abre(VistaFilas{&filas, orden, false});
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Txt("descrip"), "C");
    EXPECT_EQ(q.Dbl(1), 3000.5);
    EXPECT_EQ(q.Lng("Monto"), 3000);  // half to even
    q.MoveNext();
    EXPECT_EQ(q.Txt(0), "B");
    EXPECT_TRUE(q.IsNull("Monto"));
    EXPECT_EQ(q.Dbl("Monto"), 0);
    const auto numero = [](const auto& f) {
        try {
            f();
        } catch (const QsrError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(numero([&] { q.Dbl(2); }), kDaoItemNotFound);
    EXPECT_EQ(numero([&] { q.Txt("NoHay"); }), kDaoItemNotFound);
    q.MoveNext();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(numero([&] { q.Txt(0); }), kDaoNoCurrentRecord);
    EXPECT_EQ(numero([&] { q.MoveNext(); }), kDaoNoCurrentRecord);

    // Every row, in the order read; and none.
    q.Abre(VistaFilas{&filas, {}, true});
    std::string todas;
    for (; !q.Eof(); q.MoveNext()) todas += q.Txt("Descrip");
    EXPECT_EQ(todas, "ABC");
    q.Abre(VistaFilas{&filas, {}, false});
    EXPECT_TRUE(q.Eof());
}
