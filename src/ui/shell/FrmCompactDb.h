// "Compactar Base": shows the open database file and its size, and
// compacts it on request.  The compaction itself (a checked copy put in
// place, the uncompacted file kept as a numbered backup) lives in
// app/DbCompact; the window only asks for it and shows the sizes before and
// after.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "db/DbEngine.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmCompactDb : public QDialog {
    Q_OBJECT

public:
    // Loaded on db (which must be set), not shown.
    FrmCompactDb(QWidget* parent, DbRef& db);

    // Shows the window modally on db.  -1 when db is not set (nothing
    // shown); otherwise 0 after a compaction, a refusal or a closing without
    // one, or the error number of a failed compaction.  db comes back as the
    // window leaves it: open when nothing was done, empty (closed) once the
    // compaction has begun, and the caller then opens the database again.
    // connect is the password connect text (unused by file databases).
    static int16_t Compact(QWidget* parent, DbRef& db, const std::string& connect);

    void Bt_Compact_Click();
    int16_t Resultado() const { return resultado_; }

    QLabel* Picture1;
    QLineEdit* Tx_DbName;
    QLineEdit* Tx_KbAntes;
    QLineEdit* Tx_KbDespues;
    QLabel* la_Last;
    QPushButton* Bt_Compact;
    QPushButton* Bt_Close;

private:
    DbRef& db_;
    int16_t resultado_ = 0;
};

}  // namespace qsr
