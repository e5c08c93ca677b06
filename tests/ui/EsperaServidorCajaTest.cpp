// The box of a long wait for the data server (the wait told to the box's
// hook by hand): the ends it names, and what reaches the program while it
// is up: a call queued for later, for a window or for any other object, and
// a custom event.  None may run inside the wait (inside the server call);
// each either runs after it or is refused, and then the log says so, naming
// its receiver.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Log.h"
#include "support/TestSupport.h"
#include "ui/EsperaServidorQt.h"

namespace qsr::test {
namespace {

constexpr QEvent::Type kEventoPropio = static_cast<QEvent::Type>(QEvent::User + 7);

// Notes each run: who, and whether the box was up then.
struct Corridas {
    std::vector<std::string> quien;
    void Anota(const std::string& q) { quien.push_back(q + (CajaEsperaServidor() ? " (en la espera)" : "")); }
};

class ConEvento : public QObject {
public:
    explicit ConEvento(Corridas& c) : c_(c) { setObjectName(QStringLiteral("receptor")); }
    bool event(QEvent* e) override {
        if (e->type() == kEventoPropio) {
            c_.Anota("evento");
            return true;
        }
        return QObject::event(e);
    }

private:
    Corridas& c_;
};

TEST(EsperaServidorCaja, LoQueLlegaDuranteLaEsperaNoCorreDentroDeElla) {
    TempDir dir;
    SetLogFolder(dir.Path());
    Corridas corridas;
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("ventana"));
    ventana.resize(200, 100);
    ventana.show();
    QObject modelo;
    modelo.setObjectName(QStringLiteral("modelo"));
    ConEvento receptor(corridas);
    QTest::qWait(20);

    QMetaObject::invokeMethod(&modelo, [&] { corridas.Anota("modelo"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&ventana, [&] { corridas.Anota("ventana"); }, Qt::QueuedConnection);
    QCoreApplication::postEvent(&receptor, new QEvent(kEventoPropio));

    EsperaServidor e;
    e.esperadoMs = kEsperaAntesDeCajaMs;
    e.limiteMs = 30000;
    e.donde = "servidor prueba, puerto 5432";
    EXPECT_TRUE(GanchoCajaEspera(e));
    ASSERT_NE(CajaEsperaServidor(), nullptr);
    e.esperadoMs += 100;
    EXPECT_TRUE(GanchoCajaEspera(e));
    e.termina = true;
    GanchoCajaEspera(e);
    EXPECT_EQ(CajaEsperaServidor(), nullptr);
    QTest::qWait(50);

    const std::string log = ReadFileBytes(LogFilePath(Now()));
    const struct {
        const char* quien;
        const char* enLog;
    } casos[] = {
        {"modelo", "una llamada en cola para QObject \"modelo\""},
        {"ventana", "una llamada en cola para QWidget \"ventana\""},
        {"evento", "un evento del programa (tipo 1007) para QObject \"receptor\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quien);
        int antes = 0, despues = 0;
        for (const std::string& q : corridas.quien) {
            if (q == c.quien) ++despues;
            if (q == std::string(c.quien) + " (en la espera)") ++antes;
        }
        EXPECT_EQ(antes, 0) << "ran inside the wait";
        if (despues == 0) EXPECT_NE(log.find(c.enLog), std::string::npos) << "refused without a word\n" << log;
        EXPECT_LE(despues, 1);
    }
    SetLogFolder({});
}

// The box names the end that applies to the wait: while rows another
// clerk's save holds may be what it waits for, the lock wait's end and the
// time-out each with its case; once the lock wait's end is past, the
// time-out alone.
TEST(EsperaServidorCaja, NombraElPlazoQueCorresponde) {
    const struct {
        int64_t esperado, limite, bloqueo;
        const char* dice;  // after "Lleva "
    } casos[] = {
        {3000, 30000, 15000,
         "3 segundos esperando.\nSi otro usuario está grabando los mismos datos, se dejará de esperar a los 15 "
         "segundos;\nsi el servidor no responde, a los 30 segundos."},
        {16000, 30000, 15000, "16 segundos esperando; se dejará de esperar a los 30 segundos."},
        {3000, 0, 15000,
         "3 segundos esperando.\nSi otro usuario está grabando los mismos datos, se dejará de esperar a los 15 "
         "segundos."},
        {16000, 0, 15000, "16 segundos esperando."},
        // A connection being opened: no lock to wait for.
        {3000, 10000, 0, "3 segundos esperando; se dejará de esperar a los 10 segundos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dice);
        EsperaServidor e;
        e.esperadoMs = c.esperado;
        e.limiteMs = c.limite;
        e.bloqueoMs = c.bloqueo;
        e.donde = "servidor prueba, puerto 5432";
        EXPECT_TRUE(GanchoCajaEspera(e));
        ASSERT_NE(CajaEsperaServidor(), nullptr);
        EXPECT_EQ(CajaEsperaServidor()->labelText().toStdString(),
                  std::string("Esperando respuesta del servidor de datos (servidor prueba, puerto 5432)...\n\nLleva ") +
                      c.dice);
        e.termina = true;
        GanchoCajaEspera(e);
        EXPECT_EQ(CajaEsperaServidor(), nullptr);
    }
}

}  // namespace
}  // namespace qsr::test
