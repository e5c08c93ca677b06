// The payslip issue window and the pre-issue check window driven as a clerk
// would, on the six employees of May 2024 (payslips/EmisionFixture.h): the
// list, its search-pending state and orders, "Seleccionar todas", the
// calculation run and its refusals, viewing one payslip (its mark goes only
// when that payslip was stored), the batch, cash and cheque commands, the
// menu's wiring and the notice on closing.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "VentanaEmisionFixture.h"
#include "app/Cambios.h"
#include "app/FallaArchivo.h"
#include "payroll/ParamEmpresa.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/payslips/FrmEmitirLiq.h"
#include "ui/payslips/FrmPrepararDatos.h"
#include "ui/shell/MenuTabla.h"
#include "print/PdfText.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class FrmEmitirLiqTest : public VentanaEmision {
protected:
    static QListWidget* Lista(const QWidget& f) { return Ctl<QListWidget>(f, "Ls_Empl"); }
    static std::string Fila(const QWidget& f, int i) { return Utf8(Lista(f)->item(i)->text()); }
    static bool Activo(const QWidget& f, const char* n) { return Ctl<QWidget>(f, n)->isEnabled(); }
    static std::string Texto(const QWidget& f, const char* n) { return Utf8(Ctl<QAbstractButton>(f, n)->text()); }
    static void Selecciona(const QWidget& f, std::initializer_list<int> filas) {
        Lista(f)->clearSelection();
        for (const int i : filas) Lista(f)->item(i)->setSelected(true);
    }
    static std::vector<int> Seleccionadas(const QWidget& f) {
        std::vector<int> s;
        for (int i = 0; i < Lista(f)->count(); ++i)
            if (Lista(f)->item(i)->isSelected()) s.push_back(i);
        return s;
    }
    static bool Marcada(const QWidget& f, int i) {
        const std::string t = Fila(f, i);
        return t.size() >= 4 && t.compare(t.size() - 4, 4, " (*)") == 0;
    }
    bool Mostrado(const std::string& texto) const {
        for (const auto& s : Sink().shown)
            if (s.text.find(texto) != std::string::npos) return true;
        return false;
    }
};

TEST_F(FrmEmitirLiqTest, ListaBusquedaYOrden) {
    FrmEmitirLiq f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Emisión de Liquidaciones de Sueldos");
    ASSERT_EQ(Lista(f)->count(), 6);
    // RUT and name in columns, the mark at the end.
    EXPECT_EQ(Fila(f, 1), ItemRutNombre(9876543, "Bravo Diaz, Bruno  (*)"));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Marcada(f, i)) << Fila(f, i);
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "6 ");
    EXPECT_EQ(Texto(f, "Bt_GenLiq"), "Generar liquidaciones");
    for (const char* b : {"Bt_Sel", "Bt_GenLiq", "bt_Prt", "bt_PrtAll", "Bt_Efectivo", "Bt_PrtCheque"})
        EXPECT_TRUE(Activo(f, b)) << b;
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    Captura(f, "FrmEmitirLiq");

    // Another order freezes the list and every command until "Buscar".
    Ctl<QComboBox>(f, "cb_Ord")->setCurrentIndex(1);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Ls_Empl"));
    for (const char* b : {"Bt_Sel", "Bt_GenLiq", "bt_Prt", "bt_PrtAll", "Bt_Efectivo", "Bt_PrtCheque"})
        EXPECT_FALSE(Activo(f, b)) << b;
    Pulsa(f, "bt_Buscar");
    // By RUT: 7.654.321, then 9.876.543 before 12.345.678.
    EXPECT_NE(Fila(f, 0).find("Diaz Gomez, Daniel"), std::string::npos) << Fila(f, 0);
    EXPECT_NE(Fila(f, 1).find("Bravo Diaz, Bruno"), std::string::npos) << Fila(f, 1);
    EXPECT_NE(Fila(f, 3).find("Alvarez Rojas, Ana"), std::string::npos) << Fila(f, 3);
    EXPECT_TRUE(Marcada(f, 1));
    EXPECT_TRUE(Activo(f, "Bt_GenLiq"));

    // Re-liquidation mode: no run and no cash breakdown.
    Ctl<QCheckBox>(f, "Ck_Reliq")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Lista(f)->count(), 0);
    EXPECT_EQ(Sink().Last(), "No se han ingresado detalles de sueldo para el mes y centro de costo indicado.");
    EXPECT_FALSE(Activo(f, "Bt_GenLiq"));
    EXPECT_FALSE(Activo(f, "Bt_Efectivo"));
    EXPECT_TRUE(Activo(f, "bt_PrtAll"));

    // A month before the working one is generated again.
    Ctl<QCheckBox>(f, "Ck_Reliq")->setChecked(false);
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(3);
    EXPECT_EQ(Texto(f, "Bt_GenLiq"), "Re-Generar liquidaciones");
    Captura(f, "FrmEmitirLiq_busqueda");
}

TEST_F(FrmEmitirLiqTest, SeleccionYCalculo) {
    {
        FrmEmitirLiq f;
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Sel");
        EXPECT_EQ(Sink().Last(), "Se seleccionaron 6 trabajadores.");
        EXPECT_EQ(Seleccionadas(f), (std::vector<int>{0, 1, 2, 3, 4, 5}));

        // Daniel has no base salary: the run is refused before anything is
        // computed, and his row becomes the current one.
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_GenLiq");
        EXPECT_TRUE(Mostrado("No hay Sueldo Base para Daniel Diaz Gomez (7.654.321-6) del período Mayo-2024"));
        EXPECT_EQ(Lista(f)->currentRow(), 3);
        EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen"), 0);

        // Without Bruno and Daniel: four payslips computed and stored, their
        // rows unmarked and no longer selected.
        Selecciona(f, {0, 2, 4, 5});
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_GenLiq");
        EXPECT_EQ(Sink().shown.front().text,
                  "¿ Desea generar las liquidaciones de sueldo para todos los empleados seleccionados, sin imprimirlas ?");
        EXPECT_EQ(Sink().Last(), "Recuerde que debe imprimir las liquidaciones generadas.");
        EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE Liquido=818200"), 4);
        EXPECT_TRUE(Seleccionadas(f).empty());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Marcada(f, i), i == 1 || i == 3) << Fila(f, i);
        EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "6");
        EXPECT_TRUE(Activo(f, "Bt_GenLiq"));
        Selecciona(f, {1});
        Captura(f, "FrmEmitirLiq_calculadas");

        // "Only the ones not generated": Bruno and Daniel.
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_Sel");
        EXPECT_EQ(Sink().Last(), "Se seleccionaron 2 trabajadores.");
        EXPECT_EQ(Seleccionadas(f), (std::vector<int>{1, 3}));

        // Nothing selected, a question answered No: nothing.
        Lista(f)->clearSelection();
        Sink().Clear();
        Sink().answers = {vbYes};
        Pulsa(f, "Bt_GenLiq");
        EXPECT_EQ(Sink().Last(), "Debe seleccionar al menos un trabajador.");
    }
    // Closing makes the main window take the working month's parameters again.
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    AlAbrir([](QWidget& w) { Pulsa(w, "bt_Cerrar"); });
    FrmEmitirLiq::FEdit(nullptr);
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::ParametrosMes});
}

// The data file cut short while the window is open, as a full or failing
// disk may leave it: the run meets the damage at its first read, the checks
// of the selected employees, before any payslip is computed.  The clerk's
// run was on its way: the damage's box says it was not stored.
TEST_F(FrmEmitirLiqTest, UnArchivoCortadoEnLasRevisionesSeAvisaComoCalculoNoGrabado) {
    if (OnServer()) GTEST_SKIP() << "a server database is no file to be cut";
    const std::string archivo = DbSession.Db->Name();
    FrmEmitirLiq f;
    Selecciona(f, {0, 2});
    InstalaAvisoArchivoDanado();
    const FinContado fin;
    fs::resize_file(archivo, fs::file_size(archivo) / 2);
    const HuellaArchivo antes = Huella(archivo);
    Sink().Clear();
    Sink().answers = {vbYes};
    // The program ends after the box; here, where it goes on, the failure
    // goes on out of the window.
    EXPECT_THROW(Pulsa(f, "Bt_GenLiq"), QsrError);
    FijaAvisoArchivoDanado(nullptr);
    EXPECT_EQ(fin.veces, 1);
    ASSERT_GE(fin.cajas, 2u) << "the question, then the damage's box";
    const std::string caja = Sink().shown[fin.cajas - 1].text;
    EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + archivo + "\r\n", 0), 0u) << caja;
    EXPECT_NE(caja.find("no se completó y no se grabó"), std::string::npos) << caja;
    EXPECT_TRUE(Huella(archivo) == antes) << "the file changed";
}

// The reduced payslip viewed from the list: stored, so its mark goes; then
// a payslip the engine cannot compute keeps its mark, however the payslip
// viewed before was stored.
TEST_F(FrmEmitirLiqTest, VerEImprimirQuitaLaMarcaSoloSiSeGrabo) {
    const std::string pdf = (dir_ / "dos.pdf").string();
    ImprimeEn(pdf);
    FrmEmitirLiq f;
    Lista(f)->setCurrentRow(4);
    std::string liquido;
    bool preguntado = false, conservado = false, reemplazado = false, alertas = false;
    AlAbrir([&](QWidget& w) {
        EXPECT_EQ(w.objectName(), QStringLiteral("FrmLiquid"));
        // Its caption and commands in the clerk's words.
        EXPECT_EQ(Utf8(w.windowTitle()), "Liquidación");
        EXPECT_EQ(Utf8(Ctl<QPushButton>(w, "Bt_PrtSetup")->text()), "Impresora...");
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().contains(QStringLiteral("Prt Setup"))) << Utf8(b->text());
        liquido = Utf8(Ctl<QLabel>(w, "Tx_TLiq")->text());
        Captura(w, "FrmLiquid");
        Ctl<QCheckBox>(w, "Ck_Copia")->setChecked(true);
        Pulsa(w, "Bt_Print");
        // Its PDF, written where the batch writes it; the folder not opened.
        Sink().answers = {vbNo};
        Pulsa(w, "Bt_GenPdf");
        // Asked again for the same employee and month: the PDF there is
        // replaced only on the clerk's word.
        const std::string archivo = Payroll().empresa.DirLiquidaciones + "/202405_11111111 ESPINOZA ELENA.pdf";
        const std::string pregunta = "Ya existe el archivo\r\n" + archivo + "\r\n¿Desea reemplazarlo?";
        WriteFileBytes(archivo, "marca");
        alertas = Mostrado("Alertas para Elena Espinoza Herrera (11.111.111-1):");
        Sink().Clear();
        Sink().answers = {vbNo};
        Pulsa(w, "Bt_GenPdf");
        preguntado = Mostrado(pregunta);
        conservado = ReadFileBytes(archivo) == "marca" && !Mostrado("Se generó el archivo\r\n" + archivo +
                                                                     "\r\n¿Desea abrir la carpeta?");
        Sink().Clear();
        Sink().answers = {vbYes, vbNo};
        Pulsa(w, "Bt_GenPdf");
        reemplazado = Mostrado(pregunta) && ReadFileBytes(archivo).rfind("%PDF", 0) == 0;
        Pulsa(w, "Bt_Close");
    });
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(liquido, "818.200");
    EXPECT_TRUE(preguntado);
    EXPECT_TRUE(conservado);
    EXPECT_TRUE(reemplazado);
    EXPECT_FALSE(Marcada(f, 4));
    EXPECT_EQ(Resumen(elena, "Liquido"), kLiquido);
    EXPECT_TRUE(alertas);
    const std::string archivo = Payroll().empresa.DirLiquidaciones + "/202405_11111111 ESPINOZA ELENA.pdf";
    EXPECT_TRUE(fs::exists(archivo));
    EXPECT_TRUE(Mostrado("Se generó el archivo\r\n" + archivo + "\r\n¿Desea abrir la carpeta?"));
    // "2 x página": both copies on one page.
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_EQ(paginas.size(), 1u);
    size_t n = 0;
    for (size_t at = paginas[0].find("Total Liquido:"); at != std::string::npos;
         at = paginas[0].find("Total Liquido:", at + 1))
        ++n;
    EXPECT_EQ(n, 2u);

    // Felipe's AFP has no rate this month: nothing is stored.
    const int32_t habitat = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
    Exec("UPDATE Empleados SET idAFP=" + std::to_string(habitat) + " WHERE idEmpl=" + std::to_string(felipe));
    Exec("UPDATE Sueldos SET idAFP=" + std::to_string(habitat) + " WHERE idEmpl=" + std::to_string(felipe));
    Lista(f)->setCurrentRow(5);
    AlAbrir([](QWidget& w) {
        EXPECT_FALSE(Ctl<QPushButton>(w, "Bt_Print")->isEnabled());
        Pulsa(w, "Bt_Close");
    });
    Pulsa(f, "bt_Prt");
    EXPECT_TRUE(Marcada(f, 5));
    EXPECT_EQ(Cuenta("SELECT Count(*) as N FROM Resumen WHERE idEmpl=" + std::to_string(felipe)), 0);
}

TEST_F(FrmEmitirLiqTest, LoteEfectivoYCheques) {
    FrmEmitirLiq f;
    Selecciona(f, {0, 2});
    AlAbrir([](QWidget& w) {
        EXPECT_EQ(w.objectName(), QStringLiteral("FrmPrtNLiquid"));
        Ctl<QCheckBox>(w, "Ck_Print")->setChecked(false);
        Ctl<QCheckBox>(w, "Ck_GenPdf")->setChecked(true);
        Pulsa(w, "bt_Ok");
    });
    Sink().answers = {vbNo, vbNo, vbNo, vbNo, vbNo};
    Pulsa(f, "bt_PrtAll");
    Sink().answers.clear();
    const fs::path carpeta = Payroll().empresa.DirLiquidaciones;
    EXPECT_TRUE(fs::exists(carpeta / "202405_12345678 ALVAREZ ANA.pdf"));
    EXPECT_TRUE(fs::exists(carpeta / "202405_15222333 CASTRO CARLA.pdf"));
    EXPECT_EQ(Sink().Last(), "¿ Desea abrir la carpeta con las liquidaciones generadas ?\r\n"
                             "Total: 2, Generadas: 2, Enviadas: 0");

    std::string titulo;
    AlAbrir([&](QWidget& w) {
        titulo = Utf8(w.windowTitle());
        w.close();
    });
    Pulsa(f, "Bt_Efectivo");
    EXPECT_EQ(titulo, "Detalle Efectivo para pago de Sueldos");

    // Cheques: one dialog per selected worker with pay to collect, numbered
    // on from the first one the clerk types; a worker with net 0 gets none.
    const std::string ids = std::to_string(ana) + "," + std::to_string(bruno) + "," + std::to_string(carla);
    Exec("DELETE FROM Resumen WHERE AnoMes=" + std::to_string(kMayo) + " AND idEmpl IN (" + ids + ")");
    for (const auto& [id, liquido] : {std::pair{ana, 512'300}, std::pair{bruno, 0}, std::pair{carla, 700'000}})
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido) VALUES (" +
             std::to_string(Payroll().empresa.idEmpresa) + ", " + std::to_string(id) + ", " + std::to_string(kMayo) +
             ", " + std::to_string(liquido) + ")");
    struct Dialogo {
        int32_t numero;
        std::string nombre, ref;
        double monto;
    };
    std::vector<Dialogo> dialogos;
    int32_t respuestaPrimera = 100;
    SetAbreVentana("FrmPrtCheque.FPrint", [&](QWidget*, const ArgsVentana& a) {
        dialogos.push_back({a.id, a.texto, a.titulo, a.monto});
        return a.id == 0 ? respuestaPrimera : a.id;  // the clerk types 100 in the first
    });
    Selecciona(f, {0, 1, 2});
    Pulsa(f, "Bt_PrtCheque");
    ASSERT_EQ(dialogos.size(), 2u);
    EXPECT_EQ(dialogos[0].numero, 0);
    EXPECT_EQ(dialogos[0].monto, 512'300);
    EXPECT_NE(dialogos[0].nombre.find("ANA"), std::string::npos) << dialogos[0].nombre;
    EXPECT_EQ(dialogos[0].ref, "Sueldo mes de Mayo 2024");
    EXPECT_EQ(dialogos[1].numero, 101);
    EXPECT_EQ(dialogos[1].monto, 700'000);
    // A dialog given up ends the run.
    dialogos.clear();
    respuestaPrimera = 0;
    Pulsa(f, "Bt_PrtCheque");
    EXPECT_EQ(dialogos.size(), 1u);
    SetAbreVentana("FrmPrtCheque.FPrint", AbreVentanaArgsFn());
    Lista(f)->clearSelection();
    Pulsa(f, "bt_PrtAll");
    EXPECT_EQ(Sink().Last(), "Debe seleccionar al menos un trabajador.");
}

TEST_F(FrmEmitirLiqTest, MenuYRevisionDeDatos) {
    // The menu items and their toolbar buttons open the registered windows.
    for (const MenuDef& d : MenuTabla()) {
        const std::string n = d.nombre;
        if (n == "MP_EmitirLiq" || n == "MP_Preparar") {
            EXPECT_TRUE(HayVentana(d.destino)) << n;
        }
    }

    // Carla with an Isapre: her missing health row of the month is listed.
    Exec("UPDATE Empleados SET idIsapre=3 WHERE idEmpl=" + std::to_string(carla));
    FrmPrepararDatos f;
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(0, 0), "Detalle");
    EXPECT_EQ(grid->TextMatrix(1, 0), "Mes: Mayo de 2024");
    EXPECT_EQ(grid->TextMatrix(6, 0), "Para Diaz Gomez Daniel (Vigente) falta sueldo base en detalle de Sueldos.");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    grid->SetRow(7);
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "Para Castro Fuentes Carla falta Cotización Salud.");
    Ctl<QComboBox>(f, "cb_Mes")->setCurrentIndex(5);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(grid->TextMatrix(1, 0), "Mes: Junio de 2024");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.rfind("Revisar datos para liquidación", 0), 0u) << copiado;
    Captura(f, "FrmPrepararDatos");
}

}  // namespace
}  // namespace qsr::test
