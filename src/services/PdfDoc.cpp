// The renderer's drawing layer (see PdfDoc.h).
#include "services/PdfDoc.h"

#include <array>
#include <cerrno>
#include <cmath>

#include "common/Archivos.h"
#include "common/Log.h"
#include "platform/Cp1252.h"
#include "print/PageSurfaceFonts.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// The grey of the lighter lines, the same level in each channel.
constexpr float kGris = 152.0f / 255.0f;
// Twips per pixel, for turning twip positions into pixels.
constexpr double kTwipsPx = kTwipsPerPixel;

// libHaru calls this for every failure; the page goes on being drawn.
void HpdfErrorHandler(HPDF_STATUS, HPDF_STATUS, void*) {}

int32_t Redondo(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The page surface's face of Arial in the style, embedded so the text reads
// back with its accents; the base-14 Helvetica when the font file is missing.
HPDF_Font CargaFuente(HPDF_Doc doc, bool negrita, bool cursiva) {
    // PageFontFor may throw; that is logged and the base font is used instead.
    try {
        const PageFontFace& face = PageFontFor("Arial", negrita, cursiva);
        // HPDF_TRUE embeds the font file in the document.
        if (const char* nombre = HPDF_LoadTTFontFromFile(doc, face.file.c_str(), HPDF_TRUE)) {
            if (HPDF_Font f = HPDF_GetFont(doc, nombre, "WinAnsiEncoding")) return f;
        }
    } catch (const std::exception& e) {
        WriteLog(std::string("PdfDoc: ") + e.what());
    }
    // Clears the error a failed load left, so later calls do not meet it.
    HPDF_ResetError(doc);
    // Indexed as [bold][italic]: bold without italic gives "Helvetica-Bold".
    static constexpr const char* kBase[2][2] = {{"Helvetica", "Helvetica-Oblique"},
                                                 {"Helvetica-Bold", "Helvetica-BoldOblique"}};
    return HPDF_GetFont(doc, kBase[negrita][cursiva], "WinAnsiEncoding");
}

// The standard values of the window system colours by their index.
uint32_t ColorSistema(uint32_t indice) {
    static constexpr std::array<uint32_t, 31> kTabla = {
        0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF3399, 0xF0F0F0};
    // An index past the table's end gives 0.
    return indice < kTabla.size() ? kTabla[indice] : 0;
}

}  // namespace

bool PdfDocCrea(PdfDoc& pdf) {
    // Reset first, so when HPDF_New fails every handle is null.
    pdf = PdfDoc{};
    pdf.Doc = HPDF_New(&HpdfErrorHandler, nullptr);
    if (!pdf.Doc) return false;
    // All four styles are loaded once, before the page, for GridToPdf to choose from per cell.
    pdf.Font = CargaFuente(pdf.Doc, false, false);
    pdf.FontBold = CargaFuente(pdf.Doc, true, false);
    pdf.FontItalic = CargaFuente(pdf.Doc, false, true);
    pdf.FontBoldItalic = CargaFuente(pdf.Doc, true, true);
    pdf.Page = HPDF_AddPage(pdf.Doc);
    // Page size in points, rounded; GridToPdf measures y down from PageHeight.
    pdf.PageHeight = Redondo(HPDF_Page_GetHeight(pdf.Page));
    pdf.PageWidth = Redondo(HPDF_Page_GetWidth(pdf.Page));
    // Any error left by setup is cleared, so the save starts clean.
    HPDF_ResetError(pdf.Doc);
    return true;
}

void PdfDocLibera(PdfDoc& pdf) {
    // HPDF_Free releases the pages and fonts with the document; the reset makes a second call do
    // nothing.
    if (pdf.Doc) HPDF_Free(pdf.Doc);
    pdf = PdfDoc{};
}

int32_t PdfDocGraba(PdfDoc& pdf, const std::string& archivo, int* errnoFalla) {
    if (errnoFalla) *errnoFalla = 0;
    // Without a document the answer is libHaru's invalid-document code.
    if (!pdf.Doc) return static_cast<int32_t>(HPDF_INVALID_DOCUMENT);
    HPDF_ResetError(pdf.Doc);
    // The document is made in memory first and written through the shared
    // writer: libHaru's own file output does not check its close, so a full
    // disk could leave a cut-off file that looked saved.
    std::string bytes;
    // The whole document goes into libHaru's memory stream, to be read back in chunks.
    HPDF_STATUS rc = HPDF_SaveToStream(pdf.Doc);
    if (rc == HPDF_OK) {
        const HPDF_UINT32 total = HPDF_GetStreamSize(pdf.Doc);
        bytes.resize(total);
        HPDF_UINT32 leido = 0;
        while (leido < total) {
            HPDF_UINT32 n = total - leido;
            rc = HPDF_ReadFromStream(pdf.Doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()) + leido, &n);
            leido += n;
            // Stops on a read of zero bytes or on an error other than end of stream, so the loop
            // cannot spin.
            if (n == 0 || (rc != HPDF_OK && rc != HPDF_STREAM_EOF)) break;
        }
        // OK only when every byte arrived; otherwise the read error, or HPDF_FILE_IO_ERROR when
        // the stream just ended short.
        rc = leido == total ? HPDF_OK : (rc != HPDF_OK && rc != HPDF_STREAM_EOF ? rc : HPDF_FILE_IO_ERROR);
        // Empties the stream so the document can be saved again.
        HPDF_ResetStream(pdf.Doc);
    }
    if (rc != HPDF_OK) return static_cast<int32_t>(rc);
    // A nonzero e is an error number: it is passed back through errnoFalla and mapped by
    // FileErrNumber into the answer.
    const int e = EscribeArchivoEntero(archivo, bytes);
    if (e == 0) return 0;
    if (errnoFalla) *errnoFalla = e;
    return FileErrNumber(e, archivo);
}

void PdfLine(PdfDoc& pdf, float x1, float y1, float x2, float y2, bool gris, float ancho) {
    HPDF_Page p = pdf.Page;
    // The stroke colour and width are saved and restored afterwards, so callers' settings survive
    // each line.
    const HPDF_RGBColor antes = HPDF_Page_GetRGBStroke(p);
    const HPDF_REAL anchoAntes = HPDF_Page_GetLineWidth(p);
    HPDF_Page_SetLineWidth(p, ancho);
    const float c = gris ? kGris : 0.0f;
    HPDF_Page_SetRGBStroke(p, c, c, c);
    HPDF_Page_MoveTo(p, x1, y1);
    HPDF_Page_LineTo(p, x2, y2);
    HPDF_Page_Stroke(p);
    HPDF_Page_SetRGBStroke(p, antes.r, antes.g, antes.b);
    HPDF_Page_SetLineWidth(p, anchoAntes);
}

uint32_t PdfRgb(uint32_t color) {
    // A system colour carries its index in the low byte; any other colour drops its top byte.
    if (IsSystemColor(color)) return ColorSistema(color & 0xFF);
    return color & 0xFFFFFF;
}

void PdfFillColor(PdfDoc& pdf, uint32_t color) {
    const uint32_t c = PdfRgb(color);
    // Colours are 0xBBGGRR, red in the low byte: 0x0000FF fills pure red.
    HPDF_Page_SetRGBFill(pdf.Page, static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                         static_cast<float>((c >> 16) & 0xFF) / 255.0f);
}

void PdfTextoEnCaja(PdfDoc& pdf, HPDF_Font font, float puntos, float izq, float arriba, float der, float abajo,
                    const std::string& texto, int16_t alineacion) {
    // Turned into code page 1252 bytes to match the fonts' WinAnsiEncoding.
    const std::string bytes = Utf8ToCp1252(PageText(texto));
    HPDF_Page_BeginText(pdf.Page);
    HPDF_Page_SetFontAndSize(pdf.Page, font, puntos);
    HPDF_Page_TextRect(pdf.Page, izq, arriba, der, abajo, bytes.c_str(), static_cast<HPDF_TextAlignment>(alineacion),
                       nullptr);
    HPDF_Page_EndText(pdf.Page);
    // A text that does not fit its box is cut; the page goes on.
    HPDF_ResetError(pdf.Doc);
}

float PdfAnchoTexto(PdfDoc& pdf, HPDF_Font font, float puntos, const std::string& texto) {
    // Leaves this font and size set on the page as a side effect.
    HPDF_Page_SetFontAndSize(pdf.Page, font, puntos);
    const std::string bytes = Utf8ToCp1252(PageText(texto));
    const float w = HPDF_Page_TextWidth(pdf.Page, bytes.c_str());
    HPDF_ResetError(pdf.Doc);
    return w;
}

// Returns the rounded y of the bottom of the last cell drawn, or 0 when no cell was drawn.
int32_t GridToPdf(PdfDoc& pdf, const GridModel& grid, const PdfGridSitio& sitio, int16_t MT, int16_t ML, float sx,
                  float sy, int16_t ultimaFila, bool lineasFila) {
    const double PH = pdf.PageHeight;
    const int32_t leftPx = Redondo(sitio.left / kTwipsPx);
    const int32_t topPx = Redondo(sitio.top / kTwipsPx);
    const int32_t rows = grid.Rows();
    const int32_t cols = grid.Cols();
    // A grid without rows or columns draws nothing and answers 0.
    if (rows == 0 || cols == 0) return 0;
    // Row positions are taken relative to row 0, so the first row sits at the grid's top.
    const int32_t rp0 = grid.RowPos(0);
    const int32_t fixedRows = grid.FixedRows();
    const int32_t fixedCols = grid.FixedCols();
    HPDF_Page_SetRGBStroke(pdf.Page, 0, 0, 0);
    // PDF y grows upwards: with PH 842, sy 1, MT 20 and topPx 100 the top is at 722.
    const double gridTop = std::nearbyint(PH - sy * (MT + topPx));
    // The grid's font size is scaled by 0.96 into points.
    const float puntos = static_cast<float>(sitio.fontSize * 0.96);

    // The rows and columns as the grid shows them: the fixed ones, then from
    // the first one scrolled into view.
    auto siguienteFila = [&](int32_t i) {
        ++i;
        // After the last fixed row the walk jumps to the first row in view: with 1 fixed row and
        // TopRow 5 it visits 0, 5, 6 and onwards.
        if (i != 0 && i == fixedRows && fixedRows != 0 && grid.TopRow() > i) i = grid.TopRow();
        return i;
    };
    auto siguienteCol = [&](int32_t j) {
        ++j;
        if (j != 0 && j == fixedCols && fixedCols != 0 && grid.LeftCol() > j) j = grid.LeftCol();
        return j;
    };
    // With no fixed rows or columns the walk starts at the scroll position; otherwise it starts at
    // 0.
    auto primera = [](int32_t fixed, int32_t scroll) { return fixed == 0 && scroll > 0 ? scroll : 0; };

    bool dibujo = false;
    double ultimoAbajo = 0;
    for (int32_t i = primera(fixedRows, grid.TopRow()); i < rows; i = siguienteFila(i)) {
        const int32_t alto = grid.RowHeight(i);
        // Zero-height rows are hidden and skipped.
        if (alto == 0) continue;
        const int32_t pos = grid.RowPos(i);
        // Without ultimaFila, the walk stops at the first row whose bottom passes the place's
        // height.
        if (ultimaFila < 0 && pos - rp0 + alto > sitio.height) break;
        if (ultimaFila >= 0 && i > ultimaFila) break;
        if (lineasFila) {
            // Only the first row and the first scrolled row get a black rule; the others are grey.
            const bool negra = i == 0 || (i == grid.TopRow() && i >= fixedRows);
            const float y = static_cast<float>(std::nearbyint(PH - (pos / kTwipsPx + MT + topPx) * sy));
            PdfLine(pdf, static_cast<float>(ML + sx * leftPx), y,
                    static_cast<float>((sitio.width / kTwipsPx + leftPx) * sx + ML), y, !negra, 0.1f);
        }
        for (int32_t j = primera(fixedCols, grid.LeftCol()); j < cols; j = siguienteCol(j)) {
            const int32_t ancho = grid.ColWidth(j);
            if (ancho == 0) continue;
            // A column reaching past the place's width ends the row.
            if (grid.ColPos(j) + ancho > sitio.width) break;
            const std::string& celda = grid.TextMatrix(i, j);
            // Blank cells are skipped and do not count as drawn.
            if (celda.find_first_not_of(' ') == std::string::npos) continue;
            const std::string texto = " " + celda + " ";
            const GridCellFormat& fmt = grid.CellFormat(i, j);
            HPDF_Font font = fmt.bold ? (fmt.italic ? pdf.FontBoldItalic : pdf.FontBold)
                                      : (fmt.italic ? pdf.FontItalic : pdf.Font);
            int16_t alin = HPDF_TALIGN_LEFT;
            // A text wider than the cell less 10 twips is justified to fit the box; otherwise the
            // fixed or column alignment code chooses left, centre or right.
            if ((ancho - 10) / kTwipsPx < PdfAnchoTexto(pdf, font, puntos, texto)) {
                alin = HPDF_TALIGN_JUSTIFY;
            } else {
                const int16_t code = i < fixedRows ? grid.FixedAlignment(j) : grid.ColAlignment(j);
                if (code == kAlignCenterCenter) alin = HPDF_TALIGN_CENTER;
                else if (code == kAlignRightCenter) alin = HPDF_TALIGN_RIGHT;
            }
            const double xL = (grid.ColPos(j) / kTwipsPx + leftPx) * sx + ML;
            const double xR = xL + sx * (ancho - 10) / kTwipsPx;
            // The box is moved 5 pixels down from the row's top.
            const double yT = PH - ((pos - rp0) / kTwipsPx + MT + topPx + 5) * sy;
            const double yB = yT - alto / kTwipsPx * sy;
            PdfTextoEnCaja(pdf, font, puntos, static_cast<float>(xL), static_cast<float>(yT), static_cast<float>(xR),
                           static_cast<float>(yB), texto, alin);
            // The last cell drawn sets the frame's bottom.
            ultimoAbajo = yB;
            dibujo = true;
        }
    }
    // Without a cell drawn there is no frame to close.
    if (!dibujo) return 0;

    bool grisUltima = false;
    for (int32_t j = primera(fixedCols, grid.LeftCol()); j < cols; j = siguienteCol(j)) {
        // Column rules follow the same rule as rows: black for the first column and the first
        // scrolled one, grey for the rest.
        const bool negra = j == 0 || (j == grid.LeftCol() && j >= fixedCols);
        const float x = static_cast<float>((grid.ColPos(j) / kTwipsPx + leftPx) * sx + ML);
        PdfLine(pdf, x, static_cast<float>(gridTop), x, static_cast<float>(ultimoAbajo), !negra, 0.1f);
        // The top and bottom edges take the colour of the last column rule.
        grisUltima = !negra;
    }
    // The frame ends at the last column's left edge: the grids drawn this way
    // end in hidden columns, so it closes at the last visible one.
    const float x0 = static_cast<float>(ML + sx * leftPx);
    const float x9 = static_cast<float>((grid.ColPos(cols - 1) / kTwipsPx + leftPx) * sx + ML);
    PdfLine(pdf, x0, static_cast<float>(gridTop), x9, static_cast<float>(gridTop), grisUltima, 0.1f);
    PdfLine(pdf, x0, static_cast<float>(ultimoAbajo), x9, static_cast<float>(ultimoAbajo), grisUltima, 0.1f);
    // The caller uses this y to move layer-1 controls drawn after the grid.
    return Redondo(ultimoAbajo);
}

}  // namespace qsr
