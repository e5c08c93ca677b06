// The database server of the tests: the PgServer fixture of CTest starts a
// throw-away PostgreSQL cluster and writes its connect text to a file; the
// tests of a folder that runs on both engines find it through the
// environment (QSR_TEST_ENGINE=server, QSR_TEST_SERVER=<file>).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr::test {

// True when this run of the tests is on the server engine.
bool OnServer();
// The connect text of the fixture's server (its maintenance database).
// Fails the test program when the fixture left none.
std::string ServerConnect();

// Runs statements, written in the server's own language, on the database
// of the connect text from a connection of their own, each committed at
// once; a failure throws.
void ServerExec(const std::string& connect, const std::vector<std::string>& statements);
// The first value of a query there, as text ("" when it has no row).
std::string ServerValue(const std::string& connect, const std::string& sql);
// The first column of every row of a query there, after the statements
// (settings of the connection, a PREPARE) on the same connection.
std::vector<std::string> ServerColumn(const std::string& connect, const std::vector<std::string>& before,
                                      const std::string& sql);

// Ends the session of the server process pid, from a connection of its own
// to the database of the connect text, and waits until the process is gone:
// its goodbye sent and its side of the connection closed.  False when it
// was not there, or still there after a minute.
bool TerminaSesion(const std::string& connect, int64_t pid);

// A fresh, empty database on the fixture's server for one test, dropped
// (with any session still on it) when the object goes.
class ServerDb {
public:
    ServerDb();
    ~ServerDb();
    ServerDb(const ServerDb&) = delete;
    ServerDb& operator=(const ServerDb&) = delete;
    // The connect text of the new database.
    const std::string& Connect() const { return connect_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::string connect_;
};

}  // namespace qsr::test
