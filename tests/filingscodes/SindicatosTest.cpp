// The company's unions: stored unions in the rows of their numbers, the
// edit rules, the check of repeated RUT numbers written with or without
// dots, and the save in one transaction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "filings/codes/Sindicatos.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "payroll/BaseDatosLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

void ExecSindicatos(const std::string& sql, const DbParams& p = {}) {
    ASSERT_GE(ExecSql(DbSession.Db, sql, p, false), 0) << sql << "\n" << DbSession.LastErrText;
}
std::string Nombre(int32_t cod) {
    Consulta q("SELECT Sindicato FROM Sindicatos WHERE idEmpresa=1 And CodSind=?", {DbValue(cod)});
    return q.Eof() ? "<sin fila>" : q.Txt("Sindicato");
}

// The fixture's database with three unions: two of company 1, one of
// company 2, loaded into the grid.
class SindicatosTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        ExecSindicatos("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 12345678, 2, 'UNO')");
        ExecSindicatos("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (1, 15000001, 7, 'SIETE')");
        ExecSindicatos("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (2, 15000001, 3, 'OTRA')");
        LoadSindicatos(ctx, g_);
    }
    void Edita(int32_t r, int32_t c, const std::string& t) {
        const EdicionSindicato e = EditaSindicato(g_, r, c, t);
        ASSERT_TRUE(e.acepta) << e.mensaje;
        g_.SetTextMatrix(r, c, e.texto);
        if (e.marca) GridRowDel(g_, r, std::string(1, e.marca), kSindColClave, kSindColEstado, true);
    }

    GridModel g_;
};

TEST_F(SindicatosTest, UnionsShowInTheRowsOfTheirNumbers) {
    ASSERT_EQ(g_.Rows(), 11);
    for (int32_t r = 1; r <= 10; ++r) EXPECT_EQ(g_.TextMatrix(r, 0), std::to_string(r));
    EXPECT_EQ(g_.TextMatrix(2, 1), "12.345.678-5");
    EXPECT_EQ(g_.TextMatrix(2, 2), "UNO");
    EXPECT_EQ(g_.TextMatrix(7, 2), "SIETE");
    for (int32_t r : {1, 3, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(g_.TextMatrix(r, 1), "") << r;
}

TEST_F(SindicatosTest, EditRules) {
    int32_t largo = 0;
    std::string m;
    EXPECT_FALSE(PuedeEditarSindicato(g_, 4, 2, largo, m));
    EXPECT_EQ(m, "Primero debe ingresar el RUT del sindicato N° 4");
    EXPECT_TRUE(PuedeEditarSindicato(g_, 4, 1, largo, m));
    EXPECT_EQ(largo, 12);
    EXPECT_FALSE(PuedeEditarSindicato(g_, 4, 0, largo, m));
    const EdicionSindicato malo = EditaSindicato(g_, 4, 1, "12345678-6");
    EXPECT_FALSE(malo.acepta);
    EXPECT_EQ(malo.mensaje, "El rut es inválido.");
}

TEST_F(SindicatosTest, TheSameRutWithAndWithoutDotsIsRefused) {
    Edita(4, 1, "12345678-5");
    Edita(4, 2, "COPIA");
    const ChequeoSindicatos c = ValidaSindicatos(g_);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.mensaje, "El RUT 12.345.678-5 está repetido.");
    EXPECT_EQ(c.fila, 4);
}

TEST_F(SindicatosTest, AddChangeAndDeleteInOnePass) {
    Edita(4, 1, "9876543-3");
    Edita(4, 2, "CUATRO");
    Edita(7, 2, "SIETE NUEVO");
    Edita(2, 2, "");
    Edita(2, 1, "");  // both emptied: deleted
    EXPECT_EQ(g_.RowHeight(2), 0);
    ASSERT_TRUE(ValidaSindicatos(g_).ok);
    const ResultadoGrabaSind r = GrabaSindicatos(ctx, g_);
    ASSERT_TRUE(r.ok) << r.mensaje;
    EXPECT_EQ(Nombre(4), "CUATRO");
    EXPECT_EQ(Nombre(7), "SIETE NUEVO");
    EXPECT_EQ(Nombre(2), "<sin fila>");
}

TEST_F(SindicatosTest, ARefusedStatementWritesNothing) {
    ExecSindicatos("CREATE TRIGGER falla BEFORE UPDATE ON Sindicatos WHEN NEW.CodSind=7 BEGIN SELECT RAISE(ABORT, 'no'); END");
    Edita(4, 1, "9876543-3");
    Edita(4, 2, "CUATRO");
    Edita(7, 2, "SIETE NUEVO");
    const ResultadoGrabaSind r = GrabaSindicatos(ctx, g_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fila, 7);
    EXPECT_NE(r.mensaje.find("N° 7"), std::string::npos);
    EXPECT_EQ(Nombre(4), "<sin fila>");
    EXPECT_EQ(Nombre(7), "SIETE");
}

// The save's commit whose answer never came (the relay between the program
// and the server lets the COMMIT through and loses its answer): the server
// stored the unions, and the result says only that nobody knows whether
// they were stored, in the commit's own words.
class OnServerSindicatos : public SindicatosTest {};

TEST_F(OnServerSindicatos, UnaConfirmacionSinRespuestaSeDiceConSusPalabras) {
    ASSERT_TRUE(server_);
    RelevoPg relevo(server_->Connect());
    DbSession.Db->Close();
    DbOpenOptions opt;
    opt.connect = relevo.Connect();
    DbSession.Db = OpenDatabase("", opt);
    Edita(4, 1, "9876543-3");
    Edita(4, 2, "CUATRO");
    relevo.Arma();
    const ResultadoGrabaSind r = GrabaSindicatos(ctx, g_);
    EXPECT_EQ(relevo.Cortes(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.mensaje.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << r.mensaje;
    for (const char* falso : {"no se guardó", "No se pudo"})
        EXPECT_EQ(r.mensaje.find(falso), std::string::npos) << falso << " en: " << r.mensaje;
    EXPECT_EQ(ServerValue(server_->Connect(), "SELECT Sindicato FROM Sindicatos WHERE idEmpresa=1 AND CodSind=4"),
              "CUATRO");
    DbSession.Db->Close();
    DbSession.Db.reset();
}

}  // namespace
}  // namespace qsr::test
