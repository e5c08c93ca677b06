// What the benches' synthetic companies are built on: a new common database
// in a temporary folder of its own (the log beside it), opened as the
// session's with the message boxes answered unseen, and removed with its
// folder when the bench ends; and the small steps the benches fill it with.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr::bench {

namespace fs = std::filesystem;

// Message boxes answered with their default button (or a script), unseen.
inline RecordingMsgSink& Sink() {
    static RecordingMsgSink sink;
    return sink;
}

inline int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

// The synthetic employees' names: given names by id % 10, surnames by id % 15.
inline constexpr const char* kNombresBench[] = {"Juan", "María", "José",   "Ana",   "Luis",
                                                "Carmen", "Pedro", "Rosa", "Jorge", "Sofía"};
inline constexpr const char* kApellidosBench[] = {"González",  "Muñoz",   "Rojas",     "Díaz",  "Pérez",
                                                  "Soto",      "Contreras", "Silva",   "Martínez", "Sepúlveda",
                                                  "Morales",   "Rodríguez", "López",   "Fuentes", "Núñez"};

// The bench named in the messages of a failed statement.
inline std::string& NombreBench() {
    static std::string nombre;
    return nombre;
}

// Runs a statement on the session's database; a failure stops the bench
// with the database's error and the statement.
inline void Exec(const std::string& sql, const DbParams& p = {}) {
    if (ExecSql(DbSession.Db, sql, p, false) < 0) {
        std::fprintf(stderr, "%s: %s\n%s\n", NombreBench().c_str(), DbSession.LastErrText.c_str(), sql.c_str());
        std::exit(1);
    }
}

// The ids the first column of a query gives, in its order.
inline std::vector<int32_t> Ids(const std::string& sql, const char* campo) {
    std::vector<int32_t> v;
    for (Consulta q(sql); !q.Eof(); q.MoveNext()) v.push_back(q.Lng(campo));
    return v;
}

// How many employees: QSR_BENCH_EMPLEADOS, else porDefecto; at least one.
inline int NumEmpleados(int porDefecto) {
    const char* n = std::getenv("QSR_BENCH_EMPLEADOS");
    return n ? std::max(1, std::atoi(n)) : porDefecto;
}

// How many runs of what is measured: QSR_BENCH_VECES, else porDefecto; at
// least one.
inline int VecesBench(int porDefecto) {
    const char* v = std::getenv("QSR_BENCH_VECES");
    return v ? std::max(1, std::atoi(v)) : porDefecto;
}

// The database of a bench: in the folder carpeta-<process id><sufijo> of
// the temporary folder, or in dirFijo, which is kept afterwards.
class BaseBench {
public:
    BaseBench(const char* nombre, const std::string& carpeta, const std::string& sufijo = "",
              const fs::path& dirFijo = {}) {
        NombreBench() = nombre;
        SetMsgSink(&Sink());
        conservar_ = !dirFijo.empty();
        dir = conservar_ ? dirFijo
                         : fs::temp_directory_path() / (carpeta + "-" + std::to_string(::getpid()) + sufijo);
        fs::create_directories(dir);
        // The log goes with the data, not into the folder the run started in.
        SetWorkDir(dir.string());
        const std::string path = (dir / "QsRemu.db").string();
        fs::remove(path);
        NewCommonDatabase(path, DbLayout::Combined, "");
        DbSession.Db = OpenDatabase(path);
    }
    ~BaseBench() {
        if (DbSession.Db) DbSession.Db->Close();
        DbSession.Db.reset();
        SetMsgSink(nullptr);
        std::error_code ec;
        if (!conservar_) fs::remove_all(dir, ec);
    }
    BaseBench(const BaseBench&) = delete;
    BaseBench& operator=(const BaseBench&) = delete;

    fs::path dir;

private:
    bool conservar_ = false;
};

// Company 1 in the month, seen by a user who may do and see everything.
inline void EmpresaDelMes(PayrollContext& ctx, int32_t anoMes) {
    ctx.empresa.idEmpresa = 1;
    ctx.empresa.AnoMes = anoMes;
    ctx.usuario.Privilegios = kPrivSuperusuario;
    ctx.usuario.RolPrivado = true;
}

// The same with what a payslip shows of the company, its payslip folder
// under dir and the database's date.
inline void EmpresaDeLiquidaciones(PayrollContext& ctx, int32_t anoMes, const fs::path& dir, int32_t fechaDb) {
    EmpresaDelMes(ctx, anoMes);
    ctx.empresa.Rut = 76123456;
    ctx.empresa.RazonSoc = "Comercial Prueba Ltda.";
    ctx.empresa.Direccion = "Av. Matta 100";
    ctx.empresa.Comuna = "Santiago";
    ctx.empresa.DirLiquidaciones = (dir / "Liquidaciones" / "76123456").string();
    ctx.FechaDb = fechaDb;
}

// Employee id of company 1, active since 2017 in the first AFP, with the
// month's salary card: a monthly base of 500.000 + 100 × id, meal and
// transport allowances, the legal gratification and one family charge of
// the first bracket, in the cost centre idCCosto.
inline void EmpleadoConFicha(int32_t id, int32_t anoMes, int32_t idCCosto) {
    Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Codigo, Nombres, ApPaterno, ApMaterno, FIngreso,"
         " FTermino, Activo, Regimen, idAFP, ConSegCes, Nacional, RolPrivado) VALUES (?, 1, ?, ' ', ?, ?, ?,"
         " 43000, 0, 1, 0, 1, 1, 0, 0)",
         {DbValue(id), DbValue(std::to_string(5000000 + id * 7)), DbValue(kNombresBench[id % 10]),
          DbValue(kApellidosBench[id % 15]), DbValue(kApellidosBench[(id / 15) % 15])});
    Exec("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase, TSueldo, DiasMensuales, HorasSem,"
         " DiasSemana, idCCosto, Colac, Moviliz, Gratific, TramoAsigFam, NCargasFam) VALUES (1, ?, ?, ?, 1, 30,"
         " 45, 5, ?, 40000, 30000, -1, 1, 1)",
         {DbValue(anoMes), DbValue(id), DbValue(500000.0 + id * 100), DbValue(idCCosto)});
}

// The AFP rates of a month for the given AFPs: 0,46 % and 0,13 % more for
// each one after the first, SIS 1,49 %.
inline void ComisionesAfp(int32_t anoMes, const std::vector<int32_t>& afps) {
    for (size_t i = 0; i < afps.size(); ++i)
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (?, ?, ?, ?, 0.0149)",
             {DbValue(afps[i]), DbValue(anoMes), DbValue(0.0046 + 0.0013 * static_cast<double>(i)),
              DbValue(0.0046 + 0.0013 * static_cast<double>(i))});
}

}  // namespace qsr::bench
