// The proportional vacation view (see FrmVacaProp.h).
#include "ui/employees/FrmVacaProp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/Empleado.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/Vacaciones.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

// Makes the read-only, right-aligned boxes that every figure row of the window uses.
QLineEdit* CajaVacaProp(QWidget* padre, const char* nombre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

}  // namespace

// Builds the name box, a grid of eight label and box rows, a hidden warning and the close button,
// then fills everything once through ShowVacaProp under MuestraError, so a failure leaves the
// boxes empty and the window still opens.
FrmVacaProp::FrmVacaProp(QWidget* parent, int32_t idEmpl, int32_t fTermino)
    : QDialog(parent), idEmpl_(idEmpl), fTermino_(fTermino) {
    setObjectName(QStringLiteral("FrmVacaProp"));
    setWindowTitle(QStringLiteral("Vacaciones Proporcionales"));
    auto* raiz = new QVBoxLayout(this);
    tx_Nombre = new QLineEdit(this);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    tx_Nombre->setReadOnly(true);
    raiz->addWidget(tx_Nombre);
    auto* filas = new QGridLayout();
    tx_FInicio = CajaVacaProp(this, "tx_FInicio");
    tx_FTermino = CajaVacaProp(this, "tx_FTermino");
    tx_nDev = CajaVacaProp(this, "tx_nDev");
    tx_nProg = CajaVacaProp(this, "tx_nProg");
    tx_nPrev = CajaVacaProp(this, "tx_nPrev");
    tx_nUsados = CajaVacaProp(this, "tx_nUsados");
    tx_Saldo = CajaVacaProp(this, "tx_Saldo");
    tx_nPagar = CajaVacaProp(this, "tx_nPagar");
    la_Saldo = new QLabel(this);
    la_Saldo->setObjectName(QStringLiteral("la_Saldo"));
    la_Fest = new QLabel(this);
    la_Fest->setObjectName(QStringLiteral("la_Fest"));
    // The order of this array sets the grid rows 0 to 7, which puts Saldo on row 6 and Días a
    // pagar on row 7.
    const std::pair<const char*, QLineEdit*> lineas[] = {
        {"Fecha Inicio:", tx_FInicio},          {"Fecha Término:", tx_FTermino}, {"Días devengados:", tx_nDev},
        {"Días progresivos (+):", tx_nProg},    {"Días previos (-):", tx_nPrev}, {"Días usados (-):", tx_nUsados},
        {"Saldo (=):", tx_Saldo},               {"Días a pagar:", tx_nPagar},
    };
    int fila = 0;
    for (const auto& [etiqueta, caja] : lineas) {
        caja->setFixedWidth(110);
        filas->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, 0, Qt::AlignRight);
        filas->addWidget(caja, fila, 1);
        ++fila;
    }
    // Rows 6 and 7 are fixed numbers that place la_Saldo beside Saldo and la_Fest beside Días a
    // pagar; reordering lineas means changing them too.
    filas->addWidget(la_Saldo, 6, 2);
    filas->addWidget(la_Fest, 7, 2);
    filas->setColumnStretch(2, 1);
    raiz->addLayout(filas);
    la_SinFest = new QLabel(this);
    la_SinFest->setObjectName(QStringLiteral("la_SinFest"));
    la_SinFest->setWordWrap(true);
    la_SinFest->setStyleSheet(QStringLiteral("color: #b00000;"));
    la_SinFest->hide();
    raiz->addWidget(la_SinFest);
    auto* pie = new QHBoxLayout();
    bt_Close = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Close->setObjectName(QStringLiteral("bt_Close"));
    // Keeps the button from ever becoming the dialog's default button.
    bt_Close->setAutoDefault(false);
    pie->addStretch();
    pie->addWidget(bt_Close);
    raiz->addLayout(pie);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    resize(420, 330);

    MuestraError([&] {
        ShowVacaProp();
    });
}

int16_t FrmVacaProp::FView(QWidget* parent, int32_t idEmpl, int32_t fTermino) {
    FrmVacaProp f(parent, idEmpl, fTermino);
    f.exec();
    // Always 2, whatever closed the window.
    return 2;
}

void FrmVacaProp::ShowVacaProp() {
    PayrollContext& ctx = Payroll();
    RegLiquidacion liq;
    liq.idEmpl = idEmpl_;
    // Without the employee's row there is nothing to count from.
    if (!LeeEmpleado(ctx, liq)) return;
    tx_Nombre->setText(QStr(ProperCase(TrimBlanks(liq.Nombre))));
    // Example: an fTermino_ of 0 keeps the FTermino read from the employee; any value above 100
    // replaces it for this calculation.
    if (fTermino_ > 100) liq.FTermino = fTermino_;
    VacaProp v;
    // A true result leaves every box blank.
    if (CalcVacaProp(ctx, liq, v)) return;

    tx_FInicio->setText(QStr(FmtFechaTexto(v.FDesde, 0)));
    tx_FTermino->setText(QStr(FmtFechaTexto(v.FHasta, 0)));
    tx_nDev->setText(QStr(Format(v.DiasGanados, "#,##0.00")));
    tx_nProg->setText(QString::number(v.DiasProgresivos));
    // Días previos comes from the employee row (liq.VacaUsadas), not from the calculation.
    tx_nPrev->setText(QString::number(liq.VacaUsadas));
    tx_nUsados->setText(QStr(Format(v.DiasTomados, "#,##0.00")));
    tx_Saldo->setText(QStr(Format(v.Saldo, "#,##0.00")));
    if (v.Saldo > 0) {
        la_Saldo->setText(QStringLiteral(" a favor"));
        tx_nPagar->setText(QStr(Format(v.DiasCorridos, "#,##0.00")));
        if (v.DiasFestivos > 0 || v.DiasInhabiles > 0) {
            // Example: 2 holidays and 4 weekend days give "(Incluye 2 festivos y 4 sáb/dom)"; a
            // single holiday and no weekend days give "(Incluye 1 festivos)".
            std::string t = "(Incluye ";
            if (v.DiasFestivos > 0) {
                t += std::to_string(v.DiasFestivos) + " festivos";
                if (v.DiasInhabiles > 0) t += " y ";
            }
            if (v.DiasInhabiles > 0) t += std::to_string(v.DiasInhabiles) + " sáb/dom";
            la_Fest->setText(QStr(t + ")"));
        }
        // Days laid on a year without its holidays may be short: said so,
        // naming the year, for the clerk to fill its calendar.
        const std::string aviso = AvisoSinFestivos(v);
        la_SinFest->setText(QStr(aviso));
        la_SinFest->setVisible(!aviso.empty());
    } else {
        // A balance of zero shows no label and an empty pay box; a negative one shows " en
        // contra".
        la_Saldo->setText(v.Saldo < 0 ? QStringLiteral(" en contra") : QString());
        tx_nPagar->clear();
    }
}

}  // namespace qsr
