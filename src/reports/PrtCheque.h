// The cheque printer: one bank cheque with its payment voucher on a print
// target, either on a letter sheet (the voucher at the top, the cheque in a
// band at the bottom of the sheet) or on continuous cheque forms (only the
// values, into the pre-printed boxes).  Every position is in twips and is
// moved by the clerk's calibration offsets, the cheque layout kept in
// section "Cheques" of the user settings file.
//
// The program has one printer (PrtCheque()), loaded from the settings at
// start-up; the cheque dialog fills the cheque's data and prints, the
// layout window changes the layout and prints the calibration mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/ConfigLoaders.h"
#include "print/PrtFlxGrid.h"

namespace qsr {


// Paper types.
inline constexpr int16_t kPapelCarta = 1;
inline constexpr int16_t kPapelContinuo = 2;

// A page taller than this (twips) is no letter or A4 sheet: the letter
// layout is refused on it.
inline constexpr double kAltoMaxCarta = 16940;
inline constexpr const char* kMsgTamanoCarta = "Debe seleccionar tamaño carta en la impresora.";

class ClsPrtCheque {
public:
    ClsPrtCheque();

    int16_t TabNombres = 0;  // tab stop of the company lines of the voucher header
    int16_t UseCourier = 0;  // not 0: keep the target's font instead of Arial 10
    int32_t Fecha = 0;       // issue date, day number
    std::string NominativoA;
    std::string Ref;
    std::string Banco;  // kept, not printed
    std::string NumCheque;
    double Valor = 0;
    std::string Lugar;
    std::string NumEgreso;
    ClsPrtFlxGrid* PrtGrid = nullptr;  // detail printed inside the voucher
    int16_t TipoPapel = kPapelCarta;
    ChequeLayout Layout;

    // The voucher and the cheque for TipoPapel, then the end of the
    // document.  False, after the warning kMsgTamanoCarta, when the letter
    // layout meets a page taller than a letter or A4 sheet: nothing is
    // printed.
    bool PrintCheque(PrintTarget& target);
    // The calibration mark "+" at the letter cheque's top-left corner, then
    // the end of the document; refused like PrintCheque on a long page.
    bool PrtMarca(PrintTarget& target);

    // Options and fonts back to their defaults; zero edges take theirs.
    void Clear();
    void SetNombres(std::vector<std::string> v) { nombres_ = std::move(v); }
    void SetTitulos(std::vector<std::string> v) { titulos_ = std::move(v); }
    void SetEncabezados(std::vector<std::string> v) { encabezados_ = std::move(v); }
    void SetFntTitulos(std::vector<PrtFont> v) { fntTitulos_ = std::move(v); }
    void SetFntNombres(std::vector<PrtFont> v) { fntNombres_ = std::move(v); }
    void SetFntEncabezados(std::vector<PrtFont> v) { fntEncabezados_ = std::move(v); }

    // Pieces of PrintCheque, one per part of the page.
    void PrtFooter(PageSurface& p);
    void PrtFooterPapelContinuo(PageSurface& p);
    void PrtCheque(PageSurface& p);
    void PrtChequePapelContinuo(PageSurface& p);
    // One line with one optional tab stop (see the voucher header).
    void PrtTxtTabs(PageSurface& p, const std::string& texto, bool semiCol, int16_t tabTxt, int16_t curX,
                    int16_t rightX);

private:
    void PrtEncabezado(PageSurface& p, int16_t izq, int16_t der);
    void FillFonts();
    void MontoEnPalabras(PageSurface& p, double x1, double y1, double x2, double y2, double limite1,
                         double limite2);
    void LugarYFecha(PageSurface& p, double x, double y, int32_t moverAno, bool dosDigitos);

    std::vector<std::string> nombres_{""}, titulos_{""}, encabezados_{""};
    std::vector<PrtFont> fntNombres_, fntTitulos_, fntEncabezados_;
    PrtFont defNombres_, defEncabezados_;
    PrtFont defTitulos_[4];
    int16_t tabEncabezados_ = 0;
};

// The program's cheque printer.
ClsPrtCheque& PrtCheque();

// Start-up: the cheque printer's fonts and its layout from section
// "Cheques" (LeeCfgCheque); the paper type starts as the letter sheet.
void LoadCfgCheque();

// Writes the fourteen layout keys of one paper type (the "PCont-" keys for
// continuous forms) and "TipoPapel"; the other type's keys stay as they are.
void GrabaCfgCheque(int16_t tipoPapel, const ChequeLayout& c);

// The amount in digits as the cheque prints it: "***" + amount + "***" on
// the letter sheet; on continuous forms the amount and "**" left-filled with
// "*" to 17 characters.
std::string ValorDigitosCheque(double valor, int16_t tipoPapel);

}  // namespace qsr
