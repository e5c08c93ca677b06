// The backup advice "Respaldos": why and how to back up the program's data,
// shown from the Help menu and by the backup reminder.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

// The advice's text for the database dialect (1 file database, 3 MySQL
// server), the folder to back up and today's day number.
std::string TextoRespaldo(int16_t dialect, const std::string& carpeta, double hoy);

class FrmBackup : public QDialog {
    Q_OBJECT

public:
    explicit FrmBackup(QWidget* parent = nullptr);

    QLabel* Image2;
    QPlainTextEdit* Tx_Msg;
    QPushButton* bt_Cerrar;
};

}  // namespace qsr
