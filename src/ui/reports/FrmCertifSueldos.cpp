// The salary certificate window (see FrmCertifSueldos.h).
#include "ui/reports/FrmCertifSueldos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <optional>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/EmpresaMant.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "print/PrtGridSetup.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/RutBox.h"

namespace qsr {

namespace {

// Base caption. The window title appends the company name in proper case, and Titulo appends the
// certificate number.
constexpr const char* kCaptionCertifSueldos = "Certificado sobre Sueldos";

}  // namespace

FrmCertifSueldos::FrmCertifSueldos(QWidget* parent) : FrmGridReporte(parent, "FrmCertifSueldos", 16500, 7600, 700) {
    NuevaEtiqueta("Año:", 120, 165, 450);
    cb_Ano = NuevoCombo("cb_Ano", 600, 120, 900);
    NuevaEtiqueta("Empleados:", 1620, 165, 950);
    cb_Empleados = NuevoCombo("cb_Empleados", 2600, 120, 4000);
    NuevaEtiqueta("RUT:", 6720, 165, 450);
    tx_Rut = new QLineEdit(this);
    tx_Rut->setObjectName(QStringLiteral("tx_Rut"));
    // The RUT box takes at most 12 characters. SetupRutBox below arranges its entry behaviour.
    tx_Rut->setMaxLength(12);
    Ubica(tx_Rut, 7180, 120, 1300, 315);
    Ck_Activos = NuevoCheck("Ck_Activos", "Vigentes", 8600, 135, 1100);
    ck_Rut = NuevoCheck("ck_Rut", "Por Rut", 9750, 135, 1000, "Un certificado por RUT");
    Ck_SinDatos = NuevoCheck("Ck_SinDatos", "Sin Datos", 10800, 135, 1100, "Mostrar columnas aunque no tengan datos.");
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 12000, 90, 1000, 375);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 13100, 90, 1050, 375, "Copiar a Excel");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 14200, 90, 1050, 375);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 15300, 90, 1050, 375);
    NuevosGrids(120, 600, 16260, 5400);
    La_Tope = NuevaEtiqueta("En amarillo indica que se aplicó tope en Salud del 7% del Tope Imponible.", 120, 6500,
                                8000, "La_Tope");
    La_APV = NuevaEtiqueta("La columna cotización sólo incluye los APVs que rebajan la base del impuesto único.",
                                120, 6800, 8000, "La_APV");
    // Both notes are shown in blue. La_Fact is dark red and stays hidden until a load reports a
    // zero factor.
    for (QLabel* l : {La_Tope, La_APV}) l->setStyleSheet(QStringLiteral("color: #0000C0;"));
    La_Fact = NuevaEtiqueta("Hay factores en cero.", 8500, 6500, 3000, "La_Fact");
    La_Fact->setStyleSheet(QStringLiteral("color: #800000;"));
    La_Fact->setVisible(false);
    // "Por Rut" and "Sin Datos" both start ticked.
    ck_Rut->setChecked(true);
    Ck_SinDatos->setChecked(true);
    SetupRutBox(tx_Rut, false);

    setWindowTitle(QStr(std::string(kCaptionCertifSueldos) + " - " + ProperCase(EmpresaActual.RazonSoc)));
    const int32_t anoMes = EmpresaActual.AnoMes;
    // The default year is the previous one through April and the current one from May on. AnoMes
    // 202403 gives 2023, and 202405 gives 2024.
    FillCbAno(cb_Ano, anoMes % 100 <= 4 ? anoMes / 100 - 1 : anoMes / 100, 0);
    bLoading_ = true;
    LlenaEmpleados();
    bLoading_ = false;
    IniGridCertif(*Grid, *GridTot);
    SyncTot();

    Selector(cb_Ano);
    Selector(ck_Rut);
    Selector(Ck_SinDatos);
    // These connections are made after the first fill, so filling the list during construction
    // runs no handler.
    connect(cb_Empleados, &QComboBox::currentIndexChanged, this, [this] { cb_Empleados_Click(); });
    connect(tx_Rut, &QLineEdit::textChanged, this, [this] { tx_Rut_Change(); });
    // Toggling "Vigentes" refills the list. If that changes the selection, cb_Empleados_Click runs
    // and clears the typed RUT.
    connect(Ck_Activos, &QCheckBox::toggled, this, [this] { LlenaEmpleados(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    Abre();
}

void FrmCertifSueldos::resizeEvent(QResizeEvent* e) {
    FrmGridReporte::resizeEvent(e);
    // Resize events can arrive while the grids are still being created, before GridTot exists.
    if (!GridTot) return;
    // The notes sit 6 pixels under the totals grid: La_Tope and La_Fact on that line, and La_APV
    // one label height lower.
    const int y = GridTot->y() + GridTot->height() + 6;
    const int alto = La_Tope->height();
    La_Tope->move(La_Tope->x(), y);
    La_APV->move(La_APV->x(), y + alto);
    La_Fact->move(La_Fact->x(), y);
}

int32_t FrmCertifSueldos::Muestra(QWidget* parent) {
    // The wait cursor lasts only while the window is built and its first certificate loaded. It is
    // released before exec, so it does not stay up during modal use.
    std::optional<RelojEspera> reloj(std::in_place);
    FrmCertifSueldos f(parent);
    reloj.reset();
    f.exec();
    return 2;
}

void FrmCertifSueldos::LlenaEmpleados() {
    FillListaEmpl(cb_Empleados, Payroll(), Ck_Activos->isChecked(), false, true, 0, 0, CbGetData(cb_Ano, -1), false);
    // After a refill that left nothing selected, the first employee is picked.
    if (cb_Empleados->count() > 0 && cb_Empleados->currentIndex() < 0) cb_Empleados->setCurrentIndex(0);
}

void FrmCertifSueldos::cb_Empleados_Click() {
    // Choosing from the list discards the typed RUT and the certified employee. Copying stays off
    // (PuedeCopiar needs idEmplCert_ >= 1) until the next search. The flag stops tx_Rut_Change,
    // fired by clear(), from clearing the list selection again.
    EnableResult(false);
    if (bLoading_) return;
    bLoading_ = true;
    tx_Rut->clear();
    rutEditado_ = false;
    idEmplCert_ = 0;
    bLoading_ = false;
}

void FrmCertifSueldos::tx_Rut_Change() {
    // Typing makes the RUT the search key and deselects the list. The deselection runs under
    // bLoading_, so cb_Empleados_Click returns early and leaves the typed text in place.
    if (!bLoading_) {
        rutEditado_ = true;
        if (cb_Empleados->currentIndex() >= 0) {
            bLoading_ = true;
            idEmplCert_ = 0;
            cb_Empleados->setCurrentIndex(-1);
            bLoading_ = false;
        }
    }
    EnableResult(false);
}

void FrmCertifSueldos::Cargar() {
    // Held for the whole load, so CbSelData and setText below do not set off the list and RUT
    // handlers' clearing.
    bLoading_ = true;
    SelCertif s;
    s.ano = CbGetData(cb_Ano, -1);
    s.idEmplLista = CbGetData(cb_Empleados, -1);
    s.rutTecleado = Utf8(tx_Rut->text());
    s.rutEditado = rutEditado_;
    s.porRut = ck_Rut->isChecked();
    s.sinDatos = Ck_SinDatos->isChecked();
    La_Fact->setVisible(false);
    try {
        // factAvisado_ is passed by the window on every load, so its 13 flags carry over from one
        // search to the next.
        const ResultadoCertif r = LoadCertif(Payroll(), DbSession.Db, s, *Grid, *GridTot, factAvisado_);
        // On an invalid RUT the focus goes back to the box. When the RUT is not found, nothing is
        // adopted. Any other outcome adopts the year, selects the employee, writes back the
        // formatted RUT and makes it untyped again.
        if (r.estado == EstadoCertif::RutInvalido) {
            tx_Rut->setFocus();
        } else if (r.estado != EstadoCertif::RutNoEncontrado) {
            anoCert_ = s.ano;
            CbSelData(cb_Empleados, r.idEmpl);
            tx_Rut->setText(QStr(FmtRut(r.rutNum)));
            rutEditado_ = false;
            // Only a positive id replaces the certified employee; otherwise the previous one
            // stays.
            if (r.idEmplCert > 0) idEmplCert_ = r.idEmplCert;
            La_Fact->setVisible(r.factorCero);
        }
    } catch (const QsrError&) {
        // Already told; what was read stays on screen.
    }
    SyncTot();
    bLoading_ = false;
}

// Copying needs both a current result and a certified employee.
bool FrmCertifSueldos::PuedeCopiar() { return Actual() && idEmplCert_ >= 1; }

std::string FrmCertifSueldos::Titulo() {
    int32_t n = -1;
    try {
        // n stays -1 when numbering fails, so the title then ends in "N° -1".
        n = GenNumCert(Payroll(), idEmplCert_, anoCert_, true);
    } catch (const QsrError& e) {
        // The number could not be stored: told once, the title without it
        // (a commit whose answer never came in its own words alone).
        Informa({TipoAviso::Error,
                 MensajeFallaGrabacion(e, "No se pudo guardar el número del certificado.\r\n" +
                                              FraseFalla(e.Number(), e.what()))});
    }
    return Utf8(windowTitle()) + " N° " + std::to_string(n);
}

std::string FrmCertifSueldos::TextoCopia() {
    const std::string titulo = Titulo() + "\r\n" + EmpresaActual.RazonSoc + "\r\nEmpleado: \t" +
                               Utf8(cb_Empleados->currentText()) + "\tRUT: " + Utf8(tx_Rut->text()) +
                               "\r\nAño: \t" + Utf8(cb_Ano->currentText());
    // Column 0 of the listing is left out of the copy. The totals rows follow with no title of
    // their own.
    return GridText(*Grid, titulo, false, 0, false, false) + GridText(*GridTot, "", false, -1, false, false);
}

void FrmCertifSueldos::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Only the button's enabled state is checked, and its handler is called directly.
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled()) Bt_CopyExcel_Click();
}

void FrmCertifSueldos::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    // Titulo is called here as well, so a printout also carries the certificate number.
    p.SetTitulos({Titulo(), "Año " + std::to_string(anoCert_)});
    std::string nombre, sr;
    int32_t rut = 0;
    // Name, salutation and RUT of the certified employee feed the printed header. With no matching
    // row they stay empty, and the RUT stays 0.
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT " + SqlNombreEmplSimple(true) + ", Sr, RUT FROM Empleados WHERE IdEmpl=?",
                             DbParams{DbValue(idEmplCert_)});
    if (rs) {
        RsCloser cierra(rs);
        if (!rs->Eof()) {
            nombre = GetField((*rs)["Nombre"]).Str();
            sr = GetField((*rs)["Sr"]).Str();
            rut = static_cast<int32_t>(Val(GetField((*rs)["RUT"]).Str()));
        }
    }
    p.BuffEnc = EncabezadoCertif(EmpresaActual.RazonSoc, sr, nombre, rut, Utf8(cb_Ano->currentText()));
    p.Obs = PieCertif(EmpresaActual.NomRep, EmpresaActual.RutRep);
    std::vector<int32_t> anchos(size_t(Grid->Cols()));
    std::vector<std::string> totales(size_t(Grid->Cols()));
    for (int32_t c = 0; c < Grid->Cols(); ++c) {
        anchos[size_t(c)] = Grid->ColWidth(c);
        totales[size_t(c)] = GridTot->TextMatrix(0, c);
    }
    p.SetColWi(anchos);
    p.SetTotal(totales);
    p.NTotLines = 1;
}

void FrmCertifSueldos::bt_Prt_Click() {
    // Nothing is printed without a certified employee, or when column 0 of the first data row is
    // blank.
    if (idEmplCert_ < 1 || TrimBlanks(Grid->TextMatrix(kCsFilasFijas, 0)).empty()) return;
    // Any nonzero answer from the printer choice ends here without printing.
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    // The printer's orientation is saved, forced to landscape for the certificate, and then
    // restored.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Landscape);
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
    // The printer setup from gPrtFlxGrid is shared, so the certificate's header paragraph and
    // signature block are cleared once printing ends.
    gPrtFlxGrid().BuffEnc.clear();
    gPrtFlxGrid().Obs.clear();
}

}  // namespace qsr
