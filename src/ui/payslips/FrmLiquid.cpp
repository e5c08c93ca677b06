// The reduced payslip window (see FrmLiquid.h): its controls drawn from the
// form, the filling, printing, the PDF, the print set-up and the batch.
#include "ui/payslips/FrmLiquid.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "payroll/PayrollContext.h"
#include "payslips/LiqLote.h"
#include "services/CorreoLiq.h"
#include "services/FormToPdf.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "grid/UiColors.h"
#include "ui/payslips/FrmLiqGrid.h"

namespace qsr {

namespace {

constexpr const char* kCaptionLiquid = "Liquidación";
// The origin tag handed to ArmaLiquid with each build.
constexpr const char* kOrigen = "FrmLiquid";

// Converts a design measure in twips to pixels, rounded to the nearest pixel; every position in
// this window is given in twips.
int PxLiquid(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Every button is 315 twips high. autoDefault is off, so Enter does not press the button that has
// the focus.
QPushButton* BotonLiquid(QWidget* parent, const char* nombre, const char* texto, int left, int top, int width) {
    auto* b = new QPushButton(QString::fromUtf8(texto), parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setGeometry(PxLiquid(left), PxLiquid(top), PxLiquid(width), PxLiquid(315));
    return b;
}

// Maps the design's alignment code to a label alignment: 1 right, 2 centred, anything else left,
// always with top alignment. E.g. 2 gives AlignHCenter | AlignTop.
Qt::Alignment Alineacion(int16_t a) {
    const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

}  // namespace

// The controls must exist before Form_Load, which sets their visibility. The two-per-page box is
// set before any print can read it.
FrmLiquid::FrmLiquid(QWidget* parent, int16_t modo, bool lote, bool doble)
    : QDialog(parent), Modo(modo), bPrtAll_(lote) {
    setObjectName(QStringLiteral("FrmLiquid"));
    setWindowTitle(QString::fromUtf8(kCaptionLiquid));
    setFixedSize(PxLiquid(kAnchoLiquid), PxLiquid(kAltoLiquid));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    CreaControles();
    Ck_Copia->setChecked(doble);
    Form_Load();
}

FrmLiquid::~FrmLiquid() = default;

// Positions come from the design in twips. Closing goes through close(), so done() records the
// payslip shown.
void FrmLiquid::CreaControles() {
    Bt_PrtSetup = BotonLiquid(this, "Bt_PrtSetup", "Impresora...", 5280, 240, 1155);
    Ck_Copia = new QCheckBox(QString::fromUtf8("2 x página"), this);
    Ck_Copia->setObjectName(QStringLiteral("Ck_Copia"));
    Ck_Copia->setGeometry(PxLiquid(900), PxLiquid(6840), PxLiquid(1095), PxLiquid(315));
    Bt_Print = BotonLiquid(this, "Bt_Print", "Imprimir", 2280, 6840, 1275);
    Bt_GenPdf = BotonLiquid(this, "Bt_GenPdf", "Generar PDF", 4860, 6840, 1275);
    Bt_Close = BotonLiquid(this, "Bt_Close", "Cerrar", 7620, 6840, 1335);
    connect(Bt_PrtSetup, &QPushButton::clicked, this, [this] { Bt_PrtSetup_Click(); });
    connect(Bt_Print, &QPushButton::clicked, this, [this] { Bt_Print_Click(); });
    connect(Bt_GenPdf, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_GenPdf_Click(); }); });
    connect(Bt_Close, &QPushButton::clicked, this, [this] { close(); });
}

// The design is read once and given its header (the company data and the logo) before the view is
// built from it. Printing and the PDF stay disabled until a payslip is filled.
void FrmLiquid::Form_Load() {
    diseno_ = DisenoLiquid();
    EncabezadoLiquid(diseno_, Payroll(), LeeLogo());
    CreaVista();
    Muestra(diseno_);
    // Only modo 2 (FEdit) prints from the window; FView (modo 3) and the batch do not show the
    // button.
    Bt_Print->setVisible(Modo == 2);
    Bt_Close->setVisible(!bPrtAll_);
    EnabPrt(false);
}

void FrmLiquid::EnabPrt(bool bEnab) {
    Bt_Print->setEnabled(bEnab);
    Bt_GenPdf->setEnabled(bEnab);
}

// The company's logo for a header type that shows one; a file missing or
// unreadable is told and leaves the header with the company's data.
PagePicturePtr FrmLiquid::LeeLogo() {
    const EmpConfigRecord& o = Payroll().opciones;
    // Only header types 1 to 3 carry a logo; any other type returns no picture and gives no
    // warning.
    if (o.TipoEncab < 1 || o.TipoEncab > 3) return nullptr;
    const std::string ruta = (std::filesystem::path(LogosDir) / TrimBlanks(o.LogoEmpresa)).string();
    std::error_code ec;
    if (TrimBlanks(o.LogoEmpresa).empty() || !std::filesystem::is_regular_file(ruta, ec)) {
        Informa({TipoAviso::Advertencia, "No se encontró el archivo que contiene el logo de la empresa.\r\n" + ruta});
        return nullptr;
    }
    // The file's content decides whether it can be read, whatever its extension.
    QImageReader lector(QStr(ruta));
    const QImage img = lector.read();
    if (img.isNull()) {
        Informa({TipoAviso::Advertencia, ruta + "\r\nImagen no válida: " + Utf8(lector.errorString())});
        return nullptr;
    }
    // Whatever the file's format, the logo is kept as PNG bytes.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto p = std::make_shared<PagePicture>();
    p->bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Its size is stored in twips: the pixel size times kTwipsPerPixel.
    p->width = img.width() * kTwipsPerPixel;
    p->height = img.height() * kTwipsPerPixel;
    return p;
}

// Builds one widget per design control, in the design's order, so that Muestra can match the two
// by index. A control's container is the index of an earlier control, whose widget must already be
// in vista_.
void FrmLiquid::CreaVista() {
    vista_.clear();
    for (const PrtFormCtl& c : diseno_.controls) {
        QWidget* padre = c.container >= 0 ? vista_[static_cast<std::size_t>(c.container)] : this;
        QWidget* w = nullptr;
        if (c.kind == "frame") {
            auto* fr = new QFrame(padre);
            fr->setFrameShape(QFrame::Box);
            fr->setFrameShadow(QFrame::Plain);
            w = fr;
        } else if (c.kind == "line") {
            auto* fr = new QFrame(padre);
            fr->setFrameShape(c.y1 == c.y2 ? QFrame::HLine : QFrame::VLine);
            fr->setFrameShadow(QFrame::Plain);
            w = fr;
        } else {
            auto* l = new QLabel(padre);
            // Only plain labels without autoSize wrap their text.
            l->setWordWrap(c.kind == "label" && !c.autoSize);
            l->setScaledContents(c.kind == "picturebox");
            w = l;
        }
        w->setObjectName(QStr(c.name));
        QFont f(QStr(c.fontName));
        f.setPointSizeF(c.fontSize);
        f.setBold(c.fontBold);
        w->setFont(f);
        vista_.push_back(w);
    }
    // The commands stay above the page.
    for (QWidget* b : std::initializer_list<QWidget*>{Bt_PrtSetup, Ck_Copia, Bt_Print, Bt_GenPdf, Bt_Close}) b->raise();
}

// Applies a form's geometry, text, pictures, tooltips and visibility to the view by index, up to
// the shorter of the two lists. The design itself and a filled payslip's form both pass through
// here.
void FrmLiquid::Muestra(const PrtFormDesc& form) {
    const std::size_t n = std::min(form.controls.size(), vista_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const PrtFormCtl& c = form.controls[i];
        QWidget* w = vista_[i];
        if (c.kind == "line") {
            const bool horizontal = c.y1 == c.y2;
            // A line becomes a strip 3 pixels thick, centred on its coordinate and at least 1
            // pixel long.
            w->setGeometry(horizontal ? QRect(PxLiquid(c.left), PxLiquid(c.y1) - 1, std::max(1, PxLiquid(c.width)), 3)
                                      : QRect(PxLiquid(c.x1) - 1, PxLiquid(c.top), 3, std::max(1, PxLiquid(c.height))));
        } else {
            w->setGeometry(PxLiquid(c.left), PxLiquid(c.top), PxLiquid(c.width), PxLiquid(c.height));
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (c.kind == "picturebox") {
                QPixmap pm;
                // With no picture, the empty pixmap clears the one shown before.
                if (c.picture) pm.loadFromData(reinterpret_cast<const uchar*>(c.picture->bytes.data()),
                                               static_cast<uint>(c.picture->bytes.size()));
                l->setPixmap(pm);
            } else {
                l->setText(QStr(c.text));
                l->setAlignment(Alineacion(c.alignment));
            }
        }
        w->setToolTip(QStr(c.toolTip));
        w->setVisible(c.visible);
    }
}

// Builds the reduced payslip for the key and shows it. Returns whether the build succeeded; liq_
// is replaced only on success.
bool FrmLiquid::FillLiqForm(const RegLiquidacion& clave) {
    LiqReducida r = ArmaLiquid(Payroll(), clave, diseno_, kOrigen);
    const bool ok = r.ok;
    if (ok) {
        liq_ = std::move(r);
        Muestra(liq_.form);
        // A payslip whose store did not end well is shown as computed,
        // marked, and never issued as the month's: its store is told once
        // (in a batch, in the summary), with nothing held.
        if (!liq_.noGrabada.empty() && !bPrtAll_) Informa({TipoAviso::Advertencia, liq_.noGrabada});
    } else {
        // The lines of the last payslip stay, but nothing prints them as this one.
        liq_.ok = false;
        // A failure with no reason given stays silent here.
        if (!r.motivo.empty()) Informa({TipoAviso::Advertencia, r.motivo});
    }
    // The caption is marked while the payslip held in liq_ is one whose store did not end well.
    setWindowTitle(QString::fromUtf8(kCaptionLiquid) +
                   (liq_.noGrabada.empty() ? QString() : QString::fromUtf8(kMarcaNoGrabada)));
    // Print and PDF are enabled only for an issuable payslip.
    EnabPrt(liq_.Emitible());
    return ok;
}

void FrmLiquid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Built once, on the first showing; the hidden batch window is filled by ProcessLiqBatch
    // instead.
    if (mostrada_ || bPrtAll_) return;
    mostrada_ = true;
    RelojEspera r;
    FillLiqForm(clave_);
}

void FrmLiquid::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // A click on the page moves the focus to Close while Close is visible.
    if (Bt_Close->isVisible()) Bt_Close->setFocus();
}

void FrmLiquid::done(int r) {
    // The payslip shown becomes the program's current one.
    if (liq_.liq.idEmpl > 0) Payroll().gLiq = liq_.liq;
    QDialog::done(r);
}

bool FrmLiquid::Imprime() {
    // From the window the printer is asked for on every print. In a batch it is asked for only
    // until one is chosen; a non-zero SelPrinter result means the dialog was cancelled.
    if (!bPrtAll_ || !bPrinterOk_) {
        if (SelPrinter(false, false) != 0) return false;
        bPrinterOk_ = true;
    }
    // The page offsets are read on each print: 700 from the top and 400 from the left when the ini
    // gives none.
    const int32_t top = FrmLiqGrid::OffsetImpresion("Top", 700);
    const int32_t izq = FrmLiqGrid::OffsetImpresion("Left", 400);
    PageSurface& prt = Printer();
    ImprimeLiquid(liq_.form, prt, top, izq, Ck_Copia->isChecked());
    // In a batch each payslip (with its copy) has a page of its own.
    if (bPrtAll_)
        prt.NewPage();
    else
        prt.EndDoc();
    return true;
}

void FrmLiquid::Bt_Print_Click() {
    if (!liq_.Emitible()) return;
    RelojEspera r;
    Imprime();
}

void FrmLiquid::Bt_PrtSetup_Click() {
    // The program's printer only: the system's default printer stays.
    DlgPrintSetup(this);
}

// The company's payslip folder must exist or be creatable before any PDF; otherwise the error is
// shown and nothing is written.
void FrmLiquid::Bt_GenPdf_Click() {
    if (!liq_.Emitible()) return;
    const std::string carpeta = Payroll().empresa.DirLiquidaciones;
    const std::string error = CreaCarpetaLiq(carpeta);
    if (!error.empty()) {
        Informa({TipoAviso::Advertencia, carpeta + "\r\nError, " + error});
        return;
    }
    RelojEspera r;
    GenPdfLiq(true);
}

// Returns 0 when nothing was written (not issuable, folder error, replacement refused or render
// failure), 1 when written and 2 when written and mailed. A failed or skipped mail also returns 1.
int16_t FrmLiquid::GenPdfLiq(bool bShowMsg) {
    if (!liq_.Emitible()) return 0;
    PayrollContext& ctx = Payroll();
    const RegLiquidacion& l = liq_.liq;
    // A cost centre made only of dots gives no folder: the file never lands
    // outside the company's payslip folder.
    const std::string carpeta = CarpetaLiqPdf(ctx, l);
    const std::string error = CreaCarpetaLiq(carpeta);
    if (!error.empty()) {
        WriteLog("GenPdfLiq: no se pudo crear la carpeta " + carpeta + ": " + error);
        Informa({TipoAviso::Advertencia, "No se pudo crear la carpeta\r\n" + carpeta + "\r\nError, " + error});
        return 0;
    }
    // This form always takes the PDF name of a non-re-liquidation payslip.
    const std::string pdf = LiqPdfPath(ctx, l, false);
    // Asked from the window, a payslip PDF already there (the full form of
    // the same month, from the payslip grid) is replaced only on the clerk's word.
    if (!bGenPdf && FileExist(pdf) &&
        !Confirma("Ya existe el archivo\r\n" + pdf + "\r\n¿Desea reemplazarlo?", true, TipoAviso::Advertencia))
        return 0;
    if (FormToPdf(liq_.form, pdf, true, 400, 400, -1, -1, -1, ctx.opciones.PdfPassw) != 0) return 0;
    if (!bGenPdf) {
        if (Confirma("Se generó el archivo\r\n" + pdf + "\r\n¿Desea abrir la carpeta?", false, TipoAviso::Informacion))
            OpenFolder(ctx.empresa.DirLiquidaciones, false);
        return 1;
    }
    if (bSendMail && l.email.size() >= 6 && EnviaLiqMail(ctx, l, pdf, bShowMsg) == 0) {
        WriteLog("GenPdfLiq: Liquidación de " + FmtAnoMes(l.AnoMes, 0) + " enviada a " + l.Nombre + " al correo '" +
                 l.email + "'.");
        return 2;
    }
    return 1;
}

// Walks the employee-month list with the hidden window, filling each payslip and printing, writing
// and mailing it as asked. It ends with a summary unless the run is cancelled.
FrmLiquid::ResultadoLote FrmLiquid::ProcessLiqBatch() {
    ResultadoLote r;
    PayrollContext& ctx = Payroll();
    bPrinterOk_ = false;
    if (bGenPdf && !CarpetaLoteLista(ctx, "Error, ")) {
        r.cancelado = true;
        return r;
    }
    // The payslips whose store did not end well: never issued, and told in
    // the summary.
    NoGrabadasLote noGrabadas;
    const auto emite = [&](int32_t id, int32_t mes) {
        RegLiquidacion clave;
        clave.idEmpl = id;
        clave.AnoMes = mes;
        // Each batch payslip is built with bGrabar set.
        clave.bGrabar = true;
        const bool ok = FillLiqForm(clave);
        QCoreApplication::processEvents();
        // Returning true here lets the walk go on with the next employee-month.
        if (!ok) return true;  // told why; nothing printed, written or mailed
        if (!liq_.noGrabada.empty()) {
            noGrabadas.Agrega(liq_.noGrabada);
            return true;
        }
        ++r.total;
        if (bPrint) Imprime();
        if (bGenPdf) {
            // The mail service speaks up for the first payslips only.
            const int16_t res = GenPdfLiq(r.total < 4);
            // Mail is only tried on a written file, so res is 2 only when the PDF was generated
            // too.
            if (res >= 1) ++r.generadas;
            if (res == 2) ++r.enviadas;
        }
        // A cancelled printer dialog stops the batch: nothing more, no summary.
        return !bPrint || bPrinterOk_;
    };
    if (!RecorreLote(ctx, StidEmpl, anoMesLote_, NMeses, "ProcessLiqBatch", emite, r.empleados)) {
        r.cancelado = true;
        return r;
    }
    // All printed pages close as one print job.
    if (r.empleados > 0 && bPrint) Printer().EndDoc();

    r.noGrabadas = noGrabadas.Cuantas();
    // Each payslip left out and why, then the counts.
    const std::string resumen = "Total: " + std::to_string(r.total) + ", Generadas: " + std::to_string(r.generadas) +
                                ", Enviadas: " + std::to_string(r.enviadas) + noGrabadas.Cuenta() +
                                (r.noGrabadas > 0 ? "." : "");
    // With no PDF written there is no folder to offer, so only the summary is shown.
    if (r.generadas == 0) {
        Informa({TipoAviso::Informacion, noGrabadas.Lineas() + resumen});
    } else if (Confirma(noGrabadas.Lineas() + "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n" +
                            resumen,
                        false, TipoAviso::Informacion)) {
        OpenFolder(ctx.empresa.DirLiquidaciones, false);
    }
    return r;
}

// Shows the payslip of the shared record (employee, month, bGrabar and name) with its print
// button. It always returns 2.
int16_t FrmLiquid::FEdit(QWidget* parent) {
    FrmLiquid f(parent, 2, false, false);
    const RegLiquidacion& g = Payroll().gLiq;
    f.clave_.idEmpl = g.idEmpl;
    f.clave_.AnoMes = g.AnoMes;
    f.clave_.bGrabar = g.bGrabar;
    f.clave_.Nombre = g.Nombre;
    f.exec();
    return 2;
}

// The same payslip shown in modo 3: no print button, and bGrabar is left at RegLiquidacion's
// default.
int16_t FrmLiquid::FView(QWidget* parent) {
    FrmLiquid f(parent, 3, false, false);
    const RegLiquidacion& g = Payroll().gLiq;
    f.clave_.idEmpl = g.idEmpl;
    f.clave_.AnoMes = g.AnoMes;
    f.clave_.Nombre = g.Nombre;
    f.exec();
    return 2;
}

FrmLiquid::ResultadoLote FrmLiquid::FPrtAll(QWidget* parent, const std::string& StidEmpl, int32_t anoMes,
                                            int16_t NMeses, bool bDoble, bool bPrint, bool bGenPdf, bool bSendMail) {
    if (!bPrint && !bGenPdf) return {};  // mail needs the PDF
    // The hidden batch window, with two-per-page set from bDoble.
    FrmLiquid f(parent, 0, true, bDoble);
    f.StidEmpl = StidEmpl;
    f.anoMesLote_ = anoMes;
    f.NMeses = NMeses;
    f.bPrint = bPrint;
    f.bGenPdf = bGenPdf;
    // Mail is only asked together with the PDF it attaches.
    f.bSendMail = bGenPdf && bSendMail;
    const ResultadoLote r = f.ProcessLiqBatch();
    // The last payslip becomes the current one, at the month the batch began.
    if (f.liq_.liq.idEmpl > 0) {
        Payroll().gLiq = f.liq_.liq;
        Payroll().gLiq.AnoMes = anoMes;
    }
    return r;
}

}  // namespace qsr
