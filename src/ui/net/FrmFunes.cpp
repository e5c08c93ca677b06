// The FUN processing window (see FrmFunes.h).
#include "ui/net/FrmFunes.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/UiColors.h"
#include "net/xdata/ImagenFun.h"
#include "net/xdata/ProcesoFunes.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/FrmReporte.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// Colours as RGB(r, g, b) in the grid's red-low order.
constexpr uint32_t kVerdeClaro = 0xC0FFC0u;     // RGB(192, 255, 192)
constexpr uint32_t kAmarilloClaro = 0x80FFFFu;  // RGB(255, 255, 128)
constexpr uint32_t kRojoClaro = 0xE6E8FDu;      // RGB(253, 232, 230)

// Grid columns in display order. The last four (kCodCausa, kLibre, kEstadoNum, kIndice) get zero
// width in CreaControles, so they stay hidden. kEstadoNum holds the numeric state that the edit
// handlers compare against. kIndice holds the FUN's position in funes_. kNumCols is the column
// count.
enum Col : int32_t {
    kRut = 0, kEmpleado, kFolio, kMotivo, kPorc, kUF, kPesos, kIsapre, kEstado, kCausa, kImagen,
    kCodCausa, kLibre, kEstadoNum, kIndice, kNumCols
};

const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                              "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Entry 0 is a heading and is the item selected by default. Entries 1 to 9 are stored in cb_Motivo
// with their own index as data. The list only informs the clerk; nothing reads it back.
const char* const kMotivos[] = {
    "Lista de Motivos posibles.",
    "1. Suscripción de Contrato",
    "2. Termino por parte de la Isapre",
    "3. Situaciones Especiales",
    "4. Sustitución, adición o eliminación de Empleador. Cambio situación laboral o previsional del cotizante",
    "5. Cambio de fecha para contabilizar periodos anuales",
    "6. Variación del precio por cambiar tramo de edad",
    "7. Cambio en el número o modificación del tipo de beneficiario",
    "8. Modificación de la cotización pactada",
    "9. Cambio de plan",
};

// The small download arrow of the image column.
GridPicturePtr FlechaDescarga() {
    // The static is built once, on the first call, and every row that shows an image shares the
    // same picture.
    static GridPicturePtr p = [] {
        QPixmap px(16, 16);
        px.fill(Qt::transparent);
        QPainter g(&px);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 102, 204));
        g.drawRect(6, 1, 4, 7);
        const QPoint punta[] = {QPoint(2, 8), QPoint(14, 8), QPoint(8, 14)};
        g.drawPolygon(punta, 3);
        g.end();
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        px.save(&buf, "PNG");
        auto pic = std::make_shared<GridPicture>();
        pic->bytes.assign(b.constData(), static_cast<size_t>(b.size()));
        // The grid measures pictures in twips, so the 16-pixel PNG is sized as 16 × kTwipsPerPixel
        // each way.
        pic->width = 16 * kTwipsPerPixel;
        pic->height = 16 * kTwipsPerPixel;
        return GridPicturePtr(pic);
    }();
    return p;
}

// The state texts are refreshed with xdtEstadoTexto before EstadosFun is read. Only states 1 to 3
// have a text; any other value, such as a Decision of 0, shows an empty cell.
std::string TextoEstado(int32_t i) {
    xdtEstadoTexto();
    return i >= 1 && i <= 3 ? EstadosFun[static_cast<size_t>(i)].texto : std::string();
}

}  // namespace

FrmFunes::FrmFunes(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmFunes"));
    setWindowTitle(QStringLiteral("Procesar FUNes"));
    carpeta_ = CarpetaFunes();
    CreaControles();
}

FrmFunes::~FrmFunes() = default;

// The window always returns 2, whatever the clerk did, because it stores its own work.
int16_t FrmFunes::FEdit(QWidget* parent) {
    FrmFunes f(parent);
    f.exec();
    return 2;
}

void FrmFunes::CreaControles() {
    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto combo = [&](const char* nombre, const char* etiqueta) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        arriba->addWidget(new QLabel(QString::fromUtf8(etiqueta), this));
        arriba->addWidget(c);
        return c;
    };
    cb_Mes = combo("cb_Mes", "Mes:");
    cb_Ano = combo("cb_Ano", "Año:");
    Cb_CCosto = combo("Cb_CCosto", "C. Costo:");
    bt_Buscar = new QPushButton(QStringLiteral("Buscar"), this);
    bt_Buscar->setObjectName(QStringLiteral("bt_Buscar"));
    arriba->addWidget(bt_Buscar);
    arriba->addStretch();
    v->addLayout(arriba);

    // The working month is yyyymm: /100 gives the year and %100 the month. The year list covers
    // five years, from three before the working year to one after it.
    const int32_t mesTrabajo = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes : AnoMesDe(Today());
    for (int32_t m = 1; m <= 12; ++m) CbAddItem(cb_Mes, kMeses[m - 1], m, m == mesTrabajo % 100);
    for (int32_t a = mesTrabajo / 100 - 3; a <= mesTrabajo / 100 + 1; ++a)
        CbAddItem(cb_Ano, std::to_string(a), a, a == mesTrabajo / 100);
    FillCbCCosto(Cb_CCosto, true);

    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridModel& g = Grid->FlxGrid();
    g.SetCols(kNumCols);
    g.SetRows(2);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    struct Columna {
        const char* titulo;
        int32_t ancho;
        int16_t alineacion;  // 7 right, 1 left, 4 centre
    } cols[] = {{"RUT", 1000, 7},     {"Empleado", 2900, 1}, {"Folio", 1000, 7}, {"Motivo", 700, 4},
                {"Cot %", 800, 7},    {"Cot UF", 800, 7},    {"Cot $", 1000, 7}, {"Isapre", 1600, 1},
                {"Estado", 1000, 1},  {"Causa", 2000, 1},    {"Imagen", 700, 4}, {"", 0, 1},
                {"", 0, 1},           {"", 0, 1},            {"", 0, 1}};
    // Each visible column gets its title, its width in twips and its alignment, and every header
    // cell is centred (4). The zero-width columns still get an empty title.
    for (int32_t c = 0; c < kNumCols; ++c) {
        g.SetTextMatrix(0, c, cols[c].titulo);
        g.SetColWidth(c, cols[c].ancho);
        g.SetColAlignment(c, cols[c].alineacion);
        g.SetFixedAlignment(c, 4);
    }
    GridAlign(g, false);
    xdtEstadoTexto();
    // Estado is edited through a list of the three state texts, with the first one selected. Causa
    // offers the two causes with codes 1 and 3. Grid_AfterEdit maps the chosen text back to these
    // codes, so the texts here must match the ones it compares.
    for (int32_t i = 1; i <= 3; ++i) CbAddItem(Grid->ColList(kEstado), TextoEstado(i), i, i == 1);
    CbAddItem(Grid->ColCombo(kCausa), "Finiquitado", 1, false);
    CbAddItem(Grid->ColCombo(kCausa), "No existe en la empresa.", 3, false);
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& k) { Grid_BeforeEdit(r, c, k); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& x) { Grid_AfterEdit(r, c, t, x); };
    v->addWidget(Grid, 1);

    auto* abajo = new QHBoxLayout;
    auto boton = [&](const char* nombre, const char* texto, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        if (tip) b->setToolTip(QString::fromUtf8(tip));
        abajo->addWidget(b);
        return b;
    };
    bt_AcepFunes = boton("bt_AcepFunes", "Aceptar FUNes Pendientes...", "Cambiar estado de Pendiente a Aceptado");
    bt_Proc = boton("bt_Proc", "Procesar...", nullptr);
    bt_OpenDir = boton("bt_OpenDir", "Abrir Carpeta", "FUNes descargados");
    abajo->addWidget(new QLabel(QStringLiteral("Información:"), this));
    cb_Motivo = new QComboBox(this);
    cb_Motivo->setObjectName(QStringLiteral("cb_Motivo"));
    cb_Motivo->setToolTip(QStringLiteral("Sólo informativo"));
    for (int32_t i = 0; i < 10; ++i) CbAddItem(cb_Motivo, kMotivos[i], i, i == 0);
    abajo->addWidget(cb_Motivo, 1);
    bt_Close = boton("bt_Close", "Cerrar", nullptr);
    v->addLayout(abajo);
    // Both buttons stay off until a search has loaded FUNs. LoadFunes then turns them on.
    bt_AcepFunes->setEnabled(false);
    bt_Proc->setEnabled(false);

    // The three actions that reach the portal or the grid run inside MuestraError. Opening the
    // folder and closing do not.
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { MuestraError([&] { bt_Buscar_Click(); }); });
    connect(bt_AcepFunes, &QPushButton::clicked, this, [this] { MuestraError([&] { bt_AcepFunes_Click(); }); });
    connect(bt_Proc, &QPushButton::clicked, this, [this] { MuestraError([&] { bt_Proc_Click(); }); });
    connect(bt_OpenDir, &QPushButton::clicked, this, [this] { bt_OpenDir_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // activated fires only when the user picks an item. Any choice of month, year or cost centre
    // sends the window back to "search needed".
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { FiltroCambiado(); });
    resize(1100, 520);
}

// The grid still shows the previously loaded month. Procesar stays off until a new search, so
// answers cannot be reported against lists that no longer match anoMesBuscado_.
void FrmFunes::FiltroCambiado() {
    bt_Buscar->setEnabled(true);
    bt_Proc->setEnabled(false);
}

// Once the clerk has answered a FUN, month and year are frozen and Buscar is hidden, so a new
// search cannot drop the answers. The cost-centre list stays enabled. LoadFunes always unlocks.
void FrmFunes::LockPeriod(bool bloqueado) {
    bloqueado_ = bloqueado;
    cb_Mes->setEnabled(!bloqueado);
    cb_Ano->setEnabled(!bloqueado);
    bt_Buscar->setVisible(!bloqueado);
}

void FrmFunes::bt_Buscar_Click() {
    // Without a portal agreement code of at least 3 characters, nothing is fetched.
    if (EmpresaActual.xdtConvenio.size() < 3) {
        Informa({TipoAviso::Advertencia, "Falta ingresar el código de convenio de la empresa con X-Data o Portal "
                                         "Isapres en los datos de la empresa."});
        return;
    }
    {
        // The wait cursor lives only inside this block. It is gone before the notices below
        // appear.
        RelojEspera reloj;
        LoadFunes();
    }
    // This notice appears once per window, however many searches follow.
    if (!avisoMostrado_) {
        avisoMostrado_ = true;
        Informa({TipoAviso::Informacion, "Desde agosto 2019 las isapres Banmédica y Vida Tres ya no informan los "
                                         "FUNes en forma electrónica.\r\nPruebe a buscarlos en Previred."});
    }
}

// The FUN's index comes from the hidden kIndice column. The result is -1 for the header, for rows
// outside the grid, for rows with a blank index, and for indices not below nFunes_. Blank-index
// rows are the hidden rows and the row GridAddRow adds.
int32_t FrmFunes::IndiceDeFila(int32_t row) const {
    const GridModel& g = Grid->FlxGrid();
    if (row < 1 || row >= g.Rows()) return -1;
    const std::string& t = g.TextMatrix(row, kIndice);
    if (t.empty()) return -1;
    const int32_t i = static_cast<int32_t>(Val(t));
    return i >= 0 && i < nFunes_ ? i : -1;
}

// The pointer goes into funes_ and should not be kept across a new search, which refills the
// vector.
const RegFun* FrmFunes::FunDeFila(int32_t row) const {
    const int32_t i = IndiceDeFila(row);
    return i < 0 ? nullptr : &funes_[static_cast<size_t>(i)];
}

// The month is read from the lists and kept in anoMesBuscado_; the later image, send and apply
// calls use it. porProcesar_ starts from the portal's pending count and grows below for
// non-pending FUNs whose UF changed.
void FrmFunes::LoadFunes() {
    porProcesar_ = 0;
    respuestasPendientes_ = false;
    anoMesBuscado_ = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    int32_t pendientes = 0;
    const int16_t rc = xdtGetNotif(anoMesBuscado_, funes_, true, nFunes_, pendientes);
    porProcesar_ = pendientes;
    GridModel& g = Grid->FlxGrid();
    g.SetRedraw(false);
    // Shrinking to the header row clears the previous search before the new rows are sized.
    g.SetRows(1);
    int32_t propuestos = 0;
    if (rc != kXdtOk) {
        // Zeroing the count makes IndiceDeFila reject every row, and makes "Aceptar" return at
        // once.
        nFunes_ = 0;
        Informa({TipoAviso::Advertencia, XdtError});
    } else if (nFunes_ < 1) {
        Informa({TipoAviso::Informacion, "No hay notificaciones de FUNes."});
    } else {
        g.SetRows(nFunes_ + 1);
        for (int32_t i = 0; i < nFunes_; ++i) {
            RegFun& f = funes_[static_cast<size_t>(i)];
            const int32_t r = i + 1;
            // A FUN with idEmpl 0 gets a zero-height row and no kIndice. It can therefore never be
            // edited, accepted or counted as proposed.
            if (f.idEmpl == 0) {
                g.SetRowHeight(r, 0);
                continue;
            }
            g.SetTextMatrix(r, kIndice, std::to_string(i));
            g.SetTextMatrix(r, kRut, std::to_string(f.RutAfi) + "-" + f.DvAfi);
            g.SetTextMatrix(r, kEmpleado, ProperCase(f.Nombres + " " + f.ApePat + " " + f.ApeMat));
            g.SetTextMatrix(r, kFolio, std::to_string(f.Folio));
            g.SetTextMatrix(r, kMotivo, f.Motivo);
            // CotPorc is divided by 100 because the percent format multiplies by 100. For example,
            // 7 becomes 0.07 and shows "7.00%".
            g.SetTextMatrix(r, kPorc, f.CotPorc == 0 ? "" : Format(f.CotPorc / 100, "0.00%"));
            g.SetTextMatrix(r, kUF, f.CotUF == 0 ? "" : Format(f.CotUF, "#,##0.0000"));
            // The pesos cell stays blank for 0, and also when there is no UF amount and the pesos
            // amount is under 100. For example, CotUF 0 with CotPesos 50 shows blank.
            const bool sinPesos = f.CotPesos == 0 || (f.CotUF == 0 && f.CotPesos < 100);
            g.SetTextMatrix(r, kPesos, sinPesos ? "" : Format(f.CotPesos, "#,##0"));
            g.SetTextMatrix(r, kIsapre, f.Isapre);
            g.SetTextMatrix(r, kCausa, f.Causa);
            // Only FUNs in state 1 are open to answers (see Grid_BeforeEdit). Their Decision, not
            // their state, fills the Estado column.
            if (f.Estado == 1) {
                g.SetTextMatrix(r, kEstadoNum, std::to_string(f.Decision));
                g.SetTextMatrix(r, kEstado, TextoEstado(f.Decision));
                // For a still-undecided FUN, the cells where it differs from the employee's
                // current plan turn yellow: Isapre, UF value and pesos. Any other Decision was
                // proposed before the clerk saw it. It gets red for 3 or green otherwise, is
                // marked Cambiado so Procesar sends it, and is counted for the notice.
                if (f.Decision == 1) {
                    if (f.idIsapre != f.idIsapreAct) GridBackColor(g, r, kIsapre, kAmarilloClaro);
                    // When the rate rounds to 7, any non-zero current UF value counts as a
                    // difference. Otherwise, the two UF amounts are compared at 4 decimals.
                    const bool ufDistinta = Redondea(f.CotPorc, 4) == 7
                                                ? f.ValorUFAct != 0
                                                : Redondea(f.ValorUFAct, 4) != Redondea(f.CotUF, 4);
                    if (ufDistinta) GridBackColor(g, r, kUF, kAmarilloClaro);
                    const std::string pesos = g.TextMatrix(r, kPesos);
                    // The comparison uses the pesos as shown, so a blanked small amount counts as
                    // 0. For example, a shown 0 against an AdicPesosAct of 50 is highlighted.
                    if ((pesos.empty() ? 0 : ValDbl(pesos)) != f.AdicPesosAct)
                        GridBackColor(g, r, kPesos, kAmarilloClaro);
                } else {
                    g.SetTextMatrix(r, kCodCausa, std::to_string(f.CodCausa));
                    GridBackColor(g, r, kEstado, f.Decision == 3 ? kRojoClaro : kVerdeClaro);
                    f.Cambiado = true;
                    ++propuestos;
                }
            } else {
                // Rows already decided are greyed with the button-face colour. If their UF differs
                // from the current value, they are marked Cambiado and add to porProcesar_, which
                // alone is enough to enable Procesar.
                GridFmtCells(g, r, "BC", kColorButtonFace, 0, kNumCols - 1);
                g.SetTextMatrix(r, kEstadoNum, std::to_string(f.Estado));
                g.SetTextMatrix(r, kEstado, TextoEstado(f.Estado));
                if (f.CotUF != f.ValorUFAct) {
                    f.Cambiado = true;
                    ++porProcesar_;
                }
            }
            // The arrow appears when the image can be fetched through the web service (the type is
            // compared in upper case) or is already held in ImgFun.
            if (UCase(f.TipoImagen) == "WEBSERVICE" || !f.ImgFun.empty())
                GridCellPicAlign(g, r, kImagen, FlechaDescarga(), 0, 4);
        }
    }
    GridAddRow(g, 0);
    g.SetRedraw(true);
    // After each search the period is unlocked and Buscar waits for a filter change. Procesar is
    // enabled only when something is waiting to be processed.
    LockPeriod(false);
    bt_Proc->setEnabled(porProcesar_ > 0);
    bt_Buscar->setEnabled(false);
    bt_AcepFunes->setEnabled(true);
    if (propuestos > 0) {
        std::string t = "Hay " + std::to_string(propuestos) +
                        " FUNes pendientes que el sistema determinó que deberían rechazarse (en rojo claro).\r\n"
                        "Verifique que sea lo correcto y presione el botón Procesar.";
        // The deadline sentence is added only when porProcesar_ is above 0.
        if (porProcesar_ > 0)
            t += " Tiene hasta el 25 de este mes para procesarlos, de lo contrario se entienden como Aprobados.";
        Informa({TipoAviso::Informacion, t});
    }
}

void FrmFunes::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    const GridModel& g = Grid->FlxGrid();
    // Rows whose RUT text has 3 characters or fewer, and rows without a FUN index, keep the grid's
    // default edit kind.
    if (row < 1 || row >= g.Rows() || g.TextMatrix(row, kRut).size() <= 3) return;
    const int32_t i = IndiceDeFila(row);
    if (i < 0) return;
    const RegFun& f = funes_[static_cast<size_t>(i)];
    // Columns before kImagen are left alone for non-pending FUNs. The image column therefore still
    // works for every FUN.
    if (col < kImagen && f.Estado != 1) return;
    if (col == kEstado) {
        kind = kEditList;
    } else if (col == kCausa) {
        // A cause can be chosen only while the hidden state says 3, so the clerk must pick the
        // state first.
        if (g.TextMatrix(row, kEstadoNum) == "3") kind = kEditCombo;
    } else if (col == kImagen) {
        int32_t rc = 0;
        {
            RelojEspera reloj;
            // Clicking the image cell opens the image through the portal into carpeta_. kind is
            // left as it was.
            rc = xdtOpenImg(f, anoMesBuscado_, carpeta_);
        }
        if (rc != 0) Informa({TipoAviso::Advertencia, XdtError});
    }
}

// The typed text is trimmed and compared with the state texts. Text that matches none gives -1. A
// change stores the answer in the FUN, locks the period and marks answers as pending. Setting
// cancel to 4 rejects the edit.
void FrmFunes::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    const int32_t i = IndiceDeFila(row);
    if (i < 0) return;
    RegFun& f = funes_[static_cast<size_t>(i)];
    GridModel& g = Grid->FlxGrid();
    texto = TrimBlanks(texto);
    if (col == kEstado) {
        int32_t nuevo = -1;
        for (int32_t k = 1; k <= 3; ++k)
            if (TextoEstado(k) == texto) nuevo = k;
        if (nuevo == 2 && f.idEmpl < 1) {
            Informa({TipoAviso::Advertencia,
                     "No puede aceptar un FUN de un empleado que no está registrado en la empresa."});
            cancel = 4;
            return;
        }
        if (std::to_string(nuevo) != g.TextMatrix(row, kEstadoNum)) {
            f.Cambiado = true;
            f.Decision = static_cast<int16_t>(nuevo);
            g.SetTextMatrix(row, kEstadoNum, std::to_string(nuevo));
            LockPeriod(true);
            respuestasPendientes_ = true;
        }
        // A clerk's rejection is shown in yellow, unlike the red of a proposed one. Acceptance is
        // green, and anything else takes the plain background.
        GridBackColor(g, row, kEstado,
                      nuevo == 3 ? kAmarilloClaro : nuevo == 2 ? kVerdeClaro : kColorWindowBackground);
    } else if (col == kCausa) {
        // Picking the cause already shown changes nothing and does not lock the period.
        if (texto == g.TextMatrix(row, kCausa)) return;
        int32_t codigo = -1;
        if (texto == "Finiquitado") codigo = 1;
        if (texto == "No existe en la empresa.") codigo = 3;
        // FTermino under 100 is taken as "no termination date", so "Finiquitado" is refused. "No
        // existe" is refused for an employee found in the company. Any other text keeps code -1,
        // but is still stored.
        if (codigo == 1 && f.FTermino < 100) {
            Informa({TipoAviso::Advertencia, "El empleado no tiene fecha de finiquito."});
            cancel = 4;
            return;
        }
        if (codigo == 3 && f.idEmpl > 0) {
            Informa({TipoAviso::Advertencia, "El empleado está registrado en la empresa."});
            cancel = 4;
            return;
        }
        f.Cambiado = true;
        f.CodCausa = static_cast<int16_t>(codigo);
        f.Causa = texto;
        LockPeriod(true);
        respuestasPendientes_ = true;
    }
}

// Only pending FUNs still at Decision 1 become accepted (2), with the cause cleared. Hidden rows
// are skipped because they have no index. This button does not lock the period.
void FrmFunes::bt_AcepFunes_Click() {
    if (nFunes_ < 1) return;
    if (!Confirma("¿ Desea marcar como Aceptados los FUNes que están Pendientes ?")) return;
    GridModel& g = Grid->FlxGrid();
    g.SetRedraw(false);
    int32_t n = 0;
    for (int32_t r = 1; r < g.Rows(); ++r) {
        const int32_t i = IndiceDeFila(r);
        if (i < 0) continue;
        RegFun& f = funes_[static_cast<size_t>(i)];
        if (f.Estado != 1 || f.Decision != 1) continue;
        f.Decision = 2;
        f.Cambiado = true;
        g.SetTextMatrix(r, kEstadoNum, "2");
        g.SetTextMatrix(r, kEstado, TextoEstado(2));
        g.SetTextMatrix(r, kCausa, "");
        GridBackColor(g, r, kEstado, kVerdeClaro);
        ++n;
    }
    g.SetRedraw(true);
    if (n > 0) respuestasPendientes_ = true;
    if (n == 0) Informa({TipoAviso::Informacion, "No hay FUNes pendientes."});
}

void FrmFunes::bt_Proc_Click() {
    if (!Confirma("¿ Está seguro de informar las Aceptaciones y Rechazos ?", true)) return;
    // The wait cursor covers the whole send and apply. ProcFunes pauses it for each message.
    RelojEspera reloj;
    ProcFunes();
}

void FrmFunes::ProcFunes() {
    // xdtSendNotif returns true when the send failed. Only a successful send clears the pending
    // answers.
    const bool fallo = xdtSendNotif(anoMesBuscado_, funes_, nFunes_);
    if (!fallo) respuestasPendientes_ = false;
    if (fallo) {
        PausaReloj pausa;
        Informa({TipoAviso::Advertencia, XdtError});
        // After a failed send, processing still goes on when porProcesar_ is above 0. ProcesaFunes
        // is told of the failure through its last argument.
        if (porProcesar_ <= 0) return;
    }
    // Procesar is disabled before the plans are written, so it cannot run twice for one search. A
    // new search decides whether it comes back.
    bt_Proc->setEnabled(false);
    const ResultadoProcesoFunes r = ProcesaFunes(Payroll(), anoMesBuscado_, funes_, nFunes_, fallo);
    PausaReloj pausa;
    if (!r.ok) {
        // The answers already reached the portal: a second report would
        // repeat them, so the clerk searches again to retry the plans.
        Informa({TipoAviso::Error, r.error});
        return;
    }
    // Other windows are told that employees changed only when at least one plan was updated.
    if (r.actualizados > 0) AnunciaCambio(Cambio::Empleados);
    Informa({TipoAviso::Informacion, TextoProcesoFunes(r)});
}

// Answers count as unsaved only while Procesar is enabled. After processing, or after a
// cost-centre change disables the button, closing does not ask.
bool FrmFunes::HayCambiosSinGrabar() {
    return respuestasPendientes_ && bt_Proc->isEnabled();
}

bool FrmFunes::GrabaAlCerrar() {
    MuestraError([&] { bt_Proc_Click(); });
    // The result is true only when the send succeeded. A declined confirmation or a failed send
    // leaves the answers pending, and the result is false.
    return !respuestasPendientes_;
}

void FrmFunes::bt_OpenDir_Click() {
    std::error_code ec;
    // The folder is created first so the first opening finds it. A folder that already exists is
    // not an error.
    std::filesystem::create_directories(carpeta_, ec);
    if (ec) {
        Informa({TipoAviso::Advertencia, "No se pueden descargar las imágenes.\r\n" + ec.message()});
        return;
    }
    OpenFolder(carpeta_, false);
}

}  // namespace qsr
