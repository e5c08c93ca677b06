// The issue windows' fixture: the six employees of May 2024 of
// payslips/EmisionFixture.h seen by the program's own context, as the
// windows see it: the open company "Comercial Los Aromos Ltda." with its
// payslip folder in a temporary folder, the reduced payslip (PRTLIQ 0) and
// a superuser who may see the private roll.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/AppState.h"
#include "payslips/EmisionFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "ui/payslips/RegistroLiquidaciones.h"
#include "uipayslips/ContextoVentanas.h"

namespace qsr::test {

class VentanaEmision : public EmisionPrueba {
protected:
    void SetUp() override {
        EmisionPrueba::SetUp();
        ctx.opciones.PrtLiq = 0;
        ctx.opciones.PdfPassw = false;
        contexto_.Abre(ctx, dir_.Path(), kMayo, copiado);
        Payroll().empresa.MinAnoMes = 202401;
        Payroll().empresa.MaxAnoMes = kMayo;
        RegistraVentanasLiquidaciones();
    }
    void TearDown() override {
        contexto_.Cierra();
        EmisionPrueba::TearDown();
    }

    // Runs the action on the next modal window (a dialog the command under
    // test opens) once it shows.
    static void AlAbrir(std::function<void(QWidget&)> accion) {
        QTimer::singleShot(0, [accion] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            accion(*w);
        });
    }

    // The printer dialog answered: printing goes to this PDF file.
    void ImprimeEn(const std::string& pdf) {
        SetPrintDialogHook([pdf, this](QPrinter& p, bool) {
            ++dialogos;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            p.setPageOrientation(QPageLayout::Portrait);
            return int(QDialog::Accepted);
        });
    }
    // Where the screenshots go when asked for (QSR_CAPTURAS).
    static void Captura(QWidget& w, const std::string& nombre) {
        if (const char* dir = std::getenv("QSR_CAPTURAS")) w.grab().save(QStr(std::string(dir) + "/" + nombre + ".png"));
    }

    std::string copiado;
    int dialogos = 0;

private:
    ContextoVentanas contexto_;
};

}  // namespace qsr::test
