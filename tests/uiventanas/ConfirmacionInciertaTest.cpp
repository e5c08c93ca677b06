// Every save of the program, done as the clerk does it, with the answer to
// its COMMIT lost on the way (the relay between the program and the server
// lets the COMMIT through, the server stores the save, and the answer never
// comes back): the clerk reads one box, which says that nobody knows
// whether the save was stored and how to find out, and nothing beside it
// says that it was not stored, that nothing changed, or that somebody else
// changed the data.  Where a case says so, another session sees what the
// server stored.  These are about the server alone.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpresaServicios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "costcentres/ArbolCCostos.h"
#include "costcentres/ModCCostosAdv.h"
#include "employees/ListaEmpl.h"
#include "employees/MovPersonal.h"
#include "exchange/LecturaImport.h"
#include "filings/banks/ArchivosBanco.h"
#include "filings/contracts/ContrCampos.h"
#include "hr/AdicEmpl.h"
#include "hr/RegistroRrHhDef.h"
#include "monthly/Anticipos.h"
#include "monthly/Asistencia.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "monthly/MensualFixture.h"
#include "monthly/SueldosColumnas.h"
#include "params/ListasInstituciones.h"
#include "payroll/CalcMes.h"
#include "payroll/Privilegios.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/TramosImpuesto.h"
#include "reliq/ListaReliq.h"
#include "support/TestSupport.h"
#include "support/pg/RelevoPg.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/QtMsgSink.h"
#include "ui/costcentres/FrmCCostoAdv.h"
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"
#include "ui/costcentres/FrmPartCCostos.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"
#include "ui/employees/FrmCausalFin.h"
#include "ui/employees/FrmEmpleado.h"
#include "ui/employees/FrmListaEmpl.h"
#include "ui/exchange/FrmImport.h"
#include "ui/filings/FrmContrMasiv.h"
#include "ui/filings/FrmListaCajas.h"
#include "ui/filings/FrmNomina.h"
#include "ui/filings/FrmSindicat.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmGrupoFamiliar.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"
#include "ui/params/FrmAlertas.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmCCostos.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmConfigEmpr.h"
#include "ui/params/FrmEmpresaMes.h"
#include "ui/params/FrmFestivos.h"
#include "ui/params/FrmImpuesto.h"
#include "ui/params/FrmListaInst.h"
#include "ui/params/FrmParamZonas.h"
#include "ui/params/FrmRegiones.h"
#include "ui/params/FrmValMens.h"
#include "ui/payslips/FrmEmitirLiq.h"
#include "ui/reliq/FrmReliquidaciones.h"
#include "ui/reports/FrmCertifSueldos.h"
#include "ui/reports/FrmPlantillasDocs.h"
#include "ui/reports/FrmResRemuAct.h"
#include "ui/shell/FrmCierreMes.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmFoliacion.h"
#include "ui/shell/FrmListaEmpr.h"
#include "ui/shell/FrmMantUsuario.h"
#include "ui/shell/FrmSucursales.h"
#include "ui/shell/FrmUsuarios.h"

namespace qsr::test {
namespace {

class OnServerConfirmacionIncierta;

// One save: what it needs stored first, how the clerk does it (arming the
// relay right before the click that saves), and what the server holds
// afterwards (optional).
struct CasoIncierto {
    std::string nombre;
    std::function<void(OnServerConfirmacionIncierta&)> prepara;
    std::function<void(OnServerConfirmacionIncierta&)> graba;
    std::function<void(OnServerConfirmacionIncierta&)> guardado;
};

void PrintTo(const CasoIncierto& c, std::ostream* os) { *os << c.nombre; }

// What must never stand beside the uncertain words.
const char* const kContradicen[] = {
    "no se guardó",  "No se guardó",  "No se grabaron", "no se grabó",  "No se grabó",      "no se modificó",
    "No se modificó", "no se eliminó", "No se eliminó", "quedaron sin cambios", "sigue siendo", "No se pudo",
    "no se pudo",    "Otro usuario",  "otro usuario",  "Error 3900",   "Causa:",
};

class OnServerConfirmacionIncierta : public MensualTest, public ::testing::WithParamInterface<CasoIncierto> {
public:
    static std::vector<CasoIncierto> Casos();

protected:
    void SetUp() override {
        MensualTest::SetUp();
        ASSERT_TRUE(server_) << "these cases run on the server alone";
        MesEmpresa(kMes, "Producción");
        // The program's connection goes through the relay from here on.
        relevo_ = std::make_unique<RelevoPg>(server_->Connect());
        WriteIni(CfgFile, "DataBase", "Conexion", relevo_->Connect());
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());
        Sink().Clear();
    }
    void TearDown() override {
        CloseObj(DbSession.Db);
        relevo_.reset();
        MensualTest::TearDown();
    }

    // The next COMMIT loses its answer; the boxes from here on are the
    // save's.
    void Arma() {
        desde_ = Sink().shown.size();
        relevo_->Arma();
    }
    // A value of the server's as another session reads it.
    std::string DelServidor(const std::string& sql) { return ServerValue(server_->Connect(), sql); }

    // ---- the cases, by group of windows ----
    static std::vector<CasoIncierto> CasosMensuales();
    static std::vector<CasoIncierto> CasosParametros();
    static std::vector<CasoIncierto> CasosArchivos();
    static std::vector<CasoIncierto> CasosEmpresa();
    static std::vector<CasoIncierto> CasosImportaciones();

    std::unique_ptr<RelevoPg> relevo_;
    size_t desde_ = 0;
};

std::vector<CasoIncierto> OnServerConfirmacionIncierta::Casos() {
    std::vector<CasoIncierto> todos;
    for (auto grupo : {CasosMensuales, CasosParametros, CasosArchivos, CasosEmpresa, CasosImportaciones})
        for (CasoIncierto& c : grupo()) todos.push_back(std::move(c));
    return todos;
}

// The monthly windows, employees, re-liquidations, human resources and
// cost-centre shares.

// The cell as the clerk edits it: before-edit chooses the editor (a list
// item is picked by its text), after-edit judges the value.
template <class F>
void EditaCeldaMes(F& f, int32_t r, int32_t c, const std::string& valor) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(r, c, kind);
    ASSERT_NE(kind, kEditNone) << r << "," << c;
    std::string texto = valor;
    if (kind == kEditList) {
        QComboBox* lista = g->ColList(c);
        const int i = lista->findText(QStr(valor));
        ASSERT_GE(i, 0) << valor;
        lista->setCurrentIndex(i);
        texto = Utf8(lista->currentText());
    }
    int16_t cancel = 1;
    f.Grid_AfterEdit(r, c, texto, cancel);
    ASSERT_LE(cancel, 1) << Sink().Last();
    g->SetTextMatrix(r, c, texto);
}

// The clerk types into the grid's cell: F2, the editor (a text box, or the
// text of an editable list), Enter.
void TecleaCelda(QWidget& f, int32_t fila, int32_t col, const std::string& t) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    g->SetRow(fila);
    g->SetCol(col);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->IsEditing()) << fila << "," << col;
    if (g->EditKind() == kEditCombo)
        g->ColCombo(col)->setEditText(QStr(t));
    else
        g->TextEditor()->setText(QStr(t));
    g->CommitEdit();
}

// The grid's first data row whose column col reads texto; -1 when none.
int32_t FilaCon(QWidget& f, int32_t col, const std::string& texto) {
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto) return r;
    return -1;
}

// Passes every box on to the sink it stands before, and arms the relay as
// the question holding pregunta is asked: the COMMIT cut is then the first
// one after that question, not the save before it.
class ArmaAlPreguntar : public MsgSink {
public:
    ArmaAlPreguntar(std::string pregunta, std::function<void()> arma)
        : antes_(GetMsgSink()), pregunta_(std::move(pregunta)), arma_(std::move(arma)) {
        SetMsgSink(this);
    }
    ~ArmaAlPreguntar() override { SetMsgSink(&antes_); }
    ArmaAlPreguntar(const ArmaAlPreguntar&) = delete;
    ArmaAlPreguntar& operator=(const ArmaAlPreguntar&) = delete;
    void Beep(int32_t kind) override { antes_.Beep(kind); }
    int16_t Show(const std::string& texto, int32_t estilo) override {
        if ((estilo & 7) != vbOKOnly && texto.find(pregunta_) != std::string::npos) arma_();
        return antes_.Show(texto, estilo);
    }

private:
    MsgSink& antes_;
    std::string pregunta_;
    std::function<void()> arma_;
};

std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosMensuales() {
    using T = OnServerConfirmacionIncierta;
    const auto id = [](int32_t n) { return std::to_string(n); };
    const std::string mes = std::to_string(kMes);
    // What the server holds, for a case's check.
    const auto valor = [](T& t, const std::string& sql) { return t.DelServidor(sql); };
    // A worker of the month paid by the day, for the attendance grid.
    const auto porDia = [mes, id](T& t, int32_t e) {
        t.Ficha(e, kMes, 25000);
        t.Exec("UPDATE Sueldos SET TSueldo=2, DiasMensuales=22 WHERE AnoMes=" + mes + " AND idEmpl=" + id(e));
    };
    // The cost centres NORTE with NORTE UNO and NORTE DOS under it, two levels.
    const auto centros = [](T& t) {
        IniCCostosAdv();
        t.Exec("UPDATE Empresas SET NivMaxCCostosAdv=2 WHERE IdEmpresa=" + t.Emp());
        LoadCfgCCostosAdv(Payroll());
        for (const char* c : {"'0100', 1, 'NORTE', ' '", "'0101', 2, 'NORTE UNO', 'N1'", "'0102', 2, 'NORTE DOS', 'N2'"})
            t.Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nivel, Descripcion, Nombre, Estado) VALUES (" +
                   t.Emp() + ", 0, " + c + ", 1)");
        t.Exec("UPDATE CCostosAdv SET idPadre=(SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0100') WHERE Nivel=2");
    };
    const auto centro = [](T& t, const std::string& codigo) {
        return static_cast<int32_t>(t.Num("SELECT IdCCostoAdv as N FROM CCostosAdv WHERE Codigo='" + codigo + "'"));
    };
    // The level and mask of a company without centres, as the other cases
    // expect them.
    const auto sinCentros = [] { IniCCostosAdv(); };
    return {
        {"FichaSueldo",
         [](OnServerConfirmacionIncierta& t) { t.Ficha(t.juan, kMes, 500000); },
         [](OnServerConfirmacionIncierta& t) {
             FrmFichaSueldo f(nullptr, t.juan);
             Pulsa(f, "bt_Buscar");
             Ctl<QLineEdit>(f, "Tx_SueldoBase")->setText(QStringLiteral("520.000"));
             SetDataChanged(Ctl<QLineEdit>(f, "Tx_SueldoBase"), true);
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT SueldoBase FROM Sueldos WHERE idEmpl=" + std::to_string(t.juan)),
                       "520000");
         }},
        // The month grids keep the rows as typed, still to be saved.
        {"Sueldos", [](T& t) { t.Ficha(t.juan, kMes, 500000); },
         [](T& t) {
             FrmSueldos f;
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kSuPrimeraFila, kSuEmpleado), "Pérez Soto, Juan");
             EditaCeldaMes(f, kSuPrimeraFila, kSuColac, "45000");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kSuPrimeraFila, kSuEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Colac FROM Sueldos WHERE idEmpl=" + id(t.juan)), "45000"); }},
        {"HorasDomingo",
         [mes, id](T& t) {
             t.Ficha(t.juan, kMes, 500000);
             t.Exec("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra)"
                    " VALUES (" + t.Emp() + ", " + mes + ", " + id(t.juan) + ", 5, 4, 0, 0.3, 0.5)");
         },
         [](T& t) {
             FrmDomingo f;
             EditaCeldaMes(f, kDoPrimeraFila, kDoHoras, "6");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kDoPrimeraFila, kDoEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Horas FROM HorasDomingo WHERE idEmpl=" + id(t.juan)), "6"); }},
        {"IsapreEmp",
         [mes, id](T& t) {
             for (const int32_t e : {t.juan, t.ana}) {
                 t.Ficha(e, kMes, 500000);
                 t.Exec("UPDATE Empleados SET idIsapre=2 WHERE idEmpl=" + id(e));
                 t.Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, TipoValor, AdicSalud,"
                        " monAdicSalud, NumContrato) VALUES (" + t.Emp() + ", " + mes + ", " + id(e) +
                        ", 2, 3.5, 0, 0, 0, 'F-100')");
             }
         },
         [](T& t) {
             FrmIsapreEmpl f;
             const int32_t r = FilaCon(f, kIsEmpleado, "Pérez Soto, Juan");
             ASSERT_GE(r, kIsPrimeraFila);
             EditaCeldaMes(f, r, kIsPlan, "4,5");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(r, kIsEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT ValorUF FROM IsapreEmp WHERE idEmpl=" + id(t.juan)), "4.5"); }},
        {"Asistencia",
         [mes, id, porDia](T& t) {
             porDia(t, t.juan);
             t.Exec("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (" + mes +
                    ", " + id(t.juan) + ", " + t.Emp() + ", 20, 4, 0)");
         },
         [](T& t) {
             FrmAsistencia f;
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kAsPrimeraFila, kAsEmpleado), "Pérez Soto, Juan");
             EditaCeldaMes(f, kAsPrimeraFila, kAsDiasTrab, "21");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kAsPrimeraFila, kAsEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT DiasTrab FROM AsistDiario WHERE idEmpl=" + id(t.juan)), "21");
         }},
        // The monthly entry frame (GrabaPlan), through the bonuses window.
        {"Bonos",
         [](T& t) {
             t.Ficha(t.juan, kMes, 600000);
             t.Bono(t.juan, kMes, "Producción", 10000);
         },
         [](T& t) {
             FrmBonos f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             ASSERT_EQ(g->TextMatrix(1, FrmBonos::kColDescrip), "Producción");
             TecleaCelda(f, 1, FrmBonos::kColDescrip, "Producción noche");
             ASSERT_EQ(g->TextMatrix(1, FrmBonos::kColDescrip), "Producción noche");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(g->TextMatrix(1, FrmBonos::kColEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT Descrip FROM Bonos WHERE idEmpl=" + id(t.juan)), "Producción noche");
         }},
        {"BonoAjuste", [](T& t) { t.Ficha(t.juan, kMes, 1000000); },
         [](T& t) {
             FrmCalcBonoAjuste f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             const int32_t r = g->FixedRows();
             EditaCeldaMes(f, r, FrmCalcBonoAjuste::kColEmpleado, "Pérez Soto, Juan");
             EditaCeldaMes(f, r, FrmCalcBonoAjuste::kColTipo, "Sueldo");
             TecleaCelda(f, r, FrmCalcBonoAjuste::kColEsperado, "1200000");
             // Saved without calculating: the expected net pay alone.
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT LiquidoEsp FROM Sueldos WHERE idEmpl=" + id(t.juan)), "1200000");
         }},
        // The month run: nothing is said of payslips stored or not; the
        // selected row stays selected and marked as not generated.
        {"CalculoDelMes",
         [mes, id](T& t) {
             t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + mes +
                    ", 37000, 65000, 460000, 343000)");
             t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + id(t.idAfp) + ", " +
                    mes + ", 0.0058, 0.0058, 0.0149)");
             UpdImpuestos(kMes, 65000);
             t.Exec("UPDATE AnoMesEmpr SET Seguro=1, PorcSeguro=0.0093 WHERE AnoMes=" + mes + " AND idEmpresa=" +
                    t.Emp());
             t.Ficha(t.juan, kMes, 1000000);
             t.Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                    mes + ", " + id(t.juan) + ", " + t.Emp() + ", 1, 0, 0, 2)");
         },
         [](T& t) {
             FrmEmitirLiq f;
             auto* lista = Ctl<QListWidget>(f, "Ls_Empl");
             int fila = -1;
             for (int i = 0; i < lista->count(); ++i)
                 if (Utf8(lista->item(i)->text()).find("Pérez Soto, Juan") != std::string::npos) fila = i;
             ASSERT_GE(fila, 0);
             lista->clearSelection();
             lista->item(fila)->setSelected(true);
             const std::string antes = Utf8(lista->item(fila)->text());
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "Bt_GenLiq");
             EXPECT_TRUE(lista->item(fila)->isSelected());
             EXPECT_EQ(Utf8(lista->item(fila)->text()), antes);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT count(*) FROM Resumen WHERE idEmpl=" + id(t.juan)), "1"); }},
        // The employee record, and the contract movements registered after it.
        {"Empleado", nullptr,
         [](T& t) {
             FrmEmpleado f(nullptr, FrmEmpleado::kEditar, t.juan);
             Ctl<QLineEdit>(f, "Tx_Cargo")->setText(QStringLiteral("Gerente"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
             EXPECT_EQ(f.Resultado(), 2);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Cargo FROM Empleados WHERE idEmpl=" + id(t.juan)), "Gerente"); }},
        {"ContratoNuevoParaPrevired", nullptr,
         [](T& t) {
             FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
             Ctl<QLineEdit>(f, "tx_Rut")->setText(QStr(FmtRut(11111111)));
             QTest::keyClicks(Ctl<QLineEdit>(f, "tx_Nombre"), "Eva");
             Ctl<QLineEdit>(f, "tx_ApPaterno")->setText(QStringLiteral("Rojas"));
             Ctl<QLineEdit>(f, "tx_ApMaterno")->setText(QStringLiteral("Mora"));
             Ctl<QLineEdit>(f, "Tx_Cargo")->setText(QStringLiteral("Cajera"));
             CbSelData(Ctl<QComboBox>(f, "Cb_Sexo"), 1);
             TxSetDate(Ctl<QLineEdit>(f, "Tx_FNacim"), DaysFromCivil(1990, 3, 4));
             TxSetDate(Ctl<QLineEdit>(f, "tx_FIngreso"), DaysFromCivil(2024, 5, 2));
             CbSelData(Ctl<QComboBox>(f, "cb_AFP"), t.idAfp);
             CbSelData(Ctl<QComboBox>(f, "cb_Isapre"), 1);
             CbSelData(Ctl<QComboBox>(f, "Cb_SegCes"), 1);
             Sink().answers = {vbYes};
             const ArmaAlPreguntar arma("registrar el contrato para Previred", [&t] { t.Arma(); });
             Pulsa(f, "bt_Aceptar");
         },
         [valor](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM MovPersonal m JOIN Empleados e ON e.idEmpl=m.idEmpl"
                                " WHERE e.Rut='11111111' AND m.TipoMov=1"),
                       "1");
         }},
        {"CambioAIndefinidoParaPrevired",
         [id](T& t) {
             t.Exec("UPDATE Empleados SET Indefinido=0, FTermino=" + std::to_string(DaysFromCivil(2024, 5, 31)) +
                    " WHERE idEmpl=" + id(t.juan));
         },
         [](T& t) {
             FrmEmpleado f(nullptr, FrmEmpleado::kEditar, t.juan);
             CbSelData(Ctl<QComboBox>(f, "Cb_TPlazo"), 1);
             Sink().answers = {vbYes, vbYes};  // the recalculation, then Previred
             const ArmaAlPreguntar arma("registrar el cambio de contrato para Previred", [&t] { t.Arma(); });
             Pulsa(f, "bt_Aceptar");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM MovPersonal WHERE TipoMov=8 AND idEmpl=" + id(t.juan)), "1");
         }},
        {"CausalTermino",
         [id](T& t) {
             const auto fin = static_cast<int32_t>(DaysFromCivil(2024, 5, 31));
             t.Exec("UPDATE Empleados SET FTermino=" + std::to_string(fin) + " WHERE idEmpl=" + id(t.juan));
             ASSERT_GT(RegMovPersonal(Payroll(), t.juan, kMovRetiro, fin, fin), 0);
         },
         [](T& t) {
             FrmCausalFin f(nullptr, kMes, t.juan);
             const int32_t r = Ctl<FEd3Grid>(f, "Grid")->FixedRows();
             EditaCeldaMes(f, r, FrmCausalFin::kColTermino, "31 May 2024");
             EditaCeldaMes(f, r, FrmCausalFin::kColArticulo, "Art. 161 Inciso Primero");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_EQ(f.Resultado(), 2);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT CodArtic FROM CausaFiniq WHERE idEmpl=" + id(t.juan)), "18"); }},
        // The employee list: a deletion, and the repair of the RUTs stored
        // with a dash as the list opens.
        {"EliminaEmpleado", nullptr,
         [id](T& t) {
             FrmListaEmpl f;
             const int32_t r = FilaCon(f, kLeId, id(t.ana));
             ASSERT_GT(r, 0);
             Ctl<FlexGrid>(f, "Grid")->SetRow(r);
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Del");
             EXPECT_GT(Ctl<FlexGrid>(f, "Grid")->RowHeight(r), 0);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT count(*) FROM Empleados WHERE idEmpl=" + id(t.ana)), "0"); }},
        {"RutConGuion", [id](T& t) { t.Exec("UPDATE Empleados SET Rut='9.876.543-3' WHERE idEmpl=" + id(t.ana)); },
         [](T& t) {
             t.Arma();
             FrmListaEmpl f;
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Rut FROM Empleados WHERE idEmpl=" + id(t.ana)), "9876543"); }},
        // The re-liquidations' grid.
        {"Reliquidaciones",
         [mes, id](T& t) {
             t.Ficha(t.juan, kMes, 1000000);
             t.Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib,"
                    " Descrip) VALUES (" + id(t.juan) + ", " + t.Emp() + ", " + mes + ", 202403, 202404, 200000, 1,"
                    " 'Reajuste')");
         },
         [](T& t) {
             FrmReliquidaciones f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             ASSERT_EQ(g->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste");
             EditaCeldaMes(f, kFilaDatosReliq, kRqDescrip, "Reajuste IPC");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(g->TextMatrix(kFilaDatosReliq, kRqEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT Descrip FROM Reliquidacion WHERE IdEmpl=" + id(t.juan)), "Reajuste IPC");
         }},
        // The re-liquidations' calculation, after a save with nothing to store.
        {"CalculoReliquidacion",
         [id](T& t) {
             const std::string afp = id(t.idAfp);
             for (const int32_t m : {202403, 202404, kMes}) {
                 const std::string am = id(m);
                 t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + am +
                        ", 37000, 65000, 460000, 343000)");
                 t.Exec("DELETE FROM AnoMesEmpr WHERE AnoMes=" + am + " AND idEmpresa=" + t.Emp());
                 t.Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS)"
                        " VALUES (" + t.Emp() + ", " + am + ", 1, 0.0093, 0, 0, 2)");
                 t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + afp + ", " + am +
                        ", 0.0058, 0.0058, 0.0149)");
                 UpdImpuestos(m, 65000);
                 t.Ficha(t.juan, m, 1000000);
                 t.Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                        am + ", " + id(t.juan) + ", " + t.Emp() + ", 1, 0, 0, 2)");
             }
             for (const int32_t m : {202403, 202404}) {
                 RegLiquidacion liq;
                 liq.idEmpl = t.juan;
                 liq.AnoMes = m;
                 ASSERT_TRUE(CalcYGrabaLiq(Payroll(), liq, "Emitir")) << Sink().Last();
             }
             t.Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib,"
                    " Descrip) VALUES (" + id(t.juan) + ", " + t.Emp() + ", " + id(kMes) + ", 202403, 202404, 200000, 1,"
                    " 'Reajuste')");
         },
         [](T& t) {
             FrmReliquidaciones f;
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste");
             Sink().answers = {vbYes};  // saved before it is calculated
             t.Arma();
             Pulsa(f, "bt_Calc");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM DetReliq WHERE idEmpl=" + id(t.juan)), "2");
         }},
        // Human resources: a grid of one row per employee, and a register.
        {"AdicionalesRrHh",
         [id](T& t) {
             t.Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil, NroCalzado, Alergico, PersonalDestacado)"
                    " VALUES (" + id(t.juan) + ", " + t.Emp() + ", 1, 40, 0, 0)");
         },
         [](T& t) {
             FrmAdicEmpl f(nullptr, 0);
             f.show();
             const int32_t r = FilaCon(f, kAdicNombre, "Pérez Soto, Juan");
             ASSERT_GT(r, 0);
             TecleaCelda(f, r, kAdicCalzado, "42");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT NroCalzado FROM RH_AdicEmpl WHERE IdEmpl=" + id(t.juan)), "42");
         }},
        {"GrupoFamiliar",
         [id](T& t) {
             t.Exec("INSERT INTO RH_GrupoFamiliar (IdEmpl, IdEmpresa, RUTCarga, NombreCarga, FechaNacimiento, Sexo,"
                    " FechaInicio, RegistroCaja) VALUES (" + id(t.juan) + ", " + t.Emp() + ", '11111111', 'Carga', " +
                    std::to_string(DaysFromCivil(2015, 1, 2)) + ", 0, " + std::to_string(DaysFromCivil(2015, 2, 1)) +
                    ", 1)");
         },
         [](T& t) {
             FrmGrupoFamiliar f(nullptr, 0);
             f.show();
             const int32_t r = FilaCon(f, kRegNombre, "Pérez Soto, Juan");
             ASSERT_GT(r, 0);
             TecleaCelda(f, r, fam::Nombre, "Carga Dos");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT NombreCarga FROM RH_GrupoFamiliar WHERE IdEmpl=" + id(t.juan)), "Carga Dos");
         }},
        // Cost centres: the shares, a new centre, a deletion, a move and the
        // maximum level.
        {"ParticipacionesCCostos",
         [mes, id, centros, centro](T& t) {
             centros(t);
             for (const auto& [c, p] : {std::pair{"0101", "60"}, std::pair{"0102", "40"}})
                 t.Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES (" +
                        t.Emp() + ", " + mes + ", " + id(t.juan) + ", " + id(centro(t, c)) + ", " + p + ")");
         },
         [sinCentros](T& t) {
             {
                 FrmPartCCostos f;
                 f.show();
                 ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, 1), "Pérez Soto, Juan");
                 TecleaCelda(f, 1, FrmPartCCostos::ColGrupo(0) + 3, "50");
                 TecleaCelda(f, 1, FrmPartCCostos::ColGrupo(1) + 3, "50");
                 t.Arma();
                 Pulsa(f, "bt_Aceptar");
                 EXPECT_NE(f.result(), QDialog::Accepted);
             }
             sinCentros();
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM EmplCCostosAdv WHERE Porcentaje=50 AND IdEmpl=" + id(t.juan)),
                       "2");
         }},
        {"NuevoCCosto", centros,
         [sinCentros](T& t) {
             {
                 RegCCostoAdv r;
                 r.Codigo = "*";
                 r.Nivel = 1;
                 FrmCCostoAdv e(nullptr, 1, r);
                 ASSERT_EQ(Utf8(Ctl<QLineEdit>(e, "Tx_Codigo")->text()), "02-00");
                 Ctl<QLineEdit>(e, "Tx_Descripcion")->setText(QStringLiteral("SUR"));
                 t.Arma();
                 Pulsa(e, "bt_Ok");
                 EXPECT_EQ(e.Resultado(), 2);
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT Descripcion FROM CCostosAdv WHERE Codigo='0200'"), "SUR"); }},
        {"EliminaCCosto", centros,
         [sinCentros](T& t) {
             {
                 FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
                 QStandardItem* raiz = f.modelo->item(0);
                 ASSERT_NE(raiz, nullptr);
                 ASSERT_EQ(raiz->rowCount(), 1);
                 f.Selecciona(raiz->child(0));
                 Sink().answers = {vbYes};
                 t.Arma();
                 Pulsa(f, "Bt_Del");
                 EXPECT_EQ(raiz->rowCount(), 1);
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT count(*) FROM CCostosAdv WHERE Codigo LIKE '01%'"), "0"); }},
        {"MueveCCosto", centros,
         [sinCentros](T& t) {
             {
                 FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
                 QStandardItem* norte = f.modelo->item(0)->child(0);
                 ASSERT_NE(norte, nullptr);
                 f.Expande(norte);
                 ASSERT_EQ(norte->rowCount(), 2);
                 f.Selecciona(norte->child(0));
                 t.Arma();
                 Pulsa(f, "Bt_BajarCCosto");
                 EXPECT_EQ(Utf8(norte->child(0)->text()), "[N1] NORTE UNO");
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT Codigo FROM CCostosAdv WHERE Nombre='N1'"), "0102"); }},
        {"NivelMaximoCCostos", centros,
         [sinCentros](T& t) {
             {
                 FrmNivMaxCCostosAdv n;
                 Ctl<QLineEdit>(n, "Tx_NivMax")->setText("3");
                 t.Arma();
                 Pulsa(n, "bt_Ok");
                 EXPECT_NE(n.result(), QDialog::Accepted);
                 // The session's level is what the company's row holds now.
                 EXPECT_EQ(CCAdv().NivMaxCCAdv, 3);
             }
             sinCentros();
         },
         [valor](T& t) {
             EXPECT_EQ(valor(t, "SELECT NivMaxCCostosAdv FROM Empresas WHERE IdEmpresa=" + t.Emp()), "3");
         }},
    };
}

// The parameters, company data, users, templates and the other lists.

// The clerk types into a grid cell as the window lets him: its before-edit
// opens the cell (a list editor set to the item of the data given), its
// after-edit takes or refuses the text.  False when the cell did not open or
// the text was refused.
template <class F>
bool TecleaCelda(F& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    int32_t kind = kEditNone;
    f.Grid_BeforeEdit(r, c, kind);
    if (kind == kEditNone) return false;
    std::string texto = valor;
    if (kind == kEditList) {
        CbSelData(g->ColList(c), dato);
        texto = Utf8(g->ColList(c)->currentText());
    }
    if constexpr (requires(int16_t& cancel) { f.Grid_AfterEdit(r, c, texto, cancel); }) {
        int16_t cancel = 1;
        f.Grid_AfterEdit(r, c, texto, cancel);
        if (cancel > 1) return false;
    } else {
        f.Grid_AfterEdit(r, c, texto);
    }
    g->SetTextMatrix(r, c, texto);
    return true;
}

// The first data row of the grid whose first cell is empty.
int32_t PrimeraLibre(const QWidget& f) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (TrimBlanks(g->TextMatrix(r, 0)).empty()) return r;
    return -1;
}

// The data row of the grid whose column holds the text.
int32_t FilaCon(const QWidget& f, int32_t col, const std::string& texto) {
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto) return r;
    return -1;
}

int32_t DiaDe(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosParametros() {
    using T = OnServerConfirmacionIncierta;
    const auto emp = [](T& t) { return t.Emp(); };
    const auto marcado = std::make_shared<int32_t>(0);
    // May's legal values, and no family-allowance brackets.
    const auto valoresMayo = [](T& t) {
        t.Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(kMes));
        t.Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes));
        t.Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (" +
               std::to_string(kMes) + ", 37438.91, " + std::to_string(DiaDe(2024, 5, 31)) +
               ", 65443, 460000, 343249, 1.002)");
    };
    return {
        {"Sucursales",
         [emp](T& t) {
             t.Exec("DELETE FROM Sucursales WHERE idEmpresa=" + emp(t));
             t.Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
                    "VALUES (" + emp(t) + ", 'Centro', 13123, '00123-004', 'AB-12', 1, 1)");
         },
         [](T& t) {
             FrmSucursales f;
             const int32_t r = FilaCon(f, FrmSucursales::kColNombre, "Centro");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(TecleaCelda(f, r, FrmSucursales::kColNombre, "Centro Norte"));
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Sucursal FROM Sucursales WHERE idEmpresa=" + emp(t)), "Centro Norte");
         }},
        {"Cajas", nullptr,
         [](T& t) {
             FrmListaCajas f;
             const int32_t r = FilaCon(f, FrmListaCajas::kColCaja, "Los Andes");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(TecleaCelda(f, r, FrmListaCajas::kColCaja, "Los Andes Norte"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Cajas WHERE Caja='Los Andes Norte'"), "1"); }},
        {"Alertas", nullptr,
         [](T& t) {
             FrmAlertas f;
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(TecleaCelda(f, r, FrmAlertas::kColNombre, "", 0));
             ASSERT_TRUE(TecleaCelda(f, r, FrmAlertas::kColMensaje, "Revisar bonos"));
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Mensaje FROM Alertas WHERE idEmpresa=" + emp(t)), "Revisar bonos");
         }},
        {"CentrosCosto", nullptr,
         [](T& t) {
             FrmCCostos f;
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(TecleaCelda(f, r, FrmCCostos::kColCodigo, "ADM"));
             ASSERT_TRUE(TecleaCelda(f, r, FrmCCostos::kColDescrip, "Administración"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Descrip FROM CCostos WHERE CCosto='ADM' AND idEmpresa=" + emp(t)),
                       "Administración");
         }},
        {"Comunas", nullptr,
         [](T& t) {
             FrmRegiones f;
             Ctl<QComboBox>(f, "cb_Provinc")->setCurrentIndex(1);
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(TecleaCelda(f, r, FrmRegiones::kColNombre, "Villa Nueva"));
             ASSERT_TRUE(TecleaCelda(f, r, FrmRegiones::kColCod, "99001"));
             t.Arma();
             Pulsa(f, "bt_Save");
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT Comuna FROM Comunas WHERE CodComuna=99001"), "Villa Nueva"); }},
        {"ListaBancos", nullptr,
         [](T& t) {
             FrmListaInst f(nullptr, *BuscaLista("FrmListaBancos"));
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(TecleaCelda(f, r, 0, "Banco del Sur"));
             ASSERT_TRUE(TecleaCelda(f, r, 1, "12345"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) {
             const DefLista& d = *BuscaLista("FrmListaBancos");
             EXPECT_EQ(t.DelServidor(std::string("SELECT count(*) FROM ") + d.tabla + " WHERE " + d.columnas[0].campo +
                                     "='Banco del Sur'"),
                       "1");
         }},
        // The session's options are those the server stored, as the next
        // opening reads them.
        {"OpcionesEmpresa", [](T&) { ASSERT_TRUE(LoadEmpConfig()); },
         [](T& t) {
             FrmConfigEmpr f;
             Ctl<QLineEdit>(f, "Tx_PieLiq")->setText(QStringLiteral("Recibido conforme"));
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Valor FROM Param WHERE Tipo='CONFIG' AND Codigo=2 AND idEmpresa=" + emp(t)),
                       "Recibido conforme");
             EXPECT_EQ(EmpConfig.PieLiq, "Recibido conforme");
         }},
        // The session reads the month's parameters again where it next
        // needs them.
        {"ParametrosMes", nullptr,
         [](T& t) {
             FrmEmpresaMes f;
             Ctl<QLineEdit>(f, "Tx_PorcSeg")->setText(QStringLiteral("0,95"));
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT round(PorcSeguro * 10000) FROM AnoMesEmpr WHERE AnoMes=" +
                                     std::to_string(kMes) + " AND idEmpresa=" + emp(t)),
                       "95");
             EXPECT_NE(Payroll().gMesEmpr.idEmpresa, EmpresaActual.idEmpresa);
         }},
        {"Festivos", nullptr,
         [marcado](T& t) {
             FrmFestivos f;
             // The first Monday of the month shown, marked as a holiday.
             FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
             int32_t r = g->FixedRows();
             while (r < g->Rows() && TrimBlanks(g->TextMatrix(r, 1)).empty()) ++r;
             ASSERT_LT(r, g->Rows());
             *marcado = DiaDe(CbGetData(Ctl<QComboBox>(f, "cb_Ano"), 0), CbGetData(Ctl<QComboBox>(f, "cb_Mes"), 0),
                              std::atoi(g->TextMatrix(r, 1).c_str()));
             g->SetRow(r);
             g->SetCol(1);
             f.Grid_DblClick();
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [marcado](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Festivos WHERE Fecha=" + std::to_string(*marcado)), "1");
         }},
        {"FestivosCopiados",
         [](T& t) { t.Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(DiaDe(2023, 9, 18)) + ")"); },
         [](T& t) {
             FrmFestivos f;
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "Bt_CopiarAnoAnt");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Festivos WHERE Fecha=" +
                                     std::to_string(DiaDe(2024, 9, 18))),
                       "1");
         }},
        {"FestivosDescargados", nullptr,
         [](T& t) {
             const auto antes = ServiciosEmpresa().GetFeriados;
             ServiciosEmpresa().GetFeriados = [](std::vector<int32_t>& v, int32_t ano, int32_t, bool) {
                 v = {DiaDe(ano, 1, 1), DiaDe(ano, 12, 25)};
                 return 2;
             };
             FrmFestivos f;
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Obtener");
             ServiciosEmpresa().GetFeriados = antes;
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Festivos WHERE Fecha=" +
                                     std::to_string(DiaDe(2024, 12, 25))),
                       "1");
         }},
        {"TramosAsigFam",
         [](T& t) {
             t.Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes));
             const int32_t tramos[4][3] = {{20328, 0, 539328}, {12475, 539328, 787746}, {3942, 787746, 1228614},
                                           {0, 1228614, 999999999}};
             for (int n = 0; n < 4; ++n)
                 t.Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (" +
                        std::to_string(kMes) + ", " + std::to_string(n + 1) + ", " + std::to_string(tramos[n][0]) +
                        ", " + std::to_string(tramos[n][1]) + ", " + std::to_string(tramos[n][2]) + ", 1)");
         },
         [](T& t) {
             FrmAsigFam f;
             ASSERT_TRUE(TecleaCelda(f, 2, FrmAsigFam::kColMonto, "13000"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Monto FROM TramosAsigFam WHERE NumTramo=2 AND AnoMes=" +
                                     std::to_string(kMes)),
                       "13000");
         }},
        // Without the brackets of the sites the clerk takes the estimate.
        {"TramosAsigFamObtenidos", [valoresMayo](T& t) { valoresMayo(t); },
         [](T& t) {
             FrmAsigFam f;
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Update");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes)), "4");
         }},
        {"ValoresMensuales", [valoresMayo](T& t) { valoresMayo(t); },
         [](T& t) {
             FrmValMens f;
             ASSERT_TRUE(TecleaCelda(f, 5, FrmValMens::kColUTM, "66000"));
             Sink().answers = {vbNo, vbNo};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT round(ValorUTM) FROM UF WHERE AnoMes=" + std::to_string(kMes)), "66000");
         }},
        {"ComisionesAfp",
         [](T& t) {
             t.Exec("DELETE FROM ComisAFP WHERE AnoMes=" + std::to_string(kMes));
             t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" +
                    std::to_string(t.idAfp) + ", " + std::to_string(kMes) + ", 0.0058, 0.0058, 0.0149)");
         },
         [](T& t) {
             FrmComiAFP f;
             ASSERT_TRUE(TecleaCelda(f, 1, FrmComiAFP::kColComision, "1,5"));
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT round(Comision * 1000) FROM ComisAFP WHERE AnoMes=" +
                                     std::to_string(kMes) + " AND IdAFP=" + std::to_string(t.idAfp)),
                       "15");
         }},
        {"ParamZonas",
         [](T& t) {
             t.Exec("INSERT INTO Zonas (Zona) VALUES ('Arica')");
             t.Exec("INSERT INTO ParamZonas (IdZona, AnoMes, Porc, Tope) SELECT idZona, " + std::to_string(kMes) +
                    ", 0.5, 400000 FROM Zonas WHERE Zona='Arica'");
         },
         [](T& t) {
             FrmParamZonas f;
             const int32_t r = FilaCon(f, FrmParamZonas::kColZona, "Arica");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(TecleaCelda(f, r, FrmParamZonas::kColPorc, "40"));
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT round(Porc * 100) FROM ParamZonas WHERE AnoMes=" + std::to_string(kMes)),
                       "40");
         }},
        {"TablaImpuesto", [valoresMayo](T& t) { valoresMayo(t); },
         [](T& t) {
             FrmImpuesto f;
             t.Arma();
             Pulsa(f, "Bt_Upd");
         },
         [](T& t) {
             EXPECT_NE(t.DelServidor("SELECT count(*) FROM Impuestos WHERE AnoMes=" + std::to_string(kMes)), "0");
         }},
        // The session's counters are those the server stored: its next
        // save makes no row twice.
        {"Folios", nullptr,
         [](T& t) {
             FrmFoliacion f;
             f.Tx_UltImpreso->setText(QStringLiteral("8"));
             TxSetDate(f.Tx_FUltImpreso, DiaDe(2024, 5, 2));
             t.Arma();
             f.Bt_Ok_Click();
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT UltImpreso FROM Timbraje WHERE idEmpresa=" + emp(t)), "8");
             EXPECT_EQ(Payroll().folios.Estado, 1);
             EXPECT_EQ(Payroll().folios.UltImpreso, 8);
         }},
        // The open company takes its data as the server stored them.
        {"DatosEmpresa", nullptr,
         [](T& t) {
             FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
             Ctl<QLineEdit>(f, "Tx_Razon")->setText(QStringLiteral("Comercial Andes SpA"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT RazonSoc FROM Empresas WHERE idEmpresa=" + emp(t)), "Comercial Andes SpA");
             EXPECT_EQ(EmpresaActual.RazonSoc, "Comercial Andes SpA");
         }},
        {"EmpresaNueva", nullptr,
         [](T& t) {
             FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
             Ctl<QLineEdit>(f, "tx_Rut")->setText(QStringLiteral("77111222-6"));
             Ctl<QLineEdit>(f, "Tx_Razon")->setText(QStringLiteral("Repuestos del Sur Ltda."));
             Ctl<QLineEdit>(f, "Tx_Giro")->setText(QStringLiteral("Venta de repuestos"));
             Ctl<QLineEdit>(f, "Tx_Dir")->setText(QStringLiteral("Av. Providencia"));
             Ctl<QLineEdit>(f, "tx_DirNro")->setText(QStringLiteral("1234"));
             CbSelData(Ctl<QComboBox>(f, "cb_Region"), 13);
             CbSelData(Ctl<QComboBox>(f, "cb_Provinc"), 131);
             CbSelData(Ctl<QComboBox>(f, "Cb_Comuna"), 13123);
             CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2024);
             CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 5);
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Empresas WHERE Rut='77111222'"), "1"); }},
        {"UsuarioNuevo", nullptr,
         [](T& t) {
             FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
             f.Tx_Usuario->setText(QStringLiteral("anamaria"));
             f.Tx_Clave1->setText(QStringLiteral("Abc123"));
             f.Tx_Clave2->setText(QStringLiteral("Abc123"));
             t.Arma();
             f.bt_OK->click();
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Usuarios WHERE Nombre='anamaria'"), "1"); }},
        // The logged-in user changes his own privileges: his session takes
        // those the server stored.
        {"UsuarioPropio",
         [](T& t) {
             t.Exec("INSERT INTO Usuarios (Nombre, Clave, idPerfil, Privilegios, FiltroEmpresa) VALUES ('jose', NULL, "
                    "0, " + std::to_string(PrivReportes) + ", 0)");
         },
         [](T& t) {
             const int32_t id = static_cast<int32_t>(t.Num("SELECT IdUsuario as N FROM Usuarios WHERE Nombre='jose'"));
             FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
             const int32_t i = CbFindData(f.Ls_Priv, PrivPrevired);
             ASSERT_GE(i, 0);
             f.Ls_Priv->item(i)->setCheckState(Qt::Checked);
             const std::string antes = SesionUsuario.Nombre;
             SesionUsuario.Nombre = "jose";
             t.Arma();
             f.bt_OK->click();
             SesionUsuario.Nombre = antes;
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Privilegios FROM Usuarios WHERE Nombre='jose'"),
                       std::to_string(PrivReportes | PrivPrevired));
             EXPECT_EQ(SesionUsuario.Privilegios, PrivReportes | PrivPrevired);
         }},
        {"UsuarioEliminado",
         [](T& t) {
             t.Exec("INSERT INTO Usuarios (Nombre, Clave, idPerfil, Privilegios, FiltroEmpresa) VALUES ('pedro', NULL, "
                    "0, 0, 0)");
         },
         [](T& t) {
             FrmUsuarios u;
             int32_t i = 0;
             while (i < u.Ls_Usuario->count() && Utf8(u.Ls_Usuario->item(i)->text()) != "pedro") ++i;
             ASSERT_LT(i, u.Ls_Usuario->count());
             u.Ls_Usuario->setCurrentRow(i);
             u.Ls_Usuario->item(i)->setSelected(true);
             Sink().answers = {vbYes};
             t.Arma();
             u.bt_Del->click();
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Usuarios WHERE Nombre='pedro'"), "0"); }},
        {"PlantillasDoc",
         [](T& t) {
             const std::string carpeta = CarpetaPlantillas(Payroll(), false);
             std::filesystem::create_directories(carpeta);
             WriteFileBytes(std::filesystem::path(carpeta) / "contrato.RTF", "{\\rtf1}");
             t.Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato', 'contrato.RTF', 1)");
         },
         [](T& t) {
             FrmPlantillasDocs f(nullptr, false);
             const int32_t r = FilaCon(f, 0, "Contrato");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(TecleaCelda(f, r, 0, "Contrato Indefinido"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM TipoDoc WHERE Nombre='Contrato Indefinido'"), "1");
         }},
        {"Sindicatos", nullptr,
         [](T& t) {
             FrmSindicat f;
             FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
             const auto escribe = [g](int32_t r, int32_t c, const char* texto) {
                 g->SetRow(r);
                 g->SetCol(c);
                 ASSERT_TRUE(g->StartEdit(QString::fromUtf8(texto))) << c;
                 g->TextEditor()->setText(QString::fromUtf8(texto));
                 g->CommitEdit();
             };
             escribe(1, 1, "9876543-3");
             escribe(1, 2, "SINDICATO UNO");
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Sindicato FROM Sindicatos WHERE idEmpresa=" + emp(t)), "SINDICATO UNO");
         }},
        {"ContratosMasivos",
         [](T& t) {
             t.Exec("UPDATE Empleados SET FIngreso=" + std::to_string(DiaDe(2024, 5, 2)) +
                    " WHERE idEmpl=" + std::to_string(t.juan));
         },
         [](T& t) {
             FrmContrMasiv f;
             FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
             int32_t r = g->FixedRows();
             while (r < g->Rows() && g->TextMatrix(r, kContrColEmpl) != std::to_string(t.juan)) ++r;
             ASSERT_LT(r, g->Rows());
             g->SetRow(r);
             g->SetCol(62);
             ASSERT_TRUE(g->StartEdit(QStringLiteral("45")));
             g->TextEditor()->setText(QStringLiteral("45"));
             g->CommitEdit();
             t.Arma();
             Pulsa(f, "bt_Save");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT DurJorn FROM ContrMasiv WHERE idEmpl=" + std::to_string(t.juan)), "45");
         }},
        {"NumeroCertificado",
         [](T& t) {
             // The year the window shows first: the working month's.
             t.Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202401 AND 202412");
             for (int32_t m = 1; m <= 12; ++m)
                 t.Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202400 + m) +
                        ", 37000, 1.01)");
             t.Sueldo(t.juan, 202401);
             t.Resumen(t.juan, 202401);
         },
         [](T& t) {
             SetClipboardWriter([](const std::string&) {});
             FrmCertifSueldos f;
             ASSERT_EQ(f.IdEmplCert(), t.juan);
             t.Arma();
             Pulsa(f, "Bt_CopyExcel");
             SetClipboardWriter(nullptr);
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT NumCertif FROM CertifEmpl WHERE idEmpresa=" + emp(t)), "1");
         }},
    };
}

// The files whose data are stored with them (DJ 1887, bank files).  The
// file written with the data that may be stored stays, and the box says so
// with what it carries: the bank's file number, taken before the save and
// written in the file, lets the clerk tell that file from the next one.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosArchivos() {
    // What each file held once written, for the check of the server.
    static std::string dj, banco;
    return {
        {"DJ1887",
         [](OnServerConfirmacionIncierta& t) {
             // Juan's January 2024, with every month of the year's UF and
             // factor: the window opens on 2024 and may export it.
             t.Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202401 AND 202412");
             for (int32_t m = 1; m <= 12; ++m)
                 t.Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202400 + m) +
                        ", 37000, 1)");
             t.Ficha(t.juan, 202401, 1000000);
             t.Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotTribut, TotNoTribut, ImponPrev, "
                    "AFP, Isapre, SegCes, Impto, BImponImpUnic, Liquido, FVersion) VALUES (" +
                    t.Emp() + ", " + std::to_string(t.juan) +
                    ", 202401, 1000000, 1000000, 0, 1000000, 110000, 70000, 6000, 10000, 814000, 804000, 45000)");
         },
         [](OnServerConfirmacionIncierta& t) {
             FrmResRemuAct f;
             Pulsa(f, "bt_Buscar");
             ASSERT_TRUE(Ctl<QPushButton>(f, "bt_Export")->isEnabled());
             TempDir dir;
             const std::string ruta = (dir / "dj.csv").string();
             ScriptedFileChooser elige;
             elige.answers = {ruta};
             SetFileChooser(&elige);
             Sink().answers = {vbYes};
             t.Arma();
             Ctl<QPushButton>(f, "bt_Export")->click();
             SetFileChooser(nullptr);
             // The file stays, with the number it gives Juan.
             dj = ReadFileBytes(ruta);
             EXPECT_EQ(dj.rfind("12345678;5;", 0), 0u) << dj;
             EXPECT_NE(Sink().Last().find("El archivo " + ruta +
                                          " quedó escrito con los números de certificado que se estaban grabando."),
                       std::string::npos)
                 << Sink().Last();
         },
         [](OnServerConfirmacionIncierta& t) {
             const std::string n = t.DelServidor("SELECT NumCertif FROM CertifEmpl WHERE idEmpl=" +
                                                 std::to_string(t.juan) + " AND Ano=2024");
             EXPECT_EQ(n, "1");
             EXPECT_NE(dj.find(";" + n + ";"), std::string::npos) << dj;
         }},
        {"ArchivoBancoDeChile",
         [](OnServerConfirmacionIncierta& t) {
             // Juan paid into an account of a bank of the list with its
             // code; the company's agreement number row as an opening makes
             // it.
             const std::string banco = t.DelServidor("SELECT max(idBanco) FROM Bancos WHERE CodSBIF=1");
             t.Exec("UPDATE Empleados SET idBanco=" + banco + ", TipoCta=1, NroCta='123-456' WHERE idEmpl=" +
                    std::to_string(t.juan));
             t.Ficha(t.juan, kMes, 500000);
             t.Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Liquido, idCCosto) VALUES (" + t.Emp() + ", " +
                    std::to_string(t.juan) + ", " + std::to_string(kMes) + ", 450000, 0)");
             t.Exec("INSERT INTO Param (idEmpresa, Tipo, Codigo) VALUES (" + t.Emp() + ", 'CONVBCO', 0)");
         },
         [](OnServerConfirmacionIncierta& t) {
             FrmNomina f(nullptr, true);
             CbSelData(Ctl<QComboBox>(f, "cb_XBanco"), kFmtBancoChile);
             Ctl<QLineEdit>(f, "tx_Convenio")->setText(QStringLiteral("7"));
             TempDir dir;
             const std::string ruta = (dir / "BChile.txt").string();
             ScriptedFileChooser elige;
             elige.answers = {ruta};
             SetFileChooser(&elige);
             t.Arma();
             Pulsa(f, "bt_Export");
             SetFileChooser(nullptr);
             // The file stays with its number, which the box names.
             banco = ReadFileBytes(ruta);
             ASSERT_GE(banco.size(), 20u);
             const std::string numero = banco.substr(15, 5);
             EXPECT_NE(Sink().Last().find("El archivo " + ruta + " quedó escrito con el número de archivo " +
                                          numero + " y el número de convenio 7."),
                       std::string::npos)
                 << Sink().Last();
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Codigo FROM Param WHERE idEmpresa=" + t.Emp() + " AND Tipo='CONVBCO'"),
                       "7");
             // The number in the file is the one the server gave it.
             const std::string n = t.DelServidor("SELECT max(idNomina) FROM NominasBco");
             ASSERT_FALSE(n.empty());
             EXPECT_EQ(banco.substr(15, 5), std::string(5 - std::min<size_t>(5, n.size()), '0') + n);
         }},
    };
}

// The month close and the company deletion.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosEmpresa() {
    return {
        // The session then works on the month the server holds: the next.
        {"CierreMes", {},
         [](OnServerConfirmacionIncierta& t) {
             Sink().answers = {vbYes};
             t.Arma();
             MP_CierreMes_Click(nullptr);
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=" + t.Emp() +
                                     " AND AnoMes=" + std::to_string(kMes)),
                       "1");
             EXPECT_EQ(EmpresaActual.AnoMes, AnoMesAdd(kMes, 1));
         }},
        // The list then shows what the server holds: the company gone.
        {"EliminaEmpresa", {},
         [](OnServerConfirmacionIncierta& t) {
             FrmListaEmpr f(nullptr, FrmListaEmpr::kBorrar);
             const auto fila = [&f, &t] {
                 for (int i = 0; i < f.ls_Empresas->count(); ++i)
                     if (std::to_string(f.ls_Empresas->item(i)->data(Qt::UserRole).toInt()) == t.Emp()) return i;
                 return -1;
             };
             ASSERT_GE(fila(), 0);
             f.ls_Empresas->setCurrentRow(fila());
             Sink().answers = {vbYes, vbYes};
             t.Arma();
             Pulsa(f, "bt_Del");
             EXPECT_EQ(fila(), -1);
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Empresas WHERE idEmpresa=" + t.Emp()), "0");
         }},
    };
}

// The imports.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosImportaciones() {
    // The kind's file of the month in the company's import folder.
    static const auto archivo = [](const std::string& tipo, const std::string& linea) {
        const std::filesystem::path ruta = ArchivoImport(Payroll(), tipo, kMes);
        std::filesystem::create_directories(ruta.parent_path());
        std::ofstream(ruta, std::ios::binary) << linea << "\r\n";
    };
    // "Importar" with that kind ticked for the month; arma runs before the
    // click.
    static const auto importa = [](const char* caja, const std::function<void()>& arma) {
        FrmImport f;
        CbSelData(Ctl<QComboBox>(f, "cb_Ano"), kMes / 100);
        CbSelData(Ctl<QComboBox>(f, "cb_Mes"), kMes % 100);
        Ctl<QCheckBox>(f, caja)->setChecked(true);
        arma();
        Pulsa(f, "Bt_Import");
    };
    return {
        // The month's advances from their file, none there before.
        {"ImportacionDelMes",
         [](OnServerConfirmacionIncierta&) { archivo("Anticipos", "12345678-5\tAnticipo\t50000\t10"); },
         [](OnServerConfirmacionIncierta& t) { importa("Ck_Anticipos", [&] { t.Arma(); }); },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT Monto FROM Anticipos WHERE idEmpl=" + std::to_string(t.juan)), "50000");
         }},
        // The month's salaries replaced: "Ya hay 1 registros ..." answered Yes.
        {"ImportacionConReemplazo",
         [](OnServerConfirmacionIncierta& t) {
             t.Ficha(t.juan, kMes, 500000);
             archivo("Sueldos", "12345678-5\t\t1\t600000");
         },
         [](OnServerConfirmacionIncierta& t) {
             importa("Ck_Sueldos", [&] {
                 t.Arma();
                 Sink().answers = {vbYes};
             });
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) || ' ' || max(SueldoBase) FROM Sueldos WHERE idEmpl=" +
                                     std::to_string(t.juan)),
                       "1 600000");
         }},
    };
}

TEST_P(OnServerConfirmacionIncierta, UnaSolaCajaConLasPalabrasDeLoIncierto) {
    const CasoIncierto& c = GetParam();
    if (c.prepara) c.prepara(*this);
    Sink().Clear();
    c.graba(*this);
    ASSERT_EQ(relevo_->Cortes(), 1) << "the save sent no COMMIT after the relay was armed";
    // The notices after the click (a question the save asks first is not
    // one of them).
    std::vector<std::string> cajas;
    for (size_t i = desde_; i < Sink().shown.size(); ++i)
        if ((Sink().shown[i].style & 7) == vbOKOnly) cajas.push_back(Sink().shown[i].text);
    ASSERT_EQ(cajas.size(), 1u) << (cajas.empty() ? std::string("no box") : cajas.front() + "\n---\n" + cajas.back());
    const std::string& caja = cajas.front();
    EXPECT_NE(caja.find(kNoSeSabeSiQuedoGrabado), std::string::npos) << caja;
    EXPECT_EQ(caja.find(kNoSeSabeSiQuedoGrabado), caja.rfind(kNoSeSabeSiQuedoGrabado)) << caja;
    for (const char* falso : kContradicen) EXPECT_EQ(caja.find(falso), std::string::npos) << falso << " en: " << caja;
    if (c.guardado) c.guardado(*this);
    if (std::getenv("QSR_MUESTRA_CAJAS")) std::cout << c.nombre << ":\n" << caja << "\n";
    // The program's own box, drawn for review when asked for (QSR_CAPTURAS
    // names a folder).
    if (const char* capturas = std::getenv("QSR_CAPTURAS")) {
        int32_t estilo = vbOKOnly;
        for (size_t i = desde_; i < Sink().shown.size(); ++i)
            if (Sink().shown[i].text == caja) estilo = Sink().shown[i].style;
        std::unique_ptr<QMessageBox> m(MakeMsgBox(caja, estilo));
        m->show();
        QTest::qWait(20);
        m->grab().save(QString::fromLocal8Bit(capturas) + QStringLiteral("/incierta-") + QStr(c.nombre) +
                       QStringLiteral(".png"));
    }
}

INSTANTIATE_TEST_SUITE_P(OnServer, OnServerConfirmacionIncierta,
                         ::testing::ValuesIn(OnServerConfirmacionIncierta::Casos()),
                         [](const ::testing::TestParamInfo<CasoIncierto>& i) { return i.param.nombre; });

}  // namespace
}  // namespace qsr::test
