// Password settings, linked tables (attached files) and connect texts.
#include "db/DbLinks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/DbText.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

std::vector<DbLink>::iterator FindLink(Database& db, const std::string& name) {
    auto& links = db.Links();
    return std::find_if(links.begin(), links.end(),
                        [&](const DbLink& l) { return EqualNoCase(l.localName, name); });
}

// The schema under which the file is attached to the connection, attaching
// it when it is not yet.
std::string AttachFile(Database& db, const std::string& file) {
    for (const DbLink& l : db.Links())
        if (l.sourceFile == file) return l.alias;
    int n = 1;
    for (;;) {
        const std::string alias = "lnk" + std::to_string(n++);
        bool used = false;
        for (const DbLink& l : db.Links()) used = used || EqualNoCase(l.alias, alias);
        if (used) continue;
        db.Attach(file, alias);
        return alias;
    }
}

// Removes a link; detaches its file when no other link reads it.
void RemoveLink(Database& db, std::vector<DbLink>::iterator it) {
    const DbLink link = *it;
    db.Links().erase(it);
    // A temporary view stands in for links under another name (or shadowed).
    db.Execute("DROP VIEW IF EXISTS temp." + QuoteIdent(link.localName), {});
    for (const DbLink& l : db.Links())
        if (l.alias == link.alias) return;
    db.Detach(link.alias);
}

// The password a link keeps: the value of a connect text "PWD=...".
std::string LinkPassword(const std::string& pwdConnect) {
    const std::string pwdKey = "PWD=";
    if (UpperAscii(pwdConnect).rfind(pwdKey, 0) != 0) return std::string();
    std::string password = pwdConnect.substr(pwdKey.size());
    if (!password.empty() && password.back() == ';') password.pop_back();
    return password;
}

}  // namespace

std::string ResolveDbPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) p = fs::path(path);
    return p.lexically_normal().string();
}

void SetDbSecurity(const std::string& dbPath, const std::string& password, const std::string& cfgFile,
                   const std::string& protectCode, std::string& connect) {
    const std::string secur = ReadIni(cfgFile, "Config", "Secur", "");
    if (secur == protectCode) {
        connect.clear();
        return;
    }
    connect = ";PWD=" + password + ";";
    // The embedded files have no password of their own: they are kept
    // readable by their owner only.  The owner's own bits stay as the owner
    // set them; a file made read-only is not made writable here.
    struct stat st{};
    if (::stat(dbPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(dbPath.c_str(), st.st_mode & S_IRWXU & ~S_IXUSR);
}

bool LinkMdb(const DbRef& db, const std::string& srcPath, const std::string& srcTable,
             const std::string& localName, bool& relinkAll, bool bMsg, std::string& pwdConnect,
             bool replaceLocal) {
    std::string local = TrimBlanks(localName);
    if (local.empty()) local = srcTable;
    if (!pwdConnect.empty() && pwdConnect[0] == ';') pwdConnect.erase(0, 1);
    if (!db) return false;
    Database& conn = *db;
    const std::string resolved = ResolveDbPath(srcPath);
    int32_t errNumber = 0;
    std::string errText;
    try {
        auto it = FindLink(conn, local);
        if (it == conn.Links().end()) {
            const Database::ObjectInfo own = conn.FindObject(local, "main");
            if (!own.schema.empty() && !replaceLocal) return false;
        } else if (!relinkAll) {
            const std::string wanted = "PWD=" + it->password + ";";
            if (!pwdConnect.empty() && !EqualNoCase(pwdConnect, wanted)) {
                relinkAll = true;
            } else if (EqualNoCase(it->sourceFile, resolved) && EqualNoCase(it->sourceTable, srcTable) &&
                       SameDbFile(it->sourceFile, srcPath, true)) {
                return true;
            }
        }
        // Away with the old link (never with the table it pointed to).
        it = FindLink(conn, local);
        if (it != conn.Links().end()) {
            try {
                RemoveLink(conn, it);
            } catch (const QsrError& e) {
                const std::string text = "Error al eliminar la tabla vinculada '" + local + "'.";
                SetErr(e);
                if (bMsg) MsgErr(text, vbExclamation);
                WriteLog("LinkMdb: " + text + " Err=" + std::to_string(e.Number()) + ", " + e.what());
                return false;
            }
        } else if (replaceLocal) {
            ExecSql(db, "DROP TABLE " + QuoteIdent(local), false, 0);
        }
        std::error_code ec;
        if (!fs::exists(resolved, ec))
            throw QsrError(kDaoFileNotFound, "No se encontró el archivo '" + resolved + "'.");
        const std::string alias = AttachFile(conn, resolved);
        conn.Links().push_back(DbLink{local, resolved, srcTable, alias, LinkPassword(pwdConnect)});
        try {
            const Database::ObjectInfo src = conn.FindObject(srcTable, alias);
            if (src.schema.empty())
                throw QsrError(kDaoObjectNotFound, "No se encontró el objeto '" + srcTable + "'.");
            // The bare name reaches the attached table unless an object of
            // that name comes first (or the link has a name of its own): then
            // a temporary view stands in for it.
            const Database::ObjectInfo reached = conn.FindObject(local);
            if (!EqualNoCase(local, srcTable) || reached.schema != alias)
                conn.Execute("CREATE TEMP VIEW " + QuoteIdent(local) + " AS SELECT * FROM " + QuoteIdent(alias) + "." +
                                 QuoteIdent(src.name),
                             {});
        } catch (...) {
            RemoveLink(conn, FindLink(conn, local));
            throw;
        }
        return true;
    } catch (const QsrError& e) {
        errNumber = e.Number();
        errText = e.what();
        SetErr(e);
    } catch (const std::exception& e) {
        errNumber = kErrInternal;
        errText = e.what();
        SetErr(e);
    }
    const std::string text = "Error al vincular la tabla '" + srcTable + "' ubicada en " + srcPath + ".";
    if (bMsg) MsgErr(text, vbExclamation);
    WriteLog("LinkMdb: " + text + " Err=" + std::to_string(errNumber) + ", " + errText);
    return false;
}

std::vector<bool> LinkTables(const DbRef& db, const std::string& srcPath, const std::vector<std::string>& tables,
                             bool bMsg, std::string& pwdConnect) {
    std::vector<bool> linked(tables.size(), false);
    if (!db) return linked;
    if (!pwdConnect.empty() && pwdConnect[0] == ';') pwdConnect.erase(0, 1);
    Database& conn = *db;
    const std::string resolved = ResolveDbPath(srcPath);
    // Names (in capitals: the engine matches them without regard to case)
    // of the tables and views of the connection's own file, of its
    // temporary objects and of the source file.
    std::set<std::string> own, temp, source;
    std::string alias;
    for (const DbLink& l : conn.Links())
        if (l.sourceFile == resolved) alias = l.alias;
    bool settled = false;
    if (!alias.empty()) {
        try {
            // Another attached file could come before the source file for a
            // bare name: then every table goes the long way.
            bool others = false;
            const DbResult files = conn.Query("PRAGMA database_list", {});
            for (size_t r = 0; r < files.rows; ++r) {
                const std::string s = files.values[r * 3 + 1].Str();
                others = others || (s != "main" && s != "temp" && s != alias);
            }
            if (!others) {
                const DbResult names = conn.Query(
                    "SELECT 0, name FROM main.sqlite_master WHERE type IN ('table','view')"
                    " UNION ALL SELECT 1, name FROM temp.sqlite_master WHERE type IN ('table','view')"
                    " UNION ALL SELECT 2, name FROM " +
                        QuoteIdent(alias) + ".sqlite_master WHERE type IN ('table','view')",
                    {});
                for (size_t r = 0; r < names.rows; ++r) {
                    const int64_t where = names.values[r * 2].I64();
                    (where == 0 ? own : where == 1 ? temp : source).insert(UpperAscii(names.values[r * 2 + 1].Str()));
                }
                settled = true;
            }
        } catch (const std::exception&) {
            DbErrorsRefresh();  // each table is tried (and reported) on its own below
        }
    }
    const std::string password = LinkPassword(pwdConnect);
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::string& table = tables[i];
        const std::string key = UpperAscii(table);
        if (settled && FindLink(conn, table) == conn.Links().end() && !temp.count(key)) {
            // A table of the company's own file of that name is kept, not linked.
            if (own.count(key)) continue;
            // Found in the source file and reached there by its bare name:
            // only the link is recorded.
            if (source.count(key)) {
                conn.Links().push_back(DbLink{table, resolved, table, alias, password});
                linked[i] = true;
                continue;
            }
        }
        bool relinkAll = false;
        linked[i] = LinkMdb(db, srcPath, table, "", relinkAll, bMsg, pwdConnect);
    }
    return linked;
}

bool DropLink(const DbRef& db, const std::string& name) {
    if (!db) return false;
    try {
        auto it = FindLink(*db, name);
        if (it != db->Links().end()) {
            RemoveLink(*db, it);
            return true;
        }
        return db->FindObject(name, "main").schema.empty();
    } catch (const std::exception& e) {
        SetErr(e);
        return false;
    }
}

std::string TableConnect(const DbRef& db, const std::string& name) {
    if (!db) return std::string();
    auto it = FindLink(*db, name);
    if (it == db->Links().end()) return std::string();
    return ";DATABASE=" + it->sourceFile + ";";
}

TableRecordsetPtr OpenLinkDb(const DbRef& db, const std::string& table) {
    if (!db) return nullptr;
    try {
        std::string name = table;
        std::string schema;
        auto it = FindLink(*db, table);
        if (it != db->Links().end()) {
            schema = it->alias;
            name = it->sourceTable;
        } else {
            schema = db->FindObject(table).schema;
        }
        if (schema.empty()) return nullptr;
        return std::make_shared<TableRecordset>(db, name, schema);
    } catch (const std::exception& e) {
        SetErr(e);
        return nullptr;
    }
}

std::string ConnValue(const std::string& connect, const std::string& key) {
    const std::string find = UpperAscii(";" + key + "=");
    const size_t at = UpperAscii(connect).find(find);
    if (at == std::string::npos) return std::string();
    const size_t start = at + find.size();
    const size_t end = connect.find(';', start);
    return TrimBlanks(connect.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string DbConnValue(const DbRef& db, const std::string& key) {
    if (!db) return std::string();
    return ConnValue(db->Connect(), key);
}

bool SameDbFile(const std::string& a, const std::string& b, bool checkLockFiles) {
    if (EqualNoCase(a, b)) return true;
    std::error_code ec1, ec2;
    const bool ea = fs::exists(a, ec1), eb = fs::exists(b, ec2);
    if (!ea && !eb) return true;
    if (ea != eb) return false;
    std::error_code ec;
    // The same file reached by two paths (a link, "..", another mount).
    const bool same = fs::equivalent(a, b, ec);
    (void)checkLockFiles;  // the engine's journal is no sign of identity
    return !ec && same;
}

}  // namespace qsr
