// The certificate product's branch file (see CertificadoNR.h).
#include "exchange/CertificadoNR.h"

#include <cstdio>
#include <map>

#include "common/Archivos.h"
#include "db/DbSession.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

std::string Rut8(int32_t rut) {
    const std::string s = "00000000" + std::to_string(rut);
    return s.substr(s.size() - 8);
}

std::string CarpetaSalidaCert(const std::string& carpetaCert, int32_t rut) {
    return carpetaCert + "/RUTS/" + Rut8(rut) + "/ImpRemu";
}

namespace {

// Each level made when missing; a level that cannot be made shows up as
// the write's own error.
void HaceCarpetas(const std::string& carpetaCert, int32_t rut) {
    std::string p = carpetaCert + "/RUTS";
    MakeDir(p, true);
    p += "/" + Rut8(rut);
    MakeDir(p, true);
    MakeDir(p + "/ImpRemu", true);
}

std::string Mascara(int64_t n, int ancho) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", ancho, static_cast<long long>(n));
    return buf;
}

}  // namespace

// Gets its result from one grouped query whose rows come by employee, most months first, latest
// month next, so an employee's first row is his branch. The loop counts only that row and adds the
// employee to his branch's entry in tabla, making a new entry the first time a branch appears.
// Example: employee 7 with 8 months in branch 2 and 4 in branch 3 counts once, in branch 2.
std::vector<SucursalDJ> SucursalesDJ(const PayrollContext& ctx, int32_t ano) {
    // One row per employee and branch with its months and latest month;
    // ordered so the first row of each employee is the branch he counts in.
    const std::string sql =
        "SELECT c.CodComuna, suc.Tipo, Sueldos.idSucursal, suc.RolAvaluo, suc.RolPatente, Sueldos.idEmpl,"
        " Count(*) AS N, Max(Sueldos.AnoMes) AS AnoMes"
        " FROM (Sueldos INNER JOIN Sucursales as suc ON Sueldos.idEmpresa = suc.idEmpresa"
        " AND Sueldos.idSucursal = suc.idSucursal)"
        " INNER JOIN Comunas as c ON suc.CodComuna = c.CodComuna"
        " WHERE Sueldos.idEmpresa=? And Sueldos.AnoMes BETWEEN ? And ? And Sueldos.idSucursal > 0" +
        SqlFiltroCCosto(ctx, 0, "Sueldos") +
        " GROUP BY c.CodComuna, suc.Tipo, Sueldos.idSucursal, suc.RolAvaluo, suc.RolPatente, Sueldos.idEmpl"
        " ORDER BY Sueldos.idEmpl, Count(*) Desc, Max(Sueldos.AnoMes) Desc";
    std::vector<SucursalDJ> tabla;
    std::map<int32_t, size_t> indice;
    // The employee last counted; rows of one employee are adjacent, so comparing with the previous
    // row is enough to skip the rest of them.
    int32_t anterior = -1;
    // AnoMes is year times 100 plus month, so year 2023 spans 202301 to 202312.
    Consulta q(sql, {DbValue(ctx.empresa.idEmpresa), DbValue(ano * 100 + 1), DbValue(ano * 100 + 12)});
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t idEmpl = q.Lng("idEmpl");
        if (idEmpl == anterior) continue;
        anterior = idEmpl;
        const int32_t idSuc = q.Lng("idSucursal");
        const auto it = indice.find(idSuc);
        // A branch already in tabla only gains a worker; its other fields stay as read from its
        // first row.
        if (it != indice.end()) {
            ++tabla[it->second].nTrabajadores;
            continue;
        }
        SucursalDJ s;
        s.idSucursal = idSuc;
        s.tipo = q.Lng("Tipo");
        s.codComuna = q.Lng("CodComuna");
        s.rolAvaluo = q.Txt("RolAvaluo");
        s.rolPatente = q.Txt("RolPatente");
        s.nTrabajadores = 1;
        // The index is taken before push_back, so it is the position the new entry lands in.
        indice.emplace(idSuc, tabla.size());
        tabla.push_back(std::move(s));
    }
    return tabla;
}

// Makes the folders, builds the whole text in memory, converts it to Windows-1252 and writes it in
// one call; the count line is added only when rows were found and the write succeeded.
ResultadoCert GenCsv1802(const PayrollContext& ctx, const std::string& carpetaCert, int32_t ano, bool nombres) {
    ResultadoCert r;
    const int32_t rut = ctx.empresa.Rut;
    // The folders are made before the path is built so the write below finds every level of it.
    HaceCarpetas(carpetaCert, rut);
    r.carpeta = CarpetaSalidaCert(carpetaCert, rut);
    // Year 2023 gives "180223.csv".
    r.nombre = "1802" + std::to_string(ano % 100) + ".csv";
    const std::string ruta = r.carpeta + "/" + r.nombre;

    const std::vector<SucursalDJ> tabla = SucursalesDJ(ctx, ano);
    std::string texto;
    // With no rows texto stays empty, yet the write below still runs.
    if (tabla.empty()) {
        r.resultado = -1;
        r.aviso = "No se encontraron registros de sueldos con sucursales para el año " + std::to_string(ano);
    } else {
        // The heading line is written only when nombres is set, and only when there are rows.
        if (nombres) texto += "#Tipo;CodComuna;RolAvaluo;RolPatente;nTrabajadores\r\n";
        for (const SucursalDJ& s : tabla)
            texto += std::to_string(s.tipo) + ";" + Mascara(s.codComuna, 5) + ";" + s.rolAvaluo + ";" +
                     s.rolPatente + ";" + Mascara(s.nTrabajadores, 7) + "\r\n";
    }
    const int err = EscribeArchivoEntero(ruta, Utf8ToCp1252(texto));
    if (err != 0) {
        r.resultado = err;
        r.aviso = MensajeEscrituraFallida(ruta, err);
        return r;
    }
    // resultado is still 0 only when tabla had rows; the line is tab-separated, e.g.
    // "1802\t2023\t5" for five branches.
    if (r.resultado == 0)
        r.lineasMes.push_back("1802\t" + std::to_string(ano) + "\t" + std::to_string(tabla.size()));
    return r;
}

}  // namespace qsr
