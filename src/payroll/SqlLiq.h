// The engine's reading of the open database: one query at a time through the
// session's OpenRs, closed on every path, with the typed reads the loaders
// make (a NULL number reads 0, a NULL text "").  A query that cannot be
// opened is an error for the caller (QsrError with the database's number and
// text, already written to the log), never an empty answer: a loader must
// not take a failed read for a missing row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbSession.h"

namespace qsr {

class Consulta {
public:
    Consulta() = default;
    explicit Consulta(const std::string& sql) { Abre(sql); }
    // The same with bound values, for statements run once per employee.
    Consulta(const std::string& sql, const DbParams& params) { Abre(sql, params); }
    ~Consulta() { Cierra(); }
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    // Opens the query (closing any earlier one) on its first row.
    void Abre(const std::string& sql);
    void Abre(const std::string& sql, const DbParams& params);
    void Cierra();
    bool Eof() const { return !rs_ || rs_->Eof(); }
    void MoveNext() { rs_->MoveNext(); }

    bool IsNull(const std::string& campo) const;
    double Dbl(const std::string& campo) const;
    // A whole-number column (codes, counts, day numbers): the value rounded
    // half to even; QsrError 6 outside the 32-bit range.
    int32_t Lng(const std::string& campo) const;
    // A truth column: any value other than 0.
    bool Flag(const std::string& campo) const;
    std::string Txt(const std::string& campo) const;

private:
    RecordsetPtr rs_;
};

// The statement with each whole-number literal that is compared with
// something ("idEmpl=12", "AnoMes >= 202401", "<>0") replaced by a bound
// value, appended to params; texts, quoted names, negative and decimal
// numbers and numbers elsewhere are left as written.  Queries opened without
// values of their own go through it.
std::string ParametrizaSql(const std::string& sql, DbParams& params);

// Runs one of the engine's statements that write (the peso values written
// back to the month's rows) through ExecSql with the same rewrite: the
// compared whole numbers bound, so the statement text repeats from one row
// and employee to the next.  The rows affected, or -1 after ExecSql's
// message, with the statement as written in the log.
int32_t EjecutaSql(const std::string& sql);

// The first row's column as a number; 0 without a row or for NULL.
double LeeNumero(const std::string& sql, const std::string& campo);

// Holiday day numbers from desde to hasta.
std::vector<int32_t> LeeFestivos(int32_t desde, int32_t hasta);

}  // namespace qsr
