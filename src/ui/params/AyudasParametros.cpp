// Shared helpers of the legal-table windows (see AyudasParametros.h).
#include "ui/params/AyudasParametros.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "params/MesParametros.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"

namespace qsr {

FEd3Grid* NuevaGrid(QWidget* ventana, int ancho, int alto) {
    auto* grid = new FEd3Grid(ventana);
    grid->setObjectName(QStringLiteral("Grid"));
    grid->setMinimumSize(ancho, alto);
    return grid;
}

// The handlers are copied into the lambdas, so the caller's function objects need not outlive the
// strip. The connections are tied to ventana.
SelectorMes NuevoSelectorMes(QWidget* ventana, QBoxLayout* raiz, bool anoPrimero, const std::function<void()>& alCambiar,
                             const std::function<void()>& alBuscar) {
    auto* Frame1 = new QGroupBox(ventana);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* fila = new QHBoxLayout(Frame1);
    SelectorMes s;
    s.mes = new QComboBox(Frame1);
    s.mes->setObjectName(QStringLiteral("cb_Mes"));
    s.ano = new QComboBox(Frame1);
    s.ano->setObjectName(QStringLiteral("cb_Ano"));
    s.buscar = Boton(Frame1, "bt_Buscar", "Buscar");
    auto* laMes = new QLabel(QStringLiteral("Mes:"), Frame1);
    auto* laAno = new QLabel(QStringLiteral("Año:"), Frame1);
    if (anoPrimero) {
        fila->addWidget(laAno);
        fila->addWidget(s.ano);
        fila->addWidget(laMes);
        fila->addWidget(s.mes);
    } else {
        fila->addWidget(laMes);
        fila->addWidget(s.mes);
        fila->addWidget(laAno);
        fila->addWidget(s.ano);
    }
    fila->addWidget(s.buscar);
    fila->addStretch();
    raiz->addWidget(Frame1);
    // currentIndexChanged also fires when the lists are filled from code, so alCambiar runs during
    // LlenaMesYAno as well as on the user's choice.
    QObject::connect(s.mes, &QComboBox::currentIndexChanged, ventana, [alCambiar] { alCambiar(); });
    QObject::connect(s.ano, &QComboBox::currentIndexChanged, ventana, [alCambiar] { alCambiar(); });
    QObject::connect(s.buscar, &QPushButton::clicked, ventana, [alBuscar] { alBuscar(); });
    return s;
}

void PonSelectorMes(QWidget* ventana, QBoxLayout* raiz, bool anoPrimero, const std::function<void()>& alCambiar,
                    const std::function<void()>& alBuscar, QComboBox*& cb_Mes, QComboBox*& cb_Ano,
                    QPushButton*& bt_Buscar) {
    const SelectorMes s = NuevoSelectorMes(ventana, raiz, anoPrimero, alCambiar, alBuscar);
    cb_Mes = s.mes;
    cb_Ano = s.ano;
    bt_Buscar = s.buscar;
}

void LlenaCbAno(QComboBox* cb, const PayrollContext& ctx, int32_t extra) {
    const RangoAnos r = AnosEditorMes(ctx, extra);
    // The list is cleared first, so filling it again does not duplicate years.
    cb->clear();
    CbFillRangoAnos(cb, r.desde, r.hasta, r.ano);
}

void LlenaMesYAno(QComboBox* cb_Mes, QComboBox* cb_Ano) {
    CbFillMesTrabajo(cb_Mes);
    // The extra argument adds one more year to the range AnosEditorMes gives.
    LlenaCbAno(cb_Ano, Payroll(), 1);
}

int32_t AnoMesSelector(QComboBox* cb_Mes, QComboBox* cb_Ano) {
    // The year times 100 plus the month, read from the items' data rather than their text.
    return CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
}

std::optional<double> NumeroCelda(const std::string& texto) {
    // A blank cell gives no value, which keeps it distinct from a typed 0.
    if (TrimBlanks(texto).empty()) return std::nullopt;
    return ValDbl(texto);
}

std::string NumeroEdicion(const std::string& texto) {
    const double v = ValDbl(texto);
    // Up to 15 significant digits, the decimal point turned into the comma
    // the clerk types.
    std::string s = StrDbl(v);
    // Every point in the formatted number becomes a comma.
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

}  // namespace qsr
