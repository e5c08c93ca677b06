// The data folder and the common database file (see ComDb.h).
#include "app/ComDb.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/AppState.h"
#include "app/DbCompact.h"
#include "app/EmpDb.h"
#include "app/FallaArchivo.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "db/TextoConexion.h"
#include "db/schema/NewDatabase.h"

namespace qsr {

namespace fs = std::filesystem;

std::string DbPassword() { return ReadIni(CfgFile, "DataBase", "Clave", ""); }

std::string ServerConnection() { return TrimBlanks(ReadIni(CfgFile, "DataBase", "Conexion", "")); }

std::string ServerConnectText(const std::string& conexion, const std::string& password) {
    if (password.empty()) return conexion;
    // A libpq value in quotes: backslash and quote escaped.
    std::string quoted = "'";
    for (char c : password) {
        if (c == '\\' || c == '\'') quoted += '\\';
        quoted += c;
    }
    return conexion + " password=" + quoted + "'";
}

std::string ClaveExpuesta(const std::string& cfgFile, const std::string& clave, const std::string& donde) {
    if (clave.empty()) return std::string();
    struct stat st{};
    if (::stat(cfgFile.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return std::string();
    return "El archivo de configuración\r\n" + cfgFile + "\r\nguarda la clave de la base de datos (" + donde +
           ") y otros usuarios de este computador pueden leerlo.\r\n\r\n"
           "No se usó la clave ni se abrió la base de datos. Deje el archivo legible sólo por su dueño, con la orden\r\n"
           "    chmod 600 " + cfgFile + "\r\ny vuelva a abrir el programa.";
}

namespace {

// A whole number of seconds of [DataBase]; deflt when absent, not a number
// or negative.
int32_t SegundosBaseDatos(const char* clave, int32_t deflt) {
    const std::string t = TrimBlanks(ReadIni(CfgFile, "DataBase", clave, ""));
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 6) return deflt;
    return static_cast<int32_t>(std::stol(t));
}

}  // namespace

std::string ServerWaitsText() {
    const int32_t conexion = SegundosBaseDatos("TiempoConexion", kTiempoConexion);
    const int32_t keepAlive = SegundosBaseDatos("KeepAlive", kKeepAlive);
    const int32_t sentencia = SegundosBaseDatos("TiempoSentencia", kTiempoSentencia);
    // libpq waits for ever with 0: at least a couple of seconds.
    std::string t = "connect_timeout=" + std::to_string(conexion > 0 ? std::max(conexion, 2) : 0);
    if (keepAlive > 0) {
        const int32_t intervalo = std::max(1, std::min(keepAlive, 10));
        t += " keepalives=1 keepalives_idle=" + std::to_string(keepAlive) +
             " keepalives_interval=" + std::to_string(intervalo) + " keepalives_count=3 tcp_user_timeout=" +
             std::to_string((keepAlive + 3 * intervalo) * 1000);
    } else {
        t += " keepalives=0";
    }
    t += " options='-c statement_timeout=" + std::to_string(sentencia) + "s'";
    return t;
}

std::string SuperUserInitialPassword() { return ReadIni(CfgFile, "Config", "ClaveInicial", ""); }

std::string DataDirOption(const std::string& programDir) {
    std::string dir = TrimBlanks(CmdLineParam("Dir", "", ""));
    if (dir.empty()) return dir;
    dir = StrReplace(dir, "%App%", programDir, vbTextCompare);
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(dir), ec);
    if (!ec) dir = abs.lexically_normal().string();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string DataFolder() {
    std::string dir = DataDirOption(QelEnv.AppDir);
    if (dir.empty()) dir = QelEnv.WorkDir + "/Datos/";
    return dir;
}

bool CreaArchivoSiFalta(const std::string& rutina, const std::string& path,
                        const std::function<void(const std::string&)>& crea) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
    try {
        crea(path);
        return true;
    } catch (const QsrError& e) {
        WriteLog(rutina + ": Error " + std::to_string(e.Number()) + ", " + e.what() + ", " + path);
        MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\n" + path, vbExclamation);
    } catch (const std::exception& e) {
        WriteLog(rutina + ": Error " + std::to_string(kErrInternal) + ", " + e.what() + ", " + path);
        MsgLog("Error " + std::to_string(kErrInternal) + ", " + e.what() + "\n" + path, vbExclamation);
    }
    return false;
}

DbRef AbreArchivoDatos(const std::string& path, std::string& connect) {
    connect.clear();
    // A data file its owner made read-only is not opened: every save would
    // fail half-way through the clerk's work, and its permissions are the
    // owner's to change, not the program's.
    if (ArchivoIlegible(path)) {
        WriteLog("AbreArchivoDatos: el archivo no se puede leer, " + path);
        Informa({TipoAviso::Error, TextoFallaArchivo(FallaArchivo::Ilegible, path)});
        return nullptr;
    }
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)) {
        WriteLog("AbreArchivoDatos: el archivo es de sólo lectura, " + path);
        Informa({TipoAviso::Error, "El archivo de datos es de sólo lectura:\r\n" + path +
                                       "\r\n\r\nNo se abrió, porque no se podría grabar nada en él. El programa no "
                                       "cambia los permisos de sus archivos: si debe usarse, permita su escritura y "
                                       "vuelva a abrirlo."});
        return nullptr;
    }
    SetDbSecurity(path, DbPassword(), CfgFile, kProtectCode, connect);
    try {
        DbOpenOptions options;
        options.connect = connect;
        return OpenDatabase(path, options);
    } catch (const QsrError& e) {
        WriteLog("AbreArchivoDatos: Error " + std::to_string(e.Number()) + ", " + e.what() + ", " + path);
        FallaArchivo falla{};
        if (FallaArchivoDeError(e.Number(), falla))
            Informa({TipoAviso::Error, TextoFallaArchivo(falla, path)});
        else
            MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\n" + path, vbExclamation);
        return nullptr;
    }
}

namespace {

// What a data folder without its common database holds, one line per entry
// (a folder with the number of entries in it); empty when the folder holds
// nothing but an empty company folder, the state of a first start.
std::vector<std::string> ContenidoCarpetaDatos(const std::string& dir) {
    std::vector<std::string> lineas;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string nombre = e.path().filename().string();
        std::error_code ec2;
        if (e.is_directory(ec2)) {
            size_t n = 0;
            for (auto it = fs::directory_iterator(e.path(), ec2); !ec2 && it != fs::directory_iterator();
                 it.increment(ec2))
                ++n;
            if (n == 0 && nombre + "/" == kEmpresasFolder) continue;
            lineas.push_back(nombre + "/ (" + std::to_string(n) + (n == 1 ? " archivo)" : " archivos)"));
        } else {
            lineas.push_back(nombre);
        }
    }
    std::sort(lineas.begin(), lineas.end());
    return lineas;
}

}  // namespace

namespace {

// The common database on the shared data server.
bool OpenServerDb(const std::string& conexion) {
    // Conexion in either of libpq's forms (keywords or a postgresql://
    // address) is read into keywords, so that the waits can go before it
    // and a password given in it is found; a text libpq cannot read is
    // refused here, for libpq's complaint would quote it, password and all.
    // A value as long as the configuration file keeps is taken as cut
    // short there: its end (the server, perhaps) is missing, and what is
    // left of it would be read as something else.
    const bool cortada = conexion.size() >= static_cast<size_t>(kIniValueMax);
    const std::string clave = DbPassword();
    ParesConexion pares;
    if (cortada || !LeeTextoConexion(conexion, pares)) {
        // A value that is not a password's but holds a ":" and then an "@"
        // may hold one ("host=ana:clave@servidor"): the file that keeps it
        // must be private as for any password, and the text is refused
        // however the file may be read.
        const bool escondida = ClaveEnOtroValor(conexion);
        if (escondida) {
            const std::string expuesta =
                ClaveExpuesta(CfgFile, conexion, clave.empty() ? "Conexion" : "Clave y Conexion");
            if (!expuesta.empty()) {
                WriteLog("OpenComDb: la clave de la base de datos está en un archivo que otros pueden leer, " +
                         CfgFile);
                Informa({TipoAviso::Error, expuesta});
                return false;
            }
        }
        WriteLog("OpenComDb: no se pudo leer DataBase/Conexion de " + CfgFile +
                 (escondida ? " (un valor que no es la clave tiene \":\" y luego \"@\")"
                  : cortada ? " (más larga de lo que el archivo admite)"
                            : ""));
        const std::string como =
            escondida
                ? ": uno de sus valores que no es la clave (el servidor, el usuario, la base u otro) tiene un \":\" "
                  "y más adelante una \"@\", como se escriben un usuario y su clave delante del servidor: una clave "
                  "escrita ahí se mostraría como el nombre del servidor, del usuario o de la base.\r\n\r\nEscriba "
                  "la clave en Clave de la misma sección, o en Conexion como password=..., o en la dirección entre "
                  "el usuario y el servidor (postgresql://usuario:clave@servidor:puerto/base), con sus caracteres @ : / ? # y % "
                  "codificados (%40, %3A, %2F, %3F, %23 y %25). "
                : std::string(cortada ? " (es más larga de lo que el archivo de configuración admite)" : "") +
                      ". Escríbala con las palabras de libpq (host=... "
                      "port=... dbname=... user=...) o como dirección "
                      "(postgresql://usuario:clave@servidor:puerto/base).\r\n\r\nEn la dirección, los caracteres "
                      "@ : / ? # y % que sean parte del usuario, de la clave, del nombre de la base o de un valor se "
                      "escriben codificados: @ como %40, : como %3A, / como %2F, ? como %3F, # como %23 y % como %25 "
                      "(la clave ab@c:d se escribe ab%40c%3Ad). ";
        Informa({TipoAviso::Error,
                 "La conexión con el servidor de datos (Conexion, sección [DataBase]) del archivo de configuración\r\n" +
                     CfgFile + "\r\nno se puede leer tal como está escrita" + como +
                     "Corríjala y vuelva a abrir el programa."});
        return false;
    }
    // A text read holds a password under a password keyword or nowhere (one
    // that could hide it in the server, the base or another value was
    // refused above, before anything was logged or tried): the file's mode
    // is checked against that password and against Clave.
    const std::string claveConexion = ClaveDeConexion(pares);
    const std::string donde = clave.empty() ? "Conexion" : claveConexion.empty() ? "Clave" : "Clave y Conexion";
    const std::string expuesta = ClaveExpuesta(CfgFile, clave.empty() ? claveConexion : clave, donde);
    if (!expuesta.empty()) {
        WriteLog("OpenComDb: la clave de la base de datos está en un archivo que otros pueden leer, " + CfgFile);
        Informa({TipoAviso::Error, expuesta});
        return false;
    }
    DbRef db;
    try {
        DbOpenOptions options;
        // The office's own keywords in Conexion come after the waits, and win.
        options.connect = ServerConnectText(ServerWaitsText() + " " + TextoConexion(pares), clave);
        db = OpenDatabase("", options);
        DbSession.ConnectStr = options.connect;
        // An empty database (the first start after the server was set up)
        // gets the structure; a server holds every company: combined layout.
        if (db->FindObject("Param").schema.empty())
            NewServerDatabase(db, HashPassword(SuperUserInitialPassword()));
    } catch (const QsrError& e) {
        // The engine's texts name the server without the password, and say
        // what to do in whole sentences: shown as they stand.
        WriteLog("OpenComDb: Error " + std::to_string(e.Number()) + ", " + e.what());
        MsgLog(e.what(), vbExclamation);
        if (db) db->Close();
        return false;
    }
    DbSession.Db = db;
    DbSession.Dialect = kDialectServer;
    WriteLog("DB Version: " + DbVersion(db));
    FechaDb = static_cast<int32_t>(std::floor(DbNow(db)));
    return true;
}

}  // namespace

bool OpenComDb() {
    InstalaAvisoArchivoDanado();
    const std::string dir = DataFolder();
    DbSession.DataDir = dir;
    const std::string conexion = ServerConnection();
    if (!conexion.empty()) return OpenServerDb(conexion);
    const std::string path = dir + kComDbName;

    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows in the write test below
    TerminaCompactacion(path);
    // A new common database only in a folder that holds nothing yet: beside
    // company files a new empty one would hide every company from the list.
    if (!fs::exists(path, ec)) {
        const std::vector<std::string> hay = ContenidoCarpetaDatos(dir);
        if (!hay.empty()) {
            std::string texto = "No se encontró la base de datos común:\r\n" + path +
                                "\r\n\r\nEn la carpeta de datos hay:";
            const size_t mostrar = std::min<size_t>(hay.size(), 15);
            for (size_t i = 0; i < mostrar; ++i) texto += "\r\n    " + hay[i];
            if (hay.size() > mostrar) texto += "\r\n    ... y " + std::to_string(hay.size() - mostrar) + " más";
            texto += "\r\n\r\nNo se creó una base de datos común nueva, porque las empresas de esa carpeta dejarían "
                     "de verse. Recupere el archivo " + std::string(kComDbName) +
                     " desde un respaldo, o revise la carpeta de datos elegida.";
            WriteLog("OpenComDb: no existe " + path + " y la carpeta de datos no está vacía.");
            Informa({TipoAviso::Error, texto});
            return false;
        }
    }
    // A new common database is made at the current structure, not copied
    // from an empty template.
    if (!CreaArchivoSiFalta("OpenComDb", path, [](const std::string& p) {
            NewCommonDatabase(p, DbLayout::Separate, HashPassword(SuperUserInitialPassword()));
        }))
        return false;
    if (!TestWriteDir(path + "_txt", true)) return false;

    std::string connect;
    const DbRef db = AbreArchivoDatos(path, connect);
    DbSession.ConnectStr = connect;
    if (!db) return false;
    DbSession.Db = db;
    WriteLog("DB Version: " + DbVersion(db));
    FechaDb = static_cast<int32_t>(std::floor(DbNow(db)));
    return true;
}

void LoadEmpSep() {
    EmprSeparadas = false;
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Codigo FROM Param WHERE Tipo='EMPSEP'", true);
    if (!rs) return;
    if (rs->Eof()) {
        ExecSql(DbSession.Db,
                "INSERT INTO Param(idEmpresa, Tipo, Codigo, Valor) VALUES(-1, 'EMPSEP', 0,'Empr. Separadas')", true);
    } else {
        // A row set on a server (by hand, or carried over from a file) must
        // not send each company opening after a file in the local folder.
        EmprSeparadas = GetField(rs->Fields("Codigo")).Dbl() != 0 && DbDialect(DbSession.Db) != kDialectServer;
    }
    CloseRs(rs);
}

}  // namespace qsr
