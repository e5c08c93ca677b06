// "Ingreso de Texto": a small modal window in which the clerk edits one
// longer text that does not fit a grid cell (duties, gratification terms,
// other pay agreements of a bulk contract).  The box refuses text beyond the
// given length; "Aceptar" hands the text back without surrounding blanks.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FrmInputText : public QDialog {
    Q_OBJECT

public:
    FrmInputText(QWidget* parent, const std::string& tit, const std::string& texto, int32_t mxLen);
    // Shows the window modally: 1 when accepted (text then holds the accepted
    // text), 2 otherwise with text unchanged.
    static int16_t FEdit(QWidget* parent, const std::string& tit, std::string& text, int32_t mxLen);

    // The accepted text (after "Aceptar").
    const std::string& Texto() const { return texto_; }

private:
    void Limita();
    void bt_Ok_Click();

    int32_t mxLen_;
    std::string texto_;
    QPlainTextEdit* Texto_;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
