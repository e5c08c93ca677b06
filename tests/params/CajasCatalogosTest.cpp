// The list of Cajas de Compensación without a window (its one-transaction
// save, the privilege), and the shared lists' picker statements.
#include "params/Cajas.h"

#include "EmpresaParamsFixture.h"
#include "db/DbSession.h"
#include "payroll/Catalogos.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr::test {
namespace {

class CajasModuloTest : public EmpresaParamsTest {
protected:
    int32_t Cajas() { return Int("SELECT Count(*) FROM Cajas"); }
};

FilaCaja Caja(const std::string& nombre, const std::string& codPrevired, int32_t codDT, char estado, int32_t id = 0) {
    FilaCaja f;
    f.id = id;
    f.nombre = nombre;
    f.codPrevired = codPrevired;
    f.codDT = codDT;
    f.estado = estado;
    return f;
}

TEST_F(CajasModuloTest, GrabaTodasONinguna) {
    const int32_t antes = Cajas();
    Consulta q(SqlListaCajas());
    ASSERT_FALSE(q.Eof());
    const int32_t id = q.Lng("idCaja");
    const std::string nombre = q.Txt("Caja");
    q.Cierra();

    // New and changed rows with a name are written; untouched and nameless
    // rows are not; codes left blank are stored as NULL.
    ASSERT_TRUE(GrabaCajas(Payroll(), DbSession.Db,
                           {Caja("Caja Nueva", "", 0, 'I'), Caja("Caja Cambiada", "77", 5, 'U', id),
                            Caja("", "78", 0, 'I'), Caja("Sin Cambios", "", 0, 0, id)}));
    EXPECT_EQ(Cajas(), antes + 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM Cajas WHERE Caja='Caja Nueva' AND CodPrevired IS NULL AND CodDT IS NULL"), 1);
    EXPECT_EQ(Txt("SELECT Caja FROM Cajas WHERE idCaja=" + std::to_string(id)), "Caja Cambiada");
    EXPECT_EQ(Int("SELECT CodDT FROM Cajas WHERE idCaja=" + std::to_string(id)), 5);

    // A row the table refuses (a name already stored) leaves nothing written.
    ASSERT_FALSE(GrabaCajas(Payroll(), DbSession.Db,
                            {Caja("Otra Caja", "", 0, 'I'), Caja(nombre, "", 0, 'U', id), Caja("Caja Nueva", "", 0, 'I')}));
    EXPECT_EQ(Cajas(), antes + 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM Cajas WHERE Caja='Otra Caja'"), 0);
    EXPECT_EQ(Txt("SELECT Caja FROM Cajas WHERE idCaja=" + std::to_string(id)), "Caja Cambiada");

    Payroll().usuario.Privilegios = PrivVerRemu;
    EXPECT_FALSE(PuedeEditarCajas(Payroll()));
    EXPECT_FALSE(GrabaCajas(Payroll(), DbSession.Db, {Caja("Otra Caja", "", 0, 'I')}));
    EXPECT_EQ(Cajas(), antes + 1);
}

// Every picker statement runs and gives a name and then a key.
TEST_F(CajasModuloTest, CatalogosDeListas) {
    for (Catalogo c : {Catalogo::Afp, Catalogo::Isapres, Catalogo::Cajas, Catalogo::Mutuales, Catalogo::Zonas,
                       Catalogo::NombresApv, Catalogo::Paises, Catalogo::Bancos, Catalogo::CiasCovid,
                       Catalogo::Comunas}) {
        const std::string sql = SqlCatalogo(c);
        ASSERT_FALSE(sql.empty());
        for (Consulta q(sql); !q.Eof(); q.MoveNext()) {
            EXPECT_GT(q.Lng(1), 0) << sql;
            EXPECT_FALSE(q.Txt(0).empty()) << sql;
        }
    }
    // The bank list leaves out the blank bank.
    Exec("INSERT INTO Bancos (Banco, CodSBIF) VALUES (' ', 999)");
    for (Consulta q(SqlCatalogo(Catalogo::Bancos)); !q.Eof(); q.MoveNext()) EXPECT_NE(q.Txt(0), " ");
}

}  // namespace
}  // namespace qsr::test
