// The month's official indicator values (see ValoresMensuales.h).
#include "params/ValoresMensuales.h"

#include <cmath>

#include "app/AppState.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "net/indicators/LecturaWeb.h"
#include "params/FuenteValores.h"
#include "params/Invalidacion.h"
#include "params/TramosAsigFamMes.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {
namespace {

// A NULL column reads as no value rather than 0, so a month stored without one of its values keeps
// that value empty.
std::optional<double> Opcional(const Consulta& q, const char* campo) {
    if (q.IsNull(campo)) return std::nullopt;
    return q.Dbl(campo);
}

// The month as the clerk knows its row.
std::string NombreMes(int32_t anoMes) { return "los valores de " + FmtAnoMes(anoMes, 1); }

}  // namespace

// Maps each field to its UF-table column; the names are fixed text, which ValorAnteriorUF splices
// into its SQL.
const char* ColumnaUF(CampoUF campo) {
    switch (campo) {
        case CampoUF::UF: return "ValorUF";
        case CampoUF::UTM: return "ValorUTM";
        case CampoUF::IMM: return "IMM";
        case CampoUF::IMM18: return "IMM18";
    }
    // Reached only by a value outside the enum.
    return "ValorUF";
}

// Day 0 of the following month steps back to the last day of mes; for mes 12 the month 13 rolls
// into the next year. The result is a day serial, as in the LastDia column.
int32_t UltimoDiaMes(int32_t ano, int32_t mes) { return static_cast<int32_t>(DateSerialVb(ano, mes + 1, 0)); }

std::array<ValoresMes, 13> LeeValoresAno(int32_t ano, FilasCargadas* cargadas) {
    std::array<ValoresMes, 13> v{};
    if (cargadas) {
        *cargadas = FilasCargadas("UF", "AnoMes");
        // The range ano*100 to ano*100+99 covers every yyyymm key of the year.
        cargadas->Toma("AnoMes >= ? AND AnoMes <= ?", {DbValue(ano * 100), DbValue(ano * 100 + 99)});
    }
    for (Consulta q("SELECT AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct FROM UF"
                    " WHERE AnoMes >= ? AND AnoMes <= ? ORDER BY AnoMes",
                    {DbValue(ano * 100), DbValue(ano * 100 + 99)});
         !q.Eof(); q.MoveNext()) {
        for (int32_t m = 1; m <= 12; ++m) {
            // A row is placed by its LastDia, not by AnoMes: it goes to the month whose last day
            // it matches, and a row matching none is skipped. Entry 0 stays unused.
            if (q.Lng("LastDia") != UltimoDiaMes(ano, m)) continue;
            ValoresMes& x = v[static_cast<size_t>(m)];
            x.guardado = true;
            x.uf = Opcional(q, "ValorUF");
            x.utm = Opcional(q, "ValorUTM");
            x.imm = Opcional(q, "IMM");
            x.imm18 = Opcional(q, "IMM18");
            x.factor = Opcional(q, "FactorAct");
            if (cargadas) cargadas->Nombra(q.Lng("AnoMes"), NombreMes(q.Lng("AnoMes")));
            break;
        }
    }
    return v;
}

double ValorAnteriorUF(int32_t anoMes, CampoUF campo) {
    const std::string c = ColumnaUF(campo);
    // Takes the latest month before anoMes with a positive value in that column; 0 when there is
    // none.
    Consulta q("SELECT " + c + " as V FROM UF WHERE AnoMes < ? AND " + c + " > 0 ORDER BY AnoMes DESC",
               {DbValue(anoMes)});
    return q.Eof() ? 0 : q.Dbl("V");
}

bool VariaMasDe20(int32_t anoMes, CampoUF campo, double valor, double& anterior) {
    anterior = ValorAnteriorUF(anoMes, campo);
    // Relative change from the previous value: with anterior 100, a value of 121 gives 0.21 and is
    // flagged, while 120 gives exactly 0.2 and is not. With no previous value nothing is flagged
    // and no division happens.
    return anterior > 0 && std::fabs(valor - anterior) / anterior > 0.2;
}

// The caps are given per UF by TopeImpAFP and TopeImpAFC and turned into pesos with the month's
// UF.
double TopeAfpPesos(int32_t anoMes, double uf) { return uf * TopeImpAFP(anoMes, 0); }
double TopeAfcPesos(int32_t anoMes, double uf) { return uf * TopeImpAFC(anoMes); }

PermisoObtener PuedeObtenerMes(const PayrollContext& ctx, int32_t ano, int32_t mes, int32_t hoy) {
    // Any month other than the company's open one needs PrivMesCerrado.
    if (ano * 100 + mes != ctx.empresa.AnoMes && !TienePriv(ctx, PrivMesCerrado)) return PermisoObtener::SinPrivilegio;
    // A month's values are published near its start: the next month can be
    // asked for from about the 11th of this one.
    if (hoy + 30 < DateSerialVb(ano, mes, 10)) return PermisoObtener::MesNoTerminado;
    // A month passes once its 10th is at most 30 days after hoy, so every earlier month passes the
    // date test.
    return PermisoObtener::Si;
}

ValoresObtenidos ObtieneValoresMes(FuenteValoresLegales& fuente, int32_t ano, int32_t mes) {
    ValoresObtenidos r;
    const SilencioLecturas callar;
    std::vector<EstadoLectura> fallas;
    // The returned failures are dropped, so only those of this fetch reach cuenta.
    TomaFallasLectura();
    // The reasons of a value finally obtained (the tax authority's page
    // after the service failed) are not told.
    auto cuenta = [&](bool obtenido, const char* valor) {
        // Takes the failures since the last call; they are dropped when the value was obtained,
        // and when it was not but none was recorded, one saying the value was not found is added
        // so the clerk still hears of it.
        std::vector<EstadoLectura> f = TomaFallasLectura();
        if (obtenido) return;
        if (f.empty()) {
            EstadoLectura e;
            e.valor = valor;
            e.periodo = NombreMesAno(ano, mes);
            e.motivo = "no se encontró el valor";
            f.push_back(e);
        }
        fallas.insert(fallas.end(), f.begin(), f.end());
    };
    r.utm = fuente.WsParam("UTM", ano, mes);
    // The negated test also catches NaN. As a fallback, the UTM of mes is taken from the year's
    // table only when that month is marked OK.
    if (!(r.utm > 0)) {
        r.utm = 0;
        UtmMeses utm{};
        if (fuente.SiiUTM(ano, utm) == kSiiOk && utm[static_cast<size_t>(mes)].OkUTM)
            r.utm = utm[static_cast<size_t>(mes)].UTM;
    }
    cuenta(r.utm > 0, "la UTM");
    r.uf = fuente.WsParam("UF", ano, mes);
    if (!(r.uf > 0)) {
        r.uf = 0;
        UfDias dias{};
        // The month's UF is the one of its last day, indexed by the number of days in the month.
        const size_t ultimo = static_cast<size_t>(DaysInMonth(ano, mes));
        if (fuente.SiiUF(ano * 100 + mes, dias) == kSiiOk && dias[ultimo].Ok) r.uf = dias[ultimo].Valor;
    }
    cuenta(r.uf > 0, "la UF");
    // The minimum incomes are asked for the 10th of the month and fill imm and imm18 directly;
    // rentas tells whether they were obtained.
    r.rentas = fuente.RentasMin(static_cast<int32_t>(DateSerialVb(ano, mes, 10)), r.imm, r.imm18,
                                "\r\nPuede ingresarlos directamente.");
    cuenta(r.rentas, "las rentas mínimas imponibles");
    if (!fallas.empty()) r.noObtenidos = TextoFallasLectura(fallas) + "\r\nPuede ingresarlos directamente.";
    return r;
}

FactoresObtenidos ObtieneFactoresAno(FuenteValoresLegales& fuente, int32_t ano) {
    FactoresObtenidos r;
    FactoresMes f{};
    r.codigo = fuente.SiiFactores(ano, f);
    // On any other code no factor is filled, and the code tells why.
    if (r.codigo != kSiiOk) return r;
    // December's factor is published later than November's; until then it
    // is 1 (no correction).
    if (!f[12].Ok && f[11].Ok) {
        f[12].Factor = 1;
        f[12].Ok = true;
    }
    // Only months marked OK get a factor; the rest keep r.factor's default.
    for (size_t m = 1; m <= 12; ++m)
        if (f[m].Ok) r.factor[m] = f[m].Factor;
    return r;
}

FallaFila ValidaValoresMes(const std::vector<FilaValoresMes>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaValoresMes& f = filas[i];
        // Only marked rows are tested; the first whose factor's magnitude exceeds kMaxFactorAct is
        // refused, its warning shown at once and pointing at column 5 of that row.
        if (f.estado == 0 || std::fabs(f.factor) <= kMaxFactorAct) continue;
        FallaFila r{static_cast<int32_t>(i), 5, "Factor inválido para " + f.dia + "\r\nTípicamente son valores cercanos a uno."};
        Informa({TipoAviso::Advertencia, r.mensaje});
        return r;
    }
    return {};
}

GrabacionTabla GrabaValoresMes(PayrollContext& ctx, const std::vector<FilaValoresMes>& filas,
                               FilasCargadas* cargadas) {
    GrabacionTabla g;
    // An invalid factor returns with ok false and no error text, because the warning has already
    // been shown.
    if (!ValidaValoresMes(filas).Ok()) return g;
    // The save is on its way from the look for the results it makes stale
    // and the brackets it reads.
    GuardadoEnCurso enCurso(DbSession.Db);

    // The questions come before anything is written.
    std::vector<ResultadosMes> borrar;
    // With separate company files, no month's results are offered for removal here.
    if (!EmprSeparadas) {
        for (const FilaValoresMes& f : filas) {
            if (f.estado == 0 || !f.cambiado) continue;
            const ResultadosMes r{f.anoMes, FiltroResultados::Mes, {}};
            // Every question is asked before the transaction opens, so no answer is awaited while
            // it is open.
            if (DecideBorrarResultados(ctx, r)) borrar.push_back(r);
        }
    }
    // The family-allowance brackets of a month whose values changed come
    // from the web or, if the clerk takes it, from the minimum income the
    // row will hold: fetched (and asked about) now, stored with the values.
    std::vector<std::pair<int32_t, TramosAFObtenidos>> tramos;
    for (const FilaValoresMes& f : filas) {
        if (f.estado == 0 || !f.cambiado) continue;
        // The row's typed minimum income is handed over for the estimate; a negative fuente means
        // no brackets are stored for that month.
        TramosAFObtenidos o = LeeTramosAFObtenidos(ctx, f.anoMes, static_cast<int32_t>(f.imm));
        if (o.fuente >= 0) tramos.emplace_back(f.anoMes, o);
    }

    PendientesDelLiq pendientes;
    // Changed rows are keyed by AnoMes, the key cargadas took.
    std::vector<int64_t> claves;
    for (const FilaValoresMes& f : filas)
        if (f.estado == 'U') claves.push_back(f.anoMes);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves);
        for (const FilaValoresMes& f : filas)
            if (f.estado == 'I') t.CompruebaNueva("AnoMes=?", {DbValue(f.anoMes)}, NombreMes(f.anoMes));
        for (const FilaValoresMes& f : filas) {
            if (f.estado == 0) continue;
            if (f.estado == 'I') {
                t.Escribe("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {DbValue(f.anoMes), DbValue(f.uf), DbValue(f.lastDia), DbValue(f.utm), DbValue(f.imm),
                           DbValue(f.imm18), DbValue(f.factor)});
            } else {
                // Changed rows are matched by LastDia, not by AnoMes.
                t.Escribe("UPDATE UF SET ValorUF=?, ValorUTM=?, IMM=?, IMM18=?, FactorAct=? WHERE LastDia=?",
                          {DbValue(f.uf), DbValue(f.utm), DbValue(f.imm), DbValue(f.imm18), DbValue(f.factor),
                           DbValue(f.lastDia)});
            }
            // Without a UTM the month's brackets stay as they are.
            if (f.cambiado && f.utm > 0 && !UpdImpuestos(f.anoMes, f.utm))
                throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        // Within the transaction the values and tax brackets come first, then the family-allowance
        // brackets, then the removal of results.
        for (const auto& [anoMes, o] : tramos) GrabaTramosAFObtenidos(anoMes, o);
        for (const ResultadosMes& r : borrar)
            g.resultadosBorrados += BorraResultados(ctx, "Valores mensuales", r, pendientes);
        t.Commit();
        // The save is marked finished only after its commit.
        enCurso.Termina();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        g.resultadosBorrados = 0;
        // resultadosBorrados was reset above, so a failed transaction's removals are not reported.
        const std::optional<std::string> porque = CausaFallaGrabacion(avisa, e);
        if (!porque) throw;
        g.error = *porque;
        return g;
    }
    // Pending notices are published only after a successful commit.
    pendientes.Publica();
    g.ok = true;
    // For each changed row, its brackets' notices come before the call to recalculate its month; a
    // row with no fetched brackets gets only the latter.
    for (const FilaValoresMes& f : filas) {
        if (f.estado == 0 || !f.cambiado) continue;
        for (const auto& [anoMes, o] : tramos)
            if (anoMes == f.anoMes) AvisaTramosAFObtenidos(anoMes, o);
        AvisoRecalcularMes(ctx, f.anoMes);
    }
    return g;
}

}  // namespace qsr
