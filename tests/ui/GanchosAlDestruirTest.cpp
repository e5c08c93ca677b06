// A window destroyed while the focus is in one of its hooked boxes (closed,
// and made active again by a late activation): Qt clears the focus of each
// control it deletes, and neither the box's entry nor its exit work may run
// then (the box and the window are no longer whole: reading them, or
// showing a box while the window closes, runs on what is gone).  Each kind
// of hook made here is driven so that its exit work, if it ran, would show
// a box or call back.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "support/TestSupport.h"
#include "ui/BoxEntryHook.h"
#include "ui/DateBox.h"
#include "ui/RutBox.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

using RegistroGanchos = std::vector<std::string>;

// A hook as the windows make theirs: entering and leaving call back.
class GanchoQueAnota : public BoxEntryHook {
public:
    GanchoQueAnota(QLineEdit* box, RegistroGanchos& r) : BoxEntryHook(box), r_(r) {}

protected:
    void Entra() override { r_.push_back("entra"); }
    void Sale() override { r_.push_back("sale"); }

private:
    RegistroGanchos& r_;
};

// A shown, active window with the hooked box and a second box.
struct VentanaConCaja : QWidget {
    QLineEdit* caja = new QLineEdit(this);
    QLineEdit* otra = new QLineEdit(this);
    VentanaConCaja() {
        auto* l = new QVBoxLayout(this);
        l->addWidget(caja);
        l->addWidget(otra);
    }
    void Muestra() {
        show();
        QApplication::setActiveWindow(this);
    }
    // Closed as the clerk closes it, the window is hidden; an activation of
    // the platform's that arrives afterwards makes it the active window
    // again, hidden, and its boxes take the focus until it is destroyed.
    void Cierra() {
        hide();
        QApplication::setActiveWindow(this);
    }
};

TEST(GanchosAlDestruir, NingunaCajaTrabajaMientrasSuVentanaSeDestruye) {
    SetClockForTests(DaysFromCivil(2024, 6, 12));
    struct Caso {
        const char* nombre;
        std::function<void(QLineEdit*, RegistroGanchos&)> engancha;
        const char* escrito;  // left in the box, its exit work would act on it
    } casos[] = {
        // An impossible date: its exit would refuse it with a box.
        {"fecha", [](QLineEdit* c, RegistroGanchos& r) {
             SetupDateBox(c, false, [&r](int32_t d) { r.push_back("leída " + std::to_string(d)); });
         }, "31/02/2024"},
        {"fecha que se lee", [](QLineEdit* c, RegistroGanchos& r) {
             SetupDateBox(c, false, [&r](int32_t d) { r.push_back("leída " + std::to_string(d)); });
         }, "5/3/24"},
        {"mes", [](QLineEdit* c, RegistroGanchos& r) {
             SetupDateBox(c, true, [&r](int32_t d) { r.push_back("leída " + std::to_string(d)); });
         }, "5/3/24"},
        // A RUT whose check digit is wrong: its exit would say so.
        {"rut", [](QLineEdit* c, RegistroGanchos&) { SetupRutBox(c); }, "12345678-9"},
        {"rut que se muestra", [](QLineEdit* c, RegistroGanchos&) { SetupRutBox(c, false); }, "123456785"},
        {"gancho de una ventana", [](QLineEdit* c, RegistroGanchos& r) { new GanchoQueAnota(c, r); }, "1234"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroGanchos r;
        auto* v = new VentanaConCaja;
        c.engancha(v->caja, r);
        v->Muestra();
        v->Cierra();
        v->caja->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), v->caja);
        v->caja->selectAll();
        QTest::keyClicks(v->caja, c.escrito);
        r.clear();
        Sink().Clear();
        delete v;
        EXPECT_EQ(r, RegistroGanchos{});
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
    SetClockForTests(std::nullopt);
}

// The hooks still work while the window lives: leaving the box runs the
// exit work (so that the test above sees work that did not run, not a
// hook that never runs).
TEST(GanchosAlDestruir, MientrasLaVentanaViveLaSalidaTrabaja) {
    RegistroGanchos r;
    VentanaConCaja v;
    new GanchoQueAnota(v.caja, r);
    v.Muestra();
    v.caja->setFocus(Qt::TabFocusReason);
    v.otra->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(r, (RegistroGanchos{"entra", "sale"}));
}

// A window whose own members, as they go, move the focus off the hooked box
// to another hooked box (as hiding one of its panels would): the window
// holds its DesarmaGanchos last, and nothing runs, neither the exit of the
// first box nor the entry of the second.
class VentanaQueMueveElFoco : public VentanaConCaja {
public:
    explicit VentanaQueMueveElFoco(RegistroGanchos& r) {
        new GanchoQueAnota(caja, r);
        new GanchoQueAnota(otra, r);
    }

private:
    struct MueveElFoco {
        QLineEdit* destino;
        ~MueveElFoco() { destino->setFocus(Qt::TabFocusReason); }
    } mueve_{otra};
    DesarmaGanchos desarmaGanchos_{this};
};

TEST(GanchosAlDestruir, LaVentanaDesarmaSusGanchosAlEmpezarADestruirse) {
    RegistroGanchos r;
    auto* v = new VentanaQueMueveElFoco(r);
    v->Muestra();
    v->caja->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(r, RegistroGanchos{"entra"});
    r.clear();
    delete v;
    EXPECT_EQ(r, RegistroGanchos{});
}

}  // namespace
