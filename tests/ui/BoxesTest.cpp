/*
 * Exercises the program's Qt-side helpers group by group: message boxes, text-box modes and
 * checks, RUT boxes, picture fitting, deferred clicks, window lookup, the help opener, file
 * dialogs, field loading and grid copying. Most tests read what the user would have been told from
 * the shared test sink, clearing it just before the step they check. Modal dialogs are answered by
 * a zero-delay timer queued before they open, so it fires inside the dialog's own event loop. The
 * help and locale tests put their global settings back at the end.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/FieldCtl.h"
#include "ui/Help.h"
#include "ui/QtMsgSink.h"
#include "ui/RutBox.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridRows.h"
#include "grid/UiColors.h"

using namespace qsr;
using qsr::test::Sink;
using qsr::test::TempDir;

// Each case shows a two-line question with one button style, then checks the answer, the title,
// the icon and the default button.
TEST(QtMsgSink, BoxesAnswerWithTheirButtons) {
    SetAppTitle("QsRemu");
    QtMsgSink sink;
    struct Case {
        int32_t style;
        const char* press;  // caption of the button pressed; "" presses Esc
        int16_t answer;
        QMessageBox::Icon icon;
        // Caption the box's default button must have when shown.
        const char* defaultButton;
    } cases[] = {
        {vbYesNo + vbQuestion, "&No", vbNo, QMessageBox::Question, "&Sí"},
        {vbYesNo + vbQuestion, "&Sí", vbYes, QMessageBox::Question, "&Sí"},
        {vbYesNo + vbExclamation + vbDefaultButton2, "&Sí", vbYes, QMessageBox::Warning, "&No"},
        {vbYesNoCancel, "", vbCancel, QMessageBox::NoIcon, "&Sí"},
        {vbOKOnly + vbInformation, "", vbOK, QMessageBox::Information, "Aceptar"},
        {vbRetryCancel + vbCritical, "&Reintentar", vbRetry, QMessageBox::Critical, "&Reintentar"},
        {vbAbortRetryIgnore + vbDefaultButton3, "&Omitir", vbIgnore, QMessageBox::NoIcon, "&Omitir"},
    };
    for (const auto& c : cases) {
        std::string title, text, def;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Called with the box before it is shown. It records what the box looks like and queues
        // the press, which fires once Show is blocking in the box's loop.
        sink.beforeShow = [&](QMessageBox& box) {
            title = box.windowTitle().toStdString();
            text = box.text().toStdString();
            icon = box.icon();
            def = box.defaultButton() ? box.defaultButton()->text().toStdString() : "";
            const std::string press = c.press;
            // With the box as the timer's context, the press is dropped if the box is already
            // gone. press is captured by value so the timer owns its copy.
            QTimer::singleShot(0, &box, [&box, press] {
                if (press.empty()) {
                    // Esc gives Cancel in the yes/no/cancel case and OK for the box that has only
                    // OK.
                    QTest::keyClick(&box, Qt::Key_Escape);
                    return;
                }
                for (QAbstractButton* b : box.buttons())
                    if (b->text().toStdString() == press) b->click();
            });
        };
        EXPECT_EQ(sink.Show("¿Grabar?\r\nSegunda línea", c.style), c.answer) << c.style;
        EXPECT_EQ(title, "QsRemu");
        // The CRLF in the message reaches the box as a single newline.
        EXPECT_EQ(text, "¿Grabar?\nSegunda línea");
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(def, c.defaultButton) << c.style;
    }
}

// A short message ("RUT inválido.") still shows the program's whole title:
// the box is as wide as the title with the bar's icon and buttons.
TEST(QtMsgSink, ShortMessageKeepsTheWholeTitle) {
    SetAppTitle("QsRemu");
    for (const char* texto : {"RUT inválido.", "Sí"}) {
        std::unique_ptr<QMessageBox> box(MakeMsgBox(texto, vbExclamation));
        box->show();
        // Lets the box be laid out and sized before its width is read.
        QApplication::processEvents();
        EXPECT_EQ(box->windowTitle().toStdString(), "QsRemu");
        EXPECT_GE(box->width(), AnchoTituloCaja(*box)) << texto;
        // The width kept for the title is more than 100 pixels beyond the title text alone, which
        // leaves room for the bar's icon and buttons.
        EXPECT_GT(AnchoTituloCaja(*box), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100);
        box->hide();
    }
}

TEST(TextBoxes, FormModesAndAmountBoxes) {
    QWidget form;
    auto* text = new QLineEdit(&form);
    auto* combo = new QComboBox(&form);
    auto* list = new QListWidget(&form);
    auto* ok = new QPushButton("Aceptar", &form);
    ok->setObjectName("bt_Ok");
    auto* close = new QPushButton("Cerrar", &form);
    close->setObjectName("bt_Cerrar");
    auto* print = new QPushButton("Imprimir", &form);
    print->setObjectName("BT_PRINT");
    auto* grid = new FEd3Grid(&form);
    // In read-only mode, text boxes become read-only on the button-face color, combos are locked,
    // and lists and the OK button are disabled. The close and print buttons, found by object name,
    // stay usable.
    SetFormEdit(&form, false);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(IsLocked(combo));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(grid->Locked());
    EXPECT_FALSE(grid->TextEditor()->isReadOnly());  // the grid's own editor is not a box of the window
    EXPECT_EQ(BackColor(text), kColorButtonFace);
    SetFormEdit(&form, true);
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(BackColor(text), kColorWhite);

    QLineEdit amount;
    SetDataChanged(&amount, false);
    amount.setText("1234567");
    // With 0 decimals, 1234567 gets a dot every three digits, "1.234.567". TxtNumNorm strips them
    // again.
    TxtFmtMonto(&amount, 0);
    EXPECT_EQ(amount.text().toStdString(), "1.234.567");
    TxtNumNorm(&amount);
    EXPECT_EQ(amount.text().toStdString(), "1234567");
    amount.setText("12,5");
    // The comma is the decimal mark, so "12,5" with two decimals is padded to "12,50".
    TxtFmtMonto(&amount, 2);
    EXPECT_EQ(amount.text().toStdString(), "12,50");
    amount.setText("   ");
    // A blank amount becomes empty rather than 0, and none of this formatting counts as the user's
    // change.
    TxtFmtMonto(&amount, 0);
    EXPECT_EQ(amount.text().toStdString(), "");
    EXPECT_FALSE(DataChanged(&amount));

    // Typing raises DataChanged; text set by code does not.
    QLineEdit typed;
    TrackDataChanged(&typed);
    typed.setText("x");
    EXPECT_FALSE(DataChanged(&typed));
    QTest::keyClicks(&typed, "y");
    EXPECT_TRUE(DataChanged(&typed));
    // Clearing through the form reaches its child boxes.
    ClearDataChanged(&form);
    EXPECT_FALSE(DataChanged(text));
}

TEST(TextBoxes, NameChecksHintsAndRequiredFields) {
    QLineEdit name;
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {"A", false, "El largo de Nombre debe ser mayor o igual que 2."},
        {"1abc", false, "El primer caracter de Nombre debe ser alfabético."},
        {"-Ana", false, "El primer caracter de Nombre debe ser alfabético."},
        {"Ñandú", true, ""},
        {"Ángel", true, ""},
        {"  Luz  ", true, ""},
    };
    // Checked without asking. A failure shows its message, and a pass shows none.
    for (const auto& c : cases) {
        Sink().Clear();
        name.setText(c.text);
        EXPECT_EQ(TxtChkNombre(&name, "Nombre", false), c.ok) << c.text;
        EXPECT_EQ(Sink().Last(), c.message) << c.text;
    }
    // The last passing case also trimmed the box, dropping the spaces around "Luz".
    EXPECT_EQ(name.text().toStdString(), "Luz");
    // Asking: an untouched short name passes without a question; a changed
    // one is asked about (No, the default, refuses).
    Sink().Clear();
    name.setText("A");
    SetDataChanged(&name, false);
    EXPECT_TRUE(TxtChkNombre(&name, "Nombre", true));
    EXPECT_TRUE(Sink().shown.empty());
    SetDataChanged(&name, true);
    // No answer is queued, so the sink answers with the default No and the check fails after one
    // question.
    EXPECT_FALSE(TxtChkNombre(&name, "Nombre", true));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].style, 308);
    Sink().answers.push_back(vbYes);
    // With Yes queued, the same changed short name is accepted.
    EXPECT_TRUE(TxtChkNombre(&name, "Nombre", true));

    QLineEdit mail;
    // With the #PH tag, the tooltip serves as placeholder. TxtPlaceholder(false) shows it in the
    // box, and TxtPhValue reports an empty value while it is shown.
    SetTag(&mail, "#PH");
    mail.setToolTip("correo@empresa.cl");
    TxtPlaceholder(&mail, false);
    EXPECT_EQ(mail.text().toStdString(), "correo@empresa.cl");
    EXPECT_EQ(TxtPhValue(&mail), "");
    TxtPlaceholder(&mail, true);
    EXPECT_EQ(mail.text().toStdString(), "");
    // The same words, set as real text, are the value, so TxtPhValue goes by the box's state and
    // not by comparing the text with the tooltip.
    mail.setText("correo@empresa.cl");
    EXPECT_EQ(TxtPhValue(&mail), "correo@empresa.cl");

    QLineEdit req;
    req.setText("   ");
    Sink().Clear();
    // Spaces alone count as empty: the box is cleared, the given message is shown and the check
    // fails.
    EXPECT_FALSE(TxtObligatorio(&req, "Debe ingresar la razón social", 0));
    EXPECT_EQ(req.text().toStdString(), "");
    EXPECT_EQ(Sink().Last(), "Debe ingresar la razón social");
    req.setText("x");
    EXPECT_TRUE(TxtObligatorio(&req, "", 0));
}

TEST(RutBox, PlainWhileEditedDottedWhenLeft) {
    QLineEdit box;
    SetupRutBox(&box, false);
    SetDataChanged(&box, false);
    box.setText("12.345.678-5");
    // While being edited, the RUT is shown without dots and selected whole.
    TxtRutFmt(&box);
    EXPECT_EQ(box.text().toStdString(), "12345678-5");
    EXPECT_EQ(box.selectedText().toStdString(), "12345678-5");
    box.setText(" 12345678-5 ");
    // The check trims the spaces and writes a valid RUT back with dots.
    EXPECT_TRUE(TxtRutChk(&box, false));
    EXPECT_EQ(box.text().toStdString(), "12.345.678-5");
    Sink().Clear();
    box.setText("12345678-4");
    // A wrong check digit shows the message and leaves the text as typed, and the check does not
    // mark the box changed.
    EXPECT_FALSE(TxtRutChk(&box, false));
    EXPECT_EQ(Sink().Last(), "El Rut ingresado es inválido.");
    EXPECT_EQ(box.text().toStdString(), "12345678-4");
    EXPECT_FALSE(DataChanged(&box));
    box.clear();
    EXPECT_TRUE(TxtRutChk(&box, false));

    // Typed and pasted text pass the RUT filter.
    QTest::keyClicks(&box, "6-k");
    // The lowercase k of the check digit is stored in uppercase.
    EXPECT_EQ(box.text().toStdString(), "6-K");
    box.clear();
    QApplication::clipboard()->setText("12.345.678-5 abc");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Pasting keeps only what fits a RUT, so the trailing text is dropped.
    EXPECT_EQ(box.text().toStdString(), "12.345.678-5");
}

TEST(WinHelpers, PicturesButtonsAndPlacement) {
    TempDir dir;
    const std::string file = (dir / "logo.png").string();
    QPixmap pm(200, 100);
    pm.fill(Qt::blue);
    ASSERT_TRUE(pm.save(QString::fromStdString(file)));
    QWidget form;
    auto* box = new QLabel(&form);
    // 3000 x 1500 twips into 1500 x 1500: the width limits.
    EXPECT_EQ(FitPicture(box, file, 1500, 1500, true, true), 0);
    // The picture is 200 x 100 pixels, which the comment above gives as 3000 x 1500 twips (15
    // twips a pixel). The scale 1500/3000 = 0.5 gives 1500 x 750 twips, that is 100 x 50 pixels.
    EXPECT_EQ(box->width(), 100);
    EXPECT_EQ(box->height(), 50);
    EXPECT_FALSE(box->isHidden());
    Sink().Clear();
    // A missing file returns 53, hides the label and reports the error.
    EXPECT_EQ(FitPicture(box, (dir / "missing.png").string(), 1500, 1500, true, true), 53);
    EXPECT_TRUE(box->isHidden());
    EXPECT_NE(Sink().Last().find("Error 53, Archivo no encontrado"), std::string::npos);

    auto* button = new QPushButton("x", &form);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    button->setEnabled(false);
    // Neither a disabled nor a hidden button gets clicked, even after the event loop runs.
    ClickButton(button, true);
    button->setEnabled(true);
    button->setVisible(false);
    ClickButton(button, true);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    button->setVisible(true);
    ClickButton(button, true);
    EXPECT_EQ(clicks, 0);  // the click comes once the handler has returned
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);

    QWidget win;
    win.resize(300, 200);
    int16_t mode = -555;
    CenterForm(&win, mode);
    EXPECT_EQ(mode, 2);
    win.setWindowTitle("Plantillas de Documentos");
    win.show();
    // The title lookup ignores case and matches part of the title.
    EXPECT_EQ(FindWinTitle("documentos"), &win);
    Sink().Clear();
    // Activating a window that is not found returns false and beeps once.
    EXPECT_FALSE(ActivateWin("no existe", 1));
    EXPECT_EQ(Sink().beeps.size(), 1u);
}

TEST(Help, OpensTheHelpDocuments) {
    TempDir dir;
    std::vector<std::string> opened;
    // The stub records each target instead of opening it.
    SetHelpOpenerForTests([&](const std::string& target) {
        opened.push_back(target);
        return 42;
    });
    // With no help file set, neither call opens anything and the message names no path.
    HelpFile.clear();
    ShowHelp();
    HtmlHelpTopic(nullptr, "Import.htm");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Sink().Last(), "Esta instalación no incluye el archivo de ayuda.");
    Sink().Clear();
    HelpFile = (dir / "ayuda").string();
    // For a path that does not exist yet, one message names the folder the program looks in.
    ShowHelp();
    // Said once, plainly, with where the program looks.
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Esta instalación no incluye el archivo de ayuda.\r\nEl programa lo busca en:\r\n" +
                                 (dir / "ayuda").string());
    std::filesystem::create_directory(dir / "ayuda");
    std::ofstream(dir / "ayuda" / "Import.htm") << "<html></html>";
    // Once the folder exists, a topic opens its page inside the folder and an empty topic opens
    // the folder itself: three opens in all.
    ShowHelp();
    HtmlHelpTopic(nullptr, "Import.htm");
    HtmlHelpTopic(nullptr, "");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], (dir / "ayuda" / "Import.htm").string());
    EXPECT_EQ(opened[2], (dir / "ayuda").string());
    // An opener returning 2 is reported as error 2 together with the help path.
    SetHelpOpenerForTests([&](const std::string&) { return 2; });
    Sink().Clear();
    ShowHelp();
    EXPECT_EQ(Sink().Last(), "Error 2 al invocar la ayuda.\r\n" + (dir / "ayuda").string());
    // Resets the opener and the help file so later tests see neither.
    SetHelpOpenerForTests(nullptr);
    HelpFile.clear();
}

// Qt's own dialogs speak Spanish wherever Debian's qt6-translations-l10n is
// installed; without it the program still starts, with the same locale.
TEST(DlgHelpers, QtSpanishWhenTheTranslationsAreInstalled) {
    const QDir carpeta(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Either file name counts as installed Spanish translations for Qt.
    const bool instaladas = carpeta.exists(QStringLiteral("qtbase_es.qm")) || carpeta.exists(QStringLiteral("qt_es.qm"));
    EXPECT_EQ(CargaTraduccionesQt(), instaladas);
    // The locale is Spanish for Chile whether or not the translations loaded.
    EXPECT_EQ(QLocale().territory(), QLocale::Chile);
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    if (instaladas) {
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    }
    // Puts the default locale back for the tests that follow.
    QLocale::setDefault(QLocale::system());
}

TEST(DlgHelpers, OpenBoxAndPrinterCheck) {
    OpenDlgInfo info;
    // Description and pattern pairs split by "|" become Qt filters of the form "description
    // (pattern)".
    info.Filter = "Documentos Word (*.rtf)|*.rtf|Todos|*.*";
    info.DialogTitle = "Plantillas de Documentos";
    std::unique_ptr<QFileDialog> dlg(MakeOpenDialog(nullptr, info));
    EXPECT_EQ(dlg->nameFilters(), QStringList({"Documentos Word (*.rtf)", "Todos (*.*)"}));
    EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Plantillas de Documentos");
    // Without a folder of its own it starts in the work folder, not wherever
    // the program was started.
    EXPECT_EQ(std::filesystem::path(dlg->directory().absolutePath().toStdString()),
              std::filesystem::weakly_canonical(QelEnv.WorkDir));
    info.InitDir = std::filesystem::temp_directory_path().string();
    dlg.reset(MakeOpenDialog(nullptr, info));
    // Both sides are made canonical so a symlinked or relative folder still compares equal.
    EXPECT_EQ(std::filesystem::path(dlg->directory().absolutePath().toStdString()),
              std::filesystem::weakly_canonical(info.InitDir));
    info.InitDir.clear();
    info.Flags = 0x800;
    dlg.reset(MakeOpenDialog(nullptr, info));
    EXPECT_EQ(dlg->fileMode(), QFileDialog::AnyFile);

    info.FileTitle = "antes";
    // Rejects the dialog once PrtDialog has it running modally, as pressing Cancel would.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_EQ(PrtDialog(nullptr, info), "");
    // A cancelled dialog returns an empty name and leaves FileTitle unchanged.
    EXPECT_EQ(info.FileTitle, "antes");

    Sink().Clear();
    const bool printer = ChkPrinter();
    // The message appears exactly when no printer is configured, so the test holds on any machine.
    EXPECT_EQ(Sink().Last() == "Error, no existe ninguna impresora configurada en su equipo", !printer);
}

TEST(FieldCtl, TextFieldsLimitTheBox) {
    TempDir dir;
    DbOpenOptions o;
    o.create = true;
    DbRef db = OpenDatabase((dir / "f.db").string(), o);
    ExecSql(db, "CREATE TABLE T (Nombre VARCHAR(30), N INTEGER, Nada VARCHAR(10))");
    ExecSql(db, "INSERT INTO T VALUES ('Núñez', 7, NULL)");
    RecordsetPtr rs = OpenRs(db, "SELECT Nombre, N, Nada FROM T");
    ASSERT_TRUE(rs);
    QLineEdit box;
    box.setMaxLength(5);
    // Fields are numbered from 0. A number field keeps the box's own limit of 5, a text field sets
    // it to the declared 30, and NULL shows as empty.
    FldToCtl(&box, rs->Fields(1));
    EXPECT_EQ(box.text().toStdString(), "7");
    EXPECT_EQ(box.maxLength(), 5);
    FldToCtl(&box, rs->Fields(0));
    EXPECT_EQ(box.text().toStdString(), "Núñez");
    EXPECT_EQ(box.maxLength(), 30);
    FldToCtl(&box, rs->Fields(2));
    EXPECT_EQ(box.text().toStdString(), "");
    CloseRs(rs);
}

TEST(GridClipboard, CopiesTheGridTextExactly) {
    // Installs the program's UI services and sends its messages to the test sink.
    InstallUiServices();
    SetMsgSink(&Sink());
    FijaCajaDelPrograma(&Sink());
    FEd3Grid grid;
    grid.SetCols(3);
    grid.SetRows(4);
    grid.SetFixedCols(0);
    grid.SetTextMatrix(0, 0, "Empleado");
    grid.SetTextMatrix(0, 1, "Monto");
    grid.SetTextMatrix(1, 0, "Muñoz \"Pepe\"");
    grid.SetTextMatrix(1, 1, "1.234");
    // Column 2 is hidden with width 0 yet still gives an empty field, so each copied row ends in a
    // tab.
    grid.SetColWidth(2, 0);
    // The heading is copied as given, then each row with cells joined by tabs and ended by CRLF.
    // Rows 2 and 3, left empty, do not appear, and quotes are copied unescaped.
    EXPECT_EQ(GridToClip(grid, "Préstamos\r\nMes:\tMarzo 2024", false, false), 0);
    const QByteArray got = QApplication::clipboard()->text().toUtf8();
    EXPECT_EQ(std::string(got.constData(), size_t(got.size())),
              "Préstamos\r\nMes:\tMarzo 2024\r\nEmpleado\tMonto\t\r\nMuñoz \"Pepe\"\t1.234\t\r\n");
}
