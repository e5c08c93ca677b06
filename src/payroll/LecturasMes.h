// The month's input rows of a calculation run, read for many employees at a
// time.  A run over thousands of employees would otherwise send each of the
// loaders' queries once per employee, and the statements alone cost more
// than the calculation.  The run owns one LecturasMes for its month and
// company; a loader asks it for the rows of the employee being calculated
// and, on its first call for a block of the run's employees, it reads them
// for the whole block with one query (the same SELECT with idEmpl IN (...)).
//
// It answers only what the database would have answered: each block is read
// as the run reaches it (so an edit made between two runs is seen), each
// employee's rows of a table are given once (a second read of the same
// table in the same calculation goes to the database, as it may follow a
// write), an employee's rows are never given after the engine has written
// to that table for the employee and month (Descarta), nor to an employee
// that comes back later in the same run.  Outside a run (a recalculation
// from a window, a past month's payslip) loaders read as they always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/DbEngine.h"
#include "db/DbSession.h"

namespace qsr {

class Consulta;
struct PayrollContext;
struct VistaFilas;

// What a loader's per-employee query is made of.
struct DefLectura {
    std::string tabla;          // the table whose rows it reads (for Descarta)
    std::string columnas;       // the SELECT list
    std::string desde;          // the FROM clause
    std::string clave;          // prefix of the key columns ("b." or "")
    std::string filtro;         // further condition (" And ..."), no values of its own
    std::string agrupa;         // GROUP BY list, or ""
    std::string orden;          // ORDER BY list, or ""
    bool agregado = false;      // aggregates without GROUP BY: always one row
    bool porMes = true;         // filtered by AnoMes (else the employee's own row)
    bool mesSiguiente = false;  // of the month after the run's
    bool delAno = false;        // the months of the year before the run's (porMes)
    // The block's reading compares the company as a value, not by an index:
    // for a table whose company index does not go on to the employee the
    // planner would otherwise walk all the company's rows.
    bool empresaSinIndice = false;
    // The table's index goes by company, employee and then month: once the
    // company has more than a few months, a block is read by the list of
    // its employees, each one's month found in the index directly, not by
    // a range of employees (which would walk every stored month of each).
    bool indicePorEmpleado = false;
};

// A loader's per-employee query and its reading for a block of employees,
// written once from one definition so that the two cannot differ.
class LecturaEmpl {
public:
    explicit LecturaEmpl(DefLectura def);
    const std::string& Tabla() const { return def_.tabla; }
    bool Agregado() const { return def_.agregado; }
    bool PorMes() const { return def_.porMes; }
    bool MesSiguiente() const { return def_.mesSiguiente; }
    bool IndicePorEmpleado() const { return def_.porMes && def_.indicePorEmpleado; }
    // The values that follow the employee's: the month, or the year's
    // first month and the month itself for a reading of the year so far.
    void Meses(int32_t anoMes, DbParams& p) const;
    // WHERE idEmpresa=? And idEmpl=? [AND AnoMes=?] ...
    const PreparedSql& PorEmpleado() const { return porEmpleado_; }
    // The same columns and idEmpl last, WHERE idEmpresa=? [AND AnoMes=?]
    // AND idEmpl IN (kBloque marks) ...
    const PreparedSql& PorBloque() const { return porBloque_; }
    // The same with AND idEmpl BETWEEN ? AND ? instead of the list.
    const PreparedSql& PorRango() const { return porRango_; }

private:
    DefLectura def_;
    PreparedSql porEmpleado_;
    PreparedSql porBloque_;
    PreparedSql porRango_;
};

class LecturasMes {
public:
    // Employees read together.
    static constexpr size_t kBloque = 128;

    LecturasMes(int32_t idEmpresa, int32_t anoMes, const std::vector<int32_t>& empleados);
    // The run goes on with its employee at position i.
    void Empleado(size_t i);
    // The engine wrote rows of tabla for the employee-month: they are read
    // from the database from now on.
    void Descarta(const std::string& tabla, int32_t idEmpl, int32_t anoMes);
    // The rows of the reading for the employee-month, left where they lie
    // for a query opened on them (the view holds while the run stays on the
    // employee), when the run can give them; false when they are to be read
    // from the database.
    bool Vista(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, VistaFilas& v);
    // The same rows copied into r.
    bool Filas(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, DbResult& r);
    // False when the run knows that the employee-month has no rows of the
    // reading: its reading found none and the engine has not written the
    // table for the employee and month since.  The rows are not given: a
    // statement that would find nothing (a deletion) need not run.
    bool PuedeHaber(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes);
    // Whether the employee-month has rows of the reading (hay), without
    // giving them; false when the run cannot tell.
    bool Sabe(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, bool& hay);
    // The rows of a query of a table the run never writes (the month's
    // legal values, the AFP rates), read once per run for each list of
    // whole-number values; false for other values.
    bool Fijas(const PreparedSql& st, const DbParams& params, VistaFilas& v);

private:
    struct Bloque {
        size_t bloque = static_cast<size_t>(-1);  // the block of the run read, or none
        bool ok = false;                          // the block's reading worked
        DbResult filas;                           // every row of the block
        // (employee, row) of every row, by employee and in each employee's
        // order of the rows: one list for the block, found by halving.
        std::vector<std::pair<int32_t, size_t>> porEmpleado;
        bool hayVacio = false;
        DbResult vacio;                           // an aggregate's row without rows
    };
    bool Lee(const LecturaEmpl& l, Bloque& b);
    // The block of the reading for the run's employee, read when needed;
    // null when it is not to be used for the employee-month.
    Bloque* BloqueDe(const LecturaEmpl& l, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes);

    int32_t idEmpresa_;
    int32_t anoMes_;
    // The company's months up to the run's, read when first needed (-1
    // before): whether a range of employees would walk many stored months.
    int32_t meses_ = -1;
    bool LargaHistoria();
    std::vector<int32_t> empleados_;
    std::unordered_map<int32_t, size_t> primera_;  // each employee's first position
    size_t pos_ = static_cast<size_t>(-1);
    bool vigente_ = false;                          // the employee at pos_ may be answered
    std::vector<std::pair<std::string, int32_t>> descartadas_;  // tables and months written for the employee
    std::vector<uint32_t> usadas_;                  // readings given to the employee
    // The rows of an employee in the block: a range of porEmpleado.
    static std::span<const std::pair<int32_t, size_t>> DelEmpleado(const Bloque& b, int32_t idEmpl);
    std::vector<std::unique_ptr<Bloque>> bloques_;  // by reading (its statement's number)
    std::map<std::pair<uint32_t, std::vector<int64_t>>, DbResult> fijas_;
    std::pair<uint32_t, std::vector<int64_t>> claveFija_;  // the key looked for, its room kept
};

// Opens q on the employee-month's rows of the reading: from the run's
// reading of the month when it has them, else with the employee's query
// (values idEmpresa, idEmpl and, for a monthly reading, AnoMes).
void AbreLectura(Consulta& q, const PayrollContext& ctx, const LecturaEmpl& l, int32_t idEmpl, int32_t anoMes);

// Opens q on the query of a table the run never writes: once per run for
// each list of values, or every time outside a run.
void AbreFija(Consulta& q, const PayrollContext& ctx, const PreparedSql& st, const DbParams& params);

// Tells the run's reading, if any, that the engine wrote rows of tabla for
// the employee-month.
void DescartaLectura(const PayrollContext& ctx, const std::string& tabla, int32_t idEmpl, int32_t anoMes);

}  // namespace qsr
