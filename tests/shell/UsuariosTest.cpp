// Users and privileges: creating, editing and deleting users through their
// windows, the superuser's protection, the rules between privileges, the
// per-company privileges kept apart from the general ones, and a save that
// fails without losing anything.
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/Hash.h"
#include "payroll/Privilegios.h"
#include "shell/ShellFixture.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"
#include "ui/shell/FrmMantUsuario.h"
#include "ui/shell/FrmUsuarios.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

class UsuariosTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Every test starts logged in as gerentex, the user that
        // SuperuserCannotLoseRightsNorBeDeleted treats as the superuser, so the windows open with
        // full rights unless a test logs in again.
        Login("gerentex", kClaveSuper);
    }

    static void Tick(QListWidget* list, int32_t bit, bool on) {
        const int32_t i = CbFindData(list, bit);
        // An ASSERT inside a helper ends only the helper, not the test: a negative index, meaning
        // the bit has no row in the list, is reported with the bit's value and no row is ticked.
        ASSERT_GE(i, 0) << bit;
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Unlike Tick, a bit with no row in the list gives false here rather than failing the test.
    static bool Ticked(QListWidget* list, int32_t bit) {
        const int32_t i = CbFindData(list, bit);
        return i >= 0 && list->item(i)->checkState() == Qt::Checked;
    }
    // Reads the stored password column as text, so tests can compare it before and after an edit.
    std::string Clave(int32_t id) { return Text("SELECT Clave FROM Usuarios WHERE IdUsuario=" + std::to_string(id)); }
};

TEST_F(UsuariosTest, NewUserIsStoredWithHashedPasswordAndLogsIn) {
    FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
    // A new user must get a password, so the change box starts ticked and cannot be cleared.
    EXPECT_TRUE(f.Ck_Clave->isChecked());
    EXPECT_FALSE(f.Ck_Clave->isEnabled());
    QTest::keyClicks(f.Tx_Usuario, "Ana Maria");  // the box takes names in lower case, without blanks
    EXPECT_EQ(Utf8(f.Tx_Usuario->text()), "anamaria");
    // The two entries differ only in case, so the comparison of the passwords is expected to be
    // case-sensitive.
    f.Tx_Clave1->setText("Abc123");
    f.Tx_Clave2->setText("abc123");
    f.bt_OK->click();
    EXPECT_EQ(Sink().Last(), "Las claves son distintas.");
    // Resultado 2 is what these tests read when the window refused the save and stays open; 1 is a
    // stored save.
    EXPECT_EQ(f.Resultado(), 2);

    f.Tx_Clave2->setText("Abc123");
    // One bit from each list: the stored mask at the next check is their OR, so both lists end up
    // in the single Privilegios column.
    Tick(f.Ls_Priv, PrivReportes, true);
    Tick(f.Ls_PrivGen, PrivEmpresas, true);
    f.bt_OK->click();
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.NombreDevuelto(), "anamaria");
    const int32_t id = f.IdUsuario();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivReportes | PrivEmpresas);
    // The stored value must be a password hash and must not contain the typed text.
    EXPECT_TRUE(IsPasswordHash(Clave(id)));
    EXPECT_EQ(Clave(id).find("Abc123"), std::string::npos);
    SesionUsuarioRecord s;
    // The name matches in any case, while the password does not.
    EXPECT_EQ(ValidaLogin("ANAMARIA", "Abc123", s), ResultadoClave::Ok);
    EXPECT_EQ(ValidaLogin("anamaria", "abc123", s), ResultadoClave::ClaveIncorrecta);

    // The same name again, in any case and with blanks, is refused.
    FrmMantUsuario g(nullptr, FrmMantUsuario::kNuevo, -1);
    // A leading blank before an existing name still counts as a duplicate.
    g.Tx_Usuario->setText(" anamaria");
    g.bt_OK->click();
    EXPECT_EQ(Sink().Last(), "Este usuario ya existe.");
    EXPECT_EQ(g.Resultado(), 2);
    g.Tx_Usuario->setText("");
    g.bt_OK->click();
    EXPECT_EQ(Sink().Last(), "Debe ingresar nombre.");
    // Two rows: gerentex and anamaria; neither refused attempt stored anything.
    EXPECT_EQ(Int("SELECT Count(*) FROM Usuarios"), 2);
}

TEST_F(UsuariosTest, EditKeepsThePasswordUnlessAskedToChangeIt) {
    const int32_t id = AddUser("jose", "Vieja1", PrivReportes);
    const std::string antes = Clave(id);
    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
        EXPECT_EQ(Utf8(f.windowTitle()), "Editar usuario");
        EXPECT_TRUE(Ticked(f.Ls_Priv, PrivReportes));
        // Editing starts with the password change off, which is why the save below leaves the
        // stored hash untouched.
        EXPECT_FALSE(f.Ck_Clave->isChecked());
        Tick(f.Ls_Priv, PrivPrevired, true);
        f.bt_OK->click();
        ASSERT_EQ(f.Resultado(), 1);
    }
    // The stored hash is identical, not merely one that accepts the same password.
    EXPECT_EQ(Clave(id), antes);
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivReportes | PrivPrevired);
    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
        QTest::keyClicks(f.Tx_Clave1, "Nueva2");  // typing a password asks for the change
        EXPECT_TRUE(f.Ck_Clave->isChecked());
        f.Tx_Clave2->setText("Nueva2");
        f.bt_OK->click();
        ASSERT_EQ(f.Resultado(), 1);
    }
    SesionUsuarioRecord s;
    EXPECT_EQ(ValidaLogin("jose", "Nueva2", s), ResultadoClave::Ok);
    // The old password no longer logs in, so the new hash replaced it rather than being added.
    EXPECT_EQ(ValidaLogin("jose", "Vieja1", s), ResultadoClave::ClaveIncorrecta);
}

TEST_F(UsuariosTest, PrivilegeTicksFollowTheirRules) {
    FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
    // Ticking PrivIngRemu also ticks PrivVerRemu.
    Tick(f.Ls_Priv, PrivIngRemu, true);
    EXPECT_TRUE(Ticked(f.Ls_Priv, PrivVerRemu));
    // PrivMesCerrado is accepted here because PrivVerRemu is ticked.
    Tick(f.Ls_Priv, PrivMesCerrado, true);
    EXPECT_TRUE(Ticked(f.Ls_Priv, PrivMesCerrado));
    // Unticking PrivVerRemu clears the two bits that depend on it.
    Tick(f.Ls_Priv, PrivVerRemu, false);
    EXPECT_FALSE(Ticked(f.Ls_Priv, PrivIngRemu));
    EXPECT_FALSE(Ticked(f.Ls_Priv, PrivMesCerrado));
    // Without PrivVerRemu, ticking PrivMesCerrado is undone.
    Tick(f.Ls_Priv, PrivMesCerrado, true);
    EXPECT_FALSE(Ticked(f.Ls_Priv, PrivMesCerrado));
    // Nothing is left ticked after these rules, so the marked mask is zero.
    EXPECT_EQ(f.PrivMarcados(), 0);
}

TEST_F(UsuariosTest, SuperuserCannotLoseRightsNorBeDeleted) {
    const int32_t superId = Int("SELECT IdUsuario FROM Usuarios WHERE Nombre='gerentex'");
    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, superId);
        // For the superuser the name cannot be edited and the per-company filter cannot be turned
        // on.
        EXPECT_TRUE(IsLocked(f.Tx_Usuario));
        EXPECT_FALSE(f.Ch_FiltroEmpresa->isEnabled());
        Tick(f.Ls_Priv, PrivReportes, false);
        EXPECT_TRUE(Ticked(f.Ls_Priv, PrivReportes));
        Tick(f.Ls_PrivGen, PrivUsuarios, false);
        EXPECT_TRUE(Ticked(f.Ls_PrivGen, PrivUsuarios));
        f.bt_OK->click();
        ASSERT_EQ(f.Resultado(), 1);
    }
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(superId)), 0x0FFFFFFF);

    // pedro gets an Email row and a PrivEmpresa row for company 1, so the deletion below shows
    // which related rows go with him.
    const int32_t otro = AddUser("pedro", "x", 0);
    DbSession.Db->Execute("INSERT INTO Email (idUser, Account) VALUES (?, 'pedro@x.cl')", {otro});
    AddCompany("76123456", "EMPRESA UNO");
    AddPrivEmpresa(otro, 1, PrivReportes);
    FrmUsuarios u;
    ASSERT_EQ(u.Ls_Usuario->count(), 2);
    u.Ls_Usuario->setCurrentRow(0);  // gerentex
    u.bt_Del->click();
    // Refused before any question is asked; both users remain.
    EXPECT_EQ(Sink().Last(), "No se puede eliminar el usuario gerentex.");
    EXPECT_EQ(Int("SELECT Count(*) FROM Usuarios"), 2);

    u.Ls_Usuario->setCurrentRow(1);
    // The queued vbNo answers the confirmation, so nothing is deleted.
    Sink().answers.push_back(vbNo);
    u.bt_Del->click();
    EXPECT_EQ(Sink().Last(), "¿Está seguro que desea eliminar al usuario 'pedro'?");
    EXPECT_EQ(Int("SELECT Count(*) FROM Usuarios"), 2);
    // With vbYes the user and his Email row go, and the list in the window is refilled.
    Sink().answers.push_back(vbYes);
    u.bt_Del->click();
    EXPECT_EQ(Int("SELECT Count(*) FROM Usuarios"), 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM Email"), 0);
    EXPECT_EQ(Int("SELECT Count(*) FROM PrivEmpresa"), 1);  // stays, as before
    EXPECT_EQ(u.Ls_Usuario->count(), 1);
}

TEST_F(UsuariosTest, UserWithoutAdminRightsSeesAndChangesOnlyHimself) {
    // ana holds PrivUsuarios while pablo does not; logging in as pablo checks what a user without
    // that right may do.
    AddUser("ana", "x", PrivUsuarios);
    const int32_t id = AddUser("pablo", "Antes1", PrivReportes | PrivRolPrivado);
    Login("pablo", "Antes1");
    FrmUsuarios u;
    // Only his own row is listed, and New and Delete are disabled.
    ASSERT_EQ(u.Ls_Usuario->count(), 1);
    EXPECT_EQ(Utf8(u.Ls_Usuario->item(0)->text()), "pablo");
    EXPECT_FALSE(u.Bt_New->isEnabled());
    EXPECT_FALSE(u.bt_Del->isEnabled());

    FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
    // The privilege frame is hidden, so he cannot change his own rights.
    EXPECT_FALSE(f.Fr_Privilegios->isVisibleTo(&f));
    EXPECT_TRUE(IsLocked(f.Tx_Usuario));
    EXPECT_TRUE(f.bt_OK->isEnabled());
    f.Ck_Clave->setChecked(true);
    f.Tx_Clave1->setText("Despues2");
    f.Tx_Clave2->setText("Despues2");
    f.bt_OK->click();
    ASSERT_EQ(f.Resultado(), 1);
    // Saving his own password leaves his privilege mask as it was.
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivReportes | PrivRolPrivado);
    SesionUsuarioRecord s;
    EXPECT_EQ(ValidaLogin("pablo", "Despues2", s), ResultadoClave::Ok);

    const int32_t ana = Int("SELECT IdUsuario FROM Usuarios WHERE Nombre='ana'");
    FrmMantUsuario g(nullptr, FrmMantUsuario::kEditar, ana);
    // Opening another user's record gives a window that cannot save.
    EXPECT_FALSE(g.bt_OK->isEnabled());
}

TEST_F(UsuariosTest, CompanyPrivilegesNeverBecomeTheGeneralOnes) {
    const int32_t a = AddCompany("76123456", "ALFA LTDA");
    const int32_t b = AddCompany("77000000", "BETA LTDA");
    // Two cost centres of company a; cc1 is the first and is the one ticked later.
    DbSession.Db->Execute("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('ADM', ?, 'Administración')", {a});
    const int32_t cc1 = static_cast<int32_t>(DbSession.Db->LastInsertId());
    DbSession.Db->Execute("INSERT INTO CCostos (CCosto, idEmpresa, Descrip) VALUES ('VTA', ?, 'Ventas')", {a});
    const int32_t id = AddUser("luis", "x", PrivEmpresas | PrivReportes, 1);
    // Company b already has a per-company row, with a mask that includes PrivEmpresas.
    AddPrivEmpresa(id, b, PrivPrevired | PrivEmpresas, "");
    EmpresaActual.idEmpresa = a;  // the open company: its cost centres are listed

    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
        EXPECT_TRUE(f.Ch_FiltroEmpresa->isChecked());
        // The company list starts on the open company, a.
        EXPECT_EQ(CbGetData(f.Cb_Empresa, -1), a);
        EXPECT_TRUE(Ticked(f.Ls_PrivGen, PrivEmpresas));  // the user's own
        EXPECT_FALSE(Ticked(f.Ls_Priv, PrivReportes));   // no row for the open company yet
        // The note is hidden while the open company's cost centres are listed, and it shows for b,
        // which has none listed.
        EXPECT_FALSE(f.La_InfoCC->isVisibleTo(&f));
        ASSERT_EQ(f.ls_CCosto->count(), 2);

        EXPECT_FALSE(f.Ch_TieneAccesoEmpresa->isChecked());
        Tick(f.Ls_Priv, PrivIngRemu, true);  // a privilege gives access to the company
        EXPECT_TRUE(f.Ch_TieneAccesoEmpresa->isChecked());
        f.ls_CCosto->item(0)->setCheckState(Qt::Checked);
        // The marked cost centres come back as the text of their ids.
        EXPECT_EQ(f.CCostosMarcados(), std::to_string(cc1));

        // Choosing the other company asks to keep the changes: Yes.
        Sink().answers.push_back(vbYes);
        f.Cb_Empresa->setCurrentIndex(CbFindData(f.Cb_Empresa, b));
        // The question names the company being left, ALFA, before b's row is loaded.
        EXPECT_EQ(Sink().Last(), "¿Desea grabar los cambios de privilegios para\n'ALFA LTDA'?");
        // b's row is shown in Ls_Priv while PrivEmpresas stays a general tick.
        EXPECT_TRUE(Ticked(f.Ls_Priv, PrivPrevired));
        EXPECT_TRUE(Ticked(f.Ls_PrivGen, PrivEmpresas));
        EXPECT_TRUE(f.La_InfoCC->isVisibleTo(&f));
        EXPECT_EQ(f.ls_CCosto->count(), 0);
        f.bt_OK->click();
        ASSERT_EQ(f.Resultado(), 1);
    }
    // The general mask keeps the user's own bits; each company keeps its own.
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivEmpresas | PrivReportes);
    // The & ~3 leaves the two lowest bits out of the comparison; PrivVerRemu is present because
    // ticking PrivIngRemu ticks it.
    EXPECT_EQ(Int("SELECT Privilegios FROM PrivEmpresa WHERE IdUsuario=" + std::to_string(id) +
                  " AND IdEmpresa=" + std::to_string(a)) & ~3,
              PrivVerRemu | PrivIngRemu);
    EXPECT_EQ(Text("SELECT CCostos FROM PrivEmpresa WHERE IdEmpresa=" + std::to_string(a)), std::to_string(cc1));
    // b's saved row compares equal to PrivPrevired once the two lowest bits are left out.
    EXPECT_EQ(Int("SELECT Privilegios FROM PrivEmpresa WHERE IdEmpresa=" + std::to_string(b)) & ~3, PrivPrevired);

    // Turning per-company privileges off gives back the user's own list and
    // deletes the company rows.
    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
        // Turning the filter off shows the user's own mask again in Ls_Priv: PrivReportes ticked,
        // the company's PrivIngRemu not.
        f.Ch_FiltroEmpresa->setChecked(false);
        EXPECT_TRUE(Ticked(f.Ls_Priv, PrivReportes));
        EXPECT_FALSE(Ticked(f.Ls_Priv, PrivIngRemu));
        f.bt_OK->click();
        ASSERT_EQ(f.Resultado(), 1);
    }
    // Every PrivEmpresa row of the user is gone, and the general mask is as before.
    EXPECT_EQ(Int("SELECT Count(*) FROM PrivEmpresa WHERE IdUsuario=" + std::to_string(id)), 0);
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivEmpresas | PrivReportes);
}

TEST_F(UsuariosTest, OpenCompanyDoesNotWipeTheListsOfAUserWithoutCompanyPrivileges) {
    const int32_t a = AddCompany("76123456", "ALFA LTDA");
    // rosa has no per-company rows, yet a company is open.
    const int32_t id = AddUser("rosa", "x", PrivReportes | PrivPrevired);
    EmpresaActual.idEmpresa = a;
    FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
    EXPECT_TRUE(Ticked(f.Ls_Priv, PrivReportes));
    f.bt_OK->click();
    ASSERT_EQ(f.Resultado(), 1);
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)),
              PrivReportes | PrivPrevired);
}

// A deletion the database refuses: no box of the database's while the rows
// are held (the tests' sink fails one), and one box after the rollback
// that names the cause, with no statement; the user is still there.
TEST_F(UsuariosTest, FailedDeletionIsToldOnceAfterTheRollback) {
    const int32_t id = AddUser("jose", "x", PrivReportes);
    // The trigger aborts every delete on Usuarios with the message 'bloqueado', so EliminaUsuario
    // meets a database failure.
    DbSession.Db->Execute(
        "CREATE TRIGGER no_delete BEFORE DELETE ON Usuarios BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    // Emptied so that the count below holds only the boxes of this deletion.
    Sink().Clear();
    EXPECT_FALSE(EliminaUsuario(id, "jose"));
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "No se pudo eliminar el usuario jose; no se eliminó ningún dato.\r\n\r\nLos cambios violan una restricción de la tabla. (bloqueado).");
    // The row is still there after the rollback.
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios WHERE IdUsuario=" + std::to_string(id)), 1);
}

TEST_F(UsuariosTest, FailedSaveIsReportedAndKeepsWindowAndData) {
    const int32_t id = AddUser("jose", "x", PrivReportes);
    // The trigger aborts every update on Usuarios, so saving an edit fails inside the database.
    DbSession.Db->Execute(
        "CREATE TRIGGER no_update BEFORE UPDATE ON Usuarios BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    {
        FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
        Tick(f.Ls_Priv, PrivPrevired, true);
        Sink().Clear();
        f.bt_OK->click();
        // A failed save keeps the window open and does not accept the dialog.
        EXPECT_EQ(f.Resultado(), 2);
        EXPECT_NE(f.result(), QDialog::Accepted);
        // One box, after the rollback, naming the cause.
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().Last().rfind("No se pudo grabar el usuario jose.\r\n\r\n", 0), 0u) << Sink().Last();
        EXPECT_NE(Sink().Last().find("bloqueado"), std::string::npos) << Sink().Last();
        EXPECT_TRUE(Ticked(f.Ls_Priv, PrivPrevired));  // what was typed is still there
    }
    // The stored mask is still PrivReportes, so the ticked PrivPrevired never reached the
    // database.
    EXPECT_EQ(Int("SELECT Privilegios FROM Usuarios WHERE IdUsuario=" + std::to_string(id)), PrivReportes);
    {
        // Only the UPDATE trigger is in place, yet saving a new user is expected to fail as well,
        // so that save goes through an update of Usuarios too.
        FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
        f.Tx_Usuario->setText("nuevo");
        Sink().Clear();
        f.bt_OK->click();
        EXPECT_EQ(f.Resultado(), 2);
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().Last().rfind("No se pudo grabar el usuario nuevo.\r\n\r\n", 0), 0u) << Sink().Last();
    }
    // gerentex and jose only: the insert of nuevo was rolled back with the rest.
    EXPECT_EQ(Int("SELECT Count(*) FROM Usuarios"), 2);  // no half-made user left behind
}

}  // namespace
}  // namespace qsr::test
