// How the calculation reaches its rows: every statement a month's run and
// the stored-payslip loader send to the database is looked at with EXPLAIN
// QUERY PLAN, and none may read the month results, the snapshots, the salary
// rows or a movement table by a range of months without the employee (nor
// read a whole table): such a read costs more with every employee and every
// month the company stores, and an office run over tens of thousands of
// employees with years of history turns it into hours.  The run's readings
// of a block of employees (LecturasMes) are looked at too: they filter by
// the company and the month as well as by the block's list of employees
// (idEmpl IN (...)), which the plan shows as a read by the employee, once
// for each employee of the list, or by the range of the block's employee
// numbers when they lie close together (allowed below: the range holds
// about as many employees as the block).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "StoreEmpresaPrueba.h"
#include "db/PgDatabase.h"
#include "payroll/CalcMes.h"
#include "payroll/DelLiq.h"
#include "payroll/RegLiquidacion.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

// The tables whose rows grow with employees and months.
const std::set<std::string> kPorEmpleado = {
    "resumen",  "emplhist",     "sueldos",            "bonos",      "bonosadm",         "descuentos",
    "anticipos", "prestamos",   "licencias",          "diaslibres", "isapreemp",        "apvemp",
    "apvcemp",  "cuenta2emp",   "credcaja",           "afiliadovoluntario", "cargasretroactivas",
    "movpersonal", "asistdiario", "horasdomingo",     "reliquidacion", "detreliq",
};

std::string Minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The statement's marks, outside texts and quoted names.
size_t Marcas(const std::string& sql) {
    size_t n = 0;
    char comilla = 0;
    for (char c : sql) {
        if (comilla) {
            if (c == comilla) comilla = 0;
        } else if (c == '\'' || c == '"') {
            comilla = c;
        } else if (c == '?') {
            ++n;
        }
    }
    return n;
}

// The table each name of the FROM clauses stands for ("Resumen r" -> r is Resumen).
std::map<std::string, std::string> Alias(const std::string& sql) {
    std::map<std::string, std::string> alias;
    static const std::regex re(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+\(*\s*(\w+)(?:\s+(?:as\s+)?(\w+))?)", std::regex::icase);
    static const std::set<std::string> palabras = {"where", "inner", "left", "on", "set", "group", "order", "values"};
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), re); it != std::sregex_iterator(); ++it) {
        const std::string tabla = Minusculas((*it)[1]);
        alias[tabla] = tabla;
        const std::string a = Minusculas((*it)[2]);
        if (!a.empty() && !palabras.count(a)) alias[a] = tabla;
    }
    return alias;
}

// What is wrong with one line of a plan, or "" when it is a read by the
// employee (or by the row's id, or of one whole month of the company).
std::string Falta(const std::string& linea, const std::map<std::string, std::string>& alias) {
    static const std::regex re(R"(^(SCAN|SEARCH) (\w+)(?: AS \w+)?(.*)$)");
    std::smatch m;
    if (!std::regex_match(linea, m, re)) return "";
    const std::string nombre = Minusculas(m[2]);
    const auto a = alias.find(nombre);
    std::string tabla = a != alias.end() ? a->second : nombre;
    // "USING INDEX Resumen__Idx_Empr" names the table itself.
    static const std::regex indice(R"(INDEX (\w+?)__)");
    std::smatch i;
    const std::string resto = m[3];
    if (std::regex_search(resto, i, indice)) tabla = Minusculas(i[1]);
    if (!kPorEmpleado.count(tabla)) return "";
    if (m[1] == "SCAN") return "lee toda la tabla " + tabla;
    const std::string k = Minusculas(resto);
    if (k.find("idempl=") != std::string::npos || k.find("rowid=") != std::string::npos ||
        k.find("integer primary key") != std::string::npos || k.find("idreliq=") != std::string::npos)
        return "";
    // The run's reading of a block of employees whose numbers lie close
    // together: one walk over their range, as many rows as the block's.
    if (k.find("idempl>") != std::string::npos && k.find("idempl<") != std::string::npos) return "";
    if (k.find("anomes>") != std::string::npos || k.find("anomes<") != std::string::npos)
        return "lee un rango de meses de " + tabla + " sin el empleado";
    if (k.find("anomes=") == std::string::npos) return "lee toda la empresa en " + tabla;
    return "";
}

// The server's plan in the lines of the embedded engine's, for Falta: a
// read of a whole table "SCAN t", a read through an index "SEARCH t USING
// INDEX i (<the conditions the index serves>)".  Scans of other kinds
// (subqueries, values) name no table and are left out.
//
// On tables of a few rows the server may walk the company's entries of an
// index and check the employee on each, where a long list of employees
// would cost as many descents of the index: a plan of a small table, not
// of an office's.  Such a read counts as a read by the employee when an
// index of the table (indexes gives their fields) would take the
// employee's condition after the other equalities of the read, as the
// embedded engine's plan takes it.
std::vector<std::string> LineasServidor(
    const std::vector<std::string>& plan,
    const std::function<std::vector<std::vector<std::string>>(const std::string&)>& indexes) {
    struct Lectura {
        std::string tipo, indice, tabla, condicion, filtro;
    };
    std::vector<Lectura> lecturas;
    static const std::regex nodo(
        R"((Seq Scan|Index Only Scan|Index Scan|Bitmap Heap Scan|Tid Scan)(?: Backward)?(?: using (\w+))? on (\w+))");
    static const std::regex detalle(R"(^\s*(Index Cond|Recheck Cond|TID Cond|Filter): (.*)$)");
    Lectura* actual = nullptr;
    for (const std::string& linea : plan) {
        std::smatch m;
        if (std::regex_search(linea, m, nodo)) {
            lecturas.push_back({m[1], m[2], m[3], "", ""});
            actual = &lecturas.back();
        } else if (std::regex_match(linea, m, detalle)) {
            if (actual) (m[1] == "Filter" ? actual->filtro : actual->condicion) += m[2];
        } else if (linea.find("->") != std::string::npos) {
            actual = nullptr;
        }
    }
    const auto junto = [](const std::string& t) {
        std::string c;
        for (char ch : t)
            if (ch != ' ') c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return c;
    };
    std::vector<std::string> lineas;
    for (const Lectura& l : lecturas) {
        const std::string c = junto(l.condicion);
        const std::string f = junto(l.filtro);
        // A row by its number: the embedded engine's rowid, the server's
        // ctid or the one column of its primary key.
        static const std::regex numero(R"(^\(?\w+=\$\d+\)?$)");
        const bool clave = l.indice.size() > 5 && l.indice.compare(l.indice.size() - 5, 5, "_pkey") == 0;
        if (l.tipo == "Tid Scan" || (clave && std::regex_match(c, numero))) {
            lineas.push_back("SEARCH " + l.tabla + " USING INTEGER PRIMARY KEY (rowid=?)");
            continue;
        }
        if (c.find("idempl") == std::string::npos && f.find("idempl=") != std::string::npos) {
            // The columns the read compares for equality, in the index
            // conditions or the filter.
            std::set<std::string> iguales;
            static const std::regex igual(R"((\w+)=)");
            const std::string todo = c + " " + f;
            for (auto it = std::sregex_iterator(todo.begin(), todo.end(), igual); it != std::sregex_iterator(); ++it)
                iguales.insert((*it)[1]);
            std::string servida;
            for (const std::vector<std::string>& campos : indexes(l.tabla)) {
                std::string prefijo;
                for (std::string campo : campos) {
                    campo = Minusculas(campo[0] == '-' ? campo.substr(1) : campo);
                    if (!iguales.count(campo)) break;
                    prefijo += (prefijo.empty() ? "" : " AND ") + campo + "=?";
                    if (campo == "idempl") {
                        servida = prefijo;
                        break;
                    }
                }
                if (!servida.empty()) break;
            }
            if (!servida.empty()) {
                lineas.push_back("SEARCH " + l.tabla + " USING INDEX (" + servida + ")");
                continue;
            }
        }
        if (l.tipo == "Seq Scan" || c.empty())
            lineas.push_back("SCAN " + l.tabla);
        else
            lineas.push_back("SEARCH " + l.tabla + " USING INDEX " + l.indice + " " + c);
    }
    return lineas;
}

class PlanesTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        for (int32_t mes : {202402, 202403, 202404}) Mes(mes);
        for (int32_t id : {1, 2, 3}) {
            Empleado(id);
            for (int32_t mes : {202402, 202403, 202404}) Sueldo(id, mes);
        }
        // Earlier months stored, so that leave finds its reference month.
        for (int32_t mes : {202402, 202403}) {
            ctx.empresa.AnoMes = mes;
            ASSERT_EQ(CalcMesLiq(ctx, mes, {1, 2, 3}, "Emitir").grabadas, 3);
        }
        ctx.empresa.AnoMes = 202404;
    }

    // Runs the work with the session's statements watched and checks the
    // plan of each distinct one.
    template <class F>
    void RevisaPlanes(F trabajo) {
        std::set<std::string>& textos = textos_;
        textos.clear();
        SetSqlTrace([&](const std::string& sql) { textos.insert(sql); });
        trabajo();
        SetSqlTrace(nullptr);
        ASSERT_GT(textos.size(), 20u);
        const bool servidor = DbSession.Db->Dialect() == kDialectServer;
        int revisadas = 0;
        for (const std::string& sql : textos) {
            const std::string palabra = Minusculas(sql.substr(0, 6));
            if (palabra != "select" && palabra != "update" && palabra != "delete") continue;
            std::vector<std::string> lineas;
            if (servidor) {
                ASSERT_NO_FATAL_FAILURE(lineas = PlanServidor(sql)) << sql;
            } else {
                RecordsetPtr rs = OpenRs(DbSession.Db, "EXPLAIN QUERY PLAN " + sql, DbParams(Marcas(sql)), false);
                ASSERT_TRUE(rs) << sql << "\n" << DbSession.LastErrText;
                RsCloser cierra(rs);
                for (; !rs->Eof(); rs->MoveNext()) lineas.push_back(GetField(rs->Fields(3)).Str());
            }
            std::string plan;
            for (const std::string& linea : lineas) plan += "  " + linea + "\n";
            if (servidor) {
                lineas = LineasServidor(lineas, [](const std::string& tabla) {
                    std::vector<std::vector<std::string>> campos;
                    for (const Database::IndexInfo& i : DbSession.Db->TableIndexes(tabla, ""))
                        campos.push_back(i.fields);
                    return campos;
                });
            }
            const auto alias = Alias(sql);
            std::string faltas;
            for (const std::string& linea : lineas) {
                const std::string f = Falta(linea, alias);
                if (!f.empty()) faltas += "  " + f + "\n";
            }
            EXPECT_TRUE(faltas.empty()) << sql << "\n" << faltas << plan;
            ++revisadas;
        }
        EXPECT_GT(revisadas, 20);
    }

    // The server's plan of a statement as the session's connection would
    // make it for any values (a plan for given values may leave out a read
    // that compares with a NULL, or pick its index by them).  The server
    // would read these small tables whole whatever their indexes, and join
    // them by hashing: held to reading by an index and to nested loops, as
    // the embedded engine reads, it reads a table whole only where no index
    // serves.
    std::vector<std::string> PlanServidor(const std::string& sql) {
        const size_t marcas = Marcas(sql);
        std::string valores;
        for (size_t i = 0; i < marcas; ++i) valores += i ? ", NULL" : "(NULL";
        if (marcas) valores += ")";
        try {
            return test::ServerColumn(DbSession.Db->Connect(),
                                      {"SET plan_cache_mode = force_generic_plan", "SET enable_seqscan = off",
                                       "SET enable_hashjoin = off", "SET enable_mergejoin = off",
                                       "PREPARE qsr_plan AS " + PgStatementText(sql)},
                                      "EXPLAIN EXECUTE qsr_plan" + valores);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
    }

    // The statements of the last RevisaPlanes with both texts given.
    size_t Con(const std::string& parte, const std::string& otra = "") const {
        return static_cast<size_t>(std::count_if(textos_.begin(), textos_.end(), [&](const std::string& s) {
            return s.find(parte) != std::string::npos && s.find(otra) != std::string::npos;
        }));
    }

    std::set<std::string> textos_;
};

}  // namespace

TEST_F(PlanesTest, TheMonthsRunReadsEveryRowByTheEmployee) {
    // Rows of every kind the loaders read: leave that looks back at the
    // stored months, a Law 21.227 suspension that looks back too, savings,
    // Caja credit, bonuses, deductions, loans, advances, days off, Sunday
    // hours and retroactive dependants.
    Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial) VALUES (1, 2, 202404, 3, 10, 0)");
    Exec("INSERT INTO MovPersonal (IdEmpresa, IdEmpl, AnoMes, TipoMov, Desde, Hasta) VALUES (1, 3, 202404, 14, " +
         std::to_string(Dia(2024, 4, 1)) + ", " + std::to_string(Dia(2024, 4, 10)) + ")");
    Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idEmpresa, idAPV, TipoAPV, ValorAPV, idRegimen, TipoDepConv, "
         "ValorDepConv) VALUES (202404, 1, 1, 1, 2, 10000, 1, 2, 5000)");
    Exec("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa, IdEmpresa, idRegimen) "
         "VALUES (1, 1, 202404, 2, 5000, 5000, 1, 1)");
    Exec("INSERT INTO Cuenta2Emp (IdEmpl, IdAFP, AnoMes, TipoCuenta2, ValorCuenta2, IdEmpresa) VALUES (1, " +
         std::to_string(idAFP) + ", 202404, 2, 3000, 1)");
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
         "(1, 1, 202404, 'Producción', 50000, 1, 2)");
    Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor) VALUES "
         "(1, 1, 202404, 'Casino', 10000, 2)");
    Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, NCuotas, CuotaActual) VALUES "
         "(1, 1, 202404, 'Préstamo', 20000, 2, 3, 1)");
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 100000)");
    Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Tipo) VALUES (1, 1, 202404, 15, 2, 1)");
    Exec("INSERT INTO HorasDomingo (idEmpresa, idEmpl, AnoMes, Dia, Horas, PorcAdic, PorcExtra) VALUES "
         "(1, 1, 202404, 7, 4, 0.3, 0.5)");
    Exec("INSERT INTO CargasRetroactivas (IdEmpresa, IdEmpl, AnoMes, Monto) VALUES (1, 1, 202404, 15000)");

    RevisaPlanes([&] {
        const ResultadoCalcMes r = CalcMesLiq(ctx, 202404, {1, 2, 3}, "Emitir");
        EXPECT_EQ(r.grabadas + static_cast<int32_t>(r.sinGrabar.size()), 3);
        // Employee numbers far apart are read by their list (the employee
        // 1000 does not exist and is left without a payslip).
        EXPECT_EQ(CalcMesLiq(ctx, 202404, {3, 1000}, "Emitir").sinGrabar, std::vector<int32_t>{1000});
        // A month before the working one computed again (its snapshot read)
        // and a stored payslip loaded.
        RegLiquidacion marzo;
        marzo.idEmpl = 1;
        marzo.AnoMes = 202403;
        EXPECT_TRUE(CalcYGrabaLiq(ctx, marzo, "Emitir"));
        RegLiquidacion cargada;
        cargada.idEmpl = 2;
        cargada.AnoMes = 202403;
        bool desdeResumen = false;
        EXPECT_TRUE(GetLiquidacion(ctx, cargada, "Emitir", desdeResumen));
        EXPECT_TRUE(desdeResumen);
    });
    // The run read the movement tables, the salary rows and the employees
    // by block, and those readings were among the plans checked.
    EXPECT_GE(Con("idEmpl BETWEEN ? AND ?"), 15u);
    EXPECT_GE(Con("idEmpl IN (?,"), 5u);
    for (const char* tabla : {"(Sueldos s ", "FROM Empleados ", "FROM Bonos ", "FROM Licencias ", "FROM Prestamos "})
        EXPECT_GE(Con(tabla, "idEmpl BETWEEN ? AND ?"), 1u) << tabla;
}
