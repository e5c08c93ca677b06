// The company chooser: the list, its search and order, what it hands back,
// and deleting a company through it.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "common/Ini.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/EmpresaFixture.h"
#include "payroll/RelevoEmpresa.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmListaEmpr.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Reads every line of the list in row order as UTF-8, so one expectation can check the whole list,
// padding and tab included.
std::vector<std::string> Items(const FrmListaEmpr& f) {
    std::vector<std::string> v;
    for (int i = 0; i < f.ls_Empresas->count(); ++i) v.push_back(Utf8(f.ls_Empresas->item(i)->text()));
    return v;
}

// Ticking ck_OrdRut sets the global SelEmprPorRut to 1, as ListaBuscaYOrdena checks, so TearDown
// puts it back to 0; otherwise the next test's window would open already sorted by RUT.
class ListaEmprTest : public EmpresaLayoutTest {
protected:
    void TearDown() override {
        SelEmprPorRut = 0;
        EmpresaLayoutTest::TearDown();
    }
};

TEST_P(ListaEmprTest, ListaBuscaYOrdena) {
    Abre(GetParam());
    const int32_t beta = Nueva(12345678, "BETA LTDA", 202401);
    VuelveComun();
    Nueva(9876543, "alfa spa", 202401);
    VuelveComun();
    // Beta's RUT is stored formatted and its RutRep as an empty string, so the checks at 47 and 48
    // can show that opening the window rewrites them as bare digits and NULL.
    Exec("UPDATE Empresas SET Rut='12.345.678-5', RutRep='' WHERE idEmpresa=" + std::to_string(beta));
    // A row inserted without going through Nueva; the default list below holds only the other two
    // companies, so this row is left out of both the lines and the count.
    Exec("INSERT INTO Empresas (Rut, RazonSoc, Estado) VALUES ('5126663', 'Gamma', 1)");

    FrmListaEmpr f(nullptr, FrmListaEmpr::kElegir);
    EXPECT_EQ(f.bt_Ok->text(), "Abrir");
    EXPECT_EQ(Txt("SELECT Rut FROM Empresas WHERE idEmpresa=" + std::to_string(beta)), "12345678");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE RutRep IS NULL AND idEmpresa=" + std::to_string(beta)), 1);
    // The shorter RUT carries two leading spaces, and names come out in title case whatever case
    // they were stored in.
    EXPECT_EQ(Items(f), (std::vector<std::string>{"  9.876.543-3\tAlfa Spa", "12.345.678-5\tBeta Ltda"}));
    EXPECT_EQ(f.tx_nEmpr->text(), "2");
    // No row is preselected, which is why a fresh window's bt_Ok_Click at 83 yields -1.
    EXPECT_EQ(f.ls_Empresas->currentRow(), -1);

    // With ck_NoVig ticked the list holds a single entry instead of the two shown by default.
    f.ck_NoVig->setChecked(true);
    EXPECT_EQ(Items(f).size(), 1u);
    f.ck_NoVig->setChecked(false);
    f.ck_OrdRut->setChecked(true);
    // The order choice is written to the settings file under [Config] at the moment the box is
    // ticked, not when the window closes.
    EXPECT_EQ(ReadIni(IniFile, "Config", "SelEmprPorRut", ""), "1");
    EXPECT_EQ(SelEmprPorRut, 1);
    EXPECT_EQ(Items(f).front(), "  9.876.543-3\tAlfa Spa");

    // A RUT or a name: either matches.
    f.tx_Rut->setText(QStringLiteral("12.345.678-5"));
    f.tx_Empr->setText(QStringLiteral(" alf "));
    f.bt_Buscar_Click();
    EXPECT_EQ(Items(f).size(), 2u);
    EXPECT_EQ(f.tx_Empr->text(), "alf");
    f.tx_Empr->clear();
    // With the name cleared, only the RUT filter remains, so Beta is the only match.
    f.bt_Buscar_Click();
    EXPECT_EQ(Items(f), (std::vector<std::string>{"12.345.678-5\tBeta Ltda"}));
    // An invalid RUT is refused before the list is touched.
    Sink().Clear();
    // The check digit is wrong (the valid one is 5), so the search stops at the message and the
    // previous single-line result stays.
    f.tx_Rut->setText(QStringLiteral("12.345.678-9"));
    f.bt_Buscar_Click();
    EXPECT_EQ(Sink().Last(), "RUT inválido.");
    EXPECT_EQ(Items(f).size(), 1u);

    // Choosing: the selected company, or -1 with none selected.
    f.ls_Empresas->setCurrentRow(0);
    // Row 0 is Beta, the only entry left by the RUT search; Resultado 1 marks a choice, and
    // Elegida returns the company's idEmpresa, not its row.
    f.bt_Ok_Click();
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(f.Elegida(), beta);
    FrmListaEmpr g(nullptr, FrmListaEmpr::kElegir);
    g.bt_Ok_Click();
    EXPECT_EQ(g.Elegida(), -1);
}

// SelEmprPorRut is set before the window is built, so the window starts with ck_OrdRut ticked and
// sorts by RUT; Zeta comes first although Alfa leads by name. The "nada" default read back at 97
// shows that applying a saved order writes nothing.
TEST_P(ListaEmprTest, OrdenGuardadoSeAplicaSinReescribirlo) {
    Abre(GetParam());
    Nueva(12345678, "Alfa", 202401);
    VuelveComun();
    Nueva(9876543, "Zeta", 202401);
    VuelveComun();
    SelEmprPorRut = 1;
    FrmListaEmpr f(nullptr, FrmListaEmpr::kElegir);
    EXPECT_TRUE(f.ck_OrdRut->isChecked());
    EXPECT_EQ(Items(f), (std::vector<std::string>{"  9.876.543-3\tZeta", "12.345.678-5\tAlfa"}));
    EXPECT_EQ(ReadIni(IniFile, "Config", "SelEmprPorRut", "nada"), "nada");
}

// With an empty database, building the window disables bt_Ok and reports that there are no
// companies, and a search that matches nothing gives its own message. The count of 3 covers every
// box shown during the test, not just those from the last two clicks.
TEST_P(ListaEmprTest, SinEmpresasAvisaTresVeces) {
    Abre(GetParam());
    FrmListaEmpr f(nullptr, FrmListaEmpr::kElegir);
    EXPECT_FALSE(f.bt_Ok->isEnabled());
    EXPECT_EQ(Sink().Last(), "No existen empresas.");
    f.tx_Empr->setText(QStringLiteral("xyz"));
    f.bt_Buscar_Click();
    EXPECT_EQ(Sink().Last(), "No existen empresas que calzan con el filtro.");
    f.bt_Buscar_Click();
    f.bt_Buscar_Click();
    EXPECT_EQ(Sink().shown.size(), 3u);
}

TEST_P(ListaEmprTest, EliminarConSusPreguntas) {
    Abre(GetParam());
    const int32_t a = Nueva(76123456, "Se Va", 202401);
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo) VALUES (" + std::to_string(a) + ", '111', ' ')");
    VuelveComun();
    const int32_t b = Nueva(5126663, "Se Queda", 202401);
    VuelveComun();

    // In kBorrar mode bt_Del takes the place of bt_Ok, and bt_Ok's caption changes to "Eliminar".
    FrmListaEmpr f(nullptr, FrmListaEmpr::kBorrar);
    EXPECT_EQ(f.bt_Ok->text(), "Eliminar");
    EXPECT_TRUE(f.bt_Del->isVisibleTo(&f));
    EXPECT_FALSE(f.bt_Ok->isVisibleTo(&f));
    // Nothing selected: nothing deleted.
    Sink().Clear();
    f.bt_Del_Click();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 2);
    // With employees: two questions; No to the second deletes nothing.
    f.ls_Empresas->setCurrentRow(Utf8(f.ls_Empresas->item(0)->text()).find("Se Va") != std::string::npos ? 0 : 1);
    Sink().Clear();
    // Answers are used in order: Yes to the warning about employees, then No to the final
    // confirmation.
    Sink().answers = {vbYes, vbNo};
    f.bt_Del_Click();
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_NE(Sink().shown[0].text.find("La empresa 'Se Va' tiene 1 empleados asociados."), std::string::npos);
    EXPECT_EQ(Sink().shown[1].text, "¿Está seguro de eliminar la empresa 'Se Va'?\r\nEsta acción no se puede deshacer.");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 2);
    Sink().Clear();
    Sink().answers = {vbYes, vbYes};
    f.bt_Del_Click();
    // The success message shows the formatted RUT. Resultado becomes 2 after a deletion, the
    // company's AnoMesEmpr rows are gone, and in the Separate layout its own database file is
    // removed as well.
    EXPECT_EQ(Sink().Last(), "La empresa 'Se Va' (76.123.456-0) fue eliminada.");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE idEmpresa=" + std::to_string(b)), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(a)), 0);
    if (GetParam() == DbLayout::Separate) {
        EXPECT_FALSE(fs::exists(EmpPath(76123456, a)));
    }

    // Without the privilege the button does nothing.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmListaEmpr g(nullptr, FrmListaEmpr::kBorrar);
    EXPECT_TRUE(g.ls_Empresas->isEnabled());
    g.ls_Empresas->setCurrentRow(0);
    Sink().Clear();
    g.bt_Del_Click();
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 1);
}

// On the server, a deletion whose COMMIT never got its answer: one notice,
// the words that nobody knows whether it was stored, and then the list
// shows what the server holds (the company gone, or still there); when the
// server cannot be asked again the window closes, and its next opening
// reads the list.
class ListaEmprInciertoTest : public EmpresaTest {};

// Runs only against a server. Each case arms a cut in the relay, either before or after the
// commit's answer, and checks the notice, the window and the list against what the server really
// holds.
TEST_F(ListaEmprInciertoTest, OnServerLaListaMuestraLoQueGuardoElServidor) {
    if (!OnServer()) GTEST_SKIP() << "a commit whose answer never came is a server's";
    struct Caso {
        const char* nombre;
        RelevoPg::Corte corte;
        bool sinServidor;  // the relay goes while the notice is up
        bool listada;      // the company in the list afterwards
        bool abierta;      // the window still open
    };
    const Caso casos[] = {
        {"eliminada", RelevoPg::Corte::TrasConfirmar, false, false, true},
        {"no eliminada", RelevoPg::Corte::AntesDeConfirmar, false, true, true},
        {"sin poder preguntar", RelevoPg::Corte::TrasConfirmar, true, false, false},
    };
    Abre(DbLayout::Combined);
    Nueva(5126663, "Se Queda", 202401);
    // Each case creates its own company with a new RUT (rut++), so an earlier case's leftovers
    // cannot match a later case's checks.
    int32_t rut = 76123456;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int32_t id = Nueva(rut++, "Se Va", 202401);
        SesionPorRelevo sesion(server_->Connect());
        FrmListaEmpr f(nullptr, FrmListaEmpr::kBorrar);
        f.show();
        // Finds the company by the id kept in the item's Qt::UserRole data, because the list is
        // reloaded after the uncertain deletion and row numbers can shift.
        const auto fila = [&f, id] {
            for (int i = 0; i < f.ls_Empresas->count(); ++i)
                if (f.ls_Empresas->item(i)->data(Qt::UserRole).toInt() == id) return i;
            return -1;
        };
        ASSERT_GE(fila(), 0);
        f.ls_Empresas->setCurrentRow(fila());
        CajasDeLaCorrida cajas;
        // One Yes answers the single confirmation question asked for a company with no employees.
        cajas.answers = {vbYes};
        // In the "sin poder preguntar" case, the session drops at the moment the uncertainty
        // notice appears, so the window cannot ask the server again afterwards.
        cajas.alMostrar = [&](const std::string& texto) {
            if (c.sinServidor && texto.find(kNoSeSabeSiQuedoGrabado) != std::string::npos) sesion.Quita();
        };
        // The cut is armed only after the row is selected, so loading and selecting go through
        // normally.
        sesion.Relevo()->Arma(c.corte);
        f.bt_Del_Click();
        const std::vector<std::string> avisos = cajas.Avisos();
        // Exactly one notice must appear, and none of the phrases in kContradicenIncierto may
        // appear in it.
        ASSERT_EQ(avisos.size(), 1u) << (avisos.empty() ? "" : avisos.back());
        EXPECT_NE(avisos[0].find(kNoSeSabeSiQuedoGrabado), std::string::npos) << avisos[0];
        for (const char* falso : kContradicenIncierto)
            EXPECT_EQ(avisos[0].find(falso), std::string::npos) << falso << " en: " << avisos[0];
        EXPECT_EQ(f.isVisible(), c.abierta);
        // The list is checked only while the window stays open; after a close, the next opening is
        // what reads the list.
        if (c.abierta) {
            EXPECT_EQ(fila() >= 0, c.listada);
            EXPECT_EQ(f.ls_Empresas->count(), c.listada ? 2 : 1);
        }
        // The session comes back before the final query, so Num reads the server's stored state.
        sesion.Vuelve();
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE idEmpresa=" + std::to_string(id)), c.listada ? 1 : 0);
    }
}

// Each ListaEmprTest runs once for Combined and once for Separate, and NombreLayout names the two
// runs.
INSTANTIATE_TEST_SUITE_P(Layouts, ListaEmprTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

}  // namespace
}  // namespace qsr::test
