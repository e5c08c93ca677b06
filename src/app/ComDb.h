// The data folder and the common database file: where the data live (the
// command-line option Dir, else Datos under the work folder), creating the
// common database at the current structure when it is missing, opening it as
// the session's database, and the one setting that tells whether company
// data live in files of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// The configuration value that, in Config/Secur, turns the database password
// off.  It is a switch value, not a secret.
inline constexpr const char* kProtectCode = "RT904M15C8";

// The database password: DataBase/Clave of the configuration file ("" when
// not set).  It serves connections that take one; it is never logged.
std::string DbPassword();
// The refusal of a database password kept in a settings file that group or
// others may read (as libpq refuses such a ~/.pgpass): the message naming
// the file, the setting that holds it (donde: "Clave", "Conexion") and the
// fix; "" when the file is private or there is no password.
std::string ClaveExpuesta(const std::string& cfgFile, const std::string& clave, const std::string& donde = "Clave");
// Initial password of the built-in superuser of a new common database:
// Config/ClaveInicial of the configuration file, "" when not set.
std::string SuperUserInitialPassword();

// The shared data server: DataBase/Conexion of the configuration file, in
// libpq keywords ("host=... port=... dbname=... user=...") or as a libpq
// address ("postgresql://user@host:port/dbname"); "" when the data live in
// the data folder's files.  A password may be given in it: then the file
// must be private, as for Clave; a value that is not a password's with a
// ":" and then an "@" (ClaveEnOtroValor) counts as one, and is refused.
std::string ServerConnection();
// The connect text for the server: the connection with the database
// password as its password when one is set (else libpq finds it in
// ~/.pgpass).  It holds the password: never log it or show it.
std::string ServerConnectText(const std::string& conexion, const std::string& password);

// How long the program waits for the server, from [DataBase] (seconds):
// TiempoConexion to connect, KeepAlive of silence before the network is
// asked whether the server is still there (0: never), TiempoSentencia for
// one statement's answer (0: no limit).  A server that does not answer in
// time is told to the clerk as lost.
inline constexpr int32_t kTiempoConexion = 10;
inline constexpr int32_t kKeepAlive = 30;
inline constexpr int32_t kTiempoSentencia = 120;
// The libpq keywords of those waits, put before Conexion (whose own
// keywords then prevail).
std::string ServerWaitsText();

// The data folder the option Dir names, with every "%App%" (any case)
// replaced by programDir, made absolute and ending in "/"; "" when the
// option is absent or empty.
std::string DataDirOption(const std::string& programDir);
// The data folder: DataDirOption of the program folder, else the work
// folder's Datos; ends in "/".
std::string DataFolder();

// File names inside the data folder.
inline constexpr const char* kComDbName = "QsRemu.db";

// The steps every data file goes through, common or company.
// Makes the file with crea(path) when it is missing; false after the log
// line "<rutina>: Error ..." and the message when making it failed.
bool CreaArchivoSiFalta(const std::string& rutina, const std::string& path,
                        const std::function<void(const std::string&)>& crea);
// Opens the file with the database password's security; connect gets the
// connection's connect text.  Null after the message when it cannot be
// opened.
DbRef AbreArchivoDatos(const std::string& path, std::string& connect);

// Opens the common database as DbSession.Db, creating the data folder and
// the database (at the current structure, separate-companies layout) when
// they are missing.  With a shared data server set (ServerConnection) it
// opens the server's database instead, at dialect 2, making the structure
// (combined layout) when the database is empty.  Sets DbSession.DataDir and ConnectStr and FechaDb, and
// writes "DB Version: " to the log.  False after its message when the file
// cannot be created, written or opened.
bool OpenComDb();

// Reads the separate-companies row EMPSEP of Param into EmprSeparadas
// (inserting it with 0 when missing).  A server database holds every
// company whatever the row says: there are no company files beside it.
void LoadEmpSep();

}  // namespace qsr
