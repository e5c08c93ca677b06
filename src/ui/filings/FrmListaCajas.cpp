// The list of Cajas de Compensación (see FrmListaCajas.h).
#include "ui/filings/FrmListaCajas.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Cambios.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "net/DocLink.h"
#include "params/Cajas.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/GridFill.h"
#include "ui/TextBoxes.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Used as the window title and as the title of the grid copied with Ctrl+C.
constexpr const char* kCaptionListaCajas = "Caja de Compensación";
// la_Link_Click opens kDocLRE for index 0 and kDocCCAF for index 1.
constexpr const char* kDocLRE = "LREMAN";
constexpr const char* kDocCCAF = "LCCAF";

// Every read of a cell here goes through this helper, so surrounding blanks never count as data.
std::string Celda(const FEd3Grid* g, int32_t r, int32_t c) { return TrimBlanks(g->TextMatrix(r, c)); }

// A whole number typed as digits alone (a DT code goes into a number column).
bool SoloDigitos(const std::string& s) {
    // Only ASCII digits pass: "12" passes, while "1a", "-3" and "1.5" fail because of the sign,
    // the letter or the point.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// The grid's events are hooked before the grid is filled; the data are loaded last, under
// MuestraError.
FrmListaCajas::FrmListaCajas(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmListaCajas"));
    setWindowTitle(QString::fromUtf8(kCaptionListaCajas));
    auto* raiz = new QVBoxLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(400, 260);
    raiz->addWidget(Grid, 1);

    auto* laDT = new QLabel(QString::fromUtf8("Los códigos para la DT puede encontrarlos en la tabla N°13 del "
                                              "siguiente link"),
                            this);
    laDT->setWordWrap(true);
    la_Link_0 = NuevoEnlace(this, "la_Link_0", QStringLiteral("Mnual LRE"));
    auto* laPrevired = new QLabel(QString::fromUtf8("Los códigos de CCAF para Previred están en la tabla N°18 del "
                                                    "siguiente link"),
                                  this);
    laPrevired->setWordWrap(true);
    la_Link_1 = NuevoEnlace(this, "la_Link_1", QStringLiteral("www.previred.com"));
    raiz->addWidget(laDT);
    raiz->addWidget(la_Link_0);
    raiz->addWidget(laPrevired);
    raiz->addWidget(la_Link_1);

    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    FilaBotones(raiz, {}, {bt_Aceptar, bt_Cerrar});
    resize(460, 440);

    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    // Cancelar closes through CierraSinPreguntar rather than reject().
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    connect(la_Link_0, &QLabel::linkActivated, this, [this] { la_Link_Click(0); });
    connect(la_Link_1, &QLabel::linkActivated, this, [this] { la_Link_Click(1); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) {
        Grid_AfterEdit(r, c, t, cancel);
    };
    // Keystrokes in the Previred column go through KeyEntero; the DT column has no such filter,
    // which is why SaveCajas checks it with SoloDigitos.
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == kColCodPrevired) KeyEntero(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) GridToClip(*Grid, kCaptionListaCajas, false, false);
    };

    // InitGrid must run before LoadCajas, which fills the columns it lays out; whether the window
    // is editable is decided last, by PuedeEditarCajas.
    MuestraError([this] {
        InitGrid();
        LoadCajas();
        SetFormEdit(this, PuedeEditarCajas(Payroll()));
    });
}

int32_t FrmListaCajas::Muestra(QWidget* parent) {
    FrmListaCajas f(parent);
    // Accepted happens only in bt_Aceptar_Click after SaveCajas succeeds, so 1 means the list was
    // written.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmListaCajas::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    // One entry per column in kCol order: the name, the Previred code, the DT code (alignment -1),
    // then kColId and kColEstado with width 0, which are not shown.
    DisponeColumnas(*Grid, {{3200, kAlignLeftCenter, "C.C.A.F."},
                            {1100, kAlignRightCenter, "Cód. Previred"},
                            {900, -1, "Cód. D.T."},
                            {0},
                            {0}});
    // A default length for the editor; Grid_BeforeEdit sets each column's own length when an edit
    // starts.
    Grid->TextEditor()->setMaxLength(50);
    // Widened so that the headings read whole (15 twips a pixel, a margin
    // each side).
    const QFontMetrics fm(Grid->font());
    for (int32_t c = kColCaja; c <= kColCodDT; ++c) {
        // Widths are in twips: a heading 80 pixels wide needs (80 + 12) * 15 = 1380. Columns are
        // only widened, never narrowed.
        const int32_t ancho = (fm.horizontalAdvance(QStr(Grid->TextMatrix(0, c))) + 12) * 15;
        if (ancho > Grid->ColWidth(c)) Grid->SetColWidth(c, ancho);
    }
    // The total width is turned back into pixels, plus a 30-pixel margin.
    Grid->setMinimumWidth(GridAutoWidth(*Grid) / 15 + 30);
}

void FrmListaCajas::LoadCajas() {
    // The snapshot is taken before the grid is filled; SaveCajas hands it to GrabaCajas.
    cargadas_ = CajasCargadas();
    // The ids go to kColId, and tamanos_ receives the sizes that Grid_BeforeEdit uses as editor
    // lengths.
    GridFillSql(SqlListaCajas(), *Grid, kColId, tamanos_);
}

void FrmListaCajas::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // The heading row and the hidden columns get no editor: kind is left as it came.
    if (row < Grid->FixedRows() || col < 0 || col > kColCodDT) return;
    // No Caja is begun below a row without a name.
    if (row - 1 >= Grid->FixedRows() && Celda(Grid, row - 1, kColCaja).empty()) return;
    kind = kEditText;
    // A column with no size, or one past the end of tamanos_, gets the default of 50 characters.
    const uint8_t tamano = static_cast<size_t>(col) < tamanos_.size() ? tamanos_[static_cast<size_t>(col)] : 0;
    Grid->TextEditor()->setMaxLength(tamano > 0 ? tamano : 50);
    // The list always offers one empty row after the last Caja.
    if (row == Grid->Rows() - 1) {
        Grid->SetRows(Grid->Rows() + 1);
        Grid->SetTopRow(row);
    }
}

void FrmListaCajas::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    // Trimmed first, so every check below and the stored value see the text without blanks.
    texto = TrimBlanks(texto);
    if (col == kColCaja) {
        // A stored Caja cannot lose its name: an empty one is refused too.
        if (texto.empty() || !EmpiezaConLetra(texto)) {
            Informa({TipoAviso::Advertencia, "El nombre es inválido."});
            // A cancel value of 4 refuses the text, and the cell keeps its previous value.
            cancel = 4;
            return;
        }
        const std::string nombre = LCase(texto);
        for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
            if (r == row) continue;
            // Only rows with an id (stored) or a state (typed) count, so the empty rows at the end
            // never match. The check ignores case, so "Caja A" and "caja a" collide.
            const bool conCaja = !Celda(Grid, r, kColId).empty() || !Celda(Grid, r, kColEstado).empty();
            if (conCaja && LCase(Celda(Grid, r, kColCaja)) == nombre) {
                Informa({TipoAviso::Advertencia, "Esta Caja de Compensación ya existe."});
                GridGoRow(*Grid, row, true);
                cancel = 4;
                return;
            }
        }
    } else if (col == kColCodPrevired && !texto.empty()) {
        const double v = Val(texto);
        // Previred's codes have two digits: a longer one is refused, never
        // cut to its last two (123 would become another Caja's 23).
        if (v > 99) {
            Informa({TipoAviso::Advertencia,
                     "El código '" + texto + "' no es válido, los códigos de Previred tienen dos dígitos, verifique."});
            cancel = 4;
            return;
        }
        // Padded to two digits: 5 gives "05" and takes the last two, "05"; 23 gives "023", then
        // "23".
        const std::string c = "0" + Format(v, "");
        texto = c.substr(c.size() - 2);
        // 0 and negative codes are kept here with a warning only; SaveCajas refuses any code
        // outside 1 to 99.
        if (v == 0)
            Informa({TipoAviso::Advertencia, "El código '00' significa 'Sin CCAF', verifique."});
        else if (v < 0)
            Informa({TipoAviso::Advertencia, "El código '" + texto + "' no es un código código válido, verifique."});
    }
    // GridRowDel receives "U", the state that marks a changed row in kColEstado, along with the id
    // and state columns.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
}

// Only rows after the given one are compared, so each repeated pair is reported once, from its
// earlier row. Values are compared as numbers, so "05" and "5" are the same, and hidden rows
// (height 0) are skipped.
bool FrmListaCajas::ChkDatoRepetido(int32_t row, int32_t col) {
    const std::string dato = Celda(Grid, row, col);
    if (dato.empty()) return false;
    const double v = Val(dato);
    for (int32_t r = row + 1; r < Grid->Rows(); ++r) {
        if (Grid->RowHeight(r) == 0) continue;
        const std::string otro = Celda(Grid, r, col);
        if (otro.empty() || Val(otro) != v) continue;
        Informa({TipoAviso::Advertencia, "Dato repetido '" + dato + "' en " + Grid->TextMatrix(0, col) +
                                             ". Si no lo usa puede dejarlo en blanco."});
        GridGoRow(*Grid, r, true);
        return true;
    }
    return false;
}

bool FrmListaCajas::SaveCajas() {
    // The first pass checks every named row and stops at the first bad one, with the cursor on it,
    // before anything is built or written.
    const int32_t primera = Grid->FixedRows();
    const int32_t filas = Grid->Rows();
    for (int32_t r = primera; r < filas; ++r) {
        // Rows without a name, such as the empty rows at the end, are not checked.
        if (Celda(Grid, r, kColCaja).empty()) continue;
        const std::string cod = Celda(Grid, r, kColCodPrevired);
        // A Previred code must be a number from 1 to 99; blank is allowed.
        if (!cod.empty() && !(Val(cod) > 0 && Val(cod) <= 99)) {
            Informa({TipoAviso::Advertencia, "Código inválido '" + cod + "', si no lo usa, puede dejarlo en blanco."});
            GridGoRow(*Grid, r, true);
            return false;
        }
        if (ChkDatoRepetido(r, kColCodPrevired)) return false;
        // The directorate's code is a number: letters make it invalid.
        const std::string dt = Celda(Grid, r, kColCodDT);
        if (!dt.empty() && !(SoloDigitos(dt) && Val(dt) > 0)) {
            Informa({TipoAviso::Advertencia, "Código inválido '" + dt + "'."});
            GridGoRow(*Grid, r, true);
            return false;
        }
        if (ChkDatoRepetido(r, kColCodDT)) return false;
    }

    // Every row or none.
    std::vector<FilaCaja> cajas;
    // The vector holds every grid row in grid order, and GrabaCajas receives all of them in one
    // call.
    for (int32_t r = primera; r < filas; ++r) {
        FilaCaja f;
        f.nombre = Celda(Grid, r, kColCaja);
        const std::string estado = Celda(Grid, r, kColEstado);
        // Stored rows left untouched have no state and are passed with 0.
        f.estado = estado.size() == 1 ? estado[0] : 0;
        f.id = CLngVb(Val(Celda(Grid, r, kColId)));
        f.codPrevired = Celda(Grid, r, kColCodPrevired);
        const std::string dt = Celda(Grid, r, kColCodDT);
        // A blank DT code is passed as 0.
        f.codDT = dt.empty() ? 0 : CLngVb(Val(dt));
        cajas.push_back(std::move(f));
    }
    constexpr const char* kNoGrabado = "No se pudieron grabar las Cajas de Compensación; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        // GrabaCajas receives the snapshot taken at load and fills causa when it returns false.
        if (!GrabaCajas(Payroll(), DbSession.Db, cajas, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        // InformaFilaCambiada receives LoadCajas as a callback that reloads the list.
        InformaFilaCambiada(kNoGrabado, e, [this] { LoadCajas(); });
        return false;
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone, and the
        // window keeps what it had (the clerk is told to load it again).
        if (!EsConfirmacionIncierta(e)) throw;
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    // Other windows are told that the institutions changed, and only after a successful write.
    AnunciaCambio(Cambio::Instituciones);
    return true;
}

void FrmListaCajas::bt_Aceptar_Click() {
    // A cell still being edited is committed first, so its text goes through Grid_AfterEdit before
    // SaveCajas reads the grid.
    if (Grid->IsEditing()) Grid->CommitEdit();
    if (SaveCajas()) accept();
}

void FrmListaCajas::la_Link_Click(int32_t index) { OpenDocLink(index == 0 ? kDocLRE : kDocCCAF); }

// The unsaved-rows check reads kColEstado, together with bt_Aceptar.
bool FrmListaCajas::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Aceptar); }

bool FrmListaCajas::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Aceptar_Click();
    // The answer is true only when the save passed and bt_Aceptar_Click accepted the window.
    return result() == QDialog::Accepted;
}

}  // namespace qsr
