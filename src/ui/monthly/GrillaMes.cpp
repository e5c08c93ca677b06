// The month-wide grid windows' base (see GrillaMes.h).
#include "ui/monthly/GrillaMes.h"

#include <QComboBox>
#include <QPushButton>

#include "common/Msg.h"
#include "grid/GridRows.h"
#include "ui/ControlesVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/VentanaMes.h"

namespace qsr {

// The DialogoEdicion base is built first; PreparaVentanaMes then gives the window its object name,
// the 8-point font, the caption and the size grip.
GrillaMes::GrillaMes(QWidget* parent, const char* nombre, const char* caption) : DialogoEdicion(parent) {
    PreparaVentanaMes(this, nombre, caption);
}

GrillaMes::~GrillaMes() = default;

// The strip's controls are copied into the members here because CreaGrilla connects to bt_Buscar
// and the three lists, so this, or a window's own strip, must come before CreaGrilla.
void GrillaMes::CreaFiltros() {
    const FiltrosMes filtros = CreaFiltrosMes(this);
    Frame1 = filtros.frame;
    cb_Mes = filtros.cbMes;
    cb_Ano = filtros.cbAno;
    Cb_CCosto = filtros.cbCCosto;
    bt_Buscar = filtros.btBuscar;
}

void GrillaMes::CreaGrilla() {
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    // Every index change of the three lists reaches FiltroCambiado only while cargando_ is false,
    // so the lists filled inside CargaInicial say nothing.
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!cargando_) FiltroCambiado();
        });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    Grid->OnEditKeyPress = [this](int16_t& key) { Grid_KeyPress(key); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
}

void GrillaMes::CargaInicial(const std::function<void()>& prepara, bool buscaSiFalla) {
    cargando_ = true;
    bool preparada = false;
    // MuestraError runs prepara and shows its error; when prepara throws, preparada stays false.
    MuestraError([&] {
        prepara();
        preparada = true;
    });
    // The guard is lifted before the first search, so changes the search makes to the lists are
    // heard again.
    cargando_ = false;
    if (preparada || buscaSiFalla) bt_Buscar_Click();
}

void GrillaMes::FijaMes() {
    mesFijo_ = true;
    // Only month and year are held; the cost centre list stays enabled.
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

void GrillaMes::CargaGuardados() {
    mesFijo_ = false;
    cb_Mes->setEnabled(true);
    cb_Ano->setEnabled(true);
    // With the lists free again, the search reloads the shown month as stored.
    bt_Buscar_Click();
}

void GrillaMes::BorraSeleccion(int32_t colEmpl, int32_t colClave, int32_t colEstado) {
    RelojEspera reloj;
    GridDelSelRows(*Grid, colEmpl, colClave, colEstado);
}

bool GrillaMes::InformaGrabacion(bool ok, int32_t fila, const std::string& error, const std::string& aviso,
                                 int32_t primeraFila, bool filaCambiada) {
    if (!ok) {
        // A failure that names no row at or below primeraFila, such as a negative fila, leaves the
        // current row where it is.
        if (fila >= primeraFila) GridGoRow(*Grid, fila, true);
        if (filaCambiada)
            InformaFilaCambiada(error, [this] { CargaGuardados(); });
        else
            Informa({TipoAviso::Advertencia, error});
        return false;
    }
    if (!aviso.empty()) Informa({TipoAviso::Advertencia, aviso});
    return true;
}

void GrillaMes::ApilaBotones(int x, int y, int ancho, std::initializer_list<QPushButton*> botones,
                             std::initializer_list<const QPushButton*> separan) {
    for (QPushButton* b : botones) {
        b->setGeometry(x, y, ancho, kAltoBotonMes);
        bool separa = false;
        // separa becomes true when b is one of separan; for example, from y 10 with the second of
        // three buttons in separan, they go at 10, 40 (10+26+4) and 80 (40+26+14).
        for (const QPushButton* s : separan) separa = separa || s == b;
        y += kAltoBotonMes + (separa ? 14 : 4);
    }
}

}  // namespace qsr
