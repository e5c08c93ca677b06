// The month's run of the electronic payroll book (see CalcLreRows.h).
#include "filings/lre/CalcLreRows.h"

#include <exception>
#include <set>
#include <string>

#include "common/CajasDiferidas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "filings/lre/LreColumnas.h"
#include "filings/lre/LreConsultas.h"
#include "filings/lre/LreFilas.h"
#include "payroll/CargaAhorros.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

constexpr const char* kMsgRolPrivado =
    "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.";
constexpr const char* kMsgCCostos =
    "Hay empleados de centros de costo no asignados al usuario que no serán incluidos en el archivo.";
// The grid grows by this many rows at a time, and progress is told as often.
constexpr int32_t kPasoFilas = 10;

void CopiaFila(GridModel& grid, int32_t r, const FilaLre& fila) {
    for (int32_t c = 0; c < kLreNumCols; ++c) {
        const std::string& t = fila.Celda(c);
        if (!t.empty()) grid.SetTextMatrix(r, c, t);
    }
}

// The cost centres the user is limited to; empty for every one.
std::set<int64_t> CentrosPermitidos(const PayrollContext& ctx) {
    std::set<int64_t> ids;
    const std::string lista = ListaCCostosUsuario(ctx.usuario.CCostos);
    size_t p = 0;
    while (p < lista.size()) {
        size_t q = lista.find(',', p);
        if (q == std::string::npos) q = lista.size();
        ids.insert(std::stoll(lista.substr(p, q - p)));
        p = q + 1;
    }
    return ids;
}

// Where the book's boxes held while its snapshot is open (CajasDiferidas)
// go once it is over: a notice to the result, in order, for the window to
// show; a question to the clerk.
class DestinoLibro : public MsgSink {
public:
    explicit DestinoLibro(std::vector<Aviso>& avisos) : avisos_(avisos), clerk_(GetMsgSink()) {}
    DestinoLibro(const DestinoLibro&) = delete;
    DestinoLibro& operator=(const DestinoLibro&) = delete;

    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override {
        if ((estilo & 0xF) != vbOKOnly) {
            clerk_.Beep(estilo & 112);
            return clerk_.Show(texto, estilo);
        }
        avisos_.push_back({static_cast<TipoAviso>(estilo & 112), texto});
        return vbOK;
    }

private:
    std::vector<Aviso>& avisos_;
    MsgSink& clerk_;
};

void Termina(GridModel& grid) {
    GridAddRow(grid, 0);
    grid.SetTopRow(grid.FixedRows());
    grid.SetRedraw(true);
}

}  // namespace

std::string MensajeSinCodigoLre(const std::vector<std::string>& sinCodigo) {
    std::string msg = "No se generó el archivo del LRE: faltan los códigos de la Dirección del Trabajo de:\r\n";
    for (const std::string& i : sinCodigo) msg += "- " + i + "\r\n";
    return msg +
           "\r\nIngréselos en las listas de instituciones del menú Mantención (A.F.P., Isapres, Cajas de "
           "Compensación, Mutuales de Seguridad, Cajas ex Régimen) y vuelva a buscar.";
}

ResultadoLre CalcLreRows(PayrollContext& ctx, GridModel& grid, int32_t anoMes,
                         const std::function<void(int32_t filas)>& avance) {
    ResultadoLre res;
    const CodigosLre codigos = LeeCodigosLre(grid);
    grid.SetRedraw(false);
    grid.SetRows(grid.FixedRows());
    int32_t fila = grid.FixedRows();
    // No box waits on the clerk while the snapshot is open: a question met
    // is asked once it is over and the book read again with the answer.
    DestinoLibro destino(res.avisos);
    CajasDiferidas cajas(nullptr, destino);
    const auto lee = [&]() {
        grid.SetRows(grid.FixedRows());
        fila = grid.FixedRows();
        res.sinCodigo.clear();
        // One snapshot of the stored month for the whole book: every lookup
        // sees the same month even while another user saves, and the
        // database is not locked and unlocked for each of its statements.
        DbTransaction lectura(DbSession.Db, DbTransaction::Para::Leer);
        const MesLre mes = LeeMesLre(ctx, anoMes);
        const std::vector<EmpleadoLre> seleccion = LeeSeleccionLre(ctx, anoMes);
        const std::set<int64_t> centros = CentrosPermitidos(ctx);
        AvisosLre avisos;
        RegLiquidacion liq;
        FilaLre celdas;
        for (const EmpleadoLre& empl : seleccion) {
            cajas.Tema(empl.idEmpl);
            if (empl.rolPrivado && !ctx.usuario.RolPrivado) {
                if (!avisos.rolPrivado) Informa({TipoAviso::Informacion, kMsgRolPrivado});
                avisos.rolPrivado = true;
                continue;
            }
            // A user limited to some cost centres sees the salaries of those
            // alone, here as in every list.
            if (!centros.empty() && !centros.count(empl.idCCosto)) {
                if (!avisos.centrosCosto) Informa({TipoAviso::Informacion, kMsgCCostos});
                avisos.centrosCosto = true;
                continue;
            }
            if (fila >= grid.Rows()) grid.SetRows(fila + kPasoFilas);

            InitLiq(liq, 0);
            liq.idEmpl = empl.idEmpl;
            liq.AnoMes = anoMes;
            liq.RUT = 0;
            // The row is built from what the record holds even when the
            // load stopped short (the loader has said why).  The month's
            // savings as stored: a complete load of a contract in force has
            // read them already, and they must not be listed twice.
            const bool leida = LeeLiquidacion(ctx, liq, true);
            if (!(leida && liq.Vigente)) {
                liq.nAPV = 0;
                liq.nAPVC = 0;
                LoadAPV(ctx, liq, false);
            }

            const ConsultasLre cons = LeeConsultasLre(ctx, anoMes, empl, liq);
            CalcFilaLre(celdas, liq, mes, empl, cons, codigos, avisos);
            CopiaFila(grid, fila, celdas);

            if (avance && fila % kPasoFilas == 0) avance(fila - grid.FixedRows());
            ++fila;
        }
        // Rows read with an answer the clerk has not given are read again.
        if (cajas.HayNuevas()) return;
        lectura.Commit();
        res.sinCodigo = mes.sinCodigo;
        for (const std::string& i : avisos.sinCodigo) res.sinCodigo.push_back(i);
    };
    try {
        if (!cajas.Corre([&](bool) {
                lee();
                return false;
            }))
            res.error = "No se generó el LRE.";
    } catch (const std::exception& e) {
        res.error = "No se pudo generar el LRE: " + std::string(e.what());
    }
    if (!res.error.empty()) {
        // A partial book must not be exported or copied as if it were whole.
        cajas.Muestra();
        grid.SetRows(grid.FixedRows());
        Termina(grid);
        return res;
    }
    res.ok = true;
    res.filas = fila - grid.FixedRows();
    // Rows the last step of growth left unused are padding like the rest.
    Termina(grid);
    if (avance) avance(res.filas);
    return res;
}

}  // namespace qsr
