// ZIP archives: entry names from the root folder, the count of the list,
// refused options, and a missing file that leaves no archive behind (and an
// older one as it was).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/ZipArchive.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// Runs zipinfo -1 and reads its output file back line by line, so the names come in the order the
// archive stores them, and the tests compare that order with the order of the list given to
// ZipArchive. Both paths are put between single quotes for the shell, so the temporary folder must
// not contain one.
std::vector<std::string> Entradas(const fs::path& zip, const fs::path& tmp) {
    const fs::path out = tmp / "lista.txt";
    EXPECT_EQ(std::system(("zipinfo -1 '" + zip.string() + "' > '" + out.string() + "'").c_str()), 0);
    std::vector<std::string> nombres;
    std::istringstream in(ReadFileBytes(out));
    for (std::string l; std::getline(in, l);) nombres.push_back(l);
    return nombres;
}

// True only when unzip -tq exits with status 0, meaning every entry tested without error; its
// output is thrown away.
bool PruebaUnzip(const fs::path& zip) {
    return std::system(("unzip -tq '" + zip.string() + "' > /dev/null").c_str()) == 0;
}

TEST(ZipArchive, NombresDesdeLaRaizYCuenta) {
    TempDir d;
    fs::create_directories(d / "datos" / "Empresas");
    WriteFileBytes(d / "datos" / "QsRemu.db", std::string(5000, 'a'));
    WriteFileBytes(d / "datos" / "Empresas" / "7_1.db", "empresa");
    WriteFileBytes(d / "fuera.txt", "fuera");
    const std::vector<std::string> lista{(d / "datos" / "QsRemu.db").string(),
                                         (d / "datos" / "Empresas" / "7_1.db").string(),
                                         (d / "fuera.txt").string()};
    const fs::path zip = d / "a.zip";
    // Count 3 takes the whole list. Files under the root folder "datos" are stored by their path
    // relative to it ("QsRemu.db", "Empresas/7_1.db"), while fuera.txt, which lies outside that
    // folder, keeps only its bare name.
    ASSERT_EQ(ZipArchive(zip.string(), 3, lista, {(d / "datos").string(), '9'}), 0);
    EXPECT_TRUE(PruebaUnzip(zip));
    EXPECT_EQ(Entradas(zip, d.Path()), (std::vector<std::string>{"QsRemu.db", "Empresas/7_1.db", "fuera.txt"}));

    // Count 1 stores only the first file, and the listing then shows one entry, so writing to an
    // existing archive path replaces it rather than adding to it.
    ASSERT_EQ(ZipArchive(zip.string(), 1, lista, {(d / "datos").string(), '0'}), 0);
    EXPECT_EQ(Entradas(zip, d.Path()), std::vector<std::string>{"QsRemu.db"});
    EXPECT_TRUE(PruebaUnzip(zip));
}

TEST(ZipArchive, OpcionesRechazadasYArchivoFaltante) {
    TempDir d;
    WriteFileBytes(d / "uno.txt", "uno");
    const fs::path zip = d / "a.zip";
    // A compression option of 'x', a count of 2 for a list of one, and a count of 0 are each
    // refused with kZipOpcionesRechazadas, and none of them creates the archive file.
    EXPECT_EQ(ZipArchive(zip.string(), 1, {(d / "uno.txt").string()}, {"", 'x'}), kZipOpcionesRechazadas);
    EXPECT_EQ(ZipArchive(zip.string(), 2, {(d / "uno.txt").string()}, {}), kZipOpcionesRechazadas);
    EXPECT_EQ(ZipArchive(zip.string(), 0, {(d / "uno.txt").string()}, {}), kZipOpcionesRechazadas);
    EXPECT_FALSE(fs::exists(zip));

    ASSERT_EQ(ZipArchive(zip.string(), 1, {(d / "uno.txt").string()}, {}), 0);
    const std::string antes = ReadFileBytes(zip);
    int32_t sistema = -1;
    const int32_t r =
        ZipArchive(zip.string(), 2, {(d / "uno.txt").string(), (d / "no-existe.db").string()}, {}, &sistema);
    // Only a positive result is required when an input is missing; the value written through
    // &sistema is not checked.
    EXPECT_GT(r, 0);
    EXPECT_EQ(ReadFileBytes(zip), antes);  // the older archive stays whole
    // A target folder that does not exist also gives a positive result, and the folder is not
    // created along the way.
    EXPECT_EQ(ZipArchive((d / "falta" / "b.zip").string(), 1, {(d / "uno.txt").string()}, {}) > 0, true);
    EXPECT_FALSE(fs::exists(d / "falta"));
}

}  // namespace
}  // namespace qsr
