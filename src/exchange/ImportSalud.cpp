// The health-plan file (see ImportMes.h).  Fonasa is the insurer with id 1:
// its plan is 0 UF and it alone may carry an additional contribution; only
// an Isapre carries a GES amount.
#include <optional>

#include "common/Texto.h"
#include "db/DbSession.h"
#include "exchange/ImportMes.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Id of the Fonasa row in Isapres. Its plan must be 0, it alone may have an additional amount, and
// it may have no GES.
constexpr int32_t kFonasa = 1;
// Maximum length of the contract number in column 8, as LargoTexto counts it.
constexpr int32_t kLargoContrato = 16;

// A one- or two-digit text is a Previred code ("7" and "07" the same),
// anything else a name.  0 when the table has none.
int32_t BuscaIsapre(const std::string& texto, bool& esCodigo) {
    // Only one or two digits count as a code. "123" or "Banmédica" are looked up by name, with
    // exact text. The caller rejects empty text before this is reached.
    esCodigo = texto.size() <= 2 && AllDigits(texto);
    if (esCodigo) {
        // Pads to two digits. "7" gives "007".substr(1) = "07", and "07" gives "0007".substr(2) =
        // "07", so both find the same CodPrevired.
        const std::string cod = ("00" + texto).substr(texto.size());
        Consulta q("SELECT idIsapre FROM Isapres WHERE CodPrevired=?", {DbValue(cod)});
        return q.Eof() ? 0 : q.Lng("idIsapre");
    }
    Consulta q("SELECT idIsapre FROM Isapres WHERE Isapre=?", {DbValue(texto)});
    return q.Eof() ? 0 : q.Lng("idIsapre");
}

}  // namespace

ResultadoLectura ImportSalud(EntornoImport& env, int32_t anoMes, const std::string& ruta, bool reemplazar) {
    const std::string archivo = ruta.empty() ? ArchivoImport(env.ctx, "Salud", anoMes) : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    OpcionesLectura op;
    op.tipo = "Salud";
    op.textoCuenta = "Salud Importados: ";
    op.tablaReemplazo = "IsapreEmp";
    op.reemplazar = reemplazar;
    // A cache shared by every line of the run. A line whose insurer text equals the previous
    // line's reuses the id without a query. After a failed lookup, ultimoId stays at 0 or below,
    // so the next line queries again even for the same text.
    std::string ultimoTexto;
    int32_t ultimoId = 0;
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const std::string& isapre = li.Campo(2);
        if (isapre.empty()) {
            p.error = ": Falta la Isapre para el Rut " + li.rut + ".";
            return p;
        }
        if (isapre != ultimoTexto || ultimoId <= 0) {
            bool esCodigo = false;
            ultimoId = BuscaIsapre(isapre, esCodigo);
            ultimoTexto = isapre;
            if (ultimoId <= 0) {
                p.error = ": Falta agregar " + std::string(esCodigo ? "el código " : "") + "'" + isapre +
                          "' a la lista de Isapres del sistema.";
                return p;
            }
        }
        const bool fonasa = ultimoId == kFonasa;
        double plan = 0, adic = 0, ges = 0;
        // The plan is required. Empty text or a negative value both get the "missing" message, and
        // only unreadable text gets the numeric one.
        const Leido lp = LeeDecimal(li.Campo(3), plan);
        if (lp == Leido::Malo) {
            p.error = ErrColumna(3, "valor debe ser numérico.");
            return p;
        }
        if (lp == Leido::Vacio || plan < 0) {
            p.error = ": Falta el monto del valor del plan.";
            return p;
        }
        if (fonasa && plan > 0) {
            p.error = ": Para Fonasa el monto del plan debe ser cero.";
            return p;
        }
        // adic starts at 0 and an empty column is no error. Only unreadable text or a negative
        // value stops the line.
        if (LeeDecimal(li.Campo(4), adic) == Leido::Malo) {
            p.error = ErrColumna(4, "valor debe ser numérico.");
            return p;
        }
        if (adic < 0) {
            p.error = ": El monto adicional no puede ser negativo.";
            return p;
        }
        if (!fonasa && adic > 0) {
            p.error = ": Sólo Fonasa puede tener un adicional.";
            return p;
        }
        int32_t monAdic = 0;
        // The additional's type in column 5 is read only when there is an additional amount. It
        // must then be exactly 2 or 3. Without an amount, the column is ignored.
        if (adic > 0 && (LeeEntero(li.Campo(5), monAdic) != Leido::Ok || (monAdic != 2 && monAdic != 3))) {
            p.error = ": El tipo del adicional sólo puede ser 2 o 3.";
            return p;
        }
        if (LeeDecimal(li.Campo(6), ges) == Leido::Malo) {
            p.error = ErrColumna(6, "valor debe ser numérico.");
            return p;
        }
        if (ges < 0) {
            p.error = ": El monto del GES no puede ser negativo.";
            return p;
        }
        if (fonasa && ges > 0) {
            p.error = ": Sólo las isapres pueden tener GES.";
            return p;
        }
        int32_t monGes = 0;
        // Column 7 follows the same rule for the GES amount. It is required, as 2 or 3, only when
        // the GES amount is above 0.
        if (ges > 0 && (LeeEntero(li.Campo(7), monGes) != Leido::Ok || (monGes != 2 && monGes != 3))) {
            p.error = ": El tipo del monto del GES sólo puede ser 2 o 3.";
            return p;
        }
        const std::string& contrato = li.Campo(8);
        // A contract number longer than the limit refuses the line rather than being cut.
        if (LargoTexto(contrato) > kLargoContrato) {
            p.error = ErrColumna(8, "el número de contrato no puede tener más de " + std::to_string(kLargoContrato) +
                                        " caracteres.");
            return p;
        }
        SentenciaGrilla s;
        s.sql = "INSERT INTO IsapreEmp (AnoMes, idEmpresa, idEmpl, idIsapre, ValorUF, AdicSalud, monAdicSalud, Valor, "
                "TipoValor, NumContrato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // The plan always goes into ValorUF. A zero additional or GES amount, with its type, and
        // an empty contract are written as NULL rather than as 0 or "".
        s.params = {DbValue(anoMes),
                    DbValue(idEmpresa),
                    DbValue(li.idEmpl),
                    DbValue(ultimoId),
                    DbValue(plan),
                    adic > 0 ? DbValue(adic) : DbValue::Null(),
                    adic > 0 ? DbValue(monAdic) : DbValue::Null(),
                    ges > 0 ? DbValue(ges) : DbValue::Null(),
                    ges > 0 ? DbValue(monGes) : DbValue::Null(),
                    contrato.empty() ? DbValue::Null() : DbValue(contrato)};
        p.sentencias.push_back(std::move(s));
        // The text reported for this line if its INSERT is not accepted. It is worded for a plan
        // already on file for the employee and month.
        p.errorEscritura = ": Salud del Rut " + li.rut + " ya estaba definido, no se importa.";
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, anoMes, procesa);
    CierraLectura(env, r, "Salud", "Salud", false);
    return r;
}

}  // namespace qsr
