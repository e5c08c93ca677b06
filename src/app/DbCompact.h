// The database as a file: the size warning, the file-format probe and the
// compaction behind the window "Compactar Base".  The compaction writes a
// compacted copy beside the file, checks it, and only then keeps the file as
// a numbered backup and puts the copy in its place with one rename, so the
// user is never left without a database file; the opening of a data file
// finishes or undoes a compaction that was stopped part-way.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// Compaction, company export and the backup advice work on the database
// file.  A database on a server has no file here: the server keeps its own
// storage, and its backups are made on the server (pg_dump).
enum class SoloArchivo { Compactar, Exportar, Respaldo };
// What the user is told when one of them is asked of a server database.
std::string TextoNoAplicaServidor(SoloArchivo que);
// True when db is on a server; the user has then been told that the command
// does not apply (TextoNoAplicaServidor).
bool AvisoServidor(const DbRef& db, SoloArchivo que);

// Warns, when the open embedded database file is larger than limitKb KB,
// that it should be compacted (the message names the limit in MB).
void ChkDbSize(const DbRef& db, int32_t limitKb);

// The format of a database file: 3 for an SQLite 3 file, the desktop
// database application's numbers for a Jet file (8 Jet 3, 10 Jet 4, 12 ACE);
// 0 when it cannot be told; -1 when the file cannot be read.
int16_t AccessFileFormat(const std::string& path);

// The backup name of a compaction: the file's name + "_01" ... "_99", the
// first under which there is nothing at all (a link there, even one leading
// nowhere, takes its number); "" when all 99 are taken.
std::string CompactBackupName(const std::string& dbPath);

// The newest of the backups the program made beside a data file; "" when
// there is none.  A backup is a file of the program's naming
// (CompactBackupName's) that is a file of its own, not a link, owned by
// the user the program runs as, and that opens as a sound data file of the
// same kind (EsArchivoDeDatos: the common file's structure version for the
// common file, a company's for a company's file) and, for a company's file,
// of the same company: the key its name carries (EmpIdDeArchivo; none when
// the name carries no key).  The newest is the one
// whose data were last written: the numbers are not in order, for a
// compaction or a new company file takes the first free one, which may be
// a number freed below older backups; a time not come yet ranks last.
std::string RespaldoMasReciente(const std::string& dbPath);

// Day number of the last successful compaction (DataBase/Compact of the
// configuration file), 0 when never.
int32_t LastCompactDay();
// "Nunca compactada" or "Última compactación: " + the day ("5 Mar 2024").
std::string LastCompactCaption();

// What a compaction did.
struct CompactOutcome {
    int32_t code = 0;        // 0 done or refused; else the error number
    bool done = false;       // the file was compacted
    int64_t kbBefore = -1;
    int64_t kbAfter = -1;    // size of the compacted file, KB
    std::string backup;      // backup file of a done compaction
};

// Compacts the open database file of db, after the user's confirmation.
// db comes back open when the user declines or no backup name is free, and
// empty (closed) in every other case: the caller opens the database again.
// A server database is not compacted: the user is told so and db stays open.
// Refusals and failures are shown; on any failure the uncompacted file stays
// in place, unchanged.  A done compaction stores FechaDb as DataBase/Compact.
CompactOutcome CompactDb(DbRef& db);
// For tests: true makes the compaction keep its backup as a copy, as it does
// on a file system that has no second links for a file; false as usual.
void SetNoHardLinksForTests(bool sinEnlaces);

// Before a data file is opened: what a compaction stopped part-way left
// beside it.  Without the file, a checked compacted copy that is a file of
// the user's own (not a link) takes its place, or else the file the
// compaction set aside goes back under its name; the backup named or put
// back is RespaldoMasReciente's, the newest the program made.  Beside the
// file, the copy and a backup name still held by the file itself are
// removed, leaving the file as it was; a link among them is removed itself,
// never what it leads to.  The clerk is told what was done and the log says
// it too.  Nothing is done when nothing is under the copy's name.
void TerminaCompactacion(const std::string& dbPath);

}  // namespace qsr
