// The start window: the program's name, version and build date over its
// picture while the start-up runs, with a progress line that long start-up
// work (the upgrade of old database files) writes through Msg.  It stays on
// the screen until the main window is shown.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;

namespace qsr {

class FrmStart : public QWidget {
    Q_OBJECT

public:
    explicit FrmStart(QWidget* parent = nullptr);

    // A new text shows at once; each following "." adds a dot, and every
    // tenth "." shows the text alone again.
    void Msg(const std::string& texto);

    // The program's icon, drawn once (the login and main windows take it).
    static QIcon Icono();

    QLabel* La_Msg;
    QLabel* La_Ver;
    QLabel* La_Fecha;
    QLabel* La_SegAcc;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string texto_;
    int32_t contador_ = 0;
};

}  // namespace qsr
