// The shared statements of the monthly entry saves (see EntradaMensual.h).
#include "monthly/EntradaMensual.h"

#include "db/DbSession.h"
#include "db/SqlBuilders.h"

namespace qsr {

SentenciaGrilla BorraMovimiento(int32_t idEmpresa, int32_t idEmpl, int32_t idMov) {
    SentenciaGrilla s;
    s.sql = DeleteJoinSql(SessionDialect(), "MovPersonal", " WHERE IdMovPersonal = ? And idEmpresa=? And idEmpl=?");
    s.params = {DbValue(idMov), DbValue(idEmpresa), DbValue(idEmpl)};
    return s;
}

}  // namespace qsr
