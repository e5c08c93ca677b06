// The comuna picker (see FrmSelComuna.h).
#include "ui/filings/FrmSelComuna.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/DbSession.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/params/FrmRegiones.h"

namespace qsr {

// Creates the region combo, the comuna list, the three code labels and the buttons, then loads the
// regions and the comunas. The three codes handed in are stored so that SelCodigos can select the
// matching comuna each time the list is read.
FrmSelComuna::FrmSelComuna(QWidget* parent, int32_t codComuna, int32_t codDT, int32_t codDT2)
    : QDialog(parent), codComuna_(codComuna), codDT_(codDT), codDT2_(codDT2) {
    setObjectName(QStringLiteral("FrmSelComuna"));
    setWindowTitle(QStringLiteral("Seleccionar Comuna"));
    auto* raiz = new QVBoxLayout(this);
    cb_Region = new QComboBox(this);
    cb_Region->setObjectName(QStringLiteral("cb_Region"));
    raiz->addWidget(cb_Region);
    ls_Comuna = new QListWidget(this);
    ls_Comuna->setObjectName(QStringLiteral("ls_Comuna"));
    ls_Comuna->setMinimumSize(280, 260);
    raiz->addWidget(ls_Comuna, 1);
    auto* codigos = new QGridLayout();
    // Each code label gets its object name and a minimum width of 60, so that an empty code still
    // takes room in the grid layout.
    auto etiqueta = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setMinimumWidth(60);
        return l;
    };
    la_Previ = etiqueta("la_Previ");
    la_CodDT = etiqueta("la_CodDT");
    la_CodDT2 = etiqueta("la_CodDT2");
    codigos->addWidget(new QLabel(QStringLiteral("Previred:"), this), 0, 0);
    codigos->addWidget(la_Previ, 0, 1);
    codigos->addWidget(new QLabel(QStringLiteral("LRE:"), this), 1, 0);
    codigos->addWidget(la_CodDT, 1, 1);
    codigos->addWidget(new QLabel(QStringLiteral("Contratos Masivos:"), this), 2, 0);
    codigos->addWidget(la_CodDT2, 2, 1);
    raiz->addLayout(codigos);
    bt_Select = Boton(this, "bt_Select", "Seleccionar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    bt_Mant = Boton(this, "bt_Mant", "Mantención...");
    FilaBotones(raiz, {bt_Mant}, {bt_Select, bt_Cancel});

    // The first entry, "(todas)", carries 0, which cb_Region_Click treats as no filter; a region
    // with a null CodRegion also carries 0 and so lists every comuna. The first load is an
    // explicit call because the currentIndexChanged connection is made only afterwards, so adding
    // the items fires nothing.
    MuestraError([this] {
        cb_Region->addItem(QStringLiteral("(todas)"), 0);
        Consulta q("SELECT Region, CodRegion FROM Regiones ORDER BY Region");
        for (; !q.Eof(); q.MoveNext())
            cb_Region->addItem(QStr(q.Txt("Region")), q.IsNull("CodRegion") ? 0 : q.Lng("CodRegion"));
        cb_Region->setCurrentIndex(0);
        cb_Region_Click();
    });
    connect(cb_Region, &QComboBox::currentIndexChanged, this, [this] { MuestraError([this] { cb_Region_Click(); }); });
    connect(ls_Comuna, &QListWidget::currentRowChanged, this, [this] { ls_Comuna_Click(); });
    // A double click picks the comuna only while Seleccionar is enabled.
    connect(ls_Comuna, &QListWidget::itemDoubleClicked, this, [this] {
        if (bt_Select->isEnabled()) bt_Select_Click();
    });
    connect(bt_Select, &QPushButton::clicked, this, [this] { bt_Select_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Mant, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Mant_Click(); }); });
}

void FrmSelComuna::cb_Region_Click() {
    // No current item gives -1 and "(todas)" gives 0; both are below 1, so every comuna is listed.
    const int32_t region = cb_Region->currentIndex() < 0 ? -1 : cb_Region->currentData().toInt();
    std::string sql = "SELECT c.Comuna, c.CodComuna, c.CodDT, c.CodDT2";
    DbParams p;
    if (region < 1) {
        sql += " FROM Comunas as c";
    } else {
        // With a region, comunas are reached through their city, and the region code is bound as
        // the single parameter.
        sql += " FROM (Regiones as r INNER JOIN Ciudades as ci ON r.CodRegion=ci.CodRegion)"
               " INNER JOIN Comunas as c ON ci.CodCiudad=c.CodCiudad WHERE r.CodRegion=?";
        p.emplace_back(region);
    }
    sql += " ORDER BY c.Comuna, c.CodComuna";
    // comunas_ and ls_Comuna are kept parallel, so list row i is comunas_[i]; both are cleared
    // together before the refill.
    comunas_.clear();
    ls_Comuna->clear();
    Consulta q(sql, p);
    for (; !q.Eof(); q.MoveNext()) {
        Comuna c;
        c.nombre = q.Txt("Comuna");
        // Null codes become 0, which the labels show as blank and SelCodigos never matches.
        c.codComuna = q.IsNull("CodComuna") ? 0 : q.Lng("CodComuna");
        c.codDT = q.IsNull("CodDT") ? 0 : q.Lng("CodDT");
        c.codDT2 = q.IsNull("CodDT2") ? 0 : q.Lng("CodDT2");
        comunas_.push_back(c);
        ls_Comuna->addItem(QStr(c.nombre));
    }
    SelCodigos();
}

// Only the first code above 0 decides, with no fallback to the next one. For example, with
// codComuna_ 0 and codDT_ 13101, the first comuna whose codDT is 13101 is selected. If nothing
// matches, the row becomes -1.
void FrmSelComuna::SelCodigos() {
    int32_t sel = -1;
    for (size_t i = 0; i < comunas_.size() && sel < 0; ++i) {
        const Comuna& c = comunas_[i];
        if (codComuna_ >= 1) {
            if (c.codComuna == codComuna_) sel = static_cast<int32_t>(i);
        } else if (codDT_ > 0) {
            if (c.codDT == codDT_) sel = static_cast<int32_t>(i);
        } else if (codDT2_ > 0) {
            if (c.codDT2 == codDT2_) sel = static_cast<int32_t>(i);
        }
    }
    ls_Comuna->setCurrentRow(sel);
    // Called directly, so the labels are refreshed even when the current row did not change.
    ls_Comuna_Click();
}

void FrmSelComuna::ls_Comuna_Click() {
    const int32_t i = ls_Comuna->currentRow();
    // A row outside comunas_, including -1 when nothing is selected, leaves all three labels
    // empty.
    if (i < 0 || i >= static_cast<int32_t>(comunas_.size())) {
        la_Previ->clear();
        la_CodDT->clear();
        la_CodDT2->clear();
        return;
    }
    const Comuna& c = comunas_[static_cast<size_t>(i)];
    auto muestra = [](QLabel* l, int32_t v) { l->setText(v > 0 ? QString::number(v) : QString()); };
    muestra(la_Previ, c.codComuna);
    muestra(la_CodDT, c.codDT);
    muestra(la_CodDT2, c.codDT2);
}

void FrmSelComuna::bt_Select_Click() {
    const int32_t i = ls_Comuna->currentRow();
    if (i < 0 || i >= static_cast<int32_t>(comunas_.size())) return;
    // Keeps a copy of the comuna for Elegida() before closing with Accepted.
    elegida_ = comunas_[static_cast<size_t>(i)];
    accept();
}

// Zeroing the codes makes SelCodigos select nothing during the reload, and restoring them
// afterwards lets later region changes select the caller's comuna again. The old row is then
// restored by position, not by comuna, and only if it is still in range.
void FrmSelComuna::bt_Mant_Click() {
    const int32_t pos = ls_Comuna->currentRow();
    FrmRegiones::Muestra(this);
    // The list as the editor left it, at the same position.
    const int32_t c = codComuna_, d = codDT_, d2 = codDT2_;
    codComuna_ = codDT_ = codDT2_ = 0;
    cb_Region_Click();
    codComuna_ = c;
    codDT_ = d;
    codDT2_ = d2;
    if (pos >= 0 && pos < ls_Comuna->count()) ls_Comuna->setCurrentRow(pos);
}

// On any result other than Accepted, the caller's codes are left untouched.
int16_t FrmSelComuna::FSelect(QWidget* parent, int32_t& codComuna, int32_t& codDT, int32_t& codDT2) {
    FrmSelComuna f(parent, codComuna, codDT, codDT2);
    if (f.exec() != QDialog::Accepted) return 2;
    codComuna = f.Elegida().codComuna;
    codDT = f.Elegida().codDT;
    codDT2 = f.Elegida().codDT2;
    return 1;
}

}  // namespace qsr
