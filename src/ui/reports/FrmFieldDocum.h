// "Campos para plantillas en formato RTF": the tags a document template may
// hold, with their descriptions, by section, so that the clerk can copy a
// tag into a template, copy the whole list or print it.  It only reads the
// document field table.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmFieldDocum : public QDialog {
    Q_OBJECT

public:
    explicit FrmFieldDocum(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    // A click on a row, as the grid reports it (also for tests).
    void Grid_Click();

private:
    void Bt_Copy_Click();
    void bt_Prt_Click();

    FlexGrid* Grid;
    QCheckBox* Ck_Copy;
    QPushButton* Bt_Copy;
    QPushButton* bt_Prt;
    QPushButton* bt_Cerrar;
    QLabel* tx_Info;
};

}  // namespace qsr
