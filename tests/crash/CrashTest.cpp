// Nothing lost when the program is stopped at any moment or the disk fills:
// the calculation run, the month close, the deletion and the creation of a
// company, each run in a child process on a copy of one data folder (a
// company of a few hundred employees in its own file, and a second one),
// killed at every step of every commit and at every critical file
// operation, and at a few moments picked at random.  Whatever the stop, each
// file must pass the engine's integrity check and the stored state must be
// the one before the operation or the one after it, never a mix; a company
// row must never be left without its file.  A replace import of the
// month's salaries goes the same way, also one with a refused line, whose
// replace question is answered between the reading and the writing.  The Banco de Chile file and its
// stored agreement number are one outcome: the previous file (whole) with
// the previous number, or the new file (whole), whose number may only miss
// a stop between the file's rename and the commit; never the new number
// with the previous file.  On a full disk (a small
// file-size limit) each operation must fail cleanly, say so, and leave the
// state as it was before.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Corte.h"
#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/EmpDb.h"
#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "app/Sobrantes.h"
#include "common/Archivos.h"
#include "common/Rut.h"
#include "exchange/ImportMes.h"
#include "filings/banks/ArchivosBanco.h"
#include "payroll/CalcMes.h"
#include "payroll/EmpresaMantBorrar.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "payroll/TramosImpuesto.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMes = 202404;
constexpr int32_t kEmpleados = 300;
constexpr int32_t kRutEmpresa = 76123456;
constexpr int32_t kRutOtra = 77654321;
constexpr int32_t kRutNueva = 78000111;
constexpr int kMuertesAlAzar = 4;

int32_t Dia(int y, int m, int d) { return static_cast<int32_t>(DaysFromCivil(y, m, d)); }

void Exec(const std::string& sql, const DbParams& p = {}) {
    if (ExecSql(DbSession.Db, sql, p, false) < 0)
        throw std::runtime_error("fixture: " + DbSession.LastErrText + " [" + sql + "]");
}

// The session as a program that has opened nothing has it, on the data
// folder of base (base/Datos, base/QsRemu.cfg).
void Sesion(const fs::path& base) {
    CloseObj(DbSession.Db);
    DbSession = DbSessionRecord{};
    EmpresaActual = EmpresaActualRecord{};
    EmprSeparadas = false;
    FechaDb = 0;
    CfgFile = (base / "QsRemu.cfg").string();
    SetCmdLine(std::vector<std::string>{"--dir=" + (base / "Datos").string()});
    PayrollContext& ctx = Payroll();
    ctx.empresa = EmpresaActualRecord{};
    ctx.usuario = SesionUsuarioRecord{};
    ctx.usuario.Privilegios = kPrivSuperusuario;
    ctx.usuario.RolPrivado = true;
    ctx.opciones = EmpConfigRecord{};
    ctx.gMesEmpr = MesEmpr{};
    ctx.fuenteTramosAF = nullptr;
    ServiciosEmpresa() = ServiciosEmpresaRecord{};
}

// The month's legal values in the common file.
void ValoresLegales() {
    for (int32_t mes : {202403, kMes}) {
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (?, 37000, 65000, 460000, 343000)",
             {DbValue(mes)});
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) SELECT idAFP, ?, 0.0058, 0.0058, "
             "0.0149 FROM AFP",
             {DbValue(mes)});
        UpdImpuestos(mes, 65000);
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES "
             "(?, 1, 20328, 0, 515879), (?, 2, 12475, 515880, 753496), (?, 3, 3942, 753497, 1175196), "
             "(?, 4, 0, 1175197, 99999999)",
             {DbValue(mes), DbValue(mes), DbValue(mes), DbValue(mes)});
    }
}

// n employees of the open company file with their month (salary, health
// plan), some of them leaving during it.
void Empleados(int32_t idEmpresa, int32_t n) {
    std::mt19937 rnd(20240401u + static_cast<unsigned>(idEmpresa));
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    std::vector<int32_t> afps;
    for (Consulta q("SELECT idAFP FROM AFP"); !q.Eof(); q.MoveNext()) afps.push_back(q.Lng("idAFP"));
    const int32_t mutual = static_cast<int32_t>(LeeNumero("SELECT Min(idMutual) as N FROM Mutual", "N"));
    Exec("UPDATE AnoMesEmpr SET Seguro=?, PorcSeguro=0.0093, RangoSIS=2 WHERE idEmpresa=?",
         {DbValue(mutual), DbValue(idEmpresa)});
    DbTransaction t(DbSession.Db);
    for (int32_t id = 1; id <= n; ++id) {
        const int32_t afp = afps[static_cast<size_t>(id) % afps.size()];
        Exec("INSERT INTO Empleados (idEmpl, idEmpresa, Rut, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, "
             "FTermino, Indefinido, Activo, Regimen, idAFP, idIsapre, ConSegCes, FNacim, Pensionado, Nacional, Sexo, "
             "NoLibroRemu, Patronal, SegAccPat, ColMovFija) VALUES (?, ?, ?, 'Sr.', ?, 'NOMBRE', 'APELLIDO', "
             "'SEGUNDO', ?, 0, 1, 1, 0, ?, 1, 1, ?, 0, 0, 0, 0, 0, 0, 0)",
             {DbValue(id), DbValue(idEmpresa), DbValue(std::to_string(10000000 + id)),
              DbValue("APELLIDO SEGUNDO NOMBRE " + std::to_string(id)), DbValue(Dia(2015 + id % 8, 1 + id % 12, 2)),
              DbValue(afp), DbValue(Dia(1970 + id % 30, 1 + id % 12, 10))});
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, SueldoBase, Bono, Gratific, Colac, Moviliz, DiasNoTrab, "
             "AsigFamiliar, HorasExt, HorasExt100, OtrasHrsExt, idAFP, idCCosto, DiasMensuales, HorasSem, DiasSemana, "
             "TSueldo, MinAtrasos) VALUES (?, ?, ?, ?, 0, ?, 40000, 30000, 0, 0, ?, 0, 0, ?, 0, 30, 45, 5, 1, 0)",
             {DbValue(kMes), DbValue(id), DbValue(idEmpresa), DbValue(500000.0 + 10000.0 * entre(0, 300)),
              DbValue(id % 2 ? -1 : 0), DbValue(id % 3 ? 0 : entre(1, 10)), DbValue(afp)});
        Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES "
             "(?, ?, ?, 1, 0, 0, 2)",
             {DbValue(kMes), DbValue(id), DbValue(idEmpresa)});
        if (id % 30 == 0)
            Exec("INSERT INTO MovPersonal (IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES (?, ?, 2, ?, ?, ?)",
                 {DbValue(id), DbValue(kMes), DbValue(Dia(2024, 4, 30)), DbValue(Dia(2024, 4, 30)),
                  DbValue(idEmpresa)});
    }
    t.Commit();
}

int32_t NuevaEmpresa(int32_t rut, const std::string& nombre, int ccostos) {
    DatosEmpresa d;
    d.Rut = rut;
    d.RazonSoc = nombre;
    d.AnoMes = kMes;
    std::vector<CCostoExt> cc;
    for (int i = 1; i <= ccostos; ++i) cc.push_back(CCostoExt{"C" + std::to_string(i), "Centro " + std::to_string(i), 1});
    return CreaEmpresa(d, cc);
}

// The brackets a web source would give.
class TramosFijos : public FuenteTramosAF {
public:
    bool Previred_AsigFam(int32_t, TramosAF& t, const std::string&, bool) override {
        t = TramosAF{};
        t[1] = {1, 21000, 0, 530000};
        t[2] = {2, 12900, 530000, 780000};
        t[3] = {3, 4100, 780000, 1210000};
        t[4] = {4, 0, 1210000, 99999999};
        return true;
    }
    bool Suseso_AsigFam(int32_t, TramosAF&, const std::string&, bool) override { return false; }
};

// The operations, as the program runs them; each returns 0 when it was done,
// 10 plus the boxes shown (at most 9) when it refused or failed, 20 when
// the data folder could not be opened.  With QSR_CRASH_CAJAS set in the
// environment the child writes the boxes of a failed operation to stderr.
int Resultado(bool hecho) {
    if (hecho) return 0;
    // The operation's own question (the month close asks first) is no
    // failure message.
    size_t cajas = 0;
    for (const RecordingMsgSink::Shown& c : Sink().shown) {
        if ((c.style & 7) == vbOKOnly) ++cajas;
        if (std::getenv("QSR_CRASH_CAJAS")) std::fprintf(stderr, "caja: %s\n", c.text.c_str());
    }
    return 10 + static_cast<int>(std::min<size_t>(cajas, 9));
}

bool AbreEmpresa(PayrollContext& ctx, int32_t id) {
    if (!OpenComDb()) return false;
    LoadEmpSep();
    if (!OpenEmpDb(id)) return false;
    ctx.empresa.idEmpresa = id;
    ctx.empresa.AnoMes = kMes;
    ctx.FechaDb = Dia(2024, 5, 2);
    return true;
}

enum class Operacion { Calculo, CierreMes, Borrado, Creacion, Importacion, ImportacionConPregunta, Banco };

// The month's salary file: every employee of the company, a new base.
std::string ArchivoSueldos() {
    std::string t = "RUT\tC. Costo\tTipo\tSueldo base\r\n";
    for (int32_t id = 1; id <= kEmpleados; ++id) {
        const int32_t rut = 10000000 + id;
        t += std::to_string(rut) + "-" + DigitoRut(rut) + "\t\t1\t" + std::to_string(700000 + 1000 * id) + "\r\n";
    }
    return t;
}
constexpr const char* kArchivoSueldos = "Sueldos202404.txt";
// The same with a line of nobody in the company at the end.
constexpr const char* kArchivoConRechazo = "SueldosRechazo202404.txt";

// The month's pay list for the bank file, every employee with an account.
Nomina NominaPrueba() {
    Nomina n;
    for (int32_t id = 1; id <= kEmpleados; ++id) {
        FilaNomina f;
        f.idEmpl = id;
        f.nombre = "Apellido Segundo, Nombre " + std::to_string(id);
        f.rut = 10000000 + id;
        f.monto = 500000 + id;
        f.conBanco = true;
        f.banco = "Banco de Chile";
        f.codSBIF = 1;
        f.tipoCta = 1;
        f.nroCta = std::to_string(100000 + id);
        n.filas.push_back(f);
        n.total += f.monto;
    }
    return n;
}

constexpr const char* kArchivoBanco = "BChile_76123456_202404.txt";
constexpr int32_t kConvenio = 7;

// limite: once the data are open, no file may be written past it (0 none).
int Ejecuta(Operacion op, const fs::path& base, long long limite = 0, bool cacheChico = false) {
    Sesion(base);
    Sink().Clear();
    PayrollContext& ctx = Payroll();
    switch (op) {
        case Operacion::Calculo: {
            if (!AbreEmpresa(ctx, 1)) return 20;
            // A small page cache spills to the file in the middle of the run.
            if (cacheChico) DbSession.Db->Execute("PRAGMA cache_size=16");
            if (limite > 0) LimitaArchivos(limite);
            std::vector<int32_t> ids;
            for (int32_t i = 1; i <= kEmpleados; ++i) ids.push_back(i);
            const ResultadoCalcMes r = CalcMesLiq(ctx, kMes, ids, "Prueba");
            return Resultado(!r.detenido && r.sinGrabar.empty());
        }
        case Operacion::CierreMes: {
            if (!AbreEmpresa(ctx, 1)) return 20;
            ctx.opciones.NoVigAuto = true;
            static TramosFijos tramos;
            ctx.fuenteTramosAF = &tramos;
            ServiciosEmpresaRecord& s = ServiciosEmpresa();
            s.GetWsParam = [](const std::string& tipo, int32_t, int32_t) { return tipo == "UF" ? 37125.5 : 65443.0; };
            s.Previred_RentasMin = [](int32_t, double& imm, double& imm18) {
                imm = 500000;
                imm18 = 372989;
                return true;
            };
            s.Previred_TasasAFP = [](int32_t, std::vector<TasaAFPPrevired>& t) {
                t = {{"Modelo", 0.1058, 0.0149}, {"Habitat", 0.1127, 0.0149}};
                return true;
            };
            Sink().answers = {vbYes};
            if (limite > 0) LimitaArchivos(limite);
            return Resultado(CierreMes(ctx).ok);
        }
        case Operacion::Borrado: {
            if (!OpenComDb()) return 20;
            LoadEmpSep();
            EmpresaBorrar e;
            if (!LeeEmpresaBorrar(1, e)) return 20;
            std::string error;
            if (limite > 0) LimitaArchivos(limite);
            const ResultadoBorrar r = EliminaEmpresa(e, error);
            // The window tells the failure with the reason the deletion gives.
            if (r == ResultadoBorrar::Fallo) Informa({TipoAviso::Advertencia, "No se pudo eliminar la empresa: " + error});
            return Resultado(r == ResultadoBorrar::Ok);
        }
        case Operacion::Creacion:
            if (!OpenComDb()) return 20;
            LoadEmpSep();
            if (limite > 0) LimitaArchivos(limite);
            return Resultado(NuevaEmpresa(kRutNueva, "Nueva Prueba Ltda.", 3) > 0);
        case Operacion::Importacion: {
            if (!AbreEmpresa(ctx, 1)) return 20;
            EntornoImport env{ctx};
            env.carpetaLog = (base / "Log").string();
            if (limite > 0) LimitaArchivos(limite);
            // The window shows the reader's box; the replace question is
            // not asked (no line is refused with room on the disk).
            const ResultadoLectura r = ImportSueldos(env, kMes, (base / kArchivoSueldos).string(), true);
            const bool hecho = r.completo && !r.mesIntacto && r.errores == 0 && r.importados == kEmpleados;
            if (!hecho && !r.aviso.texto.empty()) Informa(r.aviso);
            return Resultado(hecho);
        }
        case Operacion::ImportacionConPregunta: {
            if (!AbreEmpresa(ctx, 1)) return 20;
            EntornoImport env{ctx};
            env.carpetaLog = (base / "Log").string();
            env.pregunta = [](const std::string&) { return true; };
            if (limite > 0) LimitaArchivos(limite);
            const ResultadoLectura r = ImportSueldos(env, kMes, (base / kArchivoConRechazo).string(), true);
            const bool hecho = r.completo && !r.mesIntacto && r.errores == 1 && r.importados == kEmpleados;
            if (!hecho && !r.aviso.texto.empty()) Informa(r.aviso);
            return Resultado(hecho);
        }
        case Operacion::Banco: {
            if (!AbreEmpresa(ctx, 1)) return 20;
            const Nomina n = NominaPrueba();
            DatosArchivoBanco d;
            d.nomina = &n;
            d.anoMes = kMes;
            d.periodo = "Abril 2024";
            d.rutEmpresa = kRutEmpresa;
            d.razonSoc = "COMERCIAL PRUEBA LTDA.";
            d.hoy = Dia(2024, 5, 2);
            d.fechaPago = d.hoy + 1;
            d.convenio = kConvenio;
            if (limite > 0) LimitaArchivos(limite);
            return Resultado(ExportaArchivoBanco(ctx, kFmtBancoChile, (base / kArchivoBanco).string(), d) ==
                             kEmpleados);
        }
    }
    return 20;
}

const char* Nombre(Operacion op) {
    switch (op) {
        case Operacion::Calculo: return "calculo";
        case Operacion::CierreMes: return "cierre";
        case Operacion::Borrado: return "borrado";
        case Operacion::Creacion: return "creacion";
        case Operacion::Importacion: return "importacion";
        case Operacion::ImportacionConPregunta: return "importacion-pregunta";
        case Operacion::Banco: return "banco";
    }
    return "?";
}

class CrashTest : public ::testing::Test {
protected:
    // The data folder every case starts from, made once.
    static void SetUpTestSuite() {
        plantilla_ = new TempDir();
        cfgGuardado_ = CfgFile;
        SetClockForTests(static_cast<double>(Dia(2024, 5, 2)) + 0.5);
        const fs::path base = plantilla_->Path();
        Sesion(base);
        fs::create_directories(base / "Datos" / "Empresas");
        NewCommonDatabase((base / "Datos" / kComDbName).string(), DbLayout::Separate, HashPassword("x", 1000));
        ASSERT_TRUE(OpenComDb());
        LoadEmpSep();
        ASSERT_TRUE(EmprSeparadas);
        ValoresLegales();
        ASSERT_EQ(NuevaEmpresa(kRutEmpresa, "Comercial Prueba Ltda.", 2), 1) << Sink().Last();
        Empleados(1, kEmpleados);
        // The agreement row the company's opening makes.
        Exec("INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo) VALUES (1, 'CONVBCO', 0)");
        ASSERT_EQ(NuevaEmpresa(kRutOtra, "Otra Prueba Ltda.", 1), 2) << Sink().Last();
        Empleados(2, 5);
        WriteFileBytes(base / kArchivoSueldos, ArchivoSueldos());
        WriteFileBytes(base / kArchivoConRechazo, ArchivoSueldos() + "11111111-1\t\t1\t800000\r\n");
        WriteFileBytes(base / kArchivoBanco, "anterior\r\n");
        Sesion(base);
        std::string problema;
        antes_ = Huella((base / "Datos").string(), problema);
        ASSERT_EQ(problema, "");
    }
    static void TearDownTestSuite() {
        Sesion(plantilla_->Path());
        delete plantilla_;
        plantilla_ = nullptr;
        CfgFile = cfgGuardado_;
        SetCmdLine(std::vector<std::string>{});
        SetClockForTests(std::nullopt);
    }

    void SetUp() override { ASSERT_NE(plantilla_, nullptr); }

    // A fresh copy of the data folder for one run.
    fs::path Copia(const std::string& nombre) {
        const fs::path destino = trabajo_.Path() / nombre;
        fs::copy(plantilla_->Path(), destino, fs::copy_options::recursive);
        return destino;
    }

    std::string HuellaDe(const fs::path& base, const std::string& caso) {
        std::string problema;
        const std::string h = Huella((base / "Datos").string(), problema);
        EXPECT_EQ(problema, "") << caso;
        return h;
    }

    // The operation run to its end: the state after it and the number of
    // events it went through.
    std::string Despues(Operacion op, long& eventos, long& duracionUs) {
        const fs::path base = Copia(std::string(Nombre(op)) + "-entero");
        const auto inicio = std::chrono::steady_clock::now();
        const Salida s = EnHijo([&] { return Ejecuta(op, base); }, 0);
        duracionUs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inicio).count());
        EXPECT_FALSE(s.matado);
        EXPECT_EQ(s.codigo, 0) << Nombre(op);
        eventos = s.eventos;
        const std::string h = HuellaDe(base, "entero");
        EXPECT_NE(h, antes_) << Nombre(op) << " changed nothing";
        return h;
    }

    // Stops the operation at every event and at a few random moments; each
    // stop must leave the state before or the state after.
    void CadaCorte(Operacion op) {
        long eventos = 0;
        long duracionUs = 0;
        const std::string despues = Despues(op, eventos, duracionUs);
        ASSERT_GT(eventos, 2) << Nombre(op);
        int antes = 0, luego = 0;
        auto revisa = [&](const fs::path& base, const std::string& caso) {
            const std::string h = HuellaDe(base, caso);
            if (h == antes_) {
                ++antes;
            } else if (h == despues) {
                ++luego;
            } else {
                ADD_FAILURE() << Nombre(op) << ", " << caso << ": the state is neither the one before nor the one after\n"
                              << h;
            }
        };
        for (long k = 1; k <= eventos; ++k) {
            const std::string caso = "corte en el evento " + std::to_string(k) + " de " + std::to_string(eventos);
            const fs::path base = Copia(std::string(Nombre(op)) + "-" + std::to_string(k));
            const Salida s = EnHijo([&] { return Ejecuta(op, base); }, k);
            EXPECT_TRUE(s.matado) << caso << " (senal " << s.senal << ", codigo " << s.codigo << ")";
            revisa(base, caso);
            fs::remove_all(base);
        }
        // A few moments picked at random within (or just past) the time a
        // whole run took, wherever they fall among the writes.
        std::mt19937 rnd(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 7u);
        for (int i = 0; i < kMuertesAlAzar; ++i) {
            const long us = std::uniform_int_distribution<long>(duracionUs / 10 + 1, duracionUs + duracionUs / 5)(rnd);
            const std::string caso = "muerte a los " + std::to_string(us) + " us";
            const fs::path base = Copia(std::string(Nombre(op)) + "-azar" + std::to_string(i));
            const Salida s = EnHijo([&] { return Ejecuta(op, base); }, 0, us);
            EXPECT_TRUE(s.matado || s.codigo == 0) << caso << " (senal " << s.senal << ", codigo " << s.codigo << ")";
            revisa(base, caso);
            fs::remove_all(base);
        }
        EXPECT_GT(antes, 0) << Nombre(op);
        RecordProperty(std::string(Nombre(op)) + "_eventos", static_cast<int>(eventos));
        RecordProperty(std::string(Nombre(op)) + "_despues", luego);
    }

    // The operation on a disk that fills up: no file may be written past
    // limite bytes.  It must end by itself and either refuse with its one
    // message (none of the database layer's before it), leaving the state
    // as it was, or, with room enough, finish.  True when it refused.
    bool DiscoLleno(Operacion op, long long limite, bool cacheChico) {
        const std::string caso =
            std::string(Nombre(op)) + ", limite " + std::to_string(limite) + (cacheChico ? ", cache chico" : "");
        const fs::path base =
            Copia(std::string(Nombre(op)) + "-lleno-" + std::to_string(limite) + (cacheChico ? "c" : ""));
        const Salida s = EnHijo([&] { return Ejecuta(op, base, limite, cacheChico); }, 0);
        EXPECT_EQ(s.senal, 0) << caso << ": ended by a signal";
        EXPECT_NE(s.codigo, 99) << caso << ": an exception escaped the operation";
        EXPECT_NE(s.codigo, 20) << caso << ": the data could not be opened";
        const std::string h = HuellaDe(base, caso);
        fs::remove_all(base);
        if (s.codigo >= 10 && s.codigo < 20) {
            EXPECT_EQ(s.codigo, 11) << caso << ": not one message";
            EXPECT_EQ(h, antes_) << caso << ": a refused operation changed the data";
            return true;
        }
        EXPECT_NE(h, antes_) << caso << ": done, but nothing changed";
        return false;
    }

    // The bank file's outcome in a copy: the file's bytes, the stored
    // agreement number (-1 when it cannot be read) and the integrity check.
    struct EstadoBanco {
        std::string archivo;
        int32_t convenio = -1;
        std::string problema;
    };
    EstadoBanco LeeBanco(const fs::path& base) {
        EstadoBanco e;
        Huella((base / "Datos").string(), e.problema);
        e.archivo = ReadFileBytes(base / kArchivoBanco);
        Sesion(base);
        if (AbreEmpresa(Payroll(), 1))
            e.convenio = static_cast<int32_t>(
                LeeNumero("SELECT Codigo as N FROM ParamEmp WHERE idEmpresa=1 AND Tipo='CONVBCO'", "N"));
        CloseObj(DbSession.Db);
        return e;
    }
    static std::vector<std::string> Temporales(const fs::path& base) {
        std::vector<std::string> v;
        for (const auto& f : fs::recursive_directory_iterator(base))
            if (f.is_regular_file() && EsNombreTemporal(f.path().filename().string())) v.push_back(f.path().string());
        return v;
    }

    // The Banco de Chile file stopped at every event and at a few random
    // moments: the previous file with the previous number, or the new file
    // (with its number, or without it for a stop after the rename and
    // before the commit); whatever temporary names remain go at the next
    // start and the file stays.
    void CadaCorteBanco() {
        const fs::path entero = Copia("banco-entero");
        const auto inicio = std::chrono::steady_clock::now();
        const Salida s = EnHijo([&] { return Ejecuta(Operacion::Banco, entero); }, 0);
        const long duracionUs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inicio).count());
        ASSERT_EQ(s.codigo, 0);
        ASSERT_GT(s.eventos, 2);
        const EstadoBanco despues = LeeBanco(entero);
        ASSERT_EQ(despues.convenio, kConvenio);
        const std::string nuevo = despues.archivo;
        ASSERT_NE(nuevo, "anterior\r\n");
        int antes = 0, luego = 0, sinNumero = 0;
        auto revisa = [&](const fs::path& base, const std::string& caso) {
            const EstadoBanco e = LeeBanco(base);
            EXPECT_EQ(e.problema, "") << caso;
            if (e.archivo == "anterior\r\n") {
                EXPECT_EQ(e.convenio, 0) << caso << ": the new number with the previous file";
                ++antes;
            } else if (e.archivo == nuevo) {
                if (e.convenio == kConvenio) {
                    ++luego;
                } else {
                    EXPECT_EQ(e.convenio, 0) << caso;
                    ++sinNumero;
                }
            } else {
                ADD_FAILURE() << caso << ": the file is neither the previous one nor the new one (" << e.archivo.size()
                              << " bytes)";
            }
            LimpiaSobrantes({base.string()}, std::time(nullptr) + 5);
            EXPECT_TRUE(Temporales(base).empty()) << caso;
            EXPECT_TRUE(ReadFileBytes(base / kArchivoBanco) == e.archivo) << caso;
        };
        for (long k = 1; k <= s.eventos; ++k) {
            const std::string caso = "corte en el evento " + std::to_string(k) + " de " + std::to_string(s.eventos);
            const fs::path base = Copia("banco-" + std::to_string(k));
            const Salida c = EnHijo([&] { return Ejecuta(Operacion::Banco, base); }, k);
            EXPECT_TRUE(c.matado) << caso << " (senal " << c.senal << ", codigo " << c.codigo << ")";
            revisa(base, caso);
            fs::remove_all(base);
        }
        std::mt19937 rnd(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 13u);
        for (int i = 0; i < kMuertesAlAzar; ++i) {
            const long us = std::uniform_int_distribution<long>(duracionUs / 10 + 1, duracionUs + duracionUs / 5)(rnd);
            const std::string caso = "muerte a los " + std::to_string(us) + " us";
            const fs::path base = Copia("banco-azar" + std::to_string(i));
            const Salida c = EnHijo([&] { return Ejecuta(Operacion::Banco, base); }, 0, us);
            EXPECT_TRUE(c.matado || c.codigo == 0) << caso << " (senal " << c.senal << ", codigo " << c.codigo << ")";
            revisa(base, caso);
            fs::remove_all(base);
        }
        EXPECT_GT(antes, 0);
        EXPECT_GT(luego, 0);
        RecordProperty("banco_eventos", static_cast<int>(s.eventos));
        RecordProperty("banco_sin_numero", sinNumero);
    }

    // The bank file on a disk that fills: it ends by itself and either
    // refuses with a message, leaving the previous file and number and no
    // temporary name, or, with room enough, finishes.  True when refused.
    bool DiscoLlenoBanco(long long limite, const std::string& nuevo) {
        const std::string caso = "banco, limite " + std::to_string(limite);
        const fs::path base = Copia("banco-lleno-" + std::to_string(limite));
        const Salida s = EnHijo([&] { return Ejecuta(Operacion::Banco, base, limite); }, 0);
        EXPECT_EQ(s.senal, 0) << caso << ": ended by a signal";
        EXPECT_NE(s.codigo, 99) << caso << ": an exception escaped the operation";
        EXPECT_NE(s.codigo, 20) << caso << ": the data could not be opened";
        const EstadoBanco e = LeeBanco(base);
        EXPECT_EQ(e.problema, "") << caso;
        EXPECT_TRUE(Temporales(base).empty()) << caso;
        fs::remove_all(base);
        if (s.codigo >= 10 && s.codigo < 20) {
            EXPECT_EQ(s.codigo, 11) << caso << ": not one message";
            EXPECT_EQ(e.archivo, "anterior\r\n") << caso;
            EXPECT_EQ(e.convenio, 0) << caso;
            return true;
        }
        EXPECT_TRUE(e.archivo == nuevo) << caso;
        EXPECT_EQ(e.convenio, kConvenio) << caso;
        return false;
    }

    static long long TamanoEmpresa() {
        return static_cast<long long>(
            fs::file_size(plantilla_->Path() / "Datos" / kEmpresasFolder / EmpFileName(std::to_string(kRutEmpresa), 1)));
    }

    static TempDir* plantilla_;
    static std::string antes_;
    static std::string cfgGuardado_;
    TempDir trabajo_;
};

TempDir* CrashTest::plantilla_ = nullptr;
std::string CrashTest::antes_;
std::string CrashTest::cfgGuardado_;

TEST_F(CrashTest, CalculationRunIsWholeOrNotAtAll) { CadaCorte(Operacion::Calculo); }

TEST_F(CrashTest, MonthCloseCommitsBothFilesOrNeither) { CadaCorte(Operacion::CierreMes); }

TEST_F(CrashTest, CompanyDeletionNeverLeavesARowWithoutItsFile) { CadaCorte(Operacion::Borrado); }

TEST_F(CrashTest, CompanyCreationIsWholeOrNotAtAll) { CadaCorte(Operacion::Creacion); }

TEST_F(CrashTest, ReplaceImportIsWholeOrNotAtAll) { CadaCorte(Operacion::Importacion); }

TEST_F(CrashTest, ReplaceImportAskedAfterItsReadingIsWholeOrNotAtAll) {
    CadaCorte(Operacion::ImportacionConPregunta);
}

TEST_F(CrashTest, BankFileAndItsAgreementNumberAreOneOutcome) { CadaCorteBanco(); }

TEST_F(CrashTest, FullDiskLeavesTheImportAndTheBankFileAsTheyWere) {
    const long long empresa = TamanoEmpresa();
    int importacion = 0;
    for (long long limite : {4096LL, empresa}) importacion += DiscoLleno(Operacion::Importacion, limite, false);
    EXPECT_GE(importacion, 1);
    // The new file's length, from a run with room.
    const fs::path entero = Copia("banco-entero");
    ASSERT_EQ(EnHijo([&] { return Ejecuta(Operacion::Banco, entero); }, 0).codigo, 0);
    const std::string nuevo = ReadFileBytes(entero / kArchivoBanco);
    const long long largo = static_cast<long long>(nuevo.size());
    int banco = 0;
    for (long long limite : {4096LL, largo - 1, largo + 1, empresa}) banco += DiscoLlenoBanco(limite, nuevo);
    EXPECT_GE(banco, 2);
}

TEST_F(CrashTest, FullDiskLeavesEverythingAsItWas) {
    // The company file may not grow, may grow a little, or nothing may be
    // written past the first page at all; a small page cache makes the
    // calculation spill to the file in the middle of the run.
    const long long empresa = TamanoEmpresa();
    int calculo = 0;
    for (long long limite : {4096LL, empresa, empresa + 65536})
        for (bool cacheChico : {false, true}) calculo += DiscoLleno(Operacion::Calculo, limite, cacheChico);
    EXPECT_GE(calculo, 4);
    int cierre = 0;
    for (long long limite : {4096LL, empresa}) cierre += DiscoLleno(Operacion::CierreMes, limite, false);
    EXPECT_GE(cierre, 1);
    EXPECT_TRUE(DiscoLleno(Operacion::Borrado, 4096, false));
    EXPECT_TRUE(DiscoLleno(Operacion::Creacion, 4096, false));
}

}  // namespace
}  // namespace qsr::test
