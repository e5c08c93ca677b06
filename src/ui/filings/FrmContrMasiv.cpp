// The bulk contract window (see FrmContrMasiv.h).
#include "ui/filings/FrmContrMasiv.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "filings/contracts/ContrArchivo.h"
#include "filings/contracts/ContrCampos.h"
#include "filings/contracts/ContrCarga.h"
#include "filings/contracts/ContrGraba.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/FrmCalendar.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/filings/FrmInputText.h"
#include "ui/filings/FrmSelComuna.h"

namespace qsr {

namespace {

// Used both as the window title and as the first line of the clipboard copy.
constexpr const char* kCaption = "Contratos Masivos para la DT";
constexpr const char* kMsgSinCodigoComuna =
    "Falta ingresar el código de la comuna seleccionada, debe ingresarlo en el menú Mantención.";

}  // namespace

FrmContrMasiv::FrmContrMasiv(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmContrMasiv"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    // Box 0 is the start of the contract-date range and box 1 its end. Each "?" button edits its
    // own box, since i is captured by value.
    const char* etiquetas[2] = {"Fecha Contrato:", "hasta:"};
    for (int i = 0; i < 2; ++i) {
        arriba->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this));
        Tx_Fecha[i] = new QLineEdit(this);
        Tx_Fecha[i]->setObjectName(QStringLiteral("Tx_Fecha_%1").arg(i));
        Tx_Fecha[i]->setMaximumWidth(110);
        SetupDateBox(Tx_Fecha[i]);
        arriba->addWidget(Tx_Fecha[i]);
        Bt_Fecha[i] = new QPushButton(QStringLiteral("?"), this);
        Bt_Fecha[i]->setObjectName(QStringLiteral("Bt_Fecha_%1").arg(i));
        Bt_Fecha[i]->setMaximumWidth(28);
        arriba->addWidget(Bt_Fecha[i]);
        connect(Bt_Fecha[i], &QPushButton::clicked, this, [this, i] { Bt_Fecha_Click(i); });
    }
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    arriba->addWidget(bt_Buscar);
    arriba->addStretch();
    raiz->addLayout(arriba);

    auto* medio = new QHBoxLayout();
    auto* izquierda = new QVBoxLayout();
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(640, 300);
    izquierda->addWidget(Grid, 1);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    izquierda->addWidget(tx_Info);
    medio->addLayout(izquierda, 1);
    auto* botones = new QVBoxLayout();
    bt_Save = Boton(this, "bt_Save", "Guardar");
    bt_Export = Boton(this, "bt_Export", "Exportar");
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    for (QPushButton* b : {bt_Save, bt_Export, Bt_CopyExcel}) botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(bt_Close);
    medio->addLayout(botones);
    raiz->addLayout(medio, 1);
    // Save stays off until an edit calls SetEditMode(true).
    bt_Save->setEnabled(false);
    resize(1000, 600);

    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(bt_Save, &QPushButton::clicked, this, [this] { bt_Save_Click(); });
    connect(bt_Export, &QPushButton::clicked, this, [this] { bt_Export_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    // The grid's parameters are captured by reference, so changes to kind, text and result made
    // inside MuestraError reach the grid.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& k) {
        MuestraError([&] { Grid_BeforeEdit(r, c, k); });
    };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& res) {
        MuestraError([&] { Grid_AfterEdit(r, c, t, res); });
    };
    Grid->OnEditKeyPress = [this](int16_t& key) { Grid_EditKeyPress(key); };
    Grid->OnEnterCell = [this] { Grid_CellChange(); };
    // The copy key on the grid copies the same way as the Copiar button.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) Bt_CopyExcel_Click();
    };

    MuestraError([this] {
        InitContrGrid();
        const double hoy = Today();
        // The first search covers the last 30 days up to today.
        TxSetDate(Tx_Fecha[0], hoy - 30);
        TxSetDate(Tx_Fecha[1], hoy);
        // -222 means "not looked up yet": the first LoadContrMasiv fetches the company code once
        // and keeps it for later searches.
        codDT2Empresa_ = -222;
        LoadContrMasiv();
        // Creates the folder in the work folder on opening.
        MakeDir(QelEnv.WorkDir + "/ContrMasiv", true);
    });
}

int32_t FrmContrMasiv::Muestra(QWidget* parent) {
    FrmContrMasiv f(parent);
    f.exec();
    // The window's result is always 2.
    return 2;
}

void FrmContrMasiv::InitContrGrid() {
    Grid->SetCols(kContrCols);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    GridAlign(*Grid, false);
    // A triple-height header row gives the long field titles room.
    Grid->SetRowHeight(0, Grid->RowHeight(0) * 3);
    for (int32_t c = 0; c < kContrCols; ++c) {
        // Only the first kContrCampos columns are visible and titled; the rest get width 0.
        Grid->SetColWidth(c, c < kContrCampos ? 1200 : 0);
        if (c < kContrCampos) Grid->SetTextMatrix(0, c, TituloCampoContr(c));
    }
    for (int32_t c = 0; c < kContrCampos; ++c) {
        const auto lista = ListaColumnaContr(c);
        if (lista.empty()) continue;
        QComboBox* cb = Grid->ColList(c);
        for (const ItemCodigo& i : lista) CbAddItem(cb, i.texto, i.codigo, false);
        // The cell shows its item's code: the list opens on the item of that code.
        Grid->SetColItem(c, c);
    }
}

// Search and export are always opposite, so export is only offered while the grid matches the
// searched range.
void FrmContrMasiv::EnableBuscar(bool on) {
    bt_Buscar->setEnabled(on);
    bt_Export->setEnabled(!on);
}

// While rows are being edited, the dates are locked and the calendars are off, so the range cannot
// change under unsaved rows. Export also waits for the save.
void FrmContrMasiv::SetEditMode(bool editing) {
    for (int i = 0; i < 2; ++i) {
        TxtLock(Tx_Fecha[i], editing);
        Bt_Fecha[i]->setEnabled(!editing);
    }
    bt_Save->setEnabled(editing);
    bt_Export->setEnabled(!editing);
}

void FrmContrMasiv::Bt_Fecha_Click(int index) {
    FrmCalendar cal(this);
    // A date picked in the calendar (result 1) turns search on and export off. Any other result
    // does the reverse.
    EnableBuscar(cal.TxSelDate(Tx_Fecha[index], true, false) == 1);
}

void FrmContrMasiv::bt_Buscar_Click() {
    // The range searched is the one the date boxes show.
    if (!CajasListasParaGrabar(this)) return;
    RelojEspera reloj;
    DoEvents();
    MuestraError([this] { LoadContrMasiv(); });
}

void FrmContrMasiv::LoadContrMasiv() {
    const int32_t d1 = TxDateVal(Tx_Fecha[0], false);
    const int32_t d2 = TxDateVal(Tx_Fecha[1], false);
    // Dates below 1000 and an end before the start are refused, and focus returns to the first
    // box.
    if (d1 < 1000 || d2 < 1000 || d2 < d1) {
        Informa({TipoAviso::Advertencia, "Fechas inválidas."});
        Tx_Fecha[0]->setFocus();
        return;
    }
    PayrollContext& ctx = Payroll();
    if (codDT2Empresa_ == -222) codDT2Empresa_ = CodDT2Empresa(ctx);
    const std::vector<FilaContr> filas = qsr::LoadContrMasiv(ctx, d1, d2, codDT2Empresa_);
    Grid->SetRedraw(false);
    // Shrinking to the header first drops the earlier rows. This matters because empty fields are
    // never written below, so old text would otherwise stay.
    Grid->SetRows(Grid->FixedRows());
    Grid->SetRows(Grid->FixedRows() + static_cast<int32_t>(filas.size()));
    for (size_t i = 0; i < filas.size(); ++i) {
        const int32_t r = Grid->FixedRows() + static_cast<int32_t>(i);
        for (int32_t c = 0; c < kContrCols; ++c)
            if (!filas[i][c].empty()) Grid->SetTextMatrix(r, c, filas[i][c]);
    }
    GridAddRow(*Grid, 0);
    Grid->SetTopRow(Grid->FixedRows());
    Grid->SetRedraw(true);
    // After a load the grid matches the dates, so export is enabled again.
    EnableBuscar(false);
}

// Marks the row through GridRowDel with "U", using the key and state columns. The state column is
// what HayCambiosSinGrabar checks.
void FrmContrMasiv::MarcaFila(int32_t row) { GridRowDel(*Grid, row, "U", kContrColClave, kContrColEstado, false); }

void FrmContrMasiv::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // Columns 0 and 1, hidden columns and header rows are never edited.
    if (row < Grid->FixedRows() || row >= Grid->Rows() || col < 2 || col >= kContrCampos) return;
    // A row with no employee, such as an empty row, opens no editor.
    if (TrimBlanks(Grid->TextMatrix(row, kContrColEmpl)).empty()) return;
    switch (EditorColumnaContr(col)) {
        case EditorContr::Comuna: EditaComuna(row, col); return;
        case EditorContr::TextoLargo: EditaTexto(row, col); return;
        case EditorContr::SiNo:
            // A yes/no cell is rewritten at once with no editor, and the row counts as changed.
            Grid->SetTextMatrix(row, col, SNtoSiNo(Grid->TextMatrix(row, col)));
            MarcaFila(row);
            SetEditMode(true);
            return;
        case EditorContr::Lista:
            kind = kEditList;
            return;
        case EditorContr::Ninguno: return;
        default:
            // A length of 0 or less puts no practical limit on the editor.
            Grid->TextEditor()->setMaxLength(LargoColumnaContr(col) > 0 ? LargoColumnaContr(col) : 32767);
            kind = kEditText;
            return;
    }
}

void FrmContrMasiv::EditaComuna(int32_t row, int32_t col) {
    int32_t codComuna = 0, codDT = 0;
    // The cell's current code is passed in as the starting choice.
    int32_t codDT2 = static_cast<int32_t>(Val(Grid->TextMatrix(row, col)));
    if (FrmSelComuna::FSelect(this, codComuna, codDT, codDT2) != 1) return;
    // Only a positive code is stored. A commune without one leaves the cell empty and selected,
    // though the row is still marked as changed.
    if (codDT2 > 0) {
        Grid->SetTextMatrix(row, col, std::to_string(codDT2));
    } else {
        Informa({TipoAviso::Advertencia, kMsgSinCodigoComuna});
        Grid->SetTextMatrix(row, col, "");
        GridSelRange(*Grid, row, col);
    }
    MarcaFila(row);
    SetEditMode(true);
}

void FrmContrMasiv::EditaTexto(int32_t row, int32_t col) {
    std::string texto = Grid->TextMatrix(row, col);
    // The column title heads the text window, and the column's length limits the text.
    if (FrmInputText::FEdit(this, Grid->TextMatrix(0, col), texto, LargoColumnaContr(col)) != 1) return;
    Grid->SetTextMatrix(row, col, texto);
    MarcaFila(row);
    SetEditMode(true);
}

void FrmContrMasiv::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& result) {
    if (EditorColumnaContr(col) == EditorContr::Lista) {
        // The cell keeps the chosen item's code, not its text.
        const int32_t cod = CbGetData(Grid->ColList(col), -1);
        // With no item chosen (-1), the cell is left empty.
        text = cod >= 0 ? std::to_string(cod) : std::string();
        MarcaFila(row);
        SetEditMode(true);
        return;
    }
    const CeldaContr r = ValidaCeldaContr(col, text);
    if (r.ok) {
        text = r.texto;
        MarcaFila(row);
    } else {
        if (!r.mensaje.empty()) Informa({TipoAviso::Advertencia, r.mensaje});
        if (EditorColumnaContr(col) != EditorContr::Rut) GridSelRange(*Grid, row, col);
        // A refused value returns 4 to the grid. Only non-RUT cells are reselected.
        result = 4;
    }
    // Edit mode goes on even after a refused value, so save stays enabled.
    SetEditMode(true);
}

void FrmContrMasiv::Grid_EditKeyPress(int16_t& key) {
    switch (EditorColumnaContr(Grid->Col())) {
        case EditorContr::Rut: KeyRut(key); break;
        case EditorContr::Monto: KeyEntero(key); break;
        case EditorContr::Fecha: KeyFecha(key); break;
        case EditorContr::Hora: KeyHora(key); break;
        default:
            // Column 62 also takes only whole-number keys.
            if (Grid->Col() == 62) KeyEntero(key);
            break;
    }
}

void FrmContrMasiv::Grid_CellChange() {
    tx_Info->setText(QStr(GridHeaderText(*Grid)));
}

void FrmContrMasiv::bt_Save_Click() {
    MuestraError([this] {
        // An open editor is committed first, so its typed value is in the grid when saving.
        if (Grid->IsEditing()) Grid->CommitEdit();
        if (!CajasListasParaGrabar(this)) return;
        const ResultadoGrabaContr r = SaveContrMasiv(Payroll(), *Grid);
        if (r.ok) {
            SetEditMode(false);
            return;
        }
        if (!r.mensaje.empty()) {
            Informa({TipoAviso::Advertencia, r.mensaje});
            // The grid moves to the row that failed, when the save names one.
            if (r.filaError >= 0) GridGoRow(*Grid, r.filaError, true);
        }
    });
}

bool FrmContrMasiv::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kContrColEstado, *bt_Save); }

// Closing is allowed only when the save succeeded, since only success turns Save off through
// SetEditMode(false).
bool FrmContrMasiv::GrabaAlCerrar() {
    bt_Save_Click();
    return !bt_Save->isEnabled();
}

void FrmContrMasiv::bt_Export_Click() {
    RelojEspera reloj;
    DoEvents();
    MuestraError([this] {
        const int32_t d1 = TxDateVal(Tx_Fecha[0], false);
        // The file is written under the work folder, and its month is taken from the start date.
        const ResultadoContrFile r = GenContrMasivFile(*Grid, QelEnv.WorkDir, EmpresaActual.Rut, AnoMesDe(d1));
        if (!r.ok) {
            Informa({TipoAviso::Advertencia, r.error});
            return;
        }
        // The folder is offered only when at least one line was written.
        if (r.lineas > 0 &&
            Confirma("Se generó el archivo\r\n" + r.ruta + "\r\n¿Desea abrir la carpeta?", false, TipoAviso::Pregunta))
            OpenFolder(r.ruta, true);
    });
}

void FrmContrMasiv::Bt_CopyExcel_Click() {
    // The copy starts with the caption, then "Contratos" and both dates separated by tabs.
    GridToClip(*Grid,
               std::string(kCaption) + "\r\nContratos\t" + Utf8(Tx_Fecha[0]->text()) + "\t" + Utf8(Tx_Fecha[1]->text()),
               false, false);
}

}  // namespace qsr
