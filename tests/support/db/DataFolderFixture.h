// A data folder of its own for each test: the command line names it, the
// settings files live beside it, and the session's process-wide state
// (database, open company, user, options) starts empty and is put back
// afterwards.  Common databases are made directly from the catalogue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"

namespace qsr::test {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The session as a program that has opened nothing has it.
    static void ResetSession();

    // The data folder the command line names; ends in "/".
    std::string DataDir() const;
    std::string ComPath() const;

    // A new common database of the layout whose built-in superuser has the
    // password hash, opened as the session's database.
    void OpenNewCommon(DbLayout layout, const std::string& claveSuper);

    // The first value of a query on the session's database (-999 and
    // "<none>" when it has no row).
    int32_t Int(const std::string& sql);
    std::string Text(const std::string& sql);

    TempDir dir_;

private:
    std::string savedCfg_;
    std::string savedIni_;
};

}  // namespace qsr::test
