// "Re abrir mes cerrado": offers the open company's latest closed month and
// opens it again for a user who may change closed months.  The working
// month follows at the company's next opening.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FrmReOpen : public QDialog {
    Q_OBJECT

public:
    // Loaded (the list filled), not shown.
    explicit FrmReOpen(QWidget* parent = nullptr);
    // Shows it modally; nothing is returned.
    static void Muestra(QWidget* parent);

    void bt_ReOpen_Click();

    QPlainTextEdit* Text1;
    QLabel* Label1;
    QListWidget* ls_Mes;
    QPushButton* bt_ReOpen;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
