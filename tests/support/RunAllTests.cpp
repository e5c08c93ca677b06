// Test programs answer every message box from the recording sink and write
// their logs into a temporary work folder, never into the user's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "common/Env.h"
#include "common/Msg.h"
#include "support/TestSupport.h"

namespace {
class SinkReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { qsr::test::Sink().Clear(); }
};
}  // namespace

namespace qsr::test {
int RunAllTests(int& argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // --qsr-server=<file>: this run is on the test server whose connect
    // text the file holds (see support/pg/TestServer.h).
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--qsr-server=", 0) != 0) continue;
        ::setenv("QSR_TEST_ENGINE", "server", 1);
        ::setenv("QSR_TEST_SERVER", arg.substr(13).c_str(), 1);
    }
    const auto work = std::filesystem::temp_directory_path() /
                      ("qsr-test-work-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    // Settings files and default folders of the user are never touched.
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    qsr::SetWorkDir(work.string());
    qsr::InitQel();
    qsr::SetWorkDir(work.string());
    qsr::SetMsgSink(&qsr::test::Sink());
    qsr::FijaCajaDelPrograma(&qsr::test::Sink());
    testing::UnitTest::GetInstance()->listeners().Append(new SinkReset);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return rc;
}
}  // namespace qsr::test
