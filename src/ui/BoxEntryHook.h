// Entering and leaving a text box as the program's controls see it: the box
// is entered when it gets the focus and left when the focus moves to another
// control.  Switching to another window and back, and a popup (a menu, a
// list that drops down), neither leave nor enter the box.  The date and RUT
// boxes show their edit form on entering and read it back on leaving.
//
// Nothing is entered or left once the box or its window is being destroyed.
// Qt clears the focus of each control it deletes, from QWidget's own
// destructor: by then the text box and the window around it are no longer
// whole, and work run on them (reading the text, checking a RUT, showing a
// box while the window closes) would run on what is already gone.  A hook
// whose box is being destroyed does nothing from then on; a window whose
// hooks reach the window also disarms them as it starts to go
// (DesarmaGanchos).
#pragma once

#include <QObject>

class QEvent;
class QLineEdit;
class QWidget;

namespace qsr {

// Installed on the box and owned by it.
class BoxEntryHook : public QObject {
    Q_OBJECT

public:
    explicit BoxEntryHook(QLineEdit* box);
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // Entering and leaving the box do nothing from now on.
    void Desarma() { armado_ = false; }

protected:
    virtual void Entra() = 0;
    virtual void Sale() = 0;
    // True while a leave must not be taken (the previous one still runs).
    virtual bool Ocupado() const { return false; }

    QLineEdit* box_;

private:
    // The box as the events name it: compared without converting box_,
    // which is no longer a text box while it is being destroyed.
    QObject* caja_;
    bool entered_ = false;
    bool armado_ = true;
};

// Held by a window whose boxes' entry or exit work reaches the window (calls
// its members, or rewrites a box's text the window listens to), declared as
// its last member so that it is destroyed first: every hook on the window's
// boxes is disarmed before the window's members go and before its bases'
// destructors hide it and delete its controls.
class DesarmaGanchos {
public:
    explicit DesarmaGanchos(QWidget* ventana) : ventana_(ventana) {}
    ~DesarmaGanchos();
    DesarmaGanchos(const DesarmaGanchos&) = delete;
    DesarmaGanchos& operator=(const DesarmaGanchos&) = delete;

private:
    QWidget* ventana_;
};

}  // namespace qsr
