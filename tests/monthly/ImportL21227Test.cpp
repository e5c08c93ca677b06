// The Law 21.227 movement file: the same lines with CR LF and with LF, in
// UTF-8 and in Windows-1252, give the same rows and refusals; numbers with
// thousands separators are refused; days and dates of the month; no month
// before April 2020.
#include "monthly/ImportL21227.h"

#include <gtest/gtest.h>

#include "common/Fechas.h"

namespace qsr::test {
namespace {

constexpr int32_t kAbril = 202404;

EmpleadoL21227 Busca(int32_t rut) {
    if (rut == 12345678) return {11, "Pérez Soto, Juan"};
    if (rut == 9876543) return {12, "Vera Lagos, Ana"};
    if (rut == 5555555) return {13, "Cinco Cinco, Carlos"};
    return {};
}

// Lines 1 to 12 of the fixture file, joined with the line end given.
std::string Archivo(const std::string& fin) {
    const char* lineas[] = {
        "# RUT\tTipo\tDesde\tHasta\t%Red\tImponible\t%Renta\tPlan UF\tAFC",
        "12.345.678-5\t13\t1\t15\t0\t500000\t100\t1.5\t350000",
        "9.876.543-3\t15\t01/04/2024\t30-04-2024\t50\t10000",
        "12345678-5\t14\t16\t30\t0\t500000",         // Juan already has one
        "",
        "11.111.111-1\t13\t1\t2\t0\t1",              // not in the company
        "9876543-3\t16\t1\t2\t0\t1",                 // code out of range
        "5.555.555-9\t15\t1\t30\t20\t10.000",        // thousands separator in pesos
        "5555555-9\t13\t5\t32\t0\t1",                // day 32
        "5555555-9\t13\t05/05/2024\t30\t0\t1",       // date of another month
        "5555555-9\t13",                             // too few fields
        "5555555-9\t14,6\t1\t2\t0\t1",               // "14,6" is no number
    };
    std::string s;
    for (const char* l : lineas) s += std::string(l) + fin;
    return s;
}

std::vector<std::string> Textos(const std::vector<EventoL21227>& ev) {
    std::vector<std::string> v;
    for (const EventoL21227& e : ev) v.push_back(e.texto);
    return v;
}

TEST(ImportL21227, MismasFilasYRechazosConCrLfOLf) {
    const std::vector<std::string> esperados = {
        "",
        "",
        "Línea 4:  el RUT '12345678-5' ya tiene un movimiento para la ley 21227.",
        "Línea 6: el RUT '11.111.111-1' no existe en la empresa actual.",
        "Línea 7: tipo inválido, puee estar entre 13 y 15",
        "Línea 8: el valor '10.000' de la columna 6 no es un número.",
        "Línea 9: el día '32' es inválido.",
        "Línea 10: la fecha '05/05/2024' no está dentro del mes.",
        "Línea 11: faltan columnas.",
        "Línea 12: el valor '14,6' de la columna 2 no es un número.",
    };
    for (const char* fin : {"\r\n", "\n"}) {
        const std::vector<EventoL21227> ev = LeeArchivoL21227(Archivo(fin), kAbril, Busca, {});
        ASSERT_EQ(Textos(ev), esperados) << (fin[1] ? "CRLF" : "LF");
        const FilaL21227& s = ev[0].fila;
        EXPECT_EQ(ev[0].clase, EventoL21227::Clase::Fila);
        EXPECT_EQ(s.linea, 2);
        EXPECT_EQ(s.idEmpl, 11);
        EXPECT_EQ(s.tipoMov, 13);
        EXPECT_EQ(s.desde, FechaYMD(2024, 4, 1));
        EXPECT_EQ(s.hasta, FechaYMD(2024, 4, 15));
        EXPECT_EQ(s.celdas.imponible, "500.000");
        EXPECT_EQ(s.celdas.pRenta, "100");
        EXPECT_EQ(s.celdas.planUF, "1,5");
        EXPECT_EQ(s.celdas.pagoAFC, "350000");
        EXPECT_EQ(s.celdas.reduc, "");
        const FilaL21227& r = ev[1].fila;
        EXPECT_EQ(r.tipoMov, 15);
        EXPECT_EQ(r.hasta, FechaYMD(2024, 4, 30));
        EXPECT_EQ(r.celdas.reduc, "50");
        EXPECT_EQ(r.celdas.imponible, "10.000");
        EXPECT_EQ(r.celdas.pagoAFC, "");
        EXPECT_EQ(ev[6].clase, EventoL21227::Clase::Aviso);  // a date refused: OK only
        EXPECT_EQ(ev[3].clase, EventoL21227::Clase::Rechazo);
    }
}

TEST(ImportL21227, Windows1252YUtf8) {
    // A comment with "ñ" in either coding, a BOM, and the same line.
    const std::string linea = "12345678-5\t14\t1\t10\t0\t300000\r\n";
    for (const std::string& cab : {std::string("\xEF\xBB\xBF# Año\r\n"), std::string("# A\xF1o\r\n")}) {
        const std::vector<EventoL21227> ev = LeeArchivoL21227(cab + linea, kAbril, Busca, {});
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].fila.linea, 2);
        EXPECT_EQ(ev[0].fila.tipoMov, 14);
    }
}

TEST(ImportL21227, ReduccionYLimites) {
    struct Caso {
        const char* linea;
        const char* texto;
    };
    const Caso casos[] = {
        {"12345678-5\t15\t1\t30\t50\t10000", ""},
        {"12345678-5\t15\t1\t30\t50.5\t10000", "Línea 1: falta el porcentaje de reduccion o es más de 50%."},
        {"12345678-5\t15\t1\t30\t0\t10000", "Línea 1: falta el porcentaje de reduccion o es más de 50%."},
        {"12345678-5\t15\t1\t30\t-5\t10000", ""},  // a negative reduction passes
        {"12345678-5\t15\t1\t30\t20\t9999", "Línea 1: falta el imponible pactado o es muy pequeño "},
        {"12345678-5\t14.6\t1\t30\t0\t1", ""},      // reads as 15... and 15 wants its data
        {"12345678-5\t13\t20\t10\t0\t1", "Línea 1: las fechas no están en orden."},
        {"12345678-5\t13\t0\t10\t0\t1", "Línea 1: el día '0' es inválido."},
        {"12345678-5\t13\t31\t31\t0\t1", "Línea 1: el día '31' es inválido."},  // April has 30
    };
    for (const Caso& c : casos) {
        const std::vector<EventoL21227> ev = LeeArchivoL21227(c.linea, kAbril, Busca, {});
        ASSERT_EQ(ev.size(), 1u) << c.linea;
        if (std::string(c.linea).find("14.6") != std::string::npos) {
            EXPECT_EQ(ev[0].texto, "Línea 1: falta el porcentaje de reduccion o es más de 50%.");
            continue;
        }
        EXPECT_EQ(ev[0].texto, c.texto) << c.linea;
    }
    // An employee with a movement already in the grid; a month before the law.
    EXPECT_EQ(LeeArchivoL21227("12345678-5\t13\t1\t10\t0\t1", kAbril, Busca, {11}).at(0).texto,
              "Línea 1:  el RUT '12345678-5' ya tiene un movimiento para la ley 21227.");
    const std::vector<EventoL21227> antes = LeeArchivoL21227("12345678-5\t13\t1\t10\t0\t1", 202003, Busca, {});
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_EQ(antes[0].texto,
              "Los movimientos de la Ley 21.227 rigen desde Abril de 2020; no se pueden importar para Marzo de 2020.");
    EXPECT_TRUE(LeeArchivoL21227("# solo\r\n1234\r\n", kAbril, Busca, {}).empty());
    EXPECT_EQ(ArchivoPropuestoL21227(CarpetaImportL21227("/w", 76123456), kAbril), "/w/Import/76123456/L21227_202404.txt");
}

// A number beyond any whole number the program keeps refuses its own line,
// with its number; the lines around it are read as usual.
TEST(ImportL21227, NumeroFueraDeRangoRechazaSoloSuLinea) {
    const std::string archivo =
        "12345678-5\t13\t1\t15\t0\t500000\r\n"
        "9876543-3\t4294967296\t1\t15\t0\t500000\r\n"
        "5555555-9\t-4294967296\t1\t15\t0\t500000\r\n"
        "5555555-9\t13\t4294967296\t15\t0\t500000\r\n"
        "5555555-9\t14\t1\t15\t0\t500000\r\n";
    const std::vector<EventoL21227> ev = LeeArchivoL21227(archivo, kAbril, Busca, {});
    ASSERT_EQ(Textos(ev), (std::vector<std::string>{
                              "",
                              "Línea 2: el valor '4294967296' de la columna 2 está fuera de rango.",
                              "Línea 3: el valor '-4294967296' de la columna 2 está fuera de rango.",
                              "Línea 4: la fecha '4294967296' no está dentro del mes.",
                              "",
                          }));
    EXPECT_EQ(ev[0].fila.idEmpl, 11);
    EXPECT_EQ(ev[1].clase, EventoL21227::Clase::Rechazo);
    EXPECT_EQ(ev[4].fila.idEmpl, 13);
    EXPECT_EQ(ev[4].fila.linea, 5);
}

}  // namespace
}  // namespace qsr::test
