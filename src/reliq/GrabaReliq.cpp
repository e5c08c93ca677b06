// Checks and save of the re-liquidation grid (see GrabaReliq.h).
#include "reliq/GrabaReliq.h"

#include <utility>
#include <vector>

#include "app/Cambios.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/DelLiq.h"
#include "payroll/EmpresaMant.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/PayrollContext.h"
#include "reliq/ListaReliq.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

std::string Celda(const GridModel& g, int32_t r, int32_t c) { return g.TextMatrix(r, c); }
int32_t Entero(const GridModel& g, int32_t r, int32_t c) { return CLngVb(Val(g.TextMatrix(r, c))); }
// A shown amount read back as the number it shows (an empty cell is 0).
DbValue Monto(const GridModel& g, int32_t r, int32_t c) { return DbValue(ValDbl(g.TextMatrix(r, c))); }

// A statement that failed: its cause is kept by the save's GuardadoQueAvisa.
struct FallaSentencia {};

void Ejecuta(GrabacionVigilada& t, const std::string& sql, const DbParams& p, int32_t minimo) {
    if (t.Ejecuta(sql, p, true) < minimo) throw FallaSentencia{};
}

bool Falla(GridModel& g, int32_t r, int32_t c, const char* aviso) {
    Informa({TipoAviso::Advertencia, aviso});
    GridSelRange(g, r, c);
    return false;
}

}  // namespace

bool ValidaReliqGrid(GridModel& grid, int32_t anoMesPago) {
    const int32_t minimo = MesMinimoReliq(anoMesPago);
    for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) {
        if (TrimBlanks(Celda(grid, r, kRqEmpleado)).empty() || Celda(grid, r, kRqEstado) == "D") continue;
        if (TrimBlanks(Celda(grid, r, kRqDescrip)).empty())
            return Falla(grid, r, kRqDescrip, "Debe ingresar una descripción");
        if (ValDbl(Celda(grid, r, kRqMonto)) <= 0) return Falla(grid, r, kRqMonto, "Debe ingresar un monto.");
        if (TrimBlanks(Celda(grid, r, kRqDesde)).empty())
            return Falla(grid, r, kRqDesde, "Falta ingresar el mes de inicio (mm/aaaa).");
        if (TrimBlanks(Celda(grid, r, kRqHasta)).empty())
            return Falla(grid, r, kRqHasta, "Falta ingresar el mes de término (mm/aaaa).");
        const int32_t inicio = Entero(grid, r, kRqInicio);
        const int32_t termino = Entero(grid, r, kRqTermino);
        if (inicio < minimo) return Falla(grid, r, kRqDesde, "El mes de inicio es muy antiguo.");
        if (inicio > termino) return Falla(grid, r, kRqHasta, "El mes de término es anterior al inicio.");
        if (termino > anoMesPago)
            return Falla(grid, r, kRqHasta, "El mes de término no puede ser posterior al mes de pago.");
    }
    return true;
}

bool SaveReliqGrid(PayrollContext& ctx, GridModel& grid, int32_t anoMesPago, const std::string& origen, bool bMsg,
                   FilasCargadas* cargadas, const CargaGuardados& carga) {
    if (!ValidaReliqGrid(grid, anoMesPago)) return false;
    const DbValue empresa(ctx.empresa.idEmpresa);
    // Told once the save is stored: a notice of a save rolled back would be
    // false.
    std::vector<Aviso> avisos;
    PendientesDelLiq registros;  // the invalidations' log lines, likewise
    std::vector<std::pair<int32_t, int64_t>> nuevas;  // grid row, key given
    bool guardo = false;
    // The stored rows the save updates or deletes, as the grid loaded them.
    std::vector<int64_t> vigiladas;
    for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) {
        const std::string estado = Celda(grid, r, kRqEstado);
        if ((estado == "U" || estado == "D") && !TrimBlanks(Celda(grid, r, kRqEmpleado)).empty() &&
            Entero(grid, r, kRqIdReliq) > 0)
            vigiladas.push_back(Entero(grid, r, kRqIdReliq));
    }
    std::vector<int32_t> empleados;  // those whose rows the save reaches
    // The save tells its own failure, with its cause, in one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, vigiladas);
        for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r) {
            const std::string estado = Celda(grid, r, kRqEstado);
            const std::string nombre = Celda(grid, r, kRqEmpleado);
            if (estado.empty() || TrimBlanks(nombre).empty()) continue;
            const int32_t idEmpl = Entero(grid, r, kRqIdEmpl);
            const int32_t ano = Entero(grid, r, kRqInicio) / 100;
            const int32_t cert = GenNumCert(ctx, idEmpl, ano, false);
            if (cert > 0)
                avisos.push_back({TipoAviso::Informacion, "Esta re-liquidación afecta el certificado n° " +
                                                              std::to_string(cert) + " del año " +
                                                              std::to_string(ano) + " de " + nombre +
                                                              "\r\nDebería volver a emitirlo."});

            // The results as the row shows them: emptied by a change (so the
            // row counts as not calculated), kept by an edit of the
            // description alone.  An empty Caja difference stays NULL, the
            // mark of a row whose calculation must be made again.
            const std::string ccaf = TrimBlanks(Celda(grid, r, kRqDifCcaf));
            const DbValue difCcaf = ccaf.empty() ? DbValue::Null() : Monto(grid, r, kRqDifCcaf);
            const DbParams fila{DbValue(ValDbl(Celda(grid, r, kRqMonto))),
                                DbValue(Entero(grid, r, kRqImpTrib)),
                                DbValue(idEmpl),
                                empresa,
                                DbValue(Entero(grid, r, kRqInicio)),
                                DbValue(Entero(grid, r, kRqTermino)),
                                DbValue(anoMesPago),
                                DbValue(TrimBlanks(Celda(grid, r, kRqDescrip))),
                                Monto(grid, r, kRqUtmMes),
                                Monto(grid, r, kRqFijoMes),
                                Monto(grid, r, kRqDifImpto),
                                Monto(grid, r, kRqDifAfp),
                                DbValue(ValDbl(Celda(grid, r, kRqDifSalud)) + ValDbl(ccaf)),
                                difCcaf,
                                Monto(grid, r, kRqSaldo)};
            const int32_t idReliq = Entero(grid, r, kRqIdReliq);
            if (estado == "I") {
                // Inserted whole, its key read back: no half-made row can be
                // left behind.
                const int64_t id = t.Inserta(
                    "INSERT INTO Reliquidacion (Monto, ImpTrib, IdEmpl, IdEmpresa, AnoMesInicio, AnoMesTermino,"
                    " AnoMes, Descrip, UTMsMes, FijoMes, DifImpuesto, DifAFP, DifIsapre, DifCCAF, Saldo)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    "IdReliq", fila);
                if (id <= 0) throw FallaSentencia{};
                nuevas.emplace_back(r, id);
            } else if (estado == "U") {
                DbParams p = fila;
                p.emplace_back(idReliq);
                p.push_back(empresa);
                Ejecuta(t, "UPDATE Reliquidacion SET Monto=?, ImpTrib=?, IdEmpl=?, IdEmpresa=?, AnoMesInicio=?,"
                           " AnoMesTermino=?, AnoMes=?, Descrip=?, UTMsMes=?, FijoMes=?, DifImpuesto=?, DifAFP=?,"
                           " DifIsapre=?, DifCCAF=?, Saldo=? WHERE IdReliq=? And IdEmpresa=?",
                           p, 0);
            } else if (estado == "D" && idReliq > 0) {
                const DbParams clave{DbValue(idReliq), DbValue(idEmpl), empresa};
                const std::string donde = " WHERE idReliq=? And idEmpl=? And idEmpresa=?";
                Ejecuta(t, DeleteJoinSql(DbSession.Dialect, "DetReliq", donde), clave, 0);
                Ejecuta(t, DeleteJoinSql(DbSession.Dialect, "Reliquidacion", donde), clave, 0);
            }
            // Whatever the row's state, the employee's payment month is to be
            // computed again before its payslip is issued.
            const ResultadoDelLiq borrado = DelLiqEmpl(ctx, origen, ctx.empresa.idEmpresa, idEmpl, anoMesPago, nombre,
                                                       {.pideRecalculo = true});
            if (!borrado.ok) throw FallaSentencia{};
            empleados.push_back(idEmpl);
            registros.Agrega(borrado);
            if (bMsg && !borrado.aviso.empty()) avisos.push_back({TipoAviso::Advertencia, borrado.aviso});
            guardo = true;
        }
        // The removal of the payment month's results resets the Caja
        // difference of the employee's re-liquidations that cover it, the
        // rows just written and others the window shows.
        if (cargadas) {
            for (const auto& n : nuevas) vigiladas.push_back(n.second);
            for (int64_t c : cargadas->ClavesDe(empleados)) vigiladas.push_back(c);
            t.Releer(vigiladas);
        }
        t.Commit();
    } catch (const FilaCambiada& e) {
        for (int32_t r = kFilaDatosReliq; r < grid.Rows(); ++r)
            if (Entero(grid, r, kRqIdReliq) == e.Clave()) GridSelRange(grid, r, kRqDescrip);
        InformaFilaCambiada(
            "No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.\r\n\r\n" + std::string(e.what()),
            carga);
        return false;
    } catch (const FallaSentencia&) {
        Informa({TipoAviso::Advertencia,
                 "No se pudieron grabar las reliquidaciones; no se guardó ningún cambio." +
                     (avisa.Callo() ? "\r\n\r\n" + avisa.Frase()
                                    : DbSession.LastErr != 0 ? "\r\n\r\n" + FraseFalla(DbSession.LastErr, DbSession.LastErrText)
                                                             : std::string())});
        return false;
    } catch (const std::exception& e) {
        Informa({TipoAviso::Advertencia,
                 MensajeFallaGrabacion(e, "No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.\r\n" +
                                              std::string(e.what()))});
        return false;
    }
    for (const auto& [r, id] : nuevas) {
        grid.SetTextMatrix(r, kRqIdReliq, std::to_string(id));
        grid.SetTextMatrix(r, kRqEstado, "U");
    }
    registros.Publica();
    for (const Aviso& a : avisos) Informa(a);
    if (guardo) AnunciaCambio(Cambio::Reliquidaciones);
    return true;
}

}  // namespace qsr
