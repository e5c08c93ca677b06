// A frozen data server seen from the windows: after a moment the box shows
// the server it waits for, the program's windows are still painted, their
// timers wait for the box to go, and "Detener" ends the wait with the
// clerk's text; the connection works again once the server is back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <string>

#include "db/DbSession.h"
#include "db/EsperaServidor.h"
#include "support/pg/TestServer.h"
#include "ui/EsperaServidorQt.h"

namespace qsr::test {
namespace {

// Sees the box come and go, counts what reaches the window behind it, and
// presses "Detener" a moment after the box shows (from a timer of the box:
// the window's own wait).
class Observador : public QObject {
public:
    explicit Observador(QWidget* ventana) : ventana_(ventana) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        auto* caja = qobject_cast<QProgressDialog*>(o);
        if (caja && e->type() == QEvent::Show && !vista) {
            vista = true;
            arriba = true;
            ventana_->update();
            auto* t = new QTimer(caja);
            t->setSingleShot(true);
            QObject::connect(t, &QTimer::timeout, caja, [this, caja] {
                texto = caja->labelText().toStdString();
                for (QPushButton* b : caja->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Detener")) {
                        boton = true;
                        b->click();
                    }
            });
            t->start(400);
        } else if (caja && e->type() == QEvent::Hide) {
            arriba = false;
        } else if (o == ventana_ && e->type() == QEvent::Paint && arriba) {
            ++pintadas;
        }
        return false;
    }

    bool vista = false, arriba = false, boton = false;
    int pintadas = 0;
    std::string texto;

private:
    QWidget* ventana_;
};

TEST(OnServerEsperaVentana, LaCajaApareceYDetenerTerminaLaEspera) {
    ServerDb server;
    DbOpenOptions opt;
    opt.connect = server.Connect() + " options='-c statement_timeout=60s'";
    DbRef db = OpenDatabase("", opt);
    InstalaEsperaServidor();
    const pid_t pid = static_cast<pid_t>(db->Query("SELECT pg_backend_pid()", {}).values.at(0).Lng());
    ASSERT_GT(pid, 0);
    struct Sigue {
        pid_t pid;
        ~Sigue() {
            ::kill(pid, SIGCONT);
            FijaEsperaServidor({});
        }
    } sigue{pid};

    QWidget ventana;
    ventana.resize(300, 200);
    ventana.show();
    int tics = 0, ticsConCaja = 0;
    QTimer reloj(&ventana);
    QObject::connect(&reloj, &QTimer::timeout, &ventana, [&] {
        ++tics;
        if (CajaEsperaServidor()) ++ticsConCaja;
    });
    reloj.start(50);
    Observador obs(&ventana);
    qApp->installEventFilter(&obs);
    QTest::qWait(100);

    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::string mensaje;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        db->Query("SELECT 2", {});
        ADD_FAILURE() << "the wait was not stopped";
    } catch (const DbException& e) {
        mensaje = e.what();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    qApp->removeEventFilter(&obs);

    EXPECT_TRUE(obs.vista);
    EXPECT_TRUE(obs.boton);
    // The box after a moment; "Detener" 0,4 s later; the moment given to
    // the cancellation: some 2,5 s, where the wait not stopped would have
    // lasted the 60 s of the time-out and more.
    EXPECT_GE(s, kEsperaAntesDeCajaMs / 1000.0);
    EXPECT_LT(s, 20.0);
    EXPECT_EQ(obs.texto.rfind("Esperando respuesta del servidor de datos (servidor ", 0), 0u) << obs.texto;
    EXPECT_NE(obs.texto.find("se dejará de esperar a los "), std::string::npos) << obs.texto;
    EXPECT_GT(obs.pintadas, 0);
    EXPECT_EQ(ticsConCaja, 0);
    EXPECT_EQ(CajaEsperaServidor(), nullptr);
    EXPECT_NE(mensaje.find("Se detuvo la espera de la respuesta del servidor de datos"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("La última acción no se completó."), std::string::npos) << mensaje;
    // The window's timer was only put off.
    const int antes = tics;
    QTest::qWait(200);
    EXPECT_GT(tics, antes);

    ::kill(pid, SIGCONT);
    EXPECT_EQ(db->Query("SELECT 3", {}).values.at(0).Lng(), 3);
    db->Close();
}

}  // namespace
}  // namespace qsr::test
