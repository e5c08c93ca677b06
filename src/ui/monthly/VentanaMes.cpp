// The month-wide entry windows' shared controls and printout (see VentanaMes.h).
#include "ui/monthly/VentanaMes.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/QsrError.h"
#include "common/Msg.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/core/PrtGridSetup.h"

namespace qsr {

void LlenaMesAno(QComboBox* cbMes, QComboBox* cbAno, int32_t anoMesIni, int32_t nAnosExtra) {
    int32_t mes = 0;
    int32_t ano = -1;
    if (anoMesIni > 0) {
        mes = anoMesIni % 100;
        ano = anoMesIni / 100;
    } else {
        mes = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes % 100 : MonthVb(Today());
    }
    cbMes->clear();
    CbFillMeses(cbMes, mes);
    cbAno->clear();
    const RangoAnos r = RangoCbAno(ano, nAnosExtra);
    for (int32_t a = std::max(r.hasta, r.ano); a >= std::min(r.desde, r.ano); --a)
        CbAddItem(cbAno, std::to_string(a), a, a == r.ano);
}

int32_t AnoMesListas(QComboBox* cbMes, QComboBox* cbAno) { return CbGetData(cbAno, -1) * 100 + CbGetData(cbMes, -1); }

void LlenaCCostos(QComboBox* cb) {
    cb->clear();
    const ItemsLista l = ItemsCCosto(Payroll(), true);
    for (size_t i = 0; i < l.items.size(); ++i)
        CbAddItem(cb, l.items[i].texto, l.items[i].dato, static_cast<int32_t>(i) == l.seleccion);
}

QPushButton* BotonMes(QWidget* padre, const char* nombre, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    if (*tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

QComboBox* ListaMes(QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

void ImprimeGridMes(FEd3Grid& g, const std::string& caption, int32_t anoMes) {
    if (SelPrinter(false, false) != 0) return;
    ClsPrtFlxGrid& prt = gPrtFlxGrid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        prt.Grid = &g;
        prt.SetTitulos({caption, FmtAnoMes(anoMes, 2)});
        std::vector<int32_t> anchos(static_cast<size_t>(g.Cols()));
        for (int32_t c = 0; c < g.Cols(); ++c) anchos[static_cast<size_t>(c)] = g.ColWidth(c);
        prt.SetColWi(anchos);
        prt.SetTotal(std::vector<std::string>(static_cast<size_t>(g.Cols())));
        prt.NTotLines = 0;
        prt.PrtFlexGrid(Printer());
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    SetPrtGridDefaults(prt);
    QApplication::restoreOverrideCursor();
}

std::string TituloCopiaMes(const std::string& caption, int32_t anoMes, const std::string& ccosto) {
    std::string t = caption + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + FmtAnoMes(anoMes, 2);
    if (!ccosto.empty()) t += "\r\nC. Costo: \t" + ccosto;
    return t;
}

}  // namespace qsr
