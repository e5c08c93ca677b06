// The cheque lands where the bank's boxes are: every item at the corner of
// the cheque plus its fixed place plus the clerk's calibration, for both
// paper types; the digits and the year in the cheque's own forms.
#include "reports/PrtCheque.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Palabras.h"
#include "print/PageSurface.h"
#include "print/PageSurfaceRecord.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

struct Hoja {
    RecordDevice* dev;
    PageSurface s;
    Hoja() : dev(new RecordDevice), s(std::unique_ptr<PageDevice>(dev)) {}
    const std::vector<PageOp>& Ops() const { return dev->Recording().pages.at(0).ops; }
    // The text op whose text is exactly t.
    const PageOp* Texto(const std::string& t) const {
        for (const PageOp& o : Ops())
            if (o.kind == PageOp::Text && o.text == t) return &o;
        return nullptr;
    }
};

// Expected top-left corner of a text (y is the top of its line).
struct Item {
    const char* texto;
    double x, y;
};

void EsperaItems(const Hoja& h, const std::vector<Item>& items) {
    for (const Item& it : items) {
        // The surface draws at the baseline: the line's top plus the ascent.
        bool hallado = false;
        std::string donde;
        for (const PageOp& o : h.Ops()) {
            if (o.kind != PageOp::Text || o.text != it.texto) continue;
            const double y = o.y1 - o.face->Ascent(o.width);
            hallado = hallado || (std::abs(o.x1 - it.x) < 1e-6 && std::abs(y - it.y) < 1e-6);
            donde += " (" + std::to_string(o.x1) + ", " + std::to_string(y) + ")";
        }
        EXPECT_TRUE(hallado) << "[" << it.texto << "] expected at (" << it.x << ", " << it.y << "), printed at" << donde;
    }
}

ClsPrtCheque ChequePrueba(int16_t tipo) {
    ClsPrtCheque c;
    c.TipoPapel = tipo;
    c.Fecha = DateSerialVb(2024, 3, 5);
    c.NominativoA = "Juan Pablo Rodríguez Soto";
    c.Ref = "Sueldo mes de Febrero 2024";
    c.NumCheque = "4711";
    c.Lugar = "Valparaíso Centro";
    ChequeLayout& l = c.Layout;
    l.AlturaCheque = 4000;
    l.BordeIzqCheque = 3000;
    l.BajarValDig = 10, l.MoverValDig = 20, l.BajarFecha = 30, l.MoverFecha = 40, l.MoverAno = 50;
    l.BajarOrdenDe = 60, l.MoverOrdenDe = 70, l.BajarLaSuma = 80, l.MoverLaSuma = 90;
    l.Omitir2DigAno = true, l.BorrarALaOrden = true, l.BorrarAlPortador = true;
    l.BordeSuperiorPCont = 100;
    l.BordeIzqChequePCont = 3200;
    l.BajarValDigPCont = 11, l.MoverValDigPCont = 21, l.BajarFechaPCont = 31, l.MoverFechaPCont = 41;
    l.MoverAnoPCont = 51, l.BajarOrdenDePCont = 61, l.MoverOrdenDePCont = 71, l.BajarLaSumaPCont = -81;
    l.MoverLaSumaPCont = -91;
    return c;
}

// The words of the amount fill both lines up to their limits with "- ".
void EsperaPalabras(Hoja& h, double valor, const Item& l1, const Item& l2, double limite1, double limite2) {
    const std::string inicio = NumPalabras(valor, true, 0) + " pesos - - ";
    const PageOp* uno = nullptr;
    const PageOp* dos = nullptr;
    for (const PageOp& o : h.Ops()) {
        if (o.kind != PageOp::Text) continue;
        if (o.text.rfind(inicio, 0) == 0) uno = &o;
        if (o.text.rfind("- - ", 0) == 0 || o.text.rfind("-", 0) == 0) dos = &o;
    }
    ASSERT_NE(uno, nullptr) << inicio;
    ASSERT_NE(dos, nullptr);
    EXPECT_DOUBLE_EQ(uno->x1, l1.x);
    EXPECT_NEAR(uno->y1 - uno->face->Ascent(uno->width), l1.y, 1e-6);
    EXPECT_DOUBLE_EQ(dos->x1, l2.x);
    EXPECT_NEAR(dos->y1 - dos->face->Ascent(dos->width), l2.y, 1e-6);
    h.s.SetFontName("Arial");
    h.s.SetFontSize(10);
    h.s.SetFontBold(false);
    const double guion = h.s.TextWidth("- ");
    EXPECT_LE(h.s.TextWidth(uno->text), limite1);
    EXPECT_GT(h.s.TextWidth(uno->text), limite1 - 2 * guion);
    EXPECT_LE(h.s.TextWidth(dos->text), limite2);
    EXPECT_GT(h.s.TextWidth(dos->text), limite2 - guion);
}

TEST(PrtCheque, HojaCartaConDesplazamientos) {
    ClsPrtCheque c = ChequePrueba(kPapelCarta);
    c.Valor = 1234567;
    c.NumEgreso = "42";
    Hoja h;
    ASSERT_TRUE(c.PrintCheque(h.s));
    ASSERT_EQ(h.dev->Recording().pages.size(), 1u);
    h.s.SetFontName("Arial");
    h.s.SetFontSize(10);
    h.s.SetFontBold(false);
    // Letter paper is 15840 twips high: the cheque's top edge lies 4000
    // above the bottom, T = 11840, its left edge at L = 3000.
    const double finLugar = (3000 + 4500 + 40) + h.s.TextWidth("Valparaíso, 05 03");
    EsperaItems(h, {
                       {"***1.234.567***", 3000 + 6520 + 20, 11840 + 250 + 10},
                       // the place cut to 10 characters, day and month as numbers
                       {"Valparaíso, 05 03", 3000 + 4500 + 40, 11840 + 1100 + 30},
                       // two-digit year, 100 + MoverAno after the day and month
                       {"24", finLugar + 100 + 50, 11840 + 1100 + 30},
                       // the strike-outs follow BajarOrdenDe only
                       {"xxxxxx", 3000 + 650, 11840 + 1450 + 60},
                       {"xxxxxxxx", 3000 + 7850, 11840 + 1550 + 60},
                       {"Juan Pablo Rodríguez Soto", 3000 + 1350 + 70, 11840 + 1450 + 60},
                       // signature captions 1300 above the cheque, + 60
                       {"Preparó", 1350, 11840 - 1300 + 60},
                       {"Revisó", 5350, 11840 - 1300 + 60},
                       {"Vo Bo", 9400, 11840 - 1300 + 60},
                       // the stub left of the cheque, from Y1 = 11840 + 550
                       {"N° Egreso: ", 100, 12390},
                       {"42", 900, 12390},
                       {"05/03/2024", 900, 12390 + 200},
                       {"$ 1.234.567", 900, 12390 + 400},
                       {"Juan Pablo ", 900, 12390 + 600},
                       {"Rodríguez Soto ", 900, 12390 + 800},
                       {"Retiró Cheque:", 100, 12390 + 1200},
                   });
    // The first line would pass the printable area's edge (240 twips inside
    // the paper's) at 7500: it stops there.
    EsperaPalabras(h, 1234567, {"", 3000 + 1500 + 90, 11840 + 1920 + 80}, {"", 3000 + 650 + 90, 11840 + 2200 + 80},
                   12240 - 480 - (3000 + 1500 + 90), 7600);
    // The voucher's title, centred.
    const PageOp* titulo = h.Texto("EGRESO N° 42");
    ASSERT_NE(titulo, nullptr);
    EXPECT_TRUE(titulo->face->bold);
}

// With the layout's defaults (the letter cheque 2930 twips from the left
// edge) every line of the cheque ends inside the printable area, as the
// PDF prints it (240 twips inside the paper's edge), and the amount in
// words is whole on its two lines; a long amount and payee shrink rather
// than run off.
TEST(PrtCheque, LineasDentroDelArea) {
    struct Caso {
        int16_t tipo;
        double valor;
        const char* nombre;
    };
    const Caso casos[] = {
        {kPapelCarta, 1243192, "Juan Andrés Pérez González"},
        {kPapelCarta, 777777777, "María José de las Mercedes Fernández-Villalobos Undurraga"},
        {kPapelContinuo, 777777777, "María José de las Mercedes Fernández-Villalobos Undurraga"},
    };
    for (const Caso& k : casos) {
        ClsPrtCheque c;
        c.TipoPapel = k.tipo;
        c.Fecha = DateSerialVb(2024, 12, 27);
        c.NominativoA = k.nombre;
        c.Valor = k.valor;
        c.Lugar = "Santiago";
        c.NumCheque = "1001";
        Hoja h;
        ASSERT_TRUE(c.PrintCheque(h.s));
        const double derecha = h.s.ScaleWidth();
        EXPECT_DOUBLE_EQ(derecha, 12240 - 480);
        // The words' two lines are printed one after the other.
        const std::string palabras = NumPalabras(k.valor, true, 0) + " pesos";
        std::string lineas;
        int quedan = 0;
        for (const PageOp& o : h.Ops()) {
            if (o.kind != PageOp::Text) continue;
            h.s.SetFontName("Arial");
            h.s.SetFontSize(o.width);
            h.s.SetFontBold(o.face->bold);
            EXPECT_LE(o.x1 + h.s.TextWidth(o.text), derecha) << k.valor << " [" << o.text << "]";
            if (o.text.rfind(palabras.substr(0, 12), 0) == 0) quedan = 2;
            if (quedan > 0) {
                lineas += o.text;
                --quedan;
            }
        }
        EXPECT_EQ(lineas.rfind(palabras, 0), 0u) << lineas;
    }
}

TEST(PrtCheque, PapelContinuoMontoCero) {
    ClsPrtCheque c = ChequePrueba(kPapelContinuo);
    c.Valor = 0;
    Hoja h;
    ASSERT_TRUE(c.PrintCheque(h.s));
    h.s.SetFontName("Arial");
    h.s.SetFontSize(10);
    h.s.SetFontBold(false);
    // The form's corner: L = 3200, T = 100 from the top.
    const double finLugar = (3200 + 3402 + 41) + h.s.TextWidth("Valparaíso, 05 03");
    EsperaItems(h, {
                       // fourteen "*", the 0, two "*": 17 characters
                       {"**************0**", 3200 + 6804 + 21, 100 + 794 + 11},
                       {"Valparaíso, 05 03", 3200 + 3402 + 41, 100 + 1418 + 31},
                       {"2024", finLugar + 100 + 51, 100 + 1418 + 31},
                       {"Juan Pablo Rodríguez Soto", 3200 + 1417 + 71, 100 + 1984 + 61},
                       // the stub's values, from the form's top
                       {"0", 1254, 100 + 1871},
                       {"05/03/2024", 1254, 100 + 2325},
                       {"Juan Pablo ", 964, 100 + 2778},
                       {"Rodríguez Soto ", 964, 100 + 3008},
                       {"Sueldo mes de ", 964, 100 + 3289},
                       {"Febrero 2024 ", 964, 100 + 3519},
                   });
    EsperaPalabras(h, 0, {"", 3200 + 1417 - 91, 100 + 2438 - 81}, {"", 3200 + 567 - 91, 100 + 2665 - 81}, 7370,
                   7370);
    // No strike-outs and no voucher on continuous forms.
    EXPECT_EQ(h.Texto("xxxxxx"), nullptr);
    EXPECT_EQ(h.Texto("EGRESO"), nullptr);
}

TEST(PrtCheque, DigitosDelMonto) {
    EXPECT_EQ(ValorDigitosCheque(0, kPapelCarta), "***0***");
    EXPECT_EQ(ValorDigitosCheque(0, kPapelContinuo), "**************0**");
    EXPECT_EQ(ValorDigitosCheque(0, kPapelContinuo).size(), 17u);
    EXPECT_EQ(ValorDigitosCheque(850000, kPapelContinuo), "********850.000**");
}

// Letter layout on legal paper: refused, nothing printed; the continuous
// form prints on any length.
TEST(PrtCheque, PapelLargoRechazado) {
    Sink().Clear();
    ClsPrtCheque c = ChequePrueba(kPapelCarta);
    c.Valor = 1000;
    Hoja h;
    h.s.SetPaperSize(kPaperLegal);
    EXPECT_FALSE(c.PrintCheque(h.s));
    EXPECT_FALSE(c.PrtMarca(h.s));
    EXPECT_TRUE(h.dev->Recording().pages.empty());
    EXPECT_EQ(Sink().Last(), kMsgTamanoCarta);
    c.TipoPapel = kPapelContinuo;
    EXPECT_TRUE(c.PrintCheque(h.s));
}

TEST(PrtCheque, MarcaEnLaEsquinaCarta) {
    ClsPrtCheque c = ChequePrueba(kPapelContinuo);
    Hoja h;
    ASSERT_TRUE(c.PrtMarca(h.s));
    EsperaItems(h, {{"+", 3000, 15840 - 4000}});
}

// The layout of one paper type is stored alone; a restart reads every
// value back, flags included.
TEST(PrtCheque, LayoutGuardadoPorTipo) {
    TempDir d;
    const std::string antes = IniFile;
    IniFile = (d / "QsRemu.ini").string();
    ChequeLayout carta;
    carta.AlturaCheque = 4100;
    carta.BajarFecha = -120;
    carta.Omitir2DigAno = true;
    GrabaCfgCheque(kPapelCarta, carta);
    ChequeLayout cont;
    cont.BordeSuperiorPCont = 250;
    cont.MoverLaSumaPCont = 33;
    cont.BorrarAlPortadorPCont = true;
    cont.AlturaCheque = 9999;  // a letter value: not written by the continuous save
    GrabaCfgCheque(kPapelContinuo, cont);
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "Altura", ""), "4100");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "TipoPapel", ""), "2");
    ClsPrtCheque& prt = PrtCheque();
    const ClsPrtCheque guardada = prt;
    prt.Layout = ChequeLayout{};
    LoadCfgCheque();
    EXPECT_EQ(prt.Layout.AlturaCheque, 4100);
    EXPECT_EQ(prt.Layout.BajarFecha, -120);
    EXPECT_TRUE(prt.Layout.Omitir2DigAno);
    EXPECT_EQ(prt.Layout.BordeSuperiorPCont, 250);
    EXPECT_EQ(prt.Layout.MoverLaSumaPCont, 33);
    EXPECT_TRUE(prt.Layout.BorrarAlPortadorPCont);
    EXPECT_EQ(prt.Layout.BordeIzqChequePCont, 3119);
    EXPECT_EQ(prt.TipoPapel, kPapelCarta);
    prt = guardada;
    IniFile = antes;
}

}  // namespace
}  // namespace qsr::test
