// The shared institution and code lists below their editor: codes written
// with each list's width, the code rules of each list, the checks before a
// save (repeated codes, what the tables would refuse), and a save that is
// all or nothing.
#include "EmpresaParamsFixture.h"
#include "params/ListasInstituciones.h"

namespace qsr::test {
namespace {

// Looks up a list's definition by the name of its window.
const DefLista& LListasInstituciones(const char* ventana) { return *BuscaLista(ventana); }

// A grid row holds its cells in column order, its stored id (0 until saved) and its state, which
// is 'I' by default; stored, unchanged rows here pass estado 0.
FilaLista FilaListasInstituciones(std::vector<std::string> celdas, int32_t id = 0, char estado = 'I') {
    return FilaLista{std::move(celdas), id, estado};
}

// The spaces around ' 3 ' are trimmed, then the code is padded to each list's width: two digits
// for AFP, Isapre and Mutual, three for APV and four for the former regime fund.
TEST(ListasInstitucionesTest, TresSeEscribeConElAnchoDeCadaLista) {
    const std::pair<const char*, const char*> casos[] = {{"FrmListaAfp", "03"},    {"FrmListaIsapre", "03"},
                                                         {"FrmListaMutual", "03"}, {"FrmListaAPV", "003"},
                                                         {"FrmListaExCajaReg", "0003"}};
    for (const auto& [ventana, esperado] : casos) {
        const DefLista& d = LListasInstituciones(ventana);
        // ColDeTipo finds the Previred code column by its type, because its position differs
        // between lists (3 for AFP, 1 for APV).
        const int32_t col = ColDeTipo(d, TipoColLista::CodPrevired);
        ASSERT_GE(col, 0) << ventana;
        // Each blank row is as wide as its list and carries a name, so only the code edit is
        // tested.
        std::vector<FilaLista> filas{FilaListasInstituciones(std::vector<std::string>(d.columnas.size(), ""))};
        filas[0].celdas[0] = "Nueva";
        const EdicionLista r = EditaCeldaLista(d, filas, 0, col, " 3 ");
        EXPECT_TRUE(r.acepta) << ventana;
        EXPECT_EQ(r.texto, esperado) << ventana;
        EXPECT_TRUE(r.avisos.empty()) << ventana;
    }
    // A code wider than asked keeps its last digits, so '1234' at width 2 gives '34'.
    EXPECT_EQ(NormalizaCodigoPrevired("07", 2), "07");
    EXPECT_EQ(NormalizaCodigoPrevired("1234", 2), "34");
}

TEST(ListasInstitucionesTest, ElCodigoCeroSegunLaLista) {
    std::vector<FilaLista> afp{FilaListasInstituciones({"Capital", "", "", "", ""})};
    // Column 3 of the AFP list is its Previred code: a typed 0 is taken as '00', but with a
    // warning about what that code means.
    EdicionLista r = EditaCeldaLista(LListasInstituciones("FrmListaAfp"), afp, 0, 3, "0");
    EXPECT_TRUE(r.acepta);
    EXPECT_EQ(r.texto, "00");
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_EQ(r.avisos[0], "El código '00' signigica 'No está en AFP'.\r\nVerifique si es el valor correcto.");
    // Pass 1 then refuses the stored zero.
    afp[0].celdas[3] = "00";
    // Once the '00' is stored in the row, the last warning of the check before a save refuses it
    // and stops the save.
    const std::vector<AvisoLista> a = ChequeaLista(LListasInstituciones("FrmListaAfp"), afp);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().texto, "Código inválido '00', si no lo usa, puede dejarlo en blanco.");
    EXPECT_TRUE(a.back().detiene);

    // A mutual refuses it at once, and the row is marked all the same.
    std::vector<FilaLista> mutual{FilaListasInstituciones({"ACHS", "", ""}, 4, 0)};
    r = EditaCeldaLista(LListasInstituciones("FrmListaMutual"), mutual, 0, 1, "0");
    EXPECT_FALSE(r.acepta);
    EXPECT_TRUE(r.marca);

    // A bank's SBIF code keeps its last four digits; nothing becomes 0, with the warning.
    std::vector<FilaLista> bancos{FilaListasInstituciones({"Banco Nuevo", ""})};
    // For example, 12345 gives 2345.
    r = EditaCeldaLista(LListasInstituciones("FrmListaBancos"), bancos, 0, 1, "12345");
    EXPECT_EQ(r.texto, "2345");
    EXPECT_TRUE(r.avisos.empty());
    r = EditaCeldaLista(LListasInstituciones("FrmListaBancos"), bancos, 0, 1, "");
    EXPECT_EQ(r.texto, "0");
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_EQ(r.avisos[0], "El código '0' no es válido.\r\nVerifique si es el valor correcto.");
}

TEST(ListasInstitucionesTest, NombresQueSeRechazanAlEditar) {
    const DefLista& afp = LListasInstituciones("FrmListaAfp");
    // Row 0 is a stored AFP with file a.xls and Previred code 33; row 1 is the empty row being
    // named.
    std::vector<FilaLista> filas{FilaListasInstituciones({"Capital", "a.xls", "", "33", ""}, 1, 0), FilaListasInstituciones({"", "", "", "", ""}, 0, 0)};
    // The AFP list refuses both '1AFP' and 'Ñuble' with the same warning, while the APV list below
    // accepts a name with a leading digit.
    for (const char* malo : {"1AFP", "Ñuble"}) {
        const EdicionLista r = EditaCeldaLista(afp, filas, 1, 0, malo);
        EXPECT_FALSE(r.acepta) << malo;
        EXPECT_EQ(r.avisos.at(0), "El nombre es inválido.");
    }
    // Another row's name, in any case and in any column, is refused.
    EdicionLista r = EditaCeldaLista(afp, filas, 1, 0, "CAPITAL");
    EXPECT_FALSE(r.acepta);
    EXPECT_TRUE(r.seleccionaFila);
    EXPECT_EQ(r.avisos.at(0), "Esta AFP 'CAPITAL' ya existe.");
    // Typed into column 1, a file column, 'capital' still clashes with row 0's name.
    r = EditaCeldaLista(afp, filas, 1, 1, "capital");
    EXPECT_FALSE(r.acepta);
    // Other lists take any name.
    std::vector<FilaLista> apv{FilaListasInstituciones({"", ""}, 0, 0)};
    EXPECT_TRUE(EditaCeldaLista(LListasInstituciones("FrmListaAPV"), apv, 0, 0, "1 Banco").acepta);

    // The public fund keeps its name.
    std::vector<FilaLista> isapres{FilaListasInstituciones({"Fonasa", "", "07", "102"}, 1, 0)};
    std::string mensaje;
    // PuedeEditarLista decides before an edit starts: Fonasa's name column is locked with a
    // message, but its Previred code column stays editable.
    EXPECT_FALSE(PuedeEditarLista(LListasInstituciones("FrmListaIsapre"), isapres, 0, 0, mensaje));
    EXPECT_EQ(mensaje, "No se puede modificar el nombre de Fonasa");
    EXPECT_TRUE(PuedeEditarLista(LListasInstituciones("FrmListaIsapre"), isapres, 0, 2, mensaje));
    // Rows are filled from the top.
    isapres.push_back(FilaListasInstituciones({"", "", "", ""}, 0, 0));
    isapres.push_back(FilaListasInstituciones({"", "", "", ""}, 0, 0));
    // Row 1, the first empty row, may be named; row 2 may not while row 1 is still empty.
    EXPECT_TRUE(PuedeEditarLista(LListasInstituciones("FrmListaIsapre"), isapres, 1, 0, mensaje));
    EXPECT_FALSE(PuedeEditarLista(LListasInstituciones("FrmListaIsapre"), isapres, 2, 0, mensaje));
}

TEST(ListasInstitucionesTest, RevisionAntesDeGrabar) {
    struct Caso {
        const char* ventana;
        std::vector<FilaLista> filas;
        const char* texto;
        int32_t fila;
    };
    const std::string largo = "Zona Austral de Magallanes";  // 26 characters
    // The directorate codes '5' and '05' clash as numbers, and so do APV's '001' and '1'; each
    // message quotes the later row's text.
    const Caso casos[] = {
        {"FrmListaAfp",
         {FilaListasInstituciones({"Capital", "a.xls", "", "33", "5"}, 1, 0), FilaListasInstituciones({"Cuprum", "b.xls", "", "03", "05"}, 2, 'U')},
         "Dato repetido '05' en Cód. D.T.. Si no lo usa puede dejarlo en blanco.", 1},
        {"FrmListaAfp", {FilaListasInstituciones({"Capital", "a.xls", "", "33", "0"})}, "Código inválido '0'.", 0},
        {"FrmListaAPV", {FilaListasInstituciones({"Banco A", "001"}), FilaListasInstituciones({"Banco B", "1"})},
         "Dato repetido '1' en Cód. Previred. Si no lo usa puede dejarlo en blanco.", 1},
        {"FrmListaZonas", {FilaListasInstituciones({largo})}, "El nombre 'Zona Austral de Magallanes' tiene más de 20 caracteres.", 0},
        {"FrmListaBancos", {FilaListasInstituciones({"Banco Nuevo", ""})}, "Falta el código SBIF del banco 'Banco Nuevo'.", 0},
        {"FrmListaBancos", {FilaListasInstituciones({"Banco A", "12"}, 1, 0), FilaListasInstituciones({"Banco B", "12"})},
         "Dato repetido '12' en Cód. SBIF. Si no lo usa puede dejarlo en blanco.", 1},
        // The tables fold case and accents in their names.
        {"FrmListaMutual", {FilaListasInstituciones({"Mutual Biobío", "", ""}, 1, 0), FilaListasInstituciones({"mutual biobio", "", ""})},
         "Esta Mutual ya existe.", 1},
    };
    // In every case the last warning must stop the save and point at the row to fix.
    for (const Caso& c : casos) {
        const std::vector<AvisoLista> a = ChequeaLista(LListasInstituciones(c.ventana), c.filas);
        ASSERT_FALSE(a.empty()) << c.texto;
        EXPECT_EQ(a.back().texto, c.texto);
        EXPECT_TRUE(a.back().detiene) << c.texto;
        EXPECT_EQ(a.back().fila, c.fila) << c.texto;
    }
    // A changed AFP without its template only warns; an unchanged one says nothing.
    const std::vector<FilaLista> filas{FilaListasInstituciones({"Capital", "", "", "33", ""}, 1, 0), FilaListasInstituciones({"Nueva", "", "", "", ""})};
    const std::vector<AvisoLista> a = ChequeaLista(LListasInstituciones("FrmListaAfp"), filas);
    // Exactly one warning is given, for row 1; Capital, stored with estado 0, raises none even
    // with its file columns empty.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FALSE(a[0].detiene);
    EXPECT_EQ(a[0].fila, 1);
    EXPECT_EQ(a[0].texto,
              "Advertencia:\r\nSi no define los archivos para la AFP, no podrá generar las planillas de pago.");
}

class ListasGrabaTest : public EmpresaParamsTest {};

TEST_F(ListasGrabaTest, GrabaTodoONada) {
    const int32_t antes = Int("SELECT Count(*) FROM Zonas");
    std::vector<FilaLista> filas{FilaListasInstituciones({"Zona Nueva"}), FilaListasInstituciones({"Otra Zona"})};
    // Two new zones are inserted, and each row's id is filled in from the table by the save.
    ASSERT_TRUE(GrabaLista(DbSession.Db, LListasInstituciones("FrmListaZonas"), filas));
    EXPECT_EQ(Int("SELECT Count(*) FROM Zonas"), antes + 2);
    EXPECT_GT(filas[0].id, 0);
    EXPECT_EQ(Text("SELECT Zona FROM Zonas WHERE idZona=" + std::to_string(filas[0].id)), "Zona Nueva");

    // A rename and a row the table refuses: neither is written.
    filas[0].celdas[0] = "Zona Renombrada";
    filas[0].estado = 'U';
    filas.push_back(FilaListasInstituciones({"otra zona"}));
    // 'otra zona' differs from 'Otra Zona' only in case, so the whole save fails: the count stays
    // the same and row 0 keeps its old name.
    EXPECT_FALSE(GrabaLista(DbSession.Db, LListasInstituciones("FrmListaZonas"), filas));
    EXPECT_EQ(Int("SELECT Count(*) FROM Zonas"), antes + 2);
    EXPECT_EQ(Text("SELECT Zona FROM Zonas WHERE idZona=" + std::to_string(filas[0].id)), "Zona Nueva");

    // Codes: Previred's as text or NULL, the directorate's as a number.
    std::vector<FilaLista> afp{FilaListasInstituciones({"Nueva AFP", "n.xls", "", "", "40"})};
    // The empty Previred code is stored as NULL and '40' as the number 40.
    ASSERT_TRUE(GrabaLista(DbSession.Db, LListasInstituciones("FrmListaAfp"), afp));
    EXPECT_EQ(Int("SELECT Count(*) FROM AFP WHERE AFP='Nueva AFP' AND CodPrevired IS NULL AND CodDT=40"), 1);
    std::vector<FilaLista> bancos{FilaListasInstituciones({"Banco Nuevo", "2345"})};
    ASSERT_TRUE(GrabaLista(DbSession.Db, LListasInstituciones("FrmListaBancos"), bancos));
    // The SBIF code '2345' is read back as the integer 2345.
    EXPECT_EQ(Int("SELECT CodSBIF FROM Bancos WHERE Banco='Banco Nuevo'"), 2345);
}

}  // namespace
}  // namespace qsr::test
