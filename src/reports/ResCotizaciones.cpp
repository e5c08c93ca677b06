// The contribution summary builder (see ResCotizaciones.h).
#include "reports/ResCotizaciones.h"

#include <array>
#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/Indicadores.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// Three blanks written into the first column of an otherwise empty row, so the row reads as a gap
// between sections.
constexpr const char* kSeparador = "   ";
// Employees kept out of the payroll book (a flag never set counts as off).
constexpr const char* kEnLibro = " AND (Empleados.NoLibroRemu=0 OR Empleados.NoLibroRemu IS NULL)";
// Plain thousands format, used for most amounts and counts.
constexpr const char* kFmtMonto = "#,##0";
// The second section of the format applies to negatives, which show in parentheses, as the
// recovered allowances do; a positive value shows as with kFmtMonto.
constexpr const char* kFmtParentesis = "#,##0;(#,##0)";
// The employee record's choice "(sin AFP)".
constexpr int32_t kSinAfp = -2;
// The public health fund.
constexpr int32_t kFonasa = 1;

using Totales = std::array<double, kColsResCot>;

// Builds the summary into the grid one section at a time, keeping the next free row in fila_ and
// the running general total in total_. Salud leaves the public fund's row and the Caja share in
// members that OtrasInstituciones reads later, so the sections must run in the order Construye
// calls them. One instance serves one build.
class Resumen {
public:
    // Holds references only: the context, database handle and grid must outlive the object.
    Resumen(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto, GridModel& grid)
        : ctx_(ctx), db_(db), anoMes_(anoMes), idCCosto_(idCCosto), grid_(grid) {}

    void Construye(int32_t idCCAF);

private:
    // Every section opens its statement here, so a statement that cannot be opened ends the whole
    // build with QsrError instead of yielding a partial section.
    RecordsetPtr Abre(const std::string& sql, const DbParams& p) {
        RecordsetPtr rs = OpenRs(db_, sql, p);
        if (!rs) throw QsrError(kErrInternal, "no se pudo leer el resumen de cotizaciones");
        return rs;
    }
    // The month's results of the open company.
    std::string MesResumen() const { return " WHERE Resumen.AnoMes=? AND Resumen.idEmpresa=?"; }
    // Bound in the order of the two placeholders of MesResumen: month first, then company.
    DbParams ParamsResumen() const { return {DbValue(anoMes_), DbValue(ctx_.empresa.idEmpresa)}; }
    // The same cost-centre condition for every section, on the month result
    // or on the month's salary row.
    std::string FiltroCC(const char* tabla) const { return SqlFiltroCCosto(ctx_, idCCosto_, tabla); }

    // fila_ counts the rows in use; the grid grows by one and the new last row's index is
    // returned. With fila_ at 5 the call returns 5, leaves fila_ at 6 and the grid with rows 0 to
    // 5.
    int32_t NuevaFila() {
        const int32_t r = fila_++;
        grid_.SetRows(fila_);
        return r;
    }
    void Celda(int32_t r, int32_t c, const std::string& t) { grid_.SetTextMatrix(r, c, t); }
    // Amounts and counts both pass through here; counts are widened to double before formatting.
    void Monto(int32_t r, int32_t c, double v, const char* fmt = kFmtMonto) { Celda(r, c, Format(v, fmt)); }
    // Used for every heading and total row, so those rows stand apart from the institution rows.
    void Coloreada(int32_t r) { GridBackColor(grid_, r, -1, 0); }
    void Separador() { Celda(NuevaFila(), kRcInstitucion, kSeparador); }
    // A section heading row: col0 goes in column 0, each pair puts its text in that column, and
    // "BL" goes in the hidden format column unless bl is false.
    int32_t Encabezado(const std::string& col0, std::initializer_list<std::pair<int32_t, const char*>> textos,
                       bool bl = true) {
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, col0);
        for (const auto& [c, t] : textos) Celda(r, c, t);
        // Repeats row 0's count heading, so each section carries it under its own title.
        Celda(r, kRcNReg, grid_.TextMatrix(0, kRcNReg));
        if (bl) Celda(r, kRcFmt, "BL");
        Coloreada(r);
        return r;
    }
    // A total row of the columns 1 to 8 that hold a total.
    void FilaTotal(const char* titulo, const Totales& t, const char* fmt) {
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, titulo);
        // Formats every column from 1 to 8 with fmt, the count column included; a column the
        // section never added to stays 0 in t and is still written.
        for (int32_t c = kRcMonto; c <= kRcNReg; ++c) Monto(r, c, t[size_t(c)], fmt);
        Coloreada(r);
    }

    void Salud(int32_t idCCAF);
    void Pensiones();
    void Ahorro();
    void OtrasInstituciones(int32_t idCCAF);
    void CreditosCaja();
    void Topes();

    const PayrollContext& ctx_;
    const DbRef& db_;
    int32_t anoMes_;
    int32_t idCCosto_;
    GridModel& grid_;
    int32_t fila_ = 1;
    double total_ = 0;
    int32_t filaFonasa_ = 0;
    int64_t cotCCAF_ = 0;
    int32_t nCCAF_ = 0;
    int64_t asigFam_ = 0;
};

// Health section: one row per insurer, grouped from each employee's insurer of the month joined to
// the month results.
void Resumen::Salud(int32_t idCCAF) {
    RecordsetPtr rs = Abre(
        "SELECT IsapreEmp.idIsapre, Isapres.Isapre, Sum(Resumen.Isapre) + Sum(Resumen.CotSalud21227) AS Monto,"
        " Count(*) as N, Sum(Resumen.CCAF) as CotCCAF"
        " FROM ((IsapreEmp INNER JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre)"
        " INNER JOIN Resumen ON IsapreEmp.AnoMes = Resumen.AnoMes AND IsapreEmp.idEmpresa = Resumen.idEmpresa"
        " AND IsapreEmp.idEmpl = Resumen.idEmpl)"
        " INNER JOIN Empleados ON IsapreEmp.idEmpl = Empleados.idEmpl AND IsapreEmp.idEmpresa = Empleados.idEmpresa" +
            MesResumen() + kEnLibro + FiltroCC("Resumen") +
            " GROUP BY IsapreEmp.idIsapre, Isapres.Isapre ORDER BY Isapres.Isapre",
        ParamsResumen());
    // Closes the recordset when the scope ends, including when a later call throws.
    RsCloser cierra(rs);
    // Indexed by column; only the amount (1) and count (8) slots are used in this section.
    Totales tot{};
    for (; !rs->Eof(); rs->MoveNext()) {
        const double monto = rs->Value("Monto").Dbl();
        const double cotCCAF = rs->Value("CotCCAF").Dbl();
        const int32_t n = rs->Value("N").Lng();
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, rs->Value("Isapre").Str());
        // Each insurer's row leaves out its Caja share, while tot adds the full sum. The section
        // total therefore exceeds the sum of the rows by the Caja shares.
        Monto(r, kRcMonto, monto - cotCCAF);
        Monto(r, kRcNReg, n);
        tot[kRcMonto] += monto;
        tot[kRcNReg] += n;
        if (rs->Value("idIsapre").Lng() == kFonasa) {
            // filaFonasa_ stays 0 when no employee is in the public fund; the recovered allowances
            // then get no cell beside it.
            filaFonasa_ = r;
            if (idCCAF > 0) {
                // Rounded to whole pesos so that the CCAF row and the public fund row add back to
                // the fund's contribution. A monto of 1,000,000 with a cotCCAF of 430,000.4 gives
                // cotCCAF_ 430,000 and a row of 570,000.
                cotCCAF_ = static_cast<int64_t>(std::nearbyint(cotCCAF));
                nCCAF_ = n;
                Monto(r, kRcMonto, monto - double(cotCCAF_));
            }
        }
    }
    // The health total row is written even when no insurer row was read; it then shows 0.
    const int32_t r = NuevaFila();
    Celda(r, kRcInstitucion, "Total Salud");
    Monto(r, kRcMonto, tot[kRcMonto]);
    Monto(r, kRcNReg, tot[kRcNReg]);
    Coloreada(r);
    Separador();
    // The Caja's share stays inside the health total: the CCAF row shows it
    // without adding it again.
    total_ = tot[kRcMonto];
}

// Pension section: three grouped statements add rows under one heading and one shared tot: the
// funds, the account 2 of employees without a fund, and the public insurer's ex-regime funds.
void Resumen::Pensiones() {
    // The dialect decides how SqlIIf writes its conditional expression for this database.
    const int16_t dia = SessionDialect(db_);
    // The heading appends " AFP" to row 0's first heading; columns 1 to 7 get this section's own
    // titles.
    Encabezado(grid_.TextMatrix(0, kRcInstitucion) + " AFP",
               {{1, "Cotización"}, {2, "Seg. Cesant."}, {3, "SIS"}, {4, "Cuenta 2"}, {5, "Tr. Pesado"},
                {6, "Indem. T.E."}, {7, "Total"}});
    Totales tot{};
    {
        // An employee without a pension fund is counted under the fund that
        // collects his unemployment insurance, without a pension contribution.
        RecordsetPtr rs = Abre(
            "SELECT AFP.AFP, Sum(" + SqlIIf(dia, "eh.idAFP>0", "Resumen.AFP", "0") + ")-Sum(Resumen.CotSisEmpl)+Sum(" +
                SqlIIf(dia, "eh.idAFP>0", "Resumen.CotAfp21227", "0") +
                ") AS CotAFP, Sum(Resumen.CotSisEmpr)+Sum(Resumen.CotSisEmpl)+Sum(Resumen.CotSis21227) AS SIS"
                ", Sum(Resumen.SegCesEmpl)+Sum(Resumen.SegCes)+Sum(Resumen.CotSCesTrab21227)"
                "+Sum(Resumen.CotSCesEmpr21227) AS SegCes, Sum(Resumen.IndemTE) as IndemTE"
                ", Sum(Resumen.AFPCuenta2) AS Cuenta2, Sum(Resumen.CotTPesado) AS TPesado, Count(*) AS N"
                " FROM ((Resumen INNER JOIN EmplHist as eh ON Resumen.idEmpresa = eh.idEmpresa"
                " AND Resumen.idEmpl = eh.idEmpl AND Resumen.AnoMes = eh.AnoMes)"
                " INNER JOIN AFP ON " + SqlIIf(dia, "eh.idAFP > 0", "eh.idAFP", "eh.idAFPSegCes") + "=AFP.idAFP)"
                " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa" +
                MesResumen() + kEnLibro + FiltroCC("Resumen") +
                " GROUP BY AFP.AFP ORDER BY AFP.AFP",
            ParamsResumen());
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t r = NuevaFila();
            Celda(r, kRcInstitucion, rs->Value("AFP").Str());
            // Six amounts in column order 1 to 6. The statement's subtraction has already moved
            // the employee's disability premium out of CotAFP and into SIS.
            const double v[] = {rs->Value("CotAFP").Dbl(), rs->Value("SegCes").Dbl(),  rs->Value("SIS").Dbl(),
                                rs->Value("Cuenta2").Dbl(), rs->Value("TPesado").Dbl(), rs->Value("IndemTE").Dbl()};
            double suma = 0;
            // Each of the six goes to its column, into tot and into suma, which becomes column 7.
            // A contribution of 100,000, unemployment insurance of 6,000, SIS of 15,000 and zeros
            // elsewhere give a row total of 121,000.
            for (int32_t i = 0; i < 6; ++i) {
                Monto(r, kRcMonto + i, v[i]);
                tot[size_t(kRcMonto + i)] += v[i];
                suma += v[i];
            }
            const int32_t n = rs->Value("N").Lng();
            Monto(r, kRcTotal, suma);
            Monto(r, kRcNReg, n);
            tot[kRcTotal] += suma;
            tot[kRcNReg] += n;
        }
    }
    {
        // Account 2 of employees without a pension fund and without one that
        // collects their unemployment insurance.
        DbParams p = ParamsResumen();
        // Binds the third placeholder, eh.idAFP=?, after the month and the company.
        p.emplace_back(kSinAfp);
        RecordsetPtr rs = Abre(
            "SELECT AFP.AFP, Sum(Resumen.AFPCuenta2) AS Cuenta2, Count(*) AS N"
            " FROM (((Resumen INNER JOIN EmplHist as eh ON Resumen.idEmpresa=eh.idEmpresa And"
            " Resumen.AnoMes=eh.AnoMes And Resumen.idEmpl=eh.idEmpl)"
            " INNER JOIN Cuenta2Emp as c2 ON eh.idEmpresa = c2.idEmpresa AND eh.idEmpl = c2.idEmpl AND"
            " eh.AnoMes = c2.AnoMes)"
            " INNER JOIN AFP ON c2.idAFP = AFP.idAFP)"
            " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa" +
                MesResumen() + kEnLibro + " And eh.idAFP=? and eh.idAFPSegCes <= 0" +
                FiltroCC("Resumen") + " GROUP BY AFP.AFP ORDER BY AFP.AFP",
            p);
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t r = NuevaFila();
            const double cuenta2 = rs->Value("Cuenta2").Dbl();
            const int32_t n = rs->Value("N").Lng();
            Celda(r, kRcInstitucion, rs->Value("AFP").Str() + " (Cta2)");
            // Columns 1 to 3 are written as the text "0"; columns 5 and 6 stay blank on these
            // rows.
            for (int32_t c : {1, 2, 3}) Celda(r, c, "0");
            Monto(r, kRcCol4, cuenta2);
            Monto(r, kRcTotal, cuenta2);
            Monto(r, kRcNReg, n);
            tot[kRcCol4] += cuenta2;
            tot[kRcTotal] += cuenta2;
            tot[kRcNReg] += n;
        }
    }
    {
        // The public insurer's ex-regime funds.
        RecordsetPtr rs = Abre(
            "SELECT EmplHist.IdExCajaReg, ExCajasReg.ExCajaReg,"
            " Sum(Resumen.AFP)-Sum(Resumen.CotSisEmpl)+Sum(Resumen.CotAfp21227) AS Monto, Count(*) AS N"
            " FROM ((Resumen INNER JOIN EmplHist ON Resumen.idEmpl = EmplHist.idEmpl AND"
            " Resumen.AnoMes = EmplHist.AnoMes AND Resumen.idEmpresa = EmplHist.idEmpresa)"
            " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa )"
            " LEFT JOIN ExCajasReg ON EmplHist.IdExCajaReg = ExCajasReg.IdExCajaReg" +
                MesResumen() + kEnLibro + " AND EmplHist.IdExCajaReg <> 0" + FiltroCC("Resumen") +
                " GROUP BY EmplHist.IdExCajaReg, ExCajasReg.ExCajaReg"
                " ORDER BY ExCajasReg.ExCajaReg, EmplHist.IdExCajaReg",
            ParamsResumen());
        RsCloser cierra(rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t r = NuevaFila();
            const double monto = rs->Value("Monto").Dbl();
            const int32_t n = rs->Value("N").Lng();
            // The id -2 gets a fixed label. Other ids take the joined name, and the left join
            // keeps ids that have no name row.
            Celda(r, kRcInstitucion,
                  rs->Value("IdExCajaReg").Lng() == -2 ? std::string("IPS (S.S.S.)") : rs->Value("ExCajaReg").Str());
            // Ex-regime contributions go into column 1 and the total column only.
            Monto(r, kRcMonto, monto);
            Monto(r, kRcTotal, monto);
            Monto(r, kRcNReg, n);
            tot[kRcMonto] += monto;
            tot[kRcTotal] += monto;
            tot[kRcNReg] += n;
        }
    }
    // One total row for all three statements.
    FilaTotal("Total Cotizaciones", tot, kFmtMonto);
    Separador();
    // Adds column 7, the sum of every amount column of the section, to the general total.
    total_ += tot[kRcTotal];
}

// Voluntary savings: individual plans, then collective plans, each under a heading shown only when
// its statement returns rows. Both read the month's salary row, so the cost-centre filter applies
// to Sueldos and the payroll-book exclusion is not applied.
void Resumen::Ahorro() {
    // Company first, then month, matching these statements' WHERE; this is the reverse of
    // ParamsResumen.
    const DbParams p{DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)};
    {
        RecordsetPtr rs = Abre(
            "SELECT n.APV, a.idAPV, Sum(a.ValorAPVPs) AS Monto, Count(*) AS N"
            " FROM (APVEmp a INNER JOIN Sueldos as s ON a.idEmpresa=s.idEmpresa And a.AnoMes=s.AnoMes And"
            " a.idEmpl=s.idEmpl)"
            " INNER JOIN NombresAPV as n ON a.idAPV = n.idAPV"
            " WHERE a.idEmpresa=? And a.AnoMes=?" +
                FiltroCC("s") + " GROUP BY n.APV, a.idAPV ORDER BY n.APV, a.idAPV",
            p);
        RsCloser cierra(rs);
        // No heading, rows or total are written when no employee has an individual plan.
        if (!rs->Eof()) {
            Encabezado(grid_.TextMatrix(0, kRcInstitucion), {{1, "APVI"}});
            Totales tot{};
            for (; !rs->Eof(); rs->MoveNext()) {
                const int32_t r = NuevaFila();
                const double monto = rs->Value("Monto").Dbl();
                const int32_t n = rs->Value("N").Lng();
                Celda(r, kRcInstitucion, rs->Value("APV").Str());
                Monto(r, kRcMonto, monto);
                Monto(r, kRcNReg, n);
                tot[kRcMonto] += monto;
                tot[kRcNReg] += n;
                // Added per row rather than from tot at the end, with the same result.
                total_ += monto;
            }
            FilaTotal("Total", tot, "#,###");
            // A blank row closes the section.
            NuevaFila();
        }
    }
    RecordsetPtr rs = Abre(
        "SELECT n.APV, a.IdAPVCEmp, Sum(a.ValorPsEmpleado) AS mTrab, Sum(a.ValorPsEmpresa) AS mEmpr, Count(*) AS N"
        " FROM (APVCEmp a INNER JOIN Sueldos as s ON a.idEmpresa=s.idEmpresa And a.AnoMes=s.AnoMes And"
        " a.idEmpl=s.idEmpl)"
        " INNER JOIN NombresAPV as n ON a.IdAPV = n.idAPV"
        " WHERE a.idEmpresa=? And a.AnoMes=?" +
            FiltroCC("s") + " GROUP BY n.APV, a.IdAPVCEmp ORDER BY n.APV, a.IdAPVCEmp",
        p);
    RsCloser cierra(rs);
    // Nothing is written for collective plans when there are none.
    if (rs->Eof()) return;
    Encabezado(grid_.TextMatrix(0, kRcInstitucion) + " APVC", {{1, "APV Trab."}, {2, "APV Empr."}, {7, "Total"}});
    Totales tot{};
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t r = NuevaFila();
        const double trab = rs->Value("mTrab").Dbl();
        const double empr = rs->Value("mEmpr").Dbl();
        const int32_t n = rs->Value("N").Lng();
        Celda(r, kRcInstitucion, rs->Value("APV").Str());
        Monto(r, kRcMonto, trab);
        Monto(r, kRcCol2, empr);
        // Column 7 is the worker's and the employer's amount together.
        Monto(r, kRcTotal, trab + empr);
        Monto(r, kRcNReg, n);
        tot[kRcMonto] += trab;
        tot[kRcCol2] += empr;
        tot[kRcTotal] += trab + empr;
        tot[kRcNReg] += n;
        total_ += trab + empr;
    }
    FilaTotal("Total", tot, "#,###");
    NuevaFila();
}

// Other institutions: the Caja share kept by Salud, the mutual, and the allowances the employer
// recovers, under one heading.
void Resumen::OtrasInstituciones(int32_t idCCAF) {
    Encabezado(grid_.TextMatrix(0, kRcInstitucion), {{1, "Cotización"}});
    // Uses cotCCAF_ and nCCAF_ from Salud. With no employee in the public fund, both remain 0 and
    // the row shows 0 records.
    if (idCCAF > 0) {
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, "CCAF");
        // Not added to total_: the amount is already inside the health total.
        Monto(r, kRcMonto, double(cotCCAF_));
        Celda(r, kRcNReg, std::to_string(nCCAF_));
    }
    {
        // An aggregate without GROUP BY, so at most one row. The join to Sueldos counts only
        // employees who have a salary row in the month.
        RecordsetPtr rs = Abre(
            "SELECT Sum(Resumen.SegAcc)+Sum(Resumen.CotAcc21227) AS Monto, Count(*) AS N"
            " FROM (Resumen INNER JOIN Sueldos ON Resumen.idEmpresa = Sueldos.idEmpresa AND"
            " Resumen.idEmpl = Sueldos.idEmpl AND Resumen.AnoMes = Sueldos.AnoMes)"
            " INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND Resumen.idEmpresa = Empleados.idEmpresa" +
                MesResumen() + kEnLibro + FiltroCC("Resumen"),
            ParamsResumen());
        RsCloser cierra(rs);
        const double monto = rs->Eof() ? 0 : rs->Value("Monto").Dbl();
        const int32_t n = rs->Eof() ? 0 : rs->Value("N").Lng();
        // The mutual row is written even when its amount is zero.
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, "Mutual");
        Monto(r, kRcMonto, monto);
        Monto(r, kRcNReg, n);
        total_ += monto;
    }
    // The allowances the employer pays and recovers: shown negative.
    auto asignacion = [this](const char* columna, const char* titulo) {
        // The column name is spliced into the statement text, so only the two fixed names passed
        // below reach it.
        RecordsetPtr rs = Abre(std::string("SELECT Sum(Resumen.") + columna + ") AS Monto, Count(*) AS N"
                                   " FROM Resumen INNER JOIN Empleados ON Resumen.idEmpl = Empleados.idEmpl AND"
                                   " Resumen.idEmpresa = Empleados.idEmpresa" +
                                   MesResumen() + kEnLibro + " And Resumen." + columna + " > 0" +
                                   FiltroCC("Resumen"),
                               ParamsResumen());
        RsCloser cierra(rs);
        // The row is taken before the count is checked, so a column with no positive values leaves
        // a blank row.
        const int32_t r = NuevaFila();
        const int32_t n = rs->Eof() ? 0 : rs->Value("N").Lng();
        if (n <= 0) return;
        const double monto = rs->Value("Monto").Dbl();
        Celda(r, kRcInstitucion, titulo);
        // Shown negative, in parentheses, and subtracted from the general total.
        Monto(r, kRcMonto, -monto, kFmtParentesis);
        Monto(r, kRcNReg, n);
        total_ -= monto;
        // Accumulated as a negative in whole pesos. Allowances of 30,000 and retroactive loads of
        // 5,000 leave asigFam_ at -35,000, shown as (35,000).
        asigFam_ -= static_cast<int64_t>(std::nearbyint(monto));
    };
    asignacion("AsigFamiliar", "Asig. Familiar");
    asignacion("CargasRetro", "Cargas Retroactivas");
    // Beside the public fund, whose contribution the allowances are usually
    // recovered from; without a public-fund row the rows above show them.
    if (asigFam_ != 0) {
        // Row 0 heading of column 3; Construye clears it again at the start of each build.
        Celda(0, kRcCol3, "Cargas");
        if (filaFonasa_ > 0) Monto(filaFonasa_, kRcCol3, double(asigFam_), kFmtParentesis);
    }
}

// Caja credit instalments deducted from pay, one row per Caja, read from the salary rows with the
// cost-centre filter on Sueldos.
void Resumen::CreditosCaja() {
    RecordsetPtr rs = Abre(
        "SELECT c.Caja, Sum(cc.ValorCuotaPs) AS Monto, count(*) as N"
        " FROM (Sueldos as s INNER JOIN CredCaja as cc ON s.idEmpresa = cc.IdEmpresa And s.AnoMes = cc.AnoMes AND"
        " s.idEmpl=cc.idEmpl)"
        " INNER JOIN Cajas as c ON cc.IdCaja = c.idCaja"
        " WHERE cc.idEmpresa=? And cc.AnoMes=?" +
            FiltroCC("s") + " GROUP BY c.Caja ORDER BY c.Caja",
        {DbValue(ctx_.empresa.idEmpresa), DbValue(anoMes_)});
    RsCloser cierra(rs);
    if (rs->Eof()) return;
    // A blank row, then a heading without the "BL" mark.
    NuevaFila();
    Encabezado("CCAF", {{1, "Descuentos"}}, false);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int32_t r = NuevaFila();
        const double monto = rs->Value("Monto").Dbl();
        Celda(r, kRcInstitucion, rs->Value("Caja").Str());
        // The values are positive, so the parentheses format shows them plainly; each is added to
        // the general total.
        Monto(r, kRcMonto, monto, kFmtParentesis);
        Monto(r, kRcNReg, rs->Value("N").Lng());
        total_ += monto;
    }
}

// The month's taxable caps, in pesos in column 1 and in UF in column 2, followed by the UF value
// itself.
void Resumen::Topes() {
    const double uf = GetValorUF(anoMes_, 0);
    // A UF of 0 or below means the month has none.
    const bool hayUF = uf > 0;
    auto tope = [&](const char* titulo, double topeUF) {
        const int32_t r = NuevaFila();
        Celda(r, kRcInstitucion, titulo);
        // Pesos are the cap in UF times the UF: a cap of 80 UF with a UF of 35,000 gives
        // 2,800,000.
        Celda(r, kRcMonto, hayUF ? Format(topeUF * uf, kFmtMonto) : std::string());
        Celda(r, kRcCol2, " UF " + Format(topeUF, "#,##0.00"));
    };
    tope("Tope Imponible AFP", TopeImpAFP(anoMes_, 0));
    tope("Tope Imponible Seguro Cesantía", TopeImpAFC(anoMes_));
    const int32_t r = NuevaFila();
    Celda(r, kRcInstitucion, "Valor UF");
    Celda(r, kRcMonto, hayUF ? Format(uf, "#,##0.00") : std::string());
    Celda(r, kRcCol2, " $/UF ");
    // Without the month's UF the caps in pesos cannot be known: they are left
    // empty rather than shown as the negatives of the caps in UF.
    if (!hayUF)
        Informa({TipoAviso::Advertencia, "No hay valor de la UF para " + FmtAnoMes(anoMes_, 0) +
                                             ": los topes imponibles se muestran sólo en UF."});
}

// Entry point for one build. The order matters: Salud assigns total_ while the later sections add
// to it, and Salud sets the public fund's row and Caja share that OtrasInstituciones uses.
void Resumen::Construye(int32_t idCCAF) {
    grid_.SetRedraw(false);
    // Starts right after the fixed heading rows, dropping any rows of a previous build.
    fila_ = grid_.FixedRows();
    grid_.SetRows(fila_);
    // Clears the "Cargas" heading that a previous build may have left.
    grid_.SetTextMatrix(0, kRcCol3, "");
    Salud(idCCAF);
    Pensiones();
    Ahorro();
    OtrasInstituciones(idCCAF);
    CreditosCaja();
    Separador();
    const int32_t r = NuevaFila();
    Celda(r, kRcInstitucion, "Total General");
    Monto(r, kRcMonto, total_);
    Coloreada(r);
    // The general total is the only bold row.
    GridBoldRow(grid_, r, -1, true);
    Separador();
    Topes();
    // Leaves two rows past the last one used.
    grid_.SetRows(fila_ + 2);
    GridAddRow(grid_, 0);
    grid_.SetRedraw(true);
}

}  // namespace

// Sets up the layout once, before any build. Columns 9 and 10 get zero width, so the hidden column
// and the "BL" marks never show.
void IniGridResIsapAFP(GridModel& grid) {
    grid.SetCols(kColsResCot);
    // Keeps at least one row below the single fixed heading row.
    if (grid.Rows() < 2) grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    const int32_t anchos[kColsResCot] = {2800, 1200, 1100, 900, 900, 1000, 1000, 1100, 800, 0, 0};
    for (int32_t c = 0; c < kColsResCot; ++c) grid.SetColWidth(c, anchos[c]);
    GridAlign(grid, false);
    grid.SetColAlignment(kRcInstitucion, kAlignLeftCenter);
    grid.SetTextMatrix(0, kRcInstitucion, "Institución");
    grid.SetTextMatrix(0, kRcMonto, "Salud");
    grid.SetTextMatrix(0, kRcNReg, "# Reg.");
}

// A fresh Resumen per call, so the row counter, the totals and the Caja share start from zero each
// time.
void LlenaResIsapAFP(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto, int32_t idCCAF,
                     GridModel& grid) {
    Resumen resumen(ctx, db, anoMes, idCCosto, grid);
    resumen.Construye(idCCAF);
}

}  // namespace qsr
