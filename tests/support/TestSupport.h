// Shared test fixtures: a scripted message sink and temporary folders.
#pragma once

#include <filesystem>
#include <string>

#include "common/Msg.h"

namespace qsr::test {

// The sink every test program installs before the tests run; tests may
// queue answers and read what was shown.  Every box it is shown is checked
// with CompruebaCajaSinTransaccion.
RecordingMsgSink& Sink();

// Fails the running test, naming the box, when a box is shown while a
// transaction of the program is open (TransaccionAbierta, common/Msg.h):
// the clerk would read it with the data held.  A test's own sink that
// shows boxes itself, instead of passing them on to Sink(), calls it for
// each.  The boxes listed in CajasConocidas.cpp, each with its reason,
// are only noted.
void CompruebaCajaSinTransaccion(const std::string& texto);

// Held right after a test opens a transaction of its own (one that undoes
// each case of a table): a box shown while that transaction, and nothing
// the program opened inside it, is open is not the program's.
class TransaccionDeLaPrueba {
public:
    TransaccionDeLaPrueba();
    ~TransaccionDeLaPrueba();
    TransaccionDeLaPrueba(const TransaccionDeLaPrueba&) = delete;
    TransaccionDeLaPrueba& operator=(const TransaccionDeLaPrueba&) = delete;
};

// A fresh empty folder under the system's temporary folder, removed when the
// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole content of a file as bytes ("" when missing).
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// While the object lives no file of this process may grow past limiteBytes
// (RLIMIT_FSIZE, SIGXFSZ ignored): a write past it fails with EFBIG as on a
// full disk.  The limit and the signal's handling are put back afterwards.
class LimiteArchivos {
public:
    explicit LimiteArchivos(long long limiteBytes);
    ~LimiteArchivos();
    LimiteArchivos(const LimiteArchivos&) = delete;
    LimiteArchivos& operator=(const LimiteArchivos&) = delete;

private:
    unsigned long long blando_ = 0;
    void (*senal_)(int) = nullptr;
};

// Permission bits of a file (-1 when missing).
int ModoArchivo(const std::filesystem::path& file);

}  // namespace qsr::test

namespace qsr::test {
// Sets up the recording sink and a temporary work folder, then runs the tests.
int RunAllTests(int& argc, char** argv);
}  // namespace qsr::test
