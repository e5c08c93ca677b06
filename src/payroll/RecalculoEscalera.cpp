// The ladder's month recalculation (see RecalculoEscalera.h).
#include "payroll/RecalculoEscalera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppState.h"
#include "app/EmpConfig.h"
#include "app/TablaOpciones.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "db/schema/UpgradeEmpr.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/GrabaResumen.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Points the session at the ladder's database while it lives: every query of
// the calculation and of the store runs on the session's database.
class SesionEn {
public:
    explicit SesionEn(const DbRef& db) : anterior_(DbSession.Db) { DbSession.Db = db; }
    ~SesionEn() { DbSession.Db = anterior_; }
    SesionEn(const SesionEn&) = delete;
    SesionEn& operator=(const SesionEn&) = delete;

private:
    DbRef anterior_;
};

// The company's options as its option rows hold them; an option without a
// row keeps the default its first opening would give it.  Only read: the
// opening of the company makes the missing rows.
EmpConfigRecord LeeOpciones(int32_t idEmpresa) {
    EmpConfigRecord cfg;
    bool hay31Lic = false;
    for (Consulta q("SELECT Tipo, Codigo, Valor FROM Param WHERE idEmpresa=?", DbParams{DbValue(idEmpresa)}); !q.Eof();
         q.MoveNext()) {
        const std::string tipo = q.Txt("Tipo");
        if (tipo == "CONFIG") {
            const OpcionDef* o = BuscaOpcion(tipo, q.Lng("Codigo"));
            if (!o) continue;
            if (o->byte) cfg.*o->byte = Val(q.Txt("Valor")) != 0 ? 1 : 0;
            if (o->texto) cfg.*o->texto = UnescapeText(q.Txt("Valor"));
            continue;
        }
        const OpcionDef* o = BuscaOpcion(tipo);
        // The header and signature rows only shape the payslip's print.
        if (!o || o->forma == FormaOpcion::Encabezado || o->forma == FormaOpcion::Firma) continue;
        PonCodigoOpcion(cfg, *o, q.Lng("Codigo"));
        if (tipo == "DIASMES31LIC") hay31Lic = true;
    }
    // The rules an opening applies between the 31-day-month options.
    if (!hay31Lic) cfg.DiasMes31Lic = cfg.DiasMes31;
    if (cfg.DiasMes31) cfg.DiasMesFin = true;
    return cfg;
}

// The company as an opening loads it, as far as the calculation reads it:
// its RUT and its working month (the earliest open one of its latest twelve,
// else the later of its own month and its last one).
void LeeEmpresa(EmpresaActualRecord& e, int32_t idEmpresa) {
    e.idEmpresa = idEmpresa;
    e.AnoMes = MesAbiertoEmpresa(idEmpresa);
    Consulta q("SELECT Rut, AnoMes FROM Empresas WHERE idEmpresa=?", DbParams{DbValue(idEmpresa)});
    if (q.Eof()) return;
    e.Rut = CLngVb(Val(q.Txt("Rut")));
    if (e.AnoMes > 0) return;
    Consulta m("SELECT Max(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=?", DbParams{DbValue(idEmpresa)});
    e.AnoMes = std::max(q.Lng("AnoMes"), m.Eof() ? 0 : m.Lng("Mes"));
}

}  // namespace

void RecalculaMesEscalera(const DbRef& db, int32_t idEmpresa, int32_t anoMes, int32_t idEmpl) {
    SesionEn sesion(db);
    LogDeEmpresa log(idEmpresa);
    // A context of its own: the program's open company, its options and the
    // month parameters it keeps are not those of this company.
    PayrollContext ctx;
    try {
        LeeEmpresa(ctx.empresa, idEmpresa);
        ctx.opciones = LeeOpciones(idEmpresa);
    } catch (const QsrError& e) {
        // As a month whose calculation fails: left as it was, and the
        // ladder goes on with the next one.
        WriteLog("RecalculaMesEscalera: " + std::string(e.what()) + " (idEmpl " + std::to_string(idEmpl) + ", " +
                 std::to_string(anoMes) + ")");
        return;
    }
    ctx.FechaDb = static_cast<int32_t>(std::floor(DbNow(db)));

    RegLiquidacion liq;
    liq.idEmpl = idEmpl;
    liq.AnoMes = anoMes;
    liq.bGrabar = true;
    if (CalcLiquidacion(ctx, liq, 0, true, false, false) && liq.ValNoTrab21227 != 0) GrabaResumen(ctx, liq);
}

void InstalaRecalculoEscalera() { SetMonthRecalc(RecalculaMesEscalera); }

}  // namespace qsr
