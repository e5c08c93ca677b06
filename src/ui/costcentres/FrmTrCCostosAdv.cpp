// The cost-centre tree window (see FrmTrCCostosAdv.h).
#include "ui/costcentres/FrmTrCCostosAdv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "costcentres/ArbolCCostos.h"
#include "db/DbSession.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "ui/costcentres/FrmCCostoAdv.h"
#include "ui/costcentres/FrmLstCCostosAdv.h"
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"

namespace qsr {

namespace {

constexpr const char* kCaptionTrCCostosAdv = "Diagrama de Centros de Costo Avanzado";
// Each tree item carries three data roles: the masked code as its key ("*" for the root, none on
// placeholder rows), its level (0 for the root), and its database id (0 for the root).
constexpr int kKey = Qt::UserRole + 1;
constexpr int kNivel = Qt::UserRole + 2;
constexpr int kId = Qt::UserRole + 3;

std::string Key(const QStandardItem* n) { return n ? Utf8(n->data(kKey).toString()) : std::string(); }
int16_t Nivel(const QStandardItem* n) { return n ? static_cast<int16_t>(n->data(kNivel).toInt()) : 0; }
int32_t Id(const QStandardItem* n) { return n ? n->data(kId).toInt() : 0; }
// Placeholder rows made by NuevoNodo carry no key data, so Key returns an empty string for them
// and this test singles them out.
bool EsMarcador(const QStandardItem* n) { return n && Key(n).empty(); }


}  // namespace

void FrmTrCCostosAdv::FEdit(QWidget* parent, bool btDelEnabled) {
    FrmTrCCostosAdv f(parent, kEditor, false, btDelEnabled);
    f.exec();
}

void FrmTrCCostosAdv::FView(QWidget* parent) {
    FrmTrCCostosAdv f(parent, kVer, false, false);
    f.exec();
}

int32_t FrmTrCCostosAdv::FSelect(QWidget* parent, int32_t& idCCostoAdv, std::string& codigo, std::string& descrip,
                                 std::string& nombre, bool selUltNivel) {
    FrmTrCCostosAdv f(parent, kSeleccion, !selUltNivel, false);
    f.exec();
    idCCostoAdv = f.reg_.IdCCostoAdv;
    codigo = f.reg_.Codigo;
    descrip = f.reg_.Descripcion;
    nombre = f.reg_.Nombre;
    return f.rc_;
}

int32_t FrmTrCCostosAdv::FSelEdit(QWidget* parent, int32_t& idCCostoAdv, std::string& codigo, std::string& descrip,
                                  std::string& nombre, bool btDelEnabled) {
    FrmTrCCostosAdv f(parent, kSelEdicion, false, btDelEnabled);
    f.exec();
    idCCostoAdv = f.reg_.IdCCostoAdv;
    codigo = f.reg_.Codigo;
    descrip = f.reg_.Descripcion;
    nombre = f.reg_.Nombre;
    return f.rc_;
}

FrmTrCCostosAdv::FrmTrCCostosAdv(QWidget* parent, Modo modo, bool todoNivel, bool delEnabled)
    : QDialog(parent), modo_(modo), todoNivel_(todoNivel), delEnabled_(delEnabled) {
    setObjectName("FrmTrCCostosAdv");
    setWindowTitle(QStr(kCaptionTrCCostosAdv));
    Tr_CCostos = new QTreeView(this);
    Tr_CCostos->setObjectName("Tr_CCostos");
    Tr_CCostos->setHeaderHidden(true);
    Tr_CCostos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo = new QStandardItemModel(this);
    Tr_CCostos->setModel(modelo);
    Cb_Buscar = new QComboBox(this);
    Cb_Buscar->setObjectName("Cb_Buscar");
    Tx_Item = new QLineEdit(this);
    Tx_Item->setObjectName("Tx_Item");
    Tx_Item->setMaxLength(50);
    Bt_Search = Boton(this, "Bt_Search", "", "Buscar una cuenta");
    Bt_Search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Tx_NivMax = new QLineEdit(this);
    Tx_NivMax->setObjectName("Tx_NivMax");
    Tx_NivMax->setFixedWidth(40);
    Bt_NivMax = Boton(this, "Bt_NivMax", "Cambiar");
    Ch_VerNombCorto = new QCheckBox(QStr("Ver nombre corto en Centros de Costo de último nivel"), this);
    Ch_VerNombCorto->setObjectName("Ch_VerNombCorto");
    Bt_New = Boton(this, "Bt_New", "&Agregar", "Nueva cuenta");
    Bt_Edit = Boton(this, "Bt_Edit", "Edi&tar", "Modificar cuenta seleccionada");
    Bt_Del = Boton(this, "Bt_Del", "&Eliminar", "Eliminar cuenta seleccionada");
    Bt_Refresh = Boton(this, "Bt_Refresh", "&Refrescar", "Refrescar cuenta");
    // In pure selection mode the list window is offered just for printing, hence the shorter
    // caption.
    Bt_Print = Boton(this, "Bt_Print", modo_ == kSeleccion ? "&Imprimir" : "&Listar/Imprimir", "Imprimir Cuentas");
    Bt_SubirCCosto = Boton(this, "Bt_SubirCCosto", "", "Mover cuenta hacia arriba");
    Bt_SubirCCosto->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    Bt_BajarCCosto = Boton(this, "Bt_BajarCCosto", "", "Mover cuenta hacia abajo");
    Bt_BajarCCosto->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Bt_Sel = Boton(this, "Bt_Sel", "&Seleccionar");
    Bt_Cancel = Boton(this, "Bt_Cancel", "Cerrar");

    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStr("Buscar por:"), this));
    busca->addWidget(Cb_Buscar);
    busca->addWidget(Tx_Item, 1);
    busca->addWidget(Bt_Search);
    auto* nivel = new QHBoxLayout;
    nivel->addWidget(new QLabel(QStr("Nivel máximo en Diagrama de Centros de Costo Avanzado (1-5) : "), this));
    nivel->addWidget(Tx_NivMax);
    nivel->addWidget(Bt_NivMax);
    nivel->addStretch();
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {Bt_New, Bt_Edit, Bt_Del, Bt_Refresh, Bt_Print, Bt_Sel}) botones->addWidget(b);
    auto* mover = new QHBoxLayout;
    mover->addWidget(Bt_SubirCCosto);
    mover->addWidget(Bt_BajarCCosto);
    botones->addLayout(mover);
    botones->addStretch();
    botones->addWidget(Bt_Cancel);
    auto* centro = new QHBoxLayout;
    centro->addWidget(Tr_CCostos, 1);
    centro->addLayout(botones);
    auto* v = new QVBoxLayout(this);
    v->addLayout(busca);
    v->addLayout(centro, 1);
    v->addWidget(Ch_VerNombCorto);
    v->addLayout(nivel);
    resize(720, 560);

    // Buttons of each mode.
    const bool editor = modo_ == kEditor, sel = modo_ == kSeleccion, selEd = modo_ == kSelEdicion;
    // kVer shows none of these buttons, leaving only the tree, the search, the name check box, the
    // level line and Cerrar. Up and down appear only for kEditor, and Seleccionar only for the two
    // selection modes.
    for (QPushButton* b : {Bt_New, Bt_Edit, Bt_Del, Bt_Refresh}) b->setVisible(editor || selEd);
    Bt_Print->setVisible(editor || sel || selEd);
    Bt_SubirCCosto->setVisible(editor);
    Bt_BajarCCosto->setVisible(editor);
    Bt_Sel->setVisible(sel || selEd);

    // With no stored setting the default "1" makes short names visible.
    Ch_VerNombCorto->setChecked(Val(ReadIni(IniFile, "Config", "VerNombreCorto", "1")) != 0);
    LoadArbol();
    // Items are added with data 2, 1, 0 in that order, so index 0 selects search field 2 and its
    // title is listed first.
    for (int i = 2; i >= 0; --i) CbAddItem(Cb_Buscar, CCAdv().TitCamposBusqCCAdv[size_t(i)], i, false);
    Cb_Buscar->setCurrentIndex(0);
    Tx_NivMax->setText(QString::number(CCAdv().NivMaxCCAdv));
    SetBotonesPriv();

    // Opening a node reads its children from the database the first time; later openings find no
    // placeholder and only swap the icon.
    connect(Tr_CCostos, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        QStandardItem* n = modelo->itemFromIndex(i);
        if (n) n->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        Expande(n);
    });
    connect(Tr_CCostos, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (QStandardItem* n = modelo->itemFromIndex(i)) n->setIcon(style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    // A double click selects in the selection modes and edits in kEditor; in kVer it does nothing.
    connect(Tr_CCostos, &QTreeView::doubleClicked, this, [this] {
        if (modo_ == kSeleccion || modo_ == kSelEdicion) {
            ClickButton(Bt_Sel);
        } else if (modo_ == kEditor) {
            ClickButton(Bt_Edit);
        }
    });
    // Changing the search field clears the text and limits its length to 15 for field 0 and 10 for
    // field 1.
    connect(Cb_Buscar, &QComboBox::activated, this, [this] {
        Tx_Item->clear();
        const int32_t k = CbGetId(Cb_Buscar);
        if (k == 0) Tx_Item->setMaxLength(15);
        if (k == 1) Tx_Item->setMaxLength(10);
    });
    // Keys typed into the search box are filtered per field: field 0 goes through the cost-centre
    // code filter, field 1 is upper-cased, and field 2 is left as typed.
    SetKeyFilter(Tx_Item, [this](int16_t& k) {
        const int32_t tipo = CbGetId(Cb_Buscar);
        if (tipo == 0) KeyPressCodCCosto(k);
        if (tipo == 1) KeyUpper(k);
    });
    connect(Tx_Item, &QLineEdit::returnPressed, this, [this] { Bt_Search_Click(); });
    connect(Bt_Search, &QPushButton::clicked, this, [this] { Bt_Search_Click(); });
    connect(Bt_Refresh, &QPushButton::clicked, this, [this] { Bt_Refresh_Click(); });
    connect(Bt_New, &QPushButton::clicked, this, [this] { Bt_New_Click(); });
    connect(Bt_Edit, &QPushButton::clicked, this, [this] { Bt_Edit_Click(); });
    connect(Bt_Del, &QPushButton::clicked, this, [this] { Bt_Del_Click(); });
    connect(Bt_SubirCCosto, &QPushButton::clicked, this, [this] { Mueve(-1); });
    connect(Bt_BajarCCosto, &QPushButton::clicked, this, [this] { Mueve(1); });
    connect(Bt_Sel, &QPushButton::clicked, this, [this] { Bt_Sel_Click(); });
    connect(Bt_Print, &QPushButton::clicked, this, [this] { FrmLstCCostosAdv::Muestra(this); });
    connect(Bt_NivMax, &QPushButton::clicked, this, [this] {
        FrmNivMaxCCostosAdv::Muestra(this);
        Tx_NivMax->setText(QString::number(CCAdv().NivMaxCCAdv));
    });
    // Node texts depend on this check box, so the setting is stored and the whole tree is rebuilt,
    // leaving only the first level open.
    connect(Ch_VerNombCorto, &QCheckBox::clicked, this, [this] {
        WriteIni(IniFile, "Config", std::string("VerNombreCorto"), std::string(Ch_VerNombCorto->isChecked() ? "1" : "0"));
        LoadArbol();
    });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
        rc_ = 2;
        reject();
    });
}

// Without PrivCCostosAdv the edit button stays enabled but reads "Ver". Deleting needs both the
// privilege and the delEnabled flag, while changing the maximum level also needs kEditor mode; the
// level box itself is always locked.
void FrmTrCCostosAdv::SetBotonesPriv() {
    const bool p = TienePriv(Payroll(), PrivCCostosAdv);
    Bt_New->setEnabled(p);
    if (!p) Bt_Edit->setText(QStr("Ver"));
    Bt_Del->setEnabled(p && delEnabled_);
    TxtLock(Tx_NivMax, true);
    Bt_NivMax->setEnabled(p && modo_ == kEditor);
    Bt_SubirCCosto->setEnabled(p);
    Bt_BajarCCosto->setEnabled(p);
}

// Nodes below the maximum level get a "*" placeholder child so the tree draws an expand arrow
// before any child is read; nodes at the maximum level are leaves.
QStandardItem* FrmTrCCostosAdv::NuevoNodo(const std::string& key, const std::string& texto, int16_t nivel, int32_t id) {
    auto* n = new QStandardItem(style()->standardIcon(QStyle::SP_DirClosedIcon), QStr(texto));
    n->setData(QStr(key), kKey);
    n->setData(nivel, kNivel);
    n->setData(id, kId);
    // Children are read when the node opens; the marker stands for them.
    if (nivel < CCAdv().NivMaxCCAdv) n->appendRow(new QStandardItem(QStr("*")));
    return n;
}

// The root has key "*", level 0 and id 0, and it is expanded and filled at once so the first level
// of centres shows on load.
void FrmTrCCostosAdv::LoadArbol() {
    modelo->clear();
    QStandardItem* raiz = NuevoNodo("*", kCaptionTrCCostosAdv, 0, 0);
    modelo->appendRow(raiz);
    Tr_CCostos->expand(raiz->index());
    Expande(raiz);
}

// Children are read only once: the method returns when the node has no rows, when its first child
// is already a real node, or when the node is at the maximum level. The children come from
// HijosCCosto by the node's level and id and are appended after the placeholder, so the
// placeholder is still row 0 when it is removed.
void FrmTrCCostosAdv::Expande(QStandardItem* nodo) {
    if (!nodo || nodo->rowCount() == 0 || !EsMarcador(nodo->child(0))) return;
    if (Nivel(nodo) >= CCAdv().NivMaxCCAdv) return;
    RelojEspera reloj;
    const bool corto = Ch_VerNombCorto->isChecked();
    for (const NodoCCosto& h : HijosCCosto(Payroll(), Nivel(nodo), Id(nodo))) {
        nodo->appendRow(NuevoNodo(MaskCodCCosto(h.codigo), TextoNodoCCosto(h.descripcion, h.nombre, h.nivel, corto),
                                  h.nivel, h.id));
    }
    nodo->removeRow(0);
}

// Every node passed through is opened and read. Codes are compared unmasked, and a child at level
// v owns the branch whose first 2 * v characters match; for example, the level-1 child "01"
// matches "010305" and the search descends into it, then the level-2 child "0103" is checked on
// four characters. Only the first matching branch is followed, and nullptr comes back when the
// code is not under it. A matched node is marked blue only at the maximum level.
QStandardItem* FrmTrCCostosAdv::FindNodo(const std::string& codigo, QStandardItem* desde, bool seleccionar,
                                         bool marcar) {
    if (!desde) return nullptr;
    Tr_CCostos->expand(desde->index());
    Expande(desde);
    for (int i = 0; i < desde->rowCount(); ++i) {
        QStandardItem* h = desde->child(i);
        const std::string k = UnmaskCodCCosto(Key(h));
        const int16_t v = Nivel(h);
        if (k == codigo) {
            if (seleccionar) Selecciona(h);
            if (marcar && v == CCAdv().NivMaxCCAdv) h->setForeground(QColor(0, 0, 255));
            return h;
        }
        const size_t n = static_cast<size_t>(2 * v);
        if (v > 0 && k.substr(0, n) == codigo.substr(0, n)) return FindNodo(codigo, h, seleccionar, marcar);
    }
    return nullptr;
}

QStandardItem* FrmTrCCostosAdv::Seleccionado() const {
    const QModelIndex i = Tr_CCostos->currentIndex();
    return i.isValid() ? modelo->itemFromIndex(i) : nullptr;
}

void FrmTrCCostosAdv::Selecciona(QStandardItem* nodo) {
    if (!nodo) return;
    Tr_CCostos->setCurrentIndex(nodo->index());
    Tr_CCostos->scrollTo(nodo->index());
}

// The tree is rebuilt before marking so earlier blue marks disappear, and each found code is
// opened and marked while repainting is off. The first code that yields a node is the one
// selected.
void FrmTrCCostosAdv::Bt_Search_Click() {
    const std::string texto = Utf8(Tx_Item->text());
    if (TrimBlanks(texto).empty()) {
        MsgLog("Debe ingresar " + Utf8(Cb_Buscar->currentText()) + ".", vbExclamation);
        Cb_Buscar->setFocus();
        return;
    }
    const auto tipo = static_cast<BusquedaCCosto>(CbGetId(Cb_Buscar));
    const std::vector<std::string> codigos = BuscaCCostos(Payroll(), tipo, texto);
    if (codigos.empty()) {
        MsgLog("No se encontraron centros de costo que calzan con la búsqueda realizada.", vbExclamation);
        return;
    }
    Tr_CCostos->setUpdatesEnabled(false);
    LoadArbol();
    QStandardItem* primero = nullptr;
    for (const std::string& c : codigos) {
        QStandardItem* n = FindNodo(c, modelo->item(0), false, true);
        if (!primero) primero = n;
    }
    Selecciona(primero);
    Tr_CCostos->setUpdatesEnabled(true);
    // The count in the message is the number of codes BuscaCCostos returned, not the number of
    // nodes marked.
    if (codigos.size() == 1) {
        MsgLog("Se encontró un centro de costo que calza con la búsqueda realizada.", vbExclamation);
    } else {
        MsgLog("Se encontraron " + std::to_string(codigos.size()) +
                   " centros de costo que calzan con la búsqueda realizada.",
               vbExclamation);
    }
}

// The selected code is remembered before the rebuild and then found again by path. A root or
// placeholder selection has the key "*" or an empty key, so it falls back to selecting the root.
void FrmTrCCostosAdv::Bt_Refresh_Click() {
    QStandardItem* s = Seleccionado();
    if (!s) return;
    RelojEspera reloj;
    const std::string c = UnmaskCodCCosto(Key(s));
    LoadArbol();
    if (c == "*" || c.empty()) {
        Selecciona(modelo->item(0));
    } else {
        FindNodo(c, modelo->item(0), true, false);
    }
}

void FrmTrCCostosAdv::Bt_New_Click() {
    QStandardItem* s = Seleccionado();
    if (!s || EsMarcador(s) || !Bt_New->isEnabled()) return;
    if (Nivel(s) >= CCAdv().NivMaxCCAdv) {
        MsgLog("Está en el último nivel, no puede crear otro centro de costo bajo éste.", vbExclamation);
        return;
    }
    // The new centre is prefilled from the selected node: its unmasked code, one level deeper, and
    // the node's id as parent. The root's id is 0, so the employee check is skipped at the root.
    reg_.Codigo = UnmaskCodCCosto(Key(s));
    reg_.Nivel = static_cast<int16_t>(Nivel(s) + 1);
    reg_.idPadre = Id(s);
    if (reg_.idPadre != 0 && TieneEmpleadosCCosto(reg_.idPadre)) {
        MsgLog("No es posible agregar nuevos centros de costo bajo un centro de costo que tiene empleados asociados.",
               vbExclamation);
        return;
    }
    if (FrmCCostoAdv::FNew(this, reg_) != 1) return;
    // A node with no rows, or whose first row is real, already has its children in the tree. Those
    // children get the new centre appended directly, expanding the node if it is collapsed. An
    // unread node is instead opened and read from the database, which brings the new centre in
    // with its siblings.
    const bool leido = s->rowCount() == 0 || !EsMarcador(s->child(0));
    if (leido && Tr_CCostos->isExpanded(s->index())) {
        s->appendRow(NuevoNodo(reg_.Codigo,
                               TextoNodoCCosto(reg_.Descripcion, reg_.Nombre, reg_.Nivel, Ch_VerNombCorto->isChecked()),
                               reg_.Nivel, reg_.IdCCostoAdv));
    } else if (leido) {
        s->appendRow(NuevoNodo(reg_.Codigo,
                               TextoNodoCCosto(reg_.Descripcion, reg_.Nombre, reg_.Nivel, Ch_VerNombCorto->isChecked()),
                               reg_.Nivel, reg_.IdCCostoAdv));
        Tr_CCostos->expand(s->index());
    } else {
        Tr_CCostos->expand(s->index());
        Expande(s);
    }
}

void FrmTrCCostosAdv::Bt_Edit_Click() {
    QStandardItem* s = Seleccionado();
    // The root (level 0) and placeholders cannot be edited, and on success only the node's text
    // changes, since its key and id stay the same.
    if (!s || EsMarcador(s) || Nivel(s) == 0) return;
    reg_.Codigo = UnmaskCodCCosto(Key(s));
    reg_.Nivel = Nivel(s);
    reg_.IdCCostoAdv = Id(s);
    if (FrmCCostoAdv::FEdit(this, reg_) == 1)
        s->setText(QStr(TextoNodoCCosto(reg_.Descripcion, reg_.Nombre, Nivel(s), Ch_VerNombCorto->isChecked())));
}

void FrmTrCCostosAdv::Bt_Del_Click() {
    QStandardItem* s = Seleccionado();
    if (!s || EsMarcador(s) || Nivel(s) < 1 || !Bt_Del->isEnabled()) return;
    // The removal is on its way from its checks, which count the centres
    // under it and the employees of it, until its transaction is over.
    GuardadoEnCurso enCurso(DbSession.Db);
    const ChequeoBorrado c = ChequeaBorradoCCosto(Payroll(), Id(s), Nivel(s));
    if (!c.rechazo.empty()) {
        MsgLog(c.rechazo, vbExclamation);
        return;
    }
    const std::string t = Utf8(s->text());
    // The warning wording depends on c.hijos: with no centres below, a plain confirmation is
    // asked; otherwise the user is told that the whole branch goes.
    const std::string pregunta =
        c.hijos == 0 ? "¿ Está seguro de eliminar el centro de costo '" + t + "' ?"
                     : "¡ ATENCION !, recuerde que al eliminar el centro de costo '" + t +
                           "' se eliminarán todos los centros de costo que estén bajo éste. ¿ Desea continuar ?";
    if (!Confirma(pregunta, true, TipoAviso::Advertencia)) return;
    const ResultadoCCosto r = BorraRamaCCosto(Payroll(), Id(s));
    enCurso.Termina();
    if (!r.ok) {
        MsgLog(r.mensaje, vbExclamation);
        return;
    }
    // The node is removed from the tree only after BorraRamaCCosto reports success; a centre of
    // level 1 or more always has a parent item, the root at the least.
    if (QStandardItem* p = s->parent()) p->removeRow(s->row());
}

void FrmTrCCostosAdv::Mueve(int paso) {
    QStandardItem* s = Seleccionado();
    if (!s || EsMarcador(s) || Nivel(s) < 1 || !Bt_SubirCCosto->isEnabled()) return;
    QStandardItem* padre = s->parent();
    if (!padre) return;
    // The centre trades places with its neighbour one row up (paso -1) or down (paso 1); a move
    // past either end of the parent's rows is ignored.
    const int otro = s->row() + paso;
    if (otro < 0 || otro >= padre->rowCount()) return;
    QStandardItem* o = padre->child(otro);
    const int16_t nivel = Nivel(s);
    const ResultadoCCosto r = MueveCCosto(Payroll(), Key(s), Key(o), nivel);
    if (!r.ok) {
        MsgLog(r.mensaje, vbExclamation);
        return;
    }
    // The keys stay (a key is the code of its place); text and id trade places.
    const QString textoO = o->text();
    const int32_t idO = Id(o);
    o->setText(s->text());
    o->setData(Id(s), kId);
    s->setText(textoO);
    s->setData(idO, kId);
    Selecciona(o);
    // The subtrees hanging under the two swapped nodes still belong to the other centre, so the
    // tree is rebuilt unless they are at the maximum level. Refresh reselects o, which now holds
    // the moved centre.
    if (nivel < CCAdv().NivMaxCCAdv) Bt_Refresh_Click();
}

void FrmTrCCostosAdv::Bt_Sel_Click() {
    QStandardItem* s = Seleccionado();
    if (!s || EsMarcador(s)) return;
    reg_.IdCCostoAdv = Id(s);
    // The root has id 0 and cannot be selected.
    if (reg_.IdCCostoAdv == 0) return;
    if (Nivel(s) == CCAdv().NivMaxCCAdv || todoNivel_) {
        NodoCCosto n;
        const bool hay = LeeCCosto(reg_.IdCCostoAdv, n);
        if (hay && n.estado == 0) {
            MsgLog("Este centro de costo no está activo.", vbOKOnly);
            return;
        }
        if (hay) {
            reg_.Codigo = n.codigo;
            reg_.Nombre = n.nombre;
            reg_.Descripcion = n.descripcion;
        }
        rc_ = 1;
        // rc_ is set to 1 either way, but the window closes only when Seleccionar is shown, that
        // is, in the two selection modes.
        if (Bt_Sel->isVisible()) accept();
    } else {
        MsgLog("Debe seleccionar un centro de costo de último nivel.", vbOKOnly);
    }
}

}  // namespace qsr
