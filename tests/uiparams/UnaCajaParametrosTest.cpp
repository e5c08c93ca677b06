// One failure of a save, one box, in every window of the company and legal
// parameters that writes back the rows it loaded: each saved as a clerk
// saves it while a statement of the save fails (the check of the rows the
// window loaded, or a write): the connection lost, the server not
// answering, another clerk's save holding the rows, a write the database
// refuses.  The clerk reads one box, the window's, that says nothing was
// saved and names the cause once, never the database's box beside it; the
// stored value stays as it was and the window stays open.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VentanaParams.h"
#include "app/EmpConfig.h"
#include "common/Msg.h"
#include "params/ListasInstituciones.h"
#include "support/db/WriteFaults.h"
#include "ui/FlexGrid.h"
#include "ui/filings/FrmListaCajas.h"
#include "ui/params/FrmAlertas.h"
#include "ui/params/FrmAsigFam.h"
#include "ui/params/FrmCCostos.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmConfigEmpr.h"
#include "ui/params/FrmEmpresaMes.h"
#include "ui/params/FrmFestivos.h"
#include "ui/params/FrmListaInst.h"
#include "ui/params/FrmParamZonas.h"
#include "ui/params/FrmRegiones.h"
#include "ui/params/FrmValMens.h"
#include "ui/shell/FrmSucursales.h"

namespace qsr::test {
namespace {

// How a statement of the save fails.
enum class Corte {
    Perdida,       // the server ends the session's connection as the statement goes
    SinRespuesta,  // the server's process stops answering: the wait ends at its time-out
    OtroGraba,     // another clerk's save, still open, holds the rows
    Rechazada,     // the database refuses the write (either engine)
};

// Where in the save it fails.
enum class Donde { Comprobacion, Escritura };

struct CasoCorte {
    const char* nombre;
    Corte corte;
    Donde donde;
    const char* causa;  // the cause's words, once in the box
    // The server's, where they are other: it tells a refusal in the
    // program's words, its own text going to the log.
    const char* causaServidor = nullptr;
};

const CasoCorte kCortes[] = {
    {"conexión perdida al comprobar", Corte::Perdida, Donde::Comprobacion,
     "Se perdió la conexión con el servidor de datos"},
    {"servidor sin respuesta al comprobar", Corte::SinRespuesta, Donde::Comprobacion,
     "no respondió dentro de 2 segundos"},
    {"otro usuario graba las filas", Corte::OtroGraba, Donde::Comprobacion, "Otro usuario está grabando esos datos"},
    {"conexión perdida al escribir", Corte::Perdida, Donde::Escritura,
     "Se perdió la conexión con el servidor de datos"},
    {"escritura rechazada", Corte::Rechazada, Donde::Escritura, "falla inyectada",
     "Error del servidor de base de datos"},
};

class UnaCajaParametrosTest;

// A window and the save the clerk does in it.
struct VentanaGuardada {
    const char* nombre;
    const char* tabla;       // the table the window loaded and writes back
    const char* escritura;   // how the save's statement that writes it begins
    const char* operacion;   // that statement's kind, for the refused write
    const char* toca;        // another clerk's statement over the same rows
    const char* noGrabado;   // how the window's box begins
    std::function<std::string(UnaCajaParametrosTest&)> guardado;  // what the save would change, as stored
    std::function<void(UnaCajaParametrosTest&)> prepara;
    // Opens the window and makes the clerk's change; the button that saves.
    std::function<std::unique_ptr<QDialog>(UnaCajaParametrosTest&)> abre;
    const char* boton;
};

void PrintTo(const VentanaGuardada& v, std::ostream* os) { *os << v.nombre; }

size_t VecesEn(const std::string& texto, const std::string& parte) {
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + parte.size())) ++n;
    return n;
}

// The clerk types into a grid cell as the window lets him: its before-edit
// opens the cell (a list editor set to the item of the data given), its
// after-edit takes or refuses the text.
template <class F>
bool Teclea(F& f, int32_t r, int32_t c, const std::string& valor, int32_t dato = 0) {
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

// The grid's data row whose column holds the text; -1 when none.
int32_t FilaCon(const QWidget& f, int32_t col, const std::string& texto) {
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (TrimBlanks(g->TextMatrix(r, col)) == texto) return r;
    return -1;
}

// Makes the statement of the save fail as the case says; put back when it
// goes.  On the server the session's own connection has a statement
// time-out of 1 second (the wait is given up after 2).
class Cortador {
public:
    Cortador(const ServerDb* servidor, const CasoCorte& c, const VentanaGuardada& v)
        : servidor_(servidor), caso_(c), ventana_(v) {
        if (caso_.corte == Corte::Rechazada) {
            RefuseWrites(DbSession.Db, Falla(), ventana_.tabla, ventana_.operacion, "", "falla inyectada");
            return;
        }
        pid_ = static_cast<pid_t>(LeeNumero("SELECT pg_backend_pid() as N", "N"));
        SetSqlTrace([this](const std::string& sql) {
            if (!hecho_ && EsDondeCorta(sql)) Corta();
        });
    }
    ~Cortador() {
        SetSqlTrace({});
        if (pid_ > 0) ::kill(pid_, SIGCONT);
        if (otra_) {
            otra_->Rollback();
            otra_->Close();
        }
        if (caso_.corte == Corte::Rechazada) DropRefusal(DbSession.Db, Falla(), ventana_.tabla);
    }
    Cortador(const Cortador&) = delete;
    Cortador& operator=(const Cortador&) = delete;
    bool Hecho() const { return hecho_ || caso_.corte == Corte::Rechazada; }

private:
    std::string Falla() const { return std::string("falla_") + ventana_.tabla; }
    bool EsDondeCorta(const std::string& sql) const {
        if (caso_.donde == Donde::Escritura) return sql.rfind(ventana_.escritura, 0) == 0;
        // The guard's check reads the loaded rows by their keys, locking them.
        return sql.rfind(std::string("SELECT * FROM ") + ventana_.tabla + " WHERE", 0) == 0 &&
               sql.find("FOR UPDATE") != std::string::npos;
    }
    void Corta() {
        hecho_ = true;
        const std::string pid = std::to_string(pid_);
        if (caso_.corte == Corte::SinRespuesta) {
            ::kill(pid_, SIGSTOP);
        } else if (caso_.corte == Corte::Perdida) {
            ServerExec(servidor_->Connect(), {"SELECT pg_terminate_backend(" + pid + ")"});
            const std::string vivo = "SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid;
            for (int i = 0; i < 100 && ServerValue(servidor_->Connect(), vivo) != "0"; ++i) ::usleep(50000);
        } else {
            DbOpenOptions opt;
            opt.connect = servidor_->Connect();
            otra_ = OpenDatabase("", opt);
            otra_->BeginTrans();
            otra_->Execute(ventana_.toca, {});
        }
    }

    const ServerDb* servidor_;
    CasoCorte caso_;
    const VentanaGuardada& ventana_;
    pid_t pid_ = 0;
    bool hecho_ = false;
    DbRef otra_;
};

// The session's connection on the server with a statement time-out, for the
// window's save to wait on (see Cortador); put back at the end.
class ConPlazo {
public:
    explicit ConPlazo(const ServerDb* servidor) {
        if (!servidor) return;
        DbOpenOptions opt;
        opt.connect = servidor->Connect() + " options='-c statement_timeout=1s'";
        antes_ = DbSession.Db;
        DbSession.Db = OpenDatabase("", opt);
    }
    ~ConPlazo() {
        if (!antes_) return;
        DbSession.Db->Close();
        DbSession.Db = antes_;
    }
    ConPlazo(const ConPlazo&) = delete;
    ConPlazo& operator=(const ConPlazo&) = delete;

private:
    DbRef antes_;
};

constexpr int32_t kMes = 202202;  // the company's working month

class UnaCajaParametrosTest : public EmpresaParamsTest, public ::testing::WithParamInterface<VentanaGuardada> {
public:
    static std::vector<VentanaGuardada> Ventanas();

    void SetUp() override {
        EmpresaParamsTest::SetUp();
        fechaDb_ = Payroll().FechaDb;
        // The holidays window opens on the month of the database's date.
        Payroll().FechaDb = Dia(2022, 2, 15);
        ASSERT_TRUE(LoadEmpConfig());
    }
    void TearDown() override {
        Payroll().FechaDb = fechaDb_;
        EmpresaParamsTest::TearDown();
    }

    std::string Id() const { return IdTxt(); }
    std::string Valor(const std::string& sql) { return Text(sql); }

private:
    int32_t fechaDb_ = 0;
};

// The boxes shown since desde that are not questions.
std::vector<std::string> Avisos(size_t desde) {
    std::vector<std::string> v;
    for (size_t i = desde; i < Sink().shown.size(); ++i)
        if ((Sink().shown[i].style & 7) == vbOKOnly) v.push_back(Sink().shown[i].text);
    return v;
}

std::vector<VentanaGuardada> UnaCajaParametrosTest::Ventanas() {
    using T = UnaCajaParametrosTest;
    const std::string mes = std::to_string(kMes);
    return {
        {"Sucursales", "Sucursales", "UPDATE Sucursales SET", "UPDATE", "UPDATE Sucursales SET Sucursal=Sucursal",
         "No se pudieron grabar las sucursales; no se guardó ningún cambio.",
         [](T& t) { return t.Valor("SELECT Sucursal FROM Sucursales WHERE idEmpresa=" + t.Id()); },
         [](T& t) {
             t.Exec("DELETE FROM Sucursales WHERE idEmpresa=" + t.Id());
             t.Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) "
                    "VALUES (" + t.Id() + ", 'Centro', 13123, '00123-004', 'AB-12', 1, 1)");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmSucursales>();
             const int32_t r = FilaCon(*f, FrmSucursales::kColNombre, "Centro");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmSucursales::kColNombre, "Centro Norte"));
             return f;
         },
         "bt_Ok"},
        {"CentrosCosto", "CCostos", "UPDATE CCostos SET", "UPDATE", "UPDATE CCostos SET Descrip=Descrip",
         "No se pudieron grabar los centros de costo; no se guardó ningún cambio.",
         [](T& t) { return t.Valor("SELECT Descrip FROM CCostos WHERE idEmpresa=" + t.Id()); },
         [](T& t) {
             t.Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + t.Id() +
                    ", 'ADM', 'Administración', 1)");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmCCostos>();
             const int32_t r = FilaCon(*f, FrmCCostos::kColCodigo, "ADM");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmCCostos::kColDescrip, "Administración central"));
             return f;
         },
         "bt_Aceptar"},
        {"Alertas", "Alertas", "UPDATE Alertas SET", "UPDATE", "UPDATE Alertas SET Mensaje=Mensaje",
         "No se pudieron grabar las alertas; no se guardó ningún cambio.",
         [](T& t) { return t.Valor("SELECT Mensaje FROM Alertas WHERE idEmpresa=" + t.Id()); },
         [mes](T& t) {
             t.Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + t.Id() + ", " + mes +
                    ", 0, 'Revisar bonos')");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmAlertas>();
             const int32_t r = FilaCon(*f, FrmAlertas::kColMensaje, "Revisar bonos");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmAlertas::kColMensaje, "Revisar anticipos"));
             return f;
         },
         "bt_Ok"},
        {"Comunas", "Comunas", "UPDATE Comunas SET", "UPDATE", "UPDATE Comunas SET Comuna=Comuna",
         "No se pudieron grabar los cambios; no se guardó ninguno.",
         [](T& t) { return t.Valor("SELECT Comuna FROM Comunas WHERE CodComuna=13123"); },
         nullptr,
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmRegiones>();
             CbSelData(Ctl<QComboBox>(*f, "cb_Region"), 13);
             const int32_t r = FilaCon(*f, FrmRegiones::kColCod, "13123");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmRegiones::kColNombre, "Providencia Centro"));
             return f;
         },
         "bt_Save"},
        {"ListaBancos", "Bancos", "UPDATE Bancos SET", "UPDATE", "UPDATE Bancos SET Banco=Banco",
         "No se pudo grabar la lista; no se guardó ningún cambio.",
         [](T& t) { return t.Valor("SELECT CodSBIF FROM Bancos WHERE Banco='Banco del Sur'"); },
         [](T& t) { t.Exec("INSERT INTO Bancos (Banco, CodSBIF) VALUES ('Banco del Sur', 2345)"); },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmListaInst>(nullptr, *BuscaLista("FrmListaBancos"));
             const int32_t r = FilaCon(*f, 0, "Banco del Sur");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, 1, "2346"));
             return f;
         },
         "bt_Aceptar"},
        {"Cajas", "Cajas", "UPDATE Cajas SET", "UPDATE", "UPDATE Cajas SET Caja=Caja",
         "No se pudieron grabar las Cajas de Compensación; no se guardó ningún cambio.",
         [](T& t) { return t.Valor("SELECT Count(*) FROM Cajas WHERE Caja='Los Andes'"); }, nullptr,
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmListaCajas>();
             const int32_t r = FilaCon(*f, FrmListaCajas::kColCaja, "Los Andes");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmListaCajas::kColCaja, "Los Andes Norte"));
             return f;
         },
         "bt_Aceptar"},
        {"OpcionesEmpresa", "Param", "UPDATE Param SET", "UPDATE", "UPDATE Param SET Valor=Valor",
         "No se pudo grabar la configuración de la empresa; no se guardó ningún cambio.",
         [](T& t) {
             return t.Valor("SELECT Valor FROM Param WHERE Tipo='CONFIG' AND Codigo=2 AND idEmpresa=" + t.Id());
         },
         nullptr,
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmConfigEmpr>();
             Ctl<QLineEdit>(*f, "Tx_PieLiq")->setText(QStringLiteral("Recibido conforme"));
             return f;
         },
         "bt_Ok"},
        {"ParametrosMes", "AnoMesEmpr", "UPDATE AnoMesEmpr SET", "UPDATE", "UPDATE AnoMesEmpr SET TxBono=TxBono",
         "No se pudieron grabar los parámetros del mes; no se guardó ningún cambio.",
         [mes](T& t) {
             return t.Valor("SELECT PorcSeguro FROM AnoMesEmpr WHERE AnoMes=" + mes + " AND idEmpresa=" + t.Id());
         },
         [mes](T& t) {
             t.Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + t.Id() + " AND AnoMes=" + mes);
             t.Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, TxBono, "
                    "RangoSIS, AsigFamPorTramo, idZona, idCiaCovid, PrimaCovid) VALUES (" +
                    t.Id() + ", " + mes + ", 0, 0, 0.0093, 0, 0, ' ', 2, 1, 0, 0, NULL)");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmEmpresaMes>();
             Ctl<QLineEdit>(*f, "Tx_PorcSeg")->setText(QStringLiteral("0,95"));
             Sink().answers = {vbYes};  // the month's results go
             return f;
         },
         "bt_Ok"},
        {"TramosAsigFam", "TramosAsigFam", "UPDATE TramosAsigFam SET", "UPDATE",
         "UPDATE TramosAsigFam SET Monto=Monto", "No se grabaron los tramos de asignación familiar.",
         [mes](T& t) { return t.Valor("SELECT Monto FROM TramosAsigFam WHERE NumTramo=2 AND AnoMes=" + mes); },
         [mes](T& t) {
             t.Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + mes);
             const int32_t tramos[4][3] = {{13832, 0, 353356}, {8488, 353356, 516081}, {2683, 516081, 804944},
                                           {0, 804944, 999999999}};
             for (int n = 0; n < 4; ++n)
                 t.Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (" +
                        mes + ", " + std::to_string(n + 1) + ", " + std::to_string(tramos[n][0]) + ", " +
                        std::to_string(tramos[n][1]) + ", " + std::to_string(tramos[n][2]) + ", 1)");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmAsigFam>();
             EXPECT_TRUE(Teclea(*f, 2, FrmAsigFam::kColMonto, "9000"));
             return f;
         },
         "bt_Aceptar"},
        {"ValoresMensuales", "UF", "UPDATE UF SET", "UPDATE", "UPDATE UF SET ValorUF=ValorUF",
         "No se grabaron los valores mensuales.",
         [mes](T& t) { return t.Valor("SELECT ValorUTM FROM UF WHERE AnoMes=" + mes); },
         [mes](T& t) {
             t.Exec("DELETE FROM UF WHERE AnoMes=" + mes);
             t.Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (" + mes +
                    ", 31727.74, " + std::to_string(Dia(2022, 2, 28)) + ", 54442, 350000, 261237, 1.003)");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmValMens>();
             EXPECT_TRUE(Teclea(*f, 2, FrmValMens::kColUTM, "55000"));
             // No estimate of the family-allowance brackets.
             Sink().answers = {vbNo, vbNo};
             return f;
         },
         "bt_Ok"},
        {"ComisionesAfp", "ComisAFP", "UPDATE ComisAFP SET", "UPDATE", "UPDATE ComisAFP SET Comision=Comision",
         "No se grabaron las tasas de cotización.",
         [mes](T& t) { return t.Valor("SELECT Comision FROM ComisAFP WHERE AnoMes=" + mes); },
         [mes](T& t) {
             t.Exec("DELETE FROM ComisAFP WHERE AnoMes=" + mes);
             t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) SELECT Min(idAFP), " + mes +
                    ", 0.0058, 0.0058, 0.0149 FROM AFP");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmComiAFP>();
             EXPECT_TRUE(Teclea(*f, 1, FrmComiAFP::kColComision, "1,5"));
             Sink().answers = {vbYes};
             return f;
         },
         "bt_Ok"},
        {"ParamZonas", "ParamZonas", "UPDATE ParamZonas SET", "UPDATE", "UPDATE ParamZonas SET Porc=Porc",
         "No se grabaron los parámetros de zona.",
         [mes](T& t) { return t.Valor("SELECT Porc FROM ParamZonas WHERE AnoMes=" + mes); },
         [mes](T& t) {
             if (t.Int("SELECT Count(*) FROM Zonas WHERE Zona='Arica'") == 0)
                 t.Exec("INSERT INTO Zonas (Zona) VALUES ('Arica')");
             t.Exec("INSERT INTO ParamZonas (IdZona, AnoMes, Porc, Tope) SELECT idZona, " + mes +
                    ", 0.5, 400000 FROM Zonas WHERE Zona='Arica'");
         },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmParamZonas>();
             const int32_t r = FilaCon(*f, FrmParamZonas::kColZona, "Arica");
             EXPECT_GT(r, 0);
             EXPECT_TRUE(Teclea(*f, r, FrmParamZonas::kColPorc, "40"));
             Sink().answers = {vbYes};
             return f;
         },
         "bt_Ok"},
        // A stored holiday taken off: the check locks it, the save deletes it.
        {"Festivos", "Festivos", "DELETE FROM Festivos", "DELETE", "UPDATE Festivos SET Fecha=Fecha",
         "No se grabaron los festivos.",
         [](T& t) { return t.Valor("SELECT Count(*) FROM Festivos WHERE Fecha=" + std::to_string(Dia(2022, 2, 14))); },
         [](T& t) { t.Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2022, 2, 14)) + ")"); },
         [](T&) -> std::unique_ptr<QDialog> {
             auto f = std::make_unique<FrmFestivos>();
             FlexGrid* g = Ctl<FlexGrid>(*f, "Grid");
             bool marcado = false;
             for (int32_t r = g->FixedRows(); r < g->Rows() && !marcado; ++r)
                 for (int32_t c = 1; c <= 7 && !marcado; ++c)
                     if (TrimBlanks(g->TextMatrix(r, c)) == "14") {
                         g->SetRow(r);
                         g->SetCol(c);
                         f->Grid_DblClick();
                         marcado = true;
                     }
             EXPECT_TRUE(marcado);
             return f;
         },
         "bt_Ok"},
    };
}

TEST_P(UnaCajaParametrosTest, UnaFallaEnUnaCaja) {
    const VentanaGuardada& v = GetParam();
    if (v.prepara) v.prepara(*this);
    for (const CasoCorte& c : kCortes) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const std::string antes = v.guardado(*this);
        {
            const ConPlazo plazo(server_.get());
            Sink().Clear();
            std::unique_ptr<QDialog> f = v.abre(*this);
            ASSERT_TRUE(f);
            const size_t desde = Sink().shown.size();
            {
                const Cortador corte(server_.get(), c, v);
                Pulsa(*f, v.boton);
                EXPECT_TRUE(corte.Hecho());
            }
            EXPECT_NE(f->result(), QDialog::Accepted);
            const std::vector<std::string> avisos = Avisos(desde);
            std::string todos;
            for (const std::string& a : avisos) todos += "\n---\n" + a;
            ASSERT_EQ(avisos.size(), 1u) << todos;
            const std::string& caja = avisos.front();
            EXPECT_EQ(caja.rfind(v.noGrabado, 0), 0u) << caja;
            EXPECT_EQ(VecesEn(caja, server_ && c.causaServidor ? c.causaServidor : c.causa), 1u) << caja;
            for (const char* no : {"\t", "[", "Error 3", "SELECT", "UPDATE", "DELETE", "INSERT", "ERROR", "CONTEXT"})
                EXPECT_EQ(caja.find(no), std::string::npos) << no << ": " << caja;
        }
        EXPECT_EQ(v.guardado(*this), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, UnaCajaParametrosTest, ::testing::ValuesIn(UnaCajaParametrosTest::Ventanas()),
                         [](const ::testing::TestParamInfo<VentanaGuardada>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace qsr::test
