// The monthly payroll sheet builder (see PlanillaMensual.h).
#include "reports/PlanillaMensual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/DiasTrab.h"
#include "payroll/Indicadores.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/EstadoLiq.h"
#include "app/EmpConfig.h"

namespace qsr {

namespace {

// Shown both when a variable column group would pass the cell limit and when a data row reaches
// it.
constexpr const char* kMsgLimite =
    "La cantidad de celdas supera el máximo que soporta este objeto, seleccione un centro de costo y presione "
    "Buscar.";
// Every variable column (advances, loans, bonuses, deductions, advanced cost centres) gets this
// width.
constexpr int32_t kAnchoVariable = 1200;  // the width of column 52

// One fixed column: its two heading rows, its width (0 starts it hidden) and its alignment.
struct ColFija {
    const char* tit0;
    const char* tit1;
    int32_t ancho;
    int16_t alin;  // -1: the common alignment
};
// G, being negative, tells IniGridPlanilla not to call SetColAlignment, so that column keeps what
// GridAlign gave it.
constexpr int16_t L = kAlignLeftCenter, C = kAlignCenterCenter, R = kAlignRightCenter, G = -1;

// Indexed by column number up to kColsPlanilla; the order must agree with the kPl constants and
// with the literal column numbers used in Identidad and Montos, such as 10 for "Sueldo Base" and
// 69 for "Dirección". The variable columns are appended after these.
const ColFija kCols[kColsPlanilla] = {
    {"", "Nombre", 2800, L},           {"", "RUT", 1050, R},
    {"", "", 0, G},                    {"", "", 0, G},
    {"", "", 0, G},                    {"Días", "Trab.", 500, G},
    {"", "", 0, G},                    {"", "", 0, G},
    {"", "Cargo", 1500, L},            {"Sueldo", "Patronal", 700, C},
    {"", "Sueldo Base", 1050, R},      {"Valor Días", "No Trabajado", 1050, R},
    {"", "Gratificación", 1050, R},    {"Horas", "Extras 50%", 1050, R},
    {"Horas", "Extras 100%", 1050, R}, {"Otras Hrs.", "Extras", 1050, R},
    {"Horas", "Domingo", 1050, R},     {"", "Comisión", 1050, R},
    {"Bonos", "Imponibles", 1050, R},  {"Semana", "Corrida", 1050, R},
    {"Total", "Tributable", 1050, R},  {"", "Moviliz", 750, R},
    {"", "Colac", 750, R},             {"Asign.", "Familiar", 750, R},
    {"Cargas", "Retro", 800, R},       {"Bonos No", "Imponibles", 1050, R},
    {"Total No", "Tributable", 1050, R}, {"Total", "Haberes", 1050, R},
    {"Cotización", "Previsonal", 1050, R}, {"Regimen", "Antiguo", 1050, R},
    {"Trabajo", "Pesado", 800, R},     {"Cotización", "Salud", 1050, R},
    {"Adicional", "Isapre", 900, R},   {"", "APV", 1050, R},
    {"APVC", "Trabajador", 1050, R},   {"Dep.", "Conv", 1050, R},
    {"Imponible", "Previsonal", 1050, R}, {"Base Impon.", "Impto. Unico", 1050, R},
    {"Impuesto", "Unico", 1050, R},    {"Retenc.", "3%", 1050, R},
    {"AFP", "Cuenta2", 1050, R},       {"CCAF", "Cotización", 1050, R},
    {"CCAF", "Tot Desctos", 1050, R},  {"CCAF", "Créd. Pers.", 1050, R},
    {"CCAF", "Dental", 1050, R},       {"CCAF", "Leasing", 1050, R},
    {"CCAF", "Seg. Vida", 1050, R},    {"CCAF", "Otros", 1050, R},
    {"Seguro", "Cesantía", 1050, R},   {"SIS", "Patronal", 1050, R},
    {"Seguro", "Accidentes", 1050, R}, {"Sueldo", "Líquido", 1050, R},
    {"Seg. Cesantía", "Empleador", 1200, R}, {"SIS", "Empleador", 1050, R},
    {"Seg. Acc", "Empleador", 1050, R}, {"L. Sanna", "mes ant.", 800, R},
    {"APVC", "Empresa", 1050, R},      {"Tipo Mov.", "L. 21227", 1050, L},
    {"AFP", "L. 21227", 1050, R},      {"SIS", "L. 21227", 1050, R},
    {"Salud", "L. 21227", 1050, R},    {"CCAF", "L. 21227", 1050, R},
    {"Acc.+Sanna", "L. 21227", 1050, R}, {"S.C. Trab.", "L. 21227", 1050, R},
    {"S.C. Empr.", "L. 21227", 1050, R}, {"Indemniz.", "Todo Even.", 1050, R},
    {"Costo", "Empresa", 1050, R},     {"NR Leyes", "Sociales", 1050, R},
    {"Fecha", "Nacim.", 1050, C},      {"", "Dirección", 1500, L},
    {"Fecha", "Cálculo", 1050, R},     {"Fecha", "Versión", 1050, R},
};

// The names, the sheet's fixed column, read from the left like the other
// texts (a fixed column takes the centred alignment of the headings).
void AlineaNombres(GridModel& grid) { grid.SetFixedAlignment(kPlNombre, kAlignLeftCenter); }

// F0's pattern ends in 0 and F3's in #, so only F0 forces a digit where the value has none; Pone
// chooses between them through its cero flag.
std::string F0(double v) { return Format(v, "#,##0"); }
std::string F3(double v) { return Format(v, "#,###"); }
// Whole pesos, halves to the even neighbour.
double Entero(double v) { return std::nearbyint(v); }
// Null and 0 both mean no date, so neither is formatted.
std::string Fecha(const Field& f) {
    if (f.IsNull() || f.Value().Dbl() == 0) return "";
    return FormatDate(f.Value().Dbl(), "d mmm yyyy");
}
// Matches a description to its column whatever its letter case and outer blanks: " Bono Extra "
// and "bono extra" both give "bono extra".
std::string Clave(const std::string& s) { return LCase(TrimBlanks(s)); }

// Only movement types 13 to 15, the ones the main query joins from MovPersonal, have a short name;
// any other type gives an empty text.
const char* NombreCortoMov(int32_t tipo) {
    switch (tipo) {
        case 13: return "Susp. Autor.";
        case 14: return "Susp. Pacto";
        case 15: return "Reducción";
        default: return "";
    }
}

// One record of a variable table for an employee-month.
struct Registro {
    std::string descrip;
    // Type 3 is multiplied by the month's UF in Llena; the other types are taken as they are.
    int32_t tipoValor = 0;
    // For bonuses derived from monto, multiplies the amount by the days worked.
    bool semCorrida = false;
    // Prorates the derived amount over 30 days when fewer than 30 were worked.
    bool proporc = false;
    double monto = 0;
    // valor is used as it stands for bonuses and deductions after their cut-off month or when it
    // rounds to non-zero; otherwise the amount comes from monto.
    double valor = 0;
};
using PorEmplMes = std::map<std::pair<int32_t, int32_t>, std::vector<Registro>>;

// A group of variable columns: its title, first column and descriptions.
struct Grupo {
    // The grid column of the group's first description; n counts the columns actually added, which
    // can stop short at the cell limit.
    int32_t col = 0;
    int32_t n = 0;
    std::map<std::string, int32_t> porClave;  // folded description -> column
};

// Builds one sheet in one Construye call: the period, the UF cache, the running column totals and
// the institution totals accumulate in members, so a second call on the same object would start
// from the first sheet's state.
class Planilla {
public:
    Planilla(PayrollContext& ctx, const DbRef& db, const SeleccionPlanilla& sel, GridModel& grid, GridModel& tot)
        : ctx_(ctx), db_(db), sel_(sel), grid_(grid), tot_(tot) {}

    ResultadoPlanilla Construye();

private:
    // The period's bounds and the condition on r.AnoMes.
    void Periodo();
    // Adds one group of columns; false when the grid's cell limit stops it.
    bool AgregaGrupo(Grupo& g, const std::string& titulo, const std::vector<std::string>& descs);
    std::vector<std::string> Descripciones(const std::string& campo, const std::string& fuente,
                                           const std::string& resumen);
    PorEmplMes LeeRegistros(const std::string& sql);
    void LeeCredCaja();
    void Identidad(Recordset& rs, int32_t row, int32_t anoMes);
    void Montos(Recordset& rs, int32_t row, int32_t anoMes, int32_t idEmpl, double uf);
    void Variables(int32_t row, int32_t anoMes, int32_t idEmpl, double uf, int32_t dias);
    void Pone(int32_t row, int32_t col, double v, bool cero, bool total = true);
    void Llena(const Grupo& g, const PorEmplMes& datos, int32_t row, int32_t anoMes, int32_t idEmpl, double uf,
               int32_t dias, int modo);
    double Uf(int32_t anoMes);
    void SinUf(int32_t anoMes);
    void Totales();

    PayrollContext& ctx_;
    const DbRef& db_;
    const SeleccionPlanilla& sel_;
    GridModel& grid_;
    GridModel& tot_;
    ResultadoPlanilla res_;
    int32_t desde_ = 0, hasta_ = 0;
    // One running total per grid column, sized only once every variable column exists; Pone, Llena
    // and the Law 21.227 loop in Montos add to it, and Totales writes it out.
    std::vector<double> totCols_;
    Grupo anticipos_, prestamos_, bonos_, bonosAdm_, descuentos_, ccAdv_;
    // Each is keyed by (idEmpl, AnoMes) and read once for the whole period before the main rows
    // are walked.
    PorEmplMes datAnticipos_, datPrestamos_, datBonos_, datBonosAdm_, datDescuentos_, datCCAdv_;
    // Five sums per employee-month, one per TipoDesc 0 to 4, for the columns from kPlCredPers on.
    std::map<std::pair<int32_t, int32_t>, std::array<double, 5>> credCaja_;
    // UF per AnoMes; -1, or any value not above zero, counts as missing wherever it is used.
    std::map<int32_t, double> ufs_;
    // Months whose UF amounts were left out, kept in ascending order for the closing warning.
    std::set<int32_t> sinUf_;
};

void Planilla::Periodo() {
    // A month gives one AnoMes for both bounds, and a month below 1 gives the whole year: ano A
    // with mes 7 gives A*100+7, while mes 0 gives A*100+1 to A*100+12.
    if (sel_.mes >= 1) {
        desde_ = hasta_ = sel_.ano * 100 + sel_.mes;
    } else {
        desde_ = sel_.ano * 100 + 1;
        hasta_ = sel_.ano * 100 + 12;
    }
}

// Construye fills the cache for every month of the period before the rows are read, so GetValorUF
// runs only for a month outside it.
double Planilla::Uf(int32_t anoMes) {
    auto it = ufs_.find(anoMes);
    if (it == ufs_.end()) it = ufs_.emplace(anoMes, GetValorUF(anoMes, 0)).first;
    return it->second;
}

void Planilla::SinUf(int32_t anoMes) { sinUf_.insert(anoMes); }

std::vector<std::string> Planilla::Descripciones(const std::string& campo, const std::string& fuente,
                                                 const std::string& resumen) {
    // Descriptions of employees with a month result in the period (and, for
    // one cost centre, in it); a user without the private-roll right makes no
    // columns out of that roll's descriptions.  Letter case does not make a
    // second column: the values are matched to the columns without it.
    std::string sql = "SELECT DISTINCT " + campo + " as D FROM " + fuente + " INNER JOIN Resumen r ON " + resumen +
                      " INNER JOIN Empleados e ON r.idEmpresa=e.idEmpresa And r.idEmpl=e.idEmpl"
                      " WHERE r.idEmpresa=? And r.AnoMes Between ? And ?";
    DbParams p{DbValue(ctx_.empresa.idEmpresa), DbValue(desde_), DbValue(hasta_)};
    if (sel_.idCCosto >= 0) {
        sql += " And r.idCCosto=?";
        p.emplace_back(sel_.idCCosto);
    }
    if (!ctx_.usuario.RolPrivado) sql += " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    RecordsetPtr rs = OpenRs(db_, sql, p);
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer las descripciones de la planilla");
    RsCloser cierra(rs);
    // Keyed by Clave; emplace keeps the first spelling the recordset gives for each key, and that
    // spelling becomes the column's description.
    std::map<std::string, std::string> porClave;
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string d = GetField(rs->Fields(0)).Str();
        porClave.emplace(Clave(d), d);
    }
    // In Spanish alphabetical order, accents and case aside.
    std::vector<std::pair<std::string, std::string>> orden;
    // Sorted by the folded key, with ties broken by the description itself; only the original
    // spellings are returned.
    for (auto& [k, d] : porClave) orden.emplace_back(FoldEs(k), d);
    std::sort(orden.begin(), orden.end());
    std::vector<std::string> v;
    for (auto& [k, d] : orden) v.push_back(d);
    return v;
}

// Appends one column per description to the right of the grid: row 0 gets the group title, row 1
// the description without a leading title word, and descCols the full description under that
// column number.
bool Planilla::AgregaGrupo(Grupo& g, const std::string& titulo, const std::vector<std::string>& descs) {
    g.col = grid_.Cols();
    g.n = 0;
    const std::string prefijo = LCase(titulo + " ");
    for (const std::string& d : descs) {
        // Checked before each new column, in 64 bits so the product cannot overflow. At the limit
        // the group keeps the columns added so far, and Construye stops adding groups.
        if (int64_t(grid_.Rows()) * grid_.Cols() > kGridMaxCells) {
            Informa({TipoAviso::Advertencia, kMsgLimite});
            return false;
        }
        const int32_t c = grid_.Cols();
        grid_.SetCols(c + 1);
        grid_.SetColAlignment(c, kAlignRightCenter);
        grid_.SetColWidth(c, kAnchoVariable);
        grid_.SetTextMatrix(0, c, titulo);
        // The title is dropped only as a leading word, matched without case: with title "Bono",
        // "BONO Producción" shows as "Producción", while "Sobrebono" stays whole.
        const std::string t = LCase(d).rfind(prefijo, 0) == 0 ? d.substr(prefijo.size()) : d;
        grid_.SetTextMatrix(1, c, ProperCase(t));
        // descCols grows in steps of 20 past its 214 initial entries when there are more columns
        // than that.
        if (res_.descCols.size() <= size_t(c)) res_.descCols.resize(size_t(c) + 20);
        res_.descCols[size_t(c)] = d;
        // The descriptions already arrive unique by Clave, so each key maps to one column of the
        // group.
        g.porClave.emplace(Clave(d), c);
        ++g.n;
    }
    return true;
}

// Every statement passed in must bind company, first AnoMes and last AnoMes in that order, and
// must return the eight columns listed below in that order.
PorEmplMes Planilla::LeeRegistros(const std::string& sql) {
    // Columns: idEmpl, AnoMes, D, TipoValor, SemCorrida, Proporc, Mnto, Vlr.
    RecordsetPtr rs = OpenRs(db_, sql, DbParams{DbValue(ctx_.empresa.idEmpresa), DbValue(desde_), DbValue(hasta_)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los montos de la planilla");
    RsCloser cierra(rs);
    PorEmplMes m;
    for (; !rs->Eof(); rs->MoveNext()) {
        Registro r;
        r.descrip = GetField(rs->Fields(2)).Str();
        r.tipoValor = GetField(rs->Fields(3)).Lng();
        r.semCorrida = GetField(rs->Fields(4)).Dbl() != 0;
        r.proporc = GetField(rs->Fields(5)).Dbl() != 0;
        r.monto = GetField(rs->Fields(6)).Dbl();
        r.valor = GetField(rs->Fields(7)).Dbl();
        // Records of one employee-month are kept together, in query order.
        m[{GetField(rs->Fields(0)).Lng(), GetField(rs->Fields(1)).Lng()}].push_back(std::move(r));
    }
    return m;
}

// Summed again here per slot, so repeated rows for one key add up rather than overwrite each
// other.
void Planilla::LeeCredCaja() {
    RecordsetPtr rs = OpenRs(db_,
                             "SELECT idEmpl, AnoMes, TipoDesc, Sum(ValorCuotaPs) as ValorCuota FROM CredCaja"
                             " WHERE idEmpresa=? And AnoMes Between ? And ? And TipoDesc IN (0,1,2,3,4)"
                             " GROUP BY idEmpl, AnoMes, TipoDesc",
                             DbParams{DbValue(ctx_.empresa.idEmpresa), DbValue(desde_), DbValue(hasta_)});
    if (!rs) throw QsrError(kErrInternal, "no se pudieron leer los créditos de la caja");
    RsCloser cierra(rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto& a = credCaja_[{GetField(rs->Fields(0)).Lng(), GetField(rs->Fields(1)).Lng()}];
        // The clamp keeps the array index within 0 to 4 whatever type the row carries.
        a[size_t(std::clamp(GetField(rs->Fields(2)).Lng(), 0, 4))] += GetField(rs->Fields(3)).Dbl();
    }
}

// Writes the amount and adds it to the column total unless total is false; cero picks F0 over F3.
void Planilla::Pone(int32_t row, int32_t col, double v, bool cero, bool total) {
    grid_.SetTextMatrix(row, col, cero ? F0(v) : F3(v));
    if (total) totCols_[size_t(col)] += v;
}

// modo 0 advances, 1 loans, 2 bonuses, 3 deductions, 4 advanced cost centres.
void Planilla::Llena(const Grupo& g, const PorEmplMes& datos, int32_t row, int32_t anoMes, int32_t idEmpl,
                     double uf, int32_t dias, int modo) {
    // A group with no columns, or no records for this employee-month, writes nothing.
    if (g.n <= 0) return;
    const auto it = datos.find({idEmpl, anoMes});
    if (it == datos.end()) return;
    // A description with several records shows their sum, as its total adds.
    std::map<int32_t, double> celdas;
    for (const Registro& r : it->second) {
        const auto col = g.porClave.find(Clave(r.descrip));
        // A description with no column is skipped, for instance one seen only for employees that
        // the column query left out.
        if (col == g.porClave.end()) continue;
        double monto = 0;
        // Mode 4 sums percentages, advances (mode 0) take the amount as stored, and loans (mode 1)
        // convert type 3 with the UF.
        if (modo == 4) {
            monto = r.monto;
        } else if (modo <= 1) {
            monto = r.monto;
            if (modo == 1 && r.tipoValor == 3) {
                // Without a UF the amount becomes 0 and the month is recorded, so the closing
                // warning names it.
                if (uf > 0)
                    monto = Redondea(r.monto * uf, 0);
                else {
                    monto = 0;
                    SinUf(anoMes);
                }
            }
        } else {
            // Bonuses and deductions: after the cut-off AnoMes (201400 for bonuses, 202200 for
            // deductions), or whenever valor rounds to non-zero, the stored valor is shown as it
            // is; otherwise the amount is derived from monto.
            const int32_t corte = modo == 2 ? 201400 : 202200;
            if (anoMes > corte || Redondea(r.valor, 0) != 0) {
                monto = r.valor;
            } else {
                monto = r.monto;
                if (r.tipoValor == 3) {
                    if (uf > 0)
                        monto = Redondea(r.monto * uf, 0);
                    else {
                        monto = 0;
                        SinUf(anoMes);
                    }
                }
                // The week-run multiplier applies only to bonuses and only with a known day count.
                if (modo == 2 && r.semCorrida && dias >= 0) monto *= dias;
                // Example: a proportional monto of 30000 with 20 days becomes 30000 / 30 * 20 =
                // 20000. With no day count (dias -1), a proportional amount becomes 0.
                if (r.proporc && dias < 30) monto = Redondea(monto / 30 * std::max(dias, 0), 0);
            }
        }
        celdas[col->second] += monto;
    }
    // Percentages (mode 4) are shown as a fraction with "0%", a sum of 40 giving "40%", and are
    // kept out of the column totals; every other mode shows F3 and adds to the totals.
    for (const auto& [c, v] : celdas) {
        if (modo == 4) {
            grid_.SetTextMatrix(row, c, Format(v / 100, "0%"));
        } else {
            grid_.SetTextMatrix(row, c, F3(v));
            totCols_[size_t(c)] += v;
        }
    }
}

// Writes the row's identification: the code column only when the company has repeated RUTs, and
// the cost centre only when the sheet spans all centres (idCCosto below 1), which is when the
// SELECT joins CCosto.
void Planilla::Identidad(Recordset& rs, int32_t row, int32_t anoMes) {
    grid_.SetTextMatrix(row, kPlNombre, ProperCase(GetField(rs["Nombre"]).Str()));
    grid_.SetTextMatrix(row, kPlRut, FmtRut(Val(GetField(rs["RUT"]).Str())));
    if (sel_.rutRepetido) grid_.SetTextMatrix(row, kPlCodigo, GetField(rs["Codigo"]).Str());
    // The month number, visible only in the annual sheet, where Construye gives the column a
    // width.
    grid_.SetTextMatrix(row, kPlMes, std::to_string(anoMes % 100));
    grid_.SetTextMatrix(row, kPlFNacim, Fecha(rs["FNacim"]));
    grid_.SetTextMatrix(row, 69,
                        TrimBlanks(GetField(rs["Direc"]).Str() + " " + GetField(rs["DirecNro"]).Str() + " " +
                                   GetField(rs["DirecDpto"]).Str()));
    grid_.SetTextMatrix(row, kPlFecha, Fecha(rs["Fecha"]));
    grid_.SetTextMatrix(row, kPlFVersion, Fecha(rs["FVersion"]));
    grid_.SetTextMatrix(row, kPlCargo, GetField(rs["Cargo"]).Str());
    grid_.SetTextMatrix(row, kPlPatronal, GetField(rs["Patronal"]).Dbl() != 0 ? "Si" : "");
    if (sel_.idCCosto < 1) grid_.SetTextMatrix(row, kPlCCosto, GetField(rs["CCosto"]).Str());
}

void Planilla::Montos(Recordset& rs, int32_t row, int32_t anoMes, int32_t idEmpl, double uf) {
    auto v = [&rs](const char* n) { return GetField(rs[n]).Dbl(); };
    // Days stored with the result take precedence; without them, GetDiasTrab computes them.
    if (rs["DiasTrabLib"].IsNull())
        grid_.SetTextMatrix(row, kPlDias, std::to_string(GetDiasTrab(ctx_, anoMes, idEmpl)));
    else
        grid_.SetTextMatrix(row, kPlDias, std::to_string(GetField(rs["DiasTrabLib"]).Lng()));
    if (sel_.verNombres) {
        grid_.SetTextMatrix(row, kPlNombAFP, GetField(rs["NombAFP"]).Str());
        grid_.SetTextMatrix(row, kPlNombIsapre, GetField(rs["NombIsapre"]).Str());
    }
    Pone(row, 10, v("SueldoBase"), true);
    Pone(row, 11, v("ValNoTrab") + v("DescAtraso"), false);
    Pone(row, 12, v("Gratif"), false);
    Pone(row, 13, v("HorasExt"), false);
    Pone(row, 14, v("HorasExt100"), false);
    Pone(row, 15, v("OtrasHrsExt"), false);
    Pone(row, 16, v("BonoDomingo") + v("BonoDomingoEx"), false);
    Pone(row, 17, v("Comision"), false);
    Pone(row, 18, v("Bono"), false);
    Pone(row, 19, v("ValSemCorr"), false);
    Pone(row, 20, v("TotTribut"), true);
    Pone(row, 21, v("Moviliz"), false);
    Pone(row, 22, v("Colac"), false);
    Pone(row, 23, v("AsigFamiliar"), false);
    Pone(row, 24, v("CargasRetro"), false);
    Pone(row, 25, v("BononoImp"), false);
    Pone(row, 26, v("TotNoTribut"), true);
    Pone(row, 27, v("TotalHaberes"), true);
    const int32_t tipoMov = GetField(rs["TipoMov"]).Lng();
    const double afp21227 = v("CotAfp21227");
    double montoAfp = 0;
    // Regimen 0 puts the pension contribution, less the worker's SIS and plus the Law 21.227
    // share, in kPlCotPrev; any other regimen puts AFP plus that share in kPlRegAntiguo. Both
    // round after each step.
    if (GetField(rs["Regimen"]).Lng() == 0) {
        montoAfp = Entero(Entero(v("AFP") - v("CotSisEmpl")) + afp21227);
        Pone(row, kPlCotPrev, montoAfp, true);
    } else {
        montoAfp = Entero(v("AFP") + afp21227);
        Pone(row, kPlRegAntiguo, montoAfp, true);
    }
    Pone(row, 30, v("CotTPesado"), false);
    // Health excludes the additional insurer amount, which has column 32 of its own.
    Pone(row, kPlSalud, v("Isapre") - v("AdicIsapre") + v("CotSalud21227"), true);
    Pone(row, 32, v("AdicIsapre"), false);
    Pone(row, 33, v("APV"), false);
    Pone(row, 34, v("ApvcEmpl"), false);
    Pone(row, 35, v("DepConv"), false);
    Pone(row, 36, v("ImponPrev"), true);
    Pone(row, 37, v("BImponImpUnic"), true);
    Pone(row, 38, v("Impto"), true);
    Pone(row, 39, v("Retenc3P"), false);
    // Institution totals are kept only when the names are shown; Construye sized their lists for
    // that case.
    if (sel_.verNombres) {
        const int32_t idAfp = GetField(rs["idAFP"]).Lng();
        const std::string nAfp = GetField(rs["NombAFP"]).Str();
        AddInstTotal(res_.totAFP, idAfp, nAfp, int64_t(montoAfp));
        AddInstTotal(res_.totCta2, idAfp, nAfp, int64_t(Entero(v("AFPCuenta2"))));
        AddInstTotal(res_.totIsapre, GetField(rs["idIsapre"]).Lng(), GetField(rs["NombIsapre"]).Str(),
                     int64_t(Entero(v("Isapre"))));
    }
    Pone(row, 40, v("AFPCuenta2"), false);
    // The CCAF contribution column is filled only for idIsapre 1.
    if (GetField(rs["idIsapre"]).Lng() == 1) Pone(row, kPlCCAF, v("CCAF") + v("CotCCAF21227"), true);
    Pone(row, 42, v("CredCCAFValor"), false);
    Pone(row, 48, v("SegCes") + v("CotSCesTrab21227"), false);
    Pone(row, kPlSisTrab, v("CotSisEmpl"), false);
    Pone(row, 50, v("SegAccEmpl"), false);
    Pone(row, 51, v("Liquido"), true);
    Pone(row, kPlSegCesEmpr, v("SegCesEmpl") + v("CotSCesEmpr21227"), true);
    Pone(row, 53, v("CotSisEmpr") + v("CotSIS21227"), true);
    // The employer accident insurance is written only when SegAcc covers SegAccSanna plus the Law
    // 21.227 share.
    if (v("SegAcc") >= v("SegAccSanna") + v("CotAcc21227"))
        Pone(row, kPlSegAccEmpr, v("SegAcc") - v("SegAccSanna") + v("CotAcc21227"), false);
    Pone(row, 55, v("SegAccSanna"), false);
    Pone(row, 56, v("ApvcEmpr"), false);
    const char* campos21227[] = {"CotAfp21227", "CotSIS21227", "CotSalud21227", "CotCCAF21227",
                                 "CotAcc21227", "CotSCesTrab21227", "CotSCesEmpr21227"};
    // The movement's short name and its seven Law 21.227 amounts are written only for types 13 and
    // above, yet the amounts join the column totals on every row.
    if (tipoMov >= 13) grid_.SetTextMatrix(row, kPlTipoMov, NombreCortoMov(tipoMov));
    for (int32_t i = 0; i < 7; ++i) {
        const double m = v(campos21227[i]);
        if (tipoMov >= 13) grid_.SetTextMatrix(row, 58 + i, F3(m));
        totCols_[size_t(58 + i)] += m;
    }
    Pone(row, 65, v("IndemTE"), false);

    // Company cost: total earnings plus eight employer charges, rounded after each addition.
    double costo = v("TotalHaberes");
    for (const char* c : {"CotSisEmpr", "CotSIS21227", "SegAcc", "CotAcc21227", "SegCesEmpl", "CotSCesEmpr21227",
                          "CotTPesado", "IndemTE"})
        costo = Entero(costo + v(c));
    Pone(row, kPlCostoEmpresa, costo, true);

    // The social-law total is built step by step, each sum rounded: accident and unemployment
    // insurance, their Law 21.227 shares, the SIS amounts unless the employee is Patronal and
    // NoDescSisPat is off, the worker's 21.227 shares (without health for type 15), company APVC,
    // agreed deposits and the savings excess.
    double leyes = Entero(v("SegAcc") + v("SegCesEmpl"));
    leyes = Entero(Entero(leyes + v("CotAcc21227")) + v("CotSCesEmpr21227"));
    const double ahorro = v("APV") + v("ApvcEmpl");
    double exceso = 0;
    // The excess is the savings (APV plus worker APVC) measured against 50 UF through MinVal.
    if (uf > 0)
        exceso = Entero(ahorro - MinVal(ahorro, 50 * uf));
    else if (ahorro > 0)
        SinUf(anoMes);  // no limit in pesos without the month's UF: nothing is counted
    if (GetField(rs["Patronal"]).Dbl() == 0 || ctx_.opciones.NoDescSisPat)
        leyes = Entero(Entero(Entero(leyes + v("CotSisEmpr")) + v("CotSisEmpl")) + v("CotSIS21227"));
    if (tipoMov == 15)
        leyes = Entero(Entero(leyes + afp21227) + v("CotSCesTrab21227"));
    else
        leyes = Entero(Entero(Entero(leyes + afp21227) + v("CotSalud21227")) + v("CotSCesTrab21227"));
    leyes = Entero(Entero(Entero(leyes + v("ApvcEmpr")) + v("DepConv")) + exceso);
    Pone(row, kPlLeyesSociales, leyes, true);

    // Each non-zero credit sum goes to column kPlCredPers + TipoDesc, so TipoDesc 2 lands two
    // columns to the right of kPlCredPers.
    const auto cred = credCaja_.find({idEmpl, anoMes});
    if (cred != credCaja_.end())
        for (size_t k = 0; k < 5; ++k)
            if (cred->second[k] != 0) Pone(row, kPlCredPers + int32_t(k), Redondea(cred->second[k], 0), false);
}

// Advances and advanced cost centres get -1 for the UF, since their modes never read it; both
// bonus groups share mode 2.
void Planilla::Variables(int32_t row, int32_t anoMes, int32_t idEmpl, double uf, int32_t dias) {
    Llena(anticipos_, datAnticipos_, row, anoMes, idEmpl, -1, dias, 0);
    Llena(prestamos_, datPrestamos_, row, anoMes, idEmpl, uf, dias, 1);
    Llena(bonos_, datBonos_, row, anoMes, idEmpl, uf, dias, 2);
    Llena(bonosAdm_, datBonosAdm_, row, anoMes, idEmpl, uf, dias, 2);
    Llena(descuentos_, datDescuentos_, row, anoMes, idEmpl, uf, dias, 3);
    Llena(ccAdv_, datCCAdv_, row, anoMes, idEmpl, -1, dias, 4);
}

// Clears row 0 of the totals grid, then writes the count and the total of each right-aligned
// column from kPlSueldoBase on. Centred and left-aligned columns stay empty, and so do the two
// date columns, although they are right-aligned.
void Planilla::Totales() {
    if (tot_.Rows() < 1) tot_.SetRows(1);
    for (int32_t c = 0; c < tot_.Cols(); ++c) tot_.SetTextMatrix(0, c, "");
    tot_.SetTextMatrix(0, kPlNombre, "Totales");
    tot_.SetTextMatrix(0, kPlRut, " " + F0(res_.nEmpleados));
    for (int32_t c = kPlSueldoBase; c < tot_.Cols() && c < grid_.Cols(); ++c) {
        if (c == kPlFecha || c == kPlFVersion) continue;
        if (grid_.ColAlignment(c) != kAlignRightCenter) continue;
        tot_.SetTextMatrix(0, c, F0(totCols_[size_t(c)]));
    }
}

// Order matters: first the period, headings and groups, then totCols_ once the column count is
// final, then the period's records and UFs, and only then the rows that use them.
ResultadoPlanilla Planilla::Construye() {
    Periodo();
    const bool anual = sel_.mes < 1;
    grid_.SetRedraw(false);
    // Restores redraw on every way out, including the early return at the cell limit and any
    // throw.
    struct Dibuja {
        GridModel& g;
        ~Dibuja() { g.SetRedraw(true); }
    } dibuja{grid_};

    // The annual sheet shows the month column (width 400) and passes the whole period to
    // ChkLiqPendientes; a monthly sheet hides it and passes 0 as the upper month.
    if (anual) {
        grid_.SetTextMatrix(1, kPlMes, "Mes");
        grid_.SetColWidth(kPlMes, 400);
        grid_.SetTextMatrix(1, kPlSisTrab, sel_.ano > 2020 ? "Patronal" : "Trabajador");
        ChkLiqPendientes(ctx_, desde_, hasta_, sel_.idCCosto);
    } else {
        grid_.SetTextMatrix(1, kPlMes, "");
        grid_.SetColWidth(kPlMes, 0);
        // The employer pays the disability insurance from January 2021 on.
        grid_.SetTextMatrix(1, kPlSisTrab, desde_ >= 202101 ? "Patronal" : "Trabajador");
        ChkLiqPendientes(ctx_, desde_, 0, sel_.idCCosto);
    }
    // The cost centre column is shown only for a sheet over all centres.
    grid_.SetTextMatrix(1, kPlCCosto, sel_.idCCosto < 1 ? "C. Costo" : "");
    grid_.SetColWidth(kPlCCosto, sel_.idCCosto < 1 ? 900 : 0);

    // Resets to the fixed columns, removing the variable columns of an earlier sheet before the
    // groups are added again.
    grid_.SetCols(kColsPlanilla);
    // descCols is indexed by grid column; fixed columns keep empty descriptions.
    res_.descCols.assign(214, "");
    // Ties each detail table to the month results, so Descripciones finds only descriptions of
    // employee-months that have a Resumen row.
    const std::string rJoin = "t.idEmpresa=r.idEmpresa And t.idEmpl=r.idEmpl And t.AnoMes=r.AnoMes";
    struct Def {
        Grupo* g;
        const char* titulo;
        const char* campo;
        const char* fuente;
    };
    const Def defs[] = {
        {&anticipos_, "Anticipo", "t.Descrip", "Anticipos t"},
        {&prestamos_, "Prestam.", "t.Descrip", "Prestamos t"},
        {&bonos_, "Bono", "t.Descrip", "Bonos t"},
        {&bonosAdm_, "Bono", "tb.Descrip",
         "(BonosAdm t INNER JOIN TiposBono tb ON t.idEmpresa=tb.idEmpresa And t.idTBono=tb.idTBono)"},
        {&descuentos_, "Otro Descto.", "t.Descrip", "Descuentos t"},
        // The advanced cost centres of every month of the period, also of a
        // whole year.
        {&ccAdv_, "C.C. Avanc.", "cc.Descripcion",
         "(EmplCCostosAdv t INNER JOIN CCostosAdv cc ON t.IdCCostoAdv=cc.IdCCostoAdv And t.IdEmpresa=cc.IdEmpresa)"},
    };
    // At the cell limit the sheet stops with cargada still false and no data rows read.
    for (const Def& d : defs) {
        if (!AgregaGrupo(*d.g, d.titulo, Descripciones(d.campo, d.fuente, rJoin))) return res_;
    }
    GridAlign(grid_, false);
    AlineaNombres(grid_);
    GridCopyLayout(grid_, tot_, true);
    // One slot per column plus one spare.
    totCols_.assign(size_t(grid_.Cols()) + 1, 0);
    res_.cargada = true;
    // With names shown, each list starts with 11 empty entries, otherwise with 1; AddInstTotal
    // grows them as needed.
    res_.totAFP.assign(sel_.verNombres ? 11 : 1, InstTotal{});
    res_.totIsapre.assign(sel_.verNombres ? 11 : 1, InstTotal{});
    res_.totCta2.assign(sel_.verNombres ? 11 : 1, InstTotal{});

    const std::string periodo = " WHERE idEmpresa=? And AnoMes Between ? And ?";
    // Detail rows are read for the whole company and period with no cost-centre or private-roll
    // filter; Llena uses only those of the employee-months it draws.
    datAnticipos_ = LeeRegistros("SELECT idEmpl, AnoMes, Descrip, 0, 0, 0, Sum(Monto), 0 FROM Anticipos" + periodo +
                                 " GROUP BY idEmpl, AnoMes, Descrip");
    datPrestamos_ = LeeRegistros("SELECT idEmpl, AnoMes, Descrip, TipoValor, 0, 0, Sum(Monto), 0 FROM Prestamos" +
                                 periodo + " GROUP BY idEmpl, AnoMes, Descrip, TipoValor");
    datBonos_ = LeeRegistros(
        "SELECT idEmpl, AnoMes, Descrip, TipoValor, SemCorrida, Proporc, Sum(Monto), Sum(Valor) FROM Bonos" +
        periodo + " GROUP BY idEmpl, AnoMes, Descrip, TipoValor, SemCorrida, Proporc");
    datBonosAdm_ = LeeRegistros(
        "SELECT b.idEmpl, b.AnoMes, tb.Descrip, b.TipoValor, tb.SemCorrida, tb.Proporc, Sum(b.Monto), Sum(b.Valor)"
        " FROM BonosAdm b INNER JOIN TiposBono tb ON b.idEmpresa=tb.idEmpresa And b.idTBono=tb.idTBono"
        " WHERE b.idEmpresa=? And b.AnoMes Between ? And ?"
        " GROUP BY b.idEmpl, b.AnoMes, tb.Descrip, b.TipoValor, tb.SemCorrida, tb.Proporc");
    datDescuentos_ = LeeRegistros(
        "SELECT idEmpl, AnoMes, Descrip, TipoValor, 0, Proporc, Sum(Monto), Sum(Valor) FROM Descuentos" + periodo +
        " GROUP BY idEmpl, AnoMes, Descrip, TipoValor, Proporc");
    datCCAdv_ = LeeRegistros(
        "SELECT e.IdEmpl, e.AnoMes, cc.Descripcion, 0, 0, 0, Sum(e.Porcentaje), 0"
        " FROM EmplCCostosAdv e INNER JOIN CCostosAdv cc ON e.IdEmpresa=cc.IdEmpresa And e.IdCCostoAdv=cc.IdCCostoAdv"
        " WHERE e.IdEmpresa=? And e.AnoMes Between ? And ? GROUP BY e.IdEmpl, e.AnoMes, cc.Descripcion");
    LeeCredCaja();

    // A sheet for one centre neither selects nor joins CCostos.
    const bool conCC = sel_.idCCosto < 1;
    std::string sql =
        "SELECT " + SqlNombreEmpl(true, "e") +
        ", e.RUT, e.Codigo, e.FNacim, e.Direc, e.DirecNro, e.DirecDpto, e.Patronal, e.Cargo, r.*,"
        " a.DiasTrab as aDiasTrab, i.idIsapre, Isapres.Isapre as NombIsapre, AFP.AFP as NombAFP, m.TipoMov";
    if (conCC) sql += ", cc.CCosto";
    // One Law 21.227 movement per employee-month, the one the calculation
    // takes (the first stored), so that no month result is listed twice.
    sql += " FROM ((((((Empleados e INNER JOIN Resumen r ON e.idEmpl=r.idEmpl AND e.idEmpresa=r.idEmpresa)"
           " LEFT JOIN IsapreEmp i ON r.idEmpl=i.idEmpl AND r.idEmpresa=i.idEmpresa AND r.AnoMes=i.AnoMes)"
           " LEFT JOIN AsistDiario a ON r.idEmpl=a.idEmpl AND r.idEmpresa=a.idEmpresa AND r.AnoMes=a.AnoMes)"
           " LEFT JOIN Isapres ON i.IdIsapre=Isapres.IdIsapre)"
           " LEFT JOIN AFP ON r.IdAFP=AFP.IdAFP)"
           " LEFT JOIN MovPersonal m ON m.IdMovPersonal=(SELECT Min(q.IdMovPersonal) FROM MovPersonal q"
           " WHERE q.IdEmpresa=r.idEmpresa AND q.IdEmpl=r.idEmpl AND q.AnoMes=r.AnoMes AND q.TipoMov Between 13 And 15))";
    if (conCC) sql += " LEFT JOIN CCostos cc ON r.idEmpresa=cc.idEmpresa And r.idCCosto=cc.idCCosto";
    sql += " WHERE e.idEmpresa=? AND r.AnoMes Between ? And ?";
    sql += SqlFiltroCCosto(ctx_, sel_.idCCosto, "r");
    if (!ctx_.usuario.RolPrivado) sql += " AND (e.RolPrivado = 0 OR e.RolPrivado IS NULL)";
    // Ordered by name, RUT, code and month, so the annual rows of one employee follow one another
    // month by month.
    sql += " ORDER BY " + SqlOrdenEs(SqlNombreEmpl(false, "e")) + ", e.RUT, e.Codigo, r.AnoMes";
    // The months' UF first, in one query: on the server a query sent while
    // the rows come has every row left read first, and the sheet, which
    // stops at its cell limit, would read them all.  A month without its row
    // is -1, as GetValorUF gives it.
    for (int32_t m = desde_; m > 0 && m <= hasta_; m = AnoMesAdd(m, 1)) ufs_[m] = -1;
    {
        RecordsetPtr uf = OpenRs(db_, "SELECT AnoMes, ValorUF FROM UF WHERE AnoMes Between ? And ?",
                                 DbParams{DbValue(desde_), DbValue(hasta_)});
        RsCloser cierraUf(uf);
        for (; uf && !uf->Eof(); uf->MoveNext()) ufs_[GetField((*uf)["AnoMes"]).Lng()] = GetField((*uf)["ValorUF"]).Dbl();
    }
    RecordsetPtr rs = OpenRs(db_, sql, DbParams{DbValue(ctx_.empresa.idEmpresa), DbValue(desde_), DbValue(hasta_)});
    if (!rs) throw QsrError(kErrInternal, "no se pudo leer la planilla de sueldos");
    RsCloser cierra(rs);

    // Data rows start under the two heading rows; SetRows drops the rows of an earlier sheet.
    int32_t row = grid_.FixedRows();
    grid_.SetRows(row);
    while (!rs->Eof()) {
        grid_.SetRows(row + 1);
        const int32_t idEmpl = GetField((*rs)["idEmpl"]).Lng();
        const int32_t anoMes = GetField((*rs)["AnoMes"]).Lng();
        const double uf = Uf(anoMes);
        Identidad(*rs, row, anoMes);
        // Days worked: the daily attendance count takes precedence over the result's own DiasTrab,
        // and -1 is used when both are null.
        int32_t dias = -1;
        if (!(*rs)["aDiasTrab"].IsNull())
            dias = GetField((*rs)["aDiasTrab"]).Lng();
        else if (!(*rs)["DiasTrab"].IsNull())
            dias = GetField((*rs)["DiasTrab"]).Lng();
        // A result row without SueldoBase keeps only its identification: no amounts, no variable
        // columns and nothing added to the totals.
        if (!(*rs)["SueldoBase"].IsNull()) {
            Montos(*rs, row, anoMes, idEmpl, uf);
            Variables(row, anoMes, idEmpl, uf, dias);
        }
        // Checked after each row; at the limit the row just written is kept and counted, and the
        // remaining records are not read.
        if (GridMaxCells(grid_, false)) {
            Informa({TipoAviso::Advertencia, kMsgLimite});
            ++row;
            break;
        }
        ++row;
        rs->MoveNext();
    }
    // Counts data rows, one per employee-month, so an annual sheet counts an employee once for
    // each month listed.
    res_.nEmpleados = grid_.Rows() - grid_.FixedRows();
    Totales();
    GridAddRow(grid_, 0);
    // std::set yields the months in ascending order, so the warning lists them that way.
    if (!sinUf_.empty()) {
        std::string meses;
        for (int32_t m : sinUf_) meses += (meses.empty() ? "" : ", ") + FmtAnoMes(m, 2);
        Informa({TipoAviso::Advertencia, "No existe el valor de la UF de " + meses +
                                             ".\r\nLos montos en UF de esos meses no se incluyen en la planilla."});
    }
    return res_;
}

}  // namespace

// Lists are filled from the front, and the first entry with key 0 marks the end; a zero amount or
// a zero key adds nothing. A known key adds the amount and counts one more row. A new key takes
// the first free entry, and a full list grows by 11: with one entry holding key 5, key 7 resizes
// it to 12 and lands at index 1.
void AddInstTotal(std::vector<InstTotal>& lista, int32_t key, const std::string& nombre, int64_t monto) {
    if (monto == 0 || key == 0) return;
    size_t i = 0;
    for (; i < lista.size() && lista[i].key != 0; ++i) {
        if (lista[i].key == key) {
            lista[i].total += monto;
            ++lista[i].count;
            return;
        }
    }
    if (i >= lista.size()) lista.resize(i + 11);
    lista[i] = InstTotal{key, nombre, monto, 1};
}

// True when some RUT occurs more than once in the company: the first group, in descending count,
// has a count above 1. An unreadable query or an empty table gives false.
bool RutRepetido(const PayrollContext& ctx, const DbRef& db) {
    RecordsetPtr rs = OpenRs(db,
                             "SELECT RUT, Count(*) as N FROM Empleados WHERE idEmpresa=? GROUP BY RUT"
                             " ORDER BY Count(*) DESC",
                             DbParams{DbValue(ctx.empresa.idEmpresa)});
    if (!rs) return false;
    RsCloser cierra(rs);
    return !rs->Eof() && GetField(rs->Fields(1)).Lng() > 1;
}

// Two heading rows and the name as the fixed column. The cost centre, month and institution name
// headings are skipped here because Construye and VerNombresPlanilla write them. The code column
// is shown only with repeated RUTs, and the totals grid copies this layout.
void IniGridPlanilla(GridModel& grid, GridModel& gridTot, bool rutRepetido) {
    grid.SetCols(kColsPlanilla);
    if (grid.Rows() < 3) grid.SetRows(3);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    GridAlign(grid, false);
    for (int32_t c = 0; c < kColsPlanilla; ++c) {
        const ColFija& k = kCols[c];
        grid.SetColWidth(c, k.ancho);
        if (k.alin >= 0) grid.SetColAlignment(c, k.alin);
        if (c == kPlCCosto || c == kPlMes || c == kPlNombAFP || c == kPlNombIsapre) continue;
        grid.SetTextMatrix(0, c, k.tit0);
        grid.SetTextMatrix(1, c, k.tit1);
    }
    AlineaNombres(grid);
    grid.SetColWidth(kPlCodigo, rutRepetido ? 600 : 0);
    grid.SetTextMatrix(1, kPlCodigo, rutRepetido ? "Código" : "");
    gridTot.SetCols(grid.Cols());
    if (gridTot.Rows() < 1) gridTot.SetRows(1);
    GridCopyLayout(grid, gridTot, true);
}

// Shows or hides the AFP and Isapre name columns; Montos fills them and the institution totals
// only when sel_.verNombres is set, so the two should agree.
void VerNombresPlanilla(GridModel& grid, bool ver) {
    for (int32_t c : {kPlNombAFP, kPlNombIsapre}) {
        grid.SetColWidth(c, ver ? 1200 : 0);
        grid.SetTextMatrix(0, c, ver ? "Nombre" : "");
    }
    grid.SetTextMatrix(1, kPlNombAFP, ver ? "AFP" : "");
    grid.SetTextMatrix(1, kPlNombIsapre, ver ? "Isapre" : "");
}

// The Planilla lives only for this call, which keeps its references to ctx, db, sel and both grids
// valid.
ResultadoPlanilla LoadPlanilla(PayrollContext& ctx, const DbRef& db, const SeleccionPlanilla& sel, GridModel& grid,
                               GridModel& gridTot) {
    Planilla p(ctx, db, sel, grid, gridTot);
    return p.Construye();
}

// The count comes first, then one row per column from kPlSueldoBase on that has a heading and a
// non-empty total, then, when names are shown, the institution totals.
std::vector<FilaResumen> ResumenPlanilla(const GridModel& grid, const GridModel& gridTot,
                                         const ResultadoPlanilla& res, bool verNombres) {
    std::vector<FilaResumen> filas;
    filas.push_back({"Número de empleados", std::to_string(res.nEmpleados)});
    for (int32_t c = kPlSueldoBase; c < grid.Cols() && c < gridTot.Cols(); ++c) {
        const std::string& t0 = grid.TextMatrix(0, c);
        const std::string& t1 = grid.TextMatrix(1, c);
        const std::string& v = gridTot.TextMatrix(0, c);
        // Skipped: a column with no heading in either row, or with no total text.
        if ((t0.empty() && t1.empty()) || v.empty()) continue;
        filas.push_back({t0 + " " + t1, v});
    }
    if (verNombres) {
        // Each block starts with a blank row and stops at the first key 0; the key given as exento
        // is shown without prefix, and each line gives the name, the count in parentheses and the
        // total.
        auto agrega = [&filas](const std::vector<InstTotal>& l, const std::string& prefijo, int32_t exento) {
            filas.push_back({"  ", ""});
            for (const InstTotal& i : l) {
                if (i.key == 0) break;
                filas.push_back({(i.key == exento ? "" : prefijo + " ") + i.nombre + "  (" +
                                     std::to_string(i.count) + ")",
                                 F0(double(i.total))});
            }
        };
        agrega(res.totAFP, "AFP", -1);
        // For Isapre, key 1 is the one shown without prefix; for AFP and Cta2, the key -1.
        agrega(res.totIsapre, "Isapre", 1);
        agrega(res.totCta2, "Cta2", -1);
    }
    return filas;
}

}  // namespace qsr
