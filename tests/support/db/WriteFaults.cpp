// Engine-neutral write faults and counts (see WriteFaults.h).
#include "support/db/WriteFaults.h"

#include "support/pg/TestServer.h"

namespace qsr::test {

namespace {

// The dialect decides which of the two trigger syntaxes each function below builds.
bool Server(const DbRef& db) { return db->Dialect() == kDialectServer; }

// Made once per server database: the function the refusing triggers call,
// with the error's text as the trigger's argument.
const char* const kRefuseFunction =
    "CREATE OR REPLACE FUNCTION qsr_test_refuse() RETURNS trigger LANGUAGE plpgsql AS "
    "$$ BEGIN RAISE EXCEPTION '%', coalesce(TG_ARGV[0], 'bloqueado'); END $$";

// A text as a literal both engines read.
std::string Literal(const std::string& text) {
    // Each quote is doubled, so it's becomes 'it''s'. Both engines read a doubled quote inside a
    // literal as a single quote.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace

void RefuseWrites(const DbRef& db, const std::string& name, const std::string& table, const std::string& op,
                  const std::string& when, const std::string& message) {
    // On the embedded engine the trigger body raises directly with RAISE(ABORT), so no function is
    // needed. The WHEN condition goes in bare there, while the server form wraps it in
    // parentheses.
    if (!Server(db)) {
        db->Execute("CREATE TRIGGER " + name + " BEFORE " + op + " ON " + table +
                    (when.empty() ? "" : " WHEN " + when) + " BEGIN SELECT RAISE(ABORT, " + Literal(message) +
                    "); END");
        return;
    }
    // The server form needs a row-level trigger that calls a function. The function is sent with
    // CREATE OR REPLACE on every call, so a second refusal on the same database does not fail on
    // an existing function.
    ServerExec(db->Connect(), {kRefuseFunction, "CREATE TRIGGER " + name + " BEFORE " + op + " ON " + table +
                                                    " FOR EACH ROW" + (when.empty() ? "" : " WHEN (" + when + ")") +
                                                    " EXECUTE FUNCTION qsr_test_refuse(" + Literal(message) + ")"});
}

// On the server a trigger is dropped by name together with its table. The embedded form does not
// use table.
void DropRefusal(const DbRef& db, const std::string& name, const std::string& table) {
    if (!Server(db)) {
        db->Execute("DROP TRIGGER " + name);
        return;
    }
    ServerExec(db->Connect(), {"DROP TRIGGER " + name + " ON " + table});
}

void RefuseCommit(const DbRef& db, const std::string& name, const std::string& table, const std::string& op,
                  const std::string& when, const std::string& message) {
    // The temp tables are made IF NOT EXISTS, so several commit refusals can share them. Nothing
    // is ever inserted into qsr_test_padre, so the child row with p = -1 never matches a parent.
    // Because the reference is deferred, that mismatch is only found at COMMIT, which then fails
    // and undoes the whole transaction.
    if (!Server(db)) {
        // A row that names no row of its parent, checked only at the commit.
        db->Execute("PRAGMA foreign_keys=ON");
        db->Execute("CREATE TEMP TABLE IF NOT EXISTS qsr_test_padre (id INTEGER PRIMARY KEY)");
        db->Execute("CREATE TEMP TABLE IF NOT EXISTS qsr_test_hijo "
                    "(p INTEGER REFERENCES qsr_test_padre (id) DEFERRABLE INITIALLY DEFERRED)");
        db->Execute("CREATE TEMP TRIGGER " + name + " AFTER " + op + " ON " + table +
                    (when.empty() ? "" : " WHEN " + when) + " BEGIN INSERT INTO qsr_test_hijo (p) VALUES (-1); END");
        return;
    }
    // A constraint trigger marked INITIALLY DEFERRED fires at commit time, so the raise happens
    // then and the commit is refused.
    ServerExec(db->Connect(), {kRefuseFunction, "CREATE CONSTRAINT TRIGGER " + name + " AFTER " + op + " ON " +
                                                    table + " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW" +
                                                    (when.empty() ? "" : " WHEN (" + when + ")") +
                                                    " EXECUTE FUNCTION qsr_test_refuse(" + Literal(message) + ")"});
}

void DropCommitRefusal(const DbRef& db, const std::string& name, const std::string& table) {
    if (!Server(db)) {
        db->Execute("DROP TRIGGER " + name);
        // Foreign-key enforcement is turned off again here. The temp tables stay until the
        // connection closes.
        db->Execute("PRAGMA foreign_keys=OFF");
        return;
    }
    ServerExec(db->Connect(), {"DROP TRIGGER " + name + " ON " + table});
}

int64_t WriteCount(const DbRef& db) {
    // The embedded engine's count needs no setup and no triggers.
    if (!Server(db)) return db->Query("SELECT total_changes()").values.at(0).I64();
    // A sequence counts, as the embedded engine's count does, the rows of
    // writes that were rolled back too.
    ServerExec(db->Connect(),
               {"DO $$ DECLARE t record; BEGIN "
                "IF to_regclass('qsr_test_writes') IS NOT NULL THEN RETURN; END IF; "
                "CREATE SEQUENCE qsr_test_writes MINVALUE 0 START 0; "
                "CREATE FUNCTION qsr_test_count() RETURNS trigger LANGUAGE plpgsql AS "
                "'BEGIN PERFORM nextval(''qsr_test_writes''); RETURN NULL; END'; "
                "FOR t IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = 'public' AND c.relkind = 'r' LOOP "
                "EXECUTE format('CREATE TRIGGER qsr_test_count AFTER INSERT OR UPDATE OR DELETE ON %I "
                "FOR EACH ROW EXECUTE FUNCTION qsr_test_count()', t.relname); "
                "END LOOP; END $$"});
    // is_called stays false until the first nextval, so a fresh sequence reads 0. After n writes,
    // nextval has returned 0 to n-1, last_value is n-1, and the result is n. The DO block returns
    // early once the sequence exists, so tables made after the first call get no counting trigger.
    return std::stoll(ServerValue(db->Connect(),
                                  "SELECT CASE WHEN is_called THEN last_value + 1 ELSE 0 END FROM qsr_test_writes"));
}

}  // namespace qsr::test
