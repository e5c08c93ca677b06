// A data file damaged part-way through a table (see DanoArchivo.h).
#include "support/db/DanoArchivo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "db/DbEngine.h"
#include "support/TestSupport.h"

namespace qsr::test {

int64_t DanaPaginaTardia(const std::string& archivo, const std::string& tabla, double fraccion) {
    int64_t pagina = 0;
    size_t tamano = 0;
    {
        const DbRef db = OpenDatabase(archivo);
        // The engine's own map of its pages: a table's leaves by their place
        // in its tree, which is the order of its key.
        const DbResult hojas =
            db->Query("SELECT pageno FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY path", {DbValue(tabla)});
        EXPECT_GE(hojas.rows, 4u) << tabla << " ocupa muy pocas páginas para dañar una tardía";
        // With fewer than two leaves there is no later page to damage, so the file is left
        // untouched and 0 is returned.
        if (hojas.rows < 2) return 0;
        // The index is clamped to 1 through rows-1, so the first leaf is never chosen: 8 leaves at
        // 0.75 give 6, and 4 leaves at 0.1 give 0, raised to 1.
        const size_t i = std::clamp<size_t>(static_cast<size_t>(fraccion * static_cast<double>(hojas.rows)), 1,
                                            hojas.rows - 1);
        pagina = hojas.values.at(i).I64();
        tamano = static_cast<size_t>(db->Query("PRAGMA page_size").values.at(0).I64());
        // The database is closed before the bytes are rewritten, so the engine holds no cached
        // copy of the page.
        db->Close();
    }
    std::string bytes = ReadFileBytes(archivo);
    EXPECT_GE(bytes.size(), static_cast<size_t>(pagina) * tamano);
    // Pages are numbered from 1, so page p starts at (p-1)*size: page 3 with 4096-byte pages
    // starts at byte 8192.
    const auto desde = bytes.begin() + static_cast<std::ptrdiff_t>((pagina - 1) * static_cast<int64_t>(tamano));
    std::fill(desde, desde + static_cast<std::ptrdiff_t>(tamano), '\x7f');
    WriteFileBytes(archivo, bytes);
    return pagina;
}

size_t DanaObjetos(const std::string& archivo, const std::string& nombres, const std::vector<DbValue>& params) {
    std::vector<int64_t> paginas;
    size_t tamano = 0;
    {
        const DbRef db = OpenDatabase(archivo);
        // nombres is pasted into the query text, while its values are bound from params.
        const DbResult p = db->Query("SELECT pageno FROM dbstat WHERE name IN (" + nombres + ")", params);
        for (size_t i = 0; i < p.rows; ++i) paginas.push_back(p.values.at(i).I64());
        tamano = static_cast<size_t>(db->Query("PRAGMA page_size").values.at(0).I64());
        db->Close();
    }
    std::string bytes = ReadFileBytes(archivo);
    for (const int64_t pagina : paginas)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((pagina - 1) * static_cast<int64_t>(tamano)), tamano,
                    '\x7f');
    WriteFileBytes(archivo, bytes);
    return paginas.size();
}

HuellaArchivo Huella(const std::string& archivo) {
    HuellaArchivo h;
    h.bytes = ReadFileBytes(archivo);
    struct stat st{};
    if (::stat(archivo.c_str(), &st) == 0)
        h.cambio = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return h;
}

}  // namespace qsr::test
