// The month's salary advances without a window (see Anticipos.h).
#include "monthly/Anticipos.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Palabras.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "payroll/CamposDocEmpl.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/MergeRtf.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

std::string SqlAnticipos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params) {
    // Cleared first because CondicionesMes adds its values to this same vector; a reused vector
    // would otherwise keep an earlier query's values ahead of this query's placeholders.
    params.clear();
    // The sort appends ", a.Dia, a.idAnticip" to kOrdenEmpleados, so an employee's advances come
    // by day and, within a day, by key.
    return "SELECT a.idAnticip, a.idEmpl, a.AnoMes, a.Descrip, a.Dia, a.Monto, Empleados.RUT, " +
           SqlNombreEmpl(true, "Empleados", false) +
           " FROM (Anticipos as a INNER JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And "
           "a.idEmpl=Empleados.idEmpl)" +
           JoinSueldosMes("a") + CondicionesMes(ctx, "a", f, params) + CondicionCopia(f, true) + kOrdenEmpleados +
           ", a.Dia, a.idAnticip";
}

bool DiaValido(int32_t ano, int32_t mes, int32_t dia) {
    // The month is checked first, so DaysInMonth is only reached with a month from 1 to 12.
    return mes >= 1 && mes <= 12 && dia >= 1 && dia <= DaysInMonth(ano, mes);
}

SentenciaGrilla InsertaAnticipo(int32_t idEmpresa, int32_t anoMes, const FilaAnticipo& a) {
    SentenciaGrilla s;
    // idAnticip is not among the columns, so the insert leaves the key to the table; AnoMes and
    // idEmpresa come from the caller, not from the row.
    s.sql = "INSERT INTO Anticipos (AnoMes, idEmpl, Descrip, Dia, Monto, idEmpresa) VALUES (?, ?, ?, ?, ?, ?)";
    s.params = {DbValue(anoMes), DbValue(a.idEmpl), TextoGrabado(a.Descrip), DbValue(a.Dia), DbValue(a.Monto),
                DbValue(idEmpresa)};
    return s;
}

SentenciaGrilla ActualizaAnticipo(int32_t idEmpresa, int32_t idAnticip, const FilaAnticipo& a) {
    SentenciaGrilla s;
    s.sql = "UPDATE Anticipos SET Monto=?, idEmpl=?, Descrip=?, Dia=? WHERE idAnticip=? And idEmpresa=?";
    s.params = {DbValue(a.Monto), DbValue(a.idEmpl), TextoGrabado(a.Descrip), DbValue(a.Dia), DbValue(idAnticip),
                DbValue(idEmpresa)};
    // Only the update sets filasEsperadas. The write is keyed by idAnticip and idEmpresa and is
    // expected to change one row. AnoMes is never rewritten, so an advance cannot move to another
    // month.
    s.filasEsperadas = 1;
    return s;
}

CantEfectivo EfectivoAnticipos(const std::vector<MontoAnticipo>& montos) {
    CantEfectivo cant{};
    for (const MontoAnticipo& m : montos) {
        if (m.borrado) continue;
        // Each amount is rounded and split on its own before being added. std::nearbyint follows
        // the current rounding mode, which by default sends halves to the even peso: "2500.5"
        // gives 2500 and "2501.5" gives 2502.
        SumaEfectivo(cant, static_cast<int64_t>(std::nearbyint(ValDbl(m.montoTexto))));
    }
    return cant;
}

void SetCamposAnticipo(int32_t ano, int32_t mes, int32_t dia, const std::string& descrip,
                       const std::string& montoTexto, TablaCamposDoc& t) {
    // Clearing first keeps a value that an earlier certificate put in a field this call does not
    // set out of the next merge.
    ClearDocFields(t);
    SetDocField("<fecha>", FmtFechaTexto(FechaYMD(ano, mes, dia), 1), t);
    SetDocField("<descrip>", QuitaArroba(descrip), t);
    SetDocField("<monto>", montoTexto, t);
    SetDocField("<txmonto>", NumPalabras(ValDbl(montoTexto), true, 0) + " pesos", t);
}

std::string SqlDescripAnticipos(int32_t idEmpresa, int32_t anoMes) {
    // Both ids are integers, so they are written straight into the text. GROUP BY gives each
    // description once, however many advances share it.
    return "SELECT Descrip, Max(idAnticip) FROM Anticipos WHERE idEmpresa=" + std::to_string(idEmpresa) +
           " And AnoMes=" + std::to_string(anoMes) + " GROUP BY Descrip ORDER BY Descrip";
}

std::string CarpetaCertAnticipos(int32_t rutEmpresa, int32_t anoMes) {
    // Example: 201906 gives mes 6 and the folder ".../2019-06"; the "-0" pads months 1 to 9, so
    // 201912 gives ".../2019-12".
    const int32_t mes = anoMes % 100;
    return QelEnv.WorkDir + "/Certific/" + std::to_string(rutEmpresa) + "/" + std::to_string(anoMes / 100) +
           (mes < 10 ? "-0" : "-") + std::to_string(mes);
}

std::string ArchivoCertAnticipo(const CertAnticipo& a) {
    return "An_" + std::to_string(RutNum(a.rut)) + "_" + std::to_string(a.fila) + ".doc";
}

std::string CarpetaPlantillas(const PayrollContext& ctx, bool deEmpresa) {
    std::string carpeta = QelEnv.WorkDir + "/Planillas/";
    if (deEmpresa) carpeta += std::to_string(ctx.empresa.Rut) + "/";
    return carpeta;
}

std::string PlantillaDoc(const PayrollContext& ctx, int32_t idTipoDoc, bool deEmpresa) {
    // The table is TipoDocEmp for a company template and TipoDoc otherwise; the id is bound as a
    // parameter.
    Consulta q(std::string("SELECT FileRtf FROM TipoDoc") + (deEmpresa ? "Emp" : "") + " WHERE idTipoDoc=?",
               {DbValue(idTipoDoc)});
    if (q.Eof()) return std::string();
    return CarpetaPlantillas(ctx, deEmpresa) + TrimBlanks(q.Txt("FileRtf"));
}

ResultadoCertAnticipos GenCertAnticipos(PayrollContext& ctx, int32_t anoMes, const std::string& plantilla,
                                        const std::string& descripcion, const std::vector<CertAnticipo>& filas) {
    ResultadoCertAnticipos r;
    // A month below 1000 returns at once: ok stays true, with no folder and no files.
    if (anoMes < 1000) return r;
    r.carpeta = CarpetaCertAnticipos(ctx.empresa.Rut, anoMes);
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing. An existing folder is not an
    // error.
    std::filesystem::create_directories(r.carpeta, ec);
    if (ec) {
        Informa({TipoAviso::Advertencia, r.carpeta + "\r\nError: " + ec.message()});
        r.ok = false;
        return r;
    }
    WriteLog("Generación Certif Anticip: " + plantilla);
    const bool todas = descripcion == kTodasLasDescripciones;
    for (const CertAnticipo& a : filas) {
        if (a.idEmpl <= 0) break;
        if (!todas && a.descrip != descripcion) continue;
        // SetCamposAnticipo empties the field table before filling it, so it must run before
        // SetCamposDoc adds the employee's fields.
        SetCamposAnticipo(anoMes / 100, anoMes % 100, a.dia, a.descrip, a.montoTexto);
        SetCamposDoc(ctx, a.idEmpl, anoMes, 1);
        // The file name uses the grid row, so two advances of one employee get separate files.
        if (!MergeRtf(plantilla, r.carpeta + "/" + ArchivoCertAnticipo(a))) {
            r.ok = false;
            break;
        }
        // Counts only merged files: after a failed merge, archivos tells how many were written
        // before it.
        ++r.archivos;
    }
    return r;
}

}  // namespace qsr
