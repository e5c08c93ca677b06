// The company's branches (see FrmSucursales.h).
#include "ui/shell/FrmSucursales.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

constexpr const char* kCaption = "Sucursales";
constexpr const char* kMsgAvaluo = "El Rol de Avalúo debe ser del tipo NNNNN-NNN.";

// A number as the roll's parts are typed: digits with at most one decimal
// separator and a sign in front.
bool EsNumero(const std::string& s) {
    const std::string t = TrimBlanks(s);
    if (t.empty()) return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digito = false;
    bool separador = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digito = true;
        } else if ((c == ',' || c == '.') && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    return digito;
}

std::string Celda(const FEd3Grid* g, int32_t r, int32_t c) { return g->TextMatrix(r, c); }

}  // namespace

FrmSucursales::FrmSucursales(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSucursales"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* raiz = new QVBoxLayout(this);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(560, 260);
    raiz->addWidget(Grid, 1);
    auto* botones = new QHBoxLayout();
    Bt_CopyExcel = new QPushButton(QStringLiteral("Copiar"), this);
    Bt_CopyExcel->setObjectName(QStringLiteral("Bt_CopyExcel"));
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
    bt_Del = new QPushButton(QStringLiteral("&Eliminar"), this);
    bt_Del->setObjectName(QStringLiteral("bt_Del"));
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    for (QPushButton* b : {Bt_CopyExcel, bt_Del, bt_Cancel, bt_Ok}) b->setAutoDefault(false);
    botones->addWidget(Bt_CopyExcel);
    botones->addWidget(bt_Del);
    botones->addStretch();
    botones->addWidget(bt_Ok);
    botones->addWidget(bt_Cancel);
    raiz->addLayout(botones);
    resize(640, 360);

    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t&) { Grid_AfterEdit(r, c, t); };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == kColRolAvaluo) KeyDecimalSigno(key);
        else if (Grid->Col() == kColRolPatente) KeyCodigoMayus(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) ClickButton(Bt_CopyExcel, true);
    };

    try {
        InitGrid();
        SetFormEdit(this, TienePriv(Payroll(), PrivDatosBasicos));
        LoadSucursales();
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmSucursales::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    const int32_t anchos[kCols] = {1500, 2500, 600, 600, 1100, 1100, 0, 0, 0, 0};
    const int16_t alineacion[kCols] = {kAlignLeftCenter,   kAlignLeftCenter, kAlignCenterCenter, kAlignCenterCenter,
                                       kAlignLeftCenter,   kAlignLeftCenter, kAlignGeneral,      kAlignGeneral,
                                       kAlignGeneral,      kAlignGeneral};
    const char* titulos[] = {"Comuna", "Sucursal", "Tipo", "Vig.", "Rol Aval.", "Rol Pat."};
    for (int32_t c = 0; c < kCols; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetColAlignment(c, alineacion[c]);
        if (c < 6) Grid->SetTextMatrix(0, c, titulos[c]);
    }
    QComboBox* comunas = Grid->ColList(kColComuna);
    comunas->clear();
    FillList(comunas, DbSession.Db, "SELECT Comuna, CodComuna FROM Comunas ORDER BY Comuna, CodComuna", -2);
    QComboBox* tipos = Grid->ColList(kColTipo);
    tipos->clear();
    CbAddItem(tipos, "", 0, true);
    CbAddItem(tipos, std::string(TiposSucursal[1].substr(0, 3)), 1, false);
    CbAddItem(tipos, std::string(TiposSucursal[2].substr(0, 3)), 2, false);
}

void FrmSucursales::LoadSucursales() {
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    Consulta q("SELECT s.idSucursal, s.Sucursal, s.CodComuna, s.RolAvaluo, s.RolPatente, s.Tipo, s.Vigente, c.Comuna"
               " FROM Sucursales as s INNER JOIN Comunas as c ON s.CodComuna=c.CodComuna WHERE s.idEmpresa=" +
               std::to_string(EmpresaActual.idEmpresa) + " ORDER BY c.Comuna, s.Sucursal, s.idSucursal");
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        const int32_t tipo = q.Lng("Tipo");
        Grid->SetTextMatrix(r, kColNombre, TrimBlanks(q.Txt("Sucursal")));
        Grid->SetTextMatrix(r, kColComuna, q.Txt("Comuna"));
        // A roll stored as a blank (an empty one) shows empty, so that
        // changing the row later does not trip over it.
        Grid->SetTextMatrix(r, kColRolAvaluo, TrimBlanks(q.Txt("RolAvaluo")));
        Grid->SetTextMatrix(r, kColRolPatente, TrimBlanks(q.Txt("RolPatente")));
        Grid->SetTextMatrix(r, kColVigente, FmtSiNoVal(static_cast<int16_t>(q.Lng("Vigente")), 1, ""));
        Grid->SetTextMatrix(r, kColTipo,
                            tipo >= 0 && tipo <= 2 ? std::string(TiposSucursal[static_cast<size_t>(tipo)].substr(0, 3))
                                                   : std::string());
        Grid->SetTextMatrix(r, kColCodTipo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColCodComuna, std::to_string(q.Lng("CodComuna")));
        Grid->SetTextMatrix(r, kColId, std::to_string(q.Lng("idSucursal")));
    }
    q.Cierra();
    GridAddRow(*Grid, 3);
    Grid->SetRedraw(true);
}

void FrmSucursales::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (!GridIsDataCell(*Grid, kColNombre, row, col)) return;
    switch (col) {
        case kColNombre:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(50);
            break;
        case kColRolAvaluo:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(9);
            break;
        case kColRolPatente:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(25);
            break;
        case kColComuna:
        case kColTipo:
            kind = kEditList;
            break;
        case kColVigente:
            Grid->SetTextMatrix(row, col, SNtoBool(Grid->TextMatrix(row, col)) == 1 ? "No" : "Si");
            GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
            break;
        default:
            break;
    }
}

void FrmSucursales::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto) {
    switch (col) {
        case kColComuna:
            Grid->SetTextMatrix(row, kColCodComuna, std::to_string(CbGetData(Grid->ColList(kColComuna), 0)));
            if (Grid->TextMatrix(row, kColVigente).empty()) Grid->SetTextMatrix(row, kColVigente, "Si");
            break;
        case kColNombre:
            texto = TrimBlanks(texto);
            break;
        case kColTipo:
            Grid->SetTextMatrix(row, kColCodTipo, std::to_string(CbGetData(Grid->ColList(kColTipo), 0)));
            break;
        case kColRolAvaluo:
            texto = TrimBlanks(texto);
            if (!ValidaRolAvaluo(texto)) GridSelRange(*Grid, row, col);
            break;
        case kColRolPatente:
            texto = TrimBlanks(texto);
            if (!ValidaRolPatente(texto)) GridSelRange(*Grid, row, col);
            break;
        default:
            break;
    }
    GridRowDel(*Grid, row, "U", kColId, kColEstado, false);
    if (row == Grid->Rows() - 1) GridAddRows(*Grid, row, 5);
}

bool FrmSucursales::ValidaRolAvaluo(std::string& texto) {
    if (texto.empty()) return true;
    const size_t guion = texto.find('-');
    if (guion == std::string::npos || guion == 0) {
        MsgLog(kMsgAvaluo, vbExclamation);
        return false;
    }
    const std::string antes = texto.substr(0, guion);
    const std::string despues = texto.substr(guion + 1);
    if (!EsNumero(antes) || !EsNumero(despues)) {
        MsgLog("El Rol de Avalúo sólo debe tener números, debe ser del tipo NNNNN-NNN.", vbExclamation);
        return false;
    }
    const double a = std::nearbyint(ValDbl(antes));
    const double b = std::nearbyint(ValDbl(despues));
    if (a >= 1 && a <= 99999 && b >= 1 && b <= 999) {
        texto = Format(a, "00000") + "-" + Format(b, "000");
        return true;
    }
    MsgLog(kMsgAvaluo, vbExclamation);
    return false;
}

bool FrmSucursales::ValidaRolPatente(std::string& texto) {
    texto = UCase(texto);
    const size_t guion = texto.find('-');
    const size_t p = guion == std::string::npos ? 0 : guion + 1;
    bool valido = p != texto.size() && p != 1;
    for (size_t i = 0; valido && i < texto.size(); ++i) {
        const char c = texto[i];
        valido = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    }
    if (!valido)
        MsgLog("El Rol de Patente sólo debe tener letras o números y debe ser del tipo XXXX-XXXX.", vbExclamation);
    return valido;
}

bool FrmSucursales::SaveSucursales() {
    const FEd3Grid* g = Grid;
    const int32_t primera = g->FixedRows();
    const int32_t filas = g->Rows();
    int32_t matrices = 0;
    for (int32_t r = primera; r < filas; ++r) {
        if (Celda(g, r, kColCodTipo) == "1" && ++matrices > 1) {
            MsgLog("Debe haber sólo una casa matriz.", vbInformation);
            GridSelRange(*Grid, r, kColTipo);
            return false;
        }
        const std::string estado = Celda(g, r, kColEstado);
        if (estado != "I" && estado != "U") continue;
        const std::string nombre = TrimBlanks(Celda(g, r, kColNombre));
        if (nombre.empty() || TrimBlanks(Celda(g, r, kColTipo)).empty()) {
            MsgLog("Falta el nombre de la sucursal y/o el tipo.", vbExclamation);
            GridSelRange(*Grid, r, kColNombre);
            return false;
        }
        std::string avaluo = TrimBlanks(Celda(g, r, kColRolAvaluo));
        if (!ValidaRolAvaluo(avaluo)) {
            GridSelRange(*Grid, r, kColRolAvaluo);
            return false;
        }
        std::string patente = TrimBlanks(Celda(g, r, kColRolPatente));
        if (!ValidaRolPatente(patente)) {
            GridSelRange(*Grid, r, kColRolPatente);
            return false;
        }
        for (int32_t o = primera; o < filas; ++o) {
            if (o == r) continue;
            if (LCase(TrimBlanks(Celda(g, o, kColNombre))) == LCase(nombre)) {
                MsgLog("La sucursal '" + nombre + "' está repetida.", vbExclamation);
                GridSelRange(*Grid, r, kColNombre);
                return false;
            }
            const std::string av = TrimBlanks(Celda(g, r, kColRolAvaluo));
            if (!av.empty() && LCase(TrimBlanks(Celda(g, o, kColRolAvaluo))) == LCase(av))
                MsgLog("El Rol de Avalúo '" + av + "' está repetido.", vbInformation);
            const std::string pt = TrimBlanks(Celda(g, r, kColRolPatente));
            if (!pt.empty() && LCase(TrimBlanks(Celda(g, o, kColRolPatente))) == LCase(pt))
                MsgLog("El Rol de Patente '" + pt + "' está repetido.", vbInformation);
        }
    }
    if (matrices == 0) {
        MsgLog("Debe haber al menos una casa matriz.", vbInformation);
        return false;
    }

    // Every change or none.
    const DbValue empresa(EmpresaActual.idEmpresa);
    try {
        DbTransaction t(DbSession.Db);
        for (int32_t r = primera; r < filas; ++r) {
            const std::string estado = Celda(g, r, kColEstado);
            if (estado.empty()) continue;
            auto texto = [&](int32_t c) {
                const std::string s = TrimBlanks(Celda(g, r, c));
                return DbValue(s.empty() ? std::string(" ") : s);
            };
            const DbValue vigente(SNtoBool(Celda(g, r, kColVigente)) == 1 ? 1 : 0);
            const DbValue comuna(CLngVb(Val(Celda(g, r, kColCodComuna))));
            const DbValue tipo(CLngVb(Val(Celda(g, r, kColCodTipo))));
            const DbValue id(CLngVb(Val(Celda(g, r, kColId))));
            int32_t n = 0;
            if (estado == "I") {
                n = ExecSql(DbSession.Db,
                            "INSERT INTO Sucursales ( idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, "
                            "Vigente ) VALUES (?, ?, ?, ?, ?, ?, ?)",
                            DbParams{empresa, texto(kColNombre), comuna, texto(kColRolAvaluo), texto(kColRolPatente),
                                     tipo, vigente},
                            true);
            } else if (estado == "U") {
                n = ExecSql(DbSession.Db,
                            "UPDATE Sucursales SET Sucursal=?, CodComuna=?, RolAvaluo=?, RolPatente=?, Tipo=?, "
                            "Vigente=? WHERE idEmpresa=? And idSucursal=?",
                            DbParams{texto(kColNombre), comuna, texto(kColRolAvaluo), texto(kColRolPatente), tipo,
                                     vigente, empresa, id},
                            true);
            } else if (estado == "D") {
                n = DeleteJoin(DbSession.Db, "Sucursales",
                               " WHERE idEmpresa=" + std::to_string(EmpresaActual.idEmpresa) +
                                   " And idSucursal=" + std::to_string(id.Lng()),
                               true);
            }
            if (n < 0) throw QsrError(kErrInternal, "fila " + std::to_string(r));
        }
        t.Commit();
    } catch (const QsrError&) {
        MsgLog("No se pudieron grabar las sucursales; no se guardó ningún cambio.", vbExclamation);
        return false;
    }
    return true;
}

void FrmSucursales::bt_Del_Click() {
    try {
        const int32_t r = Grid->Row();
        if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
        const int32_t id = CLngVb(Val(Grid->TextMatrix(r, kColId)));
        if (id <= 0) return;
        Consulta q("SELECT AnoMes FROM Sueldos WHERE idEmpresa=" + std::to_string(EmpresaActual.idEmpresa) +
                   " And idSucursal=" + std::to_string(id));
        if (!q.Eof()) {
            MsgLog("No es posible eliminar esta Sucursal. Hay sueldos asociados en " + FmtAnoMes(q.Lng("AnoMes"), 0) +
                       ".",
                   vbExclamation);
            return;
        }
        q.Cierra();
        if (MsgLog("¿Está seguro que desea eliminar esta sucursal?", vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
            return;
        GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
        Grid->SetRows(Grid->Rows() + 1);
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmSucursales::bt_Ok_Click() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    if (SaveSucursales()) accept();
}

void FrmSucursales::Bt_CopyExcel_Click() { GridToClip(*Grid, kCaption, true, false); }

bool FrmSucursales::Muestra(QWidget* parent) {
    FrmSucursales f(parent);
    return f.exec() == QDialog::Accepted;
}

}  // namespace qsr
