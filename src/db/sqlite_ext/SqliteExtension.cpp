// qsremu_sqlite.so: what every connection of the program gets (the Spanish
// collation ES and the Jet-named functions), for the other tools that open
// a data file: the sqlite3 shell (".load qsremu_sqlite"), scripts, viewers.
// The functions are the program's own, built a second time against the
// routines the loading tool hands over.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "db/SqliteDatabase.h"

// SQLite finds the entry point by the file's name: qsremu_sqlite gives
// sqlite3_qsremusqlite_init; a tool that asks for the generic name gets the same.
extern "C" __attribute__((visibility("default"))) int sqlite3_qsremusqlite_init(sqlite3* db, char** /*error*/,
                                                                                 const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    qsr::RegisterSqliteFunctions(db);
    return SQLITE_OK;
}

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                              const sqlite3_api_routines* api) {
    return sqlite3_qsremusqlite_init(db, error, api);
}
