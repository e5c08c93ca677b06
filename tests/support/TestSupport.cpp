/*
 * Carries the test helpers declared in TestSupport.h: a file-size limit, a permissions reader, the
 * single watched message sink, self-removing temporary folders and whole-file reads and writes.
 * The sink checks every box with CompruebaCajaSinTransaccion before recording it.
 */
#include "support/TestSupport.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace qsr::test {

LimiteArchivos::LimiteArchivos(long long limiteBytes) {
    rlimit rl{};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    // Keeps the soft limit and the previous SIGXFSZ handling for the destructor; only the soft
    // limit changes, the hard limit is left as it was.
    blando_ = rl.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    senal_ = ::signal(SIGXFSZ, SIG_IGN);
    rl.rlim_cur = static_cast<rlim_t>(limiteBytes);
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

LimiteArchivos::~LimiteArchivos() {
    rlimit rl{};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = static_cast<rlim_t>(blando_);
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::signal(SIGXFSZ, senal_);
}

int ModoArchivo(const std::filesystem::path& file) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) return -1;
    // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file-type bits.
    return static_cast<int>(st.st_mode & 07777);
}

namespace {
class SinkVigilado : public RecordingMsgSink {
public:
    int16_t Show(const std::string& text, int32_t style) override {
        CompruebaCajaSinTransaccion(text);
        return RecordingMsgSink::Show(text, style);
    }
};
}  // namespace

RecordingMsgSink& Sink() {
    // One sink for the whole program, so answers queued by a test and boxes shown by the code
    // under test meet in the same object.
    static SinkVigilado sink;
    return sink;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory fails when the name exists, so the loop tries again with the next counter;
    // pid, counter and random part keep parallel runs apart.
    for (;;) {
        auto candidate = base / ("qsr-test-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    // A missing file leaves the stream without a buffer to copy, so the result is empty.
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qsr::test
