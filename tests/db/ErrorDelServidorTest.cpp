// A statement the server refuses (a check of a table, a key already there,
// a trigger of the database's with its own message, an expression it cannot
// work out): the clerk reads the program's Spanish words alone, as the
// error's text and in the box, with the program's number for the refusal;
// the server's own text (its English, the statement's context) goes to the
// log, where it can be looked up.  About the server alone.
#include <gtest/gtest.h>

#include <string>

#include "DbFixture.h"
#include "db/DbSession.h"

namespace qsr {
namespace {

using test::DbFixture;

class OnServerError : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        test::ServerExec(server->Connect(),
                         {"CREATE TABLE c (a integer PRIMARY KEY CHECK (a > 0), b integer)",
                          "INSERT INTO c (a, b) VALUES (1, 0)",
                          "CREATE FUNCTION c_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'row refused by the office policy'; END $$",
                          "CREATE TRIGGER c_refuse BEFORE UPDATE ON c FOR EACH ROW WHEN (NEW.b = 9) "
                          "EXECUTE FUNCTION c_refuse()"});
        test::Sink().Clear();
    }
};

TEST_F(OnServerError, ElServidorRechazaEnCastellanoYSuTextoVaAlRegistro) {
    struct Caso {
        const char* sql;
        int32_t numero;
        const char* caja;      // the program's words, first in the box
        const char* registro;  // the server's own, in the log
    };
    const Caso casos[] = {
        {"INSERT INTO c (a, b) VALUES (-1, 0)", kDaoValidation, "Una regla de validación impide el cambio.",
         "violates check constraint"},
        {"INSERT INTO c (a, b) VALUES (1, 0)", kDaoDuplicateKey,
         "Los cambios no se realizaron porque crearían valores duplicados en el índice o la clave principal.",
         "duplicate key value violates unique constraint"},
        {"UPDATE c SET b = 9", kDaoReserved, "Error del servidor de base de datos.",
         "row refused by the office policy"},
        {"UPDATE c SET b = 1 / b", kDaoReserved, "Error del servidor de base de datos.", "division by zero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        test::Sink().Clear();
        const std::string antes = NewLog();
        EXPECT_EQ(ExecSql(db, c.sql, true), -1);
        EXPECT_EQ(DbSession.LastErr, c.numero);
        ASSERT_EQ(test::Sink().shown.size(), 1u);
        // The database's box shows the statement after the error, for
        // whoever looks into it; the error is the program's words.
        const std::string caja = test::Sink().Last();
        const std::string error = caja.substr(0, caja.find("\n["));
        EXPECT_EQ(error.find(c.caja), error.find_first_not_of("\r\n")) << error;
        for (const std::string& texto : {error, DbSession.LastErrText})
            for (const char* ingles :
                 {"ERROR", "DETAIL", "CONTEXT", "violates", "constraint", "duplicate", "refused", "policy", "division",
                  "PL/pgSQL", "function", "Key"})
                EXPECT_EQ(texto.find(ingles), std::string::npos) << ingles << " en: " << texto;
        EXPECT_NE(NewLog().find(c.registro, antes.size()), std::string::npos) << NewLog().substr(antes.size());
    }
    EXPECT_EQ(test::ServerValue(server->Connect(), "SELECT a || ':' || b FROM c"), "1:0");
}

}  // namespace
}  // namespace qsr
