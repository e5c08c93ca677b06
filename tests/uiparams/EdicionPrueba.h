// Editing a grid cell of a legal-table window as the clerk does: the
// window's before-edit decides whether the cell opens and with which
// editor, a list editor is set to the item of the data given, and the
// window's after-edit (where it has the cancel argument) may rewrite or
// refuse the text before the cell takes it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>

#include <cstdlib>
#include <string>

#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"

namespace qsr::test {

// False when the cell did not open or the entry was refused.
template <class F>
bool Edita(F& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(r, c, kind);
    if (kind == kEditNone) return false;
    std::string texto = valor;
    if (kind == kEditList) {
        CbSelData(g->ColList(c), dato);
        texto = Utf8(g->ColList(c)->currentText());
    }
    if constexpr (requires(int16_t& cancel) { f.Grid_AfterEdit(r, c, texto, cancel); }) {
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, c, texto, cancel);
        if (cancel > 1) return false;
    } else {
        f.Grid_AfterEdit(r, c, texto);
    }
    g->SetTextMatrix(r, c, texto);
    return true;
}

// Shows the window and checks that it draws; with QSR_PARAM_SHOTS naming a
// folder, its picture is saved there for review.
inline void Foto(QWidget& w, const std::string& nombre) {
    w.show();
    QApplication::processEvents();
    const QPixmap p = w.grab();
    ASSERT_FALSE(p.isNull()) << nombre;
    const char* dir = std::getenv("QSR_PARAM_SHOTS");
    if (!dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(p.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(nombre) + ".png"));
}

inline std::string Celda(const QWidget& f, int32_t r, int32_t c) { return Ctl<FEd3Grid>(f, "Grid")->TextMatrix(r, c); }

}  // namespace qsr::test
