// The .xlsx template filler and the plain template writer (see PlantillaXlsx.h).
#include "services/PlantillaXlsx.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "common/TextFold.h"
#include "common/QsrError.h"

namespace qsr {

namespace {

// "AB12" -> column 28 (1-based), row 12; false for anything else.
bool LeeRef(std::string_view ref, int32_t& col, int32_t& fila) {
    // Both outputs start at zero, but a false return can leave a partial value in them; only the
    // return value says whether the reference parsed.
    col = 0;
    fila = 0;
    size_t i = 0;
    // An optional '$' before the letters is skipped, so absolute references such as "$B$7" from
    // defined names parse like "B7".
    if (i < ref.size() && ref[i] == '$') ++i;
    while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
        // Letters are read as bijective base 26 and lower case is folded up: "AB" gives 1*26 + 2 =
        // 28.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
        ++i;
        // Checked on each letter so a long run of letters stops before col can overflow; 16384 is
        // column XFD, the last column a sheet has.
        if (col > 16384) return false;
    }
    if (i < ref.size() && ref[i] == '$') ++i;
    // At least one letter is required, and something must follow the letters: "AB" alone or "12"
    // alone is refused.
    if (col == 0 || i >= ref.size()) return false;
    for (; i < ref.size(); ++i) {
        // Any non-digit after the letters refuses the reference, including a ':' range part; Abre
        // cuts ranges at ':' before calling.
        if (!std::isdigit(static_cast<unsigned char>(ref[i]))) return false;
        fila = fila * 10 + (ref[i] - '0');
        // 1048576 is the last row a sheet has; checked on each digit so the value stays small.
        if (fila > 1048576) return false;
    }
    // Row 0, as in "A0", is refused.
    return fila > 0;
}

// The inverse of the letter part of LeeRef. For 28, (27 % 26) = 1 gives 'B', then col = 27 / 26 =
// 1 gives 'A', so the result is "AB". Subtracting 1 before each step makes 26 give "Z". Zero or
// less gives "".
std::string NombreColumna(int32_t col) {
    std::string s;
    while (col > 0) {
        const int32_t r = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

// Ref(28, 12) gives "AB12", the form that a cell's r attribute holds.
std::string Ref(int32_t col, int32_t fila) { return NombreColumna(col) + std::to_string(fila); }

std::string Numero(double v) {
    // Whole values below 1e15 in magnitude are written without a point or an exponent, so 1234.0
    // becomes "1234"; the bound keeps the int64_t cast in range.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    char buf[64];
    // Other values take to_chars' shortest round-trip form, so 1234.5 gives "1234.5"; 64 bytes
    // hold any double in that form.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}


// A relationship target resolved against the folder of its source part.
std::string Resuelve(const std::string& base, const std::string& destino) {
    // A target that starts with '/' is rooted at the top of the package; the slash is dropped
    // because zip entry names carry none.
    if (!destino.empty() && destino[0] == '/') return destino.substr(1);
    std::vector<std::string> partes;
    // base ends with '/', so "xl/" + "worksheets/sheet1.xml" splits into parts; ".." drops the
    // previous part and empty or "." parts are skipped, so "xl/" + "../docProps/a.xml" gives
    // "docProps/a.xml".
    std::string todo = base + destino;
    std::stringstream ss(todo);
    std::string p;
    while (std::getline(ss, p, '/')) {
        if (p == "..") {
            if (!partes.empty()) partes.pop_back();
        } else if (!p.empty() && p != ".") {
            partes.push_back(p);
        }
    }
    std::string r;
    // The parts are joined again with single slashes and no leading one, as zip entry names are
    // written.
    for (const auto& x : partes) r += (r.empty() ? "" : "/") + x;
    return r;
}

// One defined name, reduced to the top-left cell of its range.
struct Nombre {
    int32_t hojaLocal = -1;  // localSheetId, -1 workbook-wide
    std::string hoja;        // the sheet its range is on
    int32_t col = 0, fila = 0;
};

}  // namespace

// Holds every zip entry as raw bytes, plus parsed XML for the parts that have been looked at;
// Guarda serialises the parsed parts back into their entries before it writes.
struct LibroXlsx::Impl {
    // Entry name and content, in the order the zip listed them.
    std::vector<std::pair<std::string, std::string>> entradas;  // zip order
    // Each part is parsed once, on its first Doc call; edits made through the returned document
    // last until Guarda writes them back.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml;  // parts read, by path
    std::vector<std::pair<std::string, std::string>> hojas;      // name, part path
    // Keyed by LCase of the name so lookups ignore case; a multimap because one name may be
    // defined once per sheet and once for the whole workbook.
    std::multimap<std::string, Nombre> nombres;                  // lower-case name
    std::vector<std::string> compartidos;
    bool compartidosLeidos = false;

    // Linear search by exact name; the pointer points into entradas and holds only while that
    // vector is unchanged.
    std::string* Entrada(const std::string& path) {
        for (auto& [n, b] : entradas)
            if (n == path) return &b;
        return nullptr;
    }
    // Returns the cached document, or else parses the entry's bytes. When the entry is missing or
    // fails to parse it returns nullptr and caches nothing. parse_ws_pcdata_single keeps a text
    // node that is only whitespace, so a cell holding " " keeps its space.
    pugi::xml_document* Doc(const std::string& path) {
        auto it = xml.find(path);
        if (it != xml.end()) return it->second.get();
        std::string* b = Entrada(path);
        if (!b) return nullptr;
        auto doc = std::make_unique<pugi::xml_document>();
        if (!doc->load_buffer(b->data(), b->size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return nullptr;
        return (xml[path] = std::move(doc)).get();
    }
    // Sheet names are compared exactly, case included.
    const std::string* PartHoja(const std::string& hoja) const {
        for (const auto& [n, p] : hojas)
            if (n == hoja) return &p;
        return nullptr;
    }
    // idx is the sheet's position in hojas, which is what a sheet-scoped name's localSheetId is
    // compared with.
    const Nombre* Busca(const std::string& hoja, const std::string& nombre) const {
        int32_t idx = -1;
        for (size_t i = 0; i < hojas.size(); ++i)
            if (hojas[i].first == hoja) idx = static_cast<int32_t>(i);
        if (idx < 0) return nullptr;
        const Nombre* global = nullptr;
        auto [a, b] = nombres.equal_range(LCase(nombre));
        // Only names whose range lies on this same sheet count. A name scoped to this sheet is
        // returned at once; otherwise the last workbook-wide one seen is returned, or nullptr.
        for (auto it = a; it != b; ++it) {
            if (it->second.hoja != hoja) continue;
            if (it->second.hojaLocal == idx) return &it->second;
            if (it->second.hojaLocal < 0) global = &it->second;
        }
        return global;
    }
    // Finds the c element for col and fila in the sheet's part. With crea false, a missing
    // sheetData, row or cell gives an empty node and nothing changes. With crea true, the missing
    // pieces are inserted where the row order and the column order need them.
    pugi::xml_node Celda(const std::string& hoja, int32_t col, int32_t fila, bool crea) {
        const std::string* part = PartHoja(hoja);
        if (!part) return {};
        pugi::xml_document* doc = Doc(*part);
        if (!doc) return {};
        pugi::xml_node ws = doc->document_element();
        pugi::xml_node datos = ws.child("sheetData");
        if (!datos) {
            if (!crea) return {};
            datos = ws.append_child("sheetData");
        }
        pugi::xml_node row;
        // Rows are walked in file order: the first row numbered above fila is where a new row
        // goes, so with rows 3 and 7 a request for row 5 inserts before row 7.
        for (pugi::xml_node r = datos.child("row"); r; r = r.next_sibling("row")) {
            const int32_t n = r.attribute("r").as_int();
            if (n == fila) {
                row = r;
                break;
            }
            if (n > fila) {
                if (!crea) return {};
                row = datos.insert_child_before("row", r);
                row.append_attribute("r") = fila;
                break;
            }
        }
        // No row at or past fila, so the new row goes last.
        if (!row) {
            if (!crea) return {};
            row = datos.append_child("row");
            row.append_attribute("r") = fila;
        }
        const std::string ref = Ref(col, fila);
        // Cells are placed by the column part of their r attribute; the row part is not compared
        // because the scan stays inside one row.
        for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
            int32_t cc = 0, ff = 0;
            LeeRef(c.attribute("r").as_string(), cc, ff);
            if (cc == col) return c;
            if (cc > col) {
                if (!crea) return {};
                pugi::xml_node n = row.insert_child_before("c", c);
                n.append_attribute("r") = ref.c_str();
                return n;
            }
        }
        if (!crea) return {};
        pugi::xml_node n = row.append_child("c");
        n.append_attribute("r") = ref.c_str();
        return n;
    }
    // Removes the value, inline-string and formula children and the type, so the cell can take a
    // new value; the style attribute s stays, keeping the template's format.
    static void Vacia(pugi::xml_node c) {
        while (pugi::xml_node h = c.first_child()) c.remove_child(h);
        c.remove_attribute("t");
    }
    // Read on first use only. The flag is set before reading, so a missing or unparsable
    // sharedStrings part is not tried again and gives an empty list. Each si's text joins all its
    // t descendants, which covers rich-text runs as well as a plain t.
    const std::vector<std::string>& Compartidos() {
        if (compartidosLeidos) return compartidos;
        compartidosLeidos = true;
        if (pugi::xml_document* d = Doc("xl/sharedStrings.xml")) {
            for (pugi::xml_node si = d->document_element().child("si"); si; si = si.next_sibling("si")) {
                std::string t;
                for (pugi::xpath_node x : si.select_nodes(".//t")) t += x.node().child_value();
                compartidos.push_back(t);
            }
        }
        return compartidos;
    }
};

LibroXlsx::LibroXlsx() = default;
LibroXlsx::~LibroXlsx() = default;

bool LibroXlsx::Abre(const std::string& path) {
    // Whatever a previous Abre held goes first, so a false return leaves nothing held.
    d_.reset();
    rechazo_.clear();
    int err = 0;
    // A file that cannot be opened gives false with rechazo_ empty.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return false;
    auto d = std::make_unique<Impl>();
    const zip_int64_t n = zip_get_num_entries(z, 0);
    bool ok = true;
    // The sizes are checked, from the directory, before anything unpacks.
    unsigned long long total = 0;
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        // Size, packed size and name must all be known from the directory; a file lacking any of
        // them is refused before its size checks.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_NAME)) !=
                (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        const unsigned long long tam = st.size;
        total += tam;
        // An entry of 2 MB packed into 5 KB gives 2097152 / 5120 = 409 > 200 and is refused. Below
        // kMinRazonXlsx any ratio passes. The max with 1 keeps the division off zero. Because the
        // loop stops once ok is false, rechazo_ names the first entry refused.
        if (tam > kMaxEntradaXlsx ||
            (tam > kMinRazonXlsx && tam / std::max<unsigned long long>(st.comp_size, 1) > kMaxRazonXlsx)) {
            rechazo_ = "Su contenido \"" + std::string(st.name) + "\" ocupa " + std::to_string(tam) +
                       " bytes al descomprimirlo; una planilla no es tan grande.";
            ok = false;
        }
    }
    // No entry too large by itself, but the whole is: the whole is named.
    if (ok && total > kMaxLibroXlsx) {
        rechazo_ = "Su contenido ocupa en total " + std::to_string(total) +
                   " bytes al descomprimirlo; una planilla no es tan grande.";
        ok = false;
    }
    // The second pass unpacks entries in directory order, so entradas keeps the zip's order and
    // Guarda writes them back the same way.
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        // Sized from the directory's size; zip_fread must return exactly that many bytes, or the
        // file is refused.
        std::string datos(static_cast<size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        if (st.size > 0 && zip_fread(f, datos.data(), st.size) != static_cast<zip_int64_t>(st.size)) ok = false;
        zip_fclose(f);
        d->entradas.emplace_back(st.name, std::move(datos));
    }
    zip_close(z);
    // On any failure d is destroyed here and d_ stays empty.
    if (!ok) return false;

    // Both parts are required; their parses stay cached in d.
    pugi::xml_document* wb = d->Doc("xl/workbook.xml");
    pugi::xml_document* rels = d->Doc("xl/_rels/workbook.xml.rels");
    if (!wb || !rels) return false;
    std::map<std::string, std::string> destinos;
    for (pugi::xml_node r = rels->document_element().child("Relationship"); r; r = r.next_sibling("Relationship"))
        destinos[r.attribute("Id").as_string()] = Resuelve("xl/", r.attribute("Target").as_string());
    pugi::xml_node raiz = wb->document_element();
    // Sheets are kept in workbook order; a sheet whose r:id has no relationship is skipped. The
    // attribute is matched by the literal prefix "r".
    for (pugi::xml_node s = raiz.child("sheets").child("sheet"); s; s = s.next_sibling("sheet")) {
        auto it = destinos.find(s.attribute("r:id").as_string());
        if (it == destinos.end()) continue;
        d->hojas.emplace_back(s.attribute("name").as_string(), it->second);
    }
    for (pugi::xml_node dn = raiz.child("definedNames").child("definedName"); dn;
         dn = dn.next_sibling("definedName")) {
        // A name's text is a reference such as "'Sheet 1'!$B$4:$B$20". A leading '=' is dropped,
        // and only the text before the first comma (the first area of a union) is kept.
        std::string texto = dn.child_value();
        if (!texto.empty() && texto[0] == '=') texto.erase(0, 1);
        const size_t coma = texto.find(',');
        if (coma != std::string::npos) texto.resize(coma);
        // rfind takes the last '!', so a quoted sheet name holding '!' stays whole; text with no
        // '!' is skipped.
        const size_t excl = texto.rfind('!');
        if (excl == std::string::npos) continue;
        std::string hoja = texto.substr(0, excl);
        // Quoted sheet names lose their quotes and each doubled quote becomes one, so 'Q1''s data'
        // gives Q1's data.
        if (hoja.size() >= 2 && hoja.front() == '\'' && hoja.back() == '\'') {
            hoja = hoja.substr(1, hoja.size() - 2);
            // Searching from p + 1 steps past the quote just kept, so four quotes become two.
            for (size_t p = hoja.find("''"); p != std::string::npos; p = hoja.find("''", p + 1)) hoja.erase(p, 1);
        }
        std::string rango = texto.substr(excl + 1);
        const size_t dos = rango.find(':');
        // Only the top-left cell of a range is kept; the Pon calls and Valor move down from it by
        // k.
        if (dos != std::string::npos) rango.resize(dos);
        Nombre nm;
        // Ranges that do not reduce to one cell reference, such as whole columns ("$A:$A" leaves
        // "$A"), are skipped.
        if (!LeeRef(rango, nm.col, nm.fila)) continue;
        nm.hoja = hoja;
        // A missing localSheetId means workbook-wide, stored as -1.
        nm.hojaLocal = dn.attribute("localSheetId") ? dn.attribute("localSheetId").as_int() : -1;
        d->nombres.emplace(LCase(dn.attribute("name").as_string()), nm);
    }
    d_ = std::move(d);
    return true;
}

bool LibroXlsx::TieneHoja(const std::string& hoja) const { return d_ && d_->PartHoja(hoja); }

std::vector<std::string> LibroXlsx::Hojas() const {
    std::vector<std::string> r;
    if (d_)
        for (const auto& [n, p] : d_->hojas) r.push_back(n);
    return r;
}

// k moves down the first column of the name's range: a name on B4 with k 2 writes B6, creating the
// cell when it is missing. A number is stored as v with no t attribute, so it reads as a number.
bool LibroXlsx::PonNumero(const std::string& hoja, const std::string& nombre, int32_t k, double valor) {
    if (!d_) return false;
    const Nombre* nm = d_->Busca(hoja, nombre);
    if (!nm) return false;
    pugi::xml_node c = d_->Celda(hoja, nm->col, nm->fila + k, true);
    if (!c) return false;
    Impl::Vacia(c);
    c.append_child("v").text() = Numero(valor).c_str();
    return true;
}

bool LibroXlsx::PonTexto(const std::string& hoja, const std::string& nombre, int32_t k, const std::string& valor) {
    if (!d_) return false;
    const Nombre* nm = d_->Busca(hoja, nombre);
    if (!nm) return false;
    pugi::xml_node c = d_->Celda(hoja, nm->col, nm->fila + k, true);
    if (!c) return false;
    Impl::Vacia(c);
    // An inline string leaves sharedStrings untouched, so no other part has to change;
    // xml:space="preserve" keeps leading and trailing spaces.
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child("is").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text() = valor.c_str();
    return true;
}

std::string LibroXlsx::ValorCelda(const std::string& hoja, const std::string& ref, bool* esTexto) {
    if (esTexto) *esTexto = false;
    int32_t col = 0, fila = 0;
    // Reading passes crea false, so it never adds rows or cells; a bad reference or no open
    // workbook gives "".
    if (!d_ || !LeeRef(ref, col, fila)) return "";
    pugi::xml_node c = d_->Celda(hoja, col, fila, false);
    if (!c) return "";
    const std::string t = c.attribute("t").as_string();
    if (t == "inlineStr") {
        if (esTexto) *esTexto = true;
        std::string s;
        for (pugi::xpath_node x : c.select_nodes(".//t")) s += x.node().child_value();
        return s;
    }
    const std::string v = c.child("v").child_value();
    // For t="s", v is an index into the shared strings; atol of unreadable text gives 0, and an
    // index past the list gives "".
    if (t == "s") {
        if (esTexto) *esTexto = true;
        const auto& cs = d_->Compartidos();
        const size_t i = static_cast<size_t>(std::atol(v.c_str()));
        return i < cs.size() ? cs[i] : "";
    }
    // t="str" is a formula's text result; other cells (numbers, booleans) return v as stored, with
    // esTexto false.
    if (t == "str" && esTexto) *esTexto = true;
    return v;
}

// Finds the name as PonNumero does, then reads through ValorCelda with that cell's reference.
std::string LibroXlsx::Valor(const std::string& hoja, const std::string& nombre, int32_t k, bool* esTexto) {
    if (esTexto) *esTexto = false;
    if (!d_) return "";
    const Nombre* nm = d_->Busca(hoja, nombre);
    if (!nm) return "";
    return ValorCelda(hoja, Ref(nm->col, nm->fila + k), esTexto);
}

namespace {

// Collects pugixml's output in a string, so a part can be put back into its zip entry.
struct Escritor : pugi::xml_writer {
    std::string s;
    void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
};

}  // namespace

int32_t LibroXlsx::Guarda(const std::string& path) {
    namespace fs = std::filesystem;
    if (!d_) return kErrBadFileFormat;
    const fs::path destino(path);
    std::error_code ec;
    // A bare file name has an empty parent, which means the current folder.
    const fs::path carpeta = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    if (!fs::is_directory(carpeta, ec)) return kErrPathNotFound;

    // The spreadsheet program recalculates on opening; the cached
    // calculation order would name cells that changed.
    if (pugi::xml_document* wb = d_->Doc("xl/workbook.xml")) {
        pugi::xml_node raiz = wb->document_element();
        pugi::xml_node calc = raiz.child("calcPr");
        if (!calc) {
            // calcPr must precede these elements in the workbook's schema order; the first one
            // present is the insertion point, otherwise calcPr goes last.
            pugi::xml_node antes = raiz.child("oleSize");
            if (!antes) antes = raiz.child("customWorkbookViews");
            if (!antes) antes = raiz.child("pivotCaches");
            if (!antes) antes = raiz.child("smartTagPr");
            if (!antes) antes = raiz.child("extLst");
            calc = antes ? raiz.insert_child_before("calcPr", antes) : raiz.append_child("calcPr");
        }
        if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
        calc.attribute("fullCalcOnLoad") = "1";
    }
    // The calc chain goes from three places: its entry and cached parse, its workbook
    // relationship, and its content-type override, so the package names no missing part.
    if (d_->Entrada("xl/calcChain.xml")) {
        d_->entradas.erase(std::remove_if(d_->entradas.begin(), d_->entradas.end(),
                                          [](const auto& e) { return e.first == "xl/calcChain.xml"; }),
                           d_->entradas.end());
        d_->xml.erase("xl/calcChain.xml");
        if (pugi::xml_document* rels = d_->Doc("xl/_rels/workbook.xml.rels"))
            for (pugi::xml_node r = rels->document_element().child("Relationship"); r;) {
                // The next sibling is taken before r may be removed, so the walk goes on after a
                // removal.
                pugi::xml_node sig = r.next_sibling("Relationship");
                if (std::string(r.attribute("Target").as_string()).find("calcChain") != std::string::npos)
                    rels->document_element().remove_child(r);
                r = sig;
            }
        if (pugi::xml_document* ct = d_->Doc("[Content_Types].xml"))
            for (pugi::xml_node o = ct->document_element().child("Override"); o;) {
                pugi::xml_node sig = o.next_sibling("Override");
                if (std::string(o.attribute("PartName").as_string()) == "/xl/calcChain.xml")
                    ct->document_element().remove_child(o);
                o = sig;
            }
    }
    // Every part parsed so far, including those only read, is serialised raw; parts never parsed
    // keep their original bytes.
    for (auto& [p, doc] : d_->xml) {
        std::string* b = d_->Entrada(p);
        if (!b) continue;
        Escritor w;
        doc->save(w, "", pugi::format_raw, pugi::encoding_utf8);
        *b = std::move(w.s);
    }

    // Written beside the target first; a temporary file left by an earlier attempt is removed.
    const std::string temporal = path + ".tmp~";
    fs::remove(temporal, ec);
    int err = 0;
    zip_t* z = zip_open(temporal.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return kErrPathAccess;
    bool ok = true;
    for (const auto& [n, b] : d_->entradas) {
        // With freep 0 the archive neither copies nor frees these bytes; they stay in entradas,
        // which must not change before zip_close has written them.
        zip_source_t* src = zip_source_buffer(z, b.data(), b.size(), 0);
        if (!src) {
            ok = false;
            break;
        }
        if (zip_file_add(z, n.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add failed, so the archive did not take the source, and it is freed here.
            zip_source_free(src);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(z);
        fs::remove(temporal, ec);
        return kErrPathAccess;
    }
    // zip_close does the writing; when it fails the archive is still open, and zip_discard drops
    // it.
    if (zip_close(z) != 0) {
        zip_discard(z);
        fs::remove(temporal, ec);
        return kErrPathAccess;
    }
    // Until this rename succeeds, any existing file at path stays as it was.
    fs::rename(temporal, destino, ec);
    if (ec) {
        fs::remove(temporal, ec);
        return kErrPathAccess;
    }
    return 0;
}

// Builds a new workbook with libxlsxwriter under a temporary name, then renames it into place; 0
// or kErrPathAccess.
int32_t EscribePlantilla(const std::string& path, const DisenoPlantilla& diseno) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string temporal = path + ".tmp~";
    fs::remove(temporal, ec);
    lxw_workbook* wb = workbook_new(temporal.c_str());
    if (!wb) return kErrPathAccess;
    lxw_format* negrita = workbook_add_format(wb);
    format_set_bold(negrita);
    lxw_format* titulo = workbook_add_format(wb);
    format_set_bold(titulo);
    format_set_align(titulo, LXW_ALIGN_CENTER);
    format_set_border(titulo, LXW_BORDER_THIN);

    // Writes one page's table. The header row goes at the given 0-based row, and each column gets
    // a name (field stem and page number) marking the cell just below its header. For page 3 on
    // "Detalle1", header row 2 and column C, "Cant3" marks 'Detalle1'!$C$4.
    auto tabla = [&](lxw_worksheet* ws, const std::string& hoja, int32_t pagina, lxw_row_t fila) {
        for (size_t c = 0; c < diseno.detalle.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            worksheet_write_string(ws, fila, col, diseno.detalle[c].titulo.c_str(), titulo);
            // Column B (c == 1) is 36 characters wide, the others 14.
            worksheet_set_column(ws, col, col, c == 1 ? 36 : 14, nullptr);
            const std::string ref = "='" + hoja + "'!$" + NombreColumna(static_cast<int32_t>(c) + 1) + "$" +
                                    std::to_string(fila + 2);
            workbook_define_name(wb, (diseno.detalle[c].nombre + std::to_string(pagina)).c_str(), ref.c_str());
        }
    };

    lxw_worksheet* res = workbook_add_worksheet(wb, "Resumen");
    worksheet_write_string(res, 0, 0, diseno.titulo.c_str(), negrita);
    // Header captions start at 0-based row 2, leaving a blank row under the title.
    lxw_row_t fila = 2;
    for (const auto& c : diseno.cabecera) {
        worksheet_write_string(res, fila, 0, c.titulo.c_str(), negrita);
        // fila + 1 turns the 0-based row into the reference's row, so the first header names
        // 'Resumen'!$B$3.
        const std::string ref = "='Resumen'!$B$" + std::to_string(fila + 1);
        workbook_define_name(wb, c.nombre.c_str(), ref.c_str());
        ++fila;
    }
    // One blank row separates the header cells from the first page's table.
    tabla(res, "Resumen", 1, fila + 1);
    for (int32_t p = 2; p <= diseno.paginas; ++p) {
        // Page 2 is "Detalle" and page 3 is "Detalle1", so the suffix is the page minus 2, while
        // the names carry the page number itself.
        const std::string hoja = p == 2 ? "Detalle" : "Detalle" + std::to_string(p - 2);
        lxw_worksheet* ws = workbook_add_worksheet(wb, hoja.c_str());
        worksheet_write_string(ws, 0, 0, diseno.titulo.c_str(), negrita);
        tabla(ws, hoja, p, 2);
    }
    // libxlsxwriter writes the file in workbook_close, which also releases wb.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        fs::remove(temporal, ec);
        return kErrPathAccess;
    }
    fs::rename(temporal, path, ec);
    if (ec) {
        fs::remove(temporal, ec);
        return kErrPathAccess;
    }
    return 0;
}

}  // namespace qsr
