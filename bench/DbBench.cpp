// Cost of the session layer's two common calls on the embedded engine: a
// query of one row (OpenRs, read, CloseRs) and a one-row UPDATE (ExecSql),
// with the SQL text repeated (prepared statement reused) and with a text
// that changes every time, each inside and outside a transaction (outside,
// every statement takes the file lock, and every UPDATE waits for the disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Env.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"

namespace {

using namespace qsr;

struct BenchDb {
    std::filesystem::path dir;
    DbRef db;

    BenchDb() {
        dir = std::filesystem::temp_directory_path() / ("qsr-dbbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The log goes with the data, not into the folder the run started in.
        SetWorkDir(dir.string());
        std::filesystem::remove(dir / "bench.db");
        DbOpenOptions opt;
        opt.create = true;
        db = OpenDatabase((dir / "bench.db").string(), opt);
        TableDef t;
        t.name = "Empleados";
        t.fields = {{"idEmpl", JetType::Long, 0, true}, {"idEmpresa", JetType::Long},
                    {"Nombre", JetType::Text, 60},     {"Sueldo", JetType::Double},
                    {"FIngreso", JetType::Date},       {"Activo", JetType::Boolean}};
        t.indexes = {{"ixEmpl", {"idEmpresa", "idEmpl"}, false, true}};
        CreateTable(db, t);
        DbTransaction tx(db);
        for (int i = 1; i <= 2000; ++i)
            db->Execute("INSERT INTO Empleados (idEmpresa, Nombre, Sueldo, FIngreso, Activo) VALUES (1, ?, ?, 44000, -1)",
                        {DbValue("Empleado " + std::to_string(i)), DbValue(500000.0 + i)});
        tx.Commit();
        DbSession.Db = db;
    }
    ~BenchDb() {
        db->Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchDb& Shared() {
    static BenchDb b;
    return b;
}

void ReadRow(const RecordsetPtr& rs) {
    benchmark::DoNotOptimize(GetField(rs->Fields("Nombre")).Str());
    benchmark::DoNotOptimize(GetField(rs->Fields("Sueldo")).Dbl());
    benchmark::DoNotOptimize(GetField(rs->Fields("Activo")).Lng());
}

void BM_OpenRsOneRowSameSql(benchmark::State& state) {
    DbRef db = Shared().db;
    for (auto _ : state) {
        RecordsetPtr rs = OpenRs(db, "SELECT * FROM Empleados WHERE idEmpresa = 1 AND idEmpl = 1000");
        ReadRow(rs);
        CloseRs(rs);
    }
}
BENCHMARK(BM_OpenRsOneRowSameSql)->Unit(benchmark::kMicrosecond);

void BM_OpenRsOneRowNewSql(benchmark::State& state) {
    DbRef db = Shared().db;
    int id = 0;
    for (auto _ : state) {
        id = id % 2000 + 1;
        RecordsetPtr rs =
            OpenRs(db, "SELECT * FROM Empleados WHERE idEmpresa = 1 AND idEmpl = " + std::to_string(id));
        ReadRow(rs);
        CloseRs(rs);
    }
}
BENCHMARK(BM_OpenRsOneRowNewSql)->Unit(benchmark::kMicrosecond);

// A calculation run reads inside its transaction: no file lock per query.
void BM_OpenRsOneRowInTransaction(benchmark::State& state) {
    DbRef db = Shared().db;
    DbTransaction tx(db);
    int id = 0;
    for (auto _ : state) {
        id = id % 2000 + 1;
        RecordsetPtr rs =
            OpenRs(db, "SELECT * FROM Empleados WHERE idEmpresa = 1 AND idEmpl = " + std::to_string(id));
        ReadRow(rs);
        CloseRs(rs);
    }
    tx.Commit();
}
BENCHMARK(BM_OpenRsOneRowInTransaction)->Unit(benchmark::kMicrosecond);

void BM_ExecSqlUpdateSameSql(benchmark::State& state) {
    DbRef db = Shared().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecSql(db, "UPDATE Empleados SET Sueldo = Sueldo + 1 WHERE idEmpl = 1000"));
}
BENCHMARK(BM_ExecSqlUpdateSameSql)->Unit(benchmark::kMicrosecond);

void BM_ExecSqlUpdateInTransaction(benchmark::State& state) {
    DbRef db = Shared().db;
    DbTransaction tx(db);
    int id = 0;
    for (auto _ : state) {
        id = id % 2000 + 1;
        benchmark::DoNotOptimize(
            ExecSql(db, "UPDATE Empleados SET Sueldo = Sueldo + 1 WHERE idEmpl = " + std::to_string(id)));
    }
    tx.Commit();
}
BENCHMARK(BM_ExecSqlUpdateInTransaction)->Unit(benchmark::kMicrosecond);

// The employee loader's shape: one row of forty columns read by name, the
// same text each time (values bound), inside the calculation's transaction.
void BM_OpenRsWideRowByName(benchmark::State& state) {
    static const bool made = [] {
        DbRef db = Shared().db;
        TableDef t;
        t.name = "Ancha";
        t.fields = {{"idFila", JetType::Long, 0, true}};
        for (int c = 1; c < 40; ++c) t.fields.push_back({"Columna" + std::to_string(c), JetType::Text, 30});
        CreateTable(db, t);
        DbTransaction tx(db);
        for (int i = 1; i <= 100; ++i) db->Execute("INSERT INTO Ancha (Columna1) VALUES (?)", {DbValue(std::to_string(i))});
        tx.Commit();
        return true;
    }();
    (void)made;
    DbRef db = Shared().db;
    std::vector<std::string> names;
    for (int c = 1; c < 40; ++c) names.push_back("Columna" + std::to_string(c));
    DbTransaction tx(db);
    int id = 0;
    for (auto _ : state) {
        id = id % 100 + 1;
        RecordsetPtr rs = OpenRs(db, "SELECT * FROM Ancha WHERE idFila = ?", {DbValue(id)});
        for (const std::string& n : names) benchmark::DoNotOptimize(rs->Value(n).Str());
        CloseRs(rs);
    }
    tx.Commit();
}
BENCHMARK(BM_OpenRsWideRowByName)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
