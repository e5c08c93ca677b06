// The list of companies with Caja and mutual (see FrmEmpresas.h).
#include "ui/shell/FrmEmpresas.h"

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "common/Archivos.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// The caption is used both as the window title and as the bold heading. bt_Copy_Click passes the
// window title as the clipboard copy's title, so changing this text changes all three.
constexpr const char* kCaptionEmpresas = "Lista de Empresas";
// A company file not larger than this holds no data worth reading.
constexpr int64_t kMinArchivoEmpresa = 204800;

// The stored RUT is read as text and converted through Val and CLngVb. Only a positive number goes
// through FmtRut; zero, a negative value or text that is not a number leaves the cell empty.
std::string RutCelda(const DbValue& v) {
    const int32_t n = CLngVb(Val(v.Str()));
    return n > 0 ? FmtRut(n) : std::string();
}

}  // namespace

FrmEmpresas::FrmEmpresas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEmpresas"));
    setWindowTitle(QString::fromLatin1(kCaptionEmpresas));
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    la_Titulo = new QLabel(QString::fromLatin1(kCaptionEmpresas), this);
    QFont f = la_Titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    la_Titulo->setFont(f);
    tx_nEmpr = new QLineEdit(this);
    tx_nEmpr->setObjectName(QStringLiteral("tx_nEmpr"));
    tx_nEmpr->setMaximumWidth(60);
    // The count box is output only: LoadEmpresas writes the number of companies listed into it.
    TxtLock(tx_nEmpr, true);
    ck_NoVig = new QCheckBox(QStringLiteral("No Vigentes"), this);
    ck_NoVig->setObjectName(QStringLiteral("ck_NoVig"));
    arriba->addWidget(la_Titulo);
    arriba->addStretch();
    arriba->addWidget(ck_NoVig);
    arriba->addWidget(tx_nEmpr);
    raiz->addLayout(arriba);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    raiz->addWidget(Grid, 1);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    TxtLock(tx_Info, true);
    raiz->addWidget(tx_Info);
    auto* botones = new QHBoxLayout();
    bt_DatEmpr = new QPushButton(QStringLiteral("Otros datos"), this);
    bt_DatEmpr->setObjectName(QStringLiteral("bt_DatEmpr"));
    bt_DatEmpr->setToolTip(QStringLiteral("Obtener CCAF y Mutual"));
    bt_Copy = new QPushButton(QStringLiteral("Copiar"), this);
    bt_Copy->setObjectName(QStringLiteral("bt_Copy"));
    bt_Close = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Close->setObjectName(QStringLiteral("bt_Close"));
    // In a QDialog an autoDefault button becomes the default when it has focus, and Enter then
    // presses it. Turning autoDefault off keeps Enter from pressing Close or Copy by accident.
    for (QPushButton* b : {bt_DatEmpr, bt_Copy, bt_Close}) b->setAutoDefault(false);
    botones->addWidget(bt_DatEmpr);
    botones->addWidget(bt_Copy);
    botones->addStretch();
    botones->addWidget(bt_Close);
    raiz->addLayout(botones);
    resize(900, 480);

    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Copy, &QPushButton::clicked, this, [this] { bt_Copy_Click(); });
    // Reading the Caja and mutual can take long, especially when every company file has to be
    // linked. The wait cursor covers it, and repaint draws the dialog before the work blocks the
    // event loop.
    connect(bt_DatEmpr, &QPushButton::clicked, this, [this] {
        RelojEspera reloj;
        repaint();
        MuestraError([this] { LoadCajaMutual(); });
    });
    // Each toggle rebuilds the list with the opposite Estado filter, so companies in force and
    // those not in force are never shown together.
    connect(ck_NoVig, &QCheckBox::toggled, this, [this] {
        RelojEspera reloj;
        repaint();
        MuestraError([this] { LoadEmpresas(); });
    });
    // Copies the cell just entered into tx_Info, so text clipped by a narrow column can still be
    // read in full. The bound check ignores positions outside the grid.
    Grid->OnEnterCell = [this] {
        if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols())
            tx_Info->setText(QStr(Grid->TextMatrix(Grid->Row(), Grid->Col())));
    };
    // The copy key pressed in the grid clicks bt_Copy, so the keyboard and the button take the
    // same path.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) ClickButton(bt_Copy, true);
    };

    // FormatGrid must run first: LoadEmpresas writes into columns up to kColId and sizes the rows
    // from FixedRows, and both exist only after SetCols and SetFixedRows.
    MuestraError([this] {
        FormatGrid();
        LoadEmpresas();
    });
}

// The columns table is indexed by column number. Its order must match the indices LoadEmpresas
// writes and the kCol constants: entries 14 to 17 are the Caja and mutual columns, and 18 is the
// untitled id column.
void FrmEmpresas::FormatGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    struct Columna {
        const char* titulo;
        int32_t ancho;  // -1: the common width
        int16_t alineacion;
    };
    // The RUT and telephone columns are a little wider than the classic
    // listing's, so that a whole RUT fits in the screen font.
    const Columna columnas[kCols] = {
        {"RUT", 1300, kAlignRightCenter},    {"Razón Social", 2500, kAlignLeftCenter},
        {"Inicio", 900, kAlignRightCenter},  {"Giro", 1700, kAlignLeftCenter},
        {"Dirección", 2000, kAlignLeftCenter}, {"Comuna", 1200, kAlignGeneral},
        {"Provincia", 1200, kAlignGeneral},  {"Región", 1200, kAlignGeneral},
        {"Teléfono", 1500, kAlignGeneral},   {"Fax", 1200, kAlignGeneral},
        {"Mail", 1500, kAlignGeneral},       {"Web", 1500, kAlignGeneral},
        {"Rut Rep.", 1300, kAlignRightCenter}, {"Nombre Representante", 2000, kAlignGeneral},
        {"Seg. Acc.", -1, kAlignGeneral},    {"% Seg.", -1, kAlignRightCenter},
        {"CCAF", -1, kAlignGeneral},         {"% CCAF", -1, kAlignRightCenter},
        {"", 0, kAlignGeneral},
    };
    // A width of -1 leaves the grid's own width for the four Caja and mutual columns. Width 0
    // hides the id column, which LoadCajaMutual still reads.
    for (int32_t c = 0; c < kCols; ++c) {
        Grid->SetTextMatrix(0, c, columnas[c].titulo);
        if (columnas[c].ancho >= 0) Grid->SetColWidth(c, columnas[c].ancho);
        Grid->SetColAlignment(c, columnas[c].alineacion);
    }
}

// Companies are ordered by name, then RUT, then id, so two companies with the same name always
// appear in the same order.
void FrmEmpresas::LoadEmpresas() {
    const std::string sql =
        "SELECT e.idEmpresa, e.Rut, e.RazonSoc, e.Giro, e.AnoMes, e.Direccion, e.Telefono, e.Fax, ci.Ciudad, "
        "co.Comuna, r.Region, e.email, e.Web, e.AnoMes, e.RutRep, e.NomRep FROM ((Empresas as e LEFT JOIN Regiones r "
        "ON e.CodRegion=r.CodRegion) LEFT JOIN Ciudades as ci ON e.CodCiudad=ci.CodCiudad) LEFT JOIN Comunas as co "
        "ON e.CodComuna=co.CodComuna WHERE e.Estado" +
        std::string(ck_NoVig->isChecked() ? "<>0" : "=0") + " ORDER BY e.RazonSoc, e.Rut, e.idEmpresa";
    // When no recordset is returned, n stays 0, the grid keeps only its header row and the count
    // box shows 0.
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, true);
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    int32_t n = 0;
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t r = Grid->FixedRows() + n;
            // Rows grow ten at a time instead of once per record and are cut to the exact count
            // afterwards. For example, with 23 companies the row count goes 1, 11, 21, 31 and is
            // then set to 24.
            if (r >= Grid->Rows()) Grid->SetRows(Grid->Rows() + 10);
            auto texto = [&](const char* campo) { return TrimBlanks(rs->Value(campo).Str()); };
            Grid->SetTextMatrix(r, 0, RutCelda(rs->Value("Rut")));
            Grid->SetTextMatrix(r, 1, ProperCase(texto("RazonSoc")));
            Grid->SetTextMatrix(r, 2, FmtAnoMes(rs->Value("AnoMes").Lng(), 0));
            Grid->SetTextMatrix(r, 3, ProperCase(texto("Giro")));
            Grid->SetTextMatrix(r, 4, ProperCase(texto("Direccion")));
            Grid->SetTextMatrix(r, 5, ProperCase(texto("Comuna")));
            Grid->SetTextMatrix(r, 6, ProperCase(texto("Ciudad")));
            Grid->SetTextMatrix(r, 7, ProperCase(texto("Region")));
            Grid->SetTextMatrix(r, 8, texto("Telefono"));
            Grid->SetTextMatrix(r, 9, texto("Fax"));
            Grid->SetTextMatrix(r, 10, texto("email"));
            Grid->SetTextMatrix(r, 11, texto("Web"));
            Grid->SetTextMatrix(r, 12, RutCelda(rs->Value("RutRep")));
            Grid->SetTextMatrix(r, 13, ProperCase(texto("NomRep")));
            // The id in the hidden column is the only key LoadCajaMutual has for each row.
            Grid->SetTextMatrix(r, kColId, std::to_string(rs->Value("idEmpresa").Lng()));
            ++n;
        }
        CloseRs(rs);
    }
    Grid->SetRows(Grid->FixedRows() + n);
    tx_nEmpr->setText(QString::number(n));
    // The count box shows n, not the row count, so the row added here is not counted.
    // LoadCajaMutual stops at the first row whose id cell is empty.
    GridAddRow(*Grid, 1);
    Grid->SetTopRow(Grid->FixedRows());
    // Selects the first company's Razón Social cell, but only when at least one row follows the
    // header.
    if (Grid->Rows() > Grid->FixedRows()) {
        Grid->SetRow(Grid->FixedRows());
        Grid->SetCol(1);
    }
    Grid->SetRedraw(true);
}

// The table name is made unique with the process id and a counter that grows on each call. That
// way links made by two windows, or by two running copies of the program, never share a name in
// the session database.
void FrmEmpresas::LoadCajaMutual() {
    static int vinculos = 0;
    std::string tabla = "AnoMesEmpr";
    if (EmprSeparadas) tabla = "AnoMesEmpr_" + std::to_string(::getpid()) + "_" + std::to_string(++vinculos);
    bool enlazada = false;
    std::string connect;
    Grid->SetRedraw(false);
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        const std::string id = Grid->TextMatrix(r, kColId);
        if (id.empty()) break;
        if (EmprSeparadas) {
            // A company's file path is rebuilt from the RUT number read back from the formatted
            // cell together with the id.
            const std::string archivo = EmpFilePath(std::to_string(RutNum(Grid->TextMatrix(r, 0))), CLngVb(Val(id)));
            // A file this small, or one that cannot be linked, is skipped, and that company's Caja
            // and mutual cells stay as they were.
            if (FileSize(archivo) <= kMinArchivoEmpresa) continue;
            SetDbSecurity(archivo, DbPassword(), CfgFile, kProtectCode, connect);
            bool relink = false;
            std::string pwd = connect;
            if (!LinkMdb(DbSession.Db, archivo, "AnoMesEmpr", tabla, relink, true, pwd)) continue;
            enlazada = true;
        }
        // With shared companies the common AnoMesEmpr table is queried directly. Otherwise the
        // query reads the table linked just above from this company's file.
        RecordsetPtr rs = OpenRs(DbSession.Db,
                                 "SELECT Cajas.Caja, a.PorcCaja, a.Seguro, Mutual.Mutual, a.PorcSeguro FROM (" + tabla +
                                     " as a LEFT JOIN Cajas ON a.idCaja=Cajas.idCaja) LEFT JOIN Mutual ON "
                                     "a.Seguro=Mutual.idMutual WHERE a.idEmpresa=" +
                                     id + " ORDER BY a.AnoMes DESC",
                                 true);
        // Only the newest month counts, the first record of the descending order; a company with
        // no months gets no data. Seguro of 0 or less shows "ISL". A Caja percentage of 0 leaves
        // the cell blank. The seguro percentage is always written: 0.0093 becomes "0.930%".
        if (rs && !rs->Eof()) {
            Grid->SetTextMatrix(r, kColCaja, TrimBlanks(rs->Value("Caja").Str()));
            const double porcCaja = rs->Value("PorcCaja").Dbl();
            Grid->SetTextMatrix(r, kColPorcCaja, porcCaja != 0 ? Format(porcCaja, "0.000%") : std::string());
            Grid->SetTextMatrix(r, kColSeguro,
                                rs->Value("Seguro").Lng() > 0 ? TrimBlanks(rs->Value("Mutual").Str()) : std::string("ISL"));
            Grid->SetTextMatrix(r, kColPorcSeguro, Format(rs->Value("PorcSeguro").Dbl(), "0.000%"));
        }
        CloseRs(rs);
    }
    Grid->SetRedraw(true);
    // The loop links every company's file under the same name, tabla. The link is dropped once,
    // after the loop, and only when at least one file was linked.
    if (enlazada) DropLink(DbSession.Db, tabla);
}

void FrmEmpresas::bt_Copy_Click() { GridToClip(*Grid, Utf8(windowTitle()), true, false); }

// The window lives on the stack and is destroyed when the modal loop returns.
void FrmEmpresas::Muestra(QWidget* parent) {
    FrmEmpresas f(parent);
    f.exec();
}

}  // namespace qsr
