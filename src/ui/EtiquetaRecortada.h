// A one-line label for texts of any length (a company name in the main
// window's header): what does not fit ends in "…" and the whole text is the
// tool-tip; the label never widens its window.
#pragma once

#include <QLabel>

namespace qsr {

class EtiquetaRecortada : public QLabel {
public:
    explicit EtiquetaRecortada(QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString TextoVisible() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qsr
