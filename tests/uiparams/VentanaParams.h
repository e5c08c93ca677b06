// Driving the company-parameter windows as the clerk does: a grid cell is
// edited through the window's before-edit and after-edit, and a window can
// be photographed for review (QSR_PARAM_SHOTS names the folder).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>

#include <cstdlib>
#include <string>

#include "params/EmpresaParamsFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"

namespace qsr::test {

// False when the cell did not open or the entry was refused.
template <class F>
bool EditaCeldaVentana(F& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(r, c, kind);
    if (kind == kEditNone) return false;
    std::string texto = valor;
    if (kind == kEditList) {
        CbSelData(g->ColList(c), dato);
        texto = Utf8(g->ColList(c)->currentText());
    }
    int16_t cancel = 1;
    f.Grid_AfterEdit(r, c, texto, cancel);
    if (cancel > 1) return false;
    g->SetTextMatrix(r, c, texto);
    return true;
}

inline std::string CeldaVentana(const QWidget& f, int32_t r, int32_t c) {
    return Ctl<FEd3Grid>(f, "Grid")->TextMatrix(r, c);
}

// The first data row whose first cell is empty.
inline int32_t FilaLibre(const QWidget& f) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 0).empty()) return r;
    return -1;
}

inline void FotoVentana(QWidget& w, const std::string& nombre) {
    w.show();
    QApplication::processEvents();
    const QPixmap p = w.grab();
    ASSERT_FALSE(p.isNull()) << nombre;
    const char* dir = std::getenv("QSR_PARAM_SHOTS");
    if (!dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(p.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(nombre) + ".png"));
}

}  // namespace qsr::test
