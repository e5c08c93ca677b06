// The document template list (see FrmPlantillasDocs.h).
#include "ui/reports/FrmPlantillasDocs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <filesystem>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "monthly/Anticipos.h"
#include "payroll/CamposDoc.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/reports/DocumentosCheques.h"

namespace qsr {

namespace fs = std::filesystem;

// Grid row 0 holds the grid across five columns, row 1 the read-only cell mirror, row 2 the RTF
// note and row 3 the five buttons. The grid has six columns: three visible ones and three hidden
// ones for the kind number, id and state. Loading runs before the privilege check, which then
// disables Aceptar and Eliminar.
FrmPlantillasDocs::FrmPlantillasDocs(QWidget* parent, bool bEmpr) : DialogoEdicion(parent), bEmpr_(bEmpr) {
    setObjectName(QStringLiteral("FrmPlantillasDocs"));
    setWindowTitle(QStr(std::string("Plantillas de documentos (RTF)") + (bEmpr ? " - Empresa" : "")));
    auto* g = new QGridLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // 8700 / 15 gives 580 pixels wide and 4000 / 15 gives 266 high.
    Grid->setMinimumSize(8700 / 15, 4000 / 15);
    g->addWidget(Grid, 0, 0, 1, 5);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    g->addWidget(tx_Info, 1, 0, 1, 5);
    auto* nota = new QLabel(QStringLiteral("Las plantillas deben estar en formato RTF (Rich Text Format). Estos archivos "
                                           "pueden ser generados usando Word u otro procesador de texto."),
                            this);
    nota->setWordWrap(true);
    g->addWidget(nota, 2, 0, 1, 5);
    auto boton = [this](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    Bt_EditDoc = boton("Bt_EditDoc", "Editar Original...");
    Bt_ViewDoc = boton("Bt_ViewDoc", "Ver Documento...");
    bt_Del = boton("bt_Del", "Eliminar...");
    bt_Aceptar = boton("bt_Aceptar", "Aceptar");
    Bt_Cancelar = boton("Bt_Cancelar", "Cancelar");
    int c = 0;
    for (QPushButton* b : {Bt_EditDoc, Bt_ViewDoc, bt_Del, bt_Aceptar, Bt_Cancelar}) g->addWidget(b, 3, c++);

    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetRows(1);
    Grid->SetFixedRows(1);
    const char* titulos[] = {"Descripción contrato", "Tipo de Documento", "Archivo RTF"};
    // Zero widths hide kColTipoNum, kColId and kColEstado; only the first three columns get
    // titles.
    const int32_t anchos[] = {2700, 2100, 3700, 0, 0, 0};
    for (int32_t col = 0; col < kCols; ++col) {
        if (col < 3) Grid->SetTextMatrix(0, col, titulos[col]);
        Grid->SetColWidth(col, anchos[col]);
    }
    GridAlign(*Grid, true);
    QComboBox* tipos = Grid->ColList(kColTipo);
    // The list offers every kind name from index 1, with the index as its data; index 0 is never
    // offered, and Grid_AfterEdit maps the chosen text back to a number.
    for (int32_t t = 1; t < static_cast<int32_t>(kTipoDocRTFNombre.size()); ++t)
        CbAddItem(tipos, kTipoDocRTFNombre[static_cast<size_t>(t)], t, false);

    Grid->OnBeforeEdit = [this](int32_t r, int32_t col, int32_t& kind) { Grid_BeforeEdit(r, col, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t col, std::string& t, int16_t&) { Grid_AfterEdit(r, col, t); };
    Grid->OnEnterCell = [this] {
        const int32_t r = Grid->Row();
        const int32_t col = Grid->Col();
        // The current cell's text is copied into tx_Info only when row and column lie inside the
        // grid.
        if (r >= 0 && r < Grid->Rows() && col >= 0 && col < Grid->Cols()) tx_Info->setText(QStr(Grid->TextMatrix(r, col)));
    };
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_EditDoc, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_EditDoc_Click(); }); });
    connect(Bt_ViewDoc, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_ViewDoc_Click(); }); });
    connect(bt_Aceptar, &QPushButton::clicked, this, [this] {
        MuestraError([this] {
            // The window closes only when SavePlantillas reports the rows as written.
            if (SavePlantillas()) accept();
        });
    });
    connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });

    MuestraError([this] { Carga(); });
    const bool puede = PuedeEditarPlantillas(Payroll());
    bt_Aceptar->setEnabled(puede);
    bt_Del->setEnabled(puede);
}

// resultado_ becomes 1 only in a successful SavePlantillas, so any other close returns 2.
int32_t FrmPlantillasDocs::FEdit(QWidget* parent, bool bEmpr) {
    FrmPlantillasDocs f(parent, bEmpr);
    f.exec();
    return f.resultado_;
}

// The grid is cut back to its fixed rows and gets one row per stored template, with the hidden
// kind number and id filled and the state column left empty. One blank row follows for new
// entries.
void FrmPlantillasDocs::Carga() {
    carpeta_ = CarpetaPlantillas(Payroll(), bEmpr_);
    Grid->SetRows(Grid->FixedRows());
    for (const PlantillaDocFila& f : LeePlantillasDoc(Payroll(), bEmpr_)) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColNombre, f.nombre);
        Grid->SetTextMatrix(r, kColTipo, TipoDocRTFNombre(f.tipo));
        Grid->SetTextMatrix(r, kColArchivo, f.archivo);
        Grid->SetTextMatrix(r, kColTipoNum, std::to_string(f.tipo));
        Grid->SetTextMatrix(r, kColId, std::to_string(f.id));
    }
    Grid->SetRows(Grid->Rows() + 1);
    GridAddRow(*Grid, 0);
}

void FrmPlantillasDocs::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // kind starts as kEditNone, so every early return below leaves the cell uneditable.
    kind = kEditNone;
    if (!PuedeEditarPlantillas(Payroll()) || row < Grid->FixedRows()) return;
    // Rows are filled top to bottom: a name cannot be typed under a row without a file. The first
    // data row is exempt, since it has no data row above it.
    if (col == kColNombre && row > Grid->FixedRows() && Grid->TextMatrix(row - 1, kColArchivo).empty()) return;
    // Each row is also filled left to right: a kind needs a name, and a file needs a kind number,
    // which Grid_AfterEdit sets only for a recognised kind.
    if ((col == kColTipo && TrimBlanks(Grid->TextMatrix(row, kColNombre)).empty()) ||
        (col == kColArchivo && Grid->TextMatrix(row, kColTipoNum).empty())) {
        Informa({TipoAviso::Advertencia, "Debe ingresar ordenadamente por columna los datos."});
        return;
    }
    if (col == kColNombre) {
        kind = kEditText;
        Grid->TextEditor()->setMaxLength(30);
    } else if (col == kColTipo) {
        kind = kEditList;
    } else if (col == kColArchivo) {
        // The file is never typed; EligeArchivo sets it and kind stays kEditNone, so the grid
        // opens no editor.
        EligeArchivo(row);
    }
    // Editing the last row appends another, so one empty row always remains: with 4 rows, editing
    // row 3 makes 5.
    if (row == Grid->Rows() - 1) Grid->SetRows(Grid->Rows() + 1);
}

void FrmPlantillasDocs::EligeArchivo(int32_t row) {
    OpenDlgInfo info;
    info.DialogTitle = "Plantillas de Documentos";
    info.InitDir = carpeta_;
    info.Filter = "Documentos Word (*.rtf)|*.rtf";
    // An empty result means the dialog was cancelled, and the row is left as it was.
    const std::string elegido = PrtDialog(this, info);
    if (elegido.empty()) return;
    const std::string nombre = fs::path(elegido).filename().string();
    // Only the bare file name is kept, and its length is limited by LargoMaxArchivoPlantilla for
    // this list.
    if (static_cast<int32_t>(nombre.size()) > LargoMaxArchivoPlantilla(bEmpr_)) {
        Informa({TipoAviso::Advertencia, "Nombre de archivo muy largo."});
        return;
    }
    std::error_code ec;
    fs::create_directories(carpeta_, ec);
    const std::string destino = carpeta_ + nombre;
    // Paths are made absolute, normalised and lower-cased, so a file picked from the template
    // folder itself, even with different letter case in the path, is not copied onto itself.
    if (LCase(fs::absolute(elegido, ec).lexically_normal().string()) !=
        LCase(fs::absolute(destino, ec).lexically_normal().string())) {
        bool copia = true;
        // Declining the replacement skips the copy but still records the name, so the row uses the
        // file already in the folder.
        if (fs::exists(destino, ec))
            copia = Confirma("El archivo ya existe en la carpeta de Planillas.\r\n¿ Desea reemplazarlo ?", true);
        if (copia) {
            const int32_t e = CopyFile(elegido, destino, true, false);
            // CopyFile's -1 is taken as success; any other value is shown with its strerror text
            // and both paths, and the row is not changed.
            if (e != -1) {
                Informa({TipoAviso::Advertencia, "Error " + std::to_string(e) + ", " + std::strerror(e) + "\n" +
                                                     elegido + "\n\n" + destino});
                return;
            }
            Informa({TipoAviso::Informacion, "El archivo fue copiado al directorio\r\n" + destino});
        }
    }
    Grid->SetTextMatrix(row, kColArchivo, nombre);
    // The change is recorded through GridRowDel with "U" and the id and state columns; Filas later
    // reads the first character of that state column.
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
}

void FrmPlantillasDocs::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto) {
    // The kind text is matched against the names from index 1 on, and the last match wins. Text
    // that matches nothing empties the hidden number, which then blocks the file column.
    if (col == kColTipo) {
        int32_t tipo = 0;
        for (int32_t t = 1; t < static_cast<int32_t>(kTipoDocRTFNombre.size()); ++t)
            if (texto == kTipoDocRTFNombre[static_cast<size_t>(t)]) tipo = t;
        Grid->SetTextMatrix(row, kColTipoNum, tipo > 0 ? std::to_string(tipo) : std::string());
    }
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
}

// One entry per non-fixed row, trailing blank rows included, so entry i is grid row FixedRows() +
// i. The file is trimmed, and an empty state becomes ' '.
std::vector<PlantillaDocFila> FrmPlantillasDocs::Filas() const {
    std::vector<PlantillaDocFila> filas;
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        PlantillaDocFila f;
        f.nombre = Grid->TextMatrix(r, kColNombre);
        f.archivo = TrimBlanks(Grid->TextMatrix(r, kColArchivo));
        f.tipo = static_cast<int32_t>(Val(Grid->TextMatrix(r, kColTipoNum)));
        f.id = static_cast<int32_t>(Val(Grid->TextMatrix(r, kColId)));
        const std::string e = Grid->TextMatrix(r, kColEstado);
        f.estado = e.empty() ? ' ' : e[0];
        filas.push_back(f);
    }
    return filas;
}

bool FrmPlantillasDocs::SavePlantillas() {
    std::vector<PlantillaDocFila> filas = Filas();
    // The rows go to ChequeaPlantillasDoc by reference, and the file names it leaves are copied
    // back into the grid below before writing.
    const FallaPlantilla falla = ChequeaPlantillasDoc(Payroll(), bEmpr_, filas);
    if (falla.fila >= 0) {
        Informa({TipoAviso::Advertencia, falla.mensaje});
        // falla.fila counts data rows: 0 with one fixed row selects grid row 1.
        GridSelRange(*Grid, Grid->FixedRows() + falla.fila, kColArchivo);
        return false;
    }
    for (size_t i = 0; i < filas.size(); ++i)
        Grid->SetTextMatrix(Grid->FixedRows() + static_cast<int32_t>(i), kColArchivo, filas[i].archivo);
    std::string error;
    bool ok = false;
    {
        // The wait cursor covers only the write and ends before any message is shown.
        RelojEspera reloj;
        ok = GrabaPlantillasDoc(Payroll(), bEmpr_, filas, error);
    }
    if (!ok) {
        Informa({TipoAviso::Advertencia, error});
        return false;
    }
    resultado_ = 1;
    return true;
}

void FrmPlantillasDocs::bt_Del_Click() {
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
    // The confirmation names the row's file, and the row is then recorded with "D".
    if (!Confirma("¿Está seguro que desea eliminar el archivo? " + Grid->TextMatrix(r, kColArchivo), true)) return;
    GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
}

void FrmPlantillasDocs::Bt_EditDoc_Click() {
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
    // The path is the template folder plus the trimmed file cell; a missing file is reported
    // instead of opened.
    const std::string ruta = carpeta_ + TrimBlanks(Grid->TextMatrix(r, kColArchivo));
    if (!FileExist(ruta)) {
        Informa({TipoAviso::Advertencia, "El archivo " + ruta + " no existe."});
        return;
    }
    ShellOpen(ruta);
}

void FrmPlantillasDocs::Bt_ViewDoc_Click() {
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
    const std::string archivo = TrimBlanks(Grid->TextMatrix(r, kColArchivo));
    // The preview shows each recognised tag as the table writes it.
    TablaCamposDoc& t = CamposDoc;
    // The count is capped by both nCamposDoc and kMaxCamposDoc. The "#" tag gets an empty value,
    // and every value is set before the file check, so the shared table is changed even when the
    // preview is refused.
    for (int32_t i = 0; i < t.nCamposDoc && i < kMaxCamposDoc; ++i) {
        CampoDoc& c = t.Filas[static_cast<size_t>(i)];
        c.Valor = c.Tag == "#" ? std::string() : c.Tag;
        c.Rtf = false;
    }
    if (archivo.empty() || !FileExist(carpeta_ + archivo)) {
        Informa({TipoAviso::Advertencia, "El archivo " + carpeta_ + archivo + " no existe."});
        return;
    }
    AbreDocumento(this, carpeta_, archivo);
}

// Pending changes are judged from the state column together with the Aceptar button.
bool FrmPlantillasDocs::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kColEstado, *bt_Aceptar); }

bool FrmPlantillasDocs::GrabaAlCerrar() {
    // Aceptar's own checks and save, which close the window when they pass.
    bt_Aceptar->click();
    return result() == QDialog::Accepted;
}

}  // namespace qsr
