// The Qt message box behind MsgLog and MsgErr, and the one call with which
// the program hands the window layer's services to the common library (the
// message box, the event pump, the clipboard).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/Msg.h"

class QMessageBox;
class QWidget;

namespace qsr {

// Shows the modal box of a message style: its buttons (OK; OK and Cancel;
// Abort, Retry and Ignore; Yes, No and Cancel; Yes and No; Retry and
// Cancel) with Spanish captions, its icon, its default button, the program's
// title; sounds the beep of the message's kind.
class QtMsgSink : public MsgSink {
public:
    void Beep(int32_t kind) override;
    int16_t Show(const std::string& text, int32_t style) override;

    // Called with each box just before it runs (tests answer it from here).
    std::function<void(QMessageBox&)> beforeShow;
};

// The box a style gives, not yet shown; Show runs it and maps the button.
// The answer of each button is kept in the button's property "answer".
// The box is at least as wide as AnchoTituloCaja asks, so that a short
// message does not cut the program's title.
QMessageBox* MakeMsgBox(const std::string& text, int32_t style);
// The width a window needs to show its whole title: the title in the
// title bar's bold font, plus room for the bar's own icon and buttons.
int AnchoTituloCaja(const QWidget& ventana);

// Installs the Qt message box as the message sink, the Qt event pump for
// DoEvents, the system clipboard for ClipCopy and the box of a long wait
// for the data server (EsperaServidorQt.h).  Call once after the
// QApplication exists.
void InstallUiServices();

// Qt's own Spanish for its standard dialogs and buttons (print, page set-up,
// file and colour dialogs, the editing menu of text boxes), from the Debian
// package qt6-translations-l10n, and the Chilean locale for what Qt formats
// itself.  False when the translations are not installed: the standard
// dialogs then stay in English.  Call once after the QApplication exists.
bool CargaTraduccionesQt();

}  // namespace qsr
