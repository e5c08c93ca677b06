// The bank-account file (see ImportFichas.h): the bank by its SBIF code,
// the kind (Corriente or Vista) and the number as typed, so leading zeros
// stay.  The last line of an employee wins.
#include <cctype>
#include <cmath>
#include <filesystem>

#include "common/Numbers.h"
#include "db/DbSession.h"
#include "exchange/ImportFichas.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

ResultadoLectura ImportCuentas(EntornoImport& env, const std::string& ruta) {
    // With no path given, the file is Cuentas.txt inside the import folder of the context.
    const std::string archivo =
        ruta.empty() ? (std::filesystem::path(CarpetaImport(env.ctx)) / "Cuentas.txt").string() : ruta;
    const int32_t idEmpresa = env.ctx.empresa.idEmpresa;
    OpcionesLectura op;
    op.tipo = "Cuentas";
    // The bank data is a column set on Empleados, not a monthly table. So the reader gets month 0
    // at the call below, and these flags are turned off.
    op.revisaCCosto = false;
    op.invalidaMes = false;
    op.largoMinRut = 3;
    op.mensajeNoExiste = " no existe o no está vigente en la empresa actual.";
    const auto procesa = [&](const LineaImport& li) {
        PlanLinea p;
        const std::string& codigo = li.Campo(2);
        double d = 0;
        // The code is rounded to the nearest whole number. Text that is not a number becomes 0 and
        // fails the range check. For example "12.4" gives 12, "abc" gives 0 (refused) and "1000"
        // is refused.
        const double cod = LeeNumeroPlano(codigo, d) ? std::nearbyint(d) : 0;
        if (!(cod >= 1 && cod <= 999)) {
            p.error = ": El código '" + codigo + "' no es válida.";
            return p;
        }
        int32_t idBanco = 0;
        {
            // No matching bank leaves idBanco at 0, which the next check refuses.
            Consulta q("SELECT idBanco FROM Bancos WHERE CodSBIF=?", {DbValue(static_cast<int32_t>(cod))});
            if (!q.Eof()) idBanco = q.Lng("idBanco");
        }
        if (idBanco <= 0) {
            p.error = ": El código SBIF '" + codigo + "' no está registrado en la lista de bancos.";
            return p;
        }
        const std::string& tipo = li.Campo(3);
        // Only the first letter counts, in any case. "vista" gives 'V', "Cte" gives 'C', and an
        // empty column gives ' ', which is refused.
        const char c = tipo.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(tipo[0])));
        if (c != 'C' && c != 'V') {
            p.error = ": El tipo '" + tipo + "' no es válido, puede ser Corriente o Vista.";
            return p;
        }
        const std::string& cuenta = li.Campo(4);
        // The parsed value in d is only a check and is thrown away. What is stored is the cuenta
        // text itself.
        if (!LeeNumeroPlano(cuenta, d)) {
            p.error = ": El número de cuenta '" + cuenta + "' no es numérico.";
            return p;
        }
        SentenciaGrilla s;
        s.sql = "UPDATE Empleados SET idBanco=?, TipoCta=?, NroCta=? WHERE idEmpresa=? And idEmpl=?";
        // TipoCta is stored as 1 for 'C' and 2 for 'V'. The WHERE clause holds the update to this
        // company's employee.
        s.params = {DbValue(idBanco), DbValue(c == 'C' ? 1 : 2), DbValue(cuenta), DbValue(idEmpresa),
                    DbValue(li.idEmpl)};
        p.sentencias.push_back(std::move(s));
        // errorEscritura is the message the reader reports if the UPDATE fails. The note below
        // records a successful change.
        p.errorEscritura = ": RUT " + li.rut + ": no se pudo actualizar los datos de su cuenta bancaria.";
        p.notas.push_back(": RUT " + li.rut + ": se actualizan datos de su cuenta bancaria.");
        return p;
    };
    ResultadoLectura r = LeeArchivoImport(env, op, archivo, 0, procesa);
    // The closing notice is only set when the reader finished the file. Its kind depends only on
    // whether any line was refused.
    if (r.completo) {
        r.aviso = r.errores == 0 ? Aviso{TipoAviso::Informacion, "La importación de Cuentas fue realizada con éxito."}
                                 : Aviso{TipoAviso::Advertencia,
                                         "Problemas al importar las Cuentas por error en los datos.\r\n"
                                         "Los registros con errores no fueron importados."};
    }
    return r;
}

}  // namespace qsr
