// The salary card as the hub of one employee's month: the buttons that open
// the month's detail windows (bonuses, advances, loans, retroactive loads,
// days off, medical leave, personnel movements, savings, Caja credits,
// deductions, health plan, Sunday hours) and the employee record, each for
// the card's employee and month (see FrmFichaSueldo.h).  The detail windows
// are other modules' and open through the window registry; one not built
// yet answers that it is not available.
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "ui/ControlesVentana.h"
#include "ui/MenuComandos.h"
#include "ui/monthly/FrmFichaSueldo.h"

namespace qsr {

namespace {

struct BotonDetalle {
    QPushButton* FrmFichaSueldo::*miembro;  // null for the bonus array
    const char* nombre;
    const char* texto;
    const char* destino;
    const char* caption;  // how the messages name the detail
    const char* tip;
};

}  // namespace

QWidget* FrmFichaSueldo::CreaBotonesDetalle() {
    auto* marco = new QGroupBox(QStringLiteral("Detalle del mes"), this);
    marco->setObjectName(QStringLiteral("Fr_Detalle"));
    auto* rejilla = new QGridLayout(marco);
    const BotonDetalle botones[] = {
        {nullptr, "Bt_Bonos_0", "Bonos...", "FrmBonos.FEdit", "Bonos", ""},
        {nullptr, "Bt_Bonos_1", "Bonos Centralizados...", "FrmBonosCentr.FEdit", "Bonos", ""},
        {&FrmFichaSueldo::Bt_Anticipos, "Bt_Anticipos", "Anticipos...", "FrmAnticipo.FEdit", "Anticipos", ""},
        {&FrmFichaSueldo::Bt_Prestamos, "Bt_Prestamos", "Préstamos...", "FrmPrestamo.FEdit", "Préstamos", ""},
        {&FrmFichaSueldo::Bt_CargasRetroactivas, "Bt_CargasRetroactivas", "Cargas Retroactivas...",
         "FrmCargasRetroactivas.FEdit", "Cargas Retroactivas", ""},
        {&FrmFichaSueldo::Bt_DiasLibres, "Bt_DíasLibres", "Días Libres...", "FrmDiasLibres.FEdit", "Días libres", ""},
        {&FrmFichaSueldo::Bt_Licencias, "Bt_Licencias", "Licencias Médicas...", "FrmLicencias.FEdit", "Licencias", ""},
        {&FrmFichaSueldo::Bt_MovPers, "Bt_MovPers", "Movs. Personal...", "FrmMovPersonal.FEdit", "Mov. de Personal",
         ""},
        {&FrmFichaSueldo::Bt_AfiliadoVoluntario, "Bt_AfiliadoVoluntario", "Afiliado Voluntario...",
         "FrmPorcAfilVoluntario.FEdit", "Afiliado Voluntario", ""},
        {&FrmFichaSueldo::Bt_AhorroVoluntario, "Bt_AhorroVoluntario", "Ahorro Voluntario...", "FrmPorcCuenta2.FEdit",
         "Ahorro Voluntario", ""},
        {&FrmFichaSueldo::Bt_APVC, "Bt_APVC", "APVC...", "FrmPorcAPVC.FEdit", "APVC", ""},
        {&FrmFichaSueldo::BT_APVI, "BT_APVI", "APVI y Dep. Conv...", "FrmPorcAPVI.FEdit", "APVI",
         "APVI y Depósito Convenido"},
        {&FrmFichaSueldo::Bt_CredCCAF, "Bt_CredCCAF", "Desctos. CCAF...", "FrmCredCaja.FEdit", "Créditos CCAF", ""},
        {&FrmFichaSueldo::Bt_Descuentos, "Bt_Descuentos", "Descuentos...", "FrmDescuentos.FEdit", "Descuentos", ""},
        {&FrmFichaSueldo::Bt_Isapre, "Bt_Isapre", "Salud...", "FrmIsapreEmpl.FEdit", "Isapre", ""},
        {&FrmFichaSueldo::Bt_HrsDomingo, "Bt_HrsDomingo", "Horas en Domingo...", "FrmDomingo.FEdit",
         "Horas en Domingo", ""},
    };
    int i = 0;
    for (const BotonDetalle& d : botones) {
        auto* b = new QPushButton(QString::fromUtf8(d.texto), marco);
        b->setObjectName(QString::fromUtf8(d.nombre));
        b->setAutoDefault(false);
        if (*d.tip) b->setToolTip(QString::fromUtf8(d.tip));
        if (d.miembro) this->*d.miembro = b;
        else Bt_Bonos[i] = b;
        rejilla->addWidget(b, i / 9, i % 9);
        const char* destino = d.destino;
        const std::string caption = d.caption;
        connect(b, &QPushButton::clicked, this, [this, destino, caption] {
            MuestraError([&] {
                AbreDetalle(destino, caption);
            });
        });
        ++i;
    }
    Bt_FichaPers = new QPushButton(QStringLiteral("Ficha Personal..."), marco);
    Bt_FichaPers->setObjectName(QStringLiteral("Bt_FichaPers"));
    Bt_FichaPers->setAutoDefault(false);
    rejilla->addWidget(Bt_FichaPers, i / 9, i % 9);
    connect(Bt_FichaPers, &QPushButton::clicked, this, [this] {
        MuestraError([&] {
            Bt_FichaPers_Click();
        });
    });
    return marco;
}

void FrmFichaSueldo::AbreDetalle(const char* destino, const std::string& caption) {
    const int32_t idEmpl = IdEmpl();
    if (idEmpl <= 0) {
        Informa({TipoAviso::Advertencia, "Debe seleccionar un trabajador(a)."});
        return;
    }
    if (bt_Buscar->isEnabled()) {
        Informa({TipoAviso::Advertencia,
                 "Debe presionar el botón Buscar antes de ingresar al detalle de " + caption + " del empleado."});
        return;
    }
    if (IdSueldos_ == 0) {
        // The detail windows hang on the month's card: it is stored first.
        if (MsgLog("Antes de ingresar al detalle de " + caption + ", se requiere guardar los datos ingresados." +
                       "\r\n\r\n¿Desea continuar?",
                   vbYesNo | vbQuestion) != vbYes)
            return;
        bt_Save_Click();
        if (IdSueldos_ == 0) return;
    }
    // Every detail window takes the card's month as its key (the movement
    // window opens on that month's first day).
    AbreVentana(destino, this, caption, ArgsVentana{.idEmpl = idEmpl, .anoMes = AnoMesElegido()});
}

void FrmFichaSueldo::Bt_FichaPers_Click() {
    const int32_t idEmpl = IdEmpl();
    if (idEmpl <= 0) {
        Informa({TipoAviso::Advertencia, "Debe seleccionar un trabajador(a)."});
        return;
    }
    if (bt_Buscar->isEnabled()) {
        Informa({TipoAviso::Advertencia,
                 "Debe presionar el botón Buscar antes de ingresar a la ficha personal del empleado."});
        return;
    }
    if (HayCambios()) {
        if (MsgLog("Antes de ingresar a la ficha personal, se requiere guardar los datos ingresados.\r\n\r\n"
                   "¿Desea continuar?",
                   vbYesNo) != vbYes)
            return;
        // The card is read again afterwards: edits that could not be stored
        // would be lost.
        if (!SaveSueldo()) return;
    }
    AbreVentana("FrmEmpleado.FEdit", this, "Ficha Personal", ArgsVentana{.idEmpl = idEmpl});
    bt_Buscar_Click();
}

}  // namespace qsr
