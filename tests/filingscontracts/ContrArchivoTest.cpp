// The bulk contract file compared byte for byte: the header's order, the
// yes/no digits, quoted texts, the code page, every employee row written
// and nothing else; and the file's place and name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "filings/contracts/ContrArchivo.h"
#include "filings/contracts/ContrCampos.h"
#include "grid/GridModel.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

// The file's header: 100 field names joined by semicolons and ended by CR LF; FECHA_SUSCRPCION is
// spelled as the field table spells it.
const char* const kCabecera =
    "CATEGORIA_CONTRATO;COMUNA_CELEBRACION;FECHA_SUSCRPCION;RUT_TRABAJADOR;DNI_TRABAJADOR;FECHA_NACIMIENTO;"
    "NOMBRES;APELLIDOS;SEXO;NACIONALIDAD;EMAIL;TELEFONO;COMUNA;CALLE;NUMERO;DPTO;DECLARACION_DISCAPACIDAD;"
    "DECLARACION_INVALIDEZ;FUNCIONES;SUBCONTRATACION;RUT_EMPRESA_PRINCIPAL;EMPRESA_DE_SERVICIO_TRANSITORIO;"
    "RUT_EMPRESA_USUARIA;FAENA_COMUNA;FAENA_CALLE;FAENA_NUMERO;FAENA_DPTO;ZONA_GEOGRAFICA_1;ZONA_GEOGRAFICA_2;"
    "ZONA_GEOGRAFICA_3;ZONA_GEOGRAFICA_4;ZONA_GEOGRAFICA_5;SUELDO_BASE;MONTO_IMPONIBLE;HABER_1;MONTO_1;"
    "PER_DEVENGAMIENTO_1;HABER_2;MONTO_2;PER_DEVENGAMIENTO_2;HABER_3;MONTO_3;PER_DEVENGAMIENTO_3;HABER_4;"
    "MONTO_4;PER_DEVENGAMIENTO_4;HABER_5;MONTO_5;PER_DEVENGAMIENTO_5;GRAT_FORMA_PAGO;GRAT_MODALIDAD;"
    "GRAT_PERIODO_PAGO;REM_PERIODO_PAGO;REM_FECHA_PAGO;REM_FORMA_PAGO;REM_ANTICIPO;REM_AFP;REM_SALUD;"
    "REM_OTROS_PACTOS;TIPO_JORNADA;NRO_RESOLUCION;FECHA_RESOLUCION;DURACION_JORNADA;TURNOS;NRO_DIAS_DIST_JOR;"
    "TIEMPO_COLACION;T_COLACION_IMP;T_COLACION_NO_IMP;ROTACION;LUNES_HORA_INICIO;LUNES_HORA_TERMINO;"
    "MARTES_HORA_INICIO;MARTES_HORA_TERMINO;MIERCOLES_HORA_INICIO;MIERCOLES_HORA_TERMINO;JUEVES_HORA_INICIO;"
    "JUEVES_HORA_TERMINO;VIERNES_HORA_INICIO;VIERNES_HORA_TERMINO;SABADO_HORA_INICIO;SABADO_HORA_TERMINO;"
    "DOMINGO_HORA_INICIO;DOMINGO_HORA_TERMINO;TIPO_CONTRATO;FECHA_INI_RELABORAL;FECHA_FIN_RELABORAL;"
    "OTROS_INDEMNIZACIONES;OTROS_FERIADOS;OTROS_NEGOCIACIONES;OTROS_PROPINTELECTUAL;OTROS_LICMEDICA;"
    "OTROS_SALACUNA;OTROS_PERMISOS;OTROS_CONESPECIALES;OTROS_SEGUROS;OTROS_STOCK;OTROS_INSTCOLECTIVO;AFECTO_A;"
    "FECHA_INI_INSTCOLECTIVO;FECHA_FIN_INSTCOLECTIVO\r\n";

// A data line from its 100 fields by file position (1 to 100); the yes/no
// positions 17, 18, 20, 22 and 87 to 97 read "0" unless given.
std::string Linea(const std::vector<std::pair<int, std::string>>& campos) {
    // Index 0 stays unused so that the vector is indexed by file position, 1 to 100.
    std::vector<std::string> f(101);
    for (int p : {17, 18, 20, 22}) f[p] = "0";
    for (int p = 87; p <= 97; ++p) f[p] = "0";
    for (const auto& [p, v] : campos) f[p] = v;
    std::string s;
    // Fields are joined with semicolons, with none after the last, and the line ends with CR LF
    // like the header.
    for (int p = 1; p <= 100; ++p) s += (p > 1 ? ";" : "") + f[p];
    return s + "\r\n";
}

// Grid column c lands in file position c+1, except the RUT in column 0, which the file writes
// fourth; positions 1 to 3 come from columns 1 to 3. Six grid rows give a title row and five data
// rows, and only rows 1 and 3 carry an employee id in kContrColEmpl, so two lines are written.
TEST(ContrArchivoTest, TwoEmployeeRowsByteForByte) {
    GridModel g;
    g.SetCols(kContrCols);
    g.SetRows(6);
    g.SetFixedRows(1);
    // Row 1.
    g.SetTextMatrix(1, 0, "12345678-5");
    g.SetTextMatrix(1, 1, "1");
    g.SetTextMatrix(1, 2, "13101");
    g.SetTextMatrix(1, 3, "31/03/2025");
    g.SetTextMatrix(1, 6, "MARÍA JOSÉ");
    g.SetTextMatrix(1, 13, "Los Aromos; block B");
    // Yes/no cells become digits: "Si" gives 1, "No" 0, an unknown word such as "Xyz" 2, and the
    // single letters "s" and "n" of row 3 give 1 and 0.
    g.SetTextMatrix(1, 16, "Si");
    g.SetTextMatrix(1, 17, "No");
    g.SetTextMatrix(1, 18, "Vende \"todo\"\r\nlínea 2");
    g.SetTextMatrix(1, 21, "Xyz");
    g.SetTextMatrix(1, 56, "101");
    g.SetTextMatrix(1, 57, "7");
    g.SetTextMatrix(1, 58, "Bono anual");
    g.SetTextMatrix(1, 69, "08:30");
    g.SetTextMatrix(1, 86, "Si");
    g.SetTextMatrix(1, 99, "31/12/2025");
    g.SetTextMatrix(1, kContrColEmpl, "1");
    // Row 2 has no employee (an emptied row); row 3 does.
    g.SetTextMatrix(2, 6, "SIN EMPLEADO");
    g.SetTextMatrix(3, 0, "9876543-3");
    g.SetTextMatrix(3, 1, "1");
    g.SetTextMatrix(3, 19, "s");
    g.SetTextMatrix(3, 96, "n");
    g.SetTextMatrix(3, kContrColEmpl, "4");

    TempDir d;
    // Unlike the minimum-income workbook, this file's name uses the company RUT without its check
    // digit.
    const ResultadoContrFile r = GenContrMasivFile(g, d.Path().string(), 76543210, 202503);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.lineas, 2);
    EXPECT_EQ(r.ruta, (d.Path() / "ContrMasiv" / "76543210_202503.csv").string());

    // Texts that hold a semicolon or a quote are wrapped in quotes, with inner quotes doubled, and
    // a CR LF inside a text becomes a lone LF. Accented letters are expected as single bytes of
    // the code page.
    const std::string esperado =
        std::string(kCabecera) +
        Linea({{1, "1"}, {2, "13101"}, {3, "31/03/2025"}, {4, "12345678-5"}, {7, "MAR\xCD" "A JOS\xC9"},
               {14, "\"Los Aromos; block B\""}, {17, "1"}, {18, "0"}, {19, "\"Vende \"\"todo\"\"\nl\xEDnea 2\""},
               {22, "2"}, {57, "101"}, {58, "7"}, {59, "Bono anual"}, {70, "08:30"}, {87, "1"},
               {100, "31/12/2025"}}) +
        Linea({{1, "1"}, {4, "9876543-3"}, {20, "1"}, {97, "0"}});
    EXPECT_EQ(ReadFileBytes(r.ruta), esperado);
}

// Rows without employee ids write nothing, so the text is the header alone; lineas starts at -1 to
// show that the call sets it.
TEST(ContrArchivoTest, AGridWithoutEmployeesGivesTheHeaderOnly) {
    GridModel g;
    g.SetCols(kContrCols);
    g.SetRows(3);
    g.SetFixedRows(1);
    int32_t lineas = -1;
    EXPECT_EQ(TextoContrMasivFile(g, lineas), kCabecera);
    EXPECT_EQ(lineas, 0);
}

}  // namespace
}  // namespace qsr::test
