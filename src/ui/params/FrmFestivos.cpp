// The holiday calendar (see FrmFestivos.h).
#include "ui/params/FrmFestivos.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/DialogoEdicion.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"

namespace qsr {

namespace {
// The caption is the window title and also the first line of what the copy key puts on the
// clipboard.
constexpr const char* kCaptionFestivos = "Días Festivos";
}  // namespace

FrmFestivos::FrmFestivos(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmFestivos"));
    setWindowTitle(QStr(kCaptionFestivos));
    auto* raiz = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* mes = new QHBoxLayout(Frame1);
    cb_Mes = new QComboBox(Frame1);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Ano = new QComboBox(Frame1);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    Picture1 = new QLabel(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    mes->addWidget(new QLabel(QStringLiteral("Mes:"), Frame1));
    mes->addWidget(cb_Mes);
    mes->addWidget(cb_Ano);
    mes->addStretch();
    mes->addWidget(Picture1);
    raiz->addWidget(Frame1);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(390, 140);
    raiz->addWidget(Grid, 1);
    bt_Obtener = Boton(this, "bt_Obtener", "Obtener Feriados del Año", "Desde el servicio público de feriados");
    Bt_CopiarAnoAnt = Boton(this, "Bt_CopiarAnoAnt", "Copiar Año Anterior...");
    FilaBotones(raiz, {bt_Obtener, Bt_CopiarAnoAnt}, {});
    auto* pie = new QHBoxLayout();
    pie->addStretch();
    bt_Ok = Boton(this, "bt_Ok", "Grabar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cerrar");
    pie->addWidget(bt_Ok);
    pie->addWidget(bt_Cancel);
    raiz->addLayout(pie);
    resize(440, 300);

    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] { cb_Mes_Click(); });
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { cb_Mes_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    connect(Bt_CopiarAnoAnt, &QPushButton::clicked, this, [this] { Bt_CopiarAnoAnt_Click(); });
    connect(bt_Obtener, &QPushButton::clicked, this, [this] { bt_Obtener_Click(); });
    Grid->OnDblClick = [this] { Grid_DblClick(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // While the combos are filled their index changes reach cb_Mes_Click, and LoadCalendario
    // returns at once under this flag; the one load of the month happens after the flag is
    // cleared.
    cargando_ = true;
    try {
        PreparaCalendario(*Grid);
        // The month preselected comes from FechaDb when it is positive, otherwise from today's
        // date.
        const int32_t hoy = FechaDb > 0 ? FechaDb : static_cast<int32_t>(Today());
        CbFillMeses(cb_Mes, MonthVb(hoy));
        LlenaCbAno(cb_Ano, Payroll(), 1);
        cargando_ = false;
        LoadCalendario();
    } catch (const std::exception& e) {
        // The flag is cleared here too, so a later change of either combo still loads a month.
        cargando_ = false;
        SetErr(e);
        MsgErr(e.what());
    }
    // Every holiday a company reads is shared: changing them is the
    // administrator's, the download too.
    const bool priv = TienePriv(Payroll(), PrivDatosBasicos);
    bt_Ok->setEnabled(priv);
    Bt_CopiarAnoAnt->setEnabled(priv);
    bt_Obtener->setEnabled(priv);
}

// The result is 2 whatever exec returned; saves are announced through AnunciaCambio instead.
int16_t FrmFestivos::Muestra(QWidget* parent) {
    FrmFestivos f(parent);
    f.exec();
    return 2;
}

int32_t FrmFestivos::Ano() const { return CbGetData(cb_Ano, -1); }
int32_t FrmFestivos::Mes() const { return CbGetData(cb_Mes, -1); }

void FrmFestivos::LoadCalendario() {
    // Skipped while filling or while either combo has no data (CbGetData then gives -1). A load
    // replaces dias_ and the snapshot in cargadas_, and clearing the flag drops any marks not
    // saved.
    if (cargando_ || Ano() <= 0 || Mes() <= 0) return;
    CargaCalendario(*Grid, Ano(), Mes(), dias_, &cargadas_);
    marcasPendientes_ = false;
}

void FrmFestivos::cb_Mes_Click() { LoadCalendario(); }

void FrmFestivos::Grid_DblClick() {
    // MarcaDia returns false for a cell it does not mark, and then nothing is locked or flagged.
    if (!MarcaDia(*Grid, Grid->Row(), Grid->Col(), dias_)) return;
    marcasPendientes_ = true;
    // The marks belong to the month shown until they are saved.
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

bool FrmFestivos::SaveMes() {
    constexpr const char* kNoGrabado = "No se grabaron los festivos.";
    GrabacionFestivos g;
    try {
        // The month key is year*100+month, so month 3 of year y is y*100+3.
        g = GrabaCalendario(Payroll(), Ano() * 100 + Mes(), dias_, &cargadas_);
    } catch (const FilaCambiada& e) {
        // The callback given here reloads the month and reopens the combos, because the marks no
        // longer match the stored rows.
        InformaFilaCambiada(kNoGrabado, e, [this] {
            LoadCalendario();
            cb_Ano->setEnabled(true);
            cb_Mes->setEnabled(true);
        });
        return false;
    } catch (const std::exception& e) {
        // On any other error the marks stay pending and the combos stay locked, so the clerk can
        // retry or close.
        SetErr(e);
        InformaError(kNoGrabado);
        return false;
    }
    // A failed write keeps the marks pending as well; only the branch below clears them.
    if (!g.ok) {
        Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(kNoGrabado, g.error)});
        return false;
    }
    marcasPendientes_ = false;
    // This notice is shown on every successful save, even when nothing changed.
    std::string aviso = "Esta modificación puede afectar las liquidaciones emitidas para este mes.\r\n"
                        "Debe re-generar las liquidaciones de este mes que tengan bonos afectos a la Semana Corrida.";
    // Count 1 reads "liquidación", any other count "liquidaciones".
    if (g.resultadosBorrados > 0)
        aviso += "\r\n\r\nSe eliminaron del Libro de Remuneraciones " + std::to_string(g.resultadosBorrados) +
                 (g.resultadosBorrados == 1 ? " liquidación" : " liquidaciones") + " de " +
                 FmtAnoMes(Ano() * 100 + Mes(), 1) + " con Semana Corrida.";
    Informa({TipoAviso::Informacion, aviso});
    // Other windows are told only when at least one row really changed.
    if (g.cambios > 0) AnunciaCambio(Cambio::TablasLegales);
    return true;
}

void FrmFestivos::bt_Ok_Click() {
    // Without the privilege, or when the save fails, the combos stay locked on the marked month.
    if (!TienePriv(Payroll(), PrivDatosBasicos) || !SaveMes()) return;
    cb_Ano->setEnabled(true);
    cb_Mes->setEnabled(true);
}

// Marks count as unsaved only while "Grabar" is enabled, so a clerk without the privilege is never
// asked to save.
bool FrmFestivos::HayCambiosSinGrabar() { return marcasPendientes_ && bt_Ok->isEnabled(); }

// Without the privilege nothing is written and false is returned.
bool FrmFestivos::GrabaAlCerrar() { return TienePriv(Payroll(), PrivDatosBasicos) && SaveMes(); }

void FrmFestivos::Bt_CopiarAnoAnt_Click() {
    if (!TienePriv(Payroll(), PrivDatosBasicos)) return;
    const int32_t y = Ano();
    if (!Confirma("¿Desea copiar los festivos del año " + std::to_string(y - 1) + " al año " + std::to_string(y) +
                  "?"))
        return;
    int32_t n = 0;
    try {
        RelojEspera reloj;
        // Copies year y-1 onto y; n is the number of rows the copy reports.
        n = CopiaFestivosAnoAnterior(y);
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError("No se copiaron los festivos.");
        return;
    }
    // The month is reloaded even when nothing was copied, which also drops pending marks.
    LoadCalendario();
    if (n > 0) AnunciaCambio(Cambio::TablasLegales);
}

void FrmFestivos::bt_Obtener_Click() {
    // The year is read before the privilege check, but it is used only after both checks pass.
    const int32_t y = Ano();
    if (!TienePriv(Payroll(), PrivDatosBasicos)) return;
    if (!Confirma("¿Desea cargar en el sistema todos los feriados del año " + std::to_string(y) +
                  " y reemplazar las actuales?"))
        return;
    DescargaFestivos d;
    bool incierto = false;
    {
        RelojEspera reloj;
        // The button is disabled during the download and enabled again on both paths, since every
        // std::exception is caught inside.
        bt_Obtener->setEnabled(false);
        try {
            d = DescargaFestivosAno(Payroll(), y);
        } catch (const std::exception& e) {
            SetErr(e);
            InformaError("No se obtuvieron los feriados.");
            incierto = EsConfirmacionIncierta(e);
        }
        bt_Obtener->setEnabled(true);
    }
    // A commit whose answer never came has been told in its own words, and
    // nothing more is said of the year: it may hold the new dates or not.
    if (incierto) return;
    // When some dates could not be written the calendar is not reloaded and no change is
    // announced.
    if (!d.noGrabadas.empty()) {
        Informa({TipoAviso::Advertencia,
                 MensajeFallaGrabacion("No se grabaron los festivos del año " + std::to_string(y) + ".", d.noGrabadas)});
        return;
    }
    // Zero dates obtained leaves the stored year untouched and is only reported.
    if (d.obtenidas < 1) {
        Informa({TipoAviso::Informacion, "No se encontraron nuevos feriados para el año " + std::to_string(y) + "."});
        return;
    }
    LoadCalendario();
    AnunciaCambio(Cambio::TablasLegales);
    Informa({TipoAviso::Informacion, "Se obtuvieron " + std::to_string(d.obtenidas) + " fechas, hasta el " +
                                         FmtFechaTexto(d.ultima, 1) + ". Se reemplazaron las anteriores."});
}

void FrmFestivos::Grid_KeyDown(int32_t code, int32_t shift) {
    // Only the copy key acts; the clipboard text starts with the caption, a line break, then month
    // and year separated by a tab.
    if (!IsCopyKey(code, shift)) return;
    GridToClip(*Grid, std::string(kCaptionFestivos) + "\r\n" + Utf8(cb_Mes->currentText()) + "\t" + Utf8(cb_Ano->currentText()),
               false, false);
}

}  // namespace qsr
