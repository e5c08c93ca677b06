// The document and cheque windows driven as a clerk would: the document
// dialog's template choice and its answers to the advance window, the
// cheque dialog's refusals, numbering and stored defaults, the layout
// window's paper types, the template list's save, and their menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/CamposDoc.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/Privilegios.h"
#include "print/PdfText.h"
#include "reports/FixtureReportes.h"
#include "reports/PrtCheque.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/SalidaPdf.h"
#include "common/MailLink.h"
#include "ui/FlexGrid.h"
#include "ui/reports/FrmConfigCheque.h"
#include "ui/reports/FrmFieldDocum.h"
#include "ui/reports/FrmPlantillasDocs.h"
#include "ui/reports/FrmPrtCheque.h"
#include "ui/reports/FrmPrtDoc.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Screenshots and printouts for review go to QSR_CAPTURAS when it is set.
void Captura(QWidget& w, const std::string& nombre) {
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        w.adjustSize();
        w.grab().save(QStr(std::string(dir) + "/" + nombre + ".png"));
    }
}
void CopiaCaptura(const std::string& archivo) {
    if (const char* dir = std::getenv("QSR_CAPTURAS"))
        fs::copy_file(archivo, fs::path(dir) / fs::path(archivo).filename(), fs::copy_options::overwrite_existing);
}

class DocumentosChequesTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        work_ = QelEnv.WorkDir, tmp_ = QelEnv.TempDir, ini_ = IniFile, ext_ = ExtRtf;
        priv_ = Payroll().usuario.Privilegios;
        Payroll().usuario.Privilegios = 0x0FFFFFFF;
        QelEnv.WorkDir = d_.Path().string();
        QelEnv.TempDir = (d_ / "tmp").string();
        IniFile = (d_ / "QsRemu.ini").string();
        fs::create_directories(d_ / "tmp");
        fs::create_directories(d_ / "Planillas" / "76543210");
        Exec("DELETE FROM TipoDoc");
        cheque_ = PrtCheque();
        PrtCheque() = ClsPrtCheque();
    }
    void TearDown() override {
        PrtCheque() = cheque_;
        QelEnv.WorkDir = work_, QelEnv.TempDir = tmp_, IniFile = ini_, ExtRtf = ext_;
        Payroll().usuario.Privilegios = priv_;
        ClearDocFields();
        ReportesTest::TearDown();
    }
    // The cheque printer's output goes to a PDF file of the test.
    std::string PdfImpresora(const char* nombre) {
        const std::string pdf = (d_ / nombre).string();
        QPrinter& q = Printer().QtPrinter();
        q.setOutputFormat(QPrinter::PdfFormat);
        q.setOutputFileName(QStr(pdf));
        q.setPageSize(QPageSize(QPageSize::Letter));
        return pdf;
    }
    TempDir d_;
    std::string work_, tmp_, ini_;
    AsocRtf ext_;
    int32_t priv_ = 0;
    ClsPrtCheque cheque_;
};

TEST_F(DocumentosChequesTest, DialogoDeDocumentosPorTipo) {
    Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato indefinido', 'indef.rtf', 1),"
         " ('Contrato plazo fijo', 'fijo.rtf', 1), ('Finiquito', 'fin.rtf', 2)");
    FrmPrtDoc contratos(nullptr, "Ana Soto", 0, 202403, 1, true, nullptr);
    auto* cb = Ctl<QComboBox>(contratos, "Cb_RTFDoc");
    ASSERT_EQ(cb->count(), 2);
    EXPECT_EQ(Utf8(cb->itemText(0)), "Contrato indefinido");
    EXPECT_EQ(Utf8(contratos.windowTitle()), "Imprimir Contrato");
    EXPECT_TRUE(Ctl<QWidget>(contratos, "Fr_All")->isHidden());
    FrmPrtDoc todos(nullptr, "Ana Soto", 0, 202403, 0, true, nullptr);
    EXPECT_EQ(Ctl<QComboBox>(todos, "Cb_RTFDoc")->count(), 3);

    // A company's advance template for all files: its id + 110000, and the
    // marker of every description.
    Exec("INSERT INTO TipoDocEmp (idEmpresa, Nombre, FileRTF, TipoDocRTF) VALUES (" + E() +
         ", 'Anticipo propio', 'ant.rtf', 5)");
    const int32_t id = static_cast<int32_t>(Num("SELECT Max(idTipoDoc) AS N FROM TipoDocEmp"));
    WriteFileBytes(d_ / "Planillas" / "76543210" / "ant.rtf", "{\\rtf1 <monto>}");
    std::string descr = "SELECT DISTINCT Descrip, 1 FROM Anticipos WHERE idEmpresa=" + E();
    FrmPrtDoc ant(nullptr, "Ana Soto", 0, 202403, 5, false, &descr);
    EXPECT_EQ(Ctl<QComboBox>(ant, "Cb_RTFDoc")->count(), 0);
    EXPECT_FALSE(Ctl<QPushButton>(ant, "bt_Ok")->isEnabled());
    Ctl<QCheckBox>(ant, "ck_bEmpr")->click();
    ASSERT_EQ(Ctl<QComboBox>(ant, "Cb_RTFDoc")->count(), 1);
    Ctl<QCheckBox>(ant, "Ck_GenAll")->click();
    EXPECT_EQ(Utf8(Ctl<QPushButton>(ant, "bt_Ok")->text()), "Generar Archivos");
    Captura(ant, "FrmPrtDoc");
    Pulsa(ant, "bt_Ok");
    EXPECT_EQ(ant.Resultado(), id + 110000);
    EXPECT_EQ(descr, "\r*");

    // A registered template whose file is missing: told, the dialog stays.
    FrmPrtDoc falta(nullptr, "Ana Soto", 0, 202403, 2, true, nullptr);
    Sink().Clear();
    Pulsa(falta, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Documento " + d_.Path().string() + "/Planillas/fin.rtf no encontrado.");
    EXPECT_EQ(falta.result(), 0);
}

// The advance window's own fields reach the document with the employee's.
TEST_F(DocumentosChequesTest, CamposPropiosDelLlamadorSobreviven) {
    const int32_t ana = Empleado({"SOTO", "ROJAS", "ANA", 11111111});
    WriteFileBytes(d_ / "Planillas" / "cert.rtf", "{\\rtf1 <nombrecompleto>: <monto> (<txmonto>)}");
    Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Certificado', 'cert.rtf', 5)");
    const fs::path registro = d_ / "args.txt";
    WriteFileBytes(d_ / "procesador", "#!/bin/sh\nprintf '%s' \"$1\" > '" + registro.string() + "'\n");
    ::chmod((d_ / "procesador").c_str(), 0755);
    ExtRtf.OpenCmd = (d_ / "procesador").string();
    InitCamposDoc();
    ClearDocFields();
    SetDocField("<monto>", "$ 150.000");
    SetDocField("<txmonto>", "ciento cincuenta mil pesos");
    ArgsVentana a;
    a.idEmpl = ana;
    a.anoMes = 202403;
    a.modo = 5;
    a.conservaCamposDoc = true;
    RegistraVentanasReportes();
    // The dialog answers at once: the only template, "Ver documento".
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FrmPrtDoc" && w->isVisible()) Pulsa(*w, "bt_Ok");
    });
    EXPECT_EQ(AbreVentana("FrmPrtDoc.FEdit", nullptr, "Certificado de Anticipo", a), 0);
    std::string doc;
    for (int i = 0; i < 1200 && doc.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(registro)) doc = ReadFileBytes(registro);
    }
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(ReadFileBytes(doc), "{\\rtf1 ANA SOTO ROJAS: $ 150.000 (ciento cincuenta mil pesos)}");
}

TEST_F(DocumentosChequesTest, MenuYLlamadores) {
    RegistraVentanasReportes();
    InitCamposDoc();
    {
        FrmFieldDocum campos;
        auto* g = Ctl<FlexGrid>(campos, "Grid");
        int32_t filas = 0;
        for (int32_t r = 1; r < g->Rows(); ++r) filas += !g->TextMatrix(r, 1).empty();
        EXPECT_EQ(filas, 81);
        std::string copiado = "antes";
        SetClipboardWriter([&](const std::string& t) { copiado = t; });
        EXPECT_EQ(g->TextMatrix(13, 1), "Datos del trabajador(a)");
        EXPECT_EQ(g->TextMatrix(13, 0), "");
        g->SetRow(1);  // not ticked: nothing copied
        campos.Grid_Click();
        EXPECT_EQ(copiado, "antes");
        Ctl<QCheckBox>(campos, "Ck_Copy")->setChecked(true);
        g->SetRow(13);  // a section heading: nothing copied
        campos.Grid_Click();
        EXPECT_EQ(copiado, "antes");
        g->SetRow(1);
        campos.Grid_Click();
        EXPECT_EQ(copiado, "<diahoy>");
        SetClipboardWriter(nullptr);
        Captura(campos, "FrmFieldDocum");
    }
    for (const char* v : {"FrmPrtDoc.FEdit", "FrmPrtCheque.FPrint"}) EXPECT_TRUE(HayVentana(v)) << v;
    for (const MenuDef& d : MenuTabla()) {
        const std::string n = d.nombre;
        if (n == "MC_CamposDocs" || n == "MC_PlantillasDocs" || n == "MC_PrtCheque")
            EXPECT_TRUE(HayVentana(d.destino)) << n << " " << d.destino;
    }
    EXPECT_TRUE(static_cast<bool>(ComandoMenu("MC_ProcTexto")));
}

TEST_F(DocumentosChequesTest, ChequeRechazosYNumeracion) {
    FrmPrtCheque::Datos d;
    d.fecha = 0;
    d.nombre = "";
    d.valor = 0;
    FrmPrtCheque f(nullptr, d);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_NumCheque")->text()), " ");
    EXPECT_FALSE(Ctl<QCheckBox>(f, "Ch_PrtComp")->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>(f, "Tx_NumEgreso")->text().isEmpty());
    struct Paso {
        const char* caja;
        const char* valor;
        const char* mensaje;
    };
    const Paso pasos[] = {
        {"Tx_Fecha", "05/03/2024", "Falta ingresar la fecha de emisión del cheque."},
        {"Tx_Nombre", "Ana Soto", "Falta ingresar a nombre de quién debe ser emitido el cheque."},
        {"Tx_NumCheque", "100", "Falta ingresar el número o serie del cheque."},
        {"Tx_Banco", "Banco Estado", "Falta ingresar el nombre del banco."},
        {"Tx_Valor", "850000", "Falta ingresar el valor del cheque."},
    };
    for (const Paso& p : pasos) {
        Sink().Clear();
        Pulsa(f, "Bt_Prt");
        EXPECT_EQ(Sink().Last(), p.mensaje);
        Ctl<QLineEdit>(f, p.caja)->setText(QStr(p.valor));
    }
    Ctl<QLineEdit>(f, "Tx_Ciudad")->setText(QStr("Talca"));
    Ctl<QLineEdit>(f, "Tx_NumEgreso")->setText(QStr("41"));

    // A letter cheque on legal paper: refused, nothing stored, no number used.
    QPrinter& q = Printer().QtPrinter();
    PdfImpresora("legal.pdf");
    q.setPageSize(QPageSize(QPageSize::Legal));
    Sink().Clear();
    Pulsa(f, "Bt_Prt");
    EXPECT_EQ(Sink().Last(), kMsgTamanoCarta);
    EXPECT_EQ(f.Resultado(), 0);
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "NumEgreso", ""), "");

    const std::string pdf = PdfImpresora("cheque.pdf");
    Captura(f, "FrmPrtCheque");
    Pulsa(f, "Bt_Prt");
    CopiaCaptura(pdf);
    EXPECT_EQ(f.Resultado(), 100);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const std::string texto = PdfText(pdf);
    for (const char* s : {"EGRESO N° 41", "***850.000***", "Ana Soto", "Talca, 05 03", "ochocientos cincuenta mil pesos"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "Ciudad", ""), "Talca");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "Banco", ""), "Banco Estado");

    // The next cheque: stored voucher 41 proposes 42, the bank and place come back.
    FrmPrtCheque otro(nullptr, FrmPrtCheque::Datos{.numCheque = 101, .nombre = "Luis"});
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(otro, "Tx_NumEgreso")->text()), "42");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(otro, "Tx_Banco")->text()), "Banco Estado");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(otro, "Tx_Ciudad")->text()), "Talca");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(otro, "Tx_NumCheque")->text()), "101");
    Pulsa(otro, "Bt_Cancel");
    EXPECT_EQ(otro.Resultado(), 0);
}

// With no printer every print asks for its own PDF file: a listing saved,
// then a cheque, which never writes over the listing; a name typed without
// ".pdf" that would land on an existing file asks before replacing it.
TEST_F(DocumentosChequesTest, SinImpresoraCadaImpresionPideSuArchivo) {
    const std::string listado = (d_ / "participacion.pdf").string();
    const std::string cheque = (d_ / "cheque.pdf").string();
    SetHayImpresorasHook([] { return false; });
    QPrinter& q = Printer().QtPrinter();
    q.setOutputFormat(QPrinter::PdfFormat);
    q.setOutputFileName(QString());
    q.setPageSize(QPageSize(QPageSize::Letter));
    ScriptedFileChooser elige;
    // The listing, the cheque, then the listing's name without ".pdf"
    // (not replaced) and a cancel.
    elige.answers = {listado, cheque, (d_ / "participacion").string(), ""};
    SetFileChooser(&elige);
    struct Restaura {
        ~Restaura() {
            SetFileChooser(nullptr);
            SetHayImpresorasHook(nullptr);
        }
    } restaura;

    GridModel g;
    g.SetCols(2);
    g.SetRows(2);
    g.SetFixedRows(1);
    g.SetTextMatrix(0, 0, "Centro de costo");
    g.SetTextMatrix(0, 1, "Participación");
    g.SetTextMatrix(1, 0, "Bodega");
    g.SetTextMatrix(1, 1, "40%");
    ASSERT_EQ(SelPrinter(true, false), 0);
    ASSERT_TRUE(ImprimeGrilla([&](ClsPrtFlxGrid& p) {
        p.Grid = &g;
        p.SetTitulos({"Participación por centro de costo"});
        p.NTotLines = 0;
    })) << Sink().Last();
    const std::string antes = PdfText(listado);
    ASSERT_NE(antes.find("Bodega"), std::string::npos) << antes;

    // A cheque as the clerk fills it and prints it.
    const auto imprime = [](FrmPrtCheque& f, const char* fecha, const char* nombre, const char* numero,
                            const char* valor) {
        for (const auto& [caja, texto] : std::vector<std::pair<const char*, const char*>>{
                 {"Tx_Fecha", fecha}, {"Tx_Nombre", nombre}, {"Tx_NumCheque", numero},
                 {"Tx_Banco", "Banco Estado"}, {"Tx_Valor", valor}})
            Ctl<QLineEdit>(f, caja)->setText(QStr(texto));
        Pulsa(f, "Bt_Prt");
    };
    FrmPrtCheque f(nullptr, FrmPrtCheque::Datos{});
    Sink().Clear();
    imprime(f, "05/03/2024", "Ana Soto", "100", "850000");
    EXPECT_EQ(f.Resultado(), 100) << Sink().Last();
    EXPECT_EQ(elige.titles.size(), 2u);
    EXPECT_EQ(PdfText(listado), antes);
    EXPECT_NE(PdfText(cheque).find("Ana Soto"), std::string::npos);

    // Another cheque, named as the listing without its ".pdf": the clerk is
    // asked, says No, then cancels; nothing is written, nothing is used.
    FrmPrtCheque otro(nullptr, FrmPrtCheque::Datos{});
    Sink().Clear();
    Sink().answers = {vbNo};
    imprime(otro, "06/03/2024", "Luis Vera", "101", "90000");
    EXPECT_EQ(elige.titles.size(), 4u);
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown.front().text, "Ya existe el archivo\r\n" + listado + "\r\n¿Desea reemplazarlo?");
    EXPECT_EQ(otro.Resultado(), 0);
    EXPECT_EQ(PdfText(listado), antes);
    EXPECT_EQ(PdfText(cheque).find("Luis Vera"), std::string::npos);
}

// With no printer, a print whose PDF file the clerk declines to name is
// cancelled as the print dialog's cancel is: nothing printed, nothing said,
// whichever print it was (a cheque, the cheque's mark, a listing).
TEST_F(DocumentosChequesTest, SinImpresoraCancelarElArchivoNoDiceNada) {
    SetHayImpresorasHook([] { return false; });
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Accepted); });
    QPrinter& q = Printer().QtPrinter();
    q.setOutputFormat(QPrinter::PdfFormat);
    q.setPageSize(QPageSize(QPageSize::Letter));
    ScriptedFileChooser elige;
    SetFileChooser(&elige);
    struct Restaura {
        ~Restaura() {
            SetFileChooser(nullptr);
            SetPrintDialogHook(nullptr);
            SetHayImpresorasHook(nullptr);
        }
    } restaura;
    GridModel g;
    g.SetCols(1);
    g.SetRows(2);
    g.SetFixedRows(1);
    g.SetTextMatrix(0, 0, "Centro de costo");
    g.SetTextMatrix(1, 0, "Bodega");

    struct Caso {
        const char* nombre;
        std::function<bool()> imprime;  // whether it said it printed
    };
    const Caso casos[] = {
        {"cheque",
         [] {
             FrmPrtCheque f(nullptr, FrmPrtCheque::Datos{});
             for (const auto& [caja, texto] : std::vector<std::pair<const char*, const char*>>{
                      {"Tx_Fecha", "05/03/2024"}, {"Tx_Nombre", "Ana Soto"}, {"Tx_NumCheque", "100"},
                      {"Tx_Banco", "Banco Estado"}, {"Tx_Valor", "850000"}})
                 Ctl<QLineEdit>(f, caja)->setText(QStr(texto));
             Pulsa(f, "Bt_Prt");
             return f.Resultado() != 0;
         }},
        {"marca del cheque",
         [] {
             FrmConfigCheque f;
             Pulsa(f, "Bt_Test");
             return false;
         }},
        {"listado",
         [&g] {
             return ImprimeGrilla([&g](ClsPrtFlxGrid& p) {
                 p.Grid = &g;
                 p.SetTitulos({"Participación por centro de costo"});
                 p.NTotLines = 0;
             });
         }},
    };
    for (const Caso& c : casos) {
        q.setOutputFileName(QString());
        elige.answers = {""};
        elige.titles.clear();
        Sink().Clear();
        EXPECT_FALSE(c.imprime()) << c.nombre;
        EXPECT_EQ(elige.titles, std::vector<std::string>{"Guardar como PDF"}) << c.nombre;
        EXPECT_TRUE(Sink().shown.empty()) << c.nombre << ": " << Sink().Last();
    }
}

// A bank tied to its cheque book: typing another bank empties the number;
// filling the window does not.
TEST_F(DocumentosChequesTest, BancoLigadoAlNumero) {
    FrmPrtCheque f(nullptr, FrmPrtCheque::Datos{.numCheque = 7, .banco = "BCI", .relBancoNumCheque = true});
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_NumCheque")->text()), "7");
    Ctl<QLineEdit>(f, "Tx_Banco")->setText(QStr("Santander"));
    EXPECT_TRUE(TrimBlanks(Utf8(Ctl<QLineEdit>(f, "Tx_NumCheque")->text())).empty());
}

TEST_F(DocumentosChequesTest, ConfiguracionPorTipoDePapel) {
    WriteIni(IniFile, "Cheques", "Altura", std::string("4100"));
    WriteIni(IniFile, "Cheques", "BajarFecha", std::string("-120"));
    LoadCfgCheque();
    {
        FrmConfigCheque f;
        auto* tipo = Ctl<QComboBox>(f, "Cb_Tipo");
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Sup")->text()), "4100");
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Fecha")->text()), "-120");
        EXPECT_TRUE(Ctl<QLineEdit>(f, "Tx_ValDig")->text().isEmpty());
        tipo->setCurrentIndex(1);
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Izq")->text()), "3119");
        EXPECT_TRUE(Ctl<QLineEdit>(f, "Tx_Fecha")->text().isEmpty());
        Ctl<QLineEdit>(f, "Tx_Sup")->setText(QStr("250"));
        EXPECT_FALSE(tipo->isEnabled());
        // A text that is no number is refused, not stored as 0.
        Ctl<QLineEdit>(f, "Tx_LaSuma")->setText(QStr("abc"));
        Ctl<QCheckBox>(f, "Ch_Omitir2DigAno")->click();
        Captura(f, "FrmConfigCheque");
        Sink().Clear();
        Pulsa(f, "Bt_Ok");
        EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
        EXPECT_EQ(ReadIni(IniFile, "Cheques", "PCont-BordeSup", ""), "");
        Ctl<QLineEdit>(f, "Tx_LaSuma")->clear();
        Pulsa(f, "Bt_Ok");
    }
    // Only the continuous keys changed; the letter ones kept theirs.
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "PCont-BordeSup", ""), "250");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "PCont-BajarLaSuma", ""), "0");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "PCont-Omitir2DigAno", ""), "1");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "TipoPapel", ""), "2");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "Altura", ""), "4100");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "BajarFecha", ""), "-120");
    EXPECT_EQ(ReadIni(IniFile, "Cheques", "Omitir2DigAno", ""), "");
    // After a restart the values are back.
    PrtCheque() = ClsPrtCheque();
    LoadCfgCheque();
    EXPECT_EQ(PrtCheque().Layout.BordeSuperiorPCont, 250);
    EXPECT_TRUE(PrtCheque().Layout.Omitir2DigAnoPCont);
    EXPECT_EQ(PrtCheque().Layout.AlturaCheque, 4100);
}

// The cheque windows' figure and date boxes as their save reads them: a
// text that is no number (or no date) is refused when the box is left and
// when the window's button is pressed with the focus still in the box; the
// window stays with the text and the focus in the box, and nothing is
// stored or printed.
TEST_F(DocumentosChequesTest, UnaCifraOFechaMalEscritaSeRechazaAlDejarLaCajaYAlGrabar) {
    PdfImpresora("cheque.pdf");
    const auto cheque = [this] {
        return std::make_unique<FrmPrtCheque>(
            nullptr, FrmPrtCheque::Datos{.numCheque = 100, .fecha = Dia(2024, 3, 5), .nombre = "Ana Soto",
                                         .banco = "Banco Estado", .valor = 850000});
    };
    const struct {
        const char* caja;
        const char* mala;  // typed through the box's key filter
        std::string mensaje;
        bool queda;  // the leave keeps the text (a date box goes back to its date)
        std::function<std::unique_ptr<QDialog>()> abre;
        const char* boton;
        const char* clave;  // the setting the button stores
    } casos[] = {
        {"Tx_LaSuma", "12a", kMsgNumeroInvalido, true, [] { return std::make_unique<FrmConfigCheque>(); }, "Bt_Ok",
         "BajarLaSuma"},
        {"Tx_Sup", "12-3", kMsgNumeroInvalido, true, [] { return std::make_unique<FrmConfigCheque>(); }, "Bt_Ok",
         "Altura"},
        {"Tx_NumCheque", "12a", kMsgNumeroInvalido, true, cheque, "Bt_Prt", "Banco"},
        {"Tx_Fecha", "31022024", kMsgFechaInvalida, false, cheque, "Bt_Prt", "Banco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        const std::unique_ptr<QDialog> f = c.abre();
        QLineEdit* caja = Ctl<QLineEdit>(*f, c.caja);
        EscribeEnCaja(*f, caja, c.mala);
        Sink().Clear();
        Ctl<QPushButton>(*f, c.boton)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Sink().Last(), c.mensaje);
        if (c.queda) EXPECT_EQ(Utf8(caja->text()), c.mala);

        EscribeEnCaja(*f, caja, c.mala);
        Sink().Clear();
        Pulsa(*f, c.boton);
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().Last(), c.mensaje);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Utf8(caja->text()), c.mala);
        EXPECT_EQ(f->focusWidget(), caja);
        EXPECT_EQ(ReadIni(IniFile, "Cheques", c.clave, ""), "");
    }
}

TEST_F(DocumentosChequesTest, ListaDePlantillas) {
    WriteFileBytes(d_ / "Planillas" / "contrato.RTF", "{\\rtf1}");
    Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Finiquito', 'contrato.RTF', 2)");
    {
        FrmPlantillasDocs f(nullptr, false);
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        EXPECT_EQ(g->TextMatrix(1, 0), "Finiquito");
        EXPECT_EQ(g->TextMatrix(1, 1), "Finiquito");
        // A new row: name, kind, then a file typed without extension.
        std::string t = "Contrato";
        g->SetTextMatrix(2, 0, t);
        f.Grid_AfterEdit(2, 0, t);
        t = "Contrato";
        g->SetTextMatrix(2, 1, t);
        f.Grid_AfterEdit(2, 1, t);
        EXPECT_EQ(g->TextMatrix(2, 3), "1");
        g->SetTextMatrix(2, 2, "contrato");
        Captura(f, "FrmPlantillasDocs");
        ASSERT_TRUE(f.SavePlantillas()) << Sink().Last();
    }
    EXPECT_EQ(Num("SELECT COUNT(*) AS N FROM TipoDoc WHERE FileRTF='contrato.RTF' AND TipoDocRTF=1"), 1);

    // The company's list: a file chosen elsewhere is copied into the
    // company's subfolder, made on the way.
    fs::remove_all(d_ / "Planillas" / "76543210");
    WriteFileBytes(d_ / "mio.rtf", "{\\rtf1 propio}");
    {
        FrmPlantillasDocs f(nullptr, true);
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        std::string t = "Propio";
        g->SetTextMatrix(1, 0, t);
        f.Grid_AfterEdit(1, 0, t);
        t = "Otros Documentos";
        g->SetTextMatrix(1, 1, t);
        f.Grid_AfterEdit(1, 1, t);
        ScriptedFileChooser elige;
        elige.answers = {(d_ / "mio.rtf").string()};
        SetFileChooser(&elige);
        int32_t kind = -1;
        Sink().Clear();
        f.Grid_BeforeEdit(1, FrmPlantillasDocs::kColArchivo, kind);
        SetFileChooser(nullptr);
        EXPECT_EQ(g->TextMatrix(1, 2), "mio.rtf");
        EXPECT_EQ(ReadFileBytes(d_ / "Planillas" / "76543210" / "mio.rtf"), "{\\rtf1 propio}");
        EXPECT_EQ(Sink().Last(), "El archivo fue copiado al directorio\r\n" + d_.Path().string() + "/Planillas/76543210/mio.rtf");
        ASSERT_TRUE(f.SavePlantillas()) << Sink().Last();
    }
    EXPECT_EQ(Num("SELECT COUNT(*) AS N FROM TipoDocEmp WHERE FileRTF='mio.rtf' AND TipoDocRTF=7 AND idEmpresa=" + E()), 1);

    // Without the users' privilege the list is read-only.
    Payroll().usuario.Privilegios = PrivVerRemu;
    FrmPlantillasDocs f(nullptr, true);
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Aceptar")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Del")->isEnabled());
    int32_t kind = -1;
    f.Grid_BeforeEdit(1, 0, kind);
    EXPECT_EQ(kind, 0);
}

}  // namespace
}  // namespace qsr::test
