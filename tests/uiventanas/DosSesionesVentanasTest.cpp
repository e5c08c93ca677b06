// Two clerks on one database (two connections to the same file, or to the
// same server database), each with the same window open: the human-resources
// grids, the registers and the cost-centre shares.  The other clerk saves a
// change (or a deletion) of Ana's row first; the clerk's own save, typed over
// (or deleting) Ana's row and typed over Beto's, sent with the window's own
// button, is refused whole with the message that names Ana, nothing of it is
// written, the other clerk's values stay and the window keeps what the clerk
// typed.
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "costcentres/FixtureCCostos.h"
#include "hr/AdicEmpl.h"
#include "hr/RegistroRrHhDef.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/costcentres/FrmPartCCostos.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmGrupoFamiliar.h"

namespace qsr::test {
namespace {

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A window as the table drives it: how it opens, the cells that are typed
// over, how a row is deleted and saved, and what is stored of an employee.
struct CasoVentana {
    const char* nombre;
    const char* boton;  // the save button
    int32_t colNombre;  // the employee's name
    std::function<std::unique_ptr<QDialog>()> abre;
    std::vector<int32_t> columnas;  // typed over, in this order; each value ends in the clerk's mark
    std::function<std::vector<std::string>(char marca)> valores;
    std::function<std::string(int32_t idEmpl)> guardado;  // one text for the row(s) of the employee
};

class DosSesionesVentanasTest : public CCostosTest {
protected:
    static constexpr int32_t kMes = 202403;

    void SetUp() override {
        CCostosTest::SetUp();
        NivelMaximo(2);
        const int32_t norte = Centro("0100", 1, 0, "NORTE");
        n1_ = Centro("0101", 2, norte, "NORTE UNO", "N1");
        s1_ = Centro("0102", 2, norte, "NORTE DOS", "N2");
        ana_ = ConRut({"ARAYA", "SOTO", "ANA", 0}, "12345678");
        beto_ = ConRut({"BRAVO", "LUNA", "BETO", 0}, "9876543");
        otra_ = OtraSesion();
        ASSERT_TRUE(otra_);
        Sink().Clear();
    }
    void TearDown() override {
        if (otra_) otra_->Close();
        otra_.reset();
        CCostosTest::TearDown();
    }
    int32_t ConRut(const EmpleadoPrueba& e, const std::string& rut) {
        const int32_t id = Empleado(e);
        Exec("UPDATE Empleados SET Rut='" + rut + "' WHERE idEmpl=" + std::to_string(id));
        return id;
    }
    // Each employee's stored rows in every window of the table.
    void Siembra() {
        for (const int32_t id : {ana_, beto_}) {
            const std::string e = std::to_string(id);
            Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil, NroCalzado, Alergico, PersonalDestacado)"
                 " VALUES (" + e + ", " + E() + ", 1, 40, 0, 0)");
            Exec("INSERT INTO RH_GrupoFamiliar (IdEmpl, IdEmpresa, RUTCarga, NombreCarga, FechaNacimiento, Sexo,"
                 " FechaInicio, RegistroCaja) VALUES (" + e + ", " + E() + ", '" + (id == ana_ ? "11111111" : "22222222") +
                 "', 'Carga', " + std::to_string(Dia(2015, 1, 2)) + ", 0, " + std::to_string(Dia(2015, 2, 1)) + ", 1)");
            Parte(id, kMes, n1_, 60);
            Parte(id, kMes, s1_, 40);
        }
    }
    std::vector<CasoVentana> Casos() {
        const auto texto = [this](const std::string& sql) { return Txt(sql); };
        return {
            {"FrmAdicEmpl", "bt_Ok", kAdicNombre, [] { return std::make_unique<FrmAdicEmpl>(nullptr, 0); }, {kAdicCalzado},
             [](char m) { return std::vector<std::string>{m == 'B' ? "42" : "41"}; },
             [this, texto](int32_t id) {
                 return texto("SELECT NroCalzado FROM RH_AdicEmpl WHERE idEmpresa=" + E() +
                              " AND idEmpl=" + std::to_string(id));
             }},
            {"FrmGrupoFamiliar", "bt_Ok", kRegNombre, [] { return std::make_unique<FrmGrupoFamiliar>(nullptr, 0); },
             {fam::Nombre},
             [](char m) { return std::vector<std::string>{std::string("Carga ") + m}; },
             [this, texto](int32_t id) {
                 return texto("SELECT NombreCarga FROM RH_GrupoFamiliar WHERE idEmpresa=" + E() +
                              " AND idEmpl=" + std::to_string(id));
             }},
            {"FrmPartCCostos", "bt_Aceptar", 1, [] { return std::make_unique<FrmPartCCostos>(); },
             {FrmPartCCostos::ColGrupo(0) + 3, FrmPartCCostos::ColGrupo(1) + 3},
             [](char m) { return m == 'B' ? std::vector<std::string>{"70", "30"} : std::vector<std::string>{"50", "50"}; },
             [this](int32_t id) {
                 std::string t;
                 for (Consulta q("SELECT Porcentaje FROM EmplCCostosAdv WHERE AnoMes=" + std::to_string(kMes) +
                                 " AND idEmpl=" + std::to_string(id) + " ORDER BY IdEmplCCostoAdv");
                      !q.Eof(); q.MoveNext())
                     t += (t.empty() ? "" : "/") + std::to_string(static_cast<int>(q.Dbl(0)));
                 return t;
             }},
        };
    }

    // The clerk types the text into the cell: F2, the editor, Enter.
    static void Teclea(QDialog& f, int32_t fila, int32_t col, const std::string& t) {
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        g->SetRow(fila);
        g->SetCol(col);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->IsEditing()) << fila << "," << col;
        g->TextEditor()->setText(QStr(t));
        g->CommitEdit();
        ASSERT_FALSE(g->IsEditing());
    }
    static void TecleaFila(QDialog& f, const CasoVentana& c, int32_t fila, char marca) {
        const std::vector<std::string> v = c.valores(marca);
        for (size_t i = 0; i < c.columnas.size(); ++i) Teclea(f, fila, c.columnas[i], v[i]);
    }
    // The row is deleted as the clerk deletes it: the row chosen, Eliminar, Sí.
    static void BorraFila(QDialog& f, int32_t fila) {
        Ctl<FEd3Grid>(f, "Grid")->SetRow(fila);
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Del");
    }

    int32_t n1_ = 0, s1_ = 0, ana_ = 0, beto_ = 0;
    DbRef otra_;
};

TEST_F(DosSesionesVentanasTest, LaGrabacionDeLoQueOtroCambioOBorroSeRechazaEntera) {
    // What the other clerk does to Ana's row, and what this clerk does to it.
    struct Ronda {
        bool otroBorra;
        bool yoBorro;
    };
    Siembra();
    for (const Ronda ronda : {Ronda{false, false}, Ronda{true, false}, Ronda{false, true}}) {
        for (const CasoVentana& c : Casos()) {
            SCOPED_TRACE(std::string(c.nombre) + (ronda.otroBorra ? ", el otro borra" : ", el otro cambia") +
                         (ronda.yoBorro ? ", yo borro" : ", yo cambio"));
            const std::string anaAntes = c.guardado(ana_);
            const std::string betoAntes = c.guardado(beto_);
            ASSERT_FALSE(anaAntes.empty());
            std::unique_ptr<QDialog> a = c.abre();
            a->show();
            FEd3Grid* g = Ctl<FEd3Grid>(*a, "Grid");
            const int32_t filaAna = g->FixedRows(), filaBeto = filaAna + 1;
            ASSERT_EQ(g->TextMatrix(filaBeto, c.colNombre), "Bravo Luna, Beto");
            // The other clerk's window, loaded and saved on the other connection.
            ComoOtro(otra_, [&] {
                std::unique_ptr<QDialog> b = c.abre();
                b->show();
                if (ronda.otroBorra) {
                    BorraFila(*b, filaAna);
                } else {
                    TecleaFila(*b, c, filaAna, 'B');
                }
                Pulsa(*b, c.boton);
                ASSERT_EQ(b->result(), QDialog::Accepted) << Sink().Last();
            });
            const std::string anaOtro = c.guardado(ana_);
            ASSERT_NE(anaOtro, anaAntes);

            const int32_t col = c.columnas.back();
            const std::string antes = g->TextMatrix(filaBeto, col);
            if (ronda.yoBorro) {
                BorraFila(*a, filaAna);
            } else {
                TecleaFila(*a, c, filaAna, 'A');
            }
            TecleaFila(*a, c, filaBeto, 'A');
            const std::string tecleado = g->TextMatrix(filaBeto, col);
            ASSERT_NE(tecleado, antes);
            Sink().Clear();
            Pulsa(*a, c.boton);
            EXPECT_NE(a->result(), QDialog::Accepted);
            EXPECT_TRUE(a->isVisible());
            EXPECT_TRUE(Contiene(Sink().Last(), std::string("Otro usuario ") + (ronda.otroBorra ? "borró" : "cambió") +
                                                    " los datos de Ana Araya Soto (RUT 12.345.678-5) después de "
                                                    "que esta ventana los cargó"))
                << Sink().Last();
            EXPECT_TRUE(Contiene(Sink().Last(), "no se guardó ningún cambio")) << Sink().Last();
            EXPECT_EQ(c.guardado(ana_), anaOtro);
            EXPECT_EQ(c.guardado(beto_), betoAntes);
            // What the clerk typed stays in the window.
            if (!ronda.yoBorro) EXPECT_EQ(g->TextMatrix(filaAna, col), tecleado);
            EXPECT_EQ(g->TextMatrix(filaBeto, col), tecleado);
        }
        // The next round starts from each employee's stored rows again.
        for (const char* t : {"RH_AdicEmpl", "RH_GrupoFamiliar", "EmplCCostosAdv"}) Exec(std::string("DELETE FROM ") + t);
        Siembra();
    }
}

}  // namespace
}  // namespace qsr::test
