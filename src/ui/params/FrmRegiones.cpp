// Regions, provinces and communes (see FrmRegiones.h).
#include "ui/params/FrmRegiones.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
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
#include "ui/DialogoEdicion.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"
#include "ui/params/ParamControles.h"

namespace qsr {

using namespace uiparam;

namespace {

// Used both as the window title and as the first line of the clipboard copy.
constexpr const char* kCaptionRegiones = "Regiones, Provincias y Comunas";
// Back colour of a DT code that differs from the commune's own code.
constexpr uint32_t kVerdeClaro = 0xC0FFC0;
// Maximum length of the DT code cell; kLargoDT2 is that of the second DT code.
constexpr int32_t kLargoDT = 5;
constexpr int32_t kLargoDT2 = 3;

// Every id and code cell is read through this. Grid_BeforeEdit and SaveGrid compare its result
// with 0 to tell rows not yet stored.
int32_t NumeroRegiones(const std::string& s) { return CLngVb(Val(TrimBlanks(s))); }

}  // namespace

// Builds the three level, region and province lists, the grid, four document links, the row count
// box and the buttons. The load at the end fills the level list, which drives the rest.
FrmRegiones::FrmRegiones(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRegiones"));
    setWindowTitle(QString::fromLatin1(kCaptionRegiones));
    auto* raiz = new QVBoxLayout(this);
    auto* listas = new QHBoxLayout();
    cb_Tipo = Lista(this, "cb_Tipo");
    cb_Region = Lista(this, "cb_Region");
    cb_Provinc = Lista(this, "cb_Provinc");
    cb_Region->setMinimumWidth(200);
    cb_Provinc->setMinimumWidth(160);
    listas->addWidget(Etiqueta(this, "Tipo:"));
    listas->addWidget(cb_Tipo);
    listas->addWidget(Etiqueta(this, "Región:"));
    listas->addWidget(cb_Region, 1);
    listas->addWidget(Etiqueta(this, "Provincia:"));
    listas->addWidget(cb_Provinc, 1);
    raiz->addLayout(listas);
    Grid = NuevaGrid(this, 440, 300);
    raiz->addWidget(Grid, 1);

    auto* enlaces = new QHBoxLayout();
    // Index 0 of these arrays is unused, so la_Link[i] matches the name la_Link_i for i from 1 to
    // 4.
    const char* captions[] = {"", "Regiones de Chile", "Códigos de Provincias y Comunas", "Códigos Comunas DT",
                              "Códigos Comunas LRE"};
    const char* tips[] = {"", "", "", "Para Contratos Masivos, página 20", "Para Contratos Masivos"};
    const char* codigos[] = {"", "COMU", "CODCOMU", "ContrMas", "LRE"};
    for (size_t i = 1; i <= 4; ++i) {
        const std::string nombre = "la_Link_" + std::to_string(i);
        const std::string codigo = codigos[i];
        // codigo is captured by value, so each link opens its own document code.
        la_Link[i] = NuevoEnlace(this, nombre.c_str(), QString::fromUtf8(captions[i]), [codigo] { OpenDocLink(codigo); });
        if (*tips[i]) la_Link[i]->setToolTip(QString::fromUtf8(tips[i]));
        enlaces->addWidget(la_Link[i]);
    }
    enlaces->addStretch();
    raiz->addLayout(enlaces);

    tx_N = Caja(this, "tx_N");
    tx_N->setMaximumWidth(60);
    bt_Del = Boton(this, "bt_Del", "Eliminar");
    bt_Save = Boton(this, "bt_Save", "Guardar");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {tx_N, bt_Del}, {bt_Save, bt_Close});
    resize(640, 520);

    // The lists form a chain: a new level refills the regions, a new region refills the provinces
    // or the grid, a new province reloads the grid. The fill methods block these signals and call
    // the next step once themselves.
    connect(cb_Tipo, &QComboBox::currentIndexChanged, this, [this] { cb_Tipo_Click(); });
    connect(cb_Region, &QComboBox::currentIndexChanged, this, [this] { cb_Region_Click(); });
    connect(cb_Provinc, &QComboBox::currentIndexChanged, this, [this] { LoadGrid(); });
    connect(bt_Save, &QPushButton::clicked, this, [this] { bt_Save_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Nothing is deleted here: codes of these rows live in company and employee records.
    connect(bt_Del, &QPushButton::clicked, this, [] {});
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == kColCod) KeyEntero(key);
    };
    // Only the copy key acts: the grid goes to the clipboard under the caption, level, region and
    // province.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (!IsCopyKey(code, shift)) return;
        GridToClip(*Grid,
                   std::string(kCaptionRegiones) + "\r\n" + Utf8(cb_Tipo->currentText()) + "\r\nRegión\t" +
                       Utf8(cb_Region->currentText()) + "\r\nProvincia\t" + Utf8(cb_Provinc->currentText()),
                   false, false);
    };

    MuestraError([this] {
        // Without PrivDatosBasicos, Guardar is hidden and the grid is locked; the row count box is
        // always read-only.
        puedeEditar_ = TienePriv(Payroll(), PrivDatosBasicos);
        SetUpGrid();
        bt_Save->setVisible(puedeEditar_);
        Grid->SetLocked(!puedeEditar_);
        TxtLock(tx_N, true);
    });
}

void FrmRegiones::SetUpGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    constexpr int16_t kDer = kAlignRightCenter;
    // Only name and code have widths here; LoadGrid widens the two DT columns for communes, and
    // the id and state columns stay hidden.
    DisponeColumnas(*Grid, {{3500, kAlignLeftCenter, "Nombre"}, {800, kDer, "Código"}, {0, kDer}, {0, kDer},
                            {0, kDer}, {0, kDer}});
    const QSignalBlocker b(cb_Tipo);
    // The three levels get data 0 to 2. The last one is selected with signals blocked, and
    // cb_Tipo_Click is then called exactly once.
    for (int32_t t = 0; t < 3; ++t) CbAddItem(cb_Tipo, DefNivel(static_cast<NivelGeo>(t)).titulo, t, false);
    cb_Tipo->setCurrentIndex(2);
    cb_Tipo_Click();
}

NivelGeo FrmRegiones::Nivel() const { return static_cast<NivelGeo>(CbGetData(cb_Tipo, 2)); }

void FrmRegiones::VaciaGrid() {
    // Drops every data row and keeps only the header before GridAddRow.
    Grid->SetRows(Grid->FixedRows());
    GridAddRow(*Grid, 0);
}

void FrmRegiones::FillRegiones(int32_t codRegion) {
    {
        const QSignalBlocker b(cb_Region);
        cb_Region->clear();
        // codRegion is passed to FillList; when no item ends up selected, the first region is
        // chosen so the provinces and grid have a region to follow.
        FillList(cb_Region, DbSession.Db, "SELECT Region as Nombre, CodRegion as Cod FROM Regiones ORDER BY Region",
                 codRegion);
        if (cb_Region->currentIndex() < 0 && cb_Region->count() > 0) cb_Region->setCurrentIndex(0);
    }
    cb_Region_Click();
}

void FrmRegiones::FillProvincias() {
    {
        const QSignalBlocker b(cb_Provinc);
        cb_Provinc->clear();
        // "(todas)" carries data 0, which LoadGrid passes as the province and which
        // Grid_BeforeEdit refuses for new communes.
        CbAddItem(cb_Provinc, "(todas)", 0, true);
        // With no region selected the query asks for CodRegion=-1.
        const int32_t region = cb_Region->currentIndex() < 0 ? -1 : CbGetData(cb_Region, -1);
        FillList(cb_Provinc, DbSession.Db,
                 "SELECT Ciudad as Nombre, CodCiudad as Cod FROM Ciudades WHERE CodRegion=" + std::to_string(region) +
                     " ORDER BY Ciudad",
                 0);
    }
    LoadGrid();
}

void FrmRegiones::cb_Tipo_Click() {
    MuestraError([this] {
        // The region is read before the lists are cleared, so FillRegiones can reselect it after a
        // level change.
        const int32_t region = cb_Region->currentIndex() < 0 ? -1 : CbGetData(cb_Region, -1);
        const NivelGeo nivel = Nivel();
        Grid->SetTextMatrix(0, kColNombre, DefNivel(nivel).titulo);
        // Regions have no parent: both lists are cleared and disabled, and the grid loads
        // directly. The other levels empty the grid first and refill from the regions down.
        if (nivel == NivelGeo::Regiones) {
            for (QComboBox* c : {cb_Region, cb_Provinc}) {
                const QSignalBlocker b(c);
                c->clear();
                c->setEnabled(false);
            }
            LoadGrid();
        } else {
            VaciaGrid();
            cb_Region->setEnabled(true);
            // Only communes need a province; for provinces the province list is cleared and left
            // disabled.
            cb_Provinc->setEnabled(nivel == NivelGeo::Comunas);
            if (nivel == NivelGeo::Provincias) {
                const QSignalBlocker b(cb_Provinc);
                cb_Provinc->clear();
            }
            FillRegiones(region);
        }
        // A level change leaves nothing to save.
        bt_Save->setEnabled(false);
    });
}

void FrmRegiones::cb_Region_Click() {
    MuestraError([this] {
        // At the regions level a region change does nothing, since the list is disabled. For
        // communes, FillProvincias ends in LoadGrid.
        if (Nivel() == NivelGeo::Provincias) LoadGrid();
        else if (Nivel() == NivelGeo::Comunas) FillProvincias();
    });
}

void FrmRegiones::LoadGrid() {
    const NivelGeo nivel = Nivel();
    const bool comunas = nivel == NivelGeo::Comunas;
    Grid->SetTextMatrix(0, kColDT, comunas ? "Cód. DT" : "");
    Grid->SetTextMatrix(0, kColDT2, comunas ? "Cód. DT C.M." : "");
    // The DT columns appear only for communes. Their widths follow the code column: the second is
    // 300 wider.
    Grid->SetColWidth(kColDT, comunas ? Grid->ColWidth(kColCod) : 0);
    Grid->SetColWidth(kColDT2, comunas ? Grid->ColWidth(kColCod) + 300 : 0);
    const int32_t region = cb_Region->currentIndex() < 0 ? -1 : CbGetData(cb_Region, -1);
    // No selected province counts as 0, the same value as "(todas)".
    const int32_t provincia = cb_Provinc->currentIndex() < 0 ? 0 : CbGetData(cb_Provinc, 0);
    // cargadas_ records the rows as read, for GrabaNivelGeo's check when saving.
    const std::vector<FilaGeo> filas = LeeNivelGeo(nivel, region, provincia, &cargadas_);
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    for (const FilaGeo& f : filas) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColCod, std::to_string(f.codigo));
        Grid->SetTextMatrix(r, kColNombre, f.nombre);
        Grid->SetTextMatrix(r, kColId, std::to_string(f.id));
        if (comunas) {
            // A DT code of 0 or less shows as a blank cell.
            Grid->SetTextMatrix(r, kColDT, f.codDT > 0 ? std::to_string(f.codDT) : "");
            Grid->SetTextMatrix(r, kColDT2, f.codDT2 > 0 ? std::to_string(f.codDT2) : "");
            // The directorate's code usually is the commune's own: a different
            // one is worth a look.
            if (f.codDT != f.codigo) GridBackColor(*Grid, r, kColDT, kVerdeClaro);
        }
    }
    // The count is of the rows read, before GridAddRow adds any.
    PonTexto(tx_N, std::to_string(filas.size()));
    GridAddRow(*Grid, 3);
    if (Grid->Rows() > Grid->FixedRows()) GridGoRow(*Grid, Grid->FixedRows(), true);
    bt_Save->setEnabled(false);
    Grid->SetRedraw(true);
}

void FrmRegiones::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Set to none first, so every early return below leaves the cell read-only.
    kind = kEditNone;
    if (row < Grid->FixedRows() || row >= Grid->Rows() || col < 0 || col > kColDT2) return;
    const NivelGeo nivel = Nivel();
    // The two DT columns are editable only for communes.
    if (col >= kColDT && nivel != NivelGeo::Comunas) return;
    // Rows are filled from the top: a row opens only when the one above has both a name and a
    // code.
    if (row > Grid->FixedRows() && (TrimBlanks(Grid->TextMatrix(row - 1, kColNombre)).empty() ||
                                    TrimBlanks(Grid->TextMatrix(row - 1, kColCod)).empty()))
        return;
    // A code or DT cell opens only once the row has a name.
    if (col != kColNombre && TrimBlanks(Grid->TextMatrix(row, kColNombre)).empty()) return;
    // A new commune (id 0) needs a specific province, not "(todas)", since the save uses the
    // selected province as its parent.
    if (NumeroRegiones(Grid->TextMatrix(row, kColId)) == 0 && nivel == NivelGeo::Comunas && CbGetData(cb_Provinc, 0) == 0) {
        Informa({TipoAviso::Advertencia, "Para agregar una comuna primero debe seleccionar la provincia."});
        return;
    }
    const DefNivelGeo& d = DefNivel(nivel);
    // Indexed by the column number, which the check above keeps between 0 and kColDT2. The name
    // and code lengths come from the level's definition.
    const int32_t largos[] = {d.largoNombre, d.largoCod, kLargoDT, kLargoDT2};
    kind = kEditText;
    Grid->TextEditor()->setMaxLength(largos[static_cast<size_t>(col)]);
}

void FrmRegiones::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    // The cell is trimmed, and a blank is refused in every column, so a DT code once typed cannot
    // be cleared by emptying it.
    texto = TrimBlanks(texto);
    const NivelGeo nivel = Nivel();
    const int32_t id = NumeroRegiones(Grid->TextMatrix(row, kColId));
    std::string repetido;
    if (col == kColCod) {
        // A code must be a positive number; cancel 4 rejects the edit.
        if (texto.empty() || NumeroRegiones(texto) <= 0) {
            cancel = 4;
            return;
        }
        repetido = BuscaRepetidoGeo(nivel, id, NumeroRegiones(texto), Grid->TextMatrix(row, kColNombre));
    } else {
        if (texto.empty()) {
            cancel = 4;
            return;
        }
        // The duplicate check sees the new value for the edited cell and the row's current values
        // for the rest; a DT edit is checked with the row's code and name.
        const std::string nombre = col == kColNombre ? texto : Grid->TextMatrix(row, kColNombre);
        repetido = BuscaRepetidoGeo(nivel, id, NumeroRegiones(Grid->TextMatrix(row, kColCod)), nombre);
    }
    if (!repetido.empty()) {
        Informa({TipoAviso::Advertencia, repetido});
        cancel = 4;
        return;
    }
    // Marks the row "U", locks the lists so level, region and province stay put, enables Guardar
    // if the user may edit, and flags the close to ask.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    BloqueaListas(true);
    bt_Save->setEnabled(puedeEditar_);
    pendiente_ = true;
    GridAddRows(*Grid, row, 5);
}

void FrmRegiones::BloqueaListas(bool bloquea) {
    for (QComboBox* c : {cb_Tipo, cb_Region, cb_Provinc}) SetLocked(c, bloquea);
}

bool FrmRegiones::SaveGrid() {
    // An edit still open is committed first, so its text is part of the rows saved.
    if (Grid->IsEditing()) Grid->CommitEdit();
    const NivelGeo nivel = Nivel();
    std::vector<FilaGeo> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        FilaGeo f;
        f.nombre = Grid->TextMatrix(r, kColNombre);
        f.codigo = NumeroRegiones(Grid->TextMatrix(r, kColCod));
        f.codDT = NumeroRegiones(Grid->TextMatrix(r, kColDT));
        f.codDT2 = NumeroRegiones(Grid->TextMatrix(r, kColDT2));
        f.id = NumeroRegiones(Grid->TextMatrix(r, kColId));
        const std::string e = Grid->TextMatrix(r, kColEstado);
        // The state is the first character of the state column, or 0 when it is empty.
        f.estado = e.empty() ? 0 : e[0];
        filas.push_back(std::move(f));
    }
    // Parent of the rows: none for regions, the selected region for provinces, the selected
    // province for communes.
    int32_t padre = 0;
    if (nivel == NivelGeo::Provincias) padre = cb_Region->currentIndex() < 0 ? -1 : CbGetData(cb_Region, -1);
    else if (nivel == NivelGeo::Comunas) padre = CbGetData(cb_Provinc, 0);
    std::string mensaje;
    // A result of 0 or more is the index of the offending row among the data rows, e.g. 2 with one
    // fixed row moves to grid row 3.
    const int32_t mala = ChequeaNivelGeo(nivel, filas, padre, mensaje);
    if (mala >= 0) {
        Informa({TipoAviso::Advertencia, mensaje});
        GridGoRow(*Grid, Grid->FixedRows() + mala, true);
        return false;
    }
    constexpr const char* kNoGrabado = "No se pudieron grabar los cambios; no se guardó ninguno.";
    std::string causa;  // why the save failed, in its one box
    try {
        if (!GrabaNivelGeo(DbSession.Db, nivel, filas, padre, &cargadas_, &causa)) {
            Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, causa)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        // Another user's change to a loaded row: after the message the level is reloaded and the
        // lists unlocked, dropping these edits.
        InformaFilaCambiada(kNoGrabado, e, [this] {
            LoadGrid();
            BloqueaListas(false);
            pendiente_ = false;
        });
        return false;
    } catch (const std::exception& e) {
        // A commit whose answer never came: its own words alone, and the
        // window keeps what it had (the clerk is told to load it again).
        if (!EsConfirmacionIncierta(e)) throw;
        Informa({TipoAviso::Advertencia, e.what()});
        return false;
    }
    // Each positive id in filas is written back to its row, and every state mark is cleared, so a
    // later save finds nothing pending.
    for (size_t i = 0; i < filas.size(); ++i) {
        const int32_t r = Grid->FixedRows() + static_cast<int32_t>(i);
        if (filas[i].id > 0) Grid->SetTextMatrix(r, kColId, std::to_string(filas[i].id));
        Grid->SetTextMatrix(r, kColEstado, "");
    }
    BloqueaListas(false);
    pendiente_ = false;
    return true;
}

void FrmRegiones::bt_Save_Click() {
    try {
        // SaveGrid's own refusals show their message and return false; any exception that reaches
        // here restores the cursor, is recorded with SetErr and is shown.
        setCursor(Qt::WaitCursor);
        SaveGrid();
        unsetCursor();
    } catch (const std::exception& e) {
        unsetCursor();
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmRegiones::reject() {
    // A name or code still being typed in its cell is an edit like any
    // other: taken first, it makes the close ask.
    if (!CeldasAbiertasTomadas(*this)) return;
    // Pending edits need confirmation; declining keeps the window open.
    if (pendiente_ && !Confirma("Hay modificaciones no guardadas.\r\n¿ Desea salir sin guardar ?", true)) return;
    QDialog::reject();
}

int16_t FrmRegiones::Muestra(QWidget* parent) {
    FrmRegiones f(parent);
    f.exec();
    // Always 2, whether or not anything was saved.
    return 2;
}

}  // namespace qsr
