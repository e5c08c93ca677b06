// The cost-centre code rules and the tree's operations on a company of the
// fixture: configuration read per company, proposed codes, masks, subtree
// conditions, description paths, the editor's save, deleting a branch,
// exchanging siblings and changing the maximum level.
#include <gtest/gtest.h>

#include "costcentres/ArbolCCostos.h"
#include "costcentres/FixtureCCostos.h"
#include "db/SqlBuilders.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// Adds helpers to the cost-centre fixture for asking the module for a proposed code and for
// counting stored centres.
class ArbolCCostosTest : public CCostosTest {
protected:
    // Builds a record that holds only the parent's code, the new level and the parent's id, then
    // asks NextCodCCostoAdv for the next code. As the tests show, the answer comes back masked
    // with dashes, or empty when no code is left.
    std::string Proponer(const std::string& padre, int nivel, int32_t idPadre) {
        RegCCostoAdv r;
        r.Codigo = padre;
        r.Nivel = static_cast<int16_t>(nivel);
        r.idPadre = idPadre;
        return NextCodCCostoAdv(Payroll(), r);
    }
    // The condition is pasted into the SQL as it stands, so callers pass only literal conditions.
    int32_t Cuenta(const std::string& where) {
        return Int("SELECT Count(*) FROM CCostosAdv WHERE " + where);
    }
};

// Each case writes the raw column values to the company row and reloads. NULL or 0 for the level
// gives 5. Level 1 still gets a two-group mask, "00-00", the same as level 2. A count of 0 or 1,
// or NULL, gives 10 centres per employee, while 2 and 7 are kept as they are.
TEST_F(ArbolCCostosTest, ConfigurationOfTheOpenCompany) {
    const struct {
        const char* nivMax;
        const char* verN;
        int nivel;
        const char* mascara;
        int nCC;
    } casos[] = {
        {"NULL", "NULL", 5, "00-00-00-00-00", 10}, {"0", "0", 5, "00-00-00-00-00", 10},
        {"1", "1", 1, "00-00", 10},                {"2", "2", 2, "00-00", 2},
        {"3", "7", 3, "00-00-00", 7},
    };
    // The reload after the UPDATE is needed because the layout checked below is read from CCAdv(),
    // not from the table.
    for (const auto& c : casos) {
        Exec(std::string("UPDATE Empresas SET NivMaxCCostosAdv=") + c.nivMax + ", VerNCCostosPorEmpl=" + c.verN +
             " WHERE IdEmpresa=" + E());
        LoadCfgCCostosAdv(Payroll());
        EXPECT_EQ(CCAdv().NivMaxCCAdv, c.nivel) << c.nivMax;
        EXPECT_EQ(CCAdv().MascaraCCAdv, c.mascara) << c.nivMax;
        EXPECT_EQ(CCAdv().NCCostosPorEmpl, c.nCC) << c.verN;
    }
    // This is read after the loop, when the last case has left the maximum level at 3.
    EXPECT_EQ(CCAdv().PosNivCCAdv[5], 9);
    // Dashes and the spaces around the code are removed, so " 01-03-00 " becomes "010300"; the
    // root marker "*" passes through unchanged.
    EXPECT_EQ(UnmaskCodCCosto(" 01-03-00 "), "010300");
    EXPECT_EQ(UnmaskCodCCosto("*"), "*");

    // Code boxes take digits, "-" and the edit keys; anything else beeps.
    const struct {
        int16_t tecla;
        int16_t queda;
    } teclas[] = {{'7', '7'}, {'-', '-'}, {8, 8}, {'a', 0}, {' ', 0}, {'.', 0}};
    // The sink is cleared so that the beep count covers only this loop: 'a', space and '.' are
    // turned into 0 and beep once each.
    Sink().Clear();
    for (const auto& t : teclas) {
        int16_t k = t.tecla;
        KeyPressCodCCosto(k);
        EXPECT_EQ(k, t.queda) << t.tecla;
    }
    EXPECT_EQ(Sink().beeps.size(), 3u);
}

TEST_F(ArbolCCostosTest, ProposedCodes) {
    // Siblings 01, 02 and 05 under the root: 06; once 05 is gone, 03.
    Centro("0100000000", 1, 0, "UNO");
    Centro("0200000000", 1, 0, "DOS");
    const int32_t cinco = Centro("0500000000", 1, 0, "CINCO");
    // With 03 and 04 still free the proposal is 06, so the gaps between siblings are not filled.
    EXPECT_EQ(Proponer("*", 1, 0), "06-00-00-00-00");
    Exec("DELETE FROM CCostosAdv WHERE IdCCostoAdv=" + std::to_string(cinco));
    EXPECT_EQ(Proponer("*", 1, 0), "03-00-00-00-00");

    // First child of a centre without children; another company's centres
    // do not count.
    const int32_t p = Centro("0103000000", 2, 1, "TRES");
    // This centre belongs to idEmp_+1, and its code 0103010000 is exactly the proposal checked
    // next, so counting it would have moved the proposal to 02.
    Centro("0103010000", 3, p, "AJENO", " ", 1, idEmp_ + 1);
    EXPECT_EQ(Proponer("0103000000", 3, p), "01-03-01-00-00");
    // The last level takes no digits of the parent after its own group.
    const int32_t l4 = Centro("0103010200", 4, p, "CUATRO");
    // The parent is at level 4 with code 0103010200; the proposal keeps its first four groups and
    // numbers the fifth from 01.
    EXPECT_EQ(Proponer("0103010200", 5, l4), "01-03-01-02-01");
}

TEST_F(ArbolCCostosTest, SpentCodesAreRefused) {
    // Ninety level-1 siblings, 01 to 90, are enough to leave no proposal at level 1. Proponer then
    // returns an empty string and shows the message below.
    for (int i = 1; i <= 90; ++i) {
        char c[11];
        std::snprintf(c, sizeof c, "%02d00000000", i);
        Centro(c, 1, 0, "C");
    }
    EXPECT_EQ(Proponer("*", 1, 0), "");
    EXPECT_EQ(Sink().Last(), "No es posible definir más sub-centros de costo bajo este centro de costo avanzado.");

    // The parent is looked up by its stored code, which has no dashes.
    const int32_t padre = Int("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0100000000'");
    // Under a parent the test fills 98 children, 0101 to 0198, before asking again.
    for (int i = 1; i <= 98; ++i) {
        char c[11];
        std::snprintf(c, sizeof c, "01%02d000000", i);
        Centro(c, 2, padre, "H");
    }
    Sink().Clear();
    // The sink was cleared before the call, so any shown message comes from this refusal.
    EXPECT_EQ(Proponer("0100000000", 2, padre), "");
    EXPECT_FALSE(Sink().shown.empty());
}

// With a maximum level of 1 the code has two groups. It is proposed as "01-00", stored without
// dashes as "0100", and the short name is stored in upper case ("cm" becomes "CM").
TEST_F(ArbolCCostosTest, MaximumLevelOneStoresFourDigits) {
    NivelMaximo(1);
    RegCCostoAdv r;
    r.Codigo = "*";
    r.Nivel = 1;
    r.Codigo = Proponer("*", 1, 0);
    EXPECT_EQ(r.Codigo, "01-00");
    r.Descripcion = "Casa Matriz";
    r.Nombre = "cm";
    // When the save succeeds, the new row's id is written back into r.IdCCostoAdv, and the checks
    // below use it.
    const ResultadoCCosto g = GrabaCCosto(Payroll(), r, true);
    ASSERT_TRUE(g.ok) << g.mensaje;
    EXPECT_EQ(Codigo(r.IdCCostoAdv), "0100");
    EXPECT_EQ(Text("SELECT Nombre FROM CCostosAdv WHERE IdCCostoAdv=" + std::to_string(r.IdCCostoAdv)), "CM");
    EXPECT_EQ(MaskCodCCosto("0100"), "01-00");
}

// The prefix is the code without dashes and without its trailing "00" groups: "01-20-00-00-00"
// gives "0120" and "10-00-00-00-00" gives "10". "*" and "" come back unchanged.
TEST_F(ArbolCCostosTest, SubtreeConditionAndDescriptionPath) {
    const struct {
        const char* codigo;
        const char* prefijo;
    } casos[] = {{"01-20-00-00-00", "0120"}, {"10-00-00-00-00", "10"}, {"*", "*"}, {"", ""}};
    for (const auto& c : casos) EXPECT_EQ(SqlSubArbolCCosto(c.codigo).prefijo, c.prefijo) << c.codigo;

    const int32_t zona = Centro("0100000000", 1, 0, "ZONA NORTE");
    const int32_t ventas = Centro("0120000000", 2, zona, "VENTAS");
    Centro("0120010000", 3, ventas, "LOCAL");
    Centro("0121000000", 2, zona, "OTRA");
    Centro("0120000000", 1, 0, "AJENA", " ", 1, idEmp_ + 1);
    // c.sql is appended right after WHERE, so it brings its own leading space. Its parameters go
    // first and the company id is appended after them, which matches the order of the
    // placeholders.
    const CondicionSql c = SqlSubArbolCCosto("01-20-00-00-00");
    DbParams p = c.params;
    p.emplace_back(idEmp_);
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Count(*) FROM CCostosAdv WHERE" + c.sql + " AND IdEmpresa=?", p);
    ASSERT_TRUE(rs);
    // 0121000000 is left out by the prefix, and the other company's 0120000000 is left out by
    // IdEmpresa.
    EXPECT_EQ(rs->Fields(0).Value().Lng(), 2);  // 0120000000 and 0120010000

    // Descriptions are joined from the root down with " / ", and each word is capitalised ("ZONA
    // NORTE" becomes "Zona Norte"). Id 0 and an id with no row both give "".
    EXPECT_EQ(PathDescCCostoAdv(ventas), "Zona Norte / Ventas");
    EXPECT_EQ(PathDescCCostoAdv(0), "");
    EXPECT_EQ(PathDescCCostoAdv(999999), "");
    // A parent chain that loops ends once every centre was met.
    Exec("UPDATE CCostosAdv SET idPadre=" + std::to_string(ventas) + " WHERE IdCCostoAdv=" + std::to_string(zona));
    EXPECT_EQ(PathDescCCostoAdv(ventas), "Zona Norte / Ventas");
    EXPECT_EQ(GetCodCCostoAdv(999999), "");
}

TEST_F(ArbolCCostosTest, EditorSaveRefusesACodeTakenMeanwhile) {
    const int32_t uno = Centro("0100000000", 1, 0, "UNO", "UNO");
    RegCCostoAdv r;
    r.Codigo = "01-01-00-00-00";
    r.Nivel = 2;
    r.idPadre = uno;
    r.Descripcion = "Bodega";
    r.Nombre = "uno";
    // The stored short name is "UNO" and the new one is "uno", so the duplicate check ignores
    // case.
    EXPECT_EQ(ValidaCCosto(Payroll(), r), "Este nombre corto ya existe para otro centro de costo avanzado.");
    r.Nombre = " ";
    EXPECT_EQ(ValidaCCosto(Payroll(), r), "");
    RegCCostoAdv vacio = r;
    // A description made only of spaces counts as missing.
    vacio.Descripcion = "   ";
    EXPECT_EQ(ValidaCCosto(Payroll(), vacio), "Falta ingresar la descripción de la cuenta.");

    // Another user created 01-01 after the proposal: his centre stays his.
    const int32_t ajeno = Centro("0101000000", 2, uno, "SUYO");
    // The save refuses the taken code 01-01, proposes the next free one and puts it in the
    // message. The other user's row keeps its description.
    const ResultadoCCosto g = GrabaCCosto(Payroll(), r, true);
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.codigoPropuesto, "01-02-00-00-00");
    EXPECT_NE(g.mensaje.find("01-02-00-00-00"), std::string::npos);
    EXPECT_EQ(Text("SELECT Descripcion FROM CCostosAdv WHERE IdCCostoAdv=" + std::to_string(ajeno)), "SUYO");

    // A failing insert says so and stores nothing.
    RefuseWrites(DbSession.Db, "falla", "CCostosAdv", "INSERT", "", "disco lleno");
    r.Codigo = g.codigoPropuesto;
    const ResultadoCCosto f = GrabaCCosto(Payroll(), r, true);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.mensaje.rfind("Error al crear Centro de Costo", 0), 0u) << f.mensaje;
    // Its cause once, in the program's words: the engine's list is left to the log.
    EXPECT_EQ(f.mensaje.find('\t'), std::string::npos) << f.mensaje;
    if (DbSession.Db->Dialect() == kDialectSqlite) EXPECT_EQ(f.mensaje, "Error al crear Centro de Costo\r\nLos cambios violan una restricción de la tabla. (disco lleno).");
    EXPECT_EQ(Cuenta("Codigo='0102000000'"), 0);
    DropRefusal(DbSession.Db, "falla", "CCostosAdv");

    // Once the refusal is dropped, the same record saves. r.Codigo stays masked, the stored code
    // has no dashes, and Estado is 1.
    const ResultadoCCosto ok = GrabaCCosto(Payroll(), r, true);
    ASSERT_TRUE(ok.ok) << ok.mensaje;
    EXPECT_EQ(Codigo(r.IdCCostoAdv), "0102000000");
    EXPECT_EQ(r.Codigo, "01-02-00-00-00");
    EXPECT_EQ(Int("SELECT Estado FROM CCostosAdv WHERE IdCCostoAdv=" + std::to_string(r.IdCCostoAdv)), 1);
}

TEST_F(ArbolCCostosTest, DeletingABranch) {
    const int32_t uno = Centro("0100000000", 1, 0, "UNO");
    const int32_t hijo = Centro("0101000000", 2, uno, "HIJO");
    Centro("0101010000", 3, hijo, "NIETO");
    Centro("0200000000", 1, 0, "DOS");
    Centro("0101000000", 2, 0, "AJENO", " ", 1, idEmp_ + 1);

    // A centre another user deleted: nothing is deleted (its empty code
    // would have matched the whole tree).
    const ResultadoCCosto nada = BorraRamaCCosto(Payroll(), 999999);
    EXPECT_FALSE(nada.ok);
    EXPECT_EQ(nada.filas, 0);
    EXPECT_FALSE(nada.mensaje.empty());
    EXPECT_EQ(Cuenta("1=1"), 5);

    // Only the direct child hijo is counted, not the grandchild nieto.
    EXPECT_EQ(ChequeaBorradoCCosto(Payroll(), uno, 1).hijos, 1);
    // Hijo and nieto go, so filas is 2. The other company's 0101000000 shares the deleted code but
    // stays.
    const ResultadoCCosto r = BorraRamaCCosto(Payroll(), hijo);
    ASSERT_TRUE(r.ok) << r.mensaje;
    EXPECT_EQ(r.filas, 2);
    EXPECT_EQ(Cuenta("IdEmpresa=" + E()), 2);
    EXPECT_EQ(Cuenta("IdEmpresa<>" + E()), 1);

    // With shares in the company a centre with children is kept; a leaf
    // with shares too.
    const int32_t hoja = Centro("0201000000", 2, Int("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0200000000'"),
                                "HOJA");
    // This gives the company one share row, under the leaf hoja, in month 202403.
    Parte(1, 202403, hoja, 100);
    // Uno lost its only child above, so it has no rechazo.
    EXPECT_EQ(ChequeaBorradoCCosto(Payroll(), uno, 1).rechazo, "");  // no children left
    EXPECT_NE(ChequeaBorradoCCosto(Payroll(), Int("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0200000000'"), 1)
                  .rechazo.find("debe antes eliminar"),
              std::string::npos);
    EXPECT_EQ(ChequeaBorradoCCosto(Payroll(), hoja, 2).rechazo,
              "No se puede eliminar este centro de costo. Existen empleados asociados a éste.");
}

// The two sibling subtrees under 01 exchange codes, and their children follow them. The other
// company's 0103000000 is untouched, and no code starting with "$" is left over.
TEST_F(ArbolCCostosTest, MovingSwapsBothSubtreesInTheOpenCompanyOnly) {
    const int32_t uno = Centro("0100000000", 1, 0, "UNO");
    const int32_t tres = Centro("0103000000", 2, uno, "TRES");
    const int32_t tresHijo = Centro("0103010000", 3, tres, "TRES-1");
    const int32_t cuatro = Centro("0104000000", 2, uno, "CUATRO");
    const int32_t cuatroHijo = Centro("0104020000", 3, cuatro, "CUATRO-2");
    const int32_t ajeno = Centro("0103000000", 2, 0, "AJENO", " ", 1, idEmp_ + 1);

    const ResultadoCCosto r = MueveCCosto(Payroll(), "01-03-00-00-00", "01-04-00-00-00", 2);
    ASSERT_TRUE(r.ok) << r.mensaje;
    EXPECT_EQ(Codigo(tres), "0104000000");
    EXPECT_EQ(Codigo(tresHijo), "0104010000");
    EXPECT_EQ(Codigo(cuatro), "0103000000");
    EXPECT_EQ(Codigo(cuatroHijo), "0103020000");
    EXPECT_EQ(Codigo(ajeno), "0103000000");
    EXPECT_EQ(Cuenta("Codigo LIKE '$%'"), 0);

    // A failure in the last statement leaves both subtrees where they were.
    RefuseWrites(DbSession.Db, "falla", "CCostosAdv", "UPDATE", "NEW.Codigo LIKE '0103%' AND OLD.Codigo LIKE '$%'",
                 "falla");
    EXPECT_FALSE(MueveCCosto(Payroll(), "01-03-00-00-00", "01-04-00-00-00", 2).ok);
    EXPECT_EQ(Codigo(tres), "0104000000");
    EXPECT_EQ(Codigo(cuatro), "0103000000");
    EXPECT_EQ(Cuenta("Codigo LIKE '$%'"), 0);
}

TEST_F(ArbolCCostosTest, MaximumLevel) {
    const int32_t uno = Centro("0100000000", 1, 0, "UNO");
    const int32_t dos = Centro("0101000000", 2, uno, "DOS");
    const int32_t hoja = Centro("0101010000", 3, dos, "TRES");

    const struct {
        int n;
        const char* rechazo;
    } casos[] = {
        {0, "Nivel máximo inválido. "},
        {6, "El nivel máximo permitido es 5."},
        {2, "Debe eliminar los centros de costo de los niveles inferiores antes de disminuir el nivel."},
        {5, ""},
        {4, ""},
        {3, ""},
    };
    // 0 and 6 are out of range. 2 is refused because hoja sits at level 3. 5, 4 and 3 are accepted
    // while centres go down only to level 3.
    for (const auto& c : casos) EXPECT_EQ(ChequeaNivMax(Payroll(), c.n).rechazo, c.rechazo) << c.n;

    // Without shares the level changes with centres in place, and the codes
    // follow the layout: 3 levels store 6 digits, back to 5 stores 10.
    ASSERT_TRUE(GrabaNivMax(Payroll(), 3, false).ok);
    EXPECT_EQ(CCAdv().MascaraCCAdv, "00-00-00");
    EXPECT_EQ(Codigo(uno), "010000");
    EXPECT_EQ(Codigo(hoja), "010101");
    EXPECT_EQ(MaskCodCCosto(Codigo(dos)), "01-01-00");
    ASSERT_TRUE(GrabaNivMax(Payroll(), 5, false).ok);
    EXPECT_EQ(Codigo(hoja), "0101010000");
    EXPECT_EQ(Codigo(dos), "0101000000");

    // Shares exist: the level and their deletion go together, and a failing
    // update leaves both as they were and the module level unchanged.
    Parte(1, 202402, hoja, 100);
    Parte(1, 202403, hoja, 100);
    // Two shares exist, under hoja, in 202402 and 202403.
    EXPECT_TRUE(ChequeaNivMax(Payroll(), 5).hayParticipaciones);
    RefuseWrites(DbSession.Db, "falla", "Empresas", "UPDATE", "", "falla");
    // Updates to Empresas are refused, so the save fails, both shares survive and CCAdv keeps
    // level 5.
    EXPECT_FALSE(GrabaNivMax(Payroll(), 4, true).ok);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv"), 2);
    EXPECT_EQ(CCAdv().NivMaxCCAdv, 5);
    DropRefusal(DbSession.Db, "falla", "Empresas");
    // Without the check's refusal the save itself works (codes of 10 digits
    // fit level 5).
    ASSERT_TRUE(GrabaNivMax(Payroll(), 5, true).ok);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv"), 0);
    EXPECT_EQ(Int("SELECT NivMaxCCostosAdv FROM Empresas WHERE IdEmpresa=" + E()), 5);

    // A company without centres takes any level at once.
    Exec("DELETE FROM CCostosAdv");
    EXPECT_EQ(ChequeaNivMax(Payroll(), 3).rechazo, "");
    ASSERT_TRUE(GrabaNivMax(Payroll(), 3, false).ok);
    EXPECT_EQ(CCAdv().MascaraCCAdv, "00-00-00");
}

TEST_F(ArbolCCostosTest, ChildrenSearchAndList) {
    const int32_t uno = Centro("0100000000", 1, 0, "ZONA NORTE");
    Centro("0102000000", 2, uno, "VENTAS NORTE", "VN");
    Centro("0101000000", 2, uno, "BODEGA NORTE");
    Centro("0200000000", 1, 0, "ZONA SUR");
    // Parent 0 at level 0 yields the two level-1 centres of the company, with code 0100000000
    // first.
    const std::vector<NodoCCosto> raiz = HijosCCosto(Payroll(), 0, 0);
    ASSERT_EQ(raiz.size(), 2u);
    EXPECT_EQ(raiz[0].codigo, "0100000000");
    const std::vector<NodoCCosto> hijos = HijosCCosto(Payroll(), 1, uno);
    ASSERT_EQ(hijos.size(), 2u);
    // 0102000000 was inserted before 0101000000 but comes second, so insertion order is not kept.
    EXPECT_EQ(hijos[0].descripcion, "BODEGA NORTE");

    // A masked partial code "01-02" finds the centre stored as 0102000000. A description search
    // for lowercase "norte" matches all three stored in upper case.
    EXPECT_EQ(BuscaCCostos(Payroll(), BusquedaCCosto::Codigo, "01-02"), std::vector<std::string>{"0102000000"});
    EXPECT_EQ(BuscaCCostos(Payroll(), BusquedaCCosto::Nombre, "VN"), std::vector<std::string>{"0102000000"});
    EXPECT_EQ(BuscaCCostos(Payroll(), BusquedaCCosto::Descripcion, "norte").size(), 3u);
    // The quote and OR clause in the search value yield no rows.
    EXPECT_TRUE(BuscaCCostos(Payroll(), BusquedaCCosto::Nombre, "X' OR '1'='1").empty());

    // Level 1 lists the two level-1 centres, and level 5 lists all four centres.
    const std::vector<FilaLstCCosto> l1 = ListaCCostos(Payroll(), 1);
    ASSERT_EQ(l1.size(), 2u);
    EXPECT_EQ(ListaCCostos(Payroll(), 5).size(), 4u);
}

}  // namespace
}  // namespace qsr::test
