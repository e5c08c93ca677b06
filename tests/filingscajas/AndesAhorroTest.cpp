// The Caja Los Andes convened-deposit and collective-savings files: the
// lines byte for byte, the further entries, the first entry that decides,
// the capacity of a worker's lines and the institution codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filings/cajas/AndesArchivos.h"
#include "filingscajas/CajasPrueba.h"

namespace qsr::test {
namespace {

// Fixture for the Caja Los Andes savings files: it builds the two output paths under the test
// folder for company 76123456 and month 2024_03, and adds a helper that loads collective-savings
// rows.
class AndesAhorroTest : public CajasPrueba {
protected:
    // Path where GenFileDepConv is expected to write; the tests read it back as raw bytes.
    std::string RutaDep() const {
        return (dir_ / "CajaLosAndes" / "2024_03" / "76123456_DepConv_202403.txt").string();
    }
    std::string RutaApvc() const { return (dir_ / "CajaLosAndes" / "2024_03" / "76123456_APVC_202403.txt").string(); }
    // Returns the institution's idAPV for a Previred code by running the query through Id, with
    // the code pasted into the SQL text.
    int32_t IdApv(const std::string& cod) { return Id("SELECT idAPV as N FROM NombresAPV WHERE CodPrevired='" + cod + "'"); }
    // Loads one APVCEmp row for March 2024 with TipoAPV 2, copying the employee and employer
    // amounts into the Ps columns as well. An empty contract is passed as a default DbValue
    // instead of as text.
    void Apvc(int32_t idEmpl, const std::string& cod, int32_t empleado, int32_t empresa, const std::string& contrato) {
        Run("INSERT INTO APVCEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorEmpleado, ValorEmpresa, ValorPsEmpleado, "
            "ValorPsEmpresa, IdEmpresa, NumContrato, FormaPago, idRegimen) VALUES (?, ?, 202403, 2, ?, ?, ?, ?, 1, ?, "
            "1, 2)",
            {DbValue(idEmpl), DbValue(IdApv(cod)), DbValue(empleado), DbValue(empresa), DbValue(empleado),
             DbValue(empresa), contrato.empty() ? DbValue() : DbValue(contrato)});
    }
};

TEST_F(AndesAhorroTest, DepositosConvenidosByteAByte) {
    InsertaConCodigo(Juan(), "EMP0123");
    // Habitat 005 by deposit (1), then Modelo 034 by the employer (2).
    Apv(1, "005", "", 1, 50000);
    Apv(1, "034", "", 2, 30000);
    // Two entries of one worker must give two lines, one per entry, in insertion order.
    const ResultadoCaja r = GenFileDepConv(ctx, op, obs);
    ASSERT_TRUE(r.ok);
    // Vector index is field number minus one. Field 15 holds the institution code with one zero
    // fewer ("005" gives "05", "034" gives "34"), field 19 the worker's code, field 21 the amount
    // and field 22 the entry's kind ("01" for 1, "02" for 2).
    const std::vector<std::string> primera = {
        "3", "111111111", "", "0", "", "", "0", "", "", "",                      // 1-10
        "JUAN", "PÉREZ SOTO", "M", "07", "05", "00", "00", "CASMAT", "EMP0", "600000",  // 11-20
        "50000", "01", "", "", "34", "02"};                                      // 21-26
    std::vector<std::string> segunda = primera;
    // The second line differs from the first in four fields only. Its worker-code field is "EMP01"
    // where the first line has "EMP0".
    segunda[14] = "34", segunda[18] = "EMP01", segunda[20] = "30000", segunda[21] = "02";
    // Each line, the last one too, ends in CRLF, and the whole text is compared after conversion
    // to Windows-1252.
    EXPECT_EQ(Lee(RutaDep()), Utf8ToCp1252(Une(primera) + "\r\n" + Une(segunda) + "\r\n"));
    EXPECT_TRUE(obs.filas.empty());
    // The sink's last message must match this text exactly, with the path after a blank line.
    EXPECT_EQ(Sink().Last(),
              "El archivo de Depósitos Cenvenidos para Caja Los Andes ha sido generado en la siguiente ruta: "
              "\r\n\r\n" + RutaDep());
}

TEST_F(AndesAhorroTest, CodigoDeInstitucionPierdeUnCero) {
    Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Institución Cinco', '05')");
    Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Institución Cien', '100')");
    struct Caso {
        const char* codigo;
        const char* campo15;
    };
    // Each case clears the month's workers first, so the file holds only this case's single entry.
    // "05" becomes "5", "005" becomes "05" and "100" stays as it is: at most one leading zero is
    // dropped.
    for (const Caso& c : {Caso{"05", "5"}, Caso{"005", "05"}, Caso{"100", "100"}}) {
        SinTrabajadores();
        Inserta(Juan());
        Apv(1, c.codigo, "", 1, 1000);
        GenFileDepConv(ctx, op, obs);
        const std::vector<std::string> l = Lineas(Lee(RutaDep()));
        ASSERT_EQ(l.size(), 1u) << c.codigo;
        // Campos puts an empty element first, so index 15 is field 15.
        EXPECT_EQ(Campos(l[0])[15], c.campo15) << c.codigo;
    }
}

// The worker's first entry is zero, and then nothing of his is written, not even the 30.000 second
// entry. The run still counts as ok and leaves no observation.
TEST_F(AndesAhorroTest, PrimeraEntradaEnCeroNoEscribeNada) {
    Inserta(Juan());
    Apv(1, "005", "", 1, 0);
    Apv(1, "034", "", 1, 30000);
    const ResultadoCaja r = GenFileDepConv(ctx, op, obs);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Lee(RutaDep()), "");
    EXPECT_TRUE(obs.filas.empty());
}

TEST_F(AndesAhorroTest, VeinticincoEntradasDanVeinteLineas) {
    InsertaConCodigo(Juan(), "EMP0123");
    // Twenty-five entries of 1.000 × i, i from 1 to 25.
    for (int i = 1; i <= 25; ++i) Apv(1, "005", "", 1, 1000 * i);
    GenFileDepConv(ctx, op, obs);
    const std::vector<std::string> l = Lineas(Lee(RutaDep()));
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(Campos(l[0])[19], "EMP0");
    EXPECT_EQ(Campos(l[0])[21], "1000");
    EXPECT_EQ(Campos(l[19])[19], "EMP019");
    EXPECT_EQ(Campos(l[19])[21], "20000");
    // One observation gives the count found, the capacity and how many were left out (25 − 20 =
    // 5).
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion,
              "Tiene 25 ahorros voluntarios en el mes y el archivo admite 20; los 5 últimos no se incluyeron, debe "
              "declararlos directamente en la Caja.");
}

// The file takes twenty entries: a 21st whose institution has no code is
// not read, so the worker's twenty lines are still written.
TEST_F(AndesAhorroTest, EntradaVeintiunoSinCodigoNoDejaFueraAlTrabajador) {
    Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Sin código', NULL)");
    InsertaConCodigo(Juan(), "EMP0123");
    for (int i = 1; i <= 20; ++i) Apv(1, "005", "", 1, 1000 * i);
    // Inserted straight into APVEmp because the Apv helper looks the institution up by code, and
    // this one has none.
    Exec("INSERT INTO APVEmp (IdEmpl, IdAPV, AnoMes, TipoAPV, ValorAPV, ValorAPVPs, IdEmpresa, FormaPago, IdRegimen)"
        " SELECT 1, idAPV, 202403, 2, 5000, 5000, 1, 1, 2 FROM NombresAPV WHERE APV='Sin código'");
    GenFileDepConv(ctx, op, obs);
    const std::vector<std::string> l = Lineas(Lee(RutaDep()));
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(Campos(l[19])[21], "20000");
    // No observation may speak of the missing Previred code, since the 21st entry is never read.
    for (const auto& f : obs.filas)
        EXPECT_EQ(f.observacion.find("Falta ingresar el código Previred"), std::string::npos) << f.observacion;
}

TEST_F(AndesAhorroTest, AfpSinCodigoSeObservaAunSinEntradas) {
    // Removing the code of AFP 34 must produce the AFP observation even though the worker has no
    // savings entry.
    Exec("UPDATE AFP SET CodPrevired = NULL WHERE CodPrevired = '34'");
    Inserta(Juan());
    GenFileDepConv(ctx, op, obs);
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion, "Falta ingresar el código Previred de una AFP.");
}

TEST_F(AndesAhorroTest, AhorroColectivoByteAByte) {
    Inserta(Juan());
    // Ana has employee money (8.000) but the employer puts 0, and that alone keeps her out of the
    // file.
    Inserta({.id = 2, .rut = "17171717-5", .apPaterno = "SILVA", .apMaterno = "MORA", .nombres = "ANA", .sexo = 1,
             .resumen = {{"ImponPrev", 500000}, {"DiasTrabLib", 30}}});
    // Juan: Habitat with both amounts, then Modelo with the employer's
    // only; Ana: the employer puts nothing, so nothing of hers is written.
    Apvc(1, "005", 10000, 20000, "C-778");
    Apvc(1, "034", 0, 5000, "");
    Apvc(2, "005", 8000, 0, "C-900");
    const ResultadoCaja r = GenFileAPVC(ctx, op, obs);
    ASSERT_TRUE(r.ok);
    // 17 fields. Unlike the deposit file, field 7 keeps the code as stored ("005").
    const std::vector<std::string> primera = {"3",      "111111111", "JUAN",  "PÉREZ SOTO", "M", "CASMAT",
                                              "005",    "600000",    "20000", "10000",      "C-778", "",
                                              "",       "",          "",      "0",          "02"};
    std::vector<std::string> segunda = primera;
    // Juan's second row had an empty contract, which is written as a single blank in field 11.
    // Field 16 changes from 0 to 1 on this line.
    segunda[6] = "034", segunda[8] = "5000", segunda[9] = "0", segunda[10] = " ", segunda[15] = "1";
    EXPECT_EQ(Lee(RutaApvc()), Utf8ToCp1252(Une(primera) + "\r\n" + Une(segunda) + "\r\n"));
    EXPECT_TRUE(obs.filas.empty());
}

}  // namespace
}  // namespace qsr::test
