// A figure typed wrong in a grid cell that stores one, as the clerk types
// it: the window's before-edit opens the cell as a text box, its after-edit
// refuses the text with "El valor ingresado no es un número válido.", and
// the cell keeps the value it held, its row not marked for the save.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/Numbers.h"
#include "support/TestSupport.h"
#include "support/qtmain/Controles.h"
#include "ui/FEd3Grid.h"

namespace qsr::test {

using AntesDeEditar = std::function<void(int32_t row, int32_t col, int32_t& kind)>;
using DespuesDeEditar = std::function<void(int32_t row, int32_t col, std::string& text, int16_t& cancel)>;

// valor: the number the cell holds before and after; colEstado: the
// column of the row's (or the cell's) state mark, -1 for a grid without one.
inline void CompruebaCifraRechazada(FEd3Grid* g, const AntesDeEditar& antes, const DespuesDeEditar& despues,
                                    int32_t fila, int32_t col, const std::string& escrito, double valor,
                                    int32_t colEstado) {
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(ValDbl(g->TextMatrix(fila, col)), valor) << "la celda no tiene el valor de la prueba";
    int32_t kind = kEditNone;
    antes(fila, col, kind);
    ASSERT_EQ(kind, kEditText) << "la celda no se abrió";
    const std::string abierta = g->TextMatrix(fila, col);
    Sink().Clear();
    std::string texto = escrito;
    int16_t cancel = 1;
    despues(fila, col, texto, cancel);
    EXPECT_GT(cancel, 1) << "se aceptó como " << texto;
    EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
    if (cancel <= 1) g->SetTextMatrix(fila, col, texto);  // what the grid does with an accepted text
    EXPECT_EQ(g->TextMatrix(fila, col), abierta);
    EXPECT_EQ(ValDbl(g->TextMatrix(fila, col)), valor);
    if (colEstado >= 0) {
        EXPECT_EQ(g->TextMatrix(fila, colEstado), "");
    }
}

// The same through the window's Grid_BeforeEdit and Grid_AfterEdit.
template <class F>
void CompruebaCifraRechazada(F& f, int32_t fila, int32_t col, const std::string& escrito, double valor,
                             int32_t colEstado) {
    CompruebaCifraRechazada(
        Ctl<FEd3Grid>(f, "Grid"), [&f](int32_t r, int32_t c, int32_t& k) { f.Grid_BeforeEdit(r, c, k); },
        [&f](int32_t r, int32_t c, std::string& t, int16_t& x) { f.Grid_AfterEdit(r, c, t, x); }, fila, col, escrito,
        valor, colEstado);
}

}  // namespace qsr::test
