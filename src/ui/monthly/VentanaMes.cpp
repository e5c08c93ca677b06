// The month-wide entry windows' shared controls and printout (see VentanaMes.h).
#include "ui/monthly/VentanaMes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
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
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "print/PrtGridSetup.h"

namespace qsr {

// With anoMesIni given, its month and year are selected; otherwise the month is the open
// company's, or today's when the company has none, and year -1 is left for RangoCbAno to decide.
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
    // Years run from newest to oldest, and the bounds are widened to take in r.ano, so the year to
    // select is always listed: desde 10, hasta 12 and ano 14 list 14 down to 10.
    for (int32_t a = std::max(r.hasta, r.ano); a >= std::min(r.desde, r.ano); --a)
        CbAddItem(cbAno, std::to_string(a), a, a == r.ano);
}

// The result is year times 100 plus month, read from each list's item data, with -1 standing for a
// list that has none.
int32_t AnoMesListas(QComboBox* cbMes, QComboBox* cbAno) { return CbGetData(cbAno, -1) * 100 + CbGetData(cbMes, -1); }

void LlenaCCostos(QComboBox* cb) {
    cb->clear();
    // The cost centre items come with the index to select, and only that item is selected as they
    // are added.
    const ItemsLista l = ItemsCCosto(Payroll(), true);
    for (size_t i = 0; i < l.items.size(); ++i)
        CbAddItem(cb, l.items[i].texto, l.items[i].dato, static_cast<int32_t>(i) == l.seleccion);
}

void PreparaVentanaMes(QDialog* w, const char* nombre, const char* caption) {
    w->setObjectName(QString::fromLatin1(nombre));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    w->setFont(letra);
    w->setWindowTitle(QString::fromUtf8(caption));
    w->setSizeGripEnabled(true);
}

FiltrosMes CreaFiltrosMes(QWidget* ventana) {
    FiltrosMes f;
    f.frame = new QFrame(ventana);
    f.frame->setObjectName(QStringLiteral("Frame1"));
    f.frame->setFrameShape(QFrame::StyledPanel);
    f.cbMes = ListaMes(f.frame, "cb_Mes");
    f.cbAno = ListaMes(f.frame, "cb_Ano");
    f.cbCCosto = ListaMes(f.frame, "Cb_CCosto");
    f.btBuscar = BotonMes(f.frame, "bt_Buscar", "Buscar");
    int x = 8;
    // Each control goes on one row at y 6, 22 pixels high, 6 pixels after the previous one; x
    // starts at 8, so the "Mes:" label ends at 36 and the month list starts at 42.
    auto pon = [&x](QWidget* w, int ancho) {
        w->setGeometry(x, 6, ancho, 22);
        x += ancho + 6;
    };
    pon(new QLabel(QStringLiteral("Mes:"), f.frame), 28);
    pon(f.cbMes, 100);
    pon(new QLabel(QString::fromUtf8("Año:"), f.frame), 26);
    pon(f.cbAno, 64);
    pon(new QLabel(QStringLiteral("C. Costo:"), f.frame), 50);
    pon(f.cbCCosto, 230);
    pon(f.btBuscar, 80);
    return f;
}

QPushButton* BotonMes(QWidget* padre, const char* nombre, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Turning off auto-default keeps a focused button from becoming the dialog's default button.
    b->setAutoDefault(false);
    // An empty tip sets no tooltip.
    if (*tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

QComboBox* ListaMes(QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

void ImprimeGridMes(FEd3Grid& g, const std::string& caption, int32_t anoMes) {
    // Any answer from SelPrinter but 0 leaves without printing.
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([&](ClsPrtFlxGrid& prt) {
        prt.Grid = &g;
        prt.SetTitulos({caption, FmtAnoMes(anoMes, 2)});
        std::vector<int32_t> anchos(static_cast<size_t>(g.Cols()));
        // The printout's column widths are copied one by one from the grid's own.
        for (int32_t c = 0; c < g.Cols(); ++c) anchos[static_cast<size_t>(c)] = g.ColWidth(c);
        prt.SetColWi(anchos);
        // The total row is blank, one empty string per column, and no total lines are printed.
        prt.SetTotal(std::vector<std::string>(static_cast<size_t>(g.Cols())));
        prt.NTotLines = 0;
    });
}

std::string TituloCopiaMes(const std::string& caption, int32_t anoMes, const std::string& ccosto) {
    // Caption, company name and month go on separate CRLF lines, with a tab after each label; the
    // cost centre line is added only when ccosto is not empty.
    std::string t = caption + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + FmtAnoMes(anoMes, 2);
    if (!ccosto.empty()) t += "\r\nC. Costo: \t" + ccosto;
    return t;
}

}  // namespace qsr
