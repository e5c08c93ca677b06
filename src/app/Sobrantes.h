// What an interrupted run leaves behind: a file half written under a
// temporary name, a company file that was being made, a super-journal of
// the database engine whose transaction is over.  Cleared at start-up,
// only under names the program itself makes and only when older than the
// running copy of the program.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace qsr {

// True for a super-journal of the engine ("<database>-mj" and its suffix)
// that no journal needs any more: none of the journals it lists exists
// (those in ignorar do not count; they are about to be removed).  A
// super-journal is the commit point of a transaction over several files:
// while one of its journals remains it must stay, or that half-written
// transaction would be taken as committed.
bool SuperDiarioHuerfano(const std::string& ruta, const std::vector<std::string>& ignorar = {});
// True for a name of that form beside one of the program's database files
// ("<name>.db-mj..." or "<name>.db.creando-mj...").
bool EsSuperDiario(const std::string& nombre);

// Removes from the folders, and from their subfolders down to niveles
// levels (the folder itself is level 1), the files under the program's own
// temporary names (the whole-file writer's "<file>.~<pid>.tmp", a company
// file being made "<file>.creando" and its engine companions) and the
// engine's orphan super-journals, when last changed before antesDe and not
// of this process.  Each removal is logged; the number removed is returned.
int LimpiaSobrantes(const std::vector<std::string>& carpetas, std::time_t antesDe, int niveles = 3);

// The start-up clearing: the working folders and every folder under the
// work folder the program writes in (common/CarpetasSalida.h), with their
// subfolders; and the remembered folders outside them where a file was
// written (a folder the clerk chose), those without their subfolders,
// which are the clerk's own.
int LimpiaSobrantesAlIniciar(std::time_t antesDe);

}  // namespace qsr
