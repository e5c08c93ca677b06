// The list of Cajas de Compensación: the cell checks (names, the Previred
// code's two digits), the checks of "Aceptar" (invalid and repeated codes),
// the one-transaction save and the read-only list of a user without the
// right to manage basic data.
#include <QPushButton>

#include "app/Cambios.h"
#include "payroll/EmpresaFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"
#include "ui/filings/FrmListaCajas.h"

namespace qsr::test {
namespace {

using F = FrmListaCajas;

enum Edicion { kSinEditor, kAceptada, kRechazada };

class ListaCajasTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
    }
    static FEd3Grid* Grilla(const F& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // The clerk types into a cell as the grid lets him.
    static Edicion Edita(F& f, int32_t r, int32_t c, const std::string& valor) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, c, kind);
        if (kind == kEditNone) return kSinEditor;
        std::string texto = valor;
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, c, texto, cancel);
        if (cancel > 1) return kRechazada;
        Grilla(f)->SetTextMatrix(r, c, texto);
        return kAceptada;
    }
    // The grid row of a stored Caja.
    static int32_t Fila(const F& f, const std::string& caja) {
        for (int32_t r = 1; r < Grilla(f)->Rows(); ++r)
            if (Grilla(f)->TextMatrix(r, F::kColCaja) == caja) return r;
        return -1;
    }
    std::string Codigo(const std::string& caja, const char* col = "CodPrevired") {
        return Txt(std::string("SELECT ") + col + " FROM Cajas WHERE Caja='" + caja + "'");
    }
    double Cajas() { return Num("SELECT Count(*) as N FROM Cajas"); }
};

TEST_F(ListaCajasTest, CeldasYGrabado) {
    F f;
    EXPECT_EQ(Grilla(f)->TextMatrix(0, F::kColCodPrevired), "Cód. Previred");
    const int32_t nueva = static_cast<int32_t>(Cajas()) + 1;  // the first empty row
    ASSERT_EQ(Grilla(f)->TextMatrix(nueva - 1, F::kColCaja), "Los Héroes");
    ASSERT_EQ(Grilla(f)->TextMatrix(nueva, F::kColCaja), "");

    // Names: a letter first, not another Caja's in other letter case, never
    // empty; no Caja is begun below a row without a name.
    Sink().Clear();
    EXPECT_EQ(Edita(f, nueva, F::kColCaja, "18 Norte"), kRechazada);
    EXPECT_EQ(Sink().Last(), "El nombre es inválido.");
    EXPECT_EQ(Edita(f, nueva, F::kColCaja, "los andes"), kRechazada);
    EXPECT_EQ(Sink().Last(), "Esta Caja de Compensación ya existe.");
    EXPECT_EQ(Edita(f, Fila(f, "Los Andes"), F::kColCaja, "  "), kRechazada);
    EXPECT_EQ(Sink().Last(), "El nombre es inválido.");
    EXPECT_EQ(Edita(f, nueva + 1, F::kColCaja, "Más abajo"), kSinEditor);

    // Previred codes: 5 is 05, 123 is refused (not cut to another Caja's
    // 23), 0 is warned about.
    ASSERT_EQ(Edita(f, nueva, F::kColCaja, "  Caja Nueva "), kAceptada);
    EXPECT_EQ(Grilla(f)->TextMatrix(nueva, F::kColCaja), "Caja Nueva");
    EXPECT_EQ(Grilla(f)->TextMatrix(nueva, F::kColEstado), "I");
    Sink().Clear();
    EXPECT_EQ(Edita(f, nueva, F::kColCodPrevired, "123"), kRechazada);
    EXPECT_EQ(Sink().Last(), "El código '123' no es válido, los códigos de Previred tienen dos dígitos, verifique.");
    EXPECT_EQ(Grilla(f)->TextMatrix(nueva, F::kColCodPrevired), "");
    EXPECT_EQ(Edita(f, nueva, F::kColCodPrevired, "0"), kAceptada);
    EXPECT_EQ(Sink().Last(), "El código '00' significa 'Sin CCAF', verifique.");
    Sink().Clear();
    EXPECT_FALSE(f.SaveCajas());
    EXPECT_EQ(Sink().Last(), "Código inválido '00', si no lo usa, puede dejarlo en blanco.");
    EXPECT_EQ(Grilla(f)->Row(), nueva);
    // Gabriela Mistral gives up its 05 (stored as NULL), the new Caja takes it.
    const int32_t gabriela = Fila(f, "Gabriela Mistral");
    EXPECT_EQ(Edita(f, gabriela, F::kColCodPrevired, ""), kAceptada);
    EXPECT_EQ(Grilla(f)->TextMatrix(gabriela, F::kColEstado), "U");
    EXPECT_EQ(Edita(f, nueva, F::kColCodPrevired, "5"), kAceptada);
    EXPECT_EQ(Grilla(f)->TextMatrix(nueva, F::kColCodPrevired), "05");
    EXPECT_EQ(Edita(f, nueva, F::kColCodDT, "7"), kAceptada);
    Sink().Clear();
    ASSERT_TRUE(f.SaveCajas()) << Sink().Last();
    EXPECT_EQ(Codigo("Caja Nueva"), "05");
    EXPECT_EQ(Codigo("Caja Nueva", "CodDT"), "7");
    EXPECT_TRUE(Num("SELECT Count(*) as N FROM Cajas WHERE Caja='Gabriela Mistral' AND CodPrevired IS NULL") == 1);
    EXPECT_EQ(Cajas(), nueva);
}

TEST_F(ListaCajasTest, CodigosRepetidosOInvalidosNoGrabanNada) {
    F f;
    const int32_t andes = Fila(f, "Los Andes");
    const int32_t heroes = Fila(f, "Los Héroes");
    // DT codes 7 and 07 are the same number.
    ASSERT_EQ(Edita(f, andes, F::kColCodDT, "7"), kAceptada);
    ASSERT_EQ(Edita(f, heroes, F::kColCodDT, "07"), kAceptada);
    Sink().Clear();
    EXPECT_FALSE(f.SaveCajas());
    EXPECT_EQ(Sink().Last(), "Dato repetido '7' en Cód. D.T.. Si no lo usa puede dejarlo en blanco.");
    EXPECT_EQ(Grilla(f)->Row(), heroes);
    EXPECT_EQ(Codigo("Los Andes", "CodDT"), "1");  // the seeded code, untouched
    // Previred codes repeat the same way.
    ASSERT_EQ(Edita(f, heroes, F::kColCodDT, ""), kAceptada);
    ASSERT_EQ(Edita(f, heroes, F::kColCodPrevired, "1"), kAceptada);
    EXPECT_FALSE(f.SaveCajas());
    EXPECT_EQ(Sink().Last(), "Dato repetido '01' en Cód. Previred. Si no lo usa puede dejarlo en blanco.");
    // A DT code with letters is invalid.
    ASSERT_EQ(Edita(f, heroes, F::kColCodPrevired, "3"), kAceptada);
    ASSERT_EQ(Edita(f, andes, F::kColCodDT, ""), kAceptada);
    ASSERT_EQ(Edita(f, heroes, F::kColCodDT, "7a"), kAceptada);
    EXPECT_FALSE(f.SaveCajas());
    EXPECT_EQ(Sink().Last(), "Código inválido '7a'.");
    EXPECT_EQ(Codigo("Los Héroes"), "03");
}

TEST_F(ListaCajasTest, UnaFilaQueFallaDejaLaTablaComoEstaba) {
    Exec("CREATE TRIGGER rechaza BEFORE UPDATE ON Cajas WHEN NEW.Caja='Los Héroes Dos' BEGIN SELECT RAISE(ABORT, "
         "'rechazada'); END");
    F f;
    ASSERT_EQ(Edita(f, Fila(f, "La Araucana"), F::kColCaja, "La Araucana Sur"), kAceptada);
    ASSERT_EQ(Edita(f, Fila(f, "Los Héroes"), F::kColCaja, "Los Héroes Dos"), kAceptada);
    Sink().Clear();
    Pulsa(f, "bt_Aceptar");
    // One box, the window's, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last(), "No se pudieron grabar las Cajas de Compensación; no se guardó ningún cambio.\r\n\r\n"
                             "Los cambios violan una restricción de la tabla. (rechazada).");
    EXPECT_NE(f.result(), QDialog::Accepted);  // the window stays open
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Cajas WHERE Caja='La Araucana'"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Cajas WHERE Caja='La Araucana Sur'"), 0);
    // Put right, the same edits are written.
    Exec("DROP TRIGGER rechaza");
    Pulsa(f, "bt_Aceptar");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Cajas WHERE Caja IN ('La Araucana Sur', 'Los Héroes Dos')"), 2);
}

TEST_F(ListaCajasTest, SinPrivilegioSoloSeMira) {
    Payroll().usuario.Privilegios = PrivVerRemu;
    F f;
    EXPECT_TRUE(Grilla(f)->Locked());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cerrar")->isEnabled());
    EXPECT_EQ(Grilla(f)->TextMatrix(Fila(f, "Los Andes"), F::kColCodPrevired), "01");
}

// A save announces the changed list after the commit; a refused one does not.
TEST_F(ListaCajasTest, AnunciaLaListaGrabada) {
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    F f;
    const int32_t andes = Fila(f, "Los Andes");
    ASSERT_EQ(Edita(f, andes, F::kColCodDT, "7a"), kAceptada);
    EXPECT_FALSE(f.SaveCajas());
    EXPECT_TRUE(cambios.empty());
    ASSERT_EQ(Edita(f, andes, F::kColCodDT, "8"), kAceptada);
    ASSERT_TRUE(f.SaveCajas()) << Sink().Last();
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::Instituciones});
}

}  // namespace
}  // namespace qsr::test
