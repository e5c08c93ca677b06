// Small window routines: bringing a window of the program to the front by
// its title, centring a window or pulling it back onto the screen, pressing
// a button from code, the arrow picture of graphical buttons, loading and
// fitting a picture, a blinking label, and a window's own taskbar entry.
// Positions and sizes are in twips.
#pragma once

#include <cstdint>
#include <string>

class QAbstractButton;
class QLabel;
class QTimer;
class QWidget;

namespace qsr {

// The company's name as window headers and captions show it: as the clerk
// typed it, unless it was typed in capitals only, which read better in
// proper case ("Comercial Los Andes SpA" stays, "COMERCIAL LOS ANDES SPA"
// becomes "Comercial Los Andes Spa").
std::string NombreEmpresaVisible(const std::string& razon);

// The first visible top-level window of the program whose title (its first
// 100 characters) contains the text, any case; nullptr when none.
QWidget* FindWinTitle(const std::string& title);
// Shows that window (showCommand 2: minimised), raises and activates it;
// a beep and false when there is none.
bool ActivateWin(const std::string& title, int32_t showCommand);

// Mode 2 (and -555, turned into 2) centres the window on the screen; any
// other mode only pulls a window that lies partly off the screen back in.
void CenterForm(QWidget* form, int16_t& mode);
void CenterForm(QWidget* form, int16_t&& mode);

// Clicks the button once the current event handler has returned (nothing
// when onlyIfUsable and the button is disabled or hidden).
void ClickButton(QAbstractButton* button, bool onlyIfUsable = true);

// The main window, which holds the arrow picture (its label "Im_Down").
void SetMainWindowRef(QWidget* mainWindow);
QWidget* MainWindowRef();
// A graphical button (property "Style" 1) gets the main window's arrow
// picture instead of its caption; nothing before the main window exists.
void SetBtnDown(QAbstractButton* button);

// Loads a picture file into a label (an empty name refits the label's own
// picture) and, with fit, sizes it to maxWidth x maxHeight twips keeping its
// proportions.  0, or the error number (53 missing file, 481 not a picture),
// written to the log and shown when showErrors; the label then stays hidden.
int16_t FitPicture(QLabel* box, const std::string& fileName, float maxWidth, float maxHeight, bool fit,
                   bool showErrors);

// Timer tick of a blinking label: shown 700 ms, hidden 300 ms.
void BlinkLabel(QLabel* label, QTimer* timer);

// Gives a window its own entry in the taskbar.
void ShowInTaskbar(QWidget* form);

}  // namespace qsr
