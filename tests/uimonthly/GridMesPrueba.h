// Driving the editable grid of a month-wide window as a clerk would, and
// printing it to a PDF file, for the window tests of this folder.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/PrtPrinter.h"
#include "print/PdfText.h"

namespace qsr::test {

// The cell as the clerk edits it: before-edit chooses the editor (a list
// item is picked by its text), after-edit judges the value.  False when no
// editor opened or the value was refused.
template <class F>
bool EditaCelda(F& f, int32_t r, int32_t c, const std::string& valor) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(r, c, kind);
    if (kind == kEditNone) return false;
    std::string texto = valor;
    if (kind == kEditList) {
        QComboBox* lista = g->ColList(c);
        const int i = lista->findText(QStr(valor));
        if (i < 0) return false;
        lista->setCurrentIndex(i);
        texto = Utf8(lista->currentText());
    }
    int16_t cancel = 1;
    f.Grid_AfterEdit(r, c, texto, cancel);
    if (cancel > 1) return false;
    g->SetTextMatrix(r, c, texto);
    return true;
}

// The next print goes to a PDF file.
inline void ImprimeEnPdf(const std::filesystem::path& pdf) {
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf.string()));
        return int(QDialog::Accepted);
    });
}

}  // namespace qsr::test
