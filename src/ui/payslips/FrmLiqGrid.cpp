// The extended payslip window (see FrmLiqGrid.h): loading, the header by
// type, building and showing a payslip, printing, copying and the folder.
// The PDF, the mail and the batch run are in FrmLiqGridLote.cpp.
#include "ui/payslips/FrmLiqGrid.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <charconv>
#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/PrtFormQt.h"
#include "ui/PrtPrinter.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridScaled.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

constexpr const char* kCaptionLiqGrid = "Liquidación";

// The page in twips: the window's design size and the places of its parts.
constexpr int kAnchoVentana = 9000;
constexpr int kAltoVentana = 12600;
// Twip positions shared by the screen layout and by the footer placed under the rows.
constexpr int kIzq = 400;          // left edge of the page's content
constexpr int kAnchoPagina = 8300; // width of the rows
constexpr int kTopEncab = 540;
constexpr int kAltoEtiqueta = 250;
constexpr int kTopGrid = 2220;
constexpr int kAltoInfo = 900;
constexpr int kLogoAncho = 2400;
constexpr int kLogoAlto = 960;
constexpr int kLogoDIzq = 6300;
constexpr int kFirmaAncho = 2400;
constexpr int kFirmaAlto = 900;

// Twips to pixels, truncating; Tw goes back, so a round trip can lose the fraction that was
// dropped.
int PxLiqGrid(int twips) { return static_cast<int>(twips / kTwipsPerPixel); }
int Tw(int pixels) { return pixels * kTwipsPerPixel; }

// Places a widget with all four measures given in twips.
void Lugar(QWidget* w, int left, int top, int width, int height) { w->setGeometry(PxLiqGrid(left), PxLiqGrid(top), PxLiqGrid(width), PxLiqGrid(height)); }

template <class T>
T* Control(QWidget* parent, const char* nombre) {
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// Labels on the page use Arial at the given point size.
QLabel* EtiquetaLiqGrid(QWidget* parent, const char* nombre, double puntos, bool negrita = false) {
    auto* l = Control<QLabel>(parent, nombre);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

QFrame* Raya(QWidget* parent, const char* nombre) {
    auto* r = Control<QFrame>(parent, nombre);
    r->setFrameShape(QFrame::HLine);
    r->setFrameShadow(QFrame::Plain);
    r->setLineWidth(1);
    return r;
}

// The picture a label shows, as the page surface takes it, in the label's size.
PagePicturePtr FotoDe(const QLabel* l) {
    // No picture gives a null result, and callers then paint nothing.
    const QPixmap pm = l->pixmap(Qt::ReturnByValue);
    if (pm.isNull()) return nullptr;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The picture is stored as PNG bytes; its size is the label's, in twips, not the image's own.
    pm.save(&buf, "PNG");
    auto p = std::make_shared<PagePicture>();
    p->bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    p->width = Tw(l->width());
    p->height = Tw(l->height());
    return p;
}

std::string RutaLogo(const std::string& archivo) { return (std::filesystem::path(LogosDir) / archivo).string(); }

}  // namespace

// The dialog is not deleted on close so it can live on the stack; the controls are created before
// Form_Load fills them.
FrmLiqGrid::FrmLiqGrid(QWidget* parent, int16_t modo, bool lote) : QDialog(parent), Modo(modo), bPrtAll_(lote) {
    setObjectName(QStringLiteral("FrmLiqGrid"));
    setWindowTitle(QString::fromUtf8(kCaptionLiqGrid));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    setFont(f);
    resize(PxLiqGrid(kAnchoVentana), PxLiqGrid(kAltoVentana));
    CreaControles();
    Form_Load();
}

FrmLiqGrid::~FrmLiqGrid() = default;

void FrmLiqGrid::CreaControles() {
    // The command strip above the page.
    cb_Tipo = Control<QComboBox>(this, "cb_Tipo");
    Lugar(cb_Tipo, 120, 60, 1440, 360);
    Lb_nCopia = EtiquetaLiqGrid(this, "Lb_nCopia", 8.25);
    Lb_nCopia->setText(QStringLiteral("Número de copias:"));
    Lb_nCopia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lugar(Lb_nCopia, 1590, 60, 1560, 360);
    tx_nCopia = Control<QLineEdit>(this, "tx_nCopia");
    tx_nCopia->setText(QStringLiteral("1"));
    tx_nCopia->setAlignment(Qt::AlignRight);
    // Two characters with signed whole numbers: up to 99 copies, and a negative entry prints
    // nothing.
    tx_nCopia->setMaxLength(2);
    SetKeyFilter(tx_nCopia, KeyEnteroSigno);
    Lugar(tx_nCopia, 3180, 60, 420, 360);
    Bt_Print = Boton(this, "Bt_Print", "Imprimir");
    Lugar(Bt_Print, 3660, 40, 1000, 400);
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar");
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar para Excel"));
    Lugar(Bt_CopyExcel, 4710, 40, 900, 400);
    Bt_GenPdf = Boton(this, "Bt_GenPdf", "Generar PDF");
    Lugar(Bt_GenPdf, 5660, 40, 1150, 400);
    Bt_Folder = Boton(this, "Bt_Folder", "Abrir carpeta");
    Lugar(Bt_Folder, 6860, 40, 1150, 400);
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    Lugar(bt_Close, 8060, 40, 880, 400);

    // The company header.
    for (int i = 0; i < 4; ++i) {
        const std::string nombre = "Lb_Empresa_" + std::to_string(i);
        Lb_Empresa[static_cast<std::size_t>(i)] = EtiquetaLiqGrid(this, nombre.c_str(), i == 0 ? 10 : 9, i == 0);
        Lugar(Lb_Empresa[static_cast<std::size_t>(i)], kIzq, kTopEncab + i * kAltoEtiqueta, 5400, kAltoEtiqueta);
    }
    Im_Logo = EtiquetaLiqGrid(this, "Im_Logo", 9);
    Lugar(Im_Logo, kIzq, kTopEncab, kLogoAncho, kLogoAlto);
    Im_LogoD = EtiquetaLiqGrid(this, "Im_LogoD", 9);
    Lugar(Im_LogoD, kLogoDIzq, kTopEncab, kLogoAncho, kLogoAlto);
    Line1_0 = Raya(this, "Line1_0");
    Lugar(Line1_0, kIzq, 1545, kAnchoPagina, 30);
    La_AnoMes = EtiquetaLiqGrid(this, "La_AnoMes", 11, true);
    Lugar(La_AnoMes, kIzq, 1680, 6000, 300);
    La_Hoy = EtiquetaLiqGrid(this, "La_Hoy", 9);
    La_Hoy->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lugar(La_Hoy, 6400, 1680, 2300, 300);
    La_Vaca = EtiquetaLiqGrid(this, "La_Vaca", 7);
    La_Vaca->setText(QString::fromUtf8("Vacaciones: días / hábiles"));
    La_Vaca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lugar(La_Vaca, 5700, 1980, 3000, 220);

    // The footer first, so that the notes box lies over it on the screen;
    // on paper and in the PDF it follows the last row.
    Lb_Recibi = EtiquetaLiqGrid(this, "Lb_Recibi", 9);
    Lb_Recibi->setWordWrap(true);
    Line1_9 = Raya(this, "Line1_9");
    La_EFirma[0] = EtiquetaLiqGrid(this, "La_EFirma_0", 9);
    La_EFirma[0]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    La_EFirma[1] = EtiquetaLiqGrid(this, "La_EFirma_1", 9);
    La_EFirma[1]->setText(QStringLiteral("Trabajador"));
    La_EFirma[1]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Im_Firma = EtiquetaLiqGrid(this, "Im_Firma", 9);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    QFont g(QStringLiteral("Arial"));
    g.setPointSizeF(8.25);
    Grid->setFont(g);
    Grid->SetLeft(kIzq);
    Grid->SetTop(kTopGrid);
    // The grid is 300 twips wider than the rows it holds.
    Grid->SetWidth(kAnchoPagina + 300);
    Grid->SetHeight(6000);
    tx_Info = Control<QPlainTextEdit>(this, "tx_Info");
    tx_Info->setReadOnly(true);
    tx_Info->setFont(g);

    // Where each control goes.
    for (QWidget* w : std::initializer_list<QWidget*>{Im_Logo, Im_LogoD, tx_Info, La_EFirma[1], La_Vaca, cb_Tipo,
                                                       Lb_nCopia, tx_nCopia})
        SetTag(w, "h");
    // Im_Firma's tag is read back in Imprime, where "1" lets the signature print; Firma sets it to
    // "h" when there is none. Logo sets a logo's tag to "0" once its picture loads, which
    // PintaLogo checks.
    for (QWidget* w : std::initializer_list<QWidget*>{Lb_Recibi, Line1_9, La_EFirma[0], Im_Firma}) SetTag(w, "1");

    // activated fires only on a user's choice, so selecting a type from code does not rebuild the
    // payslip.
    connect(cb_Tipo, qOverload<int>(&QComboBox::activated), this, [this](int) { cb_Tipo_Click(); });
    connect(Bt_Print, &QPushButton::clicked, this, [this] { Bt_Print_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    // PDF errors are reported through MuestraError.
    connect(Bt_GenPdf, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_GenPdf_Click(); }); });
    connect(Bt_Folder, &QPushButton::clicked, this, [this] { Bt_Folder_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { bt_Close_Click(); });
    Grid->OnKeyDown = [this](int32_t k, int32_t s) { Grid_KeyDown(k, s); };
}

void FrmLiqGrid::Form_Load() {
    const EmpresaActualRecord& e = Payroll().empresa;
    const EmpConfigRecord& o = Payroll().opciones;
    Lb_Empresa[0]->setText(QStr(e.RazonSoc));
    Lb_Empresa[1]->setText(QStr(e.Direccion));
    const std::string comuna = TrimBlanks(e.Comuna), ciudad = TrimBlanks(e.Ciudad);
    // Commune and city are joined with ", " only when both are present; otherwise whichever is set
    // is shown on its own.
    Lb_Empresa[2]->setText(QStr(!comuna.empty() && !ciudad.empty() ? comuna + ", " + ciudad : comuna + ciudad));
    Lb_Empresa[3]->setText(QStr("RUT: " + FmtRut(e.Rut)));

    Im_Logo->hide();
    Im_LogoD->hide();
    // The right logo's design width is kept before Logo may widen the box, since the widening is
    // measured against it.
    anchoLogoD_ = Tw(Im_LogoD->width());
    CbAddItem(cb_Tipo, "Normal", kLiqNormal, false);
    CbAddItem(cb_Tipo, "Sin Reliquid.", kLiqSinReliq, false);
    CbAddItem(cb_Tipo, "Reliquidación", kLiqReliquidacion, false);
    // No type is chosen until SetLiq or the first show picks one.
    cb_Tipo->setCurrentIndex(-1);

    tipoEncab_ = o.TipoEncab;
    Logo(tipoEncab_);
    Firma();
    // The print button is shown only in mode 2, the close button only outside a batch, and
    // printing stays off until a payslip is built.
    Bt_Print->setVisible(Modo == 2);
    bt_Close->setVisible(!bPrtAll_);
    EnabPrt(false);
    Form_Resize();
}

void FrmLiqGrid::Logo(int16_t tipo) {
    const std::string archivo = TrimBlanks(Payroll().opciones.LogoEmpresa);
    const std::string ruta = RutaLogo(archivo);
    // Type 1 puts the logo in place of the company lines and the rule; if the picture does not
    // fit, nothing changes and nothing is reported.
    if (tipo == 1) {
        if (FitPicture(Im_Logo, ruta, kLogoAncho, kLogoAlto, true, true) == 0) {
            Im_Logo->show();
            SetTag(Im_Logo, "0");
            for (QLabel* l : Lb_Empresa) l->hide();
            Line1_0->hide();
        }
    } else if (tipo == 2) {
        if (archivo.empty() || !std::filesystem::is_regular_file(ruta)) {
            Informa({TipoAviso::Advertencia, "El archivo de logo no fue encontrado.\r\n" + ruta});
            return;
        }
        // The logo keeps the box's height; the box widens to the left, its
        // right edge where the design put it.
        QImageReader lector(QStr(ruta));
        const QSize natural = lector.size();
        if (!natural.isValid() || natural.height() <= 0) {
            Informa({TipoAviso::Advertencia, ruta + "\r\nError 481, Imagen no válida: " + Utf8(lector.errorString())});
            return;
        }
        const int alto = Tw(Im_LogoD->height());
        // Width follows the image's proportions at the box height, plus 10: a 600 by 200 image in
        // a 960-twip box gives 2880 + 10 = 2890.
        const int ancho = static_cast<int>(std::lround(static_cast<double>(natural.width()) * alto / natural.height())) + 10;
        // The left edge moves left by the extra width (2890 - 2400 = 490 in that example), so the
        // right edge stays where the design put it.
        const int izq = Tw(Im_LogoD->x()) - (ancho - anchoLogoD_);
        Lugar(Im_LogoD, izq, Tw(Im_LogoD->y()), ancho, alto);
        if (FitPicture(Im_LogoD, ruta, static_cast<float>(ancho), static_cast<float>(alto), true, true) == 0) {
            // After fitting, the label is moved so its right edge sits again at izq + ancho.
            Im_LogoD->move(PxLiqGrid(izq + ancho) - Im_LogoD->width(), Im_LogoD->y());
            Im_LogoD->show();
            SetTag(Im_LogoD, "0");
        }
    } else if (tipo == 3) {
        if (archivo.empty() || !std::filesystem::is_regular_file(ruta)) {
            Informa({TipoAviso::Advertencia, "El archivo de logo no fue encontrado."});
            return;
        }
        if (FitPicture(Im_Logo, ruta, kLogoAncho, kLogoAlto, true, true) == 0) {
            Im_Logo->show();
            SetTag(Im_Logo, "0");
            for (QLabel* l : Lb_Empresa) {
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                l->show();
                l->move(width() - l->width() - PxLiqGrid(400), l->y());
            }
            Line1_0->hide();
            La_Hoy->move(width() - La_Hoy->width() - PxLiqGrid(400), La_Hoy->y());
        }
    }
}

void FrmLiqGrid::Firma() {
    const EmpConfigRecord& o = Payroll().opciones;
    const std::string archivo = TrimBlanks(o.FirmaArchivo);
    // A signature needs both the PDF signature option and a file name.
    if (!o.FirmaPdf || archivo.empty()) {
        SetTag(Im_Firma, "h");
        return;
    }
    // Default place 1200 twips in and 7000 below the grid's top; positive FirmaX and FirmaY, in
    // twips, override each coordinate.
    Lugar(Im_Firma, 1200, kTopGrid + 7000, kFirmaAncho, kFirmaAlto);
    if (FitPicture(Im_Firma, RutaLogo(archivo), kFirmaAncho, kFirmaAlto, true, true) == 0) {
        if (o.FirmaX > 0) Im_Firma->move(PxLiqGrid(static_cast<int>(o.FirmaX)), Im_Firma->y());
        if (o.FirmaY > 0) Im_Firma->move(Im_Firma->x(), PxLiqGrid(static_cast<int>(o.FirmaY)));
    } else {
        SetTag(Im_Firma, "h");
    }
    // Whether or not it loaded, the signature stays off the screen.
    Im_Firma->hide();
}

void FrmLiqGrid::Form_Resize() {
    // The rows take the window's height; the notes go under them and the
    // footer just below the rows' foot (on the screen under the notes).
    const int alto = Tw(height());
    // Example: 12600 twips of height with a 300-twip caption leaves 12600 - 2220 - 300 - 900 - 120
    // = 9060 for the rows; the result never goes below 1500.
    const int altoGrid = std::max(1500, alto - kTopGrid - QelEnv.CaptionHeight - kAltoInfo - 120);
    Grid->SetLeft(kIzq);
    Grid->SetTop(kTopGrid);
    Grid->SetWidth(kAnchoPagina + 300);
    Grid->SetHeight(altoGrid);
    const int pie = kTopGrid + altoGrid;
    Lugar(tx_Info, kIzq, pie + 60, kAnchoPagina, kAltoInfo);
    Lugar(Lb_Recibi, kIzq, pie + 240, kAnchoPagina, 480);
    Lugar(Line1_9, 4600, pie + 1500, 3700, 30);
    Lugar(La_EFirma[0], 4600, pie + 1560, 3700, 250);
    Lugar(La_EFirma[1], 4600, pie + 1810, 3700, 250);
    const EmpConfigRecord& o = Payroll().opciones;
    // Without a set FirmaY, the signature follows the rows' foot.
    if (o.FirmaY <= 0) Im_Firma->move(Im_Firma->x(), PxLiqGrid(pie + 600));
    // Brought to the front so the notes cover the footer labels that share their space on the
    // screen.
    tx_Info->raise();
}

void FrmLiqGrid::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void FrmLiqGrid::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Im_Firma->hide();  // the signature is never on the screen
    // The payslip is built on the first show only, and never in a batch.
    if (mostrada_ || bPrtAll_) return;
    mostrada_ = true;
    RelojEspera r;
    Form_Resize();
    // Selecting from code does not fire activated, so Construye is called right after.
    CbSelData(cb_Tipo, bReliq_ ? kLiqReliquidacion : kLiqNormal);
    Construye();
}

void FrmLiqGrid::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    // A click on the page moves focus to the close button while it is visible.
    if (bt_Close->isVisible()) bt_Close->setFocus();
}

void FrmLiqGrid::done(int r) {
    // The payslip last shown becomes the program's current one.
    if (doc_.liq.idEmpl > 0) Payroll().gLiq = doc_.liq;
    QDialog::done(r);
}

void FrmLiqGrid::SetLiq(int32_t idEmpl, int32_t anoMes, bool bReliq) {
    // The key is reset before employee and month are set and is marked to be stored; the payslip
    // is built later, on the first show.
    clave_ = RegLiquidacion{};
    clave_.idEmpl = idEmpl;
    clave_.AnoMes = anoMes;
    clave_.bGrabar = true;
    bReliq_ = bReliq;
    CbSelData(cb_Tipo, bReliq ? kLiqReliquidacion : kLiqNormal);
}

void FrmLiqGrid::cb_Tipo_Click() {
    RelojEspera r;
    Construye();
}

void FrmLiqGrid::Construye() {
    PayrollContext& ctx = Payroll();
    // With no type chosen the payslip is built as Normal.
    const int32_t tipo = CbGetData(cb_Tipo, kLiqNormal);
    bReliq_ = tipo == kLiqReliquidacion;
    // The liquidation's third argument is false only for "Sin Reliquid.".
    DocLiq d = bReliq_ ? FillReliquidacion(ctx, clave_) : FillLiquidacion(ctx, clave_, tipo != kLiqSinReliq, "FrmLiqGrid");
    if (d.ok) {
        doc_ = std::move(d);
        Muestra(doc_);
        // A payslip whose store did not end well is shown as computed, marked,
        // and never issued as the month's: its store is told once (in a
        // batch, in the summary).
        if (!doc_.noGrabada.empty() && !bPrtAll_) Informa({TipoAviso::Advertencia, doc_.noGrabada});
    } else {
        // The rows of the last payslip stay, but nothing prints, copies or
        // renders them as this one.
        doc_.ok = false;
        if (!d.motivo.empty()) Informa({TipoAviso::Advertencia, d.motivo});
    }
    // The caption gets the not-stored mark whenever the kept document has a failed-store message.
    setWindowTitle(QString::fromUtf8(kCaptionLiqGrid) +
                   (doc_.noGrabada.empty() ? QString() : QString::fromUtf8(kMarcaNoGrabada)));
    // Printing, copying and PDF follow whether the kept document may be issued.
    EnabPrt(doc_.Emitible());
}

void FrmLiqGrid::EnabPrt(bool bEnab) {
    Bt_Print->setEnabled(bEnab);
    Bt_CopyExcel->setEnabled(bEnab);
    Bt_GenPdf->setEnabled(bEnab);
}

void FrmLiqGrid::Muestra(const DocLiq& d) {
    GridModel& g = *Grid;
    // Redraw is off while the rows are rebuilt and on again at the end.
    g.SetRedraw(false);
    g.SetRows(1);
    g.SetCols(4);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    GridAlign(g, false);
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, kLiqGridColW[c]);
    // The hidden-column heading and the fourth cell of each row carry the format codes.
    g.SetTextMatrix(0, 3, kLiqGridFmtCaption);
    g.SetColAlignment(1, kAlignRightCenter);
    g.SetRows(static_cast<int32_t>(d.filas.size()) + 1);
    for (std::size_t i = 0; i < d.filas.size(); ++i) {
        const auto r = static_cast<int32_t>(i + 1);
        const LiqGridRow& f = d.filas[i];
        g.SetTextMatrix(r, 0, f.label);
        g.SetTextMatrix(r, 1, f.value);
        g.SetTextMatrix(r, 2, f.kind);
        g.SetTextMatrix(r, 3, f.fmt);
        // The first character of each row's format code selects its cell styling.
        GridFmtCells(g, r, f.fmt.substr(0, 1), 0xFF0000, 0, -1);
    }
    // The heading row gets height zero, so it is never seen.
    g.SetRowHeight(0, 0);
    g.SetTopRow(1);
    g.SetRedraw(true);
    La_AnoMes->setText(QStr(d.titulo));
    La_Hoy->setText(QStr(d.fecha));
    Lb_Recibi->setText(QStr(d.textoRecibi));
    La_EFirma[0]->setText(QStr(d.firma));
    tx_Info->setPlainText(QStr(d.notas));
}

int32_t FrmLiqGrid::OffsetImpresion(const char* clave, int32_t porDefecto) {
    const std::string v = TrimBlanks(ReadIni(IniFile, "Config", clave, std::to_string(porDefecto)));
    int32_t n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // An empty value, a non-number or trailing characters give the default: "650" gives 650, "65x"
    // gives the default.
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return porDefecto;
    return n;
}

void FrmLiqGrid::PintaLogo() {
    PageSurface& prt = Printer();
    // Types 1 and 3 paint the left logo 400 twips in; type 2 paints the right one 1000 twips from
    // the page's right edge, 8 twips larger each way; each only when its tag says it loaded.
    if ((tipoEncab_ == 1 || tipoEncab_ == 3) && Tag(Im_Logo) == "0") {
        if (const PagePicturePtr p = FotoDe(Im_Logo))
            prt.PaintPicture(*p, 400, prt.CurrentY() + 400, p->width, p->height);
    } else if (tipoEncab_ == 2 && Tag(Im_LogoD) == "0") {
        if (const PagePicturePtr p = FotoDe(Im_LogoD))
            prt.PaintPicture(*p, prt.Width() - p->width - 1000, prt.CurrentY() + 400, p->width + 8, p->height + 8);
    }
}

bool FrmLiqGrid::Imprime() {
    // A single print always asks for the printer; a batch asks once and reuses it.
    if (!bPrtAll_ || !bPrinterOk_) {
        if (SelPrinter(false, false) != 0) return false;
        bPrinterOk_ = true;
    }
    // The copy count is parsed as a number and truncated to a whole number.
    const int32_t n = static_cast<int32_t>(ValDbl(Utf8(tx_nCopia->text())));
    // Zero warns and a negative count does nothing, yet both still return true; false means only
    // that no printer was chosen.
    if (n == 0) {
        Informa({TipoAviso::Advertencia, "Debe indicar nº de copia para imprimir"});
        return true;
    }
    if (n < 0) return true;
    const int32_t top = OffsetImpresion("Top", 700);
    const int32_t izq = OffsetImpresion("Left", 400);
    // These four controls are hidden for the print and then given back their earlier visibility.
    QWidget* ocultos[] = {tx_nCopia, Lb_nCopia, La_AnoMes, La_Vaca};
    bool visibles[4];
    for (int i = 0; i < 4; ++i) {
        visibles[i] = !ocultos[i]->isHidden();
        ocultos[i]->hide();
    }
    // The receipt text prints only for a re-liquidation or when the net pay is at least 1.
    const std::string recibo = doc_.reliq || doc_.liq.Liquido >= 1 ? doc_.textoRecibi : std::string();
    const PagePicturePtr firma = Tag(Im_Firma) == "1" ? FotoDe(Im_Firma) : nullptr;
    const EmpConfigRecord& o = Payroll().opciones;
    PageSurface& prt = Printer();
    for (int32_t copia = 1; copia <= n; ++copia) {
        PintaLogo();
        int32_t x = 0;
        int32_t y = PrtForm(this, x, false, top, izq, &prt);
        std::vector<int32_t> anchos;
        PrtGridScaled(prt, *Grid, doc_.titulo, y, x, false, anchos, false, 2, recibo, doc_.firma, 0, 2, true, "Arial",
                      -1, firma.get(), o.FirmaX, o.FirmaY);
        // Copies are separated by new pages; a single print ends the document after the last copy,
        // while in a batch every copy ends with a new page and the document stays open.
        if (copia < n || bPrtAll_)
            prt.NewPage();
        else
            prt.EndDoc();
    }
    for (int i = 0; i < 4; ++i) ocultos[i]->setVisible(visibles[i]);
    return true;
}

void FrmLiqGrid::Bt_Print_Click() {
    if (!doc_.Emitible()) return;
    RelojEspera r;
    Imprime();
}

void FrmLiqGrid::Bt_CopyExcel_Click() {
    if (!doc_.Emitible()) return;
    // Title lines: company name, RUT line, a blank line, then the period heading.
    const std::string titulo = Utf8(Lb_Empresa[0]->text()) + "\r\n" + Utf8(Lb_Empresa[3]->text()) + "\r\n\r\n" +
                               Utf8(La_AnoMes->text());
    GridToClip(*Grid, titulo, false, false);
}

void FrmLiqGrid::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled()) Bt_CopyExcel_Click();
}

void FrmLiqGrid::Bt_Folder_Click() {
    RelojEspera r;
    // Opens the company's payslips folder.
    OpenFolder(Payroll().empresa.DirLiquidaciones, false);
}

void FrmLiqGrid::bt_Close_Click() { close(); }

int16_t FrmLiqGrid::FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes, bool bReliq) {
    // Mode 2, not a batch: the print and close buttons both show. The result is always 2.
    FrmLiqGrid f(parent, 2, false);
    f.SetLiq(idEmpl, anoMes, bReliq);
    f.exec();
    return 2;
}

}  // namespace qsr
