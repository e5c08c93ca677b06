// The bonus-type catalogue (see FrmTiposBono.h).
#include "ui/monthly/FrmTiposBono.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/Indicadores.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

constexpr const char* kCaptionTiposBono = "Tipos de Bonos Centralizados";
constexpr const char* kAjusteTiposBono = " (ajuste)";
constexpr const char* kMsgRecalcular =
    "Al cambiar este atributo debería volver a calcular las liquidaciones de los trabajadores que tengan este "
    "bono.";
// Editor lengths, matching the table columns named.
constexpr int32_t kLargoCodigo = 10;   // TiposBono.CodTBono
constexpr int32_t kLargoDescrip = 50;  // TiposBono.Descrip
// Background given to the class cell when an LRE choice changes an already set class.
constexpr uint32_t kAmarilloClaroTiposBono = 0xC0FFFF;

// A catalogue, not monthly and without copy, keyed on idTBono of TiposBono, with the info line and
// resizing; rejected rows are not marked.
FrmEntradaMensual::Config ConfiguracionTiposBono() {
    FrmEntradaMensual::Config c;
    c.nombre = "FrmTiposBono";
    c.caption = kCaptionTiposBono;
    c.mensual = false;
    c.cols = FrmTiposBono::kCols;
    c.colClave = FrmTiposBono::kColId;
    c.colEstado = FrmTiposBono::kColEstado;
    c.tabla = "TiposBono";
    c.campoClave = "idTBono";
    c.copia = FrmEntradaMensual::ModoCopia::Ninguna;
    c.conInfo = true;
    c.redimensiona = true;
    c.marcaRechazada = false;
    c.queSeGraba = "los tipos de bono";
    return c;
}

// A NULL field stays empty; any nonzero value shows "Si", zero "No".
std::string SiNoCampo(const Consulta& q, const char* campo) {
    if (q.IsNull(campo)) return std::string();
    return q.Lng(campo) != 0 ? "Si" : "No";
}

// Any text that SNtoBool does not read as 1, empty included, saves as 0.
int32_t SiNoNum(const std::string& s) { return SNtoBool(s, 0) == 1 ? 1 : 0; }

// An index outside OpcProporcional gives empty text.
std::string NombreProporcTiposBono(int32_t p) {
    return p >= 0 && p < int32_t(OpcProporcional.size()) ? std::string(OpcProporcional[size_t(p)]) : std::string();
}

}  // namespace

FrmTiposBono::FrmTiposBono(QWidget* parent) : FrmEntradaMensual(parent, ConfiguracionTiposBono(), 0, 0, 0) {
    auto* etiqueta = new QLabel(QStringLiteral("Estado:"), this);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    cb_Estado = new QComboBox(this);
    cb_Estado->setObjectName(QStringLiteral("cb_Estado"));
    cb_Estado->setMinimumWidth(120);
    AgregaFiltro(etiqueta);
    AgregaFiltro(cb_Estado);
    connect(cb_Estado, &QComboBox::currentIndexChanged, this, [this] { cb_Estado_Click(); });
    // cargando_ stays true through Inicia so filling cb_Estado in InitGrid does not start a reload
    // through cb_Estado_Click.
    cargando_ = true;
    Inicia();
    cargando_ = false;
}

int16_t FrmTiposBono::Muestra(QWidget* parent) {
    FrmTiposBono f(parent);
    f.exec();
    // Returns whatever the base's Resultado reports after the modal run.
    return f.Resultado();
}

void FrmTiposBono::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    constexpr int16_t kIzq = kAlignLeftCenter;
    constexpr int16_t kCen = kAlignCenterCenter;
    // Eleven visible columns; the last five, of width 0, are hidden.
    DisponeColumnas(*Grid, {{1200, kIzq, "Código"},
                            {4000, kIzq, "Descripción"},
                            {3000, kIzq, "Tipo LRE"},
                            {1300, kCen, "Tipo bono"},
                            {850, kCen, "Sem corrid."},
                            {850, kCen, "Gratific."},
                            {850, kCen, "Val. Hora"},
                            {850, kCen, "Proporc."},
                            {750, kCen, "Finiq."},
                            {750, kCen, "Fijo"},
                            {750, kCen, "Vigente"},
                            {0, kCen}, {0, kCen}, {0, kCen}, {0, kCen}, {0, kCen}});
    QComboBox* lre = Grid->ColList(kColLre);
    lre->clear();
    // Item data: the empty item 0, "(ninguno)" -1, then each LRE item with a positive code.
    CbAddItem(lre, "", 0, false);
    CbAddItem(lre, "(ninguno)", -1, false);
    for (const ItemLRE& i : LreHaberes)
        if (i.CodLRE > 0) CbAddItem(lre, i.Nombre, i.CodLRE, false);
    QComboBox* clase = Grid->ColList(kColClase);
    clase->clear();
    // Classes 1 to 4 and proportional choices 0 to 2.
    for (int32_t k = 1; k <= 4; ++k) CbAddItem(clase, NombreClaseBono(k), k, false);
    QComboBox* proporc = Grid->ColList(kColProporc);
    proporc->clear();
    for (int32_t p = 0; p <= 2; ++p) CbAddItem(proporc, NombreProporcTiposBono(p), p, false);
    // The filter's data goes to SqlTiposBono: 1 current, 2 not current, 0 all.
    CbAddItem(cb_Estado, "Vigentes", 1, true);
    CbAddItem(cb_Estado, "No Vigentes", 2, false);
    CbAddItem(cb_Estado, "Todos", 0, false);
}

void FrmTiposBono::cb_Estado_Click() {
    // Skipped while the constructor fills the lists.
    if (cargando_) return;
    RelojEspera reloj;
    MuestraError([this] { LoadGrid(false, PrimeraFila()); });
}

void FrmTiposBono::LoadGrid(bool, int32_t filaInicio) {
    // cargados_ keeps each id's attributes as loaded, compared on save; ajustes_ keeps the ids
    // shown with the adjustment marker.
    cargados_.clear();
    ajustes_.clear();
    Consulta q(SqlTiposBono(CbGetData(cb_Estado, 1)), {DbValue(EmpresaActual.idEmpresa)});
    IniciaCarga(filaInicio);
    int32_t n = 0;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        const int32_t id = q.Lng("idTBono");
        Grid->SetTextMatrix(r, kColId, std::to_string(id));
        Grid->SetTextMatrix(r, kColCodigo, q.Txt("CodTBono"));
        Grid->SetTextMatrix(r, kColDescrip, q.Txt("Descrip"));
        AtributosTipoBono a;
        a.ImponTrib = q.Lng("ImponTrib");
        a.SemCorrida = q.Lng("SemCorrida") != 0;
        a.Gratif = q.Lng("Gratif") != 0;
        a.HExtra = q.Lng("HExtra") != 0;
        a.Proporc = q.Lng("Proporc");
        a.CodLRE = q.Lng("CodLRE");
        cargados_[id] = a;
        Grid->SetTextMatrix(r, kColClase, NombreClaseBono(a.ImponTrib));
        Grid->SetTextMatrix(r, kColImponTrib, std::to_string(a.ImponTrib));
        Grid->SetTextMatrix(r, kColSemCorr, SiNoCampo(q, "SemCorrida"));
        Grid->SetTextMatrix(r, kColGratif, SiNoCampo(q, "Gratif"));
        Grid->SetTextMatrix(r, kColHExtra, SiNoCampo(q, "HExtra"));
        Grid->SetTextMatrix(r, kColFijo, SiNoCampo(q, "Fijo"));
        Grid->SetTextMatrix(r, kColFiniq, SiNoCampo(q, "Finiq"));
        Grid->SetTextMatrix(r, kColVigente, SiNoCampo(q, "Vigente"));
        int32_t p = a.Proporc;
        // Only values below 0 or above 99 are replaced; the row is marked "U".
        if (p < 0 || p > 99) {
            // Out of the known values: taken as prorated, written at the next save.
            p = 1;
            GridRowDel(*Grid, r, "U", kColId, kColEstado, true);
        }
        Grid->SetTextMatrix(r, kColProporc, NombreProporcTiposBono(p));
        Grid->SetTextMatrix(r, kColNumProporc, std::to_string(p));
        // The marker is appended to the shown description; Fila strips it before saving.
        if (q.Lng("bInverso") != 0) {
            ajustes_.insert(id);
            Grid->SetTextMatrix(r, kColDescrip, Grid->TextMatrix(r, kColDescrip) + kAjusteTiposBono);
        }
        const int32_t c = a.CodLRE;
        // A positive code shows its LRE name, a negative one "(ninguno)" with -1; 0 leaves both
        // cells empty.
        if (c >= 1) {
            Grid->SetTextMatrix(r, kColCodLre, std::to_string(c));
            Grid->SetTextMatrix(r, kColLre, LreHaberes[size_t(IdxHaberLRE(c))].Nombre);
        } else if (c < 0) {
            Grid->SetTextMatrix(r, kColCodLre, "-1");
            Grid->SetTextMatrix(r, kColLre, "(ninguno)");
        }
    }
    TerminaCarga(n);
}

// Flips "Si"/"No", marks the row "U", and with avisa warns that payslips using the bonus need
// recalculation.
void FrmTiposBono::Voltea(int32_t row, int32_t col, bool avisa) {
    Grid->SetTextMatrix(row, col, SNtoSiNo(Celda(row, col)));
    GridRowDel(*Grid, row, "U", kColId, kColEstado, true);
    if (avisa) qsr::Informa({TipoAviso::Informacion, kMsgRecalcular});
}

void FrmTiposBono::BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // A code opens only when the row above has one; other columns before kColCodLre need the
    // previous column filled, so a description cannot open while the code is empty.
    if (col == kColCodigo) {
        // Rows are filled from the top without gaps.
        if (row - 1 >= Grid->FixedRows() && TrimBlanks(Celda(row - 1, kColCodigo)).empty()) return;
    } else if (col < kColCodLre && TrimBlanks(Celda(row, col - 1)).empty()) {
        Informa(std::string(kMsgOrden) + ".");
        return;
    }
    switch (col) {
        case kColCodigo:
        case kColDescrip:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(col == kColCodigo ? kLargoCodigo : kLargoDescrip);
            break;
        case kColLre:
        case kColProporc:
            kind = kEditList;
            break;
        // With a positive LRE code the class cannot be chosen by hand.
        case kColClase:
            // The class follows a chosen LRE item.
            if (Val(Celda(row, kColCodLre)) <= 0) kind = kEditList;
            break;
        // Final settlement and fixed toggle silently; the other four toggles warn about
        // recalculation.
        case kColFiniq:
        case kColFijo:
            Voltea(row, col, false);
            break;
        case kColSemCorr:
        case kColGratif:
        case kColHExtra:
        case kColVigente:
            Voltea(row, col, true);
            break;
        default:
            break;
    }
}

// Returns true when the value is kept; cancel = 4 rejects it.
bool FrmTiposBono::AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    text = TrimBlanks(text);
    switch (col) {
        case kColCodigo: {
            // An empty code on a new row is just ignored; on a stored row (id present) it is
            // rejected.
            if (text.empty()) {
                if (!TrimBlanks(Celda(row, kColId)).empty()) {
                    Informa("Debe ingresar un código.");
                    cancel = 4;
                }
                return false;
            }
            // Case-insensitive and only down to the first empty code: "BONO1" is refused when
            // "bono1" is on another row above that gap.
            for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
                const std::string codigo = TrimBlanks(Celda(r, kColCodigo));
                if (codigo.empty()) break;
                if (r != row && LCase(codigo) == LCase(text)) {
                    Informa("Ya existe un bóno con este código.");
                    cancel = 4;
                    return false;
                }
            }
            // A new code fills only empty cells: class 1, the yes/no defaults listed and
            // proportional 0; retyping a code keeps what was chosen.
            if (Celda(row, kColImponTrib).empty()) {
                Grid->SetTextMatrix(row, kColClase, NombreClaseBono(1));
                Grid->SetTextMatrix(row, kColImponTrib, "1");
            }
            const std::pair<int32_t, const char*> defectos[] = {{kColSemCorr, "No"}, {kColGratif, "Si"},
                                                                {kColHExtra, "Si"},  {kColFijo, "Si"},
                                                                {kColFiniq, "No"},   {kColVigente, "Si"}};
            for (const auto& [c, v] : defectos)
                if (Celda(row, c).empty()) Grid->SetTextMatrix(row, c, v);
            if (Celda(row, kColNumProporc).empty()) {
                Grid->SetTextMatrix(row, kColNumProporc, "0");
                Grid->SetTextMatrix(row, kColProporc, NombreProporcTiposBono(0));
            }
            break;
        }
        case kColLre: {
            // The class follows the LRE item through ClaseDeLRE; a different class already set
            // (not 0) is highlighted and warned about.
            const int32_t d = CbGetData(Grid->ColList(kColLre), 0);
            Grid->SetTextMatrix(row, kColCodLre, std::to_string(d));
            const int32_t k = ClaseDeLRE(d);
            const int32_t antes = CLngVb(Val(Celda(row, kColImponTrib)));
            if (antes != k && antes != 0) {
                GridBackColor(*Grid, row, kColClase, kAmarilloClaroTiposBono);
                qsr::Informa({TipoAviso::Informacion,
                              "Atención\r\nEsta selección cambia el 'Tipo bono' lo que obliga a reliquidar las "
                              "remuneraciones que lo utilicen."});
            }
            Grid->SetTextMatrix(row, kColImponTrib, std::to_string(k));
            Grid->SetTextMatrix(row, kColClase, NombreClaseBono(k));
            // Choosing the weekly-rest LRE item forces "Sem corrid." to "Si".
            if (d == kLreSemanaCorrida) Grid->SetTextMatrix(row, kColSemCorr, "Si");
            break;
        }
        case kColClase: {
            const int32_t d = std::max(0, CbGetData(Grid->ColList(kColClase), 0));
            Grid->SetTextMatrix(row, kColImponTrib, std::to_string(d));
            // Any class other than 1 sets "Sem corrid." to "No".
            if (d != 1) Grid->SetTextMatrix(row, kColSemCorr, "No");
            break;
        }
        case kColProporc: {
            const int32_t d = std::max(0, CbGetData(Grid->ColList(kColProporc), 0));
            Grid->SetTextMatrix(row, kColNumProporc, std::to_string(d));
            // The cell shows the list name for the chosen id.
            text = NombreProporcTiposBono(d);
            qsr::Informa({TipoAviso::Informacion, kMsgRecalcular});
            break;
        }
        default:
            break;
    }
    // No reload may drop the changes from now on.
    cb_Estado->setEnabled(false);
    return true;
}

void FrmTiposBono::Borra() {
    // Acts on the rows from the current row to the selection end; an inverted selection does
    // nothing.
    const int32_t a = Grid->Row(), b = Grid->RowSel();
    if (a > b) return;
    const std::string pregunta = a == b ? std::string("¿Está seguro de eliminar el Tipo de Bono seleccionado?")
                                        : "¿Está seguro de eliminar los " + std::to_string(b - a + 1) +
                                              " Tipos de Bono seleccionados?";
    if (!Confirma(pregunta, true)) return;
    RelojEspera reloj;
    for (int32_t r = a; r <= b && r < Grid->Rows(); ++r) {
        const int32_t id = CeldaEntero(*Grid, r, kColId);
        // Rows without a stored id are skipped.
        if (id <= 0) continue;
        const int32_t ultimo = UltimoMesTipoBono(EmpresaActual.idEmpresa, id);
        // At most 100 from UltimoMesTipoBono marks the row "D"; otherwise the row stays and the
        // last month of use is shown.
        if (ultimo <= 100) {
            GridRowDel(*Grid, r, "D", kColId, kColEstado, true);
        } else {
            Informa("No se puede eliminar el Tipo de Bono '" + TrimBlanks(Celda(r, kColCodigo)) +
                    "' porque es usado en " + FmtAnoMes(ultimo, 0));
        }
    }
}

bool FrmTiposBono::ValidaGrid() {
    // Checks only rows with a state mark other than "D", a code and a visible height.
    const auto revisada = [this](int32_t r) {
        const std::string estado = Celda(r, kColEstado);
        return !estado.empty() && estado != "D" && !TrimBlanks(Celda(r, kColCodigo)).empty() &&
               Grid->RowHeight(r) != 0;
    };
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (!revisada(r)) continue;
        const std::string codigo = TrimBlanks(Celda(r, kColCodigo));
        const std::string descrip = TrimBlanks(Celda(r, kColDescrip));
        const int32_t lre = CLngVb(Val(Celda(r, kColCodLre)));
        const int32_t clase = CLngVb(Val(Celda(r, kColImponTrib)));
        // The first failing row has its cell selected and stops the save.
        if (descrip.empty()) {
            Informa("Debe ingresar una descripción.");
            GridSelRange(*Grid, r, kColDescrip);
            return false;
        }
        // E.g. an LRE code whose TBonoLRE is 2 with class 1 fails.
        if (lre >= 1 && TBonoLRE(lre) != clase) {
            Informa("El tipo de bono no corresponde al tipo del bono para el LRE.");
            GridSelRange(*Grid, r, kColClase);
            return false;
        }
        if (clase < 1 || clase > 4) {
            Informa("Falta seleccionar el tipo de bono.");
            GridSelRange(*Grid, r, kColClase);
            return false;
        }
        // A current bonus without LRE type only informs; the save goes on.
        if (SiNoNum(Celda(r, kColVigente)) == 1 && lre < 1)
            Informa("El bono '" + descrip + "' (" + codigo + ") no será incluido en el LRE porque le falta el Tipo LRE.");
        // Codes are compared with later rows down to the first empty code, ignoring deleted and
        // hidden ones.
        for (int32_t o = r + 1; o < Grid->Rows(); ++o) {
            const std::string otro = TrimBlanks(Celda(o, kColCodigo));
            if (otro.empty()) break;
            if (LCase(otro) == LCase(codigo) && Celda(o, kColEstado) != "D" && Grid->RowHeight(o) != 0) {
                Informa("El código '" + otro + "' ya existe y el código debe ser único.");
                return false;
            }
        }
    }
    return true;
}

TipoBonoFila FrmTiposBono::Fila(int32_t r) const {
    TipoBonoFila t;
    t.idTBono = CeldaEntero(*Grid, r, kColId);
    t.CodTBono = TrimBlanks(Celda(r, kColCodigo));
    t.Descrip = TrimBlanks(Celda(r, kColDescrip));
    // The adjustment marker is shown, never stored.
    const std::string marca = kAjusteTiposBono;
    // Stripped only for ids in ajustes_ and only when the description still ends with the marker.
    if (ajustes_.count(t.idTBono) && t.Descrip.size() >= marca.size() &&
        t.Descrip.compare(t.Descrip.size() - marca.size(), marca.size(), marca) == 0)
        t.Descrip = TrimBlanks(t.Descrip.substr(0, t.Descrip.size() - marca.size()));
    t.ImponTrib = CLngVb(Val(Celda(r, kColImponTrib)));
    t.SemCorrida = SiNoNum(Celda(r, kColSemCorr));
    t.Gratif = SiNoNum(Celda(r, kColGratif));
    t.HExtra = SiNoNum(Celda(r, kColHExtra));
    t.Proporc = CLngVb(Val(Celda(r, kColNumProporc)));
    t.CodLRE = CLngVb(Val(Celda(r, kColCodLre)));
    t.Finiq = SiNoNum(Celda(r, kColFiniq));
    t.Fijo = SiNoNum(Celda(r, kColFijo));
    t.Vigente = SiNoNum(Celda(r, kColVigente));
    return t;
}

void FrmTiposBono::SentenciasFila(const FilaMarcada& f, PlanGrabacion& plan) {
    const TipoBonoFila t = Fila(f.fila);
    // Rows marked 'I' become inserts; any other mark becomes an update.
    if (f.estado == 'I') {
        SentenciaGrilla s = InsertaTipoBono(EmpresaActual.idEmpresa, t);
        s.fila = f.fila;
        plan.sentencias.push_back(std::move(s));
        return;
    }
    SentenciaGrilla s = ActualizaTipoBono(EmpresaActual.idEmpresa, t);
    s.fila = f.fila;
    // The stored payslips of the open months computed with the old attributes.
    const auto it = cargados_.find(t.idTBono);
    // An update invalidates the open months' payslips when its id was not loaded or CambiaCalculo
    // reports a change.
    if (it == cargados_.end() || CambiaCalculo(it->second, t))
        s.invalida = MesesAbiertosTipoBono(EmpresaActual.idEmpresa, t.idTBono);
    plan.sentencias.push_back(std::move(s));
    // Only updates are logged, and only after the save through DespuesDeGrabar.
    bitacora_.push_back("Se modifica el Tipo de Bono '" + t.Descrip + "' (" + t.CodTBono +
                        "), idTBono=" + std::to_string(t.idTBono));
}

void FrmTiposBono::DespuesDeGrabar() {
    for (const std::string& linea : bitacora_) WriteLog(linea);
    // Cleared so the next save does not log these lines again.
    bitacora_.clear();
}

std::string FrmTiposBono::TextoInfo() const {
    const int32_t r = Grid->Row(), c = Grid->Col();
    // Header caption and value of the current cell, plus the LRE code for the LRE column.
    std::string t = Celda(0, c) + ": " + Celda(r, c);
    if (c == kColLre && !Celda(r, kColCodLre).empty()) t += " (" + Celda(r, kColCodLre) + ")";
    return t;
}

std::string FrmTiposBono::ToolTipCelda(int32_t row, int32_t col) const {
    switch (col) {
        // The class tooltip gives the long name of the row's class.
        case kColClase: return NombreLargoClaseBono(CLngVb(Val(Celda(row, kColImponTrib))));
        case kColSemCorr: return "Afecta Cálculo de Semana Corrida.";
        case kColGratif: return "Afecta Cálculo de Gratificación.";
        case kColHExtra: return "Afecta Valor Hora y Hora Extra.";
        case kColProporc: return "Proporcional a los días trabajados.";
        case kColFiniq: return "Se incluye en el finiquito.";
        case kColVigente: return "Vigente o no.";
        default: return std::string();
    }
}

}  // namespace qsr
