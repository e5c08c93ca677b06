// The four bank transfer files against files worked out by hand from the
// banks' layouts, byte for byte (Windows-1252, CRLF), for one list of three
// employees: Soto (current account at Santander, no account type), Rojas
// (check digit K, sight account at Banco de Chile, the only e-mail) and
// Díaz (current account at Scotiabank).  Also the fields that would not
// fit, which stop the export before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Clock.h"
#include "filings/banks/ArchivosBanco.h"
#include "filings/banks/TextosBanco.h"
#include "platform/Cp1252.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

// Runs of blanks for the fixed-width layouts.
std::string B(size_t n) { return std::string(n, ' '); }

// The list's total, 1234567 + 850000 + 654560 = 2739127, reappears in the Banco de Chile header as
// "00002739127".
Nomina Lista() {
    Nomina n;
    FilaNomina soto;
    soto.idEmpl = 11;
    soto.nombre = "Soto Ruiz, Juan-Pablo (12)";
    soto.rut = 12345678;  // check digit 5
    soto.monto = 1234567;
    soto.conBanco = true;
    soto.banco = "Banco Santander";
    soto.codSBIF = 37;
    // Type 0 is what makes Scotiabank leave Soto out.
    soto.tipoCta = 0;
    soto.nroCta = "0-070-12-345";
    FilaNomina rojas;
    rojas.idEmpl = 12;
    rojas.nombre = "Rojas Díaz, Ana";
    rojas.rut = 10000013;  // check digit K
    rojas.monto = 850000;
    rojas.conBanco = true;
    rojas.banco = "Banco de Chile";
    rojas.codSBIF = 1;
    rojas.tipoCta = 2;
    rojas.nroCta = "00-123-45678-09";
    rojas.email = "ana.rojas@correo.cl";
    FilaNomina diaz;
    diaz.idEmpl = 13;
    diaz.nombre = "Díaz Muñoz Peña, José";
    diaz.rut = 15000001;  // check digit 7
    diaz.monto = 654560;
    diaz.conBanco = true;
    diaz.banco = "Scotiabank";
    diaz.codSBIF = 14;
    diaz.tipoCta = 1;
    diaz.nroCta = "970-12345-6";
    n.filas = {soto, rojas, diaz};
    n.total = 1234567 + 850000 + 654560;
    return n;
}

// SetUp points d_.nomina at the member list, so a test that edits nomina_ changes what every
// builder reads.
class ArchivosBancoTest : public ::testing::Test {
protected:
    void SetUp() override {
        nomina_ = Lista();
        d_.nomina = &nomina_;
        d_.anoMes = 202503;
        d_.tipo = kNominaSueldos;
        d_.periodo = "Marzo 2025";
        d_.rutEmpresa = 76543210;  // check digit 3
        d_.razonSoc = "Comercial O'Higgins & Cía. Ltda.";
        d_.ctaBanco = "12-345-678";
        d_.fechaPago = static_cast<int32_t>(DaysFromCivil(2025, 3, 5));
        // Appears as "007" in Banco de Chile, and numArchivo 17 as "00017".
        d_.convenio = 7;
        d_.numArchivo = 17;
        Sink().Clear();
    }
    Nomina nomina_;
    DatosArchivoBanco d_;
};

TEST_F(ArchivosBancoTest, TextosDeLosCampos) {
    // Blanks, ".", "-", "_", "/" and "," are dropped; letters such as "k" stay.
    EXPECT_EQ(QuitaSeparadores(" 1.2-3 "), "123");
    EXPECT_EQ(QuitaSeparadores("12.345.678-k"), "12345678k");
    EXPECT_EQ(QuitaSeparadores("0_1/2,3"), "0123");
    // Uppercased, with "-", "&", "'", "#" and "/" turned into blanks and "ñ" into "N", while "í"
    // becomes "Í".
    EXPECT_EQ(LimpiaNombre("Peña-Soto & Cía."), "PENA SOTO   CÍA.");
    EXPECT_EQ(LimpiaNombre("O'Higgins #4/b"), "O HIGGINS  4 B");
    // Padding goes on the left, and a value that is too long loses its left end; PadBlancos pads
    // on the right and cuts by characters.
    EXPECT_EQ(PadCeros("AB", 4), "00AB");
    EXPECT_EQ(PadCeros("ABCDE", 3), "CDE");
    EXPECT_EQ(PadBlancos("Díaz", 6), "Díaz  ");
    EXPECT_EQ(PadBlancos("Muñoz", 3), "Muñ");
}

// Charge account "12-345-678" becomes 12 digits, each employee account 18, the bank code 3; the
// comma of a name becomes a blank.
TEST_F(ArchivosBancoTest, BCI) {
    const ArchivoBanco a = ArchivoBCI(d_);
    EXPECT_EQ(a.empleados, 3);
    const std::string esperado =
        "000012345678|000000000007012345|037|12345678|5|Soto Ruiz  Juan-Pablo (12)|1234567|||REM|Rem Marzo 2025||\r\n"
        "000012345678|000000001234567809|001|10000013|K|Rojas Díaz  Ana|850000|||REM|Rem Marzo 2025|"
        "ana.rojas@correo.cl|\r\n"
        "000012345678|000000000970123456|014|15000001|7|Díaz Muñoz Peña  José|654560|||REM|Rem Marzo 2025||\r\n";
    EXPECT_EQ(a.texto, esperado);
}

// A "|" and each character of a line break become blanks, and the e-mail's final "\n" does not
// appear.
TEST_F(ArchivosBancoTest, BCISeparadoresEnNombresYCorreos) {
    // A "|" or a line break inside a name or an e-mail would shift fields.
    nomina_.filas.resize(1);
    nomina_.filas[0].nombre = "Soto|Ruiz, Juan\r\nPablo";
    nomina_.filas[0].email = "a|b@c.cl\n";
    const ArchivoBanco a = ArchivoBCI(d_);
    EXPECT_EQ(a.texto, "000012345678|000000000007012345|037|12345678|5|Soto Ruiz  Juan  Pablo|1234567|||REM|"
                       "Rem Marzo 2025|a b@c.cl|\r\n");
}

// Rojas, the RUT ending in K, comes first and the others follow in list order; the account is
// padded with blanks to 18, the amount to 13 digits and the name to 40.
TEST_F(ArchivosBancoTest, SantanderPrimeroLosRutK) {
    const ArchivoBanco a = ArchivoSantander(d_);
    EXPECT_EQ(a.empleados, 3);
    const std::string esperado =
        "3001001234567809" + B(6) + "0000000850000" + "0010000013K" + "Rojas Díaz, Ana" + B(25) + B(73) + "\r\n" +
        "3037007012345" + B(9) + "0000001234567" + "00123456785" + "Soto Ruiz, Juan-Pablo (12)" + B(14) + B(73) +
        "\r\n" + "3014970123456" + B(9) + "0000000654560" + "00150000017" + "Díaz Muñoz Peña, José" + B(19) + B(73) +
        "\r\n";
    EXPECT_EQ(a.texto, esperado);
}

// Header: company name cut to 16 characters, RUT with check digit in 10, date yyyymmdd; the sight
// and the current account both get type "22", and the commas of the names vanish.
TEST_F(ArchivosBancoTest, Scotiabank) {
    const ArchivoBanco a = ArchivoScotia(d_);
    EXPECT_EQ(a.empleados, 2);
    const std::string header = "0010000000" "COMERCIAL O HIGG" "0765432103" "20250305" "\r\n";
    const std::string rojas = "001" "22" "00000001234567809" "00000010000013K" "ROJAS DÍAZ ANA" + B(8) + "0000850000\r\n";
    const std::string diaz = "014" "22" "00000000970123456" "000000150000017" "DÍAZ MUNOZ PENA JOSÉ" + B(2) +
                             "0000654560\r\n";
    EXPECT_EQ(a.texto, header + rojas + diaz);
    // Soto has no account type: left out with one notice.
    ASSERT_EQ(a.avisos.size(), 1u);
    EXPECT_EQ(a.avisos[0], "El tipo de cuenta  no es soportada. No se incluye.");
}

// Record "01" is the header with the list total, "02" a payment and "03" an e-mail, the e-mail
// record following Rojas with her sequence number 0002; Soto's type 0 and Díaz's type 1 both give
// "07".
TEST_F(ArchivosBancoTest, BancoDeChile) {
    const ArchivoBanco a = ArchivoBChile(d_);
    EXPECT_EQ(a.empleados, 3);
    const std::string cab = "01" "076543210" "3" "007" "00017" "Remuneraciones Mar 2025" + B(2) + "01" "20250305" +
                            "00002739127" "00" + B(3) + "N" + B(322) + "01" "0101" "\r\n";
    const std::string emp = "076543210" "3" "007" + B(2) + "00017";
    const std::string texto = "Remuneración Marzo 2025" + B(119 - 23);
    const std::string soto = "02" + emp + "07" "012345678" "5" "Soto Ruiz, Juan-Pablo (12)" + B(60 - 26) + "0" +
                             B(74) + "037" + "007012345" + B(13) + "000" "00001234567" "00" + texto + "0001" "N" +
                             B(14) + "000000" "S" + B(45) + "\r\n";
    const std::string rojas = "02" + emp + "01" "010000013" "K" "Rojas Díaz, Ana" + B(60 - 15) + "0" + B(74) +
                              "001" + "001234567809" + B(10) + "000" "00000850000" "00" + texto + "0002" "N" +
                              B(14) + "000000" "S" + B(45) + "\r\n";
    const std::string correo = "03" + emp + "0002" "EMA" "ana.rojas@correo.cl" + B(80 - 19) + B(16) +
                               "Remuneración Marzo 2025" + B(250 - 23) + B(2) + "000" + B(20) + "\r\n";
    const std::string diaz = "02" + emp + "07" "015000001" "7" "Díaz Muñoz Peña, José" + B(60 - 21) + "0" + B(74) +
                             "014" + "970123456" + B(13) + "000" "00000654560" "00" + texto + "0003" "N" + B(14) +
                             "000000" "S" + B(45) + "\r\n";
    EXPECT_EQ(a.texto, cab + soto + rojas + correo + diaz);
    // Every record 400 characters in the file's code page.
    for (const std::string& linea : SplitLines(Utf8ToCp1252(a.texto))) EXPECT_EQ(linea.size(), 400u);
}

// An advance list changes the header text to "Anticipos Ene 2025", its last four characters to
// "0102" and the payment text to "Anticipo Enero 2025".
TEST_F(ArchivosBancoTest, BancoDeChileAnticiposYConvenioLargo) {
    d_.tipo = kNominaAnticipos;
    d_.anoMes = 202501;
    d_.convenio = 12345;  // the bank takes the last three digits
    const ArchivoBanco a = ArchivoBChile(d_);
    const auto lineas = SplitLines(a.texto);
    ASSERT_EQ(lineas.size(), 5u);
    EXPECT_EQ(lineas[0].substr(12, 3), "345");
    EXPECT_EQ(lineas[0].substr(20, 25), "Anticipos Ene 2025" + B(7));
    EXPECT_EQ(lineas[0].substr(396), "0102");
    // Payment and e-mail records: "Anticipo" and "Anticipos" with the whole month.
    EXPECT_EQ(lineas[1].substr(210, 20), "Anticipo Enero 2025 ");
    EXPECT_EQ(lineas[3].substr(0, 2), "03");
    const std::string l3 = lineas[3];
    EXPECT_NE(l3.find("Anticipos Enero 2025"), std::string::npos);
}

struct CasoExcede {
    int16_t formato;
    int fila;          // -1 the company's charge account
    std::string cuenta;
    int64_t monto;
    std::string quien;  // who the last line names; "" when everything fits
};

// Each case starts from a new list; fila -1 sets the company's charge account, otherwise one row
// gets the account and amount of the case.
TEST_F(ArchivosBancoTest, LoQueNoCabeDetieneLaExportacion) {
    const std::string diaz = "Díaz Muñoz Peña, José";
    const std::string rojas = "Rojas Díaz, Ana";
    const std::string cargo = "Cuenta de cargo de la empresa";
    const CasoExcede casos[] = {
        {kFmtBCI, 2, "123456789012345678", 1, ""},                  // 18 digits fit
        {kFmtBCI, 2, "1234567890123456789", 1, diaz},               // 19 do not
        {kFmtBCI, -1, "1234-5678-9012", 1, ""},                     // charge account of 12
        {kFmtBCI, -1, "1234-5678-90123", 1, cargo},                 // and of 13
        {kFmtScotiabank, 2, "1", 9999999999, ""},                   // 10 digits
        {kFmtScotiabank, 2, "1", 10000000000, diaz},                // 11 digits
        {kFmtScotiabank, 2, "123456789012345678", 1, diaz},         // account of 18 > 17
        {kFmtBancoChile, 2, "1", 99999999999, "Total de la nómina"},  // 11 digits, but not the total
        {kFmtBancoChile, 1, "1234567890123", 1, rojas},             // Banco de Chile account of 13 > 12
        {kFmtBancoChile, 2, "12345678901234567890", 1, ""},         // another bank: 22 allowed
        {kFmtSantander, 2, "1", 9999999999999, ""},                 // 13 digits
        {kFmtSantander, 2, "1", 10000000000000, diaz},              // 14 digits
    };
    for (const CasoExcede& c : casos) {
        Nomina n = Lista();
        if (c.fila < 0) {
            d_.ctaBanco = c.cuenta;
        } else {
            d_.ctaBanco = "12-345-678";
            FilaNomina& f = n.filas[static_cast<size_t>(c.fila)];
            f.nroCta = c.cuenta;
            // Keeps the total equal to the sum of the rows: in the Banco de Chile case 1234567 +
            // 850000 + 99999999999 = 100002084566, twelve digits, so only the total overflows.
            n.total += c.monto - f.monto;
            f.monto = c.monto;
        }
        d_.nomina = &n;
        const auto excedidos = CamposExcedidos(c.formato, d_);
        if (c.quien.empty()) {
            EXPECT_TRUE(excedidos.empty()) << c.formato << " " << c.cuenta << " " << c.monto;
        } else {
            ASSERT_FALSE(excedidos.empty()) << c.formato << " " << c.cuenta << " " << c.monto;
            // Only the last entry is checked, and it must begin with the name of who overflows
            // followed by ": ".
            EXPECT_EQ(excedidos.back().rfind(c.quien + ": ", 0), 0u) << excedidos.back();
        }
    }
}

// Accounts stored without separators must give byte-identical files for all four banks.
TEST_F(ArchivosBancoTest, SinFormatoNoCambiaElArchivo) {
    // The files read values: whatever the list shows, the account as stored
    // with separators gives the same digits.
    Nomina otra = Lista();
    for (FilaNomina& f : otra.filas) f.nroCta = QuitaSeparadores(f.nroCta);
    DatosArchivoBanco d2 = d_;
    d2.nomina = &otra;
    EXPECT_EQ(ArchivoBCI(d_).texto, ArchivoBCI(d2).texto);
    EXPECT_EQ(ArchivoSantander(d_).texto, ArchivoSantander(d2).texto);
    EXPECT_EQ(ArchivoScotia(d_).texto, ArchivoScotia(d2).texto);
    EXPECT_EQ(ArchivoBChile(d_).texto, ArchivoBChile(d2).texto);
}

}  // namespace
}  // namespace qsr::test
