// The list of Cajas de Compensación (see Cajas.h).
#include "params/Cajas.h"

#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"

namespace qsr {

std::string SqlListaCajas() { return "SELECT Caja, CodPrevired, CodDT, idCaja FROM Cajas ORDER BY Caja, idCaja"; }

bool PuedeEditarCajas(const PayrollContext& ctx) { return TienePriv(ctx, PrivDatosBasicos); }

bool GrabaCajas(const PayrollContext& ctx, const DbRef& db, const std::vector<FilaCaja>& filas) {
    if (!PuedeEditarCajas(ctx)) return false;
    try {
        DbTransaction t(db);
        for (const FilaCaja& f : filas) {
            const std::string nombre = TrimBlanks(f.nombre);
            if (nombre.empty() || (f.estado != 'I' && f.estado != 'U')) continue;
            const DbValue codDT = f.codDT > 0 ? DbValue(f.codDT) : DbValue();
            const DbValue codPrevired = f.codPrevired.empty() ? DbValue() : DbValue(f.codPrevired);
            int32_t n = 0;
            if (f.estado == 'I')
                n = ExecSql(db, "INSERT INTO Cajas (Caja, CodPrevired, CodDT) VALUES (?, ?, ?)",
                            DbParams{DbValue(nombre), codPrevired, codDT}, true);
            else
                n = ExecSql(db, "UPDATE Cajas SET Caja=?, CodPrevired=?, CodDT=? WHERE idCaja=?",
                            DbParams{DbValue(nombre), codPrevired, codDT, DbValue(f.id)}, true);
            if (n < 0) throw QsrError(kErrInternal, "caja " + nombre);
        }
        t.Commit();
    } catch (const std::exception& e) {
        SetErr(e);
        return false;
    }
    return true;
}

}  // namespace qsr
