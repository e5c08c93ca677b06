// Two clerks on one database (two connections to the same file, or to the
// same server database): both load the same rows, the first one's save is
// stored, and the second one's save of rows the first changed or deleted is
// refused whole with the message that names the employee, leaving the
// first one's values.  A clerk whose own save went through saves again, and
// one who loads again saves what the reload shows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/ComDb.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "common/Ini.h"
#include "employees/FichaEmpleado.h"
#include "monthly/Asistencia.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/FichaSueldo.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/MensualFixture.h"
#include "monthly/SueldosCarga.h"
#include "monthly/SueldosFixture.h"
#include "monthly/SueldosGraba.h"
#include "params/ParametrosMes.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"

namespace qsr::test {
namespace {

bool Contiene(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The refusal's message: who changed what, whose row, and what to do.
void EsRechazo(const std::string& texto, const std::string& quien, bool borrada) {
    EXPECT_TRUE(Contiene(texto, std::string("Otro usuario ") + (borrada ? "borró" : "cambió") + " los datos de " +
                                    quien + " después de que esta ventana los cargó"))
        << texto;
    EXPECT_TRUE(Contiene(texto, "Vuelva a cargar los datos para ver los valores guardados.")) << texto;
}

class DosSesionesTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kMes);
        otra = OtraSesion();
        ASSERT_TRUE(otra);
    }
    void TearDown() override {
        if (otra) otra->Close();
        otra.reset();
        MensualTest::TearDown();
    }
    CargaFicha LeeFicha() { return LeeFichaSueldo(Payroll(), juan, kMes, false); }
    ResultadoFicha GrabaFicha(CargaFicha& c, const std::function<void(FichaSueldo&)>& cambia) {
        FichaSueldo f = c.ficha;
        cambia(f);
        OpcionesGrabaFicha o;
        o.origen = "Ficha Mensual Empleado";
        o.nombre = "Pérez Soto, Juan";
        o.cargadas = &c.cargadas;
        const ResultadoFicha r = GrabaFichaSueldo(Payroll(), f, o);
        if (r.ok) c.ficha = f;
        return r;
    }
    double Base() { return Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(juan)); }
    bool ColacNula() {
        return Num("SELECT count(*) as N FROM Sueldos WHERE Colac IS NULL AND idEmpl=" + std::to_string(juan)) == 1;
    }

    DbRef otra;
};

// The office's case: A saves 800.000; B, still showing 700.000, saves
// 900.000 with a meal allowance; A, still showing 800.000, saves the
// transport allowance.  B's save is refused and A's values stay.
TEST_F(DosSesionesTest, FichaDeSueldoDeDosClerks) {
    Ficha(juan, kMes, 700000);
    CargaFicha a = LeeFicha();
    CargaFicha b;
    ComoOtro(otra, [&] { b = LeeFicha(); });

    ASSERT_TRUE(GrabaFicha(a, [](FichaSueldo& f) { f.SueldoBase = 800000; }).ok);
    ResultadoFicha rb;
    ComoOtro(otra, [&] {
        rb = GrabaFicha(b, [](FichaSueldo& f) {
            f.SueldoBase = 900000;
            f.Colac = 5000;
        });
    });
    EXPECT_FALSE(rb.ok);
    EsRechazo(rb.error, "Juan Pérez Soto (RUT 12.345.678-5)", false);
    EXPECT_EQ(Base(), 800000);
    EXPECT_TRUE(ColacNula());
    // A's own save does not stand in the way of A's next one.
    ASSERT_TRUE(GrabaFicha(a, [](FichaSueldo& f) { f.Moviliz = 7000; }).ok);
    EXPECT_EQ(Base(), 800000);
    EXPECT_EQ(Num("SELECT Moviliz as N FROM Sueldos WHERE idEmpl=" + std::to_string(juan)), 7000);
    // B loads again: the stored values, which B's save then changes.
    ComoOtro(otra, [&] {
        b = LeeFicha();
        EXPECT_EQ(b.ficha.SueldoBase, 800000);
        EXPECT_EQ(b.ficha.Moviliz.value_or(0), 7000);
        rb = GrabaFicha(b, [](FichaSueldo& f) { f.Colac = 5000; });
    });
    EXPECT_TRUE(rb.ok) << rb.error;
    EXPECT_EQ(Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(juan)), 5000);
}

TEST_F(DosSesionesTest, FichaBorradaPorOtroNoSeGraba) {
    Ficha(juan, kMes, 700000);
    CargaFicha a = LeeFicha();
    ComoOtro(otra, [&] {
        ASSERT_GE(ExecSql(DbSession.Db, "DELETE FROM Sueldos WHERE idEmpl=" + std::to_string(juan), false), 1);
    });
    const ResultadoFicha r = GrabaFicha(a, [](FichaSueldo& f) { f.SueldoBase = 800000; });
    EXPECT_FALSE(r.ok);
    EsRechazo(r.error, "Juan Pérez Soto (RUT 12.345.678-5)", true);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(juan)), 0);
}

TEST_F(DosSesionesTest, FichaDelEmpleado) {
    DatosEmpleado a, b;
    FilasCargadas ca, cb;
    ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, ana, a, &ca));
    ComoOtro(otra, [&] { ASSERT_TRUE(LeeFichaEmpleado(Payroll(), DbSession.Db, ana, b, &cb)); });
    OpcionesGraba o;
    o.origen = "Empleado";
    o.cargada = &ca;
    a.Cargo = "Jefa de Ventas";
    ASSERT_TRUE(GrabaEmpleado(Payroll(), DbSession.Db, a, o).ok);
    ResultadoGraba rb;
    ComoOtro(otra, [&] {
        OpcionesGraba ob;
        ob.origen = "Empleado";
        ob.cargada = &cb;
        b.Nombres = "Ana María";
        rb = GrabaEmpleado(Payroll(), DbSession.Db, b, ob);
    });
    EXPECT_FALSE(rb.ok);
    EsRechazo(rb.error, "Ana Vera Lagos (RUT 9.876.543-3)", false);
    EXPECT_EQ(Txt("SELECT Cargo FROM Empleados WHERE idEmpl=" + std::to_string(ana)), "Jefa de Ventas");
    EXPECT_EQ(Txt("SELECT Nombres FROM Empleados WHERE idEmpl=" + std::to_string(ana)), "Ana");
    a.Cargo = "Gerenta";
    EXPECT_TRUE(GrabaEmpleado(Payroll(), DbSession.Db, a, o).ok);
}

// Runs hace in a process of its own (a second copy of the program); its
// exit code, -1 when it did not end by itself.
int EnOtroProceso(const std::function<int()>& hace) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(hace());
    int estado = 0;
    if (pid < 0 || ::waitpid(pid, &estado, 0) != pid) return -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Two copies of the program on one data file.  The copy's lock is taken on
// its work folder, which is the parent of the data folder named with Dir=:
// a second copy given the same folder is refused, but one that reaches the
// folder by another path (a link) has another work folder and opens the
// same file.  The row check refuses its stale save there too, across the two
// processes.
TEST_F(DosSesionesTest, DosCopiasDelProgramaSobreUnArchivo) {
    if (OnServer()) GTEST_SKIP() << "a data file only";
    namespace fs = std::filesystem;
    const std::string archivo = DbSession.Db->Name();
    ASSERT_EQ(archivo.rfind(DataDir(), 0), 0u) << archivo;
    const fs::path enlace = dir_ / "otra" / "Datos";
    fs::create_directories(enlace.parent_path());
    fs::create_directory_symlink(dir_ / "Datos", enlace);
    const std::string trabajo = StartupWorkFolder("");
    SetCmdLine(std::vector<std::string>{"--dir=" + enlace.string() + "/"});
    const std::string trabajoEnlace = StartupWorkFolder("");
    SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
    ASSERT_EQ(fs::path(trabajo), dir_.Path());
    ASSERT_EQ(fs::path(trabajoEnlace), dir_ / "otra");

    // The first copy holds its lock while the others try theirs.
    int listo[2], fin[2];
    ASSERT_EQ(::pipe(listo), 0);
    ASSERT_EQ(::pipe(fin), 0);
    const pid_t primera = ::fork();
    if (primera == 0) {
        ::close(listo[0]);
        ::close(fin[1]);
        char c = AcquireInstanceLock(trabajo) ? 'y' : 'n';
        if (::write(listo[1], &c, 1) != 1) ::_exit(2);
        while (::read(fin[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(listo[1]);
    ::close(fin[0]);
    char c = 0;
    EXPECT_EQ(::read(listo[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(EnOtroProceso([&] { return AcquireInstanceLock(trabajo) ? 1 : 0; }), 0);
    EXPECT_EQ(EnOtroProceso([&] { return AcquireInstanceLock(trabajoEnlace) ? 1 : 0; }), 1);
    ::close(fin[1]);
    ::close(listo[0]);
    ::waitpid(primera, nullptr, 0);

    // Through the link: the other copy loads the card, this one saves, the
    // other's save of what it loaded is refused.
    Ficha(juan, kMes, 700000);
    CargaFicha a = LeeFicha();
    int cargada[2], sigue[2], mensaje[2];
    ASSERT_EQ(::pipe(cargada), 0);
    ASSERT_EQ(::pipe(sigue), 0);
    ASSERT_EQ(::pipe(mensaje), 0);
    const pid_t otraCopia = ::fork();
    if (otraCopia == 0) {
        ::close(cargada[0]);
        ::close(sigue[1]);
        ::close(mensaje[0]);
        // This process's connection is its own: the one copied from the
        // first copy is never used nor closed here.
        new DbRef(DbSession.Db);
        std::string connect;
        DbSession.Db = AbreArchivoDatos(enlace.string() + "/" + archivo.substr(DataDir().size()), connect);
        if (!DbSession.Db) ::_exit(10);
        CargaFicha b = LeeFicha();
        if (::write(cargada[1], "c", 1) != 1 || ::read(sigue[0], &c, 1) != 1) ::_exit(11);
        const ResultadoFicha r = GrabaFicha(b, [](FichaSueldo& f) {
            f.SueldoBase = 900000;
            f.Colac = 5000;
        });
        if (::write(mensaje[1], r.error.data(), r.error.size()) < 0) ::_exit(12);
        ::_exit(r.ok ? 1 : 0);
    }
    ::close(cargada[1]);
    ::close(sigue[0]);
    ::close(mensaje[1]);
    EXPECT_EQ(::read(cargada[0], &c, 1), 1);
    EXPECT_TRUE(GrabaFicha(a, [](FichaSueldo& f) { f.SueldoBase = 800000; }).ok);
    EXPECT_EQ(::write(sigue[1], "s", 1), 1);
    std::string texto;
    char b[256];
    for (ssize_t n; (n = ::read(mensaje[0], b, sizeof b)) > 0;) texto.append(b, static_cast<size_t>(n));
    int estado = 0;
    ASSERT_EQ(::waitpid(otraCopia, &estado, 0), otraCopia);
    for (int fd : {cargada[0], sigue[1], mensaje[0]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << texto;
    EsRechazo(texto, "Juan Pérez Soto (RUT 12.345.678-5)", false);
    EXPECT_EQ(Base(), 800000);
    EXPECT_TRUE(ColacNula());
}

// A parameter window: the company's parameters of the month.
TEST_F(DosSesionesTest, ParametrosDelMes) {
    const int32_t empresa = EmpresaActual.idEmpresa;
    FilasCargadas ca, cb;
    FilaAnoMesEmpr a = LeeAnoMesEmpr(empresa, kMes, &ca);
    FilaAnoMesEmpr b;
    ComoOtro(otra, [&] { b = LeeAnoMesEmpr(empresa, kMes, &cb); });
    ASSERT_NE(a.idAnoMesEmp, 0);
    a.porcSeguro = 0.0095;
    ASSERT_TRUE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, empresa, kMes, a, false, &ca));
    std::string error;
    bool grabo = true;
    ComoOtro(otra, [&] {
        b.porcCaja = 0.031;
        grabo = GrabaAnoMesEmpr(Payroll(), DbSession.Db, empresa, kMes, b, false, &cb, &error);
    });
    EXPECT_FALSE(grabo);
    EXPECT_TRUE(Contiene(error, "Otro usuario cambió los parámetros de la empresa para este mes después de que esta "
                                "ventana los cargó"))
        << error;
    EXPECT_NEAR(Num("SELECT PorcSeguro as N FROM AnoMesEmpr WHERE idAnoMesEmp=" + std::to_string(a.idAnoMesEmp)), 0.0095,
                1e-9);
    EXPECT_EQ(Num("SELECT PorcCaja as N FROM AnoMesEmpr WHERE idAnoMesEmp=" + std::to_string(a.idAnoMesEmp)), 0);
    // The first clerk saves again over its own save.
    a.porcSeguro = 0.0093;
    EXPECT_TRUE(GrabaAnoMesEmpr(Payroll(), DbSession.Db, empresa, kMes, a, false, &ca));
}

// The entry frame's pass (bonuses and the other monthly windows).
TEST_F(DosSesionesTest, PasadaDeLaGrillaMensual) {
    const int32_t bono = Bono(juan, kMes, "Producción", 10000);
    FilasCargadas cargadas("Bonos", "idBono");
    cargadas.Toma("AnoMes=? AND idEmpresa=?", {DbValue(kMes), DbValue(EmpresaActual.idEmpresa)});
    PlanGrabacion plan;
    plan.origen = "Bonos";
    SentenciaGrilla s;
    s.sql = "UPDATE Bonos SET Monto=? WHERE idBono=?";
    s.params = {DbValue(20000), DbValue(bono)};
    s.fila = 4;
    s.filasEsperadas = 1;
    plan.sentencias.push_back(s);
    plan.cargadas = &cargadas;
    plan.vigiladas = {{bono, 4}};
    ComoOtro(otra, [&] {
        ASSERT_EQ(ExecSql(DbSession.Db, "UPDATE Bonos SET Monto=15000 WHERE idBono=" + std::to_string(bono), false), 1);
    });
    ResultadoGrabacion r = GrabaPlan(Payroll(), plan);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filaError, 4);
    EsRechazo(r.error, "Juan Pérez Soto (RUT 12.345.678-5)", false);
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE idBono=" + std::to_string(bono)), 15000);
    // Loaded again, the pass goes through.
    cargadas.Olvida();
    cargadas.Toma("AnoMes=? AND idEmpresa=?", {DbValue(kMes), DbValue(EmpresaActual.idEmpresa)});
    r = GrabaPlan(Payroll(), plan);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE idBono=" + std::to_string(bono)), 20000);
}

// The re-liquidation grid of the payment month.
class DosSesionesReliqTest : public DosSesionesTest {
protected:
    void SetUp() override {
        DosSesionesTest::SetUp();
        Exec("INSERT INTO Reliquidacion (IdEmpresa, IdEmpl, AnoMes, AnoMesInicio, AnoMesTermino, Descrip, Monto, "
             "ImpTrib) VALUES (" +
             Emp() + ", " + std::to_string(juan) + ", " + std::to_string(kMes) + ", 202402, 202403, 'Bono', 100000, 1)");
        id = static_cast<int32_t>(Num("SELECT max(IdReliq) as N FROM Reliquidacion"));
    }
    void Carga(GridModel& g, FilasCargadas& c) {
        SetUpReliqGrid(g);
        g.SetHeight(3000);
        ASSERT_EQ(LoadReliqGrid(Payroll(), DbSession.Db, kMes, -1, g, &c), 1);
    }
    static void Cambia(GridModel& g, const std::string& descrip) {
        g.SetTextMatrix(kFilaDatosReliq, kRqDescrip, descrip);
        g.SetTextMatrix(kFilaDatosReliq, kRqEstado, "U");
    }
    bool Graba(GridModel& g, FilasCargadas& c) { return SaveReliqGrid(Payroll(), g, kMes, "Reliquidaciones", false, &c); }
    std::string Descrip() { return Txt("SELECT Descrip FROM Reliquidacion WHERE IdReliq=" + std::to_string(id)); }

    int32_t id = 0;
};

TEST_F(DosSesionesReliqTest, CambiadaPorOtro) {
    GridModel ga, gb;
    FilasCargadas ca, cb;
    Carga(ga, ca);
    ComoOtro(otra, [&] { Carga(gb, cb); });
    Cambia(ga, "Bono A");
    ASSERT_TRUE(Graba(ga, ca)) << Sink().Last();
    Sink().Clear();
    bool grabo = true;
    ComoOtro(otra, [&] {
        Cambia(gb, "Bono B");
        grabo = Graba(gb, cb);
    });
    EXPECT_FALSE(grabo);
    EsRechazo(Sink().Last(), "Juan Pérez Soto (RUT 12.345.678-5)", false);
    EXPECT_TRUE(Contiene(Sink().Last(), "No se pudieron grabar las reliquidaciones; no se guardó ningún cambio."));
    EXPECT_EQ(Descrip(), "Bono A");
    // A saves again; B saves what a reload shows.
    Cambia(ga, "Bono A2");
    EXPECT_TRUE(Graba(ga, ca)) << Sink().Last();
    ComoOtro(otra, [&] {
        Carga(gb, cb);
        Cambia(gb, "Bono B2");
        grabo = Graba(gb, cb);
    });
    EXPECT_TRUE(grabo) << Sink().Last();
    EXPECT_EQ(Descrip(), "Bono B2");
}

TEST_F(DosSesionesReliqTest, BorradaPorOtro) {
    GridModel ga, gb;
    FilasCargadas ca, cb;
    Carga(ga, ca);
    ComoOtro(otra, [&] { Carga(gb, cb); });
    ga.SetTextMatrix(kFilaDatosReliq, kRqEstado, "D");
    ASSERT_TRUE(Graba(ga, ca)) << Sink().Last();
    bool grabo = true;
    ComoOtro(otra, [&] {
        Cambia(gb, "Bono B");
        grabo = Graba(gb, cb);
    });
    EXPECT_FALSE(grabo);
    EsRechazo(Sink().Last(), "Juan Pérez Soto (RUT 12.345.678-5)", true);
    EXPECT_EQ(Cuenta("Reliquidacion", "IdReliq=" + std::to_string(id)), 0);
}

// The month's salary grid (a month-wide grid's save).
class DosSesionesSueldosTest : public SueldosTest {
protected:
    void SetUp() override {
        SueldosTest::SetUp();
        ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
        beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
        Sueldo(ana, kMes);
        Sueldo(beto, kMes);
        otra = OtraSesion();
        ASSERT_TRUE(otra);
    }
    void TearDown() override {
        if (otra) otra->Close();
        otra.reset();
        SueldosTest::TearDown();
    }
    void Carga(GridModel& g, EstadoSueldos& e) {
        SetupGridSueldos(g);
        e = EstadoSueldos{};
        e.anoMes = kMes;
        e.origen = "Detalle de Sueldos";
        OpcionesCargaSueldos p;
        p.anoMes = kMes;
        p.cargadas = &e.cargadas;
        ASSERT_TRUE(CargaSueldos(Payroll(), g, p, mes_).ok);
    }
    static void Pon(GridModel& g, int32_t fila, int32_t col, const std::string& t) {
        g.SetTextMatrix(fila, col, t);
        if (g.TextMatrix(fila, kSuEstado).empty()) g.SetTextMatrix(fila, kSuEstado, "U");
    }
    double Base(int32_t idEmpl) {
        return Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(idEmpl));
    }

    int32_t ana = 0, beto = 0;
    DbRef otra;
    MesEmpr mes_;
};

TEST_F(DosSesionesSueldosTest, LaSegundaGrabacionSeRechazaEntera) {
    GridModel ga, gb;
    EstadoSueldos ea, eb;
    Carga(ga, ea);
    ComoOtro(otra, [&] { Carga(gb, eb); });
    ASSERT_EQ(ga.TextMatrix(2, kSuIdEmpl), std::to_string(ana));
    Pon(ga, 2, kSuSueldoBase, "501.000");
    ASSERT_TRUE(GrabaSueldos(Payroll(), ga, ea).ok);
    ResultadoGrabaSueldos rb;
    ComoOtro(otra, [&] {
        Pon(gb, 2, kSuSueldoBase, "501.000");
        Pon(gb, 3, kSuSueldoBase, "501.000");
        rb = GrabaSueldos(Payroll(), gb, eb);
    });
    EXPECT_FALSE(rb.ok);
    EXPECT_EQ(rb.fila, 2);
    EsRechazo(rb.error, "Ana Araya Soto (RUT 12.345.678-5)", false);
    EXPECT_EQ(gb.TextMatrix(2, kSuEstado), "U");  // the clerk's rows stay marked
    EXPECT_EQ(Base(ana), 501000);
    EXPECT_EQ(Base(beto), 500000);  // nothing of the refused save
    // A's next save goes through; B's after loading again too.
    Pon(ga, 3, kSuSueldoBase, "502.000");
    ASSERT_TRUE(GrabaSueldos(Payroll(), ga, ea).ok);
    ComoOtro(otra, [&] {
        Carga(gb, eb);
        Pon(gb, 2, kSuSueldoBase, "503.000");
        rb = GrabaSueldos(Payroll(), gb, eb);
    });
    EXPECT_TRUE(rb.ok) << rb.error;
    EXPECT_EQ(Base(ana), 503000);
    EXPECT_EQ(Base(beto), 502000);
}

TEST_F(DosSesionesSueldosTest, FilaBorradaPorOtro) {
    GridModel ga, gb;
    EstadoSueldos ea, eb;
    Carga(ga, ea);
    ComoOtro(otra, [&] { Carga(gb, eb); });
    ga.SetTextMatrix(2, kSuEstado, "D");
    ASSERT_TRUE(GrabaSueldos(Payroll(), ga, ea).ok);
    ResultadoGrabaSueldos rb;
    ComoOtro(otra, [&] {
        Pon(gb, 2, kSuSueldoBase, "501.000");
        rb = GrabaSueldos(Payroll(), gb, eb);
    });
    EXPECT_FALSE(rb.ok);
    EsRechazo(rb.error, "Ana Araya Soto (RUT 12.345.678-5)", true);
    EXPECT_EQ(Cuenta("Sueldos", "idEmpl=" + std::to_string(ana)), 0);
}

// The daily attendance grid: two daily-paid employees with their month's
// rows stored; the other clerk ticks a day of Dora's (or deletes her row),
// then the clerk's save of days ticked for Dora and Eva is refused whole.
class DosSesionesAsistenciaTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        SueldoPrueba diario;
        diario.tSueldo = 2;
        diario.dias = 22;
        dora = Empleado({"DIAZ", "ROJAS", "DORA", 11222333});
        eva = Empleado({"ESPINOZA", "VERA", "EVA", 13444555});
        for (const int32_t id : {dora, eva}) {
            Sueldo(id, kMes, diario);
            Exec("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (" +
                 std::to_string(kMes) + ", " + std::to_string(id) + ", " + E() + ", 1, 4, 1)");
        }
        mes = LeeMesAsistencia(kMes);
        otra = OtraSesion();
        ASSERT_TRUE(otra);
    }
    void TearDown() override {
        if (otra) otra->Close();
        otra.reset();
        EntradaMesTest::TearDown();
    }
    void Carga(GridModel& g, FilasCargadas& c) {
        SetupGridAsistencia(g);
        ColumnasDias(g, mes);
        ASSERT_EQ(LoadAsistencia(Payroll(), g, mes, -1, &c), 2);
        ASSERT_EQ(g.TextMatrix(kAsPrimeraFila, kAsIdEmpl), std::to_string(dora));
    }
    // Ticks day d of the row as the clerk does (its days worked follow).
    void Marca(GridModel& g, int32_t fila, int32_t d) {
        int32_t largo = 0;
        EditorCeldaAsistencia(g, fila, kAsPrimerDia + d - 1, mes, largo);
        ASSERT_EQ(g.TextMatrix(fila, kAsEstado), "U");
    }
    std::string Guardado(int32_t idEmpl) {
        std::string t;
        for (Consulta q("SELECT Diario, DiasTrab FROM AsistDiario WHERE idEmpl=" + std::to_string(idEmpl)); !q.Eof();
             q.MoveNext())
            t += std::to_string(q.Lng("Diario")) + ":" + std::to_string(q.Lng("DiasTrab"));
        return t.empty() ? "ninguna" : t;
    }

    int32_t dora = 0, eva = 0;
    MesAsistencia mes;
    DbRef otra;
};

TEST_F(DosSesionesAsistenciaTest, LoQueOtroCambioOBorroRechazaLaGrabacion) {
    for (const bool borrada : {false, true}) {
        SCOPED_TRACE(borrada ? "borrada" : "cambiada");
        if (borrada) {
            Exec("UPDATE AsistDiario SET Diario=1, DiasTrab=1");
        }
        GridModel ga, gb;
        FilasCargadas ca, cb;
        Carga(ga, ca);
        ComoOtro(otra, [&] {
            Carga(gb, cb);
            if (borrada) {
                ASSERT_EQ(ExecSql(DbSession.Db, "DELETE FROM AsistDiario WHERE idEmpl=" + std::to_string(dora), false), 1);
            } else {
                Marca(gb, kAsPrimeraFila, 2);
                ASSERT_TRUE(SaveAsistencia(Payroll(), gb, mes, "Asistencia", &cb).ok);
            }
        });
        const std::string doraOtro = Guardado(dora);
        EXPECT_EQ(doraOtro, borrada ? "ninguna" : "3:2");
        Marca(ga, kAsPrimeraFila, 3);
        Marca(ga, kAsPrimeraFila + 1, 3);
        const ResultadoGrabaAsistencia r = SaveAsistencia(Payroll(), ga, mes, "Asistencia", &ca);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.fila, kAsPrimeraFila);
        EXPECT_TRUE(Contiene(r.error, "No se pudo grabar la asistencia; no se guardó ningún cambio.")) << r.error;
        EsRechazo(r.error, "Dora Diaz Rojas (RUT 11.222.333-9)", borrada);
        EXPECT_EQ(Guardado(dora), doraOtro);
        EXPECT_EQ(Guardado(eva), "1:1");
        EXPECT_EQ(ga.TextMatrix(kAsPrimeraFila + 1, kAsEstado), "U");  // the clerk's ticks stay marked
        if (borrada) break;
        // Loaded again, the clerk's ticks over the other's go through.
        Carga(ga, ca);
        Marca(ga, kAsPrimeraFila, 3);
        ASSERT_TRUE(SaveAsistencia(Payroll(), ga, mes, "Asistencia", &ca).ok);
        EXPECT_EQ(Guardado(dora), "7:3");
    }
}

}  // namespace
}  // namespace qsr::test
