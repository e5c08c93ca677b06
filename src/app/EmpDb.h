// Company database files of the separate-companies layout: the file name
// built from the company's RUT, the file's creation at the current structure,
// the common tables reached through the attached common file, the saved
// queries over them, and the company ladder run on every opening.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// Folder of the company files inside the data folder.
inline constexpr const char* kEmpresasFolder = "Empresas/";
// Size above which an opened file gets the compaction warning, in KB.
inline constexpr int32_t kDbSizeLimitKb = 204800;

// "<rut>_<id>.db": the RUT as the Rut column of Empresas holds it (the
// number alone once normalised) and the company key.
std::string EmpFileName(const std::string& rut, int32_t idEmpresa);
// That file's full path in the session's data folder.
std::string EmpFilePath(const std::string& rut, int32_t idEmpresa);
// The company key a company file's name carries, as EmpFileName gives it
// ("<rut>_<id>.db", any folder before it); 0 when the name is not one.
int32_t EmpIdDeArchivo(const std::string& path);

// The common tables a company file reaches in the common file, in the order
// they are linked.
extern const std::array<const char*, 27> kComTables;

// Opens the company's own file as DbSession.Db: a RUT still stored with dots
// or a dash is first normalised to its number (file renamed, row updated);
// the common tables are linked and the company ladder brought the file to
// this program's structure.  Only then is the previous database closed.
// False, with DbSession as it was before the call, when any of it fails
// (each failure has been reported).  nueva tells that the company was just
// created: only then is a missing file made (empty).  For any other company
// a missing file (or Empresas folder) is refused with a message that names
// the file and what lies beside it (a file set aside, a backup), since an
// empty file would show the company without its data.
bool OpenEmpDb(int32_t idEmpresa, bool nueva = false);

// Makes the file of a company being created, complete, under its final
// path: built under a temporary name from the schema and filled by llena in
// one transaction, synced to disk, then put in place in one rename.  A file already under that path (left by a creation stopped
// before its row was stored, or one a restored common file no longer knows)
// is kept, renamed to the first free "_NN" beside it.  False after the log
// line and the message when it failed; no file is then left under path.
bool CreaArchivoEmpresa(const std::string& path, const std::function<void(const DbRef&)>& llena);

// Links the common tables into DbSession.Db and makes the saved queries that
// read them.  False when the first table cannot be linked (nothing else is
// then done); a later table that fails is reported and passed over.
bool LinkComTables(std::string pwdConnect);

}  // namespace qsr
