// The cheque printer (see PrtCheque.h).
#include "reports/PrtCheque.h"

#include <algorithm>

#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Palabras.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "print/PageSurface.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Snapshot of a page's font name, size, bold and underline. Each printing method takes one on
// entry and calls Pon before it returns, so its font changes do not leak to the caller or to the
// next part of the cheque.
struct FuenteGuardada {
    std::string nombre;
    double size;
    bool bold, underline;
    explicit FuenteGuardada(const PageSurface& p)
        : nombre(p.FontName()), size(p.FontSize()), bold(p.FontBold()), underline(p.FontUnderline()) {}
    void Pon(PageSurface& p) const {
        p.SetFontName(nombre);
        p.SetFontSize(size);
        p.SetFontBold(bold);
        p.SetFontUnderline(underline);
    }
};

// Sets Arial at the given size and turns bold off; underline is left as it was.
void Arial(PageSurface& p, double size) {
    p.SetFontName("Arial");
    p.SetFontSize(size);
    p.SetFontBold(false);
}

// Applies all four attributes of a stored line font.
void SetPrtFont(PageSurface& p, const PrtFont& f) {
    p.SetFontName(f.FontName);
    p.SetFontSize(f.FontSize);
    p.SetFontBold(f.FontBold);
    p.SetFontUnderline(f.FontUnderline);
}

// Positions, then prints. With finLinea false the caller can carry on from CurrentX on the same
// line, as LugarYFecha does for the year.
void En(PageSurface& p, double x, double y, const std::string& texto, bool finLinea = true) {
    p.SetCurrentX(x);
    p.SetCurrentY(y);
    p.Print(texto, finLinea);
}

// The first characters of a text, counted as characters (not bytes).
std::string Izq(const std::string& s, size_t n) {
    // UTF-8 continuation bytes (10xxxxxx) are stepped over with the byte before them, so a
    // character is never cut in half. Izq("Ñuñoa", 2) returns "Ñu", which is 3 bytes.
    size_t i = 0, c = 0;
    while (i < s.size() && c < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++c;
    }
    return s.substr(0, i);
}

// The text wrapped at 16 characters: the first two lines, each cut to 16.
std::pair<std::string, std::string> DosLineas16(const std::string& texto) {
    std::vector<std::string> lineas;
    WrapText(texto, 16, lineas);
    lineas.resize(11);
    return {Izq(lineas[0], 16), Izq(lineas[1], 16)};
}

// The slashes are escaped so the format prints them literally: day/month/four-digit year.
std::string FechaBarras(int32_t fecha) { return FormatDate(fecha, "dd\\/mm\\/yyyy"); }

// How far right of its corner the cheque is written: its farthest line, the
// first line of the amount in words, ends there.
constexpr double kAnchoChequeCarta = 1500 + 7500;
constexpr double kAnchoChequeContinuo = 1417 + 7370;
// The smallest size a line is shrunk to so that it stays on the cheque.
constexpr double kPuntosMinimos = 6;

// Prints a line that ends by derecha: in a smaller size when the cheque's
// font would carry it past that edge (the printable area's or the
// cheque's), the size put back afterwards.
void EnHasta(PageSurface& p, double x, double y, const std::string& texto, double derecha, bool finLinea = true) {
    // Shrinks in half-point steps: 10, 9.5, 9, ..., never below 6. It stops as soon as the line
    // fits. The size is put back so the next field starts at the cheque's own size.
    const double antes = p.FontSize();
    while (x + p.TextWidth(texto) > derecha && p.FontSize() - 0.5 >= kPuntosMinimos) p.SetFontSize(p.FontSize() - 0.5);
    En(p, x, y, texto, finLinea);
    p.SetFontSize(antes);
}

}  // namespace

ClsPrtCheque::ClsPrtCheque() { Clear(); }

// Layout values that are already non-zero stay as they are; only zeros get the defaults 4400, 2930
// and 3119. A calibration read before Clear therefore survives it.
void ClsPrtCheque::Clear() {
    UseCourier = 0;
    if (Layout.AlturaCheque == 0) Layout.AlturaCheque = 4400;
    if (Layout.BordeIzqCheque == 0) Layout.BordeIzqCheque = 2930;
    if (Layout.BordeIzqChequePCont == 0) Layout.BordeIzqChequePCont = 3119;
    TabNombres = 0;
    defNombres_ = {"Arial", 9, false, false};
    defEncabezados_ = {"Arial", 10, false, false};
    defTitulos_[0] = {"Arial", 14, true, false};
    defTitulos_[1] = {"Arial", 12, false, false};
    defTitulos_[2] = {"Arial", 10, false, false};
    defTitulos_[3] = {"Arial", 10, false, false};
}

// Fills the per-line font lists. It must run after the texts are set, because PrtEncabezado
// indexes each font list by its text list. A name or header line without a font takes the first
// line's font, and the first line takes the default when it has none. A title without a font takes
// the default of its own index, and titles past the fourth use the fourth default.
void ClsPrtCheque::FillFonts() {
    auto grupo = [](std::vector<PrtFont>& f, size_t n, const PrtFont& def) {
        f.resize(n);
        if (n == 0) return;
        if (f[0].FontName.empty()) f[0] = def;
        for (size_t i = 1; i < n; ++i)
            if (f[i].FontName.empty()) f[i] = f[0];
    };
    grupo(fntNombres_, nombres_.size(), defNombres_);
    grupo(fntEncabezados_, encabezados_.size(), defEncabezados_);
    fntTitulos_.resize(titulos_.size());
    for (size_t i = 0; i < fntTitulos_.size(); ++i)
        if (fntTitulos_[i].FontName.empty()) fntTitulos_[i] = defTitulos_[std::min<size_t>(i, 3)];
}

// A page taller than kAltoMaxCarta on letter paper is refused with a warning before anything is
// printed. With UseCourier non-zero the page's current font is kept instead of Arial 10. An empty
// Ref gives an empty header line, which PrtEncabezado skips.
bool ClsPrtCheque::PrintCheque(PrintTarget& target) {
    PageSurface* p = &target.LastPage();
    if (TipoPapel == kPapelCarta && p->Height() > kAltoMaxCarta) {
        Informa({TipoAviso::Advertencia, kMsgTamanoCarta});
        return false;
    }
    const FuenteGuardada antes(*p);
    if (UseCourier == 0) Arial(*p, 10);
    titulos_ = {NumEgreso.empty() ? std::string("EGRESO") : "EGRESO N° " + NumEgreso};
    encabezados_ = {"N° Docto.:\t" + NumCheque, "Fecha:\t" + FormatDate(Fecha, "dd mmm yyyy"),
                    "Nombre:\t" + NominativoA, "Valor:\t$ " + Format(Valor, "#,##0"),
                    Ref.empty() ? std::string() : "Ref.:\t" + Ref};
    // The value column of the header sits one label width plus "ww" to the right, so every value
    // lines up past the longest label.
    tabEncabezados_ = static_cast<int16_t>(p->TextWidth("N° Docto.:ww"));
    FillFonts();
    // On letter paper the voucher goes at the top: the header, then the grid, then the footer and
    // the cheque at the foot of the page. Continuous paper prints only the stub and the cheque.
    if (TipoPapel == kPapelCarta) {
        PrtEncabezado(*p, 0, static_cast<int16_t>(p->Width() - 2000));
        p->Print();
        p->Print(".");
        if (PrtGrid) {
            // The grid prints as a continuation of this page, without its header and without
            // ending the document. Its flags are put back right after for other uses.
            PrtGrid->PrintHeader = false;
            PrtGrid->EsContinuacion = true;
            PrtGrid->CallEndDoc = 0;
            PrtGrid->PrtFlexGrid(target);
            PrtGrid->PrintHeader = true;
            PrtGrid->EsContinuacion = false;
            PrtGrid->CallEndDoc = -1;
            // The grid may have gone on to further pages, so the footer and the cheque go on the
            // page where it ended.
            p = &target.LastPage();
        }
        PrtFooter(*p);
        PrtCheque(*p);
    } else {
        PrtFooterPapelContinuo(*p);
        PrtChequePapelContinuo(*p);
    }
    // The caller's font is restored before EndDoc closes the document.
    antes.Pon(*p);
    p->EndDoc();
    return true;
}

// Starts at the top with two blank lines. Names print from izq, and titles are centred at x =
// (Width − TextWidth) / 2. der serves only as the right edge when a text is wrapped.
void ClsPrtCheque::PrtEncabezado(PageSurface& p, int16_t izq, int16_t der) {
    p.SetCurrentY(0);
    p.Print();
    p.Print();
    p.SetFontSize(10);
    for (size_t i = 0; i < nombres_.size(); ++i) {
        SetPrtFont(p, fntNombres_[i]);
        p.SetCurrentX(izq);
        if (!nombres_[i].empty()) PrtTxtTabs(p, nombres_[i], false, TabNombres, izq, der);
    }
    p.Print();
    for (size_t i = 0; i < titulos_.size(); ++i) {
        if (titulos_[i].empty()) continue;
        SetPrtFont(p, fntTitulos_[i]);
        p.SetCurrentX((p.Width() - p.TextWidth(titulos_[i])) / 2);
        p.Print(titulos_[i]);
    }
    p.Print();
    for (size_t i = 0; i < encabezados_.size(); ++i) {
        if (encabezados_[i].empty()) continue;
        SetPrtFont(p, fntEncabezados_[i]);
        PrtTxtTabs(p, encabezados_[i], false, tabEncabezados_, izq, der);
    }
    p.Print();
}

// Only the first tab counts: the label prints at curX and the rest at curX + tabTxt, so "Valor:\t$
// 1" puts "$ 1" in the value column. When tabTxt is 0, a text with a tab goes to the branches
// below. A text with CRLF is wrapped between curX and rightX. semiCol true leaves the line open.
void ClsPrtCheque::PrtTxtTabs(PageSurface& p, const std::string& texto, bool semiCol, int16_t tabTxt,
                              int16_t curX, int16_t rightX) {
    p.SetCurrentX(curX);
    const size_t tab = texto.find('\t');
    if (tab != std::string::npos && tabTxt != 0) {
        p.Print(texto.substr(0, tab), false);
        p.SetCurrentX(curX + tabTxt);
        p.Print(texto.substr(tab + 1), !semiCol);
    } else if (texto.find("\r\n") != std::string::npos) {
        PrtTextWrap(0, curX, rightX, texto, p, 0);
    } else {
        p.Print(texto, !semiCol);
    }
}

// Everything is measured up from the bottom. With Height 15840 and AlturaCheque 4400, the cheque's
// top is at 11440. The three signature lines are then at 10140, and the stub rows start at 11990,
// 200 apart and in 8 points.
void ClsPrtCheque::PrtFooter(PageSurface& p) {
    const FuenteGuardada antes(p);
    Arial(p, 10);
    const double y0 = p.Height() - Layout.AlturaCheque - 1300;
    for (const double x : {1000.0, 5000.0, 9000.0}) p.Line(x, y0, x + 1300, y0);
    En(p, 1350, y0 + 60, "Preparó");
    En(p, 5350, y0 + 60, "Revisó");
    En(p, 9400, y0 + 60, "Vo Bo");
    p.SetFontSize(8);
    const double y1 = p.Height() - Layout.AlturaCheque + 550;
    // Label and value share a row, because the label is printed with the line kept open. An empty
    // label or value is skipped, which lets the 800 row carry the name's second line alone.
    auto fila = [&p, y1](double dy, const std::string& etiqueta, const std::string& valor) {
        if (!etiqueta.empty()) En(p, 100, y1 + dy, etiqueta, false);
        if (!valor.empty()) En(p, 900, y1 + dy, valor);
    };
    const auto [nombre1, nombre2] = DosLineas16(NominativoA);
    const std::string rayas(21, '_');
    fila(0, "N° Egreso: ", NumEgreso);
    fila(200, "Fecha:", FechaBarras(Fecha));
    fila(400, "Valor:", "$ " + Format(Valor, "#,##0"));
    fila(600, "Nombre:", nombre1);
    fila(800, "", nombre2);
    fila(1200, "Retiró Cheque:", "");
    fila(1600, "Nombre:", rayas);
    fila(2000, "RUT:", rayas);
    fila(2400, "Firma:", rayas);
    antes.Pon(p);
}

// On continuous paper the stub gets only values, at fixed offsets below BordeSuperiorPCont. The
// name and the reference each take up to two 16-character lines.
void ClsPrtCheque::PrtFooterPapelContinuo(PageSurface& p) {
    const FuenteGuardada antes(p);
    Arial(p, 10);
    const double s = Layout.BordeSuperiorPCont;
    const auto [nombre1, nombre2] = DosLineas16(NominativoA);
    const auto [ref1, ref2] = DosLineas16(Ref);
    En(p, 1254, s + 1871, Format(Valor, "#,##0"));
    En(p, 1254, s + 2325, FechaBarras(Fecha));
    En(p, 964, s + 2778, nombre1);
    En(p, 964, s + 3008, nombre2);
    En(p, 964, s + 3289, ref1);
    En(p, 964, s + 3519, ref2);
    antes.Pon(p);
}

// Letter paper frames the amount with three stars on each side. Continuous paper pads to a fixed
// 17 characters: 15 stars, the amount and "**", keeping the right end. A 5-character amount makes
// 22 characters, cut to ten stars, the amount and two stars.
std::string ValorDigitosCheque(double valor, int16_t tipoPapel) {
    const std::string monto = Format(valor, "#,##0");
    if (tipoPapel == kPapelCarta) return "***" + monto + "***";
    const std::string s = std::string(15, '*') + monto + "**";
    return s.size() > 17 ? s.substr(s.size() - 17) : s;
}

void ClsPrtCheque::LugarYFecha(PageSurface& p, double x, double y, int32_t moverAno, bool dosDigitos) {
    // The place is cut to 10 characters before ", ", day and month number.
    const std::string lugar = Izq(Lugar, 10) + ", " + FormatDate(Fecha, "dd") + " " + FormatDate(Fecha, "mm");
    const std::string ano = FormatDate(Fecha, dosDigitos ? "yy" : "yyyy");
    // Place, day, month and year end inside the printable area together.
    const double antes = p.FontSize();
    // The whole run is measured: place, the 100 gap plus moverAno, and the year. The font shrinks
    // until the year also ends inside the printable width, or until 6 points.
    while (x + p.TextWidth(lugar) + 100 + moverAno + p.TextWidth(ano) > p.ScaleWidth() &&
           p.FontSize() - 0.5 >= kPuntosMinimos)
        p.SetFontSize(p.FontSize() - 0.5);
    En(p, x, y, lugar, false);
    p.SetCurrentX(p.CurrentX() + 100 + moverAno);
    p.SetCurrentY(y);
    p.Print(ano);
    p.SetFontSize(antes);
}

void ClsPrtCheque::MontoEnPalabras(PageSurface& p, double x1, double y1, double x2, double y2, double limite1,
                                   double limite2) {
    // Neither line goes past the printable area, whatever the calibration.
    limite1 = std::min(limite1, p.ScaleWidth() - x1);
    limite2 = std::min(limite2, p.ScaleWidth() - x2);
    const std::string palabras = NumPalabras(Valor, true, 0) + " pesos";
    const std::string texto = palabras + " " + RepeatStr(150, "- ");
    const double antes = p.FontSize();
    std::string linea1, linea2;
    for (;;) {
        linea1 = texto;
        linea2.clear();
        size_t n = texto.size();
        while (p.TextWidth(linea1) > limite1 && n > 0) {
            do {
                --n;
            } while (n > 0 && texto[n - 1] != ' ');
            linea1 = linea1.substr(0, n);
            linea2 = texto.substr(n);
        }
        while (!linea2.empty() && p.TextWidth(linea2) > limite2) {
            size_t fin = linea2.size() - 1;
            while (fin > 0 && (static_cast<unsigned char>(linea2[fin]) & 0xC0) == 0x80) --fin;
            linea2.erase(fin);
        }
        // The words whole on the two lines, or a smaller size for them.
        if ((linea1 + linea2).rfind(palabras, 0) == 0 || p.FontSize() - 0.5 < kPuntosMinimos) break;
        p.SetFontSize(p.FontSize() - 0.5);
    }
    En(p, x1, y1, linea1);
    if (!linea2.empty()) En(p, x2, y2, linea2);
    p.SetFontSize(antes);
}

// The cheque sits at the foot of the letter page: left edge BordeIzqCheque, top Height −
// AlturaCheque. Each field is offset from that corner, plus its Mover (right) and Bajar (down)
// calibration. The payee line ends at whichever comes first, the printable width or 9000 +
// MoverOrdenDe right of the corner.
void ClsPrtCheque::PrtCheque(PageSurface& p) {
    const FuenteGuardada antes(p);
    Arial(p, 10);
    const ChequeLayout& c = Layout;
    const double l = c.BordeIzqCheque;
    const double t = p.Height() - c.AlturaCheque;
    const double derecha = p.ScaleWidth();
    EnHasta(p, l + 6520 + c.MoverValDig, t + 250 + c.BajarValDig, ValorDigitosCheque(Valor, kPapelCarta), derecha);
    LugarYFecha(p, l + 4500 + c.MoverFecha, t + 1100 + c.BajarFecha, c.MoverAno, c.Omitir2DigAno);
    // The x's are printed at the cheque's fixed positions to strike out the crossed-out wording
    // when each flag asks for it.
    if (c.BorrarALaOrden) En(p, l + 650, t + 1450 + c.BajarOrdenDe, "xxxxxx");
    if (c.BorrarAlPortador) En(p, l + 7850, t + 1550 + c.BajarOrdenDe, "xxxxxxxx");
    EnHasta(p, l + 1350 + c.MoverOrdenDe, t + 1450 + c.BajarOrdenDe, NominativoA,
            std::min(derecha, l + kAnchoChequeCarta + c.MoverOrdenDe));
    MontoEnPalabras(p, l + 1500 + c.MoverLaSuma, t + 1920 + c.BajarLaSuma, l + 650 + c.MoverLaSuma,
                    t + 2200 + c.BajarLaSuma, 7500, 7600);
    antes.Pon(p);
}

// On continuous paper the cheque's top is BordeSuperiorPCont itself, not measured up from the
// page's height, and it takes the PCont calibration.
void ClsPrtCheque::PrtChequePapelContinuo(PageSurface& p) {
    const FuenteGuardada antes(p);
    Arial(p, 10);
    const ChequeLayout& c = Layout;
    const double l = c.BordeIzqChequePCont;
    const double t = c.BordeSuperiorPCont;
    const double derecha = p.ScaleWidth();
    EnHasta(p, l + 6804 + c.MoverValDigPCont, t + 794 + c.BajarValDigPCont, ValorDigitosCheque(Valor, kPapelContinuo),
            derecha);
    LugarYFecha(p, l + 3402 + c.MoverFechaPCont, t + 1418 + c.BajarFechaPCont, c.MoverAnoPCont,
                c.Omitir2DigAnoPCont);
    EnHasta(p, l + 1417 + c.MoverOrdenDePCont, t + 1984 + c.BajarOrdenDePCont, NominativoA,
            std::min(derecha, l + kAnchoChequeContinuo + c.MoverOrdenDePCont));
    MontoEnPalabras(p, l + 1417 + c.MoverLaSumaPCont, t + 2438 + c.BajarLaSumaPCont, l + 567 + c.MoverLaSumaPCont,
                    t + 2665 + c.BajarLaSumaPCont, 7370, 7370);
    antes.Pon(p);
}

// Prints a "+" at the cheque's top-left corner so the letter calibration can be checked against
// the form. The height check applies whatever TipoPapel is.
bool ClsPrtCheque::PrtMarca(PrintTarget& target) {
    PageSurface& p = target.LastPage();
    if (p.Height() > kAltoMaxCarta) {
        Informa({TipoAviso::Advertencia, kMsgTamanoCarta});
        return false;
    }
    const FuenteGuardada antes(p);
    Arial(p, 10);
    En(p, Layout.BordeIzqCheque, p.Height() - Layout.AlturaCheque, "+");
    antes.Pon(p);
    p.EndDoc();
    return true;
}

// One shared instance, built on the first call (its constructor runs Clear). The loader, the INI
// values and the printing all go through it.
ClsPrtCheque& PrtCheque() {
    static ClsPrtCheque prt;
    return prt;
}

// Sets letter paper and the fonts before reading the calibration into Layout. As shown, TipoPapel
// stays letter after this call.
void LoadCfgCheque() {
    ClsPrtCheque& prt = PrtCheque();
    prt.TipoPapel = kPapelCarta;
    prt.SetFntTitulos({{"Arial", 14, false, false}});
    prt.SetFntNombres({{"Arial", 9, false, false}});
    prt.SetFntEncabezados({{"Arial", 10, false, false}});
    LeeCfgCheque(prt.Layout);
}

// Writes only the keys of the given paper; the other paper's keys stay as they are. Continuous
// keys carry the prefix "PCont-", so "BordeIzq" and "PCont-BordeIzq" are kept apart. TipoPapel
// itself has no prefix. Flags are stored as "1" or "0".
void GrabaCfgCheque(int16_t tipoPapel, const ChequeLayout& c) {
    const bool cont = tipoPapel == kPapelContinuo;
    const std::string pre = cont ? "PCont-" : "";
    auto num = [&pre](const char* clave, int32_t v) { WriteIni(IniFile, "Cheques", pre + clave, std::to_string(v)); };
    auto flag = [&pre](const char* clave, bool v) {
        WriteIni(IniFile, "Cheques", pre + clave, std::string(v ? "1" : "0"));
    };
    WriteIni(IniFile, "Cheques", "TipoPapel", std::to_string(tipoPapel));
    if (cont) {
        num("BordeSup", c.BordeSuperiorPCont);
        num("BordeIzq", c.BordeIzqChequePCont);
        num("BajarValDig", c.BajarValDigPCont);
        num("MoverValDig", c.MoverValDigPCont);
        num("BajarFecha", c.BajarFechaPCont);
        num("MoverFecha", c.MoverFechaPCont);
        flag("Omitir2DigAno", c.Omitir2DigAnoPCont);
        num("MoverAno", c.MoverAnoPCont);
        num("BajarOrdenDe", c.BajarOrdenDePCont);
        num("MoverOrdenDe", c.MoverOrdenDePCont);
        flag("BorrarOrden", c.BorrarALaOrdenPCont);
        flag("BorrarPortador", c.BorrarAlPortadorPCont);
        num("BajarLaSuma", c.BajarLaSumaPCont);
        num("MoverLaSuma", c.MoverLaSumaPCont);
    } else {
        num("Altura", c.AlturaCheque);
        num("BordeIzq", c.BordeIzqCheque);
        num("BajarValDig", c.BajarValDig);
        num("MoverValDig", c.MoverValDig);
        num("BajarFecha", c.BajarFecha);
        num("MoverFecha", c.MoverFecha);
        flag("Omitir2DigAno", c.Omitir2DigAno);
        num("MoverAno", c.MoverAno);
        num("BajarOrdenDe", c.BajarOrdenDe);
        num("MoverOrdenDe", c.MoverOrdenDe);
        flag("BorrarOrden", c.BorrarALaOrden);
        flag("BorrarPortador", c.BorrarAlPortador);
        num("BajarLaSuma", c.BajarLaSuma);
        num("MoverLaSuma", c.MoverLaSuma);
    }
}

}  // namespace qsr
