// Database password settings, linked tables and connect texts.
//
// A table of another database file is "linked" by opening that file inside
// the connection (ATTACH): its tables are then reached by their bare names,
// and a link under another name is a temporary view of the source table.
// Links are session state of the connection: the company opening makes
// them again each time.
//
// The embedded files have no password of their own: files are created
// readable by their owner only.  The password setting is kept because it
// serves the server connection.
#pragma once

#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/Recordset.h"

namespace qsr {

// Reads the protection setting (section Config, key Secur of the
// configuration file): when it equals protectCode exactly the files are
// unprotected and connect becomes ""; otherwise connect becomes
// ";PWD=" + password + ";" and the file is made readable by its owner only.
void SetDbSecurity(const std::string& dbPath, const std::string& password, const std::string& cfgFile,
                   const std::string& protectCode, std::string& connect);

// Makes the table srcTable of the file srcPath reachable in db under
// localName (srcTable when empty).  Returns false, changing nothing, when a
// local table of that name exists and replaceLocal is false.  A correct link
// is kept; relinkAll forces the link to be made again and is set when a
// link had to be made again because its password differed.  A leading ";"
// is removed from pwdConnect.  Failures are logged and, with bMsg, shown.
bool LinkMdb(const DbRef& db, const std::string& srcPath, const std::string& srcTable,
             const std::string& localName, bool& relinkAll, bool bMsg, std::string& pwdConnect,
             bool replaceLocal = false);
// Links several tables of the file srcPath under their own names, as
// LinkMdb does one by one (relinkAll false, replaceLocal false), each
// answering whether it was linked.  Once the file is attached, the tables
// that only need their link recorded are settled from one reading of the
// connection's catalogues; any other (already linked, missing from the
// file, shadowed by a temporary object, a catalogue that cannot be read)
// goes through LinkMdb, which reports it as it always does.
std::vector<bool> LinkTables(const DbRef& db, const std::string& srcPath, const std::vector<std::string>& tables,
                             bool bMsg, std::string& pwdConnect);
// Removes a link: true when removed or when no table of that name exists;
// false for a local table.
bool DropLink(const DbRef& db, const std::string& name);
// The connect text of a table: ";DATABASE=<file>;" for a link, "" for a
// local table or a missing one.
std::string TableConnect(const DbRef& db, const std::string& name);
// A table recordset for adding rows to the table (local or linked), or
// nullptr when it cannot be opened.
TableRecordsetPtr OpenLinkDb(const DbRef& db, const std::string& table);

// The value of ";key=" in a connect text (key without regard to case, value
// trimmed); "" when absent.  A key at the very start (no ";" before it) is
// not found.
std::string ConnValue(const std::string& connect, const std::string& key);
std::string DbConnValue(const DbRef& db, const std::string& key);
// True when both paths name the same database file: equal without regard
// to case, both missing, or the same file on disk.
bool SameDbFile(const std::string& a, const std::string& b, bool checkLockFiles);
// The absolute, normalised form of a path ("a/../b" -> "b").
std::string ResolveDbPath(const std::string& path);

}  // namespace qsr
