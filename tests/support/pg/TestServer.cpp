/*
 * Opens one libpq connection per call to the fixture's server, runs SQL on it and closes it again;
 * each failure reaches the caller as a std::runtime_error carrying the server's message, after the
 * connection is closed. ServerDb makes a uniquely named database for each test through the
 * maintenance connection and drops it with FORCE when destroyed.
 */
#include "support/pg/TestServer.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qsr::test {

namespace {

// Both commands and row-returning queries count as success; the message is copied before PQclear
// frees the result.
void Run(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error("test server: " + msg);
}

// PQconnectdb returns an object even on failure, and that object must still be finished.
PGconn* Connect(const std::string& connect) {
    PGconn* conn = PQconnectdb(connect.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test server: " + msg);
    }
    return conn;
}

PGconn* Admin() { return Connect(ServerConnect()); }

}  // namespace

// Each statement is its own PQexec, so each commits by itself unless its text opens a transaction;
// the first failure stops the rest.
void ServerExec(const std::string& connect, const std::vector<std::string>& statements) {
    PGconn* conn = Connect(connect);
    try {
        for (const std::string& sql : statements) Run(conn, sql);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
}

std::string ServerValue(const std::string& connect, const std::string& sql) {
    const std::vector<std::string> rows = ServerColumn(connect, {}, sql);
    return rows.empty() ? "" : rows[0];
}

std::vector<std::string> ServerColumn(const std::string& connect, const std::vector<std::string>& before,
                                      const std::string& sql) {
    PGconn* conn = Connect(connect);
    try {
        for (const std::string& s : before) Run(conn, s);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    // Only a row-returning result is accepted, so a plain command here throws; only column 0 is
    // read, and a NULL comes back as an empty string.
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    std::vector<std::string> rows;
    for (int i = 0; ok && i < PQntuples(r); ++i) rows.emplace_back(PQgetvalue(r, i, 0));
    const std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("test server: " + msg);
    return rows;
}

bool TerminaSesion(const std::string& connect, int64_t pid) {
    // With a timeout, pg_terminate_backend waits up to 60000 ms for the process to exit, and the
    // text "t" means it did.
    return ServerValue(connect, "SELECT pg_terminate_backend(" + std::to_string(pid) + ", 60000)") == "t";
}

bool OnServer() {
    const char* e = std::getenv("QSR_TEST_ENGINE");
    return e && std::string(e) == "server";
}

std::string ServerConnect() {
    const char* file = std::getenv("QSR_TEST_SERVER");
    // With QSR_TEST_SERVER unset, the empty path fails to open and the same error is thrown; only
    // the first line is read.
    std::ifstream in(file ? file : "");
    std::string line;
    if (!in || !std::getline(in, line) || line.empty())
        throw std::runtime_error("test server: no connect text (did the PgServer fixture run?)");
    return line;
}

ServerDb::ServerDb() {
    static std::atomic<int> counter{0};
    // The pid keeps names apart across test processes that share the server, and the counter keeps
    // them apart within one process. Example: pid 4242 and the third object give qsr_t4242_3.
    name_ = "qsr_t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    PGconn* conn = Admin();
    try {
        // template0 with UTF8 makes the encoding independent of template1.
        Run(conn, "CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
    connect_ = ServerConnect() + " dbname=" + name_;
}

ServerDb::~ServerDb() {
    try {
        PGconn* conn = Admin();
        // DROP's result is not checked, and any throw from Admin is swallowed, so the destructor
        // never throws.
        PGresult* r = PQexec(conn, ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str());
        PQclear(r);
        PQfinish(conn);
    } catch (...) {
    }
}

}  // namespace qsr::test
