// Entering and leaving a text box as the program's controls see it: the box
// is entered when it gets the focus and left when the focus moves to another
// control.  Switching to another window and back, and a popup (a menu, a
// list that drops down), neither leave nor enter the box.  The date and RUT
// boxes show their edit form on entering and read it back on leaving.
#pragma once

#include <QObject>

class QEvent;
class QLineEdit;

namespace qsr {

// Installed on the box and owned by it.
class BoxEntryHook : public QObject {
public:
    explicit BoxEntryHook(QLineEdit* box);
    bool eventFilter(QObject* obj, QEvent* ev) override;

protected:
    virtual void Entra() = 0;
    virtual void Sale() = 0;
    // True while a leave must not be taken (the previous one still runs).
    virtual bool Ocupado() const { return false; }

    QLineEdit* box_;

private:
    bool entered_ = false;
};

}  // namespace qsr
