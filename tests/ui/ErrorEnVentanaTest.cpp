// An error a window's handler lets out, met where the program meets it: the
// clerk's click arrives through the event loop and the handler's read of a
// list fails part-way (after the rows the first read brings), as a busy or
// damaged data file fails it.  The program must stay up, say so in a box,
// write it to the log and keep the window working.  The run is a child
// process: an error that ended the program ends only the child.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Log.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "ui/FlexGrid.h"
#include "ui/GridFill.h"

namespace qsr::test {
namespace {

// A press and a release of the left button on the button's middle, queued
// as the window system queues a click.
void Clic(QPushButton* b) {
    const QPointF p = QRectF(b->rect()).center();
    const QPointF g = b->mapToGlobal(p);
    QCoreApplication::postEvent(
        b, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        b, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QTest::qWait(100);
}

int Falla(const char* que) {
    std::fprintf(stderr, "%s\n", que);
    return 3;
}

// 0 when the program came through; else what went wrong, on stderr.
int Corre() {
    TempDir dir;
    SetLogFolder(dir.Path());
    DbOpenOptions o;
    o.create = true;
    DbSession.Db = OpenDatabase((dir / "d.db").string(), o);
    ExecSql(DbSession.Db, "CREATE TABLE Numeros (n INTEGER)");
    ExecSql(DbSession.Db, "CREATE TABLE Limite (valor INTEGER)");
    ExecSql(DbSession.Db, "INSERT INTO Limite VALUES (100)");
    for (int i = 1; i <= 200; ++i) ExecSql(DbSession.Db, "INSERT INTO Numeros VALUES (" + std::to_string(i) + ")");

    QDialog ventana;
    auto* raiz = new QVBoxLayout(&ventana);
    auto* grid = new FlexGrid(&ventana);
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), &ventana);
    raiz->addWidget(grid);
    raiz->addWidget(buscar);
    // Rows past the limit fail in the engine, where the 101st is read.
    QObject::connect(buscar, &QPushButton::clicked, &ventana, [grid] {
        std::vector<uint8_t> anchos;
        GridFillSql("SELECT n, Mid('x', CASE WHEN n > (SELECT valor FROM Limite) THEN 0 ELSE 1 END) FROM Numeros",
                    *grid, 1, anchos);
    });
    ventana.show();
    QTest::qWait(50);
    Sink().Clear();

    Clic(buscar);
    if (Sink().shown.size() != 1) return Falla("not one box for the failed read");
    const std::string caja = Sink().shown[0].text;
    if (caja.find("Error del motor de base de datos") == std::string::npos) return Falla(caja.c_str());
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    if (log.find("Error no atrapado en un evento de QPushButton") == std::string::npos)
        return Falla(("not logged: " + log).c_str());
    if (!ventana.isVisible()) return Falla("the window went");

    // The same button works once the rows can be read.
    ExecSql(DbSession.Db, "UPDATE Limite SET valor = 1000");
    Clic(buscar);
    if (Sink().shown.size() != 1) return Falla("a box for the good read");
    if (grid->Rows() - grid->FixedRows() != 200 || grid->TextMatrix(grid->FixedRows() + 199, 0) != "200")
        return Falla("the good read did not fill the grid");
    DbSession.Db->Close();
    DbSession.Db.reset();
    return 0;
}

// A window whose closing fails half-way (its save of the rows it holds
// fails with an error it lets out) when the clerk closes it from its title
// bar: the error is shown once and logged, and the window is still there;
// once its closing works, it closes.
class CierreQueFalla : public QDialog {
public:
    bool falla = true;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (falla) throw QsrError(3022, "No se pudieron grabar las filas.");
        QDialog::closeEvent(e);
    }
};

int CorreCierre() {
    TempDir dir;
    SetLogFolder(dir.Path());
    CierreQueFalla ventana;
    ventana.show();
    QTest::qWait(50);
    Sink().Clear();

    ventana.close();
    if (Sink().shown.size() != 1) return Falla("not one box for the failed close");
    if (Sink().shown[0].text.find("No se pudieron grabar las filas.") == std::string::npos)
        return Falla(Sink().shown[0].text.c_str());
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    if (log.find("Error no atrapado en un evento de") == std::string::npos)
        return Falla(("not logged: " + log).c_str());
    if (!ventana.isVisible()) return Falla("the window went");

    ventana.falla = false;
    ventana.close();
    if (ventana.isVisible()) return Falla("the window did not close once it could");
    if (Sink().shown.size() != 1) return Falla("a box for the good close");
    return 0;
}

TEST(ErrorEnVentana, UnCierreQueFallaDejaLaVentanaAbierta) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CorreCierre()), ::testing::ExitedWithCode(0), "");
}

TEST(ErrorEnVentana, UnaLecturaQueFallaBajoUnBotonNoTerminaElPrograma) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(Corre()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qsr::test
