// The re-liquidation list window driven as a clerk would, on the fixture
// company of reliq/FixtureReliq.h: a row entered, calculated, read again,
// opened in the detail window and changed there, its report and the list
// printed to PDF; the read-only month; the mass modification; the copy.
//
// The row entered is 200.000 for February and March 2024 paid in April: its
// differences are those worked by hand in reliq/ReliquidarTest.cpp (balance
// 162.340).  Changed to 300.000 in the detail window, each month carries
// 150.000 of contributory pay and Redondea(300.000 / 65.000 / 2, 2) = 2,31
// UTM = 150.150 of taxable pay: AFP 10,58 % of 1.150.000 = 121.670
// (+15.870), Fonasa 80.500 (+10.500), unemployment 6.900 (+900); tax base
// 1.000.000 - 121.670 - 6.900 + 150.150 - 80.500 = 941.080, tax
// 0,04 x 941.080 - 35.100 = 2.543, 0,04 UTM = 2.600 a month.  Balance
// 300.000 - 5.200 - 31.740 - 21.000 - 1.800 = 240.260.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "common/MailLink.h"
#include "reliq/FixtureReliq.h"
#include "reliq/ListaReliq.h"
#include "support/db/WriteFaults.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtPrinter.h"
#include "ui/QtMsgSink.h"
#include "ui/reliq/FrmReliquidaciones.h"
#include "ui/reliq/RegistroReliquidaciones.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

using F = FrmReliquidaciones;

class FrmReliquidacionesTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        FixtureReliq::TearDown();
    }
    static FEd3Grid* G(const F& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QWidget>(f, boton)->isEnabled(); }
    // The clerk edits a cell as the grid lets him: a list cell by its item.
    static bool Edita(F& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, c, kind);
        if (kind == kEditNone) return false;
        std::string texto = valor;
        if (kind == kEditList) {
            if (CbSelData(G(f)->ColList(c), dato) < 0) return false;
            texto = Utf8(G(f)->ColList(c)->currentText());
        }
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, c, texto, cancel);
        if (cancel > 1) return false;
        G(f)->SetTextMatrix(r, c, texto);
        return true;
    }
    static void Fila(F& f, int32_t r, int32_t idEmpl, const std::string& descrip, const std::string& monto) {
        ASSERT_TRUE(Edita(f, r, kRqEmpleado, "", idEmpl));
        ASSERT_TRUE(Edita(f, r, kRqDescrip, descrip));
        ASSERT_TRUE(Edita(f, r, kRqMonto, monto));
        ASSERT_TRUE(Edita(f, r, kRqDesde, "02/2024")) << Sink().Last();
        ASSERT_TRUE(Edita(f, r, kRqHasta, "3")) << Sink().Last();
    }
    // Printing goes to this PDF file.
    void ImprimeEn(const std::filesystem::path& pdf) {
        SetPrintDialogHook([pdf, this](QPrinter& p, bool) {
            ++dialogos;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf.string()));
            p.setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        });
    }

    std::string copiado;
    int dialogos = 0;
};

TEST_F(FrmReliquidacionesTest, IngresaCalculaReleeDetallaEImprime) {
    {
        F f;
        EXPECT_EQ(Utf8(f.windowTitle()), "Reliquidaciones");
        EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Abril");
        EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
        EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), " 0");
        EXPECT_FALSE(Activo(f, "bt_Buscar"));
        for (const char* b : {"bt_Ok", "bt_Calc", "bt_Del", "Bt_Detalle", "bt_Prt", "bt_PrtDetalles", "Bt_CopyExcel"})
            EXPECT_TRUE(Activo(f, b)) << b;
        // The employees with a salary in April; the private roll hidden.
        QComboBox* empleados = G(f)->ColList(kRqEmpleado);
        ASSERT_EQ(empleados->count(), 2);
        EXPECT_EQ(Utf8(empleados->itemText(0)), "Araya Soto, Ana");
        // "Sin Sueldo": every active employee, after a new search.
        Ctl<QCheckBox>(f, "ck_SinSueldo")->setChecked(true);
        EXPECT_TRUE(Activo(f, "bt_Buscar"));
        EXPECT_TRUE(G(f)->Locked());
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(empleados->count(), 3);
        EXPECT_FALSE(G(f)->Locked());

        Fila(f, 2, kAraya, "Reajuste", "200000");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqRut), "11.111.111-1");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqHasta), "Mar 2024");
        // Pending changes hold the month.
        EXPECT_FALSE(Activo(f, "cb_Mes"));
        EXPECT_FALSE(Activo(f, "cb_Ano"));

        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Calc");
        ASSERT_GE(Sink().shown.size(), 2u);
        EXPECT_EQ(Sink().shown[0].text, "Antes de calcular se grabará la información.\r\n¿ Desea continuar ?");
        EXPECT_NE(Sink().shown[1].text.find("Se eliminó del Libro de Remuneraciones, la información de Araya Soto, "
                                            "Ana para Abril 2024."),
                  std::string::npos);
        EXPECT_TRUE(Activo(f, "cb_Mes"));
        // Read back with its results.
        EXPECT_EQ(G(f)->TextMatrix(2, kRqEstado), "");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqUtmMes), "1,54");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqFijoMes), "100.000");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqDifImpto), "1.300");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqDifCcaf), "0");
        EXPECT_EQ(G(f)->TextMatrix(2, kRqSaldo), "162.340");
        EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), " 1");
    }

    // Another opening reads it again; the detail window shows its months.
    F f;
    ASSERT_EQ(G(f)->TextMatrix(2, kRqDescrip), "Reajuste");
    G(f)->SetRow(2);
    std::string linea, saldo;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Utf8(w->windowTitle()), "Detalle Reliquidación");
        auto* g = Ctl<FlexGrid>(*w, "Grid");
        linea = g->TextMatrix(2, 0) + "|" + g->TextMatrix(3, 0) + "|" + g->TextMatrix(2, 7);
        saldo = Utf8(Ctl<QLineEdit>(*w, "tx_Saldo")->text());
        Ctl<QLineEdit>(*w, "Tx_Monto")->setText(QStringLiteral("300.000"));
        Pulsa(*w, "bt_Ok");
    });
    Sink().Clear();
    Pulsa(f, "Bt_Detalle");
    EXPECT_EQ(linea, "Feb 2024|Mar 2024|650");
    EXPECT_EQ(saldo, "162.340");
    // Accepted: stored, calculated again and read back.
    EXPECT_EQ(G(f)->TextMatrix(2, kRqMonto), "300.000");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqUtmMes), "2,31");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqDifImpto), "5.200");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqDifAfp), "31.740");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqSaldo), "240.260");
    EXPECT_EQ(Col("Reliquidacion", "Saldo", "Descrip='Reajuste'"), 240260);

    // Its report, on the printer chosen once; a row is marked first.
    const std::filesystem::path pdf = dir_ / "informe.pdf";
    ImprimeEn(pdf);
    Sink().Clear();
    Pulsa(f, "bt_PrtDetalles");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar al menos una reliquidación.");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(2, kRqMarca, kind);
    EXPECT_TRUE(FilaMarcadaReliq(*G(f), 2));
    dialogos = 0;
    Sink().Clear();
    Pulsa(f, "bt_PrtDetalles");
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    const std::string informe = PdfText(pdf);
    for (const char* s : {"Informe de Reliquidación - Abril 2024", "Araya Soto, Ana - RUT: 11.111.111-1",
                          "Monto a Reliquidar: 300.000 pesos - 4,62 UTMs", "2 cuotas de 150.000 pesos - 2,31 UTMs",
                          "Feb 2024", "Mar 2024", "Totales", "31.740"})
        EXPECT_NE(informe.find(s), std::string::npos) << s << "\n" << informe;

    // The list with its totals; wider than the page, the clerk goes on.
    const std::filesystem::path lista = dir_ / "lista.pdf";
    ImprimeEn(lista);
    Sink().answers = {vbYes, vbYes, vbYes};
    Pulsa(f, "bt_Prt");
    const std::string texto = PdfText(lista);
    for (const char* s : {"Reliquidaciones", "Abril 2024", "Araya Soto, Ana", "Totales", "5.200", "240.260"})
        EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
}

// A change made in the detail window that the save cannot store is neither
// calculated nor read back over: the row keeps the amount typed there, still
// to be saved, and the clerk hears the save's one message.
TEST_F(FrmReliquidacionesTest, UnDetalleQueNoSeGrabaQuedaComoSeEscribio) {
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
    F f;
    ASSERT_EQ(G(f)->TextMatrix(2, kRqMonto), "200.000");
    G(f)->SetRow(2);
    RefuseWrites(DbSession.Db, "NoReliq", "Reliquidacion", "UPDATE");
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        Ctl<QLineEdit>(*w, "Tx_Monto")->setText(QStringLiteral("300.000"));
        Pulsa(*w, "bt_Ok");
    });
    Sink().Clear();
    Pulsa(f, "Bt_Detalle");
    DropRefusal(DbSession.Db, "NoReliq", "Reliquidacion");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqMonto), "300.000");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqEstado), "U");
    EXPECT_EQ(Col("Reliquidacion", "Monto", "Descrip='Reajuste'"), 200000);
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar las reliquidaciones; no se guardó ningún cambio.", 0), 0u)
        << Sink().Last();
}

TEST_F(FrmReliquidacionesTest, MesCerradoYSinPrivilegioSoloLectura) {
    Reliq(kAraya, kMarzo, kFebrero, kFebrero, 10000);
    Reliq(kCastro, kMarzo, kFebrero, kFebrero, 20000);
    F f;
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), " 1");
    for (const char* b : {"bt_Ok", "bt_Calc", "bt_Del", "Bt_ModMasiv", "bt_PrtDetalles"})
        EXPECT_FALSE(Activo(f, b)) << b;
    for (const char* b : {"bt_Cerrar", "Bt_CopyExcel", "bt_Prt", "Bt_Detalle", "cb_Mes", "cb_Ano"})
        EXPECT_TRUE(Activo(f, b)) << b;
    EXPECT_FALSE(Edita(f, 2, kRqDescrip, "Otra"));
    EXPECT_FALSE(Edita(f, 3, kRqEmpleado, "", kAraya));

    // An open month without the right to enter pay data: typed into, never
    // stored.
    ctx().usuario.Privilegios &= ~PrivIngRemu;
    F g;
    for (const char* b : {"bt_Ok", "bt_Calc", "bt_Del", "Bt_ModMasiv", "bt_PrtDetalles"})
        EXPECT_FALSE(Activo(g, b)) << b;
    EXPECT_TRUE(Activo(g, "Bt_Detalle"));
}

TEST_F(FrmReliquidacionesTest, ModificacionMasivaParaLosEmpleadosDeLaLista) {
    F f;
    EXPECT_TRUE(Ctl<QGroupBox>(f, "Fr_ModMasiv")->isHidden());
    Pulsa(f, "Bt_ModMasiv");
    EXPECT_FALSE(Ctl<QGroupBox>(f, "Fr_ModMasiv")->isHidden());
    Sink().Clear();
    Pulsa(f, "Bt_AplicarMod");
    EXPECT_EQ(Sink().Last(), "Ingrese un monto a aplicar.");
    Ctl<QLineEdit>(f, "Tx_Monto")->setText(QStringLiteral("150000"));
    Ctl<QLineEdit>(f, "Tx_Descrip")->setText(QStringLiteral("Convenio colectivo"));
    CbSelData(Ctl<QComboBox>(f, "Cb_MesMD"), 1);
    CbSelData(Ctl<QComboBox>(f, "Cb_AnoMD"), 2024);
    CbSelData(Ctl<QComboBox>(f, "Cb_MesMH"), 3);
    CbSelData(Ctl<QComboBox>(f, "Cb_AnoMH"), 2024);
    // Declined: nothing added.
    Sink().answers = {vbNo};
    Pulsa(f, "Bt_AplicarMod");
    EXPECT_EQ(Sink().Last(), "Está seguro de aplicar este monto a los 2 empleados ?\r\n"
                             "Se eliminarán del libro de remuneraciones aquellas que sean afectadas.");
    EXPECT_TRUE(G(f)->TextMatrix(2, kRqEmpleado).empty());
    // Accepted: as many rows as the question counted.
    Sink().answers = {vbYes};
    Pulsa(f, "Bt_AplicarMod");
    EXPECT_TRUE(Ctl<QGroupBox>(f, "Fr_ModMasiv")->isHidden());
    EXPECT_EQ(G(f)->TextMatrix(2, kRqEmpleado), "Araya Soto, Ana");
    EXPECT_EQ(G(f)->TextMatrix(3, kRqEmpleado), "Bravo Lagos, Bruno");
    EXPECT_TRUE(G(f)->TextMatrix(4, kRqEmpleado).empty());
    EXPECT_FALSE(Activo(f, "cb_Mes"));

    // "Aceptar": stored and calculated, the employees not told one by one.
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    for (const auto& s : Sink().shown) EXPECT_EQ(s.text.find("Se eliminó"), std::string::npos) << s.text;
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Convenio colectivo' And FijoMes=50000"), 2);
    EXPECT_FALSE(HayResumen(kAraya, kAbril));
}

TEST_F(FrmReliquidacionesTest, EliminarPreguntaYSeGuardaAlAceptar) {
    const int32_t id = Reliq(kBravo, kAbril, kFebrero, kMarzo, 100000);
    F f;
    G(f)->SetRow(2);
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(Sink().Last(), "¿ Esta seguro de eliminar esta reliquidación ?");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqEstado), "");
    EXPECT_TRUE(Activo(f, "cb_Mes"));
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(G(f)->TextMatrix(2, kRqEstado), "D");
    EXPECT_EQ(G(f)->RowHeight(2), 0);
    EXPECT_FALSE(Activo(f, "cb_Mes"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE IdReliq=" + std::to_string(id)), 0);
    EXPECT_FALSE(HayResumen(kBravo, kAbril));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("Bravo Lagos, Bruno para Abril 2024"), std::string::npos);
}

// A typed row is never closed away unasked: the title bar and Esc ask
// "¿Desea grabar los cambios?" ("Cancelar" keeps the window, "No" drops the
// row, "Sí" stores it as "Aceptar" does, and a row "Aceptar" refuses stays
// on screen); the button "Cancelar" drops it at once, and a window with
// nothing typed closes without a question.
TEST_F(FrmReliquidacionesTest, CerrarConUnaFilaEscritaPregunta) {
    enum Fila { kNinguna, kSinMeses, kCompleta };
    const struct {
        const char* caso;
        Fila fila;
        Cierre como;  // Boton: "Cancelar"
        int16_t respuesta;
        bool pregunta;
        bool sigueAbierta;
        int grabadas;
    } casos[] = {
        {"título, Cancelar", kCompleta, Cierre::Titulo, vbCancel, true, true, 0},
        {"Esc, No", kSinMeses, Cierre::Esc, vbNo, true, false, 0},
        {"título, Sí", kCompleta, Cierre::Titulo, vbYes, true, false, 1},
        {"Esc, Sí sin meses", kSinMeses, Cierre::Esc, vbYes, true, true, 0},
        {"botón Cancelar", kCompleta, Cierre::Boton, vbYes, false, false, 0},
        {"nada escrito", kNinguna, Cierre::Titulo, vbYes, false, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("DELETE FROM Reliquidacion");
        F f;
        f.show();
        if (c.fila != kNinguna) {
            ASSERT_TRUE(Edita(f, 2, kRqEmpleado, "", kBravo));
            ASSERT_TRUE(Edita(f, 2, kRqDescrip, "Aumento retroactivo"));
            ASSERT_TRUE(Edita(f, 2, kRqMonto, "100000"));
        }
        if (c.fila == kCompleta) {
            ASSERT_TRUE(Edita(f, 2, kRqDesde, "02/2024"));
            ASSERT_TRUE(Edita(f, 2, kRqHasta, "3"));
        }
        EXPECT_EQ(CierraPreguntando(f, c.como, {c.respuesta}, "bt_Cerrar"), c.pregunta) << Sink().Last();
        EXPECT_EQ(f.isVisible(), c.sigueAbierta) << Sink().Last();
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE Descrip='Aumento retroactivo'"), c.grabadas);
        if (c.sigueAbierta) EXPECT_EQ(G(f)->TextMatrix(2, kRqDescrip), "Aumento retroactivo");
    }
}

// The question over the window, for review (QSR_CAPTURAS).
TEST_F(FrmReliquidacionesTest, FotoDeLaPreguntaAlCerrar) {
    const char* capturas = std::getenv("QSR_CAPTURAS");
    if (!capturas) GTEST_SKIP() << "sin QSR_CAPTURAS";
    F f;
    f.show();
    ASSERT_TRUE(Edita(f, 2, kRqEmpleado, "", kBravo));
    ASSERT_TRUE(Edita(f, 2, kRqDescrip, "Aumento retroactivo"));
    ASSERT_TRUE(Edita(f, 2, kRqMonto, "100000"));
    QApplication::processEvents();
    // The program's own box, drawn over the window where it would appear.
    struct Foto : MsgSink {
        QWidget* ventana;
        QString archivo;
        void Beep(int32_t) override {}
        int16_t Show(const std::string& text, int32_t style) override {
            CompruebaCajaSinTransaccion(text);
            std::unique_ptr<QMessageBox> caja(MakeMsgBox(text, style));
            caja->adjustSize();
            QPixmap foto = ventana->grab();
            const QPixmap c = caja->grab();
            QPainter p(&foto);
            p.drawPixmap((foto.width() - c.width()) / 2, (foto.height() - c.height()) / 2, c);
            p.end();
            foto.save(archivo);
            return vbCancel;
        }
    } foto;
    foto.ventana = &f;
    foto.archivo = QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmReliquidaciones-cerrar.png");
    MsgSink& antes = GetMsgSink();
    SetMsgSink(&foto);
    f.close();
    SetMsgSink(&antes);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FrmReliquidacionesTest, CopiaSinCortarColumnas) {
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000, "Bono' || char(9) || 'de' || char(13) || char(10) || 'marzo");
    F f;
    ASSERT_EQ(G(f)->TextMatrix(2, kRqDescrip), "Bono\tde\r\nmarzo");
    Pulsa(f, "Bt_CopyExcel");
    const std::string titulo = "Reliquidaciones\r\nComercial Los Aromos Ltda.\r\nMes: \tAbril 2024\r\n";
    ASSERT_EQ(copiado.substr(0, titulo.size()), titulo);
    size_t p = copiado.find("Araya Soto, Ana");
    ASSERT_NE(p, std::string::npos);
    p = copiado.rfind("\r\n", p) + 2;
    const std::string fila = copiado.substr(p, copiado.find("\r\n", p) - p);
    EXPECT_NE(fila.find("\tBono de  marzo\t200.000\t"), std::string::npos) << fila;
    // One cell per shown column.
    EXPECT_EQ(std::count(fila.begin(), fila.end(), '\t'), 20);
    // The copy key does the same, but not while the month shown is stale.
    copiado.clear();
    G(f)->OnKeyDown(67, 2);
    EXPECT_FALSE(copiado.empty());
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 5);
    copiado.clear();
    G(f)->OnKeyDown(67, 2);
    EXPECT_TRUE(copiado.empty());
}

TEST_F(FrmReliquidacionesTest, MenuYFoto) {
    RegistraVentanasReliquidaciones();
    EXPECT_TRUE(HayVentana("FrmReliquidaciones"));
    EXPECT_TRUE(HayVentana("FrmRepDifReliq"));
    // The menu entries' destinations open the windows.
    for (const char* destino : {"FrmReliquidaciones", "FrmRepDifReliq"}) {
        std::string abierta;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            abierta = Utf8(w->windowTitle());
            w->close();
        });
        EXPECT_EQ(AbreVentana(destino, nullptr, "menu"), 2) << destino;
        EXPECT_FALSE(abierta.empty()) << destino;
    }
    Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
    Reliq(kBravo, kAbril, kEnero, kMarzo, 90000, "Bono de producción", 4);
    F f;
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Calc");
    for (int32_t r : {2, 3}) {
        int32_t kind = kEditNone;
        f.Grid_BeforeEdit(r, kRqMarca, kind);
    }
    f.show();
    QApplication::processEvents();
    const QPixmap foto = f.grab();
    ASSERT_FALSE(foto.isNull());
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        EXPECT_TRUE(foto.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/FrmReliquidaciones.png")));
    }
}

}  // namespace
}  // namespace qsr::test
