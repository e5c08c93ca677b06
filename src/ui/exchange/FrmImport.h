// "Importar": the month's pay data of the open company from tab-separated
// files.  The clerk picks the month, ticks the kinds and presses
// "Importar" (each kind's file of the month in the company's import folder,
// read in a fixed order, salaries first) or "Examinar..." (one kind, a file
// chosen anywhere).  Each file is checked for its age and, for kinds that
// add rows, the clerk is asked whether to replace the month's rows; the
// readers (exchange/) report every refused line in the note box and in the
// kind's log.  New employees, vacation periods and bank accounts come
// last, each from its file without a month (Empleados.txt, Vacaciones.txt,
// Cuentas.txt); the vacation reader may ask about a long period or issued
// payslips.  "Detalle" shows the ticked kind's layout.  Only a user with
// the right to enter pay data may run it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "exchange/FormatosImport.h"
#include "exchange/LecturaImport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qsr {

class FrmImport : public QDialog {
    Q_OBJECT

public:
    explicit FrmImport(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    // One run: an empty path reads every ticked kind's file of the month;
    // a path is the one ticked kind's file.
    void RunImport(const std::string& ruta);
    // True when the file may be read: it exists, and one written more than
    // five hours ago (program clock) is read only when the clerk says so.
    // Also the company import's check.
    static bool CheckImportFile(const std::string& ruta);
    // 1 to go on (reemplazar says whether the month's rows go first), 2
    // when the clerk cancelled.  With Yes the rows counted are handed to
    // the reading (EntornoImport::mesPreguntado), which replaces them only
    // if nobody changed them while the question waited.
    int16_t AskReplaceImport(const std::string& titulo, const std::string& tabla, int32_t anoMes, bool& reemplazar);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void ShowImportHints();
    bool ChkImportSel();
    int32_t CountImportSel() const;
    int32_t MesElegido() const;
    void Bt_Import_Click();
    void Bt_Examinar_Click();
    void bt_Descrip_Click();
    bool ImportMovType(const std::string& kind, const std::string& ruta, QCheckBox* box);
    // Runs a reader of the other kinds: its box, its result's box and note.
    // False when the file was not read to its end (not for a commit whose
    // answer never came, which is no error of the file).
    bool Corre(QCheckBox* box, const std::function<ResultadoLectura(EntornoImport&)>& lee);
    void Marca(QCheckBox* box, bool negrita);
    void Nota(const std::string& linea);
    const FormatoImport* FillFmtArray() const;
    std::string Carpeta() const;

    bool ocupado_ = false;
    std::string importNote_;
    std::string dirDialogo_;
    EntornoImport env_;

    QComboBox* cb_Ano;
    QComboBox* cb_Mes;
    QCheckBox* Ck_Sueldos;
    QCheckBox* Ck_Bonos;
    QCheckBox* Ck_BonosAdm;
    QCheckBox* Ck_Anticipos;
    QCheckBox* Ck_Salud;
    QCheckBox* Ck_Descuentos;
    QCheckBox* Ck_Prestamos;
    QCheckBox* ck_Reloj;
    QCheckBox* ck_Licencias;
    QCheckBox* ck_Ausencias;
    QCheckBox* Ck_Empl;
    QCheckBox* Ck_Vacaciones;
    QCheckBox* Ck_Cuentas;
    QPlainTextEdit* Tx_Nota;
    QLabel* La_Import;
    QProgressBar* ProgressBar1;
    QPushButton* Bt_Import;
    QPushButton* Bt_Examinar;
    QPushButton* bt_Descrip;
    QPushButton* Bt_Help;
    QPushButton* bt_Close;
};

}  // namespace qsr
