// The payroll book builder (see LibroRemu.h).
#include "reports/LibroRemu.h"

#include <cmath>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/DiasTrab.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Heading texts and widths of the columns, as laid out when the window loads.
struct ColDef {
    // Upper heading row; empty where the column's caption fits in the lower row alone.
    const char* tit0;
    const char* tit1;
    // Column width in the grid's units; 0 keeps a column out of sight, as with the printer's
    // format column at the end.
    int32_t ancho;
};
// Indexed by ColLibro, so the order must follow that enum entry for entry. The month column has no
// heading here; IniGridLibro gives it "Mes" only in the annual mode.
constexpr std::array<ColDef, kColsLibro> kCols = {{
    {"", "Nombre", 2800},           {"", "RUT", 1050},
    {"", "Cargo", 1500},            {"", "C. Costo", 900},
    {"", "", 500},                  {"Días", "Trab.", 500},
    {"Días", "Liq.", 500},          {"", "Sueldo Base", 1050},
    {"Valor Días", "No Trabaj.", 1050}, {"Horas", "Extras", 900},
    {"", "Gratific.", 1050},        {"Otros", "Imponible", 1050},
    {"Total", "Imponible", 1050},   {"", "Moviliz.", 900},
    {"", "Colac.", 900},            {"Otros no", "Imponible", 1050},
    {"Total no", "Imponible", 900}, {"Total", "Haberes", 1050},
    {"Imponible", "Previsional", 1050}, {"Rebaja", "Zona", 1050},
    {"Impuesto", "Único", 1050},    {"Cotización", "Previsional", 900},
    {"Cotización", "Salud", 900},   {"Trabajo", "Pesado", 1050},
    {"Régimen", "Antiguo", 1050},   {"", "Anticipos", 900},
    {"", "Prestamos", 900},         {"", "APV", 900},
    {"Dep.", "Conv.", 900},         {"Seguro", "Cesantía", 900},
    {"Otros", "Desctos.", 1050},    {"Total", "Desctos.", 1050},
    {"Asignación", "Familiar", 1050}, {"Sueldo", "Líquido", 1050},
    {"Aporte", "Empleador", 900},   {"Base", "Impuesto", 1050},
    {"", "", 0},
}};

// In list order, not id order: ids 24 and 25 sit next to the options they belong with. Options 1,
// 2 and 24 show no column (-1). The print date (2) has no INI key, so it is never kept.
constexpr std::array<OpcionLibro, 25> kOpciones = {{
    {1, "Imprimir Membrete", "VerPrtmembrete", "1", -1, 0},
    {2, "Imprimir Fecha", "", "0", -1, 0},
    {24, "Ordenar por C. Costo", "OrdCC", "0", -1, 0},
    {3, "Ver Días No Trabajados", "VerValNoTrab", "0", kLbValNoTrab, 900},
    {4, "Ver Horas Extra", "VerHorasExtra", "1", kLbHorasExtra, 900},
    {5, "Ver Otros Imponible", "VerOtrImpon", "1", kLbOtrosImpon, 1050},
    {8, "Ver Otros No Imponible", "VerOtrosNoImp", "1", kLbOtrosNoImp, 900},
    {6, "Ver Movilización", "VerMoviliz", "1", kLbMoviliz, 900},
    {7, "Ver Colación", "VerColac", "1", kLbColac, 900},
    {9, "Ver Regimen Antiguo", "VerRegAntiguo", "1", kLbRegAntiguo, 900},
    {10, "Ver Anticipos", "VerAnticipos", "1", kLbAnticipos, 900},
    {11, "Ver Prestamos", "VerPrestamos", "1", kLbPrestamos, 900},
    {12, "Ver APV", "VerAPV", "1", kLbAPV, 900},
    {25, "Ver Depósito Conv.", "VerDepConv", "0", kLbDepConv, 900},
    {13, "Ver Seguro de Cesantía", "VerSegCesantia", "1", kLbSegCes, 900},
    {14, "Ver Total Descuentos", "VerTotDescuentos", "1", kLbTotDesc, 900},
    {15, "Ver Otros Descuentos", "VerOtrosDesc", "1", kLbOtrosDesc, 900},
    {16, "Ver Gratificación", "VerGratif", "1", kLbGratif, 900},
    {17, "Ver Rebaja Zona", "VerRebZona", "0", kLbRebZona, 900},
    {18, "Ver Cargo", "VerCargo", "0", kLbCargo, 1500},
    {19, "Ver Trabajo Pesado", "VerTPesado", "0", kLbTPesado, 900},
    {20, "Ver Aporte Empleador", "VerAporteEmpr", "1", kLbAporteEmpr, 900},
    {21, "Ver Días Trab. en Liquidac.", "VerDiasLiq", "0", kLbDiasLiq, 800},
    {22, "Ver Asignación Familiar", "VerAsigFam", "0", kLbAsigFam, 800},
    {23, "Ver Base Impuesto", "VerBaseImpto", "0", kLbBaseImpto, 1100},
}};

// The flag of each option with one, by id.
int16_t OpcVerRecord::* CampoOpcion(int16_t id) {
    // Ids 2 and 24 have no int16_t flag and give nullptr like unknown ids. ValorOpcionLibro and
    // SetValorOpcionLibro handle 24 before calling this.
    switch (id) {
        case 1: return &OpcVerRecord::VerPrtmembrete;
        case 3: return &OpcVerRecord::VerValNoTrab;
        case 4: return &OpcVerRecord::VerHorasExtra;
        case 5: return &OpcVerRecord::VerOtrImpon;
        case 6: return &OpcVerRecord::VerMoviliz;
        case 7: return &OpcVerRecord::VerColac;
        case 8: return &OpcVerRecord::VerOtrosNoImp;
        case 9: return &OpcVerRecord::VerRegAntiguo;
        case 10: return &OpcVerRecord::VerAnticipos;
        case 11: return &OpcVerRecord::VerPrestamos;
        case 12: return &OpcVerRecord::VerAPV;
        case 13: return &OpcVerRecord::VerSegCesantia;
        case 14: return &OpcVerRecord::VerTotDescuentos;
        case 15: return &OpcVerRecord::VerOtrosDesc;
        case 16: return &OpcVerRecord::VerGratif;
        case 17: return &OpcVerRecord::VerRebZona;
        case 18: return &OpcVerRecord::VerCargo;
        case 19: return &OpcVerRecord::VerTPesado;
        case 20: return &OpcVerRecord::VerAporteEmpr;
        case 21: return &OpcVerRecord::VerDiasLiq;
        case 22: return &OpcVerRecord::VerAsigFam;
        case 23: return &OpcVerRecord::VerBaseImpto;
        case 25: return &OpcVerRecord::VerDepConv;
        default: return nullptr;
    }
}

// Amounts are whole pesos taken the way the book takes them: nearest, halves
// to even.  64 bits: a year's line or a large company's total passes 2^31.
int64_t Entero(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// Shown amounts use two patterns: "#,##0" for columns that always print a figure, and "#,###" for
// the optional ones.
std::string Fmt(double v, const char* patron) { return Format(v, patron); }

// Columns of the statement, in select order, read by position.
enum Campo : int {
    // Positions in the statement's select list: fNombre is 0 because the name expression is put
    // before kSelect. Every other value must keep kSelect's order, so a field added to one must go
    // in the same place in the other.
    fNombre, fIdEmpl, fRut, fRegimen, fFIngreso, fFTermino, fCargo, fCCosto, fDescrip, fIdCCosto, fAnoMes,
    fSueldoBase, fHorasExt100, fHorasExt, fOtrasHrsExt, fTotTribut, fTotNoTribut, fImponPrev, fImpto, fAFP,
    fCotAfp21227, fCotTPesado, fIsapre, fCotSalud21227, fAnticipo, fLiquido, fValNoTrab, fDescAtraso,
    fDiasTrabLib, fDiasTrabLiq, fAPV, fSegCes, fCotSCesTrab21227, fPrestamo, fGratif, fMoviliz, fColac,
    fBImponImpUnic, fRebZona, fRelTotTrib, fRelAfp, fRelSegCesEmpl, fRelSalud, fRelImpto, fRelBaseImpto,
    fRelRebZona, fDepConv, fAsigFamiliar, fCargasRetro, fFVersion, fSegCesEmpl, fCotSisEmpr, fSegAcc,
    fCotSCesEmpr21227, fCotSIS21227, fCotAcc21227, fIndemTE, fSusp21227,
};

// Starts with a blank and follows the "as Nombre," of Construye's statement. Its last value,
// m.idEmpl, is null for a month with no Law 21.227 suspension movement.
constexpr const char* kSelect =
    " r.idEmpl, Empleados.RUT, r.Regimen, Empleados.FIngreso, Empleados.FTermino, Empleados.Cargo, cc.CCosto,"
    " cc.Descrip, r.idCCosto, r.AnoMes, r.SueldoBase, r.HorasExt100, r.HorasExt, r.OtrasHrsExt, r.TotTribut,"
    " r.TotNoTribut, r.ImponPrev, r.Impto, r.AFP, r.CotAfp21227, r.CotTPesado, r.Isapre, r.CotSalud21227,"
    " r.Anticipo, r.Liquido, r.ValNoTrab, r.DescAtraso, r.DiasTrabLib, r.DiasTrabLiq, r.APV, r.SegCes,"
    " r.CotSCesTrab21227, r.Prestamo, r.Gratif, r.Moviliz, r.Colac, r.BImponImpUnic, r.RebZona, d.RelTotTrib,"
    " d.RelAfp, d.RelSegCesEmpl, d.RelSalud, d.RelImpto, d.RelBaseImpto, d.RelRebZona, r.DepConv,"
    " r.AsigFamiliar, r.CargasRetro, r.FVersion, r.SegCesEmpl, r.CotSisEmpr, r.SegAcc, r.CotSCesEmpr21227,"
    " r.CotSIS21227, r.CotAcc21227, r.IndemTE, m.idEmpl AS Susp21227";

// Month results stored by program versions dated before 15 October 2020
// kept the family allowance inside the taxable figures.
constexpr int32_t kFVersionAsigFam = 44119;

// One line of the book: one month result, or an employee's months summed.
struct Linea {
    // Taken from the line's first month only; later months add amounts and never change them.
    std::string nombre, rut, cargo, ccosto, descrip;
    // n counts the month results summed. anoMes is the first of them (yyyymm). fTermino is the
    // termination date as a day serial, 0 when empty.
    int32_t idEmpl = 0, regimen = 0, idCCosto = 0, fTermino = 0, anoMes = 0, n = 0;
    // Sums over the line's months. noAsig is the family allowance of months stored before
    // kFVersionAsigFam. desc21227 is the worker's contributions during a suspension.
    double sueldoBase = 0, horasExt100 = 0, horasExt = 0, otrasHrsExt = 0, totNoTribut = 0, imponPrev = 0,
           anticipo = 0, liquido = 0, valNoTrab = 0, descAtraso = 0, apv = 0, prestamo = 0, gratif = 0,
           moviliz = 0, colac = 0, depConv = 0, asigFam = 0, noAsig = 0, aporteEmpr = 0, desc21227 = 0,
           tPesado = 0, diasTrab = 0, diasTrabLiq = 0;
    // Tells "no month recorded liquidation days" (an empty cell) apart from a sum of 0.
    bool hayDiasLiq = false;
    // The seven values a re-liquidation replaces, already chosen month by month.
    double tributable = 0, cotPrevis = 0, salud = 0, baseImpto = 0, impto = 0, rebZona = 0, segCes = 0;
    // Every AnoMes summed, in order; EscribeLinea looks up each month's bonuses by (idEmpl,
    // month).
    std::vector<int32_t> meses;
};

// The grouping key: employee, regime and cost centre. Construye orders by these, so equal keys
// arrive as consecutive rows.
bool MismaLinea(const Linea& l, const Recordset& rs) {
    return l.idEmpl == rs.Fields(fIdEmpl).Value().Lng() && l.regimen == rs.Fields(fRegimen).Value().Lng() &&
           l.idCCosto == rs.Fields(fIdCCosto).Value().Lng();
}

// Adds one month result to the line.  The re-liquidated values replace the
// stored ones in the months that have them (taxable total above 0), so that
// an employee's year is the re-liquidated months plus the others as stored.
void SumaMes(PayrollContext& ctx, const Recordset& rs, bool conReliq, Linea& l) {
    // Reads a column of the current row as a double.
    auto v = [&rs](int f) { return rs.Fields(f).Value().Dbl(); };
    if (l.n == 0) {
        l.nombre = TrimBlanks(ProperCase(rs.Fields(fNombre).Value().Str()));
        // The RUT is stored as text. Val takes its leading number, and a result of 0 or below
        // leaves the RUT cell blank.
        const auto nRut = static_cast<int64_t>(Val(rs.Fields(fRut).Value().Str()));
        l.rut = nRut > 0 ? FmtRut(static_cast<double>(nRut)) : std::string();
        l.cargo = TrimBlanks(rs.Fields(fCargo).Value().Str());
        l.ccosto = TrimBlanks(rs.Fields(fCCosto).Value().Str());
        l.descrip = TrimBlanks(rs.Fields(fDescrip).Value().Str());
        l.idEmpl = rs.Fields(fIdEmpl).Value().Lng();
        l.regimen = rs.Fields(fRegimen).Value().Lng();
        l.idCCosto = rs.Fields(fIdCCosto).Value().Lng();
        l.fTermino = rs.Fields(fFTermino).Value().Lng();
        l.anoMes = rs.Fields(fAnoMes).Value().Lng();
    }
    const int32_t anoMes = rs.Fields(fAnoMes).Value().Lng();
    l.meses.push_back(anoMes);
    ++l.n;
    l.sueldoBase += v(fSueldoBase);
    l.horasExt100 += v(fHorasExt100);
    l.horasExt += v(fHorasExt);
    l.otrasHrsExt += v(fOtrasHrsExt);
    l.totNoTribut += v(fTotNoTribut);
    l.imponPrev += v(fImponPrev);
    l.anticipo += v(fAnticipo);
    l.liquido += v(fLiquido);
    l.valNoTrab += v(fValNoTrab);
    l.descAtraso += v(fDescAtraso);
    l.apv += v(fAPV);
    l.prestamo += v(fPrestamo);
    l.gratif += v(fGratif);
    l.moviliz += v(fMoviliz);
    l.colac += v(fColac);
    l.depConv += v(fDepConv);
    l.tPesado += v(fCotTPesado);
    // Retroactive family charges count as family allowance of the month they were paid in.
    const double asig = v(fAsigFamiliar) + v(fCargasRetro);
    l.asigFam += asig;
    // Those months carried the allowance inside the taxable figures. EscribeLinea takes noAsig out
    // again when it derives the other deductions.
    if (rs.Fields(fFVersion).Value().Lng() < kFVersionAsigFam) l.noAsig += asig;
    // Eight employer-side items. The heavy-work contribution is counted both here and in tPesado.
    l.aporteEmpr += v(fSegCesEmpl) + v(fCotSisEmpr) + v(fSegAcc) + v(fCotSCesEmpr21227) + v(fCotSIS21227) +
                    v(fCotAcc21227) + v(fCotTPesado) + v(fIndemTE);
    // The worker's Law 21.227 contributions of a month with a suspension.
    if (!rs.Fields(fSusp21227).IsNull())
        l.desc21227 += v(fCotAfp21227) + v(fCotSalud21227) + v(fCotSCesTrab21227);
    // Days worked as the payslip counted them; a result stored without them
    // is counted again for its own month.
    if (rs.Fields(fDiasTrabLib).IsNull())
        l.diasTrab += GetDiasTrab(ctx, anoMes, l.idEmpl);
    else
        l.diasTrab += v(fDiasTrabLib);
    // A month without liquidation days adds nothing and leaves hayDiasLiq as it was.
    if (!rs.Fields(fDiasTrabLiq).IsNull()) {
        l.hayDiasLiq = true;
        l.diasTrabLiq += v(fDiasTrabLiq);
    }
    // Month by month: for a year with re-liquidations in March and April only, tributable =
    // RelTotTrib(March) + RelTotTrib(April) + TotTribut of the other ten months. The same holds
    // for the other six values.
    if (conReliq && v(fRelTotTrib) > 0) {
        l.tributable += v(fRelTotTrib);
        l.cotPrevis += v(fRelAfp);
        l.salud += v(fRelSalud);
        l.baseImpto += v(fRelBaseImpto);
        l.impto += v(fRelImpto);
        l.rebZona += v(fRelRebZona);
        l.segCes += v(fRelSegCesEmpl);
    } else {
        // Stored values include the month's Law 21.227 contributions in pension, health and
        // unemployment insurance.
        l.tributable += v(fTotTribut);
        l.cotPrevis += v(fAFP) + v(fCotAfp21227);
        l.salud += v(fIsapre) + v(fCotSalud21227);
        l.baseImpto += v(fBImponImpUnic);
        l.impto += v(fImpto);
        l.rebZona += v(fRebZona);
        l.segCes += v(fSegCes) + v(fCotSCesTrab21227);
    }
}

using Totales = std::array<int64_t, kColsLibro>;

// One book build: the row cursor, totals and group state are never reset, so LlenaLibro makes a
// new one for each build.
class Libro {
public:
    Libro(PayrollContext& ctx, const SeleccionLibro& sel, GridModel& grid, GridModel& gridTot)
        : ctx_(ctx), sel_(sel), grid_(grid), gridTot_(gridTot) {}

    ResultadoLibro Construye(const DbRef& db);

private:
    // Writes in the current row, fila_.
    void Celda(int32_t col, const std::string& texto) { grid_.SetTextMatrix(fila_, col, texto); }
    // The general totals always; the cost-centre subtotals only when ordered by cost centre.
    void Suma(int32_t col, int64_t valor) {
        totGen_[col] += valor;
        if (sel_.ordCC) totCC_[col] += valor;
    }
    // Keeps two spare rows past the cursor. With 20 rows and fila_ at 17, 19 >= 19, so the grid
    // grows to 27 rows.
    void Espacio() {
        if (fila_ + 2 >= grid_.Rows() - 1) grid_.SetRows(fila_ + 10);
    }
    void EscribeLinea(const Linea& l);
    void EscribeSubtotal(const std::string& prefijo);
    void CambioCCosto(const Linea& l);
    bool Omitida(const Linea& l) const;

    PayrollContext& ctx_;
    const SeleccionLibro& sel_;
    GridModel& grid_;
    GridModel& gridTot_;
    // The whole period's mixed-class bonuses, read once per build, keyed (idEmpl, AnoMes).
    std::map<std::pair<int32_t, int32_t>, BonosImpon> bonos_;
    // Slot 0 counts data lines; every other slot is the total of the column with that index.
    Totales totGen_{};
    Totales totCC_{};
    int32_t fila_ = 0;
    // A heading has been written and its subtotal is still owed.
    bool grupoAbierto_ = false;
    int32_t idGrupo_ = 0;
    std::string nombreGrupo_;
    // Set once any line has a cost centre; decides whether the cost-centre column is shown.
    bool hayCCosto_ = false;
};

// The monthly book keeps every line.
bool Libro::Omitida(const Linea& l) const {
    if (!sel_.modoAnual) return false;
    // Grouped, a line whose base salary summed to 0 or less over the period is dropped.
    if (sel_.agrupar) return l.sueldoBase <= 0;
    // An empty termination date counts as December 1899: for an employee
    // still employed every month without a base salary is left out.
    const int32_t fin = l.fTermino > 0 ? AnoMesDe(l.fTermino) : 189912;
    // With a termination in March 2021 (fin 202103), a May line without base salary is left out,
    // while a March one is kept.
    return fin < l.anoMes && l.sueldoBase <= 0;
}

// Headings and subtotals appear only when every cost centre is listed in cost-centre order; a
// selection of one centre (0 or above) gets none.
void Libro::CambioCCosto(const Linea& l) {
    if (!sel_.ordCC || sel_.idCCosto >= 0) return;
    if (grupoAbierto_ && l.idCCosto == idGrupo_) return;
    // The previous group's subtotal goes out before the new heading, while totCC_ still holds that
    // group.
    if (grupoAbierto_) EscribeSubtotal("== Total CC: ");
    // The heading names the centre by its description, else by its code.
    nombreGrupo_ = l.descrip.empty() ? l.ccosto : l.descrip;
    Celda(kLbNombre, "C. Costo: " + nombreGrupo_);
    Celda(kLbFmt, "B");
    ++fila_;
    Espacio();
    grupoAbierto_ = true;
    idGrupo_ = l.idCCosto;
    // Cleared after the heading, so the new group's sums start from its first line.
    totCC_.fill(0);
}

// The RUT column holds the group's line count. Amounts run from base salary to employer
// contribution; the tax base is not summed.
void Libro::EscribeSubtotal(const std::string& prefijo) {
    Celda(kLbNombre, prefijo + nombreGrupo_);
    Celda(kLbRut, std::to_string(totCC_[0]));
    for (int32_t c = kLbSueldoBase; c <= kLbAporteEmpr; ++c) Celda(c, Fmt(double(totCC_[c]), "#,##0"));
    GridBackColor(grid_, fila_, -1, 0);
    ++fila_;
    Espacio();
}

// Derives the computed columns from the line's sums, writes the row and adds each amount to the
// totals.
void Libro::EscribeLinea(const Linea& l) {
    const bool lineaMes = !sel_.agrupar;
    // Bonus classes summed over every month of the line; months without bonuses are skipped.
    BonosImpon b;
    for (int32_t m : l.meses) {
        const auto it = bonos_.find({l.idEmpl, m});
        if (it == bonos_.end()) continue;
        b.clase3 += it->second.clase3;
        b.clase4 += it->second.clase4;
    }
    int64_t cotPrevis = Entero(l.cotPrevis);
    int64_t tPesado = Entero(l.tPesado);
    // With the heavy-work column hidden, its amount is shown and totalled in the pension column
    // and its own column gets 0.
    if (!sel_.verTPesado) {
        cotPrevis += tPesado;
        tPesado = 0;
    }
    const int64_t tributable = Entero(l.tributable);
    const int64_t salud = Entero(l.salud);
    const int64_t baseImpto = Entero(l.baseImpto);
    const int64_t impto = Entero(l.impto);
    const int64_t rebZona = Entero(l.rebZona);
    const int64_t segCes = Entero(l.segCes);
    const int64_t horasExtra = Entero(l.horasExt + l.horasExt100 + l.otrasHrsExt);
    // Other taxable = taxable − bonus − overtime − (base − days not worked − lateness) − class 3 +
    // class 4. For example, 800,000 − 100,000 − 50,000 = 650,000, then 650,000 − 600,000 − 20,000
    // + 10,000 = 40,000.
    int64_t otrosImpon = Entero(double(tributable) - l.gratif - (l.horasExt + l.horasExt100 + l.otrasHrsExt));
    otrosImpon = Entero(double(otrosImpon) - (l.sueldoBase - l.valNoTrab - l.descAtraso) - double(b.clase3) +
                        double(b.clase4));
    // The deductions that have columns of their own. Suspension contributions are taken out here
    // because they are shown as the employer's contribution.
    const double listados =
        double(cotPrevis + impto + salud) + l.apv + l.anticipo + l.prestamo + double(segCes) - l.desc21227;
    // Other deductions are whatever the listed ones leave between earnings and net pay. With
    // 800,000 + 50,000 − 0 − 200,000 = 650,000 and net pay 630,000 without allowance, they come to
    // 20,000.
    int64_t otrosDesc = Entero(double(tributable) + l.totNoTribut - l.noAsig - listados);
    otrosDesc = Entero(double(otrosDesc) - (l.liquido - l.asigFam));
    const double totDesc = listados + double(otrosDesc);

    Celda(kLbNombre, l.nombre);
    Celda(kLbRut, l.rut);
    Celda(kLbCargo, l.cargo);
    Celda(kLbCCosto, l.ccosto);
    if (!l.ccosto.empty()) hayCCosto_ = true;
    // Month lines show the month's first three letters (MesNombre indexed by the month, 1 to 12).
    // Grouped lines show how many months they sum.
    if (sel_.modoAnual) Celda(kLbMes, lineaMes ? QelEnv.MesNombre[size_t(l.anoMes % 100)].substr(0, 3)
                                               : std::to_string(l.n));
    Celda(kLbDiasTrab, Format(l.diasTrab, ""));
    // Blank, not 0, when no month recorded liquidation days.
    Celda(kLbDiasLiq, l.hayDiasLiq ? Format(l.diasTrabLiq, "") : std::string());

    // Column, value shown and value totalled.
    auto monto = [this](int32_t col, double valor, const char* patron) {
        Celda(col, Fmt(valor, patron));
        Suma(col, Entero(valor));
    };
    monto(kLbSueldoBase, l.sueldoBase, "#,##0");
    monto(kLbValNoTrab, l.valNoTrab + l.descAtraso, "#,##0");
    Celda(kLbHorasExtra, Fmt(double(horasExtra), "#,###"));
    // The total reads the amount back from the cell, so it adds what the row shows.
    Suma(kLbHorasExtra, Entero(ValDbl(grid_.TextMatrix(fila_, kLbHorasExtra))));
    monto(kLbGratif, l.gratif, "#,###");
    // Shown from 0 up; the total takes the negative amounts too.
    Celda(kLbOtrosImpon, Fmt(MaxVal(double(otrosImpon), 0), "#,###"));
    Suma(kLbOtrosImpon, otrosImpon);
    monto(kLbTotImpon, double(tributable - b.clase3 + b.clase4), "#,##0");
    monto(kLbMoviliz, l.moviliz, "#,###");
    monto(kLbColac, l.colac, "#,###");
    monto(kLbOtrosNoImp, l.totNoTribut + double(b.clase3) - l.colac - l.moviliz, "#,###");
    monto(kLbTotNoImp, l.totNoTribut + double(b.clase3), "#,###");
    Celda(kLbTotHaberes, Fmt(double(tributable) + l.totNoTribut, "#,##0"));
    Suma(kLbTotHaberes, Entero(ValDbl(grid_.TextMatrix(fila_, kLbTotHaberes))));
    monto(kLbImponPrev, l.imponPrev, "#,##0");
    monto(kLbRebZona, double(rebZona), "#,##0");
    monto(kLbImpto, double(impto), "#,##0");
    // Regime 0 goes in the pension column, any other regime in the old-regime column, so each line
    // fills only one of them.
    if (l.regimen == 0) {
        monto(kLbCotPrev, double(cotPrevis), "#,##0");
    } else {
        monto(kLbRegAntiguo, double(cotPrevis), "#,##0");
    }
    monto(kLbSalud, double(salud), "#,##0");
    monto(kLbTPesado, double(tPesado), "#,##0");
    monto(kLbAnticipos, l.anticipo, "#,###");
    monto(kLbPrestamos, l.prestamo, "#,###");
    monto(kLbAPV, l.apv, "#,###");
    monto(kLbDepConv, l.depConv, "#,###");
    monto(kLbSegCes, double(segCes), "#,###");
    monto(kLbOtrosDesc, double(otrosDesc), "#,###");
    monto(kLbTotDesc, totDesc, "#,###");
    monto(kLbAsigFam, l.asigFam, "#,###");
    monto(kLbLiquido, l.liquido, "#,##0");
    // The suspension contributions left out of the deductions are shown here instead.
    monto(kLbAporteEmpr, l.aporteEmpr + l.desc21227, "#,###");
    // Shown but not totalled; the totals line leaves this column blank.
    Celda(kLbBaseImpto, Fmt(double(baseImpto), "#,##0"));
    // One more data line; headings and subtotals are not counted.
    totGen_[0] += 1;
    if (sel_.ordCC) totCC_[0] += 1;
}

ResultadoLibro Libro::Construye(const DbRef& db) {
    ResultadoLibro res;
    // A month below 1 makes even the monthly mode read the whole year.
    const bool anual = sel_.modoAnual || sel_.mes < 1;
    int32_t desde = 0;
    int32_t hasta = 0;
    int32_t dia1 = 0;
    // hasta stays 0 for a single month, which selects the statement's single-month form. dia1
    // stays 0 in the annual mode, which lets employees with any termination date from 0 on
    // through; Omitida filters instead.
    if (anual) {
        desde = sel_.ano * 100 + 1;
        hasta = sel_.ano * 100 + 12;
        res.mesLibro = -1;
    } else {
        desde = sel_.ano * 100 + sel_.mes;
        dia1 = static_cast<int32_t>(DateSerialVb(sel_.ano, sel_.mes, 1));
        res.mesLibro = sel_.mes;
    }
    res.anoLibro = sel_.ano;
    // Grouped lines show a count, aligned right; month names are centred.
    grid_.SetColAlignment(kLbMes, sel_.agrupar ? kAlignRightCenter : kAlignCenterCenter);

    // Pending liquidations for the period are warned of before the book is read.
    ChkLiqPendientes(ctx_, desde, hasta, sel_.idCCosto);

    const std::string nombre = SqlNombreEmpl(false, "Empleados");
    // An employee ended before dia1 appears only in months with a base salary; termination values
    // below 1000 count as no date.
    std::string sql = "SELECT " + nombre + " as Nombre," + kSelect +
                      " FROM (((Resumen r LEFT JOIN QLastReliq as d ON r.idEmpresa=d.idEmpresa AND"
                      " r.idEmpl=d.idEmpl AND r.AnoMes=d.AnoMes)"
                      " INNER JOIN Empleados ON r.idEmpresa=Empleados.idEmpresa And r.idEmpl=Empleados.idEmpl)"
                      " LEFT JOIN CCostos as cc ON r.idEmpresa=cc.idEmpresa And r.idCCosto=cc.idCCosto)"
                      // One row per suspended employee-month, however many movements it has,
                      // so that no month result is counted twice.
                      " LEFT JOIN (SELECT idEmpresa, idEmpl, AnoMes FROM QMov21227 WHERE TipoMov=13 OR TipoMov=14"
                      " GROUP BY idEmpresa, idEmpl, AnoMes) as m"
                      " ON r.idEmpresa=m.idEmpresa AND r.idEmpl=m.idEmpl AND r.AnoMes=m.AnoMes"
                      " WHERE r.idEmpresa=? AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)"
                      " And (Empleados.FTermino IS NULL OR Empleados.FTermino < 1000 OR Empleados.FTermino >= ?"
                      " Or r.SueldoBase > 0)";
    // Bound in the order of the '?' marks: company, dia1, then the month or the range.
    DbParams p{DbValue(ctx_.empresa.idEmpresa), DbValue(dia1)};
    if (hasta > 0) {
        sql += " AND (r.AnoMes Between ? And ?)";
        p.emplace_back(desde);
        p.emplace_back(hasta);
    } else {
        sql += " AND r.AnoMes=?";
        p.emplace_back(desde);
    }
    sql += SqlFiltroCCosto(ctx_, sel_.idCCosto, "r");
    // Users without the private-payroll right do not see employees marked RolPrivado.
    if (!ctx_.usuario.RolPrivado) sql += " AND (Empleados.RolPrivado = 0 OR Empleados.RolPrivado IS NULL)";
    sql += " ORDER BY ";
    // Cost-centre order first, so each centre's lines come together under one heading.
    if (sel_.ordCC) sql += "cc.CCosto, ";
    sql += SqlOrdenEs(nombre) + ", Empleados.RUT, r.idEmpl, ";
    // Grouped, an employee's months of one regime and cost centre come
    // together: a line sums consecutive rows.
    if (sel_.agrupar) sql += "r.Regimen, r.idCCosto, ";
    sql += "r.AnoMes";

    // RsCloser closes the recordset on every way out, the throw below included.
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer el libro de remuneraciones");
    RsCloser cierra(rs);
    bonos_ = SumBonosImpon(ctx_, db, desde, hasta);

    grid_.SetRedraw(false);
    // Clears the data rows and keeps the two heading rows.
    grid_.SetRows(grid_.FixedRows());
    // Only a notice: the build goes on and writes an all-zero totals line.
    if (rs->Eof())
        Informa({TipoAviso::Informacion, "No se han emitido las remuneraciones para el filtro seleccionado.\r\n"
                                         "Emita las remuneraciones e intente nuevamente."});
    fila_ = grid_.FixedRows();
    grid_.SetRows(fila_ + 10);
    while (!rs->Eof()) {
        Linea l;
        if (sel_.agrupar) {
            // Takes rows until the key changes; the statement's order makes all of a line's months
            // consecutive.
            do {
                SumaMes(ctx_, *rs, sel_.reliq, l);
                rs->MoveNext();
            } while (!rs->Eof() && MismaLinea(l, *rs));
        } else {
            SumaMes(ctx_, *rs, sel_.reliq, l);
            rs->MoveNext();
        }
        // A left-out line has already consumed its rows but gets no grid row and no totals.
        if (Omitida(l)) continue;
        Espacio();
        // May write a heading and move the cursor before the line.
        CambioCCosto(l);
        EscribeLinea(l);
        ++fila_;
    }
    // The last group has no following centre to close it.
    if (sel_.ordCC && sel_.idCCosto < 0 && grupoAbierto_) EscribeSubtotal("== Total CC. ");
    // Drops the spare rows that Espacio added.
    grid_.SetRows(fila_);
    // Counts data lines: in the annual, ungrouped book an employee counts once per month.
    res.nEmpl = static_cast<int32_t>(totGen_[0]);

    // The cost-centre column shows only when all centres are listed and some line has one.
    const bool verCCosto = sel_.idCCosto == -1 && hayCCosto_;
    grid_.SetColWidth(kLbCCosto, verCCosto ? kCols[kLbCCosto].ancho : 0);
    grid_.SetTextMatrix(1, kLbCCosto, verCCosto ? kCols[kLbCCosto].tit1 : "");
    // The totals grid keeps the same column width so its cells stay under the book's.
    if (gridTot_.Cols() > kLbCCosto) gridTot_.SetColWidth(kLbCCosto, grid_.ColWidth(kLbCCosto));
    GridAddRow(grid_, 0);
    if (grid_.Rows() > grid_.FixedRows()) grid_.SetTopRow(grid_.FixedRows());
    grid_.SetRedraw(true);

    // A one-row totals grid: row 0 holds the whole total.
    if (gridTot_.Rows() < 1) gridTot_.SetRows(1);
    gridTot_.SetTextMatrix(0, kLbNombre, "Totales");
    // The RUT column of the totals holds the line count.
    gridTot_.SetTextMatrix(0, kLbRut, Fmt(double(totGen_[0]), "#,##0") + " ");
    for (int32_t c = kLbSueldoBase; c <= kLbAporteEmpr; ++c)
        gridTot_.SetTextMatrix(0, c, Fmt(double(totGen_[c]), "#,##0"));
    gridTot_.SetTextMatrix(0, kLbBaseImpto, "");
    return res;
}

}  // namespace

// Sets the column count and fixed rows, the widths, alignments and headings of both grids, and
// fills tit.
void IniGridLibro(GridModel& grid, GridModel& gridTot, bool modoAnual, TitLibro& tit) {
    grid.SetCols(kColsLibro);
    // Two heading rows plus at least one more row.
    if (grid.Rows() < 3) grid.SetRows(3);
    grid.SetFixedRows(2);
    // No fixed column: the names keep their left alignment (a fixed cell
    // takes the centred alignment of the headings).
    grid.SetFixedCols(0);
    GridAlign(grid, false);
    gridTot.SetCols(grid.Cols());
    for (int32_t c = 0; c < kColsLibro; ++c) {
        grid.SetColWidth(c, kCols[c].ancho);
        // Every amount column from the base salary on is right-aligned.
        if (c >= kLbSueldoBase) grid.SetColAlignment(c, kAlignRightCenter);
        tit[0][c] = kCols[c].tit0;
        tit[1][c] = kCols[c].tit1;
    }
    grid.SetColAlignment(kLbNombre, kAlignLeftCenter);
    for (int32_t c : {kLbRut, kLbDiasTrab, kLbDiasLiq}) grid.SetColAlignment(c, kAlignRightCenter);
    // In the monthly book the month column gets width 0 and stays hidden.
    grid.SetColWidth(kLbMes, modoAnual ? 500 : 0);
    if (modoAnual) {
        grid.SetColAlignment(kLbMes, kAlignCenterCenter);
        tit[0][kLbMes] = "Mes";
    }
    // The headings written are the ones returned in tit, "Mes" included.
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < kColsLibro; ++c) grid.SetTextMatrix(r, c, tit[size_t(r)][size_t(c)]);
    // The totals grid takes the book's layout.
    GridCopyLayout(grid, gridTot, true);
}

// A fresh Libro on each call, so totals, cursor and group state start clean.
ResultadoLibro LlenaLibro(PayrollContext& ctx, const DbRef& db, const SeleccionLibro& sel, GridModel& grid,
                          GridModel& gridTot) {
    Libro libro(ctx, sel, grid, gridTot);
    return libro.Construye(db);
}

// Sums bonus values by employee, month and class, reading only classes 3 and 4.
std::map<std::pair<int32_t, int32_t>, BonosImpon> SumBonosImpon(const PayrollContext& ctx, const DbRef& db,
                                                                int32_t desde, int32_t hasta) {
    std::string sql =
        "SELECT idEmpl, AnoMes, Imponible, Sum(Valor) as Bono FROM Bonos WHERE idEmpresa=? And Imponible IN (3,4)";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    if (hasta > 0) {
        sql += " And AnoMes Between ? And ?";
        p.emplace_back(desde);
        p.emplace_back(hasta);
    } else {
        sql += " And AnoMes=?";
        p.emplace_back(desde);
    }
    // One row per employee, month and class, so a month gets at most two rows.
    sql += " GROUP BY idEmpl, AnoMes, Imponible";
    RecordsetPtr rs = OpenRs(db, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los bonos");
    RsCloser cierra(rs);
    std::map<std::pair<int32_t, int32_t>, BonosImpon> sumas;
    for (; !rs->Eof(); rs->MoveNext()) {
        // operator[] creates the month's entry at zero on its first row.
        BonosImpon& b = sumas[{rs->Fields(0).Value().Lng(), rs->Fields(1).Value().Lng()}];
        const int64_t bono = rs->Fields(3).Value().I64();
        // Any class other than 3 is 4, since the statement reads only those two.
        if (rs->Fields(2).Value().Lng() == 3)
            b.clase3 += bono;
        else
            b.clase4 += bono;
    }
    return sumas;
}

// Builds the summary rows in column order; the tax base gets a row with the blank its total cell
// holds.
std::vector<FilaResumen> TablaResumenLibro(const TitLibro& tit, const GridModel& gridTot, int32_t nEmpl) {
    std::vector<FilaResumen> filas;
    filas.push_back({"Número de empleados", std::to_string(nEmpl)});
    for (int32_t c = kLbSueldoBase; c < kColsLibro; ++c) {
        const std::string& t0 = tit[0][size_t(c)];
        const std::string& t1 = tit[1][size_t(c)];
        // Skips columns without headings, such as the printer's format column.
        if (t0.empty() && t1.empty()) continue;
        // An empty or narrower totals grid gives a blank value.
        const std::string valor = gridTot.Rows() > 0 && c < gridTot.Cols() ? gridTot.TextMatrix(0, c) : "";
        filas.push_back({t0 + " " + t1, valor});
    }
    return filas;
}

const std::array<OpcionLibro, 25>& OpcionesLibro() { return kOpciones; }

const OpcionLibro* BuscaOpcionLibro(int16_t id) {
    for (const OpcionLibro& o : kOpciones)
        if (o.id == id) return &o;
    return nullptr;
}

// The print date comes from fechaImpresa and OrdCC is a bool; ids without a flag read 0.
int16_t ValorOpcionLibro(const OpcVerRecord& o, int16_t id, bool fechaImpresa) {
    if (id == kOpcFecha) return fechaImpresa ? 1 : 0;
    if (id == kOpcOrdCC) return o.OrdCC ? 1 : 0;
    const auto campo = CampoOpcion(id);
    return campo ? o.*campo : int16_t(0);
}

// OrdCC stores any non-zero as on; the print date and unknown ids change nothing.
void SetValorOpcionLibro(OpcVerRecord& o, int16_t id, int16_t valor) {
    if (id == kOpcOrdCC) {
        o.OrdCC = valor != 0;
        return;
    }
    if (const auto campo = CampoOpcion(id)) o.*campo = valor;
}

// The company's RUT number, without its check digit, names the section.
std::string SeccionOpcLibro(int32_t rut) { return "Opt-LR-" + std::to_string(rut); }

}  // namespace qsr
