// The open company's identity for printed pages and forms (see EmpIdentity.h).
#include "app/EmpIdentity.h"

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"

namespace qsr {

// Serves the company currently held in EmpresaActual to printed pages and forms, and checks it
// against DbSession.Db. EmpHeaderLines only reads the record. LoadEmpRep first refreshes four of
// its fields from Empresas, joined with Regiones for the region name, and then writes the cells
// from the record, so the cells carry the values just read. GetIdAnoMesEmp looks in AnoMesEmpr for
// rows of the open company, matching one month or a whole year.
std::vector<std::string> EmpHeaderLines() {
    const EmpresaActualRecord& e = EmpresaActual;
    return {e.RazonSoc, "RUT: " + FmtRut(e.Rut), e.Direccion, e.Comuna + ", " + e.Ciudad, "Giro: " + e.Giro};
}

void LoadEmpRep(const SetNamedCell& setCell, int32_t anoMes) {
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT e.RutRep,e.NomRep,re.Region,e.Telefono FROM Empresas as e LEFT JOIN Regiones re ON "
                             "e.CodRegion=re.CodRegion WHERE e.idEmpresa=" +
                                 std::to_string(EmpresaActual.idEmpresa),
                             true);
    if (rs && !rs->Eof()) {
        EmpresaActual.NomRep = GetField(rs->Fields("NomRep")).Str();
        // RutRep is read as text and turned into a number with Val before it is stored.
        EmpresaActual.RutRep = static_cast<int32_t>(Val(GetField(rs->Fields("RutRep")).Str()));
        EmpresaActual.Region = GetField(rs->Fields("Region")).Str();
        EmpresaActual.Telefono = GetField(rs->Fields("Telefono")).Str();
    }
    CloseRs(rs);

    // Example: anoMes 202412 gives mes 12 and year 2024, so MesAno is the first three letters of
    // MesNombre[12], then " 2024". A month outside 1 to 12 leaves the name empty, and the cell
    // then starts with the blank.
    const int32_t mes = anoMes % 100;
    const std::string mesNombre = mes >= 1 && mes <= 12 ? QelEnv.MesNombre[mes] : std::string();
    const EmpresaActualRecord& e = EmpresaActual;
    setCell("Ciudad", e.Ciudad);
    setCell("Comuna", e.Comuna);
    setCell("Direcc", e.Direccion);
    setCell("RazonSoc", e.RazonSoc);
    setCell("Rut", FmtRut(e.Rut));
    setCell("MesAno", LeftLen(mesNombre, 3) + " " + std::to_string(anoMes / 100));
    setCell("RepLegal", e.NomRep);
    setCell("RutRepLegal", FmtRut(e.RutRep));
    setCell("Region", e.Region);
    setCell("Telefono", e.Telefono);
}

bool GetIdAnoMesEmp(int32_t anoMes, const MesEmprCargado& cargado) {
    // The anoMes != 0 test stops a default cargado, which is all zeros, from answering true for
    // anoMes 0.
    if (cargado.idEmpresa == EmpresaActual.idEmpresa && cargado.AnoMes == anoMes && anoMes != 0) return true;
    // A value above 3000 is a full year and month such as 202412. A year such as 2024 is matched
    // as AnoMes between 202401 and 202412, by appending "01" and "12" to its text.
    const bool esMes = anoMes > 3000;
    std::string sql = "SELECT idAnoMesEmp FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(EmpresaActual.idEmpresa);
    if (esMes) {
        sql += " AND AnoMes=" + std::to_string(anoMes);
    } else {
        const std::string ano = std::to_string(anoMes);
        sql += " AND (AnoMes between " + ano + "01 and " + ano + "12)";
    }
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, true);
    const bool found = rs && !rs->Eof();
    // The message appears only when the query ran and found nothing. A query that could not be
    // opened returns false without it.
    if (rs && !found) {
        MsgLog("No se encontró información para la empresa seleccionada en el " +
                   (esMes ? "mes " + FmtAnoMes(anoMes, 0) : "año " + std::to_string(anoMes)) +
                   "\r\nDebe completarla usando el menú Empresas/ Parámetros mensuales",
               vbExclamation);
    }
    CloseRs(rs);
    return found;
}

}  // namespace qsr
