// Properties that the windows' code reads and writes on any control under
// one set of names: the data-changed flag (raised by the user's own edits
// only), the locked state (no user changes, normal look), background and
// text colours as stored colour values (0x00BBGGRR), the hidden DataField
// slot of date boxes, the Tag text, and the control's kind name.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <string>

class QWidget;

namespace qsr {

inline QString QStr(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string Utf8(const QString& text) { return text.toStdString(); }

// A stored colour value (0x00BBGGRR, or a system colour with the top bit
// set) as a Qt colour of the given palette.
QColor VbColor(uint32_t color, const QPalette& palette);
QColor VbColor(uint32_t color);

// The kind name of a control that window code tests, lower case: "textbox",
// "combobox", "listbox", "commandbutton", "checkbox", "optionbutton", "label",
// "frame", "fed3grid", "msflexgrid"; other widgets give their class name without
// its leading "Q", lower case ("lineedit" never occurs: a QLineEdit is a textbox).
std::string VbTypeName(const QWidget* w);

// The data-changed flag.  TrackDataChanged makes the user's typing, picking
// and clicking raise it; setting text or items from code never does.
bool DataChanged(const QWidget* w);
void SetDataChanged(QWidget* w, bool changed);
void TrackDataChanged(QWidget* w);
// Tracks every control of a window (idempotent).
void TrackDataChangedAll(QWidget* form);

// Locked: the user cannot change the control, which keeps its normal look
// and can still take the focus and be copied from.
bool IsLocked(const QWidget* w);
void SetLocked(QWidget* w, bool locked);

// Colours as 0x00BBGGRR values (a control never set reports the window
// background and window text).
uint32_t BackColor(const QWidget* w);
void SetBackColor(QWidget* w, uint32_t color);
uint32_t ForeColor(const QWidget* w);
void SetForeColor(QWidget* w, uint32_t color);

// Hidden text slots that travel with a control.
std::string DataField(const QWidget* w);
void SetDataField(QWidget* w, const std::string& value);
std::string Tag(const QWidget* w);
void SetTag(QWidget* w, const std::string& value);

}  // namespace qsr
