// What the program log records of a clerk's session: the creation of a
// company by hand (under the new company's id, not the one open before), the
// month close, and no upgrade line repeated within one opening.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <sstream>

#include "app/EmpresaRecientes.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "payroll/EmpresaFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/ListHelpers.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmMain.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// One line of the log: the company field and the text.
struct Linea {
    int32_t empresa;
    std::string texto;
};

class BitacoraTest : public EmpresaLayoutTest {
protected:
    void SetUp() override {
        EmpresaLayoutTest::SetUp();
        SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
        SetLogFolder(dir_.Path() / "Log");
        InstallLogContext();
        SesionUsuarioRecord s;
        s.idUsuario = 1;
        s.Nombre = "gerentex";
        s.Privilegios = kPrivSuperusuario;
        SetSesionUsuario(s);
        LastOpenList().Limpia();
    }
    void TearDown() override {
        SetLogFolder({});
        EmpresaLayoutTest::TearDown();
    }
    std::vector<Linea> Lineas() const {
        std::vector<Linea> out;
        std::istringstream in(ReadFileBytes(dir_.Path() / "Log" / "QsR202403.log"));
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            std::vector<std::string> campos;
            size_t from = 0;
            for (int k = 0; k < 4; ++k) {
                const size_t tab = l.find('\t', from);
                if (tab == std::string::npos) break;
                campos.push_back(l.substr(from, tab - from));
                from = tab + 1;
            }
            if (campos.size() == 4) out.push_back({std::stoi(campos[3]), l.substr(from)});
        }
        return out;
    }
    static size_t Cuenta(const std::vector<Linea>& ls, const std::string& inicio) {
        size_t n = 0;
        for (const Linea& l : ls) n += l.texto.rfind(inicio, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Runs f on the company window once it is up (the command waits inside exec).
void AlAparecer(const std::function<void(FrmEmpresa*)>& f) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* w = qobject_cast<FrmEmpresa*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(w);
        }
    });
    timer->start();
}

TEST_P(BitacoraTest, CreacionYCierreDeMesConLaEmpresaQueCorresponde) {
    Abre(GetParam());
    const int32_t previa = Nueva(5126663, "Servicios Beta", 202403);
    VuelveComun();
    FrmMain main;
    main.Load();
    if (EmprSeparadas) {
        main.CierraEmpresa();
        ASSERT_TRUE(OpenEmpDb(previa, false));
    }
    main.AbrirEmpresa(previa);
    ASSERT_EQ(EmpresaActual.idEmpresa, previa);
    const size_t antes = Lineas().size();

    AlAparecer([](FrmEmpresa* f) {
        Ctl<QLineEdit>(*f, "tx_Rut")->setText(QStringLiteral("76.123.456-0"));
        Ctl<QLineEdit>(*f, "Tx_Razon")->setText(QStringLiteral("Repuestos del Sur Ltda."));
        Ctl<QPushButton>(*f, "bt_Aceptar")->click();
    });
    main.Comando("ME_New");
    const int32_t nueva = EmpresaActual.idEmpresa;
    ASSERT_NE(nueva, previa) << Sink().Last();
    Sink().answers = {vbYes};
    main.Comando("MP_CierreMes");
    ASSERT_EQ(EmpresaActual.AnoMes, 202404) << Sink().Last();

    std::vector<Linea> ls = Lineas();
    ls.erase(ls.begin(), ls.begin() + static_cast<std::ptrdiff_t>(antes));
    std::string todo;
    for (const Linea& l : ls) todo += std::to_string(l.empresa) + " | " + l.texto + "\n";

    // Made by hand: said so, under the new company, and never as an import.
    EXPECT_EQ(Cuenta(ls, "Importa empresa"), 0u) << todo;
    ASSERT_EQ(Cuenta(ls, "Crea empresa "), 1u) << todo;
    for (const Linea& l : ls) {
        if (l.texto.rfind("Crea empresa ", 0) == 0) {
            EXPECT_EQ(l.texto, "Crea empresa 76.123.456-0 Repuestos del Sur Ltda., mes inicial 202403.");
            EXPECT_EQ(l.empresa, nueva);
        }
        // The new company's file is opened and checked once.
        if (l.texto.rfind("CorrigeBaseEmpr:", 0) == 0) {
            EXPECT_EQ(l.empresa, nueva) << todo;
        }
        if (l.texto.rfind("CierreMes:", 0) == 0) {
            EXPECT_EQ(l.texto, "CierreMes: se cierra el mes 202403, mes de trabajo 202404");
            EXPECT_EQ(l.empresa, nueva);
        }
    }
    EXPECT_EQ(Cuenta(ls, "CorrigeBaseEmpr:"), GetParam() == DbLayout::Separate ? 1u : 0u) << todo;
    EXPECT_EQ(Cuenta(ls, "CierreMes:"), 1u) << todo;

    // Leaving the program is recorded with the user and the open company.
    main.close();
    ls = Lineas();
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls.back().texto, "*** Salida gerentex ***");
    EXPECT_EQ(ls.back().empresa, nueva);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitacoraTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate),
                         NombreLayout);

}  // namespace
}  // namespace qsr::test
