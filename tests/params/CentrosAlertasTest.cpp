// Cost centres and alerts below their windows: the rows a save refuses, a
// save that frees a code before taking it, the month a used cost centre
// names, and the private roll kept from a user without the privilege.
#include "EmpresaParamsFixture.h"
#include "params/Alertas.h"
#include "params/CentrosCosto.h"

namespace qsr::test {
namespace {

// Adds nothing to the fixture: each test gets a new company with working month 202202, open in a
// combined database, with a superuser.
class CentrosAlertasTest : public EmpresaParamsTest {};

// Builds one cost-centre row: id 0 is a row not yet stored, while rows for a stored centre pass
// the idCCosto read back from the table.
FilaCCosto CC(const std::string& codigo, const std::string& descrip, char estado, int32_t id = 0) {
    FilaCCosto f;
    f.codigo = codigo;
    f.descrip = descrip;
    f.estado = estado;
    f.idCCosto = id;
    return f;
}

// ChequeaCCostos returns the index of the first refused row and puts the reason in m, or returns
// -1 when every row passes.
TEST(CentrosCostoTest, FilasQueSeRechazan) {
    std::string m;
    // A new row without a code is refused, and the message names the row by its description.
    EXPECT_EQ(ChequeaCCostos({CC("ADM", "Administración", 'I'), CC("", "Ventas", 'I')}, m), 1);
    EXPECT_EQ(m, "Falta el código del Centro de Costo 'Ventas'. El código debe ser exactamente igual que el ingresado "
                 "en Previred.");
    // Codes repeat regardless of case: 'adm' clashes with the stored 'ADM' (estado 0, id 4), and
    // the message quotes the later row's spelling.
    EXPECT_EQ(ChequeaCCostos({CC("ADM", "Administración", 0, 4), CC("adm", "Otra", 'I')}, m), 1);
    EXPECT_EQ(m, "El Centro de Costo 'adm' está repetido.");
    // A deleted row's code is free.
    EXPECT_EQ(ChequeaCCostos({CC("ADM", "Administración", 'D', 4), CC("ADM", "Nueva", 'I')}, m), -1);
}

TEST_F(CentrosAlertasTest, CentrosDeCosto) {
    std::vector<FilaCCosto> filas{CC("ADM", "Administración", 'I'), CC("VTA", "Ventas", 'I')};
    ASSERT_TRUE(GrabaCCostos(DbSession.Db, id_, filas));
    const int32_t adm = Int("SELECT idCCosto FROM CCostos WHERE CCosto='ADM'");
    // Deleted and taken again in one save.
    filas = {CC("ADM", "Administración", 'D', adm), CC("ADM", "Administración Central", 'I')};
    // The save frees ADM from the deleted row before inserting it again, and the row found by that
    // code then carries the new description.
    ASSERT_TRUE(GrabaCCostos(DbSession.Db, id_, filas));
    EXPECT_EQ(Text("SELECT Descrip FROM CCostos WHERE CCosto='ADM'"), "Administración Central");

    const int32_t vta = Int("SELECT idCCosto FROM CCostos WHERE CCosto='VTA'");
    // MesUsoCCosto gives 0 while no Sueldos row points at the centre, and that row's AnoMes once
    // one does, which is 202201 here.
    EXPECT_EQ(MesUsoCCosto(id_, vta), 0);
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, idCCosto) VALUES (" + IdTxt() + ", 1, 202201, " +
         std::to_string(vta) + ")");
    EXPECT_EQ(MesUsoCCosto(id_, vta), 202201);
}

TEST_F(CentrosAlertasTest, AlertasYRolPrivado) {
    Empleado(1, "Perez");
    Empleado(2, "Reservado", true);
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 1, 'Uno')");
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 2, 'Privada')");
    Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + IdTxt() + ", 202202, 0, 'Todos')");

    EXPECT_EQ(LeeAlertas(Payroll(), 202202).size(), 3u);
    EXPECT_EQ(EmpleadosAlertas(Payroll()).size(), 2u);
    // With RolPrivado cleared on the session user, employee 2's alert is hidden and employee 2 is
    // no longer offered for new alerts.
    Payroll().usuario.RolPrivado = false;
    const std::vector<FilaAlerta> vistas = LeeAlertas(Payroll(), 202202);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].nombre, "(todos)");
    EXPECT_EQ(vistas[1].mensaje, "Uno");
    const std::vector<EmpleadoAlerta> ofrecidos = EmpleadosAlertas(Payroll());
    ASSERT_EQ(ofrecidos.size(), 1u);
    EXPECT_EQ(ofrecidos[0].idEmpl, 1);

    // A save of what the user sees leaves the private alert alone.
    std::vector<FilaAlerta> filas = vistas;
    filas[1].estado = 'D';
    FilaAlerta nueva;
    nueva.idEmpl = 1;
    nueva.nombre = "Perez Soto, Ana";
    nueva.estado = 'I';
    filas.push_back(nueva);
    std::string m;
    // Row 2, the new alert without a message, is the first row refused, and the message names its
    // employee.
    EXPECT_EQ(ChequeaAlertas(filas, m), 2);
    EXPECT_EQ(m, "Debe ingresar un mensaje para Perez Soto, Ana");
    filas[2].mensaje = "Revisar bono";
    ASSERT_EQ(ChequeaAlertas(filas, m), -1);
    ASSERT_TRUE(GrabaAlertas(DbSession.Db, id_, 202202, filas));
    // Counted by message: Uno is gone, Privada is untouched, and the new alert is stored for
    // employee 1.
    EXPECT_EQ(Cuenta("Alertas", "idEmpresa=" + IdTxt() + " AND Mensaje='Uno'"), 0);
    EXPECT_EQ(Cuenta("Alertas", "idEmpresa=" + IdTxt() + " AND Mensaje='Privada'"), 1);
    EXPECT_EQ(Cuenta("Alertas", "idEmpresa=" + IdTxt() + " AND Mensaje='Revisar bono' AND idEmpl=1"), 1);
}

}  // namespace
}  // namespace qsr::test
