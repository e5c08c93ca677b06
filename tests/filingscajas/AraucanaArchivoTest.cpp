// The Caja La Araucana monthly file: a worker's record byte for byte, the
// movement records, the voluntary affiliate's record, heavy work, family
// allowance, and the amount too wide for its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filings/cajas/AraucanaArchivo.h"
#include "filingscajas/CajasPrueba.h"

namespace qsr::test {
namespace {

class AraucanaArchivoTest : public CajasPrueba {
protected:
    ResultadoCaja Genera() { return GenFileRemuAraucana(ctx, op, obs); }
    std::string Ruta() const { return (dir_ / "CajaLaAraucana" / "2024-03" / "76123456-Remu-202403.R01").string(); }
    // The file's lines as written (one byte a character), without CRLF.
    std::vector<std::string> LineasCp() const {
        std::vector<std::string> l;
        for (const std::string& u : Lineas(Lee(Ruta()))) l.push_back(Utf8ToCp1252(u));
        return l;
    }
    static std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }
    static std::string Z(int n) { return std::string(static_cast<size_t>(n), '0'); }
    // Juan's record, laid out by hand from the layout's widths.
    static std::string RegistroJuan() {
        return "03" "111111111 " "JUAN" + B(26) + "PÉREZ SOTO" + B(20) + "M " "CASMAT" "34  " "07  " +
               B(9 + 2 + 2 + 4) +             // 9 to 12
               "00" "00" "00" "30" +          // 13 to 16
               B(4 + 10 + 10 + 10) +          // 17 to 20
               "00600000" "00600000" + Z(8) + Z(8) + Z(8) + "00042000" +  // 21 to 26
               "0    " +                      // 27
               Z(8) + "00042000" + Z(8) + "00042000" "00063480" + Z(8) + Z(8) + "00063480" "00494520" +  // 28-36
               Z(8) + Z(8 * 8) +              // 37, 38 to 45
               B(10) + Z(8) +                 // 46, 47
               "00600000" "00003600" "00014400" +  // 48 to 50
               B(10) + Z(8) + B(10) + Z(8) + B(10) + Z(8) + B(10) + Z(8) +  // 51 to 58
               B(5 + 40) + Z(8) +             // 59 to 61
               "00005580" + Z(8) + Z(8) +     // 62 (company with the mutual ACHS), 63, 64
               B(4 + 10) + Z(8) + Z(8) +      // 65 to 68
               B(10 + 4 + 10 + 30 + 30) +     // 69 to 73
               "00008940";                    // 74
    }
};

TEST_F(AraucanaArchivoTest, RegistroDelTrabajadorByteAByte) {
    ASSERT_EQ(Utf8Length(RegistroJuan()), 657u);
    Inserta(Juan());
    const ResultadoCaja r = Genera();
    ASSERT_TRUE(r.ok) << Sink().Last();
    EXPECT_EQ(Lee(Ruta()), Utf8ToCp1252(RegistroJuan() + "\r\n"));
    EXPECT_TRUE(obs.filas.empty());
    EXPECT_EQ(Sink().Last(), "El archivo de Remuneraciones para Caja La Araucana ha sido generado en la siguiente "
                             "ruta: \r\n\r\n" + Ruta());
}

TEST_F(AraucanaArchivoTest, MovimientosYAfiliadoVoluntario) {
    TrabajadorPrueba t = Juan();
    t.resumen["AfVolCap"] = 20000;
    t.resumen["AfVolAhorro"] = 5000;
    Inserta(t);
    Exec("UPDATE Resumen SET AfVolCodAFP = '34'");
    Exec("UPDATE Empleados SET RutAfVol = '22222222-2', NombresAfVol = 'MARÍA', ApPaternoAfVol = 'ROJAS', "
         "ApMaternoAfVol = 'DÍAZ', AfVolActivo = 1");
    Mov(1, 3, Dia(2024, 3, 5), Dia(2024, 3, 9));
    Mov(1, 0, Dia(2024, 3, 12), 0);  // a movement "0": no record
    Mov(1, 7, Dia(2024, 3, 15), Dia(2024, 3, 31));
    Genera();
    const std::vector<std::string> l = LineasCp();
    ASSERT_EQ(l.size(), 3u);
    std::string principal = Utf8ToCp1252(RegistroJuan());
    // Columns 114 to 137: the movement's code, start and end.
    principal.replace(113, 24, "3   05/03/202409/03/2024");
    EXPECT_EQ(l[0], principal);
    std::string mov = principal;
    mov.replace(113, 24, "7   15/03/202431/03/2024");
    EXPECT_EQ(l[1], mov);
    // The affiliate: the worker's identity, period, days and movement
    // (columns 1 to 147) and taxable pay, and the affiliate's fund, RUT,
    // names and contributions; the rest blanks and zeros.
    std::string af = principal.substr(0, 147) + Z(8) + "00600000" + Z(8 * 4) + B(5) + Z(8 * 4) + "00020000" + Z(8) +
                     "00005000" "00025000" + Z(8 * 10) + B(10) + Z(8 * 4) + B(10) + Z(8) + B(10) + Z(8) + B(10) +
                     Z(8) + B(10) + Z(8) + B(45) + Z(8 * 4) + B(14) + Z(16) + B(10) +
                     Utf8ToCp1252("34  222222222 MARÍA" + B(25) + "ROJAS DÍAZ" + B(20)) + Z(8);
    ASSERT_EQ(af.size(), 657u);
    EXPECT_EQ(l[2], af);
}

TEST_F(AraucanaArchivoTest, TrabajoPesadoYAsignacionFamiliar) {
    TrabajadorPrueba t = Juan();
    t.ptPesado = 0.02;
    t.cargo = "SOLDADOR";
    t.nCargasFam = 2;
    t.tramo = 2;
    t.resumen["CotTPesado"] = 12000;
    t.resumen["DiasTrabLib"] = 20;
    Inserta(t);
    Exec("UPDATE Sueldos SET NCargasMat = 1");
    Genera();
    const std::vector<std::string> l = LineasCp();
    ASSERT_EQ(l.size(), 1u);
    // 12 bracket letter; 13 to 16 dependants and days.
    EXPECT_EQ(l[0].substr(101, 12), "B   02010020");
    // 23: 2 × 13.000 × 20 / 30 = 17.333,33; the maternal one adds nothing.
    EXPECT_EQ(l[0].substr(163, 8), "00017333");
    // 59 to 61: rate with a decimal comma, job title, twice the contribution.
    EXPECT_EQ(l[0].substr(458, 53), "02,00SOLDADOR" + B(32) + "00024000");
}

TEST_F(AraucanaArchivoTest, MontoDeNueveDigitosEsUnaObservacion) {
    TrabajadorPrueba t = Juan();
    t.resumen["TotTribut"] = 123456789;
    Inserta(t);
    const ResultadoCaja r = Genera();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Lee(Ruta()), "");
    ASSERT_EQ(obs.filas.size(), 1u);
    EXPECT_EQ(obs.filas[0].observacion, "El valor 123456789 del campo 21 tiene más de 8 dígitos y no cabe en el archivo.");
}

TEST_F(AraucanaArchivoTest, NombreLargoSeCortaYUnNegativoConservaSuSigno) {
    TrabajadorPrueba t = Juan();
    t.nombres = "JUAN ESTEBAN FRANCISCO DE LA CRUZ Z";  // 35 characters
    t.resumen["CargasRetro"] = -500;
    Inserta(t);
    Genera();
    const std::vector<std::string> l = LineasCp();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(12, 30), "JUAN ESTEBAN FRANCISCO DE LA C");
    EXPECT_EQ(l[0].substr(171, 8), "0000-500");
}

}  // namespace
}  // namespace qsr::test
