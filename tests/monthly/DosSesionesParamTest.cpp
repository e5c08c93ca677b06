// Two clerks on one database, in the parameter windows' saves: both load,
// the other clerk changes, deletes or adds a row, and the first clerk's
// save of that row is refused whole with the message that names the row as
// the window shows it; nothing of the save is written and the other clerk's
// values stay.  One case for each save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "monthly/MensualFixture.h"
#include "params/Alertas.h"
#include "params/Cajas.h"
#include "params/CalendarioFestivos.h"
#include "params/CentrosCosto.h"
#include "params/ComisionesAfp.h"
#include "params/ListasInstituciones.h"
#include "params/OpcionesEmpresa.h"
#include "params/ParamZonasMes.h"
#include "params/ParametrosMes.h"
#include "params/Regiones.h"
#include "params/Sucursales.h"
#include "params/TramosAsigFamMes.h"
#include "params/ValoresMensuales.h"

namespace qsr::test {
namespace {

// Returns true when parte appears anywhere in texto. The checks below therefore need only a
// fragment of the refusal, not its whole text. An empty parte always matches.
bool Dice(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A month no seed fills: the shared tables' rows of the cases.
constexpr int32_t kMesLibre = 203001;

// One save: what is stored before, what the first clerk loads, what the
// other clerk does after both loaded, the first clerk's save (its refusal's
// text, "" when it saved), what the refusal must say and what must be
// stored afterwards.
struct CasoParam {
    const char* nombre;
    // Runs on the main session before loading and stores the rows the case needs. Cases run in
    // turn on one database, so rows an earlier case left behind, such as the branch Centro, are
    // still there.
    std::function<void()> prepara;
    // Fills the FilasCargadas that the save later compares against. Some cases pass it to the
    // reader; others assign it from a separate loader and build their rows by hand.
    std::function<void(FilasCargadas&)> carga;
    std::function<std::string()> otro;  // the other clerk's statement
    // Returns the refusal's text, or an empty string when the save went through. An empty text
    // then fails both checks in the loop, because neither expected fragment is empty.
    std::function<std::string(FilasCargadas&)> graba;
    // Called only after graba, so a case may build the expected text from rows its load filled, as
    // the alert case does with the employee's name.
    std::function<std::string()> espera;
    // Reads the stored rows through the main session after the refused save. It checks that the
    // other clerk's values stayed and that nothing of the save was written.
    std::function<void()> verifica;
};

// The text of a save that threw its refusal, or of one that failed without.
template <class F>
std::string RechazoDe(F&& graba) {
    // A save returning true gives "". A save returning false without throwing gives a text
    // starting "no se grabó, sin rechazo", which fails the expected-message check and shows the
    // last logged message. A FilaCambiada gives its own message. Any other exception leaves this
    // function and fails the test.
    try {
        return graba() ? std::string() : "no se grabó, sin rechazo: " + Sink().Last();
    } catch (const FilaCambiada& e) {
        return e.what();
    }
}

// Each test gets a second connection to the same database, alongside the fixture's own session, to
// play the other clerk.
class DosSesionesParamTest : public MensualTest {
protected:
    // The second session opens only after the base setup has the database ready. A failed ASSERT
    // here stops the test before its body runs.
    void SetUp() override {
        MensualTest::SetUp();
        otra = OtraSesion();
        ASSERT_TRUE(otra);
    }
    // Checks otra first because SetUp may have failed before opening it. The other session is
    // closed before the base teardown runs.
    void TearDown() override {
        if (otra) otra->Close();
        otra.reset();
        MensualTest::TearDown();
    }
    // Casts to an integer so a numeric query result can be spliced into SQL without the
    // "13101.000000" form std::to_string(double) would give for 13101.0. The value is truncated
    // toward zero.
    static std::string S(double n) { return std::to_string(static_cast<int64_t>(n)); }

    // The other clerk's connection; statements run under it through ComoOtro.
    DbRef otra;
};

// Every save is one entry of a single table of cases run in one loop. Cases share the database and
// the captured state, so they run in the order listed.
TEST_F(DosSesionesParamTest, LaGrabacionDeOtraFilaCambiadaSeRechazaEntera) {
    const int32_t emp = EmpresaActual.idEmpresa;
    const std::string e = Emp();
    const std::string mesLibre = std::to_string(kMesLibre);
    // The lowest commune code, kept as text for the INSERT statements and turned back into a
    // number by sucursal.
    const std::string comuna = S(Num("SELECT min(CodComuna) as N FROM Comunas"));
    // The lowest ids of two shared tables. Their names, read next, appear in the expected
    // refusals; the ASSERTs require both ids to be positive.
    const int32_t idCaja = static_cast<int32_t>(Num("SELECT min(idCaja) as N FROM Cajas"));
    const int32_t idAfp = static_cast<int32_t>(Num("SELECT min(idAFP) as N FROM AFP"));
    ASSERT_GT(idCaja, 0);
    ASSERT_GT(idAfp, 0);
    const std::string caja = Txt("SELECT Caja FROM Cajas WHERE idCaja=" + std::to_string(idCaja));
    const std::string afp = Txt("SELECT AFP FROM AFP WHERE idAFP=" + std::to_string(idAfp));
    // Seeds one zone when the table is empty, so min(idZona) below has a row to find.
    if (Num("SELECT count(*) as N FROM Zonas") == 0) Exec("INSERT INTO Zonas (Zona) VALUES ('Austral')");
    const int32_t idZona = static_cast<int32_t>(Num("SELECT min(idZona) as N FROM Zonas"));
    const std::string zona = Txt("SELECT Zona FROM Zonas WHERE idZona=" + std::to_string(idZona));
    const int32_t idRegion = static_cast<int32_t>(Num("SELECT min(idRegion) as N FROM Regiones"));
    ASSERT_GT(idRegion, 0);
    const std::string region = Txt("SELECT Region FROM Regiones WHERE idRegion=" + std::to_string(idRegion));
    // The same day number goes into Festivos.Fecha, and feriado + 1 is the next day, checked in
    // verifica.
    const int32_t feriado = Dia(2030, 1, 15);  // a Tuesday
    // The zone list's definition. Its caption appears in the expected refusal of the list case.
    const DefLista& listaZonas = *BuscaLista("FrmListaZonas");

    // Rows of each window, captured by reference. carga fills them and graba edits and saves them,
    // so each must outlive the cases vector.
    std::vector<FilaSucursal> sucursales;
    std::vector<FilaCCosto> ccostos;
    std::vector<FilaComisAfp> comisiones;
    std::vector<FilaParamZona> zonas;
    FilasTramosAF tramos{};
    std::vector<FilaAlerta> alertas;
    std::vector<FilaGeo> regiones;
    GridModel calendario;
    DiasCalendario dias{};
    FilaAnoMesEmpr mesEmpresa;
    EmpConfigRecord opciones;

    // A new branch row marked 'I', with the same commune and type that insertaSucursal stores. The
    // save and the other clerk's INSERT therefore differ only by who stored first.
    auto sucursal = [&](const std::string& nombre) {
        FilaSucursal f;
        f.nombre = nombre;
        f.codComuna = std::stoi(comuna);
        f.tipo = 2;
        f.vigente = true;
        f.estado = 'I';
        return f;
    };
    // The SQL text for the other clerk's or the setup's branch, with blank RolAvaluo and
    // RolPatente.
    auto insertaSucursal = [&](const std::string& nombre) {
        return "INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, RolAvaluo, RolPatente, Tipo, Vigente) VALUES (" +
               e + ", '" + nombre + "', " + comuna + ", ' ', ' ', 2, 1)";
    };

    std::vector<CasoParam> casos = {
        {"sucursal cambiada",
         [&] { Exec(insertaSucursal("Centro")); },
         [&](FilasCargadas& c) { sucursales = LeeSucursales(emp, &c); },
         [&] { return "UPDATE Sucursales SET RolPatente='B-2' WHERE Sucursal='Centro'"; },
         [&](FilasCargadas& c) {
             // Renames Centro and also appends a new branch. The refusal must cover the whole
             // save, so verifica checks that neither Centro Norte nor Oriente was stored.
             for (FilaSucursal& f : sucursales)
                 if (f.nombre == "Centro") {
                     f.nombre = "Centro Norte";
                     f.estado = 'U';
                 }
             sucursales.push_back(sucursal("Oriente"));
             return RechazoDe([&] { return GrabaSucursales(Payroll(), DbSession.Db, emp, sucursales, &c); });
         },
         [] { return std::string("Otro usuario cambió los datos de la sucursal Centro después de que esta ventana los cargó"); },
         [&] {
             // The other clerk's RolPatente survives the refused save.
             EXPECT_EQ(Txt("SELECT RolPatente FROM Sucursales WHERE Sucursal='Centro'"), "B-2");
             EXPECT_EQ(Cuenta("Sucursales", "Sucursal IN ('Centro Norte', 'Oriente')"), 0);
         }},
        {"sucursal agregada con el mismo nombre",
         [] {},
         [&](FilasCargadas& c) { sucursales = LeeSucursales(emp, &c); },
         [&] { return insertaSucursal("Sur"); },
         [&](FilasCargadas& c) {
             // Adds a branch named like the one the other clerk inserted after the load, so the
             // refusal says "agregó".
             sucursales.push_back(sucursal("Sur"));
             return RechazoDe([&] { return GrabaSucursales(Payroll(), DbSession.Db, emp, sucursales, &c); });
         },
         [] { return std::string("Otro usuario agregó la sucursal Sur después de que esta ventana cargó los datos"); },
         [&] { EXPECT_EQ(Cuenta("Sucursales", "Sucursal='Sur'"), 1); }},
        {"centro de costo cambiado",
         [&] { Exec("INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + e + ", 'A1', 'Ventas', 1)"); },
         [&](FilasCargadas& c) {
             // The loaded-rows record comes from CCostosCargados. The row is built by hand: the
             // stored id, code, description, active, and estado 0, meaning unchanged.
             c = CCostosCargados(emp);
             ccostos = {{static_cast<int32_t>(Num("SELECT idCCosto as N FROM CCostos WHERE CCosto='A1'")), "A1",
                         "Ventas", true, 0}};
         },
         [] { return "UPDATE CCostos SET Descrip='Ventas Norte' WHERE CCosto='A1'"; },
         [&](FilasCargadas& c) {
             ccostos[0].vigente = false;
             ccostos[0].estado = 'U';
             return RechazoDe([&] { return GrabaCCostos(DbSession.Db, emp, ccostos, &c); });
         },
         [] { return std::string("Otro usuario cambió los datos del centro de costo A1 después de que esta ventana"); },
         [&] {
             EXPECT_EQ(Txt("SELECT Descrip FROM CCostos WHERE CCosto='A1'"), "Ventas Norte");
             EXPECT_EQ(Num("SELECT Vigente as N FROM CCostos WHERE CCosto='A1'"), 1);
         }},
        {"centro de costo agregado con el mismo código",
         [] {},
         [&](FilasCargadas& c) { c = CCostosCargados(emp); },
         [&] { return "INSERT INTO CCostos (idEmpresa, CCosto, Descrip, Vigente) VALUES (" + e + ", 'B2', 'Bodega', 1)"; },
         [&](FilasCargadas& c) {
             // Id 0 and 'I' mark a new row whose code B2 the other clerk already stored.
             ccostos = {{0, "B2", "Bodega Sur", true, 'I'}};
             return RechazoDe([&] { return GrabaCCostos(DbSession.Db, emp, ccostos, &c); });
         },
         [] { return std::string("Otro usuario agregó el centro de costo B2 después de que esta ventana cargó los datos"); },
         [&] { EXPECT_EQ(Txt("SELECT Descrip FROM CCostos WHERE CCosto='B2'"), "Bodega"); }},
        {"caja cambiada",
         [] {},
         [&](FilasCargadas& c) { c = CajasCargadas(); },
         [&] { return "UPDATE Cajas SET CodDT=77 WHERE idCaja=" + std::to_string(idCaja); },
         [&](FilasCargadas& c) {
             // Built from scratch: the stored CodPrevired is copied so the name is the only
             // change. CodDT, which the other clerk set to 77, is not touched here.
             FilaCaja f;
             f.id = idCaja;
             f.nombre = caja + " Norte";
             f.codPrevired = Txt("SELECT CodPrevired FROM Cajas WHERE idCaja=" + std::to_string(idCaja));
             f.estado = 'U';
             return RechazoDe([&] { return GrabaCajas(Payroll(), DbSession.Db, {f}, &c); });
         },
         [&] { return "Otro usuario cambió los datos de la Caja de Compensación " + caja + " después de"; },
         [&] {
             EXPECT_EQ(Txt("SELECT Caja FROM Cajas WHERE idCaja=" + std::to_string(idCaja)), caja);
             EXPECT_EQ(Num("SELECT CodDT as N FROM Cajas WHERE idCaja=" + std::to_string(idCaja)), 77);
         }},
        {"comisión de AFP cambiada",
         [&] {
             // Clears the free month first, so the only commission row loaded is the one inserted
             // next; at(0) throws if none was loaded.
             Exec("DELETE FROM ComisAFP WHERE AnoMes=" + mesLibre);
             Exec("INSERT INTO ComisAFP (AnoMes, Comision, ComPens, ComSIS, IdAFP) VALUES (" + mesLibre +
                  ", 0.0144, 0.0144, 0.0149, " + std::to_string(idAfp) + ")");
         },
         [&](FilasCargadas& c) { comisiones = LeeComisAfp(kMesLibre, &c); },
         [&] { return "UPDATE ComisAFP SET Comision=0.0116 WHERE AnoMes=" + mesLibre; },
         [&](FilasCargadas& c) {
             comisiones.at(0).comision = 1.5;
             comisiones.at(0).estado = 'U';
             // GrabaComisAfp returns a result whose ok field is the success flag that RechazoDe
             // needs.
             return RechazoDe([&] { return GrabaComisAfp(Payroll(), kMesLibre, comisiones, {}, &c).ok; });
         },
         [&] { return "Otro usuario cambió los datos de la AFP " + afp + " en Enero de 2030 después de"; },
         [&] { EXPECT_NEAR(Num("SELECT Comision as N FROM ComisAFP WHERE AnoMes=" + mesLibre), 0.0116, 1e-7); }},
        {"parámetro de zona borrado",
         [&] {
             // The other clerk deletes this month's only zone row. The refusal must say "borró",
             // and verifica expects the month still empty.
             Exec("DELETE FROM ParamZonas WHERE AnoMes=" + mesLibre);
             Exec("INSERT INTO ParamZonas (AnoMes, Porc, Tope, IdZona) VALUES (" + mesLibre + ", 0.4, 100000, " +
                  std::to_string(idZona) + ")");
         },
         [&](FilasCargadas& c) { zonas = LeeParamZonas(kMesLibre, &c); },
         [&] { return "DELETE FROM ParamZonas WHERE AnoMes=" + mesLibre; },
         [&](FilasCargadas& c) {
             zonas.at(0).porc = 50;
             zonas.at(0).estado = 'U';
             return RechazoDe([&] { return GrabaParamZonas(Payroll(), kMesLibre, zonas, {}, &c).ok; });
         },
         [&] { return "Otro usuario borró los datos de la zona " + zona + " en Enero de 2030 después de"; },
         [&] { EXPECT_EQ(Cuenta("ParamZonas", "AnoMes=" + mesLibre), 0); }},
        {"tramo de asignación familiar cambiado",
         [&] {
             // Four brackets. Bracket n pays 20000 − 5000·n and covers incomes 500000·(n−1) up to
             // 500000·n. For example, bracket 1 pays 15000 for 0 to 500000, and bracket 4 pays 0
             // for 1500000 to 2000000.
             Exec("DELETE FROM TramosAsigFam WHERE AnoMes=" + mesLibre);
             for (int n = 1; n <= 4; ++n)
                 Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) VALUES (" +
                      mesLibre + ", " + std::to_string(n) + ", " + std::to_string(20000 - 5000 * n) + ", " +
                      std::to_string(500000 * (n - 1)) + ", " + std::to_string(500000 * n) + ", 0)");
         },
         [&](FilasCargadas& c) { tramos = LeeTramosAF(kMesLibre, &c); },
         [&] { return "UPDATE TramosAsigFam SET Monto=16000 WHERE NumTramo=1 AND AnoMes=" + mesLibre; },
         [&](FilasCargadas& c) {
             // Two brackets edited while the other clerk changed only bracket 1. The refusal must
             // name bracket 1, and bracket 2 keeps its stored 10000 (20000 − 5000·2).
             tramos[2].monto = 11000;
             tramos[2].estado = 'U';
             tramos[1].monto = 15500;
             tramos[1].estado = 'U';
             return RechazoDe([&] { return GrabaTramosAF(Payroll(), kMesLibre, tramos, &c).ok; });
         },
         [] { return std::string("Otro usuario cambió los datos del tramo 1 de asignación familiar de Enero de 2030"); },
         [&] {
             EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE NumTramo=1 AND AnoMes=" + mesLibre), 16000);
             EXPECT_EQ(Num("SELECT Monto as N FROM TramosAsigFam WHERE NumTramo=2 AND AnoMes=" + mesLibre), 10000);
         }},
        {"valores del mes cambiados",
         [&] {
             Exec("DELETE FROM UF WHERE AnoMes=" + mesLibre);
             Exec("INSERT INTO UF (AnoMes, ValorUF, LastDia, ValorUTM, IMM, IMM18, FactorAct) VALUES (" + mesLibre +
                  ", 40000, " + std::to_string(UltimoDiaMes(2030, 1)) + ", 70000, 600000, 450000, 1)");
         },
         [&](FilasCargadas& c) { ASSERT_TRUE(LeeValoresAno(2030, &c)[1].guardado); },
         [&] { return "UPDATE UF SET ValorUTM=71000 WHERE AnoMes=" + mesLibre; },
         [&](FilasCargadas& c) {
             FilaValoresMes f;
             f.anoMes = kMesLibre;
             f.lastDia = UltimoDiaMes(2030, 1);
             f.estado = 'U';
             f.dia = "31 Enero";
             f.uf = 40000;
             f.utm = 70000;
             f.imm = 600000;
             f.imm18 = 450000;
             f.factor = 1.01;
             return RechazoDe([&] { return GrabaValoresMes(Payroll(), {f}, &c).ok; });
         },
         [] { return std::string("Otro usuario cambió los valores de Enero de 2030 después de que esta ventana los cargó"); },
         [&] {
             EXPECT_EQ(Num("SELECT ValorUTM as N FROM UF WHERE AnoMes=" + mesLibre), 71000);
             EXPECT_EQ(Num("SELECT FactorAct as N FROM UF WHERE AnoMes=" + mesLibre), 1);
         }},
        {"alerta cambiada",
         [&] {
             // An alert for juan in kMes, not in the free month, since alerts are read per company
             // and month.
             Exec("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (" + e + ", " + std::to_string(kMes) +
                  ", " + std::to_string(juan) + ", 'Revisar')");
         },
         [&](FilasCargadas& c) { alertas = LeeAlertas(Payroll(), kMes, &c); },
         [] { return "UPDATE Alertas SET Mensaje='Revisar el bono'"; },
         [&](FilasCargadas& c) {
             alertas.at(0).mensaje = "Otra cosa";
             alertas.at(0).estado = 'U';
             return RechazoDe([&] { return GrabaAlertas(DbSession.Db, emp, kMes, alertas, &c); });
         },
         [&] { return "Otro usuario cambió los datos de la alerta de " + alertas.at(0).nombre + " después de"; },
         [&] { EXPECT_EQ(Txt("SELECT Mensaje FROM Alertas WHERE idEmpresa=" + e), "Revisar el bono"); }},
        {"feriado agregado el mismo día",
         [&] { Exec("DELETE FROM Festivos WHERE Fecha >= " + std::to_string(Dia(2030, 1, 1)) + " AND Fecha <= " +
                    std::to_string(Dia(2030, 1, 31))); },
         [&](FilasCargadas& c) {
             // The grid must be set up before loading; loading January 2030 fills dias and records
             // the loaded rows in c.
             PreparaCalendario(calendario);
             CargaCalendario(calendario, 2030, 1, dias, &c);
         },
         [&] { return "INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(feriado) + ")"; },
         [&](FilasCargadas& c) {
             // Ticks two days. The other clerk added only the 15th, so the refusal names it, and
             // verifica checks that the day after (feriado + 1) was not stored.
             dias[15].festivo = true;
             dias[16].festivo = true;
             return RechazoDe([&] { return GrabaCalendario(Payroll(), kMesLibre, dias, &c).ok; });
         },
         [] { return std::string("Otro usuario agregó el feriado del 15 de Enero de 2030 después de"); },
         [&] {
             EXPECT_EQ(Cuenta("Festivos", "Fecha=" + std::to_string(feriado)), 1);
             EXPECT_EQ(Cuenta("Festivos", "Fecha=" + std::to_string(feriado + 1)), 0);
         }},
        {"región cambiada",
         [] {},
         [&](FilasCargadas& c) { regiones = LeeNivelGeo(NivelGeo::Regiones, 0, 0, &c); },
         [&] { return "UPDATE Regiones SET Region='Región Cambiada' WHERE idRegion=" + std::to_string(idRegion); },
         [&](FilasCargadas& c) {
             // Renames only the region with the lowest id, the one the other clerk renamed.
             for (FilaGeo& f : regiones)
                 if (f.id == idRegion) {
                     f.nombre = "Región Nueva";
                     f.estado = 'U';
                 }
             return RechazoDe([&] { return GrabaNivelGeo(DbSession.Db, NivelGeo::Regiones, regiones, 0, &c); });
         },
         [&] { return "Otro usuario cambió los datos de la región " + region + " después de"; },
         [&] {
             EXPECT_EQ(Txt("SELECT Region FROM Regiones WHERE idRegion=" + std::to_string(idRegion)), "Región Cambiada");
         }},
        {"fila de una lista de instituciones cambiada",
         [] {},
         [&](FilasCargadas& c) { c = ListaCargada(listaZonas); },
         [&] { return "UPDATE Zonas SET Zona='Zona Otra' WHERE idZona=" + std::to_string(idZona); },
         [&](FilasCargadas& c) {
             // One list row: its values, the zone's id and 'U', changing the zone the other clerk
             // renamed.
             std::vector<FilaLista> filas = {{{"Zona Nueva"}, idZona, 'U'}};
             return RechazoDe([&] { return GrabaLista(DbSession.Db, listaZonas, filas, &c); });
         },
         [&] { return "Otro usuario cambió los datos de " + zona + " (" + listaZonas.caption + ") después de"; },
         [&] { EXPECT_EQ(Txt("SELECT Zona FROM Zonas WHERE idZona=" + std::to_string(idZona)), "Zona Otra"); }},
        {"parámetros del mes agregados",
         [&] { Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + e + " AND AnoMes=202406"); },
         [&](FilasCargadas& c) { mesEmpresa = LeeAnoMesEmpr(emp, 202406, &c); },
         [&] { return "INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, PorcSeguro) VALUES (" + e + ", 202406, 0.0095)"; },
         [&](FilasCargadas& c) {
             // GrabaAnoMesEmpr reports failure by returning false and filling error rather than
             // throwing, so RechazoDe is not used. The load found no row, because prepara deleted
             // it, and the other clerk inserted one meanwhile.
             mesEmpresa.porcSeguro = 0.02;
             std::string error;
             return GrabaAnoMesEmpr(Payroll(), DbSession.Db, emp, 202406, mesEmpresa, false, &c, &error)
                        ? std::string()
                        : error;
         },
         [] {
             return std::string("Otro usuario agregó los parámetros de la empresa para Junio de 2024 después de que esta "
                                "ventana cargó los datos");
         },
         [&] {
             EXPECT_EQ(Cuenta("AnoMesEmpr", "idEmpresa=" + e + " AND AnoMes=202406"), 1);
             EXPECT_NEAR(Num("SELECT PorcSeguro as N FROM AnoMesEmpr WHERE AnoMes=202406 AND idEmpresa=" + e), 0.0095,
                         1e-9);
         }},
        {"configuración de la empresa cambiada",
         [] { ASSERT_TRUE(LoadEmpConfig()); },  // the company's option rows, as an opening makes them
         [&](FilasCargadas& c) {
             // A copy of the options LoadEmpConfig read in prepara. OpcionesCargadas records the
             // option rows as loaded from that copy.
             opciones = EmpConfig;
             c = OpcionesCargadas(emp, opciones);
         },
         [&] { return "UPDATE Param SET Codigo=0 WHERE Tipo='PRTLIQ' AND idEmpresa=" + e; },
         [&](FilasCargadas& c) {
             // Two option changes; verifica checks that neither reached Param.
             opciones.PrtLiq = 1;
             opciones.PieLiq = "Recibí conforme.";
             return RechazoDe([&] { return GrabaOpcionesEmpresa(DbSession.Db, emp, opciones, &c); });
         },
         [] { return std::string("Otro usuario cambió los datos de la configuración de la empresa después de"); },
         [&] {
             EXPECT_EQ(Num("SELECT Codigo as N FROM Param WHERE Tipo='PRTLIQ' AND idEmpresa=" + e), 0);
             EXPECT_EQ(Cuenta("Param", "Valor='Recibí conforme.' AND idEmpresa=" + e), 0);
         }},
    };

    // Order per case: clear the log so Sink().Last() refers to this save; prepare; load on the
    // main session; run the other clerk's statement; save; then check.
    for (CasoParam& k : casos) {
        SCOPED_TRACE(k.nombre);
        Sink().Clear();
        k.prepara();
        FilasCargadas cargadas;
        k.carga(cargadas);
        // Runs the statement under the other connection, after the load and before the save.
        ComoOtro(otra, [&] { Exec(k.otro()); });
        const std::string texto = k.graba(cargadas);
        // Both the case's fragment and the instruction to reload must appear.
        EXPECT_TRUE(Dice(texto, k.espera())) << texto;
        EXPECT_TRUE(Dice(texto, "Vuelva a cargar los datos para ver los valores guardados.")) << texto;
        k.verifica();
    }
}

// On the server nothing locks a row that is not there yet: while one clerk's
// save adding a branch is under way, another clerk's save adding one of that
// name waits for it (cut here by a short statement time-out), and once the
// first is stored the second is refused, not stored twice.
TEST_F(DosSesionesParamTest, DosAltasDelMismoNombreALaVezNoDejanDosFilas) {
    // Only the server run has concurrent transactions to test.
    if (SessionDialect() != kDialectServer) GTEST_SKIP() << "el archivo de datos graba de a una transacción";
    const int32_t emp = EmpresaActual.idEmpresa;
    FilaSucursal norte;
    norte.nombre = "Norte";
    norte.codComuna = static_cast<int32_t>(Num("SELECT min(CodComuna) as N FROM Comunas"));
    norte.tipo = 2;
    norte.vigente = true;
    norte.estado = 'I';
    // Each clerk has its own loaded-rows record, so each save is checked against its own load.
    FilasCargadas mias, suyas;
    std::vector<FilaSucursal> lista = LeeSucursales(emp, &mias);
    std::vector<FilaSucursal> listaOtro;
    ComoOtro(otra, [&] { listaOtro = LeeSucursales(emp, &suyas); });
    lista.push_back(norte);
    listaOtro.push_back(norte);

    // This clerk's save is under way: its check is done, its row not yet stored.
    DbSession.Db->BeginTrans();
    // Within the open transaction, checks that the company has no branch Norte yet. This is the
    // first save's check with its row not yet inserted.
    mias.CompruebaNueva("idEmpresa = ? AND Sucursal = ?", {DbValue(static_cast<long long>(emp)), DbValue("Norte")},
                        "la sucursal Norte");
    // PostgreSQL's statement_timeout is in milliseconds, so the other clerk's save is cut off
    // after 700 ms instead of waiting for the rollback.
    otra->Execute("SET statement_timeout = 700", {});
    // Becomes true when the second save returns false or throws anything but FilaCambiada, which
    // is caught first. A refusal before the first save ended fails the test.
    bool espero = false;
    ComoOtro(otra, [&] {
        try {
            espero = !GrabaSucursales(Payroll(), otra, emp, listaOtro, &suyas);
        } catch (const FilaCambiada&) {
            ADD_FAILURE() << "refused before the first save ended";
        } catch (const std::exception&) {
            espero = true;
        }
    });
    EXPECT_TRUE(espero) << "the second save did not wait for the first";
    // Ending the held transaction lets the real first save store Norte through the main session.
    DbSession.Db->Rollback();
    ASSERT_TRUE(GrabaSucursales(Payroll(), DbSession.Db, emp, lista, &mias)) << Sink().Last();

    // Removes the time-out, so the retry below runs to its refusal rather than being cut off.
    otra->Execute("SET statement_timeout = 0", {});
    std::string rechazo;
    // The retry still uses the other clerk's old load, so Norte now counts as added after that
    // load.
    ComoOtro(otra, [&] { rechazo = RechazoDe([&] { return GrabaSucursales(Payroll(), otra, emp, listaOtro, &suyas); }); });
    EXPECT_TRUE(Dice(rechazo, "Otro usuario agregó la sucursal Norte")) << rechazo;
    // Exactly one branch Norte, the first save's.
    EXPECT_EQ(Cuenta("Sucursales", "Sucursal='Norte'"), 1);
}

}  // namespace
}  // namespace qsr::test
