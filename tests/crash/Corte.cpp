// Stopping a process at a chosen point (see Corte.h).
#include "Corte.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "app/EmpDb.h"
#include "common/PuntoCritico.h"
#include "db/DbEngine.h"

namespace qsr::test {

namespace {

// The event at which Evento kills the process. Since gEventos is incremented before the
// comparison, the count starts at 1 and a target of 0 is never reached.
long gObjetivo = 0;
// Counts syncs, truncations, deletions and critical points since the last InstalaCorte. EnHijo
// sends this count to the parent.
long gEventos = 0;
// The engine's default file system, captured on the first InstalaCorte. Every wrapped call
// forwards to it, and once it is non-null the layer is not registered again.
sqlite3_vfs* gBase = nullptr;
// The engine keeps a pointer to this once it is registered, so it has static storage.
sqlite3_vfs gVfs;

// For the wrapped calls the kill comes before the step runs. Example: with objetivo 3, the third
// sync never happens, and the files stay as they were after the second event.
void Evento() {
    if (++gEventos == gObjetivo) ::kill(::getpid(), SIGKILL);
}

// A file of the layer: the engine's own file right after it.
struct Archivo {
    // Must be the first member, so the engine's sqlite3_file pointer can be cast to Archivo.
    sqlite3_file base;
    // Points into the same allocation, just past this struct.
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }
const sqlite3_io_methods* M(sqlite3_file* f) { return Real(f)->pMethods; }

// A failed open leaves pMethods null (see Open), and then there is no underlying file to close.
int Close(sqlite3_file* f) { return M(f) ? M(f)->xClose(Real(f)) : SQLITE_OK; }
// Reads and writes are forwarded uncounted. Only sync, truncate, delete and critical points are
// events.
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return M(f)->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return M(f)->xWrite(Real(f), p, n, o); }
int Truncate(sqlite3_file* f, sqlite3_int64 n) {
    Evento();
    return M(f)->xTruncate(Real(f), n);
}
int Sync(sqlite3_file* f, int flags) {
    Evento();
    return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return M(f)->xFileSize(Real(f), n); }
int Lock(sqlite3_file* f, int l) { return M(f)->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return M(f)->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return M(f)->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return M(f)->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) { return M(f)->xShmMap(Real(f), i, sz, ext, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return M(f)->xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return M(f)->xShmUnmap(Real(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return M(f)->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return M(f)->xUnfetch(Real(f), o, p); }

// Version 3, so the engine also calls the shared-memory and fetch methods. The order follows
// sqlite3_io_methods.
const sqlite3_io_methods kMetodos = {3,        Close,      Read,         Write,       Truncate,
                                     Sync,     FileSize,   Lock,         Unlock,      CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap, Fetch,        Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* a = reinterpret_cast<Archivo*>(f);
    // The base file system's file lives in the bytes after the Archivo, which gVfs.szOsFile
    // reserves.
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    const int rc = gBase->xOpen(gBase, name, a->real, flags, out);
    // A failed base open yields null methods, which tell the engine not to call xClose.
    f->pMethods = a->real->pMethods ? &kMetodos : nullptr;
    return rc;
}

// Removing a journal is a commit step, so it is counted before it happens.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Evento();
    return gBase->xDelete(gBase, name, syncDir);
}

// FNV-1a, 64 bits.
uint64_t Fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The tables of one file, each as its row count and a hash of its rows in
// a fixed order; problema gets a failed integrity check.
std::string HuellaArchivo(const std::string& path, std::string& problema) {
    std::string out;
    try {
        // Opened for writing, as the program opens it: a transaction the
        // stop left half done is rolled back here, as it would be there.
        DbRef db = OpenDatabase(path);
        // Checked before the tables are read, so a damaged file is reported even when its rows
        // still read.
        const DbResult ic = db->Query("PRAGMA integrity_check");
        if (ic.rows != 1 || ic.values.at(0).Str() != "ok") {
            // Only the first problem of the whole Huella call is kept. With no result row the text
            // is "?".
            if (problema.empty()) problema = path + ": " + (ic.rows ? ic.values.at(0).Str() : std::string("?"));
        }
        const DbResult tablas = db->Query("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
        for (size_t t = 0; t < tablas.rows; ++t) {
            const std::string tabla = tablas.values[t].Str();
            const DbResult r = db->Query("SELECT * FROM \"" + tabla + "\"");
            // Values are one flat row-major array, so cell (i, c) is at i * ncol + c.
            const size_t ncol = r.columns ? r.columns->size() : 0;
            std::vector<std::string> filas;
            filas.reserve(r.rows);
            for (size_t i = 0; i < r.rows; ++i) {
                std::string f;
                for (size_t c = 0; c < ncol; ++c) {
                    const DbValue& v = r.values[i * ncol + c];
                    // A kind digit tags each cell, so the integer 5 and the text "5" give
                    // different rows.
                    f += static_cast<char>('0' + static_cast<int>(v.kind()));
                    f += v.kind() == DbValue::Kind::Blob ? v.Raw() : v.Str();
                    f += '\x1f';
                }
                filas.push_back(std::move(f));
            }
            // Sorting makes the hash independent of the order the engine returns rows in.
            std::sort(filas.begin(), filas.end());
            uint64_t h = Fnv(tabla);
            for (const std::string& f : filas) h = Fnv(f + '\x1e', h);
            char linea[64];
            // One line per table as name:rows:hash, e.g. "Empleados:300:" followed by 16 hex
            // digits.
            std::snprintf(linea, sizeof linea, ":%zu:%016llx\n", r.rows, static_cast<unsigned long long>(h));
            out += tabla + linea;
        }
        db->Close();
    } catch (const std::exception& e) {
        if (problema.empty()) problema = path + ": " + e.what();
        // The ERROR marker keeps an unreadable file from matching any state read without error.
        out += "ERROR\n";
    }
    return out;
}

}  // namespace

void InstalaCorte(long objetivo) {
    // Reset on each call, so a new install counts from 1 again.
    gObjetivo = objetivo;
    gEventos = 0;
    if (!gBase) {
        gBase = sqlite3_vfs_find(nullptr);
        // Only open and delete are overridden. Registering as the default makes later connections
        // use the layer.
        gVfs = *gBase;
        gVfs.zName = "qsr-corte";
        gVfs.pNext = nullptr;
        gVfs.szOsFile = static_cast<int>(sizeof(Archivo)) + gBase->szOsFile;
        gVfs.xOpen = Open;
        gVfs.xDelete = Delete;
        sqlite3_vfs_register(&gVfs, 1);
    }
    // The program's critical points join the same event sequence as the file-system steps.
    SetOyentePuntoCritico([](const char*) { Evento(); });
}

long EventosCorte() { return gEventos; }

void LimitaArchivos(long long limiteBytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The soft and hard limits are both set. Because SIGXFSZ is ignored, a write past the limit
    // fails instead of killing the process.
    const rlimit rl{static_cast<rlim_t>(limiteBytes), static_cast<rlim_t>(limiteBytes)};
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

Salida EnHijo(const std::function<int()>& trabajo, long objetivo, long demoraUs) {
    // The pipe carries the child's event count back to the parent.
    int tubo[2];
    if (::pipe(tubo) != 0) return Salida{};
    // Flushing first keeps buffered output from being written once by each process.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        // Installed only in the child, so the parent's own database work is never counted or
        // killed.
        InstalaCorte(objetivo);
        int codigo = 99;
        try {
            codigo = trabajo();
        } catch (...) {
            codigo = 99;
        }
        // Reached only when the child wasn't killed. After a SIGKILL nothing is sent, and eventos
        // stays 0.
        const long n = EventosCorte();
        if (::write(tubo[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) codigo = 98;
        ::_exit(codigo);
    }
    ::close(tubo[1]);
    // Stays at its defaults (codigo -1, not matado) when pipe or fork fails.
    Salida s;
    if (pid < 0) {
        ::close(tubo[0]);
        return s;
    }
    // This kill may come after the child has already exited. waitpid then reports a normal exit.
    if (demoraUs > 0) {
        ::usleep(static_cast<useconds_t>(demoraUs));
        ::kill(pid, SIGKILL);
    }
    int estado = 0;
    // The child is reaped before the read, and the parent closed its write end, so the read cannot
    // block.
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    long n = 0;
    if (::read(tubo[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) s.eventos = n;
    ::close(tubo[0]);
    if (WIFSIGNALED(estado)) {
        s.senal = WTERMSIG(estado);
        s.matado = s.senal == SIGKILL;
    } else if (WIFEXITED(estado)) {
        s.codigo = WEXITSTATUS(estado);
    }
    return s;
}

std::string Huella(const std::string& carpetaDatos, std::string& problema) {
    namespace fs = std::filesystem;
    // Cleared so problema holds only this call's first failure.
    problema.clear();
    const std::string comun = carpetaDatos + "/QsRemu.db";
    std::string out = "[QsRemu.db]\n" + HuellaArchivo(comun, problema);
    // The companies the common file names, each with its own file.
    std::vector<std::pair<int64_t, std::string>> empresas;
    try {
        DbRef db = OpenDatabase(comun);
        const DbResult r = db->Query("SELECT idEmpresa, Rut FROM Empresas ORDER BY idEmpresa");
        // Two columns per row: id at 2i, Rut at 2i+1.
        for (size_t i = 0; i < r.rows; ++i) empresas.emplace_back(r.values[i * 2].I64(), r.values[i * 2 + 1].Str());
        db->Close();
    } catch (const std::exception& e) {
        if (problema.empty()) problema = e.what();
    }
    for (const auto& [id, rut] : empresas) {
        const std::string path = carpetaDatos + "/" + kEmpresasFolder + EmpFileName(rut, static_cast<int32_t>(id));
        out += "[empresa " + std::to_string(id) + "]\n";
        std::error_code ec;
        // A missing file gets its own marker, so a company row left without its file changes the
        // fingerprint instead of being skipped.
        out += fs::exists(path, ec) ? HuellaArchivo(path, problema) : std::string("SIN ARCHIVO\n");
    }
    return out;
}

}  // namespace qsr::test
