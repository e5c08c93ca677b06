// The about box "Acerca del Sistema de Remuneración": product, version,
// build date, the program's location, the publisher and the maker, and two
// links (the publisher's web page and the support address).
#pragma once

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit FrmAbout(QWidget* parent = nullptr);

    // The target of a link: its Tag, else its caption.
    static std::string DestinoLink(const QLabel* link);
    // Opens a link's target: an address starting with "http" in the web
    // browser, anything else (a "mailto:" target) with the desktop's handler.
    static void AbreLink(const std::string& destino);

    QLabel* Pc_Icon;
    QLabel* La_Ver;
    QLabel* la_Fecha;
    QLineEdit* tx_AppPath;
    std::array<QLabel*, 2> la_Link;
    QPushButton* bt_Close;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
};

}  // namespace qsr
