// Loans and advances below their windows: the instalment a copy carries,
// the day of an advance, the cash the advances need, the certificates'
// fields and the certificate files of a month.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Env.h"
#include "monthly/Anticipos.h"
#include "monthly/MensualFixture.h"
#include "monthly/Prestamos.h"
#include "payroll/LiquidoNegativo.h"
#include "payroll/MergeRtf.h"

namespace qsr::test {
namespace {

class PrestamosAnticiposTest : public MensualTest {
protected:
    static std::string Campo(const TablaCamposDoc& t, const std::string& tag) {
        for (const CampoDoc& c : t.Filas)
            if (c.Tag == tag) return c.Valor;
        return "?";
    }
    static std::string Lee(const std::string& archivo) {
        std::ifstream in(archivo, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PrestamosAnticiposTest, CuotaQueLlevaLaCopia) {
    struct Caso {
        int32_t nCuotas, cuota;
        bool completado;
        int32_t siguiente;
    };
    // 3 of 3 was the last; 2 of 3 goes on as 3; a loan without a number of
    // instalments repeats as it is.
    for (const Caso& k : {Caso{3, 3, true, 4}, Caso{3, 2, false, 3}, Caso{0, 0, false, 0}, Caso{1, 1, true, 2}}) {
        EXPECT_EQ(PrestamoCompletado(k.nCuotas, k.cuota), k.completado) << k.cuota << "/" << k.nCuotas;
        if (!k.completado) {
            EXPECT_EQ(CuotaSiguiente(k.nCuotas, k.cuota), k.siguiente);
        }
    }
    EXPECT_TRUE(EsSaldoNegativo(2, 1, 1, kDescPrestSaldoNeg));
    EXPECT_FALSE(EsSaldoNegativo(3, 1, 1, kDescPrestSaldoNeg));
    EXPECT_FALSE(EsSaldoNegativo(2, 1, 1, "Préstamo"));
}

TEST_F(PrestamosAnticiposTest, DiaDelAnticipo) {
    EXPECT_TRUE(DiaValido(2024, 6, 30));
    EXPECT_FALSE(DiaValido(2024, 6, 31));
    EXPECT_FALSE(DiaValido(2023, 2, 29));
    EXPECT_TRUE(DiaValido(2024, 2, 29));
    EXPECT_FALSE(DiaValido(2024, 5, 0));
}

// Each advance is paid on its own: two of 15,000 need two notes of 10,000
// and two of 5,000, not one of 20,000 and one of 10,000; a row marked
// deleted is not paid.
TEST_F(PrestamosAnticiposTest, EfectivoPorAnticipo) {
    const CantEfectivo c =
        EfectivoAnticipos({{"15.000", false}, {"15.000", false}, {"40.000", true}, {"2,5", false}, {"0", false}});
    CantEfectivo esperado{};
    esperado[1] = 2;  // 10,000
    esperado[2] = 2;  // 5,000
    esperado[10] = 2;  // 2.5 rounds to the even peso: 2
    EXPECT_EQ(c, esperado);
}

TEST_F(PrestamosAnticiposTest, CamposDeLosCertificados) {
    TablaCamposDoc t;
    InitCamposDoc(t);
    SetDocField("<nombrecompleto>", "Alguien", t);
    SetCamposAnticipo(2019, 6, 5, "@AN Anticipo quincena", "15.000", t);
    EXPECT_EQ(Campo(t, "<fecha>"), "5 de Junio de 2019");
    EXPECT_EQ(Campo(t, "<descrip>"), "Anticipo quincena");
    EXPECT_EQ(Campo(t, "<monto>"), "15.000");
    const std::string tx = Campo(t, "<txmonto>");
    EXPECT_EQ(tx, "quince mil pesos");
    EXPECT_EQ(Campo(t, "<nombrecompleto>"), "");  // cleared first

    SetCamposPrestamo({"Préstamo auto", "2,50", "12", "4", "U.F."}, t);
    EXPECT_EQ(Campo(t, "<cuotaspag>"), "3");
    EXPECT_EQ(Campo(t, "<ncuotas>"), "12");
    EXPECT_EQ(Campo(t, "<tipovalor>"), "U.F.");
    EXPECT_EQ(Campo(t, "<fecha>"), "");
}

// One file per advance, named by the employee's RUT and the grid row,
// under the month's folder; the tags merged, the text written as RTF.
TEST_F(PrestamosAnticiposTest, ArchivosDeCertificadosDelMes) {
    Payroll().empresa.Rut = 76123456;
    InitCamposDoc();
    const std::string plantilla = QelEnv.WorkDir + "/plantilla.rtf";
    std::ofstream(plantilla) << "{\\rtf1 Se entreg\\'f3 a <NOMBRECOMPLETO> el <fecha> la suma de $<monto> "
                                "(<txmonto>) por <descrip>.}";
    const std::vector<CertAnticipo> filas = {{1, juan, "12.345.678-5", "Quincena", 15, "100.000"},
                                             {2, ana, "9.876.543-3", "Bono {especial}", 20, "50.000"},
                                             {3, juan, "12.345.678-5", "Quincena", 28, "20.000"},
                                             {4, 0, "", "", 0, ""},
                                             {5, ana, "9.876.543-3", "Quincena", 2, "1.000"}};
    const ResultadoCertAnticipos r = GenCertAnticipos(Payroll(), 201906, plantilla, "Quincena", filas);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.archivos, 2);  // the walk stops at the row without an employee
    EXPECT_EQ(r.carpeta, QelEnv.WorkDir + "/Certific/76123456/2019-06");
    const std::string uno = Lee(r.carpeta + "/An_12345678_1.doc");
    EXPECT_NE(uno.find("Se entreg\\'f3 a "), std::string::npos) << uno;
    EXPECT_NE(uno.find("P\\u233?rez"), std::string::npos) << uno;
    EXPECT_NE(uno.find("el 15 de Junio de 2019 la suma de $100.000 (cien mil pesos) por Quincena."),
              std::string::npos)
        << uno;
    EXPECT_TRUE(std::filesystem::exists(r.carpeta + "/An_12345678_3.doc"));
    EXPECT_FALSE(std::filesystem::exists(r.carpeta + "/An_9876543_2.doc"));

    const ResultadoCertAnticipos todos = GenCertAnticipos(Payroll(), 201906, plantilla, kTodasLasDescripciones, filas);
    EXPECT_EQ(todos.archivos, 3);
    EXPECT_NE(Lee(r.carpeta + "/An_9876543_2.doc").find("por Bono \\{especial\\}."), std::string::npos);

    // A template that is not RTF stops the walk with its message.
    std::ofstream(plantilla, std::ios::trunc) << "Texto plano <fecha>";
    const ResultadoCertAnticipos malo = GenCertAnticipos(Payroll(), 201906, plantilla, kTodasLasDescripciones, filas);
    EXPECT_FALSE(malo.ok);
    EXPECT_EQ(malo.archivos, 0);
    EXPECT_NE(Sink().Last().find("debe ser RTF"), std::string::npos) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
