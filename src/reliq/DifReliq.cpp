// The re-liquidation differences report (see DifReliq.h).
#include "reliq/DifReliq.h"

#include <array>
#include <vector>

#include "common/Fechas.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "reliq/ReliqInterno.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Short names for the two alignments used in the column tables below.
constexpr int16_t kIzq = kAlignLeftCenter;
constexpr int16_t kDer = kAlignRightCenter;
// One entry per detail column: upper heading, lower heading, width and alignment. The position of
// each entry must match the kDf column indices, because LoadDifReliq writes its values by those
// indices and the Monto to SegCesEmpr entries follow the order of valores.
constexpr std::array<ColumnaReliq, kColsDifReliq> kCols = {{
    {"", "Empleado", 2500, kIzq},
    {"", "RUT", 1050, kDer},
    {"", "Desde", 900, kDer},
    {"", "Hasta", 900, kDer},
    {"", "Reliquid.", 1200, kDer},
    {"Difer.", "Impto.", 1100, kDer},
    {"Difer.", "AFP", 1000, kDer},
    {"Difer.", "Salud", 900, kDer},
    {"Difer.", "CCAF", -1, kDer},
    {"Dif. Seg.", "Ces Trab", 900, kDer},
    {"Difer.", "Ret. 3%", 900, kDer},
    {"Saldo", "", 1200, kDer},
    {"Difer.", "SIS", 900, kDer},
    {"Dif. Seg.", "Accidente", 900, kDer},
    {"Dif. Seg.", "Ces Empr", 900, kDer},
    {"", "AFP", 1200, kIzq},
    {"", "Salud", 1200, kIzq},
    {"", "Seg. Ces.", 1200, kIzq},
}};

// Entry types of the summary and their labels; types 5, 9 and 10 carry
// their meaning in the institution's name.
enum TipoResumen : int32_t {
    kTrAfp = 2,
    kTrSis = 3,
    kTrSalud = 4,
    kTrRetenc = 5,
    kTrSegCesTrab = 6,
    kTrSegCesEmpr = 7,
    kTrSegAcc = 8,
    kTrCcaf = 9,
    kTrImpuestos = 10,
};
// Every type without a label, including 5, 9, 10 and any unknown type, gets an empty string.
const char* EtiquetaTipo(int32_t tipo) {
    switch (tipo) {
        case kTrAfp: return "AFP";
        case kTrSis: return "SIS";
        case kTrSalud: return "Salud";
        case kTrSegCesTrab: return "Seg. Ces. Trab.";
        case kTrSegCesEmpr: return "Seg. Ces. Empr.";
        case kTrSegAcc: return "Seg. Accidente";
        default: return "";
    }
}
// Deducted from the employee; the others the company pays.
bool EsDescuento(int32_t tipo) {
    // This decides the section of the summary: AFP, health, the 3% retention, the worker's
    // unemployment insurance, CCAF and taxes go under Descuentos; SIS, the employer's unemployment
    // insurance and accident insurance go under Gastos Empresa.
    return tipo == kTrAfp || tipo == kTrSalud || tipo == kTrRetenc || tipo == kTrSegCesTrab || tipo == kTrCcaf ||
           tipo == kTrImpuestos;
}

// One institution of one entry type: the first name seen for its key stays.
struct ResumenInst {
    int32_t id = 0;
    int32_t tipo = 0;
    std::string nombre;
    int32_t cant = 0;
    int64_t monto = 0;
};

// Entries are keyed by type and institution id, found by a linear search, and kept in first-seen
// order, which is the order the summary prints them in. For example, two lines for AFP id 3 with
// 100 and -40 make one entry with monto 60 and cant 2.
class Resumen {
public:
    void Agrega(int32_t tipo, int32_t id, const std::string& nombre, int64_t monto) {
        // A zero difference neither creates an entry nor adds to cant, so an institution is listed
        // only if it had a nonzero amount.
        if (monto == 0) return;
        for (ResumenInst& s : slots_) {
            if (s.id == id && s.tipo == tipo) {
                s.monto += monto;
                ++s.cant;
                return;
            }
        }
        slots_.push_back({id, tipo, nombre, 1, monto});
    }
    const std::vector<ResumenInst>& Slots() const { return slots_; }

private:
    std::vector<ResumenInst> slots_;
};

std::string Pesos(double v) { return Format(v, "#,##0"); }
// The second format section is for negatives. Deductions are passed negated, so a deduction of
// 5000 prints in parentheses.
std::string Descuento(double v) { return Format(v, "#,##0;(#,##0)"); }

void Fila(GridModel& g, int32_t r, const std::string& inst, const std::string& tipo, const std::string& cant,
          const std::string& monto) {
    // The grid grows by one row when r reaches its end, so rows must be written in order.
    if (r >= g.Rows()) g.SetRows(r + 1);
    g.SetTextMatrix(r, 0, inst);
    g.SetTextMatrix(r, 1, tipo);
    g.SetTextMatrix(r, 2, cant);
    g.SetTextMatrix(r, 3, monto);
    // The first column is fixed, whose cells take the headings' centring.
    GridFmtCells(g, r, "AL", kAlignLeftCenter, 0, 0);
}

}  // namespace

// The detail needs two fixed heading rows plus at least one data row. The totals copy the detail's
// layout, so the detail must be set up first.
void SetUpGridsDifReliq(GridModel& detalle, GridModel& totales, GridModel& resumen) {
    detalle.SetCols(kColsDifReliq);
    if (detalle.Rows() < 3) detalle.SetRows(3);
    detalle.SetFixedRows(2);
    detalle.SetFixedCols(1);
    PonColumnasReliq(detalle, kCols.data(), kColsDifReliq);
    GridAlign(detalle, false);

    // The totals stand under their columns, aligned as they are.
    GridCopyLayout(detalle, totales, true);
    totales.SetRows(1);
    totales.SetFixedRows(1);

    resumen.SetCols(4);
    // Keeps one data row under the single heading row.
    if (resumen.Rows() < 2) resumen.SetRows(2);
    resumen.SetFixedRows(1);
    resumen.SetFixedCols(1);
    const struct {
        const char* titulo;
        int32_t ancho;
        int16_t alineacion;
    } cr[] = {{"Institución", 2500, kIzq}, {"Tipo", 1400, kIzq}, {"Cant.", 800, kDer}, {"Monto", 1200, kDer}};
    for (int32_t c = 0; c < 4; ++c) {
        resumen.SetColWidth(c, cr[c].ancho);
        resumen.SetColAlignment(c, cr[c].alineacion);
        resumen.SetTextMatrix(0, c, cr[c].titulo);
    }
    GridAlign(resumen, false);
}

ResultadoDifReliq LoadDifReliq(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto,
                               GridModel& detalle, GridModel& totales, GridModel& resumen) {
    const DbValue empresa(ctx.empresa.idEmpresa);
    const DbValue mes(anoMes);

    // The payment month's accident insurer serves every line; without a
    // mutual it is the public one.
    int32_t idSeguro = 0;
    std::string seguro = "ISL";
    {
        // An inner join, so a month whose insurer has no Mutual row returns nothing and keeps
        // "ISL" with id 0.
        RecordsetPtr rs = OpenRs(db,
                                 "SELECT am.idEmpresa, am.AnoMes, am.Seguro, m.Mutual FROM AnoMesEmpr as am"
                                 " INNER JOIN Mutual as m ON am.Seguro = m.idMutual"
                                 " WHERE am.idEmpresa=? And am.AnoMes=?",
                                 DbParams{empresa, mes});
        if (!rs) throw QsrError(kErrInternal, "no se pudo leer el seguro de accidentes del mes");
        // Closes the recordset when the block ends, also when an exception leaves it.
        RsCloser cierra(rs);
        if (!rs->Eof()) {
            idSeguro = rs->Value("Seguro").Lng();
            seguro = rs->Value("Mutual").Str();
        }
    }

    // LEFT JOINs keep every re-liquidation even without a salary, history or health row for its
    // month; in that case the institution fields come back without values. The query itself has no
    // placeholder, so the order mes, empresa in DbParams must be the order FiltroReliqMes puts
    // them in.
    const std::string sql =
        "SELECT re.idReliq, re.idEmpl, re.AnoMesInicio, re.AnoMesTermino, re.Monto, re.Descrip, re.DifImpuesto,"
        " re.DifAFP, re.DifIsapre, re.DifCCAF, re.DifSegCesEmpl, re.DifSegCesEmpr, re.DifSegAcc, re.DifSISEmpr,"
        " re.DifRetenc3P," +
        SqlNombreEmpl(true, "Empleados") +
        ", Empleados.Rut, h.idAFP, a.AFP, ie.idIsapre, i.Isapre, h.idAFPSegCes, asce.AFP as AfpSegCes"
        " FROM ((((((Reliquidacion as re INNER JOIN Empleados ON re.idEmpresa=Empleados.idEmpresa And"
        " re.idEmpl=Empleados.idEmpl)"
        " LEFT JOIN Sueldos as s ON re.idEmpresa=s.idEmpresa AND re.idEmpl=s.idEmpl AND re.AnoMes=s.AnoMes)"
        " LEFT JOIN EmplHist as h ON s.idEmpresa=h.idEmpresa AND s.idEmpl=h.idEmpl AND s.AnoMes=h.AnoMes)"
        " LEFT JOIN AFP as a ON h.idAFP=a.idAFP)"
        " LEFT JOIN AFP as asce ON h.idAFPSegCes=asce.idAFP)"
        " LEFT JOIN IsapreEmp as ie ON s.idEmpresa=ie.idEmpresa AND s.idEmpl=ie.idEmpl AND s.AnoMes=ie.AnoMes)"
        " LEFT JOIN Isapres as i ON ie.idIsapre=i.idIsapre" +
        FiltroReliqMes(ctx, idCCosto, "s", "re.idReliq");
    RecordsetPtr rs = OpenRs(db, sql, DbParams{mes, empresa});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las reliquidaciones");
    RsCloser cierra(rs);

    ResultadoDifReliq res;
    // Indexed by detail column; only kDfMonto to kDfSegCesEmpr are summed.
    std::array<int64_t, kColsDifReliq> suma{};
    Resumen resu;
    detalle.SetRedraw(false);
    // Keeps the heading rows and drops the old data rows before refilling.
    detalle.SetRows(detalle.FixedRows());
    for (; !rs->Eof(); rs->MoveNext()) {
        const Recordset& q = *rs;
        auto num = [&q](const char* campo) { return q.Value(campo).I64(); };
        const int32_t r = detalle.Rows();
        detalle.SetRows(r + 1);
        const int64_t monto = num("Monto"), impto = num("DifImpuesto"), afp = num("DifAFP"),
                      isapre = num("DifIsapre"), ccaf = num("DifCCAF"), segCes = num("DifSegCesEmpl"),
                      retenc = num("DifRetenc3P"), sis = num("DifSISEmpr"), segAcc = num("DifSegAcc"),
                      segCesEmpr = num("DifSegCesEmpr");
        // Health shows without the Caja's share, but the balance takes the
        // whole health difference, the Caja's share included.
        const int64_t valores[] = {monto,  impto, afp, isapre - ccaf, ccaf, segCes, retenc,
                                   monto - impto - afp - isapre - segCes - retenc, sis, segAcc, segCesEmpr};
        detalle.SetTextMatrix(r, kDfEmpleado, ProperCase(q.Value("Nombre").Str()));
        GridFmtCells(detalle, r, "AL", kAlignLeftCenter, kDfEmpleado, kDfEmpleado);
        // A RUT of 0 or less leaves the cell empty.
        const int32_t rut = NumeroRutTexto(q.Value("Rut").Str());
        detalle.SetTextMatrix(r, kDfRut, rut > 0 ? FmtRut(rut) : std::string());
        detalle.SetTextMatrix(r, kDfDesde, FmtAnoMes(q.Value("AnoMesInicio").Lng(), 0));
        detalle.SetTextMatrix(r, kDfHasta, FmtAnoMes(q.Value("AnoMesTermino").Lng(), 0));
        // valores[c - kDfMonto] supplies column c. For the balance, monto 100000, taxes 5000, AFP
        // 10000, health 7000, unemployment 600 and retention 3000 give 74400; CCAF is not
        // subtracted again because it is inside health.
        for (int32_t c = kDfMonto; c <= kDfSegCesEmpr; ++c) {
            const int64_t v = valores[c - kDfMonto];
            detalle.SetTextMatrix(r, c, Pesos(double(v)));
            suma[size_t(c)] += v;
        }
        const int32_t idAfp = q.Value("idAFP").Lng();
        const std::string nomAfp = q.Value("AFP").Str();
        const int32_t idSegCes = q.Value("idAFPSegCes").Lng();
        // Without a fund of its own the unemployment insurance goes to the
        // pension fund.
        const int32_t idCes = idSegCes > 0 ? idSegCes : idAfp;
        const std::string nomCes = idSegCes > 0 ? q.Value("AfpSegCes").Str() : nomAfp;
        const int32_t idIsapre = q.Value("idIsapre").Lng();
        const std::string nomIsapre = q.Value("Isapre").Str();
        detalle.SetTextMatrix(r, kDfNomAfp, nomAfp);
        detalle.SetTextMatrix(r, kDfNomSalud, nomIsapre);
        detalle.SetTextMatrix(r, kDfNomSegCes, nomCes);
        // Set when any line has no AFP name.
        if (nomAfp.empty()) res.sinAfp = true;
        ++res.lineas;

        // SIS shares the AFP's id but has its own type, so it is kept apart. Retention, taxes and
        // CCAF use id 0 with their own types, so each becomes one summary entry for all employees.
        resu.Agrega(kTrAfp, idAfp, nomAfp, afp);
        resu.Agrega(kTrSis, idAfp, nomAfp, sis);
        resu.Agrega(kTrSalud, idIsapre, nomIsapre, isapre - ccaf);
        resu.Agrega(kTrSegCesTrab, idCes, nomCes, segCes);
        resu.Agrega(kTrSegCesEmpr, idCes, nomCes, segCesEmpr);
        resu.Agrega(kTrSegAcc, idSeguro, seguro, segAcc);
        resu.Agrega(kTrRetenc, 0, "Retención 3%", retenc);
        resu.Agrega(kTrImpuestos, 0, "Impuestos", impto);
        resu.Agrega(kTrCcaf, 0, "CCAF", ccaf);
    }
    GridAddRow(detalle, 0);
    detalle.SetRedraw(true);

    // The totals grid is enlarged to the detail's column count if it is narrower, then cleared
    // before the new sums are written.
    if (totales.Cols() < kColsDifReliq) totales.SetCols(kColsDifReliq);
    if (totales.Rows() < 1) totales.SetRows(1);
    GridClear(totales, true);
    totales.SetTextMatrix(0, kDfEmpleado, "Totales");
    for (int32_t c = kDfMonto; c <= kDfSegCesEmpr; ++c) totales.SetTextMatrix(0, c, Pesos(double(suma[size_t(c)])));

    // The summary: what the employees are paid, what is deducted from them by
    // institution, and what the company pays on top.
    const uint32_t colorTotal = detalle.BackColorFixed();
    resumen.SetRedraw(false);
    resumen.SetRows(resumen.FixedRows());
    int32_t r = resumen.FixedRows();
    // The count is every detail line, including those whose amounts are all zero.
    Fila(resumen, r++, "Total Haberes", "", std::to_string(res.lineas), Pesos(double(suma[kDfMonto])));
    Fila(resumen, r++, "", "", "", "");
    Fila(resumen, r++, "Descuentos", "", "", "");
    int64_t descuentos = 0;
    for (const ResumenInst& s : resu.Slots()) {
        if (!EsDescuento(s.tipo)) continue;
        // Deductions are shown negated, so they print in parentheses.
        Fila(resumen, r++, s.nombre, EtiquetaTipo(s.tipo), std::to_string(s.cant), Descuento(-double(s.monto)));
        descuentos += s.monto;
    }
    Fila(resumen, r, "Total Descuentos", "", "", Descuento(-double(descuentos)));
    GridBackColor(resumen, r++, -1, colorTotal);
    // This equals the sum of the Saldo column. With the numbers traced above (health 7000 of which
    // CCAF 1000), the deductions are 5000+10000+6000+1000+600+3000=25600, and 100000-25600 gives
    // 74400.
    Fila(resumen, r, "Total a Pagar", "", "", Pesos(double(suma[kDfMonto] - descuentos)));
    GridBackColor(resumen, r++, -1, colorTotal);
    Fila(resumen, r++, "", "", "", "");
    Fila(resumen, r++, "Gastos Empresa", "", "", "");
    int64_t empresaPaga = 0;
    for (const ResumenInst& s : resu.Slots()) {
        if (EsDescuento(s.tipo)) continue;
        Fila(resumen, r++, s.nombre, EtiquetaTipo(s.tipo), std::to_string(s.cant), Pesos(double(s.monto)));
        empresaPaga += s.monto;
    }
    // Sums SIS, the employer's unemployment insurance and accident insurance, which are not taken
    // from the pay.
    Fila(resumen, r, "Total Gastos Empresa", "", "", Pesos(double(empresaPaga)));
    GridBackColor(resumen, r++, -1, colorTotal);
    GridAddRow(resumen, 0);
    resumen.SetRedraw(true);
    return res;
}

// The title goes only on the detail; the totals follow with no heading, and two blank lines
// separate them from the summary.
std::string TextoDifReliq(GridModel& detalle, GridModel& totales, GridModel& resumen, const std::string& titulo) {
    return GridText(detalle, titulo, false, -1, false, false) + GridText(totales, "", false, -1, false, false) +
           "\r\n\r\n" + GridText(resumen, "Resumen", false, -1, false, false);
}

}  // namespace qsr
