// The four movement files (see ImportMov.h).
#include "exchange/ImportMov.h"

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "monthly/Anticipos.h"
#include "monthly/Bonos.h"
#include "monthly/DescuentosMes.h"
#include "monthly/Prestamos.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

// Maximum description length, as LargoTexto counts it.
constexpr int32_t kLargoDescrip = 50;

// Inclusive bounds for a coded column.
struct Rango {
    int32_t min = 0;
    int32_t max = 0;
};

// A coded column: required, a plain number, rounded half to even, in range.
std::string Codigo(const LineaImport& li, int32_t k, Rango rg, int32_t& valor) {
    // Any result but Ok fails here, so an empty required column gets the same "must be numeric"
    // message as a bad one. An empty return string means the value is read and within [min, max].
    if (LeeEntero(li.Campo(size_t(k)), valor) != Leido::Ok) return ErrColumna(k, "valor debe ser numérico.");
    if (valor < rg.min || valor > rg.max)
        return ErrColumna(k, "valor inválido. (rango [" + std::to_string(rg.min) + ", " + std::to_string(rg.max) +
                                 "] )");
    return std::string();
}

}  // namespace

ResultadoLectura ImportMovFile(EntornoImport& env, const std::string& kind, const std::string& ruta, int32_t anoMes,
                               bool reemplazar) {
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    const int32_t diasMes = DiasDelMes(anoMes);
    OpcionesLectura op;
    op.tipo = kind;
    op.cabeceraLinea1 = true;
    op.mensajesMov = true;
    op.saltaRutVacio = false;
    op.limiteErrores = 51;
    op.tablaReemplazo = kind;
    op.reemplazar = reemplazar;
    // The lambda is called once per line. It returns either an error or the one insert statement
    // for the kind.
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const std::string& descrip = li.Campo(2);
        double monto = 0;
        // The amount is checked before the description's length, so a line with both faults
        // reports column 3.
        if (!LeeNumeroPlano(li.Campo(3), monto)) {
            p.error = ErrColumna(3, "Monto, tiene un valor no numérico. No debe tener separador de miles y debe usar "
                                    "el punto como decimal.");
            return p;
        }
        if (LargoTexto(descrip) > kLargoDescrip) {
            p.error = ErrColumna(2, "la descripción no puede tener más de " + std::to_string(kLargoDescrip) +
                                        " caracteres.");
            return p;
        }
        if (kind == "Bonos") {
            LineaBono b;
            b.idEmpl = li.idEmpl;
            b.Descrip = descrip;
            b.Monto = monto;
            int32_t cuota = 0;
            // Each call both fills its field and stores its message in p.error. The first failing
            // column stops the chain and is the one reported. When all pass, p.error holds the
            // last empty result. Columns 4 to 11 are checked in order.
            if (!(p.error = Codigo(li, 4, {1, 4}, b.Imponible)).empty() ||
                !(p.error = Codigo(li, 5, {2, 4}, b.TipoValor)).empty() ||
                !(p.error = Codigo(li, 6, {0, 1}, b.SemCorrida)).empty() ||
                !(p.error = Codigo(li, 7, {0, 1}, b.Gratif)).empty() ||
                !(p.error = Codigo(li, 8, {0, 1}, b.HExtra)).empty() ||
                !(p.error = Codigo(li, 9, {0, 1}, b.Proporc)).empty() ||
                !(p.error = Codigo(li, 10, {2101, 2499}, b.CodLRE)).empty() ||
                !(p.error = Codigo(li, 11, {0, 99}, cuota)).empty())
                return p;
            // The instalment is read into an int32_t local and then assigned to the bonus.
            b.Cuota = cuota;
            p.sentencias.push_back(InsertaBono(idEmpresa, anoMes, b));
        } else if (kind == "Anticipos") {
            FilaAnticipo a;
            a.idEmpl = li.idEmpl;
            a.Descrip = descrip;
            a.Monto = monto;
            // The day of the advance must fall in the month. In a 30-day month, 31 is refused with
            // the range [1, 30].
            if (!(p.error = Codigo(li, 4, {1, diasMes}, a.Dia)).empty()) return p;
            p.sentencias.push_back(InsertaAnticipo(idEmpresa, anoMes, a));
        } else if (kind == "Descuentos") {
            FilaDescuento d;
            d.idEmpl = li.idEmpl;
            d.Descrip = descrip;
            d.Monto = monto;
            int32_t lre = 0;
            // The LRE code goes through a local and is then assigned to the deduction.
            if (!(p.error = Codigo(li, 4, {2, 3}, d.TipoValor)).empty() ||
                !(p.error = Codigo(li, 5, {3101, 3199}, lre)).empty())
                return p;
            d.CodLRE = lre;
            p.sentencias.push_back(InsertaDescuento(idEmpresa, anoMes, d));
        } else {
            FilaPrestamo f;
            f.idEmpl = li.idEmpl;
            f.anoMes = anoMes;
            f.Descrip = descrip;
            f.Monto = monto;
            // The number of instalments and the current instalment are each checked on their own
            // against [1, 48].
            if (!(p.error = Codigo(li, 4, {1, 48}, f.NCuotas)).empty() ||
                !(p.error = Codigo(li, 5, {1, 48}, f.CuotaActual)).empty() ||
                !(p.error = Codigo(li, 6, {2, 3}, f.TipoValor)).empty())
                return p;
            p.sentencias.push_back(InsertaPrestamo(idEmpresa, f));
        }
        return p;
    };
    // For an unknown kind, a default ResultadoLectura comes back and no file is opened.
    if (kind != "Bonos" && kind != "Anticipos" && kind != "Descuentos" && kind != "Prestamos") return {};
    return LeeArchivoImport(env, op, ruta, anoMes, procesa);
}

Aviso MensajeCierreMov(const EntornoImport& env, const std::string& kind, const ResultadoLectura& r) {
    // Any error line gives the warning, even when other lines were imported. importados below 0
    // stands for the file not being read.
    if (r.errores > 0 || r.importados < 0)
        return {TipoAviso::Advertencia, "Problemas al importar los " + kind + " por error en los datos.\r\n" +
                                            "Revise el archivo de errores ubicado en " + CarpetaLogImport(env) +
                                            ", corrija los datos y vuelva a importar."};
    return {TipoAviso::Informacion, "La importación de " + kind + " fue realizada con éxito."};
}

}  // namespace qsr
