// The recently opened companies (see EmpresaRecientes.h).
#include "app/EmpresaRecientes.h"

#include "common/Ini.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"

namespace qsr {

namespace {
// Keeps one process-wide list of recently opened companies in sync with the settings section.
// Carga rebuilds the entries from the stored keys and the Empresas table. Graba moves a company to
// the head and rewrites every key. Quita blanks a single entry and its key. Caption builds the
// menu text from an entry.
constexpr const char* kSeccion = "LastOpen";
}

ListaRecientes& LastOpenList() {
    static ListaRecientes lista;
    return lista;
}

void ListaRecientes::Carga() {
    e_ = {};
    // n counts only the kept entries, so stale or missing keys leave no gaps. For example, valid
    // keys "0" and "3" become entries 0 and 1.
    int n = 0;
    for (int k = 0; k < kMax; ++k) {
        const std::string v = ReadIni(IniFile, kSeccion, std::to_string(k), "");
        const size_t bar = v.find('|');
        if (bar == std::string::npos) continue;
        const int32_t id = static_cast<int32_t>(Val(v.substr(0, bar)));
        if (id <= 0) continue;
        RecordsetPtr rs =
            OpenRs(DbSession.Db, "SELECT RazonSoc FROM Empresas WHERE idEmpresa=?", DbParams{DbValue(id)}, true);
        if (rs && !rs->Eof()) {
            e_[static_cast<size_t>(n)].id = id;
            e_[static_cast<size_t>(n)].nombre = TrimBlanks(rs->Value("RazonSoc").Str());
            ++n;
        }
        CloseRs(rs);
    }
}

bool ListaRecientes::Graba(int16_t modo, int32_t id, const std::string& nombre) {
    // Mode 2 rewrites the list even when the company already heads it.
    if (modo != 2 && e_[0].id == id) return false;
    for (int i = 0; i < kMax; ++i) {
        if (e_[static_cast<size_t>(i)].id != id) continue;
        for (int j = i; j < kMax - 1; ++j) e_[static_cast<size_t>(j)] = e_[static_cast<size_t>(j) + 1];
        e_[kMax - 1] = EmpresaReciente{};
        break;
    }
    // Example: with A,B,C,D,E and C given, removal leaves A,B,D,E,empty. The shift then gives
    // _,A,B,D,E, and C goes in front. With a new company, the old fifth entry drops off.
    for (int i = kMax - 1; i > 0; --i) e_[static_cast<size_t>(i)] = e_[static_cast<size_t>(i) - 1];
    e_[0] = EmpresaReciente{id, nombre};
    int k = 0;
    // Filled entries are written under keys numbered from 0 in their order. An empty entry clears
    // the key of its own position.
    for (int b = 0; b < kMax; ++b) {
        const EmpresaReciente& r = e_[static_cast<size_t>(b)];
        if (r.id > 0) {
            WriteIni(IniFile, kSeccion, std::to_string(k++), std::to_string(r.id) + "|" + r.nombre);
        } else {
            WriteIni(IniFile, kSeccion, std::to_string(b), std::string());
        }
    }
    return true;
}

void ListaRecientes::Quita(int i) {
    if (i < 0 || i >= kMax) return;
    // Only the id is reset, so Llena and Caption treat the entry as empty.
    e_[static_cast<size_t>(i)].id = -1;
    WriteIni(IniFile, kSeccion, std::to_string(i), std::string());
}

std::string ListaRecientes::Caption(int i) const {
    const EmpresaReciente& r = Entrada(i);
    if (r.id <= 0) return "";
    return "&" + std::to_string(i + 1) + "  " + ProperCase(r.nombre);
}

}  // namespace qsr
