// The payslip windows' fixture: the calculation fixture of March 2024
// (payroll/CalcFixture.h) seen by the program's own context, as the
// windows see it: the open company "Comercial Los Aromos Ltda." (RUT
// 76.543.210-3), its payslip folder in a temporary folder, a logos folder,
// and the legal values of December 2024 and January 2025 for the batch
// runs (UF, UTM and minimum income as published: UF 38.416,69 and
// 38.384,41, UTM 67.294 and 67.429, minimum income 500.000).
#pragma once

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppState.h"
#include "payroll/CalcFixture.h"
#include "payroll/TramosImpuesto.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "uipayslips/ContextoVentanas.h"

namespace qsr::test {

class VentanaLiq : public MesMarzo2024 {
protected:
    void SetUp() override {
        MesMarzo2024::SetUp();
        ctx.opciones.PrtLiq = 1;
        contexto_.Abre(ctx, dir_.Path(), kMes, copiado);
        std::filesystem::create_directories(LogosDir);
    }
    void TearDown() override {
        contexto_.Cierra();
        MesMarzo2024::TearDown();
    }

    // The standard employee of March 2024 (the hand-worked case of
    // payroll/GoldenLiqTest.cpp: net 1.210.576).
    int32_t Estandar() {
        const int32_t id = NuevoEmpleado({});
        Sueldo(id, 1200000, -1, ", Colac, Moviliz", ", 50000, 40000");
        Salud(id, kFonasa, 0);
        return id;
    }

    // December 2024 and January 2025, January the working month.
    void MesesLote() {
        struct Mes {
            int32_t anoMes;
            double uf, utm;
        };
        for (const Mes& m : {Mes{202412, 38416.69, 67294}, Mes{202501, 38384.41, 67429}}) {
            const std::string am = std::to_string(m.anoMes);
            Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + am + ", " + std::to_string(m.uf) +
                 ", " + std::to_string(m.utm) + ", 500000, 372989)");
            UpdImpuestos(m.anoMes, m.utm);
            Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" +
                 std::to_string(idModelo) + ", " + am + ", 0.0058, 0.0058, 0.0149)");
            Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, "
                 "AsigFamPorTramo, RangoSIS, idZona) VALUES (1, " + am + ", 0, 1, 0.0093, 0, 0, 1, 2, 0)");
            Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (" + am +
                 ", 1, 21243, 0, 586227), (" + am + ", 2, 13036, 586228, 856247), (" + am +
                 ", 3, 4119, 856248, 1335450), (" + am + ", 4, 0, 1335451, 99999999)");
        }
        Payroll().empresa.AnoMes = 202501;
        ctx.empresa.AnoMes = 202501;
    }
    // An employee paid in both months of the batch, with an address.
    int32_t EmpleadoLote(const std::string& email, bool rolPrivado = false) {
        const int32_t id = NuevoEmpleado({});
        const std::string e = std::to_string(id);
        Exec("UPDATE Empleados SET email='" + email + "', RolPrivado=" + (rolPrivado ? "1" : "0") + " WHERE idEmpl=" + e);
        for (const char* am : {"202412", "202501"}) {
            Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, Gratific, TSueldo, HorasSem, "
                 "DiasMensuales, DiasSemana) VALUES (1, " + std::string(am) + ", " + e + ", 800000, 0, 1, 45, 30, 5)");
            Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, Valor, TipoValor, AdicSalud, "
                 "monAdicSalud) VALUES (1, " + std::string(am) + ", " + e + ", 1, 0, 0, 2, 0, 2)");
        }
        return id;
    }

    // A logo of the given proportions in the logos folder.
    std::string Logo(const std::string& nombre, int ancho, int alto) {
        QImage img(ancho, alto, QImage::Format_RGB32);
        img.fill(QColor(20, 70, 140));
        QPainter p(&img);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Arial"), alto / 4));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("AROMOS"));
        p.end();
        img.save(QStr((std::filesystem::path(LogosDir) / nombre).string()));
        return nombre;
    }

    // The printer dialog answered: printing goes to this PDF file.
    void ImprimeEn(const std::string& pdf, bool apaisado = false) {
        SetPrintDialogHook([pdf, apaisado, this](QPrinter& p, bool) {
            ++dialogos;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            p.setPageOrientation(apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
            return int(QDialog::Accepted);
        });
    }

    // Output of a command line run by the test's shell (never the program's).
    std::string Ejecuta(const std::string& cmd) {
        const std::filesystem::path out = dir_ / "salida.txt";
        std::system((cmd + " > '" + out.string() + "' 2>&1").c_str());
        return ReadFileBytes(out);
    }
    int Paginas(const std::string& pdf) {
        const std::string info = Ejecuta("pdfinfo '" + pdf + "'");
        const auto p = info.find("Pages:");
        return p == std::string::npos ? -1 : std::atoi(info.c_str() + p + 6);
    }
    // Where the screenshots and page images go when asked for (QSR_CAPTURAS).
    static std::string Capturas() {
        const char* c = std::getenv("QSR_CAPTURAS");
        return c ? std::string(c) : std::string();
    }

    std::string copiado;
    int dialogos = 0;

private:
    ContextoVentanas contexto_;
};

}  // namespace qsr::test
