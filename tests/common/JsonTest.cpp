// The forgiving JSON reader: what it builds from sound and damaged texts,
// and the problems it records.
#include <gtest/gtest.h>

#include <clocale>

#include "common/Json.h"

namespace qsr {
namespace {

JsonValue Lee(const std::string& t, std::string& errores) { return JsonParse(t, &errores); }

TEST(Json, TextoQueNoEsObjetoNiArreglo) {
    for (const std::string t : {"", "   ", "abc", "\"solo\"", "12"}) {
        std::string e = "x";
        EXPECT_TRUE(Lee(t, e).Vacio()) << t;
        EXPECT_EQ(e, "Invalid JSON") << t;
    }
}

TEST(Json, ArregloCortadoPorElFinDelTexto) {
    std::string e;
    const JsonValue v = Lee("[1, 2", e);
    ASSERT_EQ(v.kind, JsonKind::Lista);
    ASSERT_EQ(v.elementos.size(), 2u);
    EXPECT_EQ(v.elementos[0].kind, JsonKind::Numero);
    EXPECT_EQ(v.elementos[0].numero, 1);
    EXPECT_TRUE(v.elementos[1].Vacio());  // the second number is cut by the end
    EXPECT_EQ(e, "Missing ']': [1, 2\r\n");

    const JsonValue largo = Lee("[\"abcdefghijklmnopqrstuvwxyz\"", e);
    EXPECT_EQ(largo.elementos.at(0).texto, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(e, "Missing ']': hijklmnopqrstuvwxyz\"\r\n");  // the last 20 characters
}

TEST(Json, ClaveRepetidaTerminaElObjetoConservandoLaPrimera) {
    std::string e;
    const JsonValue v = Lee("{\"a\":1,\"a\":2,\"b\":3}", e);
    ASSERT_EQ(v.kind, JsonKind::Diccionario);
    ASSERT_EQ(v.claves, std::vector<std::string>{"a"});
    EXPECT_EQ(v.Miembro("a")->numero, 1);
    EXPECT_EQ(v.Miembro("b"), nullptr);
    EXPECT_NE(e.find(": a\r\n"), std::string::npos) << e;

    // Inside an array, the array keeps the damaged object and goes on.
    const JsonValue arr = Lee("[{\"a\":1,\"a\":2}]", e);
    ASSERT_EQ(arr.kind, JsonKind::Lista);
    ASSERT_GE(arr.elementos.size(), 1u);
    EXPECT_EQ(arr.elementos[0].Miembro("a")->numero, 1);
}

TEST(Json, ComentariosParentesisYClavesSinComillas) {
    std::string e;
    const JsonValue v = Lee("( /* inicio */ {\"a b\" : 1, // línea\n c: 'x', 'd':true, \"e\": null, \"f\": false})", e);
    EXPECT_EQ(e, "");
    ASSERT_EQ(v.claves, (std::vector<std::string>{"ab", "c", "d", "e", "f"}));
    EXPECT_EQ(v.Miembro("ab")->numero, 1);
    EXPECT_EQ(v.Miembro("c")->texto, "x");
    EXPECT_TRUE(v.Miembro("d")->booleano);
    EXPECT_TRUE(v.Miembro("e")->EsNulo());
    EXPECT_EQ(v.Miembro("e")->ComoTexto(), "");
    EXPECT_EQ(v.Miembro("f")->kind, JsonKind::Booleano);
    EXPECT_FALSE(v.Miembro("f")->booleano);
    EXPECT_EQ(Lee("{a:1, b:2}", e).claves.size(), 2u);
    EXPECT_EQ(Lee("{\"a\":1 \"b\":2}", e).claves.size(), 2u);  // a missing comma is tolerated
}

TEST(Json, EscapesDeCadenas) {
    std::string e;
    const JsonValue v = Lee(R"j(["x\qy", "\u00e9\u00F1", "a\"b\\c\/", "l\nr\tb", "\ud83d\ude00", "sin cierre))j", e);
    ASSERT_EQ(v.elementos.size(), 6u);
    EXPECT_EQ(v.elementos[0].texto, "xqy");  // an unknown escape drops the backslash
    EXPECT_EQ(v.elementos[1].texto, "éñ");
    EXPECT_EQ(v.elementos[2].texto, "a\"b\\c/");
    EXPECT_EQ(v.elementos[3].texto, "l\nr\tb");
    EXPECT_EQ(v.elementos[4].texto, "\xF0\x9F\x98\x80");
    EXPECT_EQ(v.elementos[5].texto, "sin cierre)");  // the text ends the string, no problem recorded
}

TEST(Json, NumerosSinConfiguracionRegional) {
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    const std::string guardado = antes ? antes : "C";
    std::setlocale(LC_NUMERIC, "es_CL.UTF-8");  // a comma locale when the system has it
    std::string e;
    const JsonValue v = Lee("[1.5, -2e3, 1.50, +7]", e);
    std::setlocale(LC_NUMERIC, guardado.c_str());
    ASSERT_EQ(v.elementos.size(), 4u);
    EXPECT_EQ(v.elementos[0].numero, 1.5);
    EXPECT_EQ(v.elementos[1].numero, -2000);
    EXPECT_EQ(v.elementos[2].texto, "1.50");
    EXPECT_EQ(v.elementos[3].numero, 7);
    EXPECT_EQ(e, "");

    // A run that is no number ends the array with the problem.
    const JsonValue malo = Lee("[1, 1.2.3, 4]", e);
    EXPECT_EQ(malo.elementos.size(), 1u);
    EXPECT_NE(e.find(": , 4]"), std::string::npos) << e;
}

TEST(Json, LiteralMaloEnUnArregloTerminaConProblema) {
    for (const std::string t : {"[tru, 1]", "[nul]", "[falso]", "{\"a\": [t]}"}) {
        std::string e;
        const JsonValue v = Lee(t, e);  // must come back, never loop
        EXPECT_NE(e.find("Invalid "), std::string::npos) << t;
        EXPECT_NE(e.find("Array cut at position "), std::string::npos) << t << "\n" << e;
        if (v.kind == JsonKind::Lista) {
            EXPECT_TRUE(v.elementos.empty()) << t;
        }
    }
    std::string e;
    Lee("[tru, 1]", e);
    EXPECT_EQ(e.rfind("Invalid Boolean at position 2 : tru, 1]\r\n", 0), 0u) << e;
}

TEST(Json, ListaDeFeriados) {
    std::string e;
    const JsonValue v = Lee(R"([{"nombre":"Año Nuevo","comentarios":null,"fecha":"2025-01-01","irrenunciable":"1","tipo":"Civil"}])", e);
    EXPECT_EQ(e, "");
    ASSERT_EQ(v.elementos.size(), 1u);
    const JsonValue& f = v.elementos[0];
    EXPECT_EQ(f.Miembro("nombre")->ComoTexto(), "Año Nuevo");
    EXPECT_EQ(f.Miembro("fecha")->ComoTexto(), "2025-01-01");
    EXPECT_TRUE(f.Miembro("comentarios")->EsNulo());
    EXPECT_EQ(f.Miembro("Nombre"), nullptr);  // keys match exactly
}

// The reading is recursive: a server's answer of nested brackets must make
// the answer unreadable, not exhaust the stack and end the program.
TEST(Json, AnidamientoExcesivoEsIlegibleSinCaerse) {
    for (const char abre : {'[', '{'}) {
        const std::string apertura = abre == '[' ? "[" : "{\"a\":";
        std::string t;
        for (int i = 0; i < 100000; ++i) t += apertura;
        std::string e;
        const JsonValue v = Lee(t, e);
        EXPECT_TRUE(v.Vacio()) << abre;
        EXPECT_EQ(e, "Invalid JSON: more than 256 nested levels\r\n") << abre;
    }
    // Up to the limit a document still reads whole.
    std::string t = std::string(256, '[') + std::string(256, ']');
    std::string e;
    const JsonValue v = Lee(t, e);
    EXPECT_EQ(e, "");
    int niveles = 0;
    for (const JsonValue* p = &v; p->kind == JsonKind::Lista; p = p->elementos.empty() ? nullptr : &p->elementos[0]) {
        ++niveles;
        if (p->elementos.empty()) break;
    }
    EXPECT_EQ(niveles, 256);
    const JsonValue mas = Lee(std::string(257, '[') + std::string(257, ']'), e);
    EXPECT_TRUE(mas.Vacio());
}

}  // namespace
}  // namespace qsr
