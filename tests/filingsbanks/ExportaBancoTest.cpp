// The export of a bank file with the database: the checks of the payment
// date and the agreement number, the proposed names, the Banco de Chile
// file number and stored agreement, what does not fit, a list nobody can be
// paid from, and a write that fails (the previous file stays).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Archivos.h"
#include "common/Clock.h"
#include "filings/banks/ArchivosBanco.h"
#include "filingsbanks/NominaDatosPrueba.h"
#include "payroll/ConfigLoaders.h"
#include "support/TestSupport.h"
#include "support/db/OtroMientrasCaja.h"

namespace qsr::test {
namespace {

using namespace bancos;
namespace fs = std::filesystem;

class ExportaBancoTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        ctx_.empresa = EmpresaActualRecord{};
        ctx_.usuario = SesionUsuarioRecord{};
        ctx_.usuario.RolPrivado = true;
        Empresa(ctx_);
        Empleado({1, "ALVAREZ", "12345678-5", kBancoA, 1, "123-456", "ana@x.cl"});
        Empleado({2, "BRAVO", "15000001-7", kBancoC, 2, "98-76"});
        Resultado(1, 500000, 1);
        Resultado(2, 300000, 1);
        nomina_ = LoadNomina(ctx_, FiltroNomina{kMes, kNominaSueldos, -1, -1, true});
        d_.nomina = &nomina_;
        d_.anoMes = kMes;
        d_.periodo = "Marzo 2025";
        d_.rutEmpresa = 76543210;
        d_.razonSoc = "COMERCIAL LOS ANDES";
        d_.ctaBanco = "12-345-678";
        hoy_ = static_cast<int32_t>(DaysFromCivil(2025, 3, 4));
        d_.hoy = hoy_;
        d_.fechaPago = hoy_ + 1;
        d_.convenio = 7;
        ConvBco = 0;
        Sink().Clear();
    }
    void TearDown() override { CierraBase(); }

    std::string Ruta() const { return (dir_ / "BChile.txt").string(); }
    static int32_t ConvenioGuardado() {
        return static_cast<int32_t>(Num("SELECT Codigo as N FROM Param WHERE idEmpresa=1 AND Tipo='CONVBCO'"));
    }

    TempDir dir_;
    PayrollContext ctx_;
    Nomina nomina_;
    DatosArchivoBanco d_;
    int32_t hoy_ = 0;
};

TEST_F(ExportaBancoTest, FechaDePagoYConvenio) {
    const struct {
        int32_t dias;
        bool valida;
    } fechas[] = {{-1, false}, {0, false}, {1, true}, {10, true}, {11, false}};
    for (const auto& f : fechas) EXPECT_EQ(FechaPagoValida(hoy_ + f.dias, hoy_), f.valida) << f.dias;
    const struct {
        const char* texto;
        int32_t valor;
    } convenios[] = {{"007", 7}, {"-5", -5}, {"", 0}, {"12abc", 12}, {"abc", 0}, {"99999999999", 0}};
    for (const auto& c : convenios) EXPECT_EQ(LeeConvenio(c.texto), c.valor) << c.texto;
}

TEST_F(ExportaBancoTest, NombresPropuestos) {
    EXPECT_EQ(CarpetaNomina("/trabajo", kMes), "/trabajo/Nominas/202503");
    EXPECT_EQ(NombreArchivoNomina(*BuscaFormato(kFmtBancoChile), 76543210, kNominaSueldos, kMes, hoy_),
              "BChile_76543210_202503.txt");
    EXPECT_EQ(NombreArchivoNomina(*BuscaFormato(kFmtScotiabank), 76543210, kNominaAnticipos, kMes, hoy_),
              "Scotia_76543210_20250304.txt");
    EXPECT_EQ(NombreArchivoNomina(*BuscaFormato(kFmtBCI), 76543210, kNominaSueldos, kMes, hoy_),
              "BCI_76543210_202503.txt");
    EXPECT_EQ(NombreArchivoNomina(*BuscaFormato(kFmtSantander), 76543210, kNominaSueldos, kMes, hoy_),
              "Santander_76543210_202503.txt");
}

TEST_F(ExportaBancoTest, BancoDeChileNumeraYGuardaElConvenio) {
    for (int i = 0; i < 16; ++i) Exec("INSERT INTO NominasBco (Fecha) VALUES (45000)");
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 2);
    const std::string archivo = ReadFileBytes(Ruta());
    ASSERT_EQ(archivo.size(), 4u * 402u);  // header, two payments, one e-mail
    EXPECT_EQ(archivo.substr(0, 20), "01076543210300700017");
    EXPECT_EQ(Num("SELECT Fecha as N FROM NominasBco WHERE idNomina=17"), hoy_);
    EXPECT_EQ(ConvenioGuardado(), 7);
    EXPECT_EQ(ConvBco, 7);
    // The next run takes the next number.
    d_.convenio = 123;
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 2);
    EXPECT_EQ(ReadFileBytes(Ruta()).substr(0, 20), "01076543210312300018");
    EXPECT_EQ(ConvenioGuardado(), 123);
}

TEST_F(ExportaBancoTest, MontoQueNoCabeNoEscribeNada) {
    nomina_.filas[1].monto = 123456789012;  // 12 digits, Scotiabank takes 10
    const std::string ruta = (dir_ / "Scotia.txt").string();
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtScotiabank, ruta, d_), 0);
    EXPECT_FALSE(fs::exists(ruta));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("No se generó el archivo"), std::string::npos);
    EXPECT_NE(Sink().Last().find("Bravo Perez, Ana: monto de 12 dígitos, el banco admite 10"), std::string::npos);
}

TEST_F(ExportaBancoTest, EscrituraFallidaDejaElArchivoAnterior) {
    WriteFileBytes(Ruta(), "anterior\r\n");
    {
        LimiteArchivos limite(100);  // the file (188 bytes) passes it
        EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtScotiabank, Ruta(), d_), 0);
    }
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find(Ruta()), std::string::npos);
    EXPECT_EQ(Sink().Last().find("No hay trabajadores"), std::string::npos);
    // Banco de Chile: not even the file number can be stored; nothing
    // written, the agreement not stored.
    Sink().Clear();
    {
        LimiteArchivos limite(100);
        EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 0);
    }
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    EXPECT_EQ(ConvenioGuardado(), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("no se generó el archivo"), std::string::npos);
}

// The Banco de Chile file and its agreement number are one outcome: a store
// that fails before the file, or a commit that fails once the file is in
// place, leaves the previous file and the previous number, and is told.
TEST_F(ExportaBancoTest, ConvenioYArchivoSonUnSoloResultado) {
    const std::string esperado = "El archivo anterior, si lo había, y el número de convenio guardado quedaron sin cambios.";
    WriteFileBytes(Ruta(), "anterior\r\n");
    Exec("CREATE TRIGGER convenio_bloqueado BEFORE UPDATE ON Param BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 0);
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    EXPECT_EQ(ConvenioGuardado(), 0);
    EXPECT_EQ(ConvBco, 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("No se pudo escribir el archivo " + Ruta()), std::string::npos) << Sink().Last();
    EXPECT_NE(Sink().Last().find(esperado), std::string::npos) << Sink().Last();
    Exec("DROP TRIGGER convenio_bloqueado");

    // The commit refused once the file is in place: a deferred reference
    // that the store leaves broken.
    Exec("PRAGMA foreign_keys=ON");
    Exec("CREATE TEMP TABLE padre (id INTEGER PRIMARY KEY)");
    Exec("CREATE TEMP TABLE hijo (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED)");
    Exec("CREATE TEMP TRIGGER convenio_huerfano AFTER UPDATE ON Param BEGIN INSERT INTO hijo VALUES (99); END");
    Sink().Clear();
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 0);
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    EXPECT_EQ(ConvenioGuardado(), 0);
    EXPECT_EQ(ConvBco, 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find(esperado), std::string::npos) << Sink().Last();
    for (const auto& e : fs::directory_iterator(dir_.Path()))
        EXPECT_FALSE(EsNombreTemporal(e.path().filename().string())) << e.path();
    Exec("DROP TRIGGER convenio_huerfano");

    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 2);
    EXPECT_EQ(ConvenioGuardado(), 7);
    EXPECT_EQ(ConvBco, 7);
}

// A file the disk refuses is told once the agreement number's transaction
// is rolled back: while the box is up another clerk changes the company's
// settings on a connection of his own, and it goes through at once.
TEST_F(ExportaBancoTest, LaFallaSeDiceSinRetenerNada) {
    WriteFileBytes(Ruta(), "anterior\r\n");
    // A folder where the new file is first written refuses it.
    fs::create_directory(NombreTemporal(Ruta()));
    {
        OtroMientrasCaja otro(DbSession.Db, "UPDATE Param SET Valor='del otro' WHERE idEmpresa=1 AND Tipo='CONVBCO'");
        EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 0);
        EXPECT_EQ(otro.Retenidas(), "");
        ASSERT_EQ(otro.cajas.size(), 1u);
        EXPECT_EQ(otro.cajas[0].texto.rfind("No se pudo escribir el archivo " + Ruta() + "\n", 0), 0u)
            << otro.cajas[0].texto;
    }
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    EXPECT_EQ(ConvenioGuardado(), 0);
    EXPECT_EQ(ConvBco, 0);
}

// A folder in the file's place cannot keep a second name: the agreement
// number is committed before the file takes its name, and that name is then
// refused.  The message and the session say the number was stored.
TEST_F(ExportaBancoTest, CarpetaEnLugarDelArchivoDiceQueElConvenioQuedoGuardado) {
    fs::create_directory(Ruta());
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBancoChile, Ruta(), d_), 0);
    EXPECT_TRUE(fs::is_directory(Ruta()));
    EXPECT_EQ(ConvenioGuardado(), 7);
    EXPECT_EQ(ConvBco, 7);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "No se pudo escribir el archivo " + Ruta() +
                                 "\nCausa: en ese lugar hay una carpeta con el mismo nombre.\n"
                                 "El archivo anterior, si lo había, quedó sin cambios, pero el número de convenio 7 "
                                 "quedó guardado.");
}

TEST_F(ExportaBancoTest, SinCuentasNiCuentaDeCargo) {
    // Nobody with an account: the notice, no file, and the file of that
    // name from before as it was.
    for (FilaNomina& f : nomina_.filas) f.nroCta.clear();
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtScotiabank, Ruta(), d_), 0);
    EXPECT_FALSE(fs::exists(Ruta()));
    EXPECT_EQ(Sink().Last(), "No hay trabajadores con cuenta bancaria.");
    WriteFileBytes(Ruta(), "anterior\r\n");
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtScotiabank, Ruta(), d_), 0);
    EXPECT_EQ(ReadFileBytes(Ruta()), "anterior\r\n");
    // BCI without a charge account: nothing written.
    nomina_ = LoadNomina(ctx_, FiltroNomina{kMes, kNominaSueldos, -1, -1, true});
    d_.ctaBanco = "12";
    const std::string ruta = (dir_ / "BCI.txt").string();
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBCI, ruta, d_), 0);
    EXPECT_FALSE(fs::exists(ruta));
    EXPECT_EQ(Sink().Last(), "Falta ingresar la cuenta de cargo en los datos de la empresa.");
    EXPECT_EQ(ChequeaListaExport(Nomina{}), "No hay datos para exportar.");
    nomina_.filas[0].nroCta.clear();
    EXPECT_EQ(ChequeaListaExport(nomina_), "No hay datos para exportar.");
}

// An account with letters is refused in every format, naming the employee;
// separators between the digits are not letters.
TEST_F(ExportaBancoTest, CuentaConLetrasNoSeEscribe) {
    EXPECT_TRUE(CuentaBancoValida("12-345.678 9/0_1,2"));
    for (const char* mala : {"12345ABC678", "", "--", "12K"}) EXPECT_FALSE(CuentaBancoValida(mala)) << mala;
    nomina_.filas[1].nroCta = "12345ABC678";
    for (const int16_t formato : {kFmtBCI, kFmtSantander, kFmtScotiabank, kFmtBancoChile}) {
        Sink().Clear();
        const std::string ruta = (dir_ / ("f" + std::to_string(formato) + ".txt")).string();
        EXPECT_EQ(ExportaArchivoBanco(ctx_, formato, ruta, d_), 0) << formato;
        EXPECT_FALSE(fs::exists(ruta)) << formato;
        ASSERT_EQ(Sink().shown.size(), 1u) << formato;
        EXPECT_NE(Sink().Last().find("No se generó el archivo"), std::string::npos);
        EXPECT_NE(Sink().Last().find(nomina_.filas[1].nombre + ": 12345ABC678"), std::string::npos) << Sink().Last();
    }
    // The company's charge account of the BCI file likewise.
    nomina_.filas[1].nroCta = "98-76";
    d_.ctaBanco = "12-ABC-678";
    Sink().Clear();
    EXPECT_EQ(ExportaArchivoBanco(ctx_, kFmtBCI, Ruta(), d_), 0);
    EXPECT_NE(Sink().Last().find("Cuenta de cargo de la empresa: 12-ABC-678"), std::string::npos) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
