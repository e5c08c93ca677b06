// The counted end after a damaged file's box (see FinPorDano.h).
#include "support/db/FinPorDano.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/FallaArchivo.h"
#include "support/TestSupport.h"

namespace qsr::test {

// Each end is counted instead of carried out. The handler also records how many boxes the sink had
// shown at that moment, so a box shown after the end can be told apart from one shown before it.
FinContado::FinContado() {
    FijaFinPorArchivoDanado([this] {
        ++veces;
        cajas = Sink().shown.size();
    });
}

// Clearing the handler on destruction stops a later end from calling into a destroyed object.
FinContado::~FinContado() { FijaFinPorArchivoDanado(nullptr); }

void CompruebaCajaDeDano(const FinContado& fin, const CajaDeDano& esperada) {
    EXPECT_EQ(fin.veces, 1) << "the program ends once, after the box";
    EXPECT_EQ(fin.cajas, 1u) << "the damage's box first, and no other before the end";
    ASSERT_FALSE(Sink().shown.empty());
    // rfind at position 0 only matches a prefix, so the box must begin with the damage line and
    // then the file's name, each followed by CRLF.
    const std::string caja = Sink().shown[0].text;
    EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + esperada.archivo + "\r\n", 0), 0u) << caja;
    EXPECT_EQ(caja.find("no se completó y no se grabó") != std::string::npos, esperada.perdido) << caja;
    EXPECT_NE(caja.find("El programa se cerrará"), std::string::npos) << caja;
    if (!esperada.respaldo.empty()) {
        const std::string nombre = std::filesystem::path(esperada.archivo).filename().string();
        EXPECT_NE(caja.find("Copie " + esperada.respaldo + " con el nombre " + nombre), std::string::npos) << caja;
    }
    // An empty table name is skipped, because find of an empty string always matches at position
    // 0.
    for (const std::string& ajeno : {std::string("Error "), std::string("(Source"), std::string("SELECT"),
                                     std::string("\t"), esperada.tabla})
        if (!ajeno.empty()) EXPECT_EQ(caja.find(ajeno), std::string::npos) << ajeno << " en: " << caja;
}

}  // namespace qsr::test
