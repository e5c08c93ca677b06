// The window-to-PDF renderer (see FormToPdf.h).  Positions go from the
// window's twips to screen pixels (15 twips a pixel) and then to points by
// one scale for both axes; PDF y grows upwards from the page's foot.
#include "services/FormToPdf.h"

#include <FreeImage.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "common/Env.h"
#include "common/Ini.h"
#include "common/Archivos.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"
#include "services/PdfDoc.h"
#include "print/PageSurfaceFonts.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// The window's twips per screen pixel, the first step of every position's conversion.
constexpr double kTpp = kTwipsPerPixel;

// Rounds to the nearest integer under the current rounding mode; with the default mode 2.5 gives
// 2.
int32_t Redondo(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// These kinds are drawn even when invisible and are handed to GridToPdf.
bool EsGrid(const std::string& k) {
    return k == "msflexgrid" || k == "fedgrid" || k == "fed2grid" || k == "fed3grid" || k == "fed4grid";
}

// The layer a tag gives: -1 never drawn ("h", "-"), a digit its value, 0
// anything else.
int Capa(const std::string& tag) {
    if (tag.empty()) return 0;
    const char c = tag[0];
    // "h..." and "-..." give -1, "3..." gives 3, and "x" or "" give 0.
    if (c == 'h' || c == '-') return -1;
    if (c >= '0' && c <= '9') return c - '0';
    return 0;
}

// A random owner password: the file opens without one, and nobody, this
// program included, can lift the protection against changes.
std::string ClaveDueno() {
    std::array<unsigned char, 24> b{};
    // A failed random draw gives "", which FormToPdf reports as a failure to protect.
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        // Each byte becomes two hex digits, high half first, so 24 bytes give a 48-character
        // password.
        s += kHex[c >> 4];
        s += kHex[c & 15];
    }
    return s;
}

// A temporary file made for one picture and removed on every path.
class ArchivoTemporal {
public:
    ArchivoTemporal() {
        // The program's temporary folder if set, otherwise the system's.
        const std::string carpeta = QelEnv.TempDir.empty() ? fs::temp_directory_path().string() : QelEnv.TempDir;
        std::string plantilla = carpeta + "/~im_XXXXXX.jpg";
        // The suffix length 4 keeps ".jpg" while XXXXXX is replaced; the file is created, and its
        // descriptor closed because FreeImage writes by name.
        const int fd = ::mkstemps(plantilla.data(), 4);
        // On failure the path stays empty, which Imagen checks before writing.
        if (fd >= 0) {
            ::close(fd);
            path_ = plantilla;
        }
    }
    ~ArchivoTemporal() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        if (!path_.empty()) fs::remove(path_, ec);
    }
    // Not copyable, so exactly one object removes the file.
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The picture as a JPEG file (transparent parts on white, since JPEG keeps
// no transparency); false when it cannot be read or written.
bool GrabaJpeg(const PagePicture& pic, const std::string& destino) {
    static std::once_flag inicio;
    // FreeImage is initialised once per process, even with concurrent first calls.
    std::call_once(inicio, [] { FreeImage_Initialise(FALSE); });
    // A copy, because FreeImage_OpenMemory takes a non-const pointer; the picture itself stays
    // untouched.
    std::string bytes = pic.bytes;
    FIMEMORY* mem = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!mem) return false;
    bool ok = false;
    // The format is detected from the bytes; an unknown one gives false.
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem, 0);
    if (fif != FIF_UNKNOWN) {
        if (FIBITMAP* dib = FreeImage_LoadFromMemory(fif, mem, 0)) {
            RGBQUAD blanco{255, 255, 255, 0};
            // Transparent or 32-bit pictures are composited on white; others are converted to 24
            // bits, the depth a JPEG stores.
            FIBITMAP* plano = FreeImage_IsTransparent(dib) || FreeImage_GetBPP(dib) == 32
                                  ? FreeImage_Composite(dib, FALSE, &blanco, nullptr)
                                  : FreeImage_ConvertTo24Bits(dib);
            if (plano) {
                ok = FreeImage_Save(FIF_JPEG, plano, destino.c_str(), JPEG_DEFAULT) != FALSE;
                FreeImage_Unload(plano);
            }
            FreeImage_Unload(dib);
        }
    }
    // Closed on every path once the memory stream is open.
    FreeImage_CloseMemory(mem);
    return ok;
}

class Renderer {
public:
    Renderer(PdfDoc& pdf, const PrtFormDesc& form, int16_t margenSup, int16_t margenIzq, int16_t ultimaFila)
        : pdf_(pdf), form_(form), ultimaFila_(ultimaFila) {
        // The page height is kept to flip y, since the window's y grows downwards.
        PH_ = pdf.PageHeight;
        double anchoVentana = form.width;
        // Without a width, the widest right edge among top-level controls (container < 0) stands
        // for it.
        if (anchoVentana <= 0) {
            for (const PrtFormCtl& c : form.controls)
                if (c.container < 0) anchoVentana = std::max(anchoVentana, c.left + c.width);
        }
        // Prevents a division by zero or a negative scale: the width becomes 1.
        if (anchoVentana + margenIzq <= 0) anchoVentana = 1;
        // Points per pixel: a window 9000 twips wide with no margin is 600 pixels, so a 595-point
        // page gives s_ of about 0.99.
        s_ = pdf.PageWidth / ((anchoVentana + margenIzq) / kTpp);
        MT_ = Redondo(margenSup / kTpp * s_);
        // The left margin is part of the scaled width, so margin and window together fill the
        // page's width.
        ML_ = static_cast<int16_t>(Redondo(margenIzq / kTpp * s_));
    }

    void Paso(int paso) {
        for (const PrtFormCtl& ctl : form_.controls) {
            const int capa = Capa(ctl.tag);
            // Pass -1 draws every layer in one go; any other pass only the layer equal to it.
            if (capa < 0 || (paso != -1 && capa != paso)) continue;
            const bool grid = EsGrid(ctl.kind);
            // Invisible controls are skipped, except grids, layer-1 controls in pass 1 and
            // controls tagged "0..." in pass 0 or -1.
            bool dibujar = ctl.visible || grid;
            if (paso == 1 && capa == 1) dibujar = true;
            if ((paso == 0 || paso == -1) && !ctl.tag.empty() && ctl.tag[0] == '0') dibujar = true;
            if (dibujar) Control(ctl, capa);
            // Clears libharu's error state so that a failure on one control does not carry over to
            // the next.
            HPDF_ResetError(pdf_.Doc);
        }
    }

private:
    // Adds the containers' places; false when one of them hides the control.
    bool Contenedores(const PrtFormCtl& ctl, double& offX, double& offY) const {
        int32_t c = ctl.container;
        int guardia = 0;
        // Each container's left and top add up, since positions are relative to the parent; the
        // walk stops at an index outside the list or after 1000 steps.
        while (c >= 0 && static_cast<size_t>(c) < form_.controls.size() && guardia++ < 1000) {
            const PrtFormCtl& caja = form_.controls[static_cast<size_t>(c)];
            // An invisible container hides its children only while the form itself is visible; a
            // container tagged exactly "h" always does.
            if ((!caja.visible && form_.visible) || caja.tag == "h") return false;
            offX += caja.left;
            offY += caja.top;
            c = caja.container;
        }
        return true;
    }

    HPDF_Font FuenteDe(const PrtFormCtl& ctl) const { return ctl.fontBold ? pdf_.FontBold : pdf_.Font; }

    void Control(const PrtFormCtl& ctl, int capa) {
        const std::string& k = ctl.kind;
        // The kind of padding the text gets inside the control's box.
        enum class Margen { Ninguno, Texto, Lista, Marco };
        std::string texto;
        int16_t alin = 0;
        Margen margen = Margen::Ninguno;
        bool borde = false;
        if (k == "label") {
            texto = ctl.text;
            alin = ctl.alignment;
        } else if (k == "frame") {
            texto = ctl.text;
            margen = Margen::Marco;
            borde = ctl.borderStyle != 0;
        } else if (k == "textbox") {
            texto = ctl.text;
            alin = ctl.alignment;
            margen = Margen::Texto;
            borde = ctl.borderStyle != 0;
        } else if (k == "combobox") {
            // A combobox shows its text only when an item is selected.
            if (ctl.comboItemSelected) texto = ctl.text;
            margen = Margen::Lista;
        } else if (k == "checkbox" || k == "optionbutton") {
            texto = ctl.text;
            margen = Margen::Lista;
        } else if (k != "picturebox" && k != "graph" && k != "image" && k != "line" && !EsGrid(k)) {
            return;  // buttons, shapes and the like are not part of the page
        }

        double offX = 0, offY = 0;
        if (!Contenedores(ctl, offX, offY)) return;
        if (k == "line") {
            Linea(ctl, offX, offY, capa);
            return;
        }
        // The grid shift applies only to layer 1.
        const double shift = capa == 1 ? shift_ : 0;
        const double x1 = (offX + ctl.left) / kTpp * s_ + ML_;
        const double x2 = x1 + ctl.width / kTpp * s_;
        // y1 is the box's top edge in PDF coordinates: PH_ 842, MT_ 20, top 1500 twips and s_ 1
        // give 842 - 20 - 100 = 722.
        const double y1 = (PH_ - MT_) - (offY + ctl.top + shift) / kTpp * s_;
        const double y2 = y1 - ctl.height / kTpp * s_;
        HPDF_Font font = FuenteDe(ctl);
        const auto puntos = static_cast<float>(ctl.fontSize);

        if (!TrimBlanks(texto).empty()) {
            PdfFillColor(pdf_, ctl.foreColor);
            double t = 0, l = 0, r = 0, i = 0, e = 0;
            switch (margen) {
                // Paddings are in twips: a textbox gets 1 at the top and 12 on each side.
                case Margen::Texto: t = 1, l = 12, r = 12; break;
                case Margen::Lista:
                    t = std::nearbyint((ctl.height - 12) / 2);
                    l = std::nearbyint(PdfAnchoTexto(pdf_, font, puntos, " ") / 2);
                    break;
                case Margen::Marco: i = 60, e = 30; break;
                case Margen::Ninguno: break;
            }
            if ((k == "checkbox" || k == "optionbutton") && ctl.alignment != 1)
                i = std::nearbyint(PdfAnchoTexto(pdf_, font, puntos, "[X]x"));
            double padL = (l + i) / kTpp * s_;
            double padR = r / kTpp * s_;
            double padY = (t + e) / kTpp;
            // A bordered textbox doubles every padding.
            if (borde && k != "frame") padL *= 2, padR *= 2, padY *= 2;
            // Only alignment 0 applies the vertical padding to the text's top.
            const double arriba = alin == 0 ? y1 + padY : y1;
            PdfTextoEnCaja(pdf_, font, puntos, static_cast<float>(x1 + padL), static_cast<float>(arriba),
                           static_cast<float>(x2 - padR), static_cast<float>(y2), texto, alin);
        }

        if (k == "textbox" && borde) {
            HPDF_Page p = pdf_.Page;
            const HPDF_REAL anchoAntes = HPDF_Page_GetLineWidth(p);
            // A thin grey border; width and black stroke are restored afterwards so that later
            // drawing is unaffected.
            HPDF_Page_SetLineWidth(p, 0.1f);
            HPDF_Page_SetRGBStroke(p, 152.0f / 255, 152.0f / 255, 152.0f / 255);
            HPDF_Page_Rectangle(p, static_cast<float>(x1), static_cast<float>(y2), static_cast<float>(x2 - x1 + 1),
                                static_cast<float>(std::abs(y1 - y2) + 1));
            HPDF_Page_Stroke(p);
            HPDF_Page_SetRGBStroke(p, 0, 0, 0);
            HPDF_Page_SetLineWidth(p, anchoAntes);
        } else if (k == "frame" && borde) {
            const auto X1 = static_cast<float>(x1), X2 = static_cast<float>(x2);
            const auto Y1 = static_cast<float>(y1), Y2 = static_cast<float>(y2);
            // A captioned frame's top line breaks for the caption: it runs to 50 twips from the
            // left and resumes at 100 twips plus the text's width.
            if (!texto.empty()) {
                const double g = std::nearbyint(100 / kTpp * s_ + PdfAnchoTexto(pdf_, font, puntos, texto));
                PdfLine(pdf_, X1, Y1, static_cast<float>(x1 + 50 / kTpp * s_), Y1, true, 0.1f);
                PdfLine(pdf_, static_cast<float>(x1 + g), Y1, X2, Y1, true, 0.1f);
            } else {
                PdfLine(pdf_, X1, Y1, X2, Y1, true, 0.1f);
            }
            PdfLine(pdf_, X1, Y2, X2, Y2, true, 0.1f);
            PdfLine(pdf_, X1, Y1, X1, Y2, true, 0.1f);
            PdfLine(pdf_, X2, Y1, X2, Y2, true, 0.1f);
        } else if (k == "checkbox" || k == "optionbutton") {
            // The mark sits left of the control's left edge, or of its right edge when alignment
            // is 1, since its width w is subtracted.
            const std::string marca = ctl.value != 0 ? "[x]" : "[  ]";
            const double w = std::nearbyint(PdfAnchoTexto(pdf_, font, puntos, marca));
            const double dy = k == "checkbox" ? -20 : -50;
            const double base = offX + ctl.left + (ctl.alignment == 1 ? ctl.width : 0);
            const double x = (base / kTpp - w) * s_ + ML_;
            const double y = (PH_ - MT_) - (offY + ctl.top + dy) / kTpp * s_;
            HPDF_Page_BeginText(pdf_.Page);
            HPDF_Page_SetFontAndSize(pdf_.Page, font, puntos);
            HPDF_Page_MoveTextPos(pdf_.Page, static_cast<float>(x), static_cast<float>(y));
            HPDF_Page_ShowText(pdf_.Page, marca.c_str());
            HPDF_Page_EndText(pdf_.Page);
        } else if (k == "picturebox" || k == "graph" || k == "image") {
            // Only a picture that is present and non-empty is drawn.
            if (ctl.picture && !ctl.picture->Empty()) Imagen(*ctl.picture, x1, x2, y1, y2);
        } else if (EsGrid(k) && ctl.grid) {
            PdfGridSitio sitio{offX + ctl.left, offY + ctl.top, ctl.width, ctl.height, ctl.gridLook.fontSize};
            // The grid receives its place in window twips, the margins and the same scale for both
            // axes; b is the PDF y where its last drawn row ends.
            const int32_t b = GridToPdf(pdf_, *ctl.grid, sitio, static_cast<int16_t>(MT_), ML_, static_cast<float>(s_),
                                        static_cast<float>(s_), ultimaFila_, false);
            // What follows the grid in layer 1 moves by as much as the rows
            // drawn end below (or above) the grid's foot on the window.
            if (b > 0) {
                // Grid foot at 400 pt, b at 300, s_ 1: shift_ is 1500 twips, so later layer-1
                // controls move 100 pixels down; b of 0 or less leaves shift_ unchanged.
                const double pie = (PH_ - MT_) - (offY + ctl.top + ctl.height) / kTpp * s_;
                shift_ = std::nearbyint((pie - b) / s_ * kTpp);
            }
        }
    }

    void Linea(const PrtFormCtl& ctl, double offX, double offY, int capa) {
        const double shift = capa == 1 ? shift_ : 0;
        auto X = [&](double v) { return static_cast<float>((offX + v) / kTpp * s_ + ML_); };
        // The same transform as for boxes, the shift included for layer 1.
        auto Y = [&](double v) { return static_cast<float>((PH_ - MT_) - (offY + v + shift) / kTpp * s_); };
        PdfLine(pdf_, X(ctl.x1), Y(ctl.y1), X(ctl.x2), Y(ctl.y2), false,
                static_cast<float>(ctl.borderWidth / kTpp * s_));
    }

    void Imagen(const PagePicture& pic, double x1, double x2, double y1, double y2) {
        // The temporary file is removed when Imagen returns, on every path.
        ArchivoTemporal tmp;
        if (tmp.Path().empty() || !GrabaJpeg(pic, tmp.Path())) {
            WriteLog("FormToPdf: imagen no convertible a JPEG, no se incluye.");
            return;
        }
        HPDF_Image img = HPDF_LoadJpegImageFromFile(pdf_.Doc, tmp.Path().c_str());
        if (!img) return;
        // The picture is stretched to fill the control's box.
        HPDF_Page_DrawImage(pdf_.Page, img, static_cast<float>(x1), static_cast<float>(y2),
                            static_cast<float>(x2 - x1 + 1), static_cast<float>(std::abs(y1 - y2) + 1));
    }

    PdfDoc& pdf_;
    const PrtFormDesc& form_;
    int16_t ultimaFila_;
    double PH_ = 0;
    double s_ = 1;
    int32_t MT_ = 0;
    int16_t ML_ = 0;
    double shift_ = 0;  // twips; set by each grid drawn, kept across passes
};

// The publisher's address that the document's creator line carries.
std::string WebEditor() { return ReadIni(CfgFile, "Config", "WebSoporte", "https://www.velmorin.cl"); }

}  // namespace

int32_t FormToPdf(const PrtFormDesc& form, const std::string& archivo, bool grabar, int16_t margenSup,
                  int16_t margenIzq, int16_t primerPaso, int16_t ultimoPaso, int16_t ultimaFilaGrid, bool proteger) {
    PdfDoc pdf;
    // Nothing was created, so there is nothing to free.
    if (!PdfDocCrea(pdf)) {
        WriteLog("Falló a crear HPDF_New");
        Informa({TipoAviso::Advertencia,
                 "No es posible generar el archivo PDF.\nPruebe a cerrar el programa y volver a abrirlo."});
        return kPdfSinDocumento;
    }
    const std::string creador = AppTitle() + " - " + WebEditor();
    // Metadata goes through PageText and Windows-1252, the author being the user's login name.
    HPDF_SetInfoAttr(pdf.Doc, HPDF_INFO_AUTHOR, Utf8ToCp1252(PageText(QelEnv.WinUser)).c_str());
    HPDF_SetInfoAttr(pdf.Doc, HPDF_INFO_CREATOR, Utf8ToCp1252(PageText(creador)).c_str());
    HPDF_SetInfoAttr(pdf.Doc, HPDF_INFO_PRODUCER, Utf8ToCp1252(PageText(creador)).c_str());
    if (proteger) {
        const std::string clave = ClaveDueno();
        // An empty user password lets the file open freely; the random owner password allows only
        // printing and copying.
        if (clave.empty() || HPDF_SetPassword(pdf.Doc, clave.c_str(), "") != HPDF_OK ||
            HPDF_SetPermission(pdf.Doc, HPDF_ENABLE_PRINT | HPDF_ENABLE_COPY) != HPDF_OK) {
            // An unprotected file where protection was asked for would be a
            // failure reported as success.
            WriteLog("FormToPdf: no se pudo proteger el documento.");
            Informa({TipoAviso::Advertencia, "No es posible generar el archivo PDF protegido."});
            // The document is freed before the early return.
            PdfDocLibera(pdf);
            return kPdfSinDocumento;
        }
    }

    Renderer r(pdf, form, margenSup, margenIzq, ultimaFilaGrid);
    // Passes run in order from primerPaso to ultimoPaso inclusive; 0 to 1 draws layer 0 first, so
    // a grid there sets shift_ before layer 1; a first pass beyond the last draws nothing.
    for (int paso = primerPaso; paso <= ultimoPaso; ++paso) r.Paso(paso);

    int32_t rc = 0;
    // Without grabar nothing is written and the result is 0.
    if (grabar) {
        int e = 0;
        // e receives the write's error number, used to state the cause.
        rc = PdfDocGraba(pdf, archivo, &e);
        if (rc != 0) {
            WriteLog("FormToPdf: Error " + std::to_string(rc) + " al grabar el archivo " + archivo);
            // The cause in the clerk's words; the previous file, if any, is
            // untouched, and the caller mails nothing.
            const std::string causa = e != 0 ? "Causa: " + CausaEscritura(e) + ".\n" : std::string();
            // A known cause is shown as an error, an unknown one as a warning.
            Informa({e != 0 ? TipoAviso::Error : TipoAviso::Advertencia,
                     "Error " + std::to_string(rc) + ", al grabar el archivo\n" + archivo + "\n" + causa +
                         "El archivo anterior, si lo había, quedó sin cambios."});
        }
    }
    // The document is freed on every path after its creation.
    PdfDocLibera(pdf);
    return rc;
}

}  // namespace qsr
