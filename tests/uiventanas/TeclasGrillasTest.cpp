// Every registered window, opened through the registry as the menu and the
// other windows open it, on a company with employees, salaries and health
// plans in its working month.  In each editable grid the first cell of each
// kind of editor (text, list, editable list) is driven with the keys a clerk
// uses: F2, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+Z, Alt+Delete, then with a list
// shown (F4) Ctrl+Shift+Delete and Alt+Shift+Backspace, Delete, Escape,
// Enter, Tab, the arrows, a capital typed with Shift, a value most cells
// refuse typed and Enter, then a value typed over it and Enter again.  No
// key may bring the program down, and the windows named below must be among
// those driven.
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
#include <functional>
#include <map>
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

// Where a clerk's key goes: into the open drop-down first, then the focus.
QWidget* Destino(FEd3Grid* g) {
    if (QWidget* w = DondeVaLaTecla()) return w;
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
             {Qt::Key_Delete, Qt::AltModifier},
             {Qt::Key_F4, Qt::NoModifier},
             {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier},
             {Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier},
             {Qt::Key_F4, Qt::NoModifier},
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

    // Opens the destination for the employee idEmpl and hands every
    // editable grid of what it shows (and of the windows it opens on the
    // way, which are then closed) to porGrilla, which tells whether it
    // drove that grid; the destination is then counted in vistos.
    void Recorre(const std::string& destino, int32_t idEmpl, const std::function<bool(QPointer<FEd3Grid>)>& porGrilla,
                 std::set<std::string>& vistos) {
        QWidget padre;
        padre.resize(200, 100);
        std::set<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets()) antes.insert(w);
        QPointer<QWidget> principal;
        bool conducido = false;
        auto conduce = [&](QWidget* w) {
            for (FEd3Grid* g : w->findChildren<FEd3Grid*>()) {
                if (!g->isVisible() || !g->isEnabled()) continue;
                if (porGrilla(g)) conducido = true;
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
        a.idEmpl = idEmpl;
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
        if (conducido) vistos.insert(destino);
    }

    // The clerk's keys on every kind of cell of the grid (see the top).
    bool Teclas(const std::string& destino, QPointer<FEd3Grid> grilla) {
        FEd3Grid* g = grilla;
        bool conducido = false;
        if (const std::optional<CeldaConValor> v = CeldaQueRechazaLetra(g)) {
            for (const Qt::Key cierre : {Qt::Key_Return, Qt::Key_Tab}) {
                if (!grilla) break;
                SCOPED_TRACE(destino + " letra rechazada en " + std::to_string(v->fila) + "," +
                             std::to_string(v->col) + " (" + v->valor + ")");
                LetraRechazada(grilla, *v, cierre);
            }
            conLetra.insert(destino);
        }
        if (!grilla) return false;
        // A second pass: an item picked in each list (an employee) opens
        // the row's other cells.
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
        return conducido;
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
        Recorre(d, ana, [&](QPointer<FEd3Grid> g) { return Teclas(d, g); }, conGrilla);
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

// Two employees of one name, Juan Pérez Soto (RUT 15.678.901 and
// 16.789.012), two bonus types of one description, two cost centres of one
// description and two terminations of the second Juan on one date: every
// list of the windows that holds two items of one text opens on the row's
// own item.  Only the second Juan has the month's rows, so a row loaded
// from the database is his.  In each such list, on a row of that text and
// on a new row, the second, the first and again the second item of the
// text are picked as a click picks them, and F2 reopens the cell after
// each: on the item picked when the pick changed the row (it was taken),
// else on the item it opened on before (the same item, or a pick refused).
// A window that names no row item for such a list opens on the first item
// of its text: a pick of the second is taken and reopens on the first.
class ItemDeFilaTest : public TeclasGrillasTest {
protected:
    void SetUp() override {
        TeclasGrillasTest::SetUp();
        primero = EmpleadoIsapre({"PEREZ", "SOTO", "JUAN", 15678901}, kIsapreBanmedica);
        segundo = EmpleadoIsapre({"PEREZ", "SOTO", "JUAN", 16789012}, kIsapreBanmedica);
        Sueldo(segundo, kMes);
        Sueldo(segundo, kMesAnt);
        Plan(segundo, kMes);
        // Both have a voluntary affiliate, for the window that lists only those.
        Exec("UPDATE Empleados SET RutAfVol='5555555', NombresAfVol='María', ApPaternoAfVol='Lagos', "
             "ApMaternoAfVol='Mena', AfVolActivo=1 WHERE idEmpl IN (" +
             std::to_string(primero) + ", " + std::to_string(segundo) + ")");
        Horas(segundo, kMes, 7, 8);
        for (int i = 0; i < 2; ++i)
            Exec("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (" + E() + ", " +
                 std::to_string(segundo) + ", 202204, 2, " + std::to_string(Dia(2022, 4, 30)) + ", " +
                 std::to_string(Dia(2022, 4, 30)) + ")");
        for (const char* cod : {"BP1", "BP2"})
            Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc, "
                 "bInverso, CodLRE, Finiq, Fijo, Vigente) VALUES (" +
                 E() + ", '" + cod + "', 'Bono Produccion', 1, 0, 1, 0, 0, 0, 2111, 0, 1, 1)");
        CCosto("V1", "Ventas");
        CCosto("V2", "Ventas");
        Sink().Clear();
    }

    // The items of the list that share their text with another, by text.
    static std::map<QString, std::vector<int>> Repetidos(const QComboBox* lista) {
        std::map<QString, std::vector<int>> porTexto;
        for (int i = 0; i < lista->count(); ++i) porTexto[lista->itemText(i)].push_back(i);
        std::map<QString, std::vector<int>> r;
        for (auto& [t, v] : porTexto)
            if (v.size() > 1) r.emplace(t, v);
        return r;
    }

    // F2 on the cell, as the clerk opens it: the item its list opened on,
    // -2 when no list opened.
    static int Abre(FEd3Grid* g, int32_t fila, int32_t col) {
        Enfoca(g, {fila, col, kEditList});
        Tecla(g, Qt::Key_F2);
        if (!g->IsEditing() || (g->EditKind() != kEditList && g->EditKind() != kEditCombo)) return -2;
        return (g->EditKind() == kEditList ? g->ColList(col) : g->ColCombo(col))->currentIndex();
    }

    static std::vector<std::string> Fila(FEd3Grid* g, int32_t fila) {
        std::vector<std::string> v;
        for (int32_t c = 0; c < g->Cols(); ++c) v.push_back(fila < g->Rows() ? g->TextMatrix(fila, c) : "");
        return v;
    }

    // The picks on one cell (see the top); false when its list did not open.
    bool Elecciones(const std::string& destino, QPointer<FEd3Grid> g, int32_t fila, int32_t col,
                    const std::vector<int>& iguales) {
        int abierto = Abre(g, fila, col);
        if (abierto == -2) {
            if (g && g->IsEditing()) g->CancelEdit();
            CierraDesplegables();
            return false;
        }
        SCOPED_TRACE(destino + " fila " + std::to_string(fila) + " columna " + std::to_string(col));
        for (const int elegido : {iguales[1], iguales[0], iguales[1]}) {
            if (!g) return true;
            const bool lista = g->EditKind() == kEditList;
            QComboBox* cb = lista ? g->ColList(col) : g->ColCombo(col);
            const std::vector<std::string> antes = Fila(g, fila);
            cb->setCurrentIndex(elegido);
            emit cb->activated(elegido);
            CierraDesplegables();
            if (!g) return true;
            if (g->IsEditing()) g->CommitEdit();
            const bool tomado = Fila(g, fila) != antes;
            const int esperado = tomado ? elegido : abierto;
            abierto = Abre(g, fila, col);
            EXPECT_EQ(abierto, esperado) << "la lista abrió en el ítem " << abierto << " tras elegir el " << elegido
                                         << (tomado ? ", que cambió la fila" : ", que no la cambió");
            if (abierto == -2) break;
        }
        if (g && g->IsEditing()) g->CancelEdit();
        CierraDesplegables();
        return true;
    }

    // Every list of the grid's first rows that holds two items of one text,
    // tried on the first row showing that text and on the first empty row.
    bool Listas(const std::string& destino, QPointer<FEd3Grid> g) {
        bool probada = false;
        for (int32_t c = g->FixedCols(); g && c < g->Cols(); ++c) {
            if (g->ColWidth(c) == 0) continue;
            bool conTexto = false, vacia = false;
            for (int32_t f = g->FixedRows(); g && f < std::min(g->Rows(), g->FixedRows() + 8); ++f) {
                if (g->RowHeight(f) == 0 || (conTexto && vacia)) continue;
                const std::string texto = g->TextMatrix(f, c);
                g->SetRow(f);
                g->SetCol(c);
                if (!g->StartEdit()) continue;
                const int32_t tipo = g->EditKind();
                std::map<QString, std::vector<int>> rep;
                if (tipo == kEditList) rep = Repetidos(g->ColList(c));
                if (tipo == kEditCombo) rep = Repetidos(g->ColCombo(c));
                g->CancelEdit();
                CierraDesplegables();
                if (rep.empty()) continue;
                if (auto it = rep.find(QString::fromStdString(texto)); it != rep.end() && !conTexto) {
                    conTexto = true;
                    if (Elecciones(destino, g, f, c, it->second)) probada = true;
                } else if (texto.find_first_not_of(' ') == std::string::npos && !vacia) {
                    vacia = true;
                    if (Elecciones(destino, g, f, c, rep.begin()->second)) probada = true;
                }
            }
        }
        return probada;
    }

    int32_t primero = 0;
    int32_t segundo = 0;
};

TEST_F(ItemDeFilaTest, CadaListaAbreEnElItemDeSuFila) {
    std::set<std::string> probadas;
    for (const std::string& d : VentanasRegistradas()) {
        if (kNoSonVentanas.count(d)) continue;
        // The menu opens a window on every employee; the salary card, on one.
        const int32_t idEmpl = d.find(".FEdit") != std::string::npos ? segundo : 0;
        Recorre(d, idEmpl, [&](QPointer<FEd3Grid> g) { return Listas(d, g); }, probadas);
    }
    // The health plans list the employees paid in the month or the one
    // before: the first Juan, paid in none so far, is paid the month before.
    Sueldo(primero, kMesAnt);
    Recorre("FrmIsapreEmpl", 0, [&](QPointer<FEd3Grid> g) { return Listas("FrmIsapreEmpl", g); }, probadas);
    // The salary detail shows every employee paid in the month and opens no
    // stored row's employee; its new row takes an employee not shown: with
    // neither Juan paid, both.
    Exec("DELETE FROM Sueldos WHERE idEmpl IN (" + std::to_string(primero) + ", " + std::to_string(segundo) + ")");
    std::set<std::string> sueldos;
    Recorre("FrmSueldos", 0, [&](QPointer<FEd3Grid> g) { return Listas("FrmSueldos", g); }, sueldos);
    EXPECT_TRUE(sueldos.count("FrmSueldos")) << "FrmSueldos no se probó sin los Juan en sus filas";
    std::string vistas;
    for (const std::string& d : probadas) vistas += d + " ";
    std::printf("%zu ventanas con una lista de ítems repetidos: %s\n", probadas.size(), vistas.c_str());
    for (const char* d :
         {"FrmSueldos", "FrmAnticipo", "FrmDescuentos", "FrmPrestamo", "FrmBonos", "FrmBonosCentr", "FrmMovPersonal",
          "FrmLicencias", "FrmDiasLibres", "FrmCargasRetroactivas", "FrmCredCajaComp", "FrmPorcAPVC", "FrmPorcAPVI",
          "FrmPorcCuenta2", "FrmPorcAfilVoluntario", "FrmIsapreEmpl", "FrmDomingo", "FrmCalcBonoAjuste",
          "FrmReliquidaciones", "FrmAlertas", "FrmPartCCostos", "FrmAdicEmpl", "FrmAntecedConducir", "FrmCapacitacion",
          "FrmAccidenteTrab", "FrmExamenMutual", "FrmHistorialEmpresa", "FrmGrupoFamiliar", "FrmNivelEstudios",
          "FrmCausalFin.FEdit", "FrmBonosCentr.FEdit"})
        EXPECT_TRUE(probadas.count(d)) << d << " no se probó; se probaron: " << vistas;
}

}  // namespace
}  // namespace qsr::test
