// Every registered window, opened through the registry as the menu and the
// other windows open it, on a company with employees, salaries and health
// plans in its working month.  In each editable grid the first cell of each
// kind of editor (text, list, editable list) is driven with the keys a clerk
// uses: F2, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z, Delete, Escape, Enter, Tab, the
// arrows, a capital typed with Shift, a value most cells refuse typed and
// Enter, then a value typed over it and Enter again.  No key may bring the
// program down, and the windows named below must be among those driven.
// Before that, on the first cell holding a value whose editor refuses a
// letter, a capital typed with Shift opens nothing and beeps, and Enter
// then Enter or Tab leave the value as it was.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/MailLink.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/IsapreEmp.h"
#include "qsremu/RegistroModulos.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/shell/AbrirEmpresa.h"
#include "ui/shell/Shell.h"

namespace qsr::test {
namespace {

// Destinations that run a whole operation on the open database instead of
// opening a window: not something a grid test may start.
const std::set<std::string> kNoSonVentanas = {"FrmCompactDb.Compact"};

// Where a clerk's key goes: the open drop-down first, then the focus.
QWidget* Destino(FEd3Grid* g) {
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    if (QWidget* f = QApplication::focusWidget()) return f;
    return g;
}

void Tecla(FEd3Grid* g, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Destino(g), k, m);
    QCoreApplication::processEvents();
}

void Escribe(FEd3Grid* g, const char* texto) {
    for (const char* c = texto; *c; ++c) {
        QTest::keyClick(Destino(g), *c);
        QCoreApplication::processEvents();
    }
}

void CierraDesplegables() {
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
}

struct Celda {
    int32_t fila;
    int32_t col;
    int32_t tipo;
};

// The first cell that opens with each kind of editor not in tipos, among
// the first rows.
std::vector<Celda> PrimerasCeldas(FEd3Grid* g, std::set<int32_t>& tipos) {
    std::vector<Celda> r;
    for (int32_t f = g->FixedRows(); f < std::min(g->Rows(), g->FixedRows() + 6); ++f) {
        for (int32_t c = g->FixedCols(); c < g->Cols(); ++c) {
            if (g->RowHeight(f) == 0 || g->ColWidth(c) == 0) continue;
            g->SetRow(f);
            g->SetCol(c);
            if (!g->StartEdit()) continue;
            const int32_t tipo = g->EditKind();
            EXPECT_NE(tipo, kEditNone) << "la celda " << f << "," << c << " se cerró al abrirse";
            g->CancelEdit();
            CierraDesplegables();
            if (tipos.insert(tipo).second) r.push_back({f, c, tipo});
        }
    }
    return r;
}

// Picks the list's first item as a click on it would.
void EligePrimero(FEd3Grid* g, const Celda& c) {
    g->SetRow(c.fila);
    g->SetCol(c.col);
    if (!g->StartEdit()) return;
    QComboBox* lista = g->EditKind() == kEditCombo ? g->ColCombo(c.col) : g->ColList(c.col);
    if (lista->count() == 0) {
        g->CancelEdit();
        CierraDesplegables();
        return;
    }
    lista->setCurrentIndex(0);
    emit lista->activated(0);
    CierraDesplegables();
}

void Enfoca(FEd3Grid* g, const Celda& c) {
    g->window()->activateWindow();
    QApplication::setActiveWindow(g->window());
    g->setFocus(Qt::OtherFocusReason);
    if (c.fila < g->Rows() && c.col < g->Cols()) {
        g->SetRow(c.fila);
        g->SetCol(c.col);
    }
}

// The clerk's keys on one cell.
void Conduce(QPointer<FEd3Grid> g, const Celda& c) {
    Enfoca(g, c);
    for (auto [k, m] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_F2, Qt::NoModifier},
             {Qt::Key_A, Qt::ControlModifier},
             {Qt::Key_C, Qt::ControlModifier},
             {Qt::Key_V, Qt::ControlModifier},
             {Qt::Key_Z, Qt::ControlModifier},
             {Qt::Key_Delete, Qt::NoModifier},
             {Qt::Key_Escape, Qt::NoModifier},
             {Qt::Key_Return, Qt::NoModifier},
             {Qt::Key_K, Qt::ShiftModifier},
             {Qt::Key_Tab, Qt::NoModifier},
             {Qt::Key_Left, Qt::NoModifier},
             {Qt::Key_Down, Qt::NoModifier},
             {Qt::Key_Up, Qt::NoModifier},
             {Qt::Key_Right, Qt::NoModifier},
             {Qt::Key_C, Qt::ControlModifier},
             {Qt::Key_Delete, Qt::NoModifier},
         }) {
        if (!g) return;
        Tecla(g, k, m);
    }
    if (!g) return;
    Enfoca(g, c);
    Tecla(g, Qt::Key_F2);
    Escribe(g, "-99999999999");
    Tecla(g, Qt::Key_Return);
    if (!g) return;
    // The refused value typed over and Enter again.
    Enfoca(g, c);
    Escribe(g, "1");
    Tecla(g, Qt::Key_Return);
    if (!g) return;
    Tecla(g, Qt::Key_F2);
    Tecla(g, Qt::Key_Escape);
    CierraDesplegables();
    if (g && g->IsEditing()) g->CancelEdit();
}

// A cell holding a value whose editor refuses a capital letter, and that value.
struct CeldaConValor {
    int32_t fila = -1;
    int32_t col = -1;
    std::string valor;
};

std::optional<CeldaConValor> CeldaQueRechazaLetra(FEd3Grid* g) {
    for (int32_t f = g->FixedRows(); f < std::min(g->Rows(), g->FixedRows() + 6); ++f) {
        for (int32_t c = g->FixedCols(); c < g->Cols(); ++c) {
            if (g->RowHeight(f) == 0 || g->ColWidth(c) == 0) continue;
            const std::string valor = g->TextMatrix(f, c);
            if (valor.find_first_not_of(' ') == std::string::npos) continue;
            g->SetRow(f);
            g->SetCol(c);
            if (!g->StartEdit()) continue;
            bool rechaza = false;
            if ((g->EditKind() == kEditText || g->EditKind() == kEditCombo) && g->OnEditKeyPress) {
                int16_t letra = 'A';
                g->OnEditKeyPress(letra);
                rechaza = letra == 0;
            }
            g->CancelEdit();
            CierraDesplegables();
            if (rechaza) return CeldaConValor{f, c, valor};
        }
    }
    return std::nullopt;
}

// Shift+A on the cell, Enter, and the editor Enter may have opened closed
// with cierre: nothing of it reaches the cell.
void LetraRechazada(QPointer<FEd3Grid> g, const CeldaConValor& c, Qt::Key cierre) {
    Enfoca(g, {c.fila, c.col, kEditText});
    Sink().Clear();
    Tecla(g, Qt::Key_A, Qt::ShiftModifier);
    if (!g) return;
    EXPECT_FALSE(g->IsEditing()) << "la letra rechazada abrió la celda";
    EXPECT_FALSE(Sink().beeps.empty()) << "la letra rechazada no sonó";
    Tecla(g, Qt::Key_Return);
    if (g && g->IsEditing()) Tecla(g, cierre);
    CierraDesplegables();
    if (!g) return;
    if (g->IsEditing()) g->CancelEdit();
    EXPECT_EQ(g->TextMatrix(c.fila, c.col), c.valor);
}

// Closes a window without its questions or its save.
void Cierra(QWidget* w) {
    CierraDesplegables();
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->QDialog::done(QDialog::Rejected);
    } else {
        w->close();
    }
}

class TeclasGrillasTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        RegistraVentanasShell();
        RegistraVentanasEmpresa();
        RegistraModulos();  // the program's own list: every module's windows
        SetClipboardWriter([](const std::string&) {});
        ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
        beto = EmpleadoIsapre({"BRAVO", "LUNA", "BETO", 9876543}, kIdFonasa);
        for (const int32_t id : {ana, beto}) {
            Sueldo(id, kMes);
            Sueldo(id, kMesAnt);
        }
        Plan(ana, kMes);
        // The month's values as "Valores mensuales" shows them.
        Exec("UPDATE UF SET ValorUTM=64793, LastDia=" + std::to_string(Dia(2024, 4, 30)) +
             " WHERE AnoMes=" + std::to_string(kMes));
        Sink().Clear();
    }
    void TearDown() override {
        for (const std::string& d : VentanasRegistradas()) SetAbreVentana(d, AbreVentanaFn());
        SetClipboardWriter(nullptr);
        EntradaMesTest::TearDown();
    }

    // Opens the destination and drives every editable grid of what it shows
    // (and of the windows it opens on the way, which are then closed).
    void Recorre(const std::string& destino) {
        QWidget padre;
        padre.resize(200, 100);
        std::set<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets()) antes.insert(w);
        QPointer<QWidget> principal;
        bool conducido = false;
        auto conduce = [&](QWidget* w) {
            for (FEd3Grid* g : w->findChildren<FEd3Grid*>()) {
                if (!g->isVisible() || !g->isEnabled()) continue;
                QPointer<FEd3Grid> grilla = g;
                if (const std::optional<CeldaConValor> v = CeldaQueRechazaLetra(g)) {
                    for (const Qt::Key cierre : {Qt::Key_Return, Qt::Key_Tab}) {
                        if (!grilla) break;
                        SCOPED_TRACE(destino + " letra rechazada en " + std::to_string(v->fila) + "," +
                                     std::to_string(v->col) + " (" + v->valor + ")");
                        LetraRechazada(grilla, *v, cierre);
                    }
                    conLetra.insert(destino);
                }
                if (!grilla) continue;
                // A second pass: an item picked in each list (an employee)
                // opens the row's other cells.
                std::set<int32_t> tipos;
                for (int pasada = 0; pasada < 2 && grilla; ++pasada) {
                    const std::vector<Celda> celdas = PrimerasCeldas(g, tipos);
                    for (const Celda& c : celdas) {
                        if (!grilla) break;
                        conducido = true;
                        SCOPED_TRACE(destino + " celda " + std::to_string(c.fila) + "," + std::to_string(c.col));
                        Conduce(grilla, c);
                    }
                    for (const Celda& c : celdas)
                        if (grilla && c.tipo != kEditText) EligePrimero(grilla, c);
                }
            }
        };
        QTimer buscador;
        buscador.setInterval(15);
        QObject::connect(&buscador, &QTimer::timeout, [&] {
            if (principal) return;
            QWidget* m = QApplication::activeModalWidget();
            if (!m) return;
            principal = m;
            conduce(m);
            if (principal) Cierra(principal);
        });
        // What the driven window opens in turn is closed as it appears.
        QTimer cerrador;
        cerrador.setInterval(15);
        QObject::connect(&cerrador, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (principal && m && m != principal) Cierra(m);
        });
        buscador.start();
        cerrador.start();
        std::string respuesta;
        ArgsVentana a;
        a.idEmpl = ana;
        a.anoMes = kMes;
        a.respuesta = &respuesta;
        AbreVentana(destino, &padre, destino, a);
        buscador.stop();
        cerrador.stop();
        // A window shown without waiting for it.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (antes.count(w) || w == &padre || !w->isVisible()) continue;
            conduce(w);
            Cierra(w);
        }
        QCoreApplication::processEvents();
        if (conducido) conGrilla.insert(destino);
    }

    int32_t ana = 0;
    int32_t beto = 0;
    std::set<std::string> conGrilla;
    std::set<std::string> conLetra;  // a refused letter was typed on a value
};

TEST_F(TeclasGrillasTest, NingunaTeclaDerribaUnaGrilla) {
    const std::vector<std::string> destinos = VentanasRegistradas();
    ASSERT_GT(destinos.size(), 50u);
    for (const std::string& d : destinos) {
        if (kNoSonVentanas.count(d)) continue;
        Recorre(d);
    }
    std::string vistos;
    for (const std::string& d : conGrilla) vistos += d + " ";
    std::printf("%zu ventanas con grilla recorridas: %s\n", conGrilla.size(), vistos.c_str());
    for (const char* d : {"FrmSueldos", "FrmReliquidaciones", "FrmGrupoFamiliar.FEdit", "FrmIsapreEmpl",
                          "FrmPartCCostos", "FrmSucursales", "FrmAdicEmpl.FEdit"})
        EXPECT_TRUE(conGrilla.count(d)) << d << " no se recorrió; se recorrieron: " << vistos;
    std::string conLetras;
    for (const std::string& d : conLetra) conLetras += d + " ";
    std::printf("%zu ventanas con una letra rechazada sobre un valor: %s\n", conLetra.size(), conLetras.c_str());
    for (const char* d : {"FrmSueldos", "FrmValMens"})
        EXPECT_TRUE(conLetra.count(d)) << d << " no probó la letra rechazada; la probaron: " << conLetras;
}

}  // namespace
}  // namespace qsr::test
