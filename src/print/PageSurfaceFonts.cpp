// Resolution of printed font names to the Liberation TrueType files and the
// reading of the few tables whose metrics the page layout needs (head, hhea,
// hmtx, cmap, OS/2, post).
#include "print/PageSurfaceFonts.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/QsrError.h"
#include "common/TextFold.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// A function-local static, so the default folder exists before any use. PageFontFor reads it on
// every call and caches by full path, so after a change, faces not yet loaded come from the new
// folder.
std::string& FontFolder() {
    static std::string folder = "/usr/share/fonts/truetype/liberation";
    return folder;
}

// Reads big-endian TrueType fields from the whole file held in memory. Every read is
// bounds-checked and throws QsrError instead of reading past the end.
class TtfReader {
public:
    explicit TtfReader(std::string bytes) : b_(std::move(bytes)) {}

    uint16_t U16(size_t at) const {
        Need(at, 2);
        return static_cast<uint16_t>((Byte(at) << 8) | Byte(at + 1));
    }
    int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return (uint32_t(U16(at)) << 16) | U16(at + 2); }

    // Offset and length of a table; false when the font has none.
    bool Table(const char* tag, size_t& offset, size_t& length) const {
        // The table count sits at offset 4 of the offset table; the 16-byte table records follow
        // from offset 12: tag, checksum, offset, length.
        const uint16_t n = U16(4);
        for (uint16_t i = 0; i < n; ++i) {
            const size_t rec = 12 + size_t(i) * 16;
            Need(rec, 16);
            // Compares exactly four bytes, so every tag passed must be four characters long, as
            // "OS/2" is.
            if (b_.compare(rec, 4, tag) == 0) {
                offset = U32(rec + 8);
                length = U32(rec + 12);
                // The whole table is checked to lie inside the file before its offset is handed
                // out.
                Need(offset, length);
                return true;
            }
        }
        return false;
    }

private:
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(b_[at]); }
    // The second test catches size_t wrap-around when at + n overflows.
    void Need(size_t at, size_t n) const {
        if (at + n > b_.size() || at + n < at) throw QsrError(kErrBadFileFormat, "Archivo de fuente dañado");
    }
    std::string b_;
};

// The glyph of a character through a format 4 (Unicode BMP) cmap subtable.
uint16_t GlyphOf(const TtfReader& f, size_t sub, char32_t c) {
    // Format 4 covers only the BMP; glyph 0 is the missing glyph.
    if (c > 0xFFFF) return 0;
    // segCountX2 is at offset 6 and the end codes start at 14. Two reserved bytes separate them
    // from the start codes, then come the idDelta and idRangeOffset arrays, each segX2 bytes long.
    const uint16_t segX2 = f.U16(sub + 6);
    const size_t ends = sub + 14;
    const size_t starts = ends + segX2 + 2;
    const size_t deltas = starts + segX2;
    const size_t ranges = deltas + segX2;
    // Segments are sorted by end code, so the first one ending at or after c is the only
    // candidate. If its start is above c, c falls in a gap and has no glyph.
    for (size_t i = 0; i < segX2 / 2u; ++i) {
        const uint16_t end = f.U16(ends + i * 2);
        if (end < c) continue;
        const uint16_t start = f.U16(starts + i * 2);
        if (start > c) return 0;
        const uint16_t delta = f.U16(deltas + i * 2);
        const uint16_t range = f.U16(ranges + i * 2);
        // The addition is modulo 65536. For example, c = 0x41 with delta 0xFFE3 (−29) gives glyph
        // 36.
        if (range == 0) return static_cast<uint16_t>(c + delta);
        // idRangeOffset counts bytes from its own slot in the array, so the glyph index is read at
        // that slot plus the offset plus two bytes per code past the segment start.
        const size_t at = ranges + i * 2 + range + (c - start) * 2;
        const uint16_t g = f.U16(at);
        return g == 0 ? 0 : static_cast<uint16_t>(g + delta);
    }
    return 0;
}

// Reads the file whole. It throws kErrFileNotFound when it cannot be opened and kErrBadFileFormat
// when a required table is missing or out of bounds.
std::unique_ptr<PageFontFace> LoadFace(const std::string& file, const std::string& family, bool bold,
                                       bool italic) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw QsrError(kErrFileNotFound, "No se encontró la fuente de impresión " + file);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TtfReader f(std::move(bytes));
    auto face = std::make_unique<PageFontFace>();
    face->file = file;
    face->family = family;
    face->bold = bold;
    face->italic = italic;

    size_t off = 0, len = 0;
    if (!f.Table("head", off, len)) throw QsrError(kErrBadFileFormat, "Fuente sin tabla head: " + file);
    // unitsPerEm comes from an unsigned field, so the check below only rejects 0, which would
    // divide by zero in Scale.
    face->unitsPerEm = f.U16(off + 18);
    if (face->unitsPerEm <= 0) throw QsrError(kErrBadFileFormat, "Fuente no válida: " + file);

    if (!f.Table("hhea", off, len)) throw QsrError(kErrBadFileFormat, "Fuente sin tabla hhea: " + file);
    // hhea ascender, descender and lineGap are at offsets 4, 6 and 8; numberOfHMetrics is at 34.
    const int32_t hAscent = f.S16(off + 4);
    const int32_t hDescent = f.S16(off + 6);
    const int32_t hLineGap = f.S16(off + 8);
    const uint16_t nMetrics = f.U16(off + 34);

    // The hhea values are the fallback. Descent is negated so that both are positive distances
    // from the baseline.
    face->ascent = hAscent;
    face->descent = -hDescent;
    if (f.Table("OS/2", off, len)) {
        // usWinAscent and usWinDescent sit at offsets 74 and 76, so an OS/2 table shorter than 78
        // bytes keeps the hhea values.
        if (len >= 78) {
            face->ascent = f.U16(off + 74);
            face->descent = f.U16(off + 76);
        }
    }
    // The leading Windows adds between printed lines: the part of the line
    // gap that the Windows ascent and descent do not already cover.
    face->extLeading = std::max(0, hLineGap - ((face->ascent + face->descent) - (hAscent - hDescent)));
    if (f.Table("post", off, len)) {
        // The post underlinePosition at offset 8 is negative below the baseline, hence the
        // negation; the thickness is at offset 10.
        face->underlinePos = -f.S16(off + 8);
        face->underlineThickness = f.S16(off + 10);
    }
    // A missing post table or zero thickness falls back to a twentieth of the em, e.g. 2048 / 20 =
    // 102 units.
    if (face->underlineThickness <= 0) face->underlineThickness = face->unitsPerEm / 20;

    size_t hmtx = 0;
    // A zero count is rejected because advanceOf indexes nMetrics − 1.
    if (!f.Table("hmtx", hmtx, len) || nMetrics == 0)
        throw QsrError(kErrBadFileFormat, "Fuente sin tabla hmtx: " + file);
    auto advanceOf = [&](uint16_t glyph) {
        // Glyphs past the last full metric share its advance. Each hmtx record is 4 bytes, with
        // the advance first.
        const uint16_t g = glyph < nMetrics ? glyph : static_cast<uint16_t>(nMetrics - 1);
        return f.U16(hmtx + size_t(g) * 4);
    };

    size_t sub = 0;
    bool haveCmap = false;
    if (f.Table("cmap", off, len)) {
        // Encoding records are 8 bytes: platform, encoding, and a subtable offset from the start
        // of cmap. The first Windows Unicode BMP (3,1) or Unicode-platform record whose subtable
        // is format 4 is taken.
        const uint16_t n = f.U16(off + 2);
        for (uint16_t i = 0; i < n && !haveCmap; ++i) {
            const size_t rec = off + 4 + size_t(i) * 8;
            const uint16_t platform = f.U16(rec);
            const uint16_t encoding = f.U16(rec + 2);
            const size_t at = off + f.U32(rec + 4);
            if (((platform == 3 && encoding == 1) || platform == 0) && f.U16(at) == 4) {
                sub = at;
                haveCmap = true;
            }
        }
    }
    if (!haveCmap) throw QsrError(kErrBadFileFormat, "Fuente sin mapa de caracteres: " + file);
    // All 256 bytes get an advance. A byte whose character has no glyph takes the advance of glyph
    // 0.
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = Cp1252Char(static_cast<unsigned char>(byte));
        face->advance[static_cast<size_t>(byte)] = advanceOf(GlyphOf(f, sub, c));
    }
    // The average character width that text columns count in, weighted by
    // letter frequency as the older font tables defined it; the metric
    // fonts then give the very columns of the fonts they stand in for.
    static const int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                     56, 56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2};
    // The space weight of 166 plus the 26 letter weights total 1000, so the division gives the
    // weighted mean advance in design units, truncated.
    int64_t sum = 166 * int64_t{face->advance[' ']};
    for (int i = 0; i < 26; ++i) sum += kWeights[i] * int64_t{face->advance[static_cast<size_t>('a' + i)]};
    face->avgCharWidth = static_cast<int32_t>(sum / 1000);
    return face;
}

struct FamilyFiles {
    const char* family;
    const char* stem;
};

// Matching is by substring of the lower-cased name, in this order. "Courier New" goes to Mono
// before any other test; "Arial Narrow" reaches Narrow before the serif words; a name containing
// "sans", such as "Sans Serif", never takes Serif.
FamilyFiles FamilyOf(std::string_view fontName) {
    const std::string n = LCase(fontName);
    auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
    if (has("courier") || has("mono") || has("consol") || has("console") || has("fixedsys"))
        return {"Liberation Mono", "LiberationMono"};
    if (has("narrow")) return {"Liberation Sans Narrow", "LiberationSansNarrow"};
    if (!has("sans") && (has("times") || has("serif") || has("roman") || has("georgia") ||
                         has("garamond") || has("book") || has("century")))
        return {"Liberation Serif", "LiberationSerif"};
    return {"Liberation Sans", "LiberationSans"};
}

}  // namespace

// Sums the design-unit advances, then scales once. At 10 points with 2048 units per em, an advance
// of 1139 gives 1139 × 200 / 2048 ≈ 111.2 twips.
double PageFontFace::Width(std::string_view cp1252, double points) const {
    int64_t units = 0;
    for (char ch : cp1252) units += advance[static_cast<unsigned char>(ch)];
    return static_cast<double>(units) * Scale(points);
}

void SetPageFontFolder(const std::string& folder) { FontFolder() = folder; }

const std::string& PageFontFolder() { return FontFolder(); }

// The cache is keyed by full file path, so different names resolving to the same family and style
// share one face. LoadFace runs under the lock. A load that throws caches nothing, and the next
// call tries again. Entries are never erased, so returned references and the face pointers kept in
// recordings stay valid.
const PageFontFace& PageFontFor(std::string_view fontName, bool bold, bool italic) {
    static std::mutex mu;
    static std::map<std::string, std::unique_ptr<PageFontFace>> faces;
    const FamilyFiles fam = FamilyOf(fontName);
    const char* style = bold ? (italic ? "-BoldItalic" : "-Bold") : (italic ? "-Italic" : "-Regular");
    const std::string file = FontFolder() + "/" + fam.stem + style + ".ttf";
    std::lock_guard<std::mutex> lock(mu);
    auto it = faces.find(file);
    if (it == faces.end()) it = faces.emplace(file, LoadFace(file, fam.family, bold, italic)).first;
    return *it->second;
}

unsigned char PageByte(char32_t c) {
    // Control characters and DEL print as a blank, e.g. a tab becomes a space.
    if (c < 32 || c == 127) return ' ';
    const int byte = Cp1252Byte(c);
    // A character with no Windows-1252 byte, or a C1 control in 0x80–0x9F, prints as '?'.
    if (byte < 0 || (c >= 0x80 && c < 0xA0)) return '?';
    return static_cast<unsigned char>(byte);
}

std::string PageText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf8(out, Cp1252Char(PageByte(NextUtf8(utf8, pos))));
    return out;
}

}  // namespace qsr
