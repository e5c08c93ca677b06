// The cases of the parameters, company data, users, templates and the other
// lists (ConfirmacionIncierta.h).
#include "uiventanas/ConfirmacionIncierta.h"

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ComDb.h"
#include "app/EmpConfig.h"
#include "app/EmpresaServicios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "filings/contracts/ContrCampos.h"
#include "net/xdata/ConvenioXData.h"
#include "params/ListasInstituciones.h"
#include "payroll/Privilegios.h"
#include "payroll/TramosImpuesto.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/QtMsgSink.h"
#include "ui/filings/FrmContrMasiv.h"
#include "ui/filings/FrmListaCajas.h"
#include "ui/filings/FrmSindicat.h"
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
#include "ui/reports/FrmCertifSueldos.h"
#include "ui/reports/FrmPlantillasDocs.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmFoliacion.h"
#include "ui/shell/FrmMantUsuario.h"
#include "ui/shell/FrmSucursales.h"
#include "ui/shell/FrmUsuarios.h"
#include "uiparams/EdicionPrueba.h"

namespace qsr::test {

namespace {

// The first data row of the grid whose first cell is empty.
int32_t PrimeraLibre(const QWidget& f) {
    // Scans only data rows, from FixedRows up to Rows; a first cell holding only blanks counts as
    // free, and -1 comes back when every data row's first cell has text.
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (TrimBlanks(g->TextMatrix(r, 0)).empty()) return r;
    return -1;
}

// The data row of the grid whose column holds the text.
int32_t FilaCon(const QWidget& f, int32_t col, const std::string& texto) {
    // Compares the cell text exactly, with no trimming, and returns the first matching data row,
    // or -1 when no row matches.
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto) return r;
    return -1;
}

// Converts a calendar date to the day count from DaysFromCivil, narrowed to 32 bits; every date
// written to or compared in the tables below goes through it, so setup rows and checks use the
// same day numbers.
int32_t DiaDe(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

}  // namespace

std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosParametros() {
    using T = OnServerConfirmacionIncierta;
    // Yields the company id as text ready to splice into SQL; cases whose queries filter by
    // company capture it by value.
    const auto emp = [](T& t) { return t.Emp(); };
    // Shared by the Festivos action and its check, since the marked day is known only after the
    // window has filled its grid; the shared pointer keeps the value alive after this function
    // returns, because the lambdas are copied into the returned list.
    const auto marcado = std::make_shared<int32_t>(0);
    // May's legal values, and no family-allowance brackets.
    const auto valoresMayo = [](T& t) {
        // Clearing the month's UF row first leaves exactly one row for kMes once the insert runs,
        // whatever earlier cases stored.
        t.Exec("DELETE FROM UF WHERE AnoMes=" + std::to_string(kMes));
        // With the month's brackets gone, TramosAsigFamObtenidos can count exactly what its update
        // writes, and nothing left over.
        t.Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes));
        t.Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (" +
               std::to_string(kMes) + ", 37438.91, " + std::to_string(DiaDe(2024, 5, 31)) +
               ", 65443, 460000, 343249, 1.002)");
    };
    // Each case holds a name, an optional setup (nullptr when none), the action on the window and
    // the check against the server; every action edits first and calls Arma only just before the
    // save is triggered, so Arma comes after the window has loaded.
    return {
        {"Sucursales",
         [emp](T& t) {
             // Removing the company's branches first leaves a single row, so the check's SELECT
             // returns just the renamed one.
             t.Exec("DELETE FROM Sucursales WHERE idEmpresa=" + emp(t));
             t.Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
                    "VALUES (" + emp(t) + ", 'Centro', 13123, '00123-004', 'AB-12', 1, 1)");
         },
         [](T& t) {
             FrmSucursales f;
             const int32_t r = FilaCon(f, FrmSucursales::kColNombre, "Centro");
             // Rejects both -1 (not found) and row 0.
             ASSERT_GT(r, 0);
             ASSERT_TRUE(Edita(f, r, FrmSucursales::kColNombre, "Centro Norte"));
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Sucursal FROM Sucursales WHERE idEmpresa=" + emp(t)), "Centro Norte");
         }},
        {"Cajas", nullptr,
         [](T& t) {
             FrmListaCajas f;
             // No setup here: the case needs a "Los Andes" row already listed, and the assert
             // stops it when there is none.
             const int32_t r = FilaCon(f, FrmListaCajas::kColCaja, "Los Andes");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(Edita(f, r, FrmListaCajas::kColCaja, "Los Andes Norte"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Cajas WHERE Caja='Los Andes Norte'"), "1"); }},
        {"Alertas", nullptr,
         [](T& t) {
             FrmAlertas f;
             // The first free row is where the new alert goes; the check then reads the company's
             // single Mensaje value.
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(Edita(f, r, FrmAlertas::kColNombre, "", 0));
             ASSERT_TRUE(Edita(f, r, FrmAlertas::kColMensaje, "Revisar bonos"));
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
             ASSERT_TRUE(Edita(f, r, FrmCCostos::kColCodigo, "ADM"));
             ASSERT_TRUE(Edita(f, r, FrmCCostos::kColDescrip, "Administración"));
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
             // Chooses the second entry of the province box before the grid is scanned, so the
             // free row is looked for in the grid as it stands after that choice.
             Ctl<QComboBox>(f, "cb_Provinc")->setCurrentIndex(1);
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(Edita(f, r, FrmRegiones::kColNombre, "Villa Nueva"));
             // This code is the key the check queries with.
             ASSERT_TRUE(Edita(f, r, FrmRegiones::kColCod, "99001"));
             t.Arma();
             Pulsa(f, "bt_Save");
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT Comuna FROM Comunas WHERE CodComuna=99001"), "Villa Nueva"); }},
        {"ListaBancos", nullptr,
         [](T& t) {
             // The window is built from the list definition found under this name; the check looks
             // up the same definition, so its table and first column's field follow the definition
             // and not a fixed table name.
             FrmListaInst f(nullptr, *BuscaLista("FrmListaBancos"));
             const int32_t r = PrimeraLibre(f);
             ASSERT_TRUE(Edita(f, r, 0, "Banco del Sur"));
             ASSERT_TRUE(Edita(f, r, 1, "12345"));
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
             // The setup loaded the stored options first, so the window starts from what the
             // server holds and only the payslip footer changes.
             FrmConfigEmpr f;
             Ctl<QLineEdit>(f, "Tx_PieLiq")->setText(QStringLiteral("Recibido conforme"));
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT Valor FROM Param WHERE Tipo='CONFIG' AND Codigo=2 AND idEmpresa=" + emp(t)),
                       "Recibido conforme");
             // Besides the stored Param row (Tipo CONFIG, Codigo 2), the in-memory option must
             // hold the new footer too.
             EXPECT_EQ(EmpConfig.PieLiq, "Recibido conforme");
         }},
        // The session reads the month's parameters again where it next
        // needs them.
        {"ParametrosMes", nullptr,
         [](T& t) {
             FrmEmpresaMes f;
             // A decimal comma as typed by the user; it is stored as a fraction of one, so 0,95
             // becomes 0.0095, and the check's round(PorcSeguro * 10000) gives 95.
             Ctl<QLineEdit>(f, "Tx_PorcSeg")->setText(QStringLiteral("0,95"));
             // Queues one Yes for the single question the save asks.
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT round(PorcSeguro * 10000) FROM AnoMesEmpr WHERE AnoMes=" +
                                     std::to_string(kMes) + " AND idEmpresa=" + emp(t)),
                       "95");
             // The cached month record must no longer carry the current company's id.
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
             // Selecting the cell and double-clicking it marks the day; the save then writes it.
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
             // The one queued Yes answers the copy's confirmation.
             Pulsa(f, "Bt_CopiarAnoAnt");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Festivos WHERE Fecha=" +
                                     std::to_string(DiaDe(2024, 9, 18))),
                       "1");
         }},
        {"FestivosDescargados", nullptr,
         [](T& t) {
             // The current downloader is kept so it can be put back once the click has run.
             const auto antes = ServiciosEmpresa().GetFeriados;
             // The stub fills the list with 1 January and 25 December of the year asked and
             // returns the count, 2; the check looks only for 25 December 2024.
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
             // Each row holds the amount, the income from and the income to; each upper bound
             // equals the next bracket's lower bound, and the last bracket reaches 999999999.
             const int32_t tramos[4][3] = {{20328, 0, 539328}, {12475, 539328, 787746}, {3942, 787746, 1228614},
                                           {0, 1228614, 999999999}};
             for (int n = 0; n < 4; ++n)
                 t.Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (" +
                        std::to_string(kMes) + ", " + std::to_string(n + 1) + ", " + std::to_string(tramos[n][0]) +
                        ", " + std::to_string(tramos[n][1]) + ", " + std::to_string(tramos[n][2]) + ", 1)");
         },
         [](T& t) {
             FrmAsigFam f;
             // The check expects this grid row 2 to be bracket number 2, whose amount goes from
             // 12475 to 13000.
             ASSERT_TRUE(Edita(f, 2, FrmAsigFam::kColMonto, "13000"));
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
             // The setup left the month with no brackets, so the four rows the check counts can
             // only come from this update.
             Pulsa(f, "bt_Update");
         },
         [](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT count(*) FROM TramosAsigFam WHERE AnoMes=" + std::to_string(kMes)), "4");
         }},
        {"ValoresMensuales", [valoresMayo](T& t) { valoresMayo(t); },
         [](T& t) {
             FrmValMens f;
             // Grid row 5 is edited in the UTM column; the check expects the month's ValorUTM to
             // change from 65443 to 66000.
             ASSERT_TRUE(Edita(f, 5, FrmValMens::kColUTM, "66000"));
             // Two No answers are queued for the two questions this save asks.
             Sink().answers = {vbNo, vbNo};
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](T& t) {
             // The value is rounded before comparing, so a stored real number matches the plain
             // text "66000".
             EXPECT_EQ(t.DelServidor("SELECT round(ValorUTM) FROM UF WHERE AnoMes=" + std::to_string(kMes)), "66000");
         }},
        {"ComisionesAfp",
         [](T& t) {
             // Clearing the month's commissions leaves only the row for t.idAfp, which the grid's
             // first row should show.
             t.Exec("DELETE FROM ComisAFP WHERE AnoMes=" + std::to_string(kMes));
             t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" +
                    std::to_string(t.idAfp) + ", " + std::to_string(kMes) + ", 0.0058, 0.0058, 0.0149)");
         },
         [](T& t) {
             FrmComiAFP f;
             // "1,5" is a percentage with a decimal comma; stored as 0.015, the check's
             // round(Comision * 1000) gives 15.
             ASSERT_TRUE(Edita(f, 1, FrmComiAFP::kColComision, "1,5"));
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
             // Inserts from a SELECT so the parameter row takes whatever idZona the new zone
             // received.
             t.Exec("INSERT INTO ParamZonas (IdZona, AnoMes, Porc, Tope) SELECT idZona, " + std::to_string(kMes) +
                    ", 0.5, 400000 FROM Zonas WHERE Zona='Arica'");
         },
         [](T& t) {
             FrmParamZonas f;
             const int32_t r = FilaCon(f, FrmParamZonas::kColZona, "Arica");
             ASSERT_GT(r, 0);
             // 40 percent stored as 0.4; the check's round(Porc * 100) gives 40, up from the 50
             // set above.
             ASSERT_TRUE(Edita(f, r, FrmParamZonas::kColPorc, "40"));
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
             // The setup put the month's UF and UTM values in place; the check asks only that some
             // tax rows exist for kMes after the update.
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
             // Fields are set through the window's members and the handler is called directly,
             // without going through Pulsa.
             f.Tx_UltImpreso->setText(QStringLiteral("8"));
             TxSetDate(f.Tx_FUltImpreso, DiaDe(2024, 5, 2));
             t.Arma();
             f.Bt_Ok_Click();
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT UltImpreso FROM Timbraje WHERE idEmpresa=" + emp(t)), "8");
             // The session's folio record must match what was saved: state 1 and last printed
             // number 8.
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
             // The open company's record in memory must carry the new business name as well as the
             // stored row.
             EXPECT_EQ(EmpresaActual.RazonSoc, "Comercial Andes SpA");
         }},
        // The agreement number the portal gives, stored by one statement run
        // alone once the company's data are saved: the open company takes
        // the number its row holds.
        {"ConvenioXData", [emp](T& t) { t.Exec("UPDATE Empresas SET xdtConvenio=' ' WHERE idEmpresa=" + emp(t)); },
         [](T& t) {
             // With the in-memory agreement cleared, the check can only pass if the number is
             // taken back from the saved row.
             EmpresaActual.xdtConvenio.clear();
             ServiciosEmpresaRecord& svc = ServiciosEmpresa();
             // The whole services record is copied so every stub below can be undone at once after
             // the click.
             const ServiciosEmpresaRecord antes = svc;
             const auto aviso = EjecutaAvisoXData();
             // The stub hands back "CNV777" and returns 0.
             svc.xdtGetConv = [](std::string& convenio, bool) -> int16_t {
                 convenio = "CNV777";
                 return 0;
             };
             svc.AvisoXData = [](const std::string& o, const std::string& c) { return AvisoXData(o, c); };
             // The runner is replaced by one that ignores the function it receives, so the XData
             // notice is never run.
             EjecutaAvisoXData() = [](const std::function<void()>&) {};
             {
                 FrmEmpresa f(nullptr, FrmEmpresa::kEditar);
                 Ctl<QLineEdit>(f, "Tx_Dir")->setText(QStringLiteral("Av. Providencia"));
                 Ctl<QLineEdit>(f, "Tx_email")->setText(QStringLiteral("contacto@andes.cl"));
                 Ctl<QLineEdit>(f, "Tx_RutRep")->setText(QStringLiteral("12.345.678-5"));
                 Ctl<QLineEdit>(f, "Tx_NomRep")->setText(QStringLiteral("Juan Pérez"));
                 Sink().answers = {vbYes};
                 // Arma runs with the EscrituraSuelta cut only when the window asks the question
                 // beginning with this text, so it covers the single write that follows the answer
                 // and not the earlier save.
                 const ArmaAlPreguntar arma("Desea guardarlo en los datos de la empresa",
                                            [&t] { t.Arma(RelevoPg::Corte::EscrituraSuelta); });
                 Pulsa(f, "bt_GetConvenio");
             }
             // Done after the braces close, so the window and the question hook are destroyed
             // before the stubs are removed.
             svc = antes;
             EjecutaAvisoXData() = aviso;
         },
         [emp](T& t) {
             EXPECT_EQ(t.DelServidor("SELECT xdtConvenio FROM Empresas WHERE idEmpresa=" + emp(t)), "CNV777");
             EXPECT_EQ(EmpresaActual.xdtConvenio, "CNV777");
         }},
        {"EmpresaNueva", nullptr,
         [](T& t) {
             FrmEmpresa f(nullptr, FrmEmpresa::kNueva);
             // The RUT is typed with its check digit; the check looks for the stored Rut without
             // it, as 77111222.
             Ctl<QLineEdit>(f, "tx_Rut")->setText(QStringLiteral("77111222-6"));
             Ctl<QLineEdit>(f, "Tx_Razon")->setText(QStringLiteral("Repuestos del Sur Ltda."));
             Ctl<QLineEdit>(f, "Tx_Giro")->setText(QStringLiteral("Venta de repuestos"));
             Ctl<QLineEdit>(f, "Tx_Dir")->setText(QStringLiteral("Av. Providencia"));
             Ctl<QLineEdit>(f, "tx_DirNro")->setText(QStringLiteral("1234"));
             // Region, province and commune are chosen by the data each combo entry holds; 13123
             // is the commune code the Sucursales setup also uses.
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
             // The -1 id goes with kNuevo, since no user row exists yet.
             FrmMantUsuario f(nullptr, FrmMantUsuario::kNuevo, -1);
             f.Tx_Usuario->setText(QStringLiteral("anamaria"));
             f.Tx_Clave1->setText(QStringLiteral("Abc123"));
             // Both password boxes hold the same text, as the new user needs a matching
             // confirmation.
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
             // Reads the id of the user just inserted, so the window opens on that row.
             const int32_t id = static_cast<int32_t>(t.Num("SELECT IdUsuario as N FROM Usuarios WHERE Nombre='jose'"));
             FrmMantUsuario f(nullptr, FrmMantUsuario::kEditar, id);
             // Finds the list entry whose data is PrivPrevired; the assert stops the case when it
             // is missing.
             const int32_t i = CbFindData(f.Ls_Priv, PrivPrevired);
             ASSERT_GE(i, 0);
             f.Ls_Priv->item(i)->setCheckState(Qt::Checked);
             const std::string antes = SesionUsuario.Nombre;
             // Naming the session user "jose" makes the edited user the logged-in one; the old
             // name is put back after the click.
             SesionUsuario.Nombre = "jose";
             t.Arma();
             f.bt_OK->click();
             SesionUsuario.Nombre = antes;
         },
         [](T& t) {
             // The stored value is the bitwise OR of the privilege jose had and the one checked,
             // and the session must hold the same mask.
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
             // Both the current row and the selection are set before deleting.
             u.Ls_Usuario->item(i)->setSelected(true);
             // The queued Yes confirms the deletion.
             Sink().answers = {vbYes};
             t.Arma();
             u.bt_Del->click();
         },
         [](T& t) { EXPECT_EQ(t.DelServidor("SELECT count(*) FROM Usuarios WHERE Nombre='pedro'"), "0"); }},
        {"PlantillasDoc",
         [](T& t) {
             const std::string carpeta = CarpetaPlantillas(Payroll(), false);
             // Creating the folder and a minimal RTF file under the name the TipoDoc row stores
             // lets the window find the template file; create_directories does nothing when the
             // folder already exists.
             std::filesystem::create_directories(carpeta);
             WriteFileBytes(std::filesystem::path(carpeta) / "contrato.RTF", "{\\rtf1}");
             t.Exec("INSERT INTO TipoDoc (Nombre, FileRTF, TipoDocRTF) VALUES ('Contrato', 'contrato.RTF', 1)");
         },
         [](T& t) {
             FrmPlantillasDocs f(nullptr, false);
             const int32_t r = FilaCon(f, 0, "Contrato");
             ASSERT_GT(r, 0);
             ASSERT_TRUE(Edita(f, r, 0, "Contrato Indefinido"));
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
             // Writes one cell: selects it, opens the editor, sets the text and commits; the
             // column is streamed with a failed assert.
             const auto escribe = [g](int32_t r, int32_t c, const char* texto) {
                 g->SetRow(r);
                 g->SetCol(c);
                 ASSERT_TRUE(g->StartEdit(QString::fromUtf8(texto))) << c;
                 g->TextEditor()->setText(QString::fromUtf8(texto));
                 g->CommitEdit();
             };
             // Row 1 gets the union's RUT in column 1 and its name in column 2; the check reads
             // the name back.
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
             // Moves juan's start date to 2 May 2024.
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
             // The check expects the value typed in column 62 to be stored as DurJorn.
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
             // A salary and a summary for January give juan a payroll row in the year the window
             // opens on.
             t.Sueldo(t.juan, 202401);
             t.Resumen(t.juan, 202401);
         },
         [](T& t) {
             // The clipboard writer is replaced by one that drops the text, and reset to nullptr
             // after the click.
             SetClipboardWriter([](const std::string&) {});
             FrmCertifSueldos f;
             // The certificate must be for juan before anything is armed; the check then expects
             // the company's number to be 1.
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

}  // namespace qsr::test
