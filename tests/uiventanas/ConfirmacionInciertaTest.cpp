// Every save of the program, done as the clerk does it, with the answer to
// its COMMIT lost on the way (the relay between the program and the server
// lets the COMMIT through, the server stores the save, and the answer never
// comes back): the clerk reads one box, which says that nobody knows
// whether the save was stored and how to find out, and nothing beside it
// says that it was not stored, that nothing changed, or that somebody else
// changed the data.  Where a case says so, another session sees what the
// server stored.  These are about the server alone.
#include "uiventanas/ConfirmacionIncierta.h"

#include <QMessageBox>
#include <QTest>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/QtMsgSink.h"

namespace qsr::test {

void PrintTo(const CasoIncierto& c, std::ostream* os) { *os << c.nombre; }

std::vector<CasoIncierto> OnServerConfirmacionIncierta::Casos() {
    std::vector<CasoIncierto> todos;
    for (auto grupo : {CasosMensuales, CasosParametros, CasosArchivos, CasosEmpresa, CasosImportaciones})
        for (CasoIncierto& c : grupo()) todos.push_back(std::move(c));
    return todos;
}

namespace {

// What must never stand beside the uncertain words.
const char* const kContradicen[] = {
    "no se guardó",  "No se guardó",  "No se grabaron", "no se grabó",  "No se grabó",      "no se modificó",
    "No se modificó", "no se eliminó", "No se eliminó", "quedaron sin cambios", "sigue siendo", "No se pudo",
    "no se pudo",    "Otro usuario",  "otro usuario",  "Error 3900",   "Causa:",
};

TEST_P(OnServerConfirmacionIncierta, UnaSolaCajaConLasPalabrasDeLoIncierto) {
    const CasoIncierto& c = GetParam();
    if (c.prepara) c.prepara(*this);
    Sink().Clear();
    c.graba(*this);
    ASSERT_EQ(sesion_->Relevo()->Cortes(), 1) << "the save sent no COMMIT after the relay was armed";
    // The notices after the click (a question the save asks first is not
    // one of them).
    std::vector<std::string> cajas;
    for (size_t i = desde_; i < Sink().shown.size(); ++i)
        if ((Sink().shown[i].style & 7) == vbOKOnly) cajas.push_back(Sink().shown[i].text);
    ASSERT_EQ(cajas.size(), 1u) << (cajas.empty() ? std::string("no box") : cajas.front() + "\n---\n" + cajas.back());
    const std::string& caja = cajas.front();
    EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
    EXPECT_EQ(caja.find(kNoSeSabeSiQuedoGrabado), caja.rfind(kNoSeSabeSiQuedoGrabado)) << caja;
    for (const char* falso : kContradicen) EXPECT_EQ(caja.find(falso), std::string::npos) << falso << " en: " << caja;
    if (c.guardado) c.guardado(*this);
    if (std::getenv("QSR_MUESTRA_CAJAS")) std::cout << c.nombre << ":\n" << caja << "\n";
    // The program's own box, drawn for review when asked for (QSR_CAPTURAS
    // names a folder).
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        int32_t estilo = vbOKOnly;
        for (size_t i = desde_; i < Sink().shown.size(); ++i)
            if (Sink().shown[i].text == caja) estilo = Sink().shown[i].style;
        std::unique_ptr<QMessageBox> m(MakeMsgBox(caja, estilo));
        m->show();
        QTest::qWait(20);
        m->grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/incierta-") + QStr(c.nombre) +
                       QStringLiteral(".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(OnServer, OnServerConfirmacionIncierta,
                         ::testing::ValuesIn(OnServerConfirmacionIncierta::Casos()),
                         [](const ::testing::TestParamInfo<CasoIncierto>& i) { return i.param.nombre; });

}  // namespace
}  // namespace qsr::test
