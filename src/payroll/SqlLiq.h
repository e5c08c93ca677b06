// The engine's reading of the open database: one query at a time through the
// session's OpenRs, closed on every path, with the typed reads the loaders
// make (a NULL number reads 0, a NULL text "").  A query that cannot be
// opened is an error for the caller (QsrError with the database's number and
// text, already written to the log), never an empty answer: a loader must
// not take a failed read for a missing row.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "db/DbSession.h"

namespace qsr {

// Rows already read that a query is opened on where they lie, without a copy:
// the rows of filas at the positions of orden, in its order, or every row
// when orden is empty and todas is set.  They must outlive the query.
struct VistaFilas {
    const DbResult* filas = nullptr;
    std::span<const std::pair<int32_t, size_t>> orden;
    bool todas = false;

    size_t Filas() const { return todas ? filas->rows : orden.size(); }
    // The position in filas of the view's row k.
    size_t Fila(size_t k) const { return todas ? k : orden[k].second; }
};

class Consulta {
public:
    Consulta() = default;
    explicit Consulta(const std::string& sql) { Abre(sql); }
    // The same with bound values, for statements run once per employee.
    Consulta(const std::string& sql, const DbParams& params) { Abre(sql, params); }
    // A prepared statement with its values by position: the loaders' fixed
    // queries, run once or more per employee.
    Consulta(const PreparedSql& st, const DbParams& params) { Abre(st, params); }
    ~Consulta() { Cierra(); }
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    // Opens the query (closing any earlier one) on its first row.
    void Abre(const std::string& sql);
    void Abre(const std::string& sql, const DbParams& params);
    void Abre(const PreparedSql& st, const DbParams& params);
    // Rows already read (the run's reading of the month, see LecturasMes).
    void Abre(const VistaFilas& vista);
    void Cierra();
    bool Eof() const { return vista_.filas ? fila_ >= vista_.Filas() : !rs_ || rs_->Eof(); }
    void MoveNext();

    bool IsNull(const std::string& campo) const;
    double Dbl(const std::string& campo) const;
    // A whole-number column (codes, counts, day numbers): the value rounded
    // half to even; QsrError 6 outside the 32-bit range.
    int32_t Lng(const std::string& campo) const;
    // A truth column: any value other than 0.
    bool Flag(const std::string& campo) const;
    std::string Txt(const std::string& campo) const;
    // The same by the column's position (0 the first), where the query's
    // columns are fixed; QsrError 3265 outside them.
    bool IsNull(int col) const;
    double Dbl(int col) const;
    int32_t Lng(int col) const;
    bool Flag(int col) const { return Dbl(col) != 0; }
    std::string Txt(int col) const;

private:
    // The column of the current row, with the recordset's errors.
    Field Campo(int col) const;
    Field Campo(const std::string& campo) const;

    RecordsetPtr rs_;
    VistaFilas vista_;      // rows read where they lie, when filas is set
    size_t fila_ = 0;
};

// The statement with each whole-number literal that is compared with
// something ("idEmpl=12", "AnoMes >= 202401", "<>0") replaced by a bound
// value, appended to params; texts, quoted names, negative and decimal
// numbers and numbers elsewhere are left as written.  Queries opened without
// values of their own go through it; the rewrite of each distinct text is
// kept, so a text that repeats is read once.
std::string ParametrizaSql(const std::string& sql, DbParams& params);

// Runs one of the engine's statements that write (the peso values written
// back to the month's rows) through ExecSql with the same rewrite: the
// compared whole numbers bound, so the statement text repeats from one row
// and employee to the next.  The rows affected, or -1 after ExecSql's
// message, with the statement as written in the log.
int32_t EjecutaSql(const std::string& sql);
// The same for a prepared statement with its values.
int32_t EjecutaSql(const PreparedSql& st, const DbParams& params);

// The first row's column as a number; 0 without a row or for NULL.
double LeeNumero(const std::string& sql, const std::string& campo);
// The same for the first column of a prepared query.
double LeeNumero(const PreparedSql& st, const DbParams& params);

// A prepared statement whose text the session's dialect writes (the
// dialect builders' DELETE with a join, ...): made on its first use under
// each dialect.
class SqlDialecto {
public:
    explicit SqlDialecto(std::function<std::string(int16_t dialecto)> texto) : texto_(std::move(texto)) {}
    const PreparedSql& Sql() const;

private:
    std::function<std::string(int16_t)> texto_;
    mutable std::map<int16_t, std::unique_ptr<PreparedSql>> porDialecto_;
};

// Fixed column lists of queries read by position, written once as
//   #define COLUMNAS(X) X(s.SueldoBase, SueldoBase) X(s.Comision as SComision, SComision) ...
// (the expression of the SELECT and the name of its position):
//   struct Col { enum : int { COLUMNAS(QSR_COL_POS) }; };    Col::SueldoBase == 0
//   COLUMNAS(QSR_COL_SELECT) + 2                              "s.SueldoBase, s.Comision as SComision"
#define QSR_COL_POS(expr, nombre) nombre,
#define QSR_COL_SELECT(expr, nombre) ", " #expr
// The same for a list of plain column names, X(name).
#define QSR_NOMBRE_POS(nombre) nombre,
#define QSR_NOMBRE_SELECT(nombre) ", " #nombre

// Holiday day numbers from desde to hasta.
std::vector<int32_t> LeeFestivos(int32_t desde, int32_t hasta);

}  // namespace qsr
