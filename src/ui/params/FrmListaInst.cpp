// The editor of the shared institution and code lists (see FrmListaInst.h).
#include "ui/params/FrmListaInst.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "net/DocLink.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/GridFill.h"
#include "ui/TextBoxes.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

constexpr const char* kSitioPrevired = "www.previred.com";
constexpr const char* kSitioSBIF = "www.sbif.cl";

}  // namespace

FrmListaInst::FrmListaInst(QWidget* parent, const DefLista& lista) : DialogoEdicion(parent), def_(lista) {
    // The window's object name and title come from the list definition, so one class serves every
    // list BuscaLista knows.
    setObjectName(QString::fromLatin1(def_.ventana));
    setWindowTitle(QString::fromUtf8(def_.caption));
    Construye();
    // The load comes first; after it, editing follows the privilege and the info text is locked.
    MuestraError([this] {
        LoadGrid();
        SetFormEdit(this, TienePriv(Payroll(), PrivDatosBasicos));
        if (tx_Info) TxtLock(tx_Info, true);
    });
}

void FrmListaInst::Construye() {
    auto* raiz = new QVBoxLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    int32_t ancho = 0;
    for (const ColLista& c : def_.columnas) ancho += c.ancho;
    // The minimum width is the column widths' sum divided by 15 plus 40, never below 260; widths
    // of 1500 and 3000 give 4500/15+40 = 340.
    Grid->setMinimumSize(std::max(260, ancho / 15 + 40), 240);
    raiz->addWidget(Grid, 1);
    if (def_.info) {
        tx_Info = new QPlainTextEdit(QString::fromUtf8(def_.info), this);
        tx_Info->setObjectName(QStringLiteral("tx_Info"));
        tx_Info->setMaximumHeight(70);
        raiz->addWidget(tx_Info);
    }
    if (def_.label1) {
        auto* fila = new QHBoxLayout();
        fila->addWidget(Etiqueta(this, def_.label1, "Label1"));
        QLabel* manual = NuevoEnlace(this, "la_Link_2", QStringLiteral("Manual LRE"), [] { OpenDocLink("LREMAN"); });
        manual->setToolTip(QString::fromUtf8("Libro de Remuneraciones Electrónico"));
        fila->addWidget(manual);
        fila->addStretch();
        raiz->addLayout(fila);
    }
    if (def_.labelPrevired) {
        auto* fila = new QHBoxLayout();
        fila->addWidget(Etiqueta(this, def_.labelPrevired, "La_LinkPrevired1"));
        // The lists with the directorate's link have both links as one control array.
        const bool sbif = ColDeTipo(def_, TipoColLista::CodSBIF) >= 0;
        // An explicit name wins, then "la_Link_1" for lists with the manual link, else
        // "la_LinkPrevired2".
        const char* nombre =
            def_.nombreEnlace ? def_.nombreEnlace : def_.conManualLre ? "la_Link_1" : "la_LinkPrevired2";
        // The code is copied into a string, which the click lambda captures by value.
        const std::string codigo = def_.docPrevired;
        const QString texto = def_.textoEnlace ? QString::fromUtf8(def_.textoEnlace)
                                               : QString::fromLatin1(sbif ? kSitioSBIF : kSitioPrevired);
        QLabel* enlace = NuevoEnlace(this, nombre, texto, [codigo] { OpenDocLink(codigo); });
        if (def_.tipEnlace) enlace->setToolTip(QString::fromUtf8(def_.tipEnlace));
        fila->addWidget(enlace);
        if (def_.textoEnlace2) {
            const std::string codigo2 = def_.docEnlace2;
            QLabel* enlace2 = NuevoEnlace(this, def_.nombreEnlace2, QString::fromUtf8(def_.textoEnlace2),
                                          [codigo2] { OpenDocLink(codigo2); });
            if (def_.tipEnlace2) enlace2->setToolTip(QString::fromUtf8(def_.tipEnlace2));
            fila->addWidget(enlace2);
        }
        fila->addStretch();
        raiz->addLayout(fila);
    }
    bt_Aceptar = Boton(this, "bt_Aceptar", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    FilaBotones(raiz, {}, {bt_Aceptar, bt_Cerrar});

    connect(bt_Aceptar, &QPushButton::clicked, this, [this] { bt_Aceptar_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        const int32_t c = Grid->Col();
        // Only data columns are filtered. Numeric code types accept digits, CodDT only when
        // codDTNumerico is set, CodLetras takes uppercase letters, and the other columns accept
        // any key.
        if (c < 0 || c >= ColClave()) return;
        const TipoColLista t = def_.columnas[static_cast<size_t>(c)].tipo;
        if (t == TipoColLista::CodPrevired || t == TipoColLista::CodSBIF || t == TipoColLista::CodNumero ||
            (t == TipoColLista::CodDT && def_.codDTNumerico))
            KeyEntero(key);
        else if (t == TipoColLista::CodLetras)
            KeyLetraMayus(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) GridToClip(*Grid, def_.caption, false, false);
    };
}

void FrmListaInst::LoadGrid() {
    // The data columns come first, then the key column and the state column last; both of those
    // get width 0.
    const int32_t cols = ColEstado() + 1;
    Grid->SetCols(cols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    std::string campos;
    for (int32_t c = 0; c < cols; ++c) {
        if (c < ColClave()) {
            const ColLista& col = def_.columnas[static_cast<size_t>(c)];
            Grid->SetColWidth(c, col.ancho);
            Grid->SetColAlignment(c, col.alineacion);
            Grid->SetTextMatrix(0, c, col.titulo);
            campos += std::string(col.campo) + ", ";
        } else {
            Grid->SetColWidth(c, 0);
        }
    }
    std::vector<uint8_t> largos;
    cargadas_ = ListaCargada(def_);
    // With fields A and B, key Id and table T this is "SELECT A, B, Id FROM T ORDER BY A, Id"; the
    // snapshot in cargadas_ is taken just before the fill.
    GridFillSql("SELECT " + campos + def_.clave + " FROM " + def_.tabla + " ORDER BY " + def_.columnas[0].campo +
                    ", " + def_.clave,
                *Grid, ColClave(), largos);
}

std::vector<FilaLista> FrmListaInst::Filas() const {
    std::vector<FilaLista> filas;
    // Every non-fixed row is included, blank ones too; the id is the numeric value of the key
    // cell, and the state is its first character or 0 when empty.
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaLista f;
        for (int32_t c = 0; c < ColClave(); ++c) f.celdas.push_back(Grid->TextMatrix(r, c));
        f.id = CLngVb(Val(Grid->TextMatrix(r, ColClave())));
        const std::string e = Grid->TextMatrix(r, ColEstado());
        f.estado = e.empty() ? 0 : e[0];
        filas.push_back(std::move(f));
    }
    return filas;
}

void FrmListaInst::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Editing is refused unless every check below passes; row indexes given to the list rules
    // count from the first data row.
    kind = kEditNone;
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return;
    std::string mensaje;
    if (!PuedeEditarLista(def_, Filas(), row - Grid->FixedRows(), col, mensaje)) {
        if (!mensaje.empty()) Informa({TipoAviso::Advertencia, mensaje});
        return;
    }
    kind = kEditText;
    Grid->TextEditor()->setMaxLength(def_.columnas[static_cast<size_t>(col)].largo);
    // When rows are not added at the end, editing the last row adds a blank row below it and
    // scrolls to keep the edited row in view.
    if (!def_.filasAlFinal && row == Grid->Rows() - 1) {
        Grid->SetRows(Grid->Rows() + 1);
        Grid->SetTopRow(row);
    }
}

void FrmListaInst::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    const EdicionLista r = EditaCeldaLista(def_, Filas(), row - Grid->FixedRows(), col, texto);
    for (const std::string& a : r.avisos) Informa({TipoAviso::Advertencia, a});
    if (r.seleccionaFila) GridGoRow(*Grid, row, true);
    if (r.marca) GridRowDel(*Grid, row, "U", ColClave(), ColEstado(), false);
    // cancel = 2 refuses the typed text; the row may already be selected or marked by then.
    if (!r.acepta) {
        cancel = 2;
        return;
    }
    // The cell takes the text EditaCeldaLista returned, not the raw typed one.
    texto = r.texto;
    if (def_.filasAlFinal) GridAddRows(*Grid, row, 5);
}

bool FrmListaInst::SaveLista() {
    std::vector<FilaLista> filas = Filas();
    // Warnings are shown in order; the first that stops the save selects its row and returns
    // false, and the rest are not shown.
    for (const AvisoLista& a : ChequeaLista(def_, filas)) {
        Informa({TipoAviso::Advertencia, a.texto});
        if (a.detiene) {
            GridGoRow(*Grid, Grid->FixedRows() + a.fila, true);
            return false;
        }
    }
    constexpr const char* kNoGrabado = "No se pudo grabar la lista; no se guardó ningún cambio.";
    std::string causa;  // why the save failed, in its one box
    try {
        if (!GrabaLista(DbSession.Db, def_, filas, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        // The callback reloads the list, so the clerk sees the stored rows and its edits are lost.
        InformaFilaCambiada(kNoGrabado, e, [this] { LoadGrid(); });
        return false;
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone, and the
        // window keeps what it had (the clerk is told to load it again).
        if (!EsConfirmacionIncierta(e)) throw;
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    if (def_.avisoFinal) Informa({TipoAviso::Informacion, def_.avisoFinal});
    return true;
}

void FrmListaInst::bt_Aceptar_Click() {
    MuestraError([this] {
        // A cell still being edited is committed first, so its text is part of Filas().
        if (Grid->IsEditing()) Grid->CommitEdit();
        if (SaveLista()) accept();
    });
}

int16_t FrmListaInst::Muestra(QWidget* parent, const std::string& ventana) {
    const DefLista* d = BuscaLista(ventana);
    // A window name BuscaLista does not find returns 2 and shows nothing.
    if (!d) return 2;
    FrmListaInst f(parent, *d);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// FilasSinGrabar reads the state column and the "Aceptar" button to tell whether unsaved rows
// remain.
bool FrmListaInst::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, ColEstado(), *bt_Aceptar); }

bool FrmListaInst::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Aceptar_Click();
    return result() == QDialog::Accepted;
}

}  // namespace qsr
