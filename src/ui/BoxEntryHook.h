// Entering and leaving a text box as the program's controls see it: the box
// is entered when it gets the focus and left when the focus moves to another
// control.  Switching to another window and back, and a popup (a menu, a
// list that drops down), neither leave nor enter the box.  The date and RUT
// boxes show their edit form on entering and read it back on leaving.
//
// A save reads the boxes as if the focus had left them
// (CajasListasParaGrabar): the clerk may save without leaving the box he
// typed in (Enter on the default button, Escape or the title bar and "Sí"
// to the question to save), and what he typed is what is stored.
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
#include <QString>
#include <functional>
#include <string>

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
    bool Armado() const { return armado_; }
    QLineEdit* Caja() const { return box_; }
    // Whether the box has been entered and not left yet.
    bool Entrado() const { return entered_; }
    // The message that refuses the box's text as it stands (no date, no
    // RUT, no amount); "" when a leave takes it.
    virtual std::string Rechazo() const { return std::string(); }
    // The box entered is left now, as if the focus had gone, and entered
    // again when it still holds its window's focus.
    void SaleAhora();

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
    // Entered again by SaleAhora, with the text it then showed: a second
    // read with nothing typed since has nothing new to take.
    bool reentrado_ = false;
    QString textoReentrado_;
};

// A box whose entry and leave run the window's own work; rechazo, when
// given, answers the message that refuses the box's text ("" when taken).
// A leave met while the previous one still runs (its message took the
// focus away) is not taken again.
class GanchoCaja : public BoxEntryHook {
public:
    GanchoCaja(QLineEdit* box, std::function<void()> entra, std::function<void()> sale,
               std::function<std::string()> rechazo = {});
    std::string Rechazo() const override { return rechazo_ ? rechazo_() : std::string(); }

protected:
    void Entra() override;
    void Sale() override;
    bool Ocupado() const override { return ocupado_; }

private:
    std::function<void()> entra_;
    std::function<void()> sale_;
    std::function<std::string()> rechazo_;
    bool ocupado_ = false;
};

// Every hooked box of the window read as its leave reads it, before a save:
// a box whose text is no date, RUT or amount stops the save with that box's
// own message, its text kept and the focus put in it (on its tab); then
// the box the clerk is typing in is left now, so that the save reads what
// it shows.  True when the save may go on.  Boxes locked or disabled are
// passed over.
bool CajasListasParaGrabar(QWidget* ventana);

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
