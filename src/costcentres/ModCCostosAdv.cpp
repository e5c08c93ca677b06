// The advanced cost-centre module state and code rules (see ModCCostosAdv.h).
#include "costcentres/ModCCostosAdv.h"

#include <cctype>
#include <set>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "db/SqlBuilders.h"
#include "grid/KeyFilter.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

void Posiciones(EstadoCCostosAdv& e) {
    // The layout is fixed whatever the maximum level: level i starts at digit 2i-1 (1, 3, 5, 7, 9)
    // and has two digits.
    e.PosNivCCAdv[1] = 1;
    e.LenNivCCAdv[1] = 2;
    for (int i = 2; i <= 5; ++i) {
        e.PosNivCCAdv[i] = static_cast<int16_t>(e.PosNivCCAdv[i - 1] + e.LenNivCCAdv[i - 1]);
        e.LenNivCCAdv[i] = 2;
    }
}

bool SoloDigitos(const std::string& s) {
    // An empty string is not digits.
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (!std::isdigit(c)) return false;
    }
    return true;
}

// The first field of a one-row query, NULL when there is no row.
DbValue Primero(const std::string& sql, const DbParams& params) {
    // A query that fails to open gives the same NULL as one with no row.
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, params, true);
    if (!rs || rs->Eof()) return DbValue();
    return rs->Fields(0).Value();
}

}  // namespace

EstadoCCostosAdv& CCAdv() {
    // A function-local static, built on the first call and shared by every caller in the process.
    static EstadoCCostosAdv estado;
    return estado;
}

void GenMascaraCCostosAdv() {
    EstadoCCostosAdv& e = CCAdv();
    std::string m;
    // One "00" group per level, joined by "-": level 3 gives "00-00-00". For level 1 the extra
    // "-00" gives "00-00", matching the four digits of LargoCodCCosto.
    for (int i = 1; i <= e.NivMaxCCAdv; ++i) m += "00-";
    if (!m.empty()) m.pop_back();
    if (e.NivMaxCCAdv == 1) m += "-00";
    e.MascaraCCAdv = m;
}

// 2 digits per level, but at least 4: level 5 gives 10, levels 1 and 2 give 4.
int32_t LargoCodCCosto(int16_t nivMax) { return nivMax <= 1 ? 4 : 2 * nivMax; }
int32_t LargoCodCCosto() { return LargoCodCCosto(CCAdv().NivMaxCCAdv); }

void IniCCostosAdv() {
    EstadoCCostosAdv& e = CCAdv();
    e.NivMaxCCAdv = 5;
    Posiciones(e);
    GenMascaraCCostosAdv();
    e.CamposBusqCCAdv = {"CCostosAdv.Codigo", "CCostosAdv.Nombre", "CCostosAdv.Descripcion"};
    e.TitCamposBusqCCAdv = {"Código", "Nombre", "Descripción"};
}

void LoadCfgCCostosAdv(const PayrollContext& ctx) {
    EstadoCCostosAdv& e = CCAdv();
    const DbParams id{DbValue(ctx.empresa.idEmpresa)};
    int32_t niv = Primero("SELECT NivMaxCCostosAdv FROM Empresas WHERE IdEmpresa = ?", id).Lng();
    // Above 5 is never written; a file that holds it anyway gets the deepest layout.
    if (niv <= 0 || niv > 5) niv = 5;
    e.NivMaxCCAdv = static_cast<int16_t>(niv);
    Posiciones(e);
    GenMascaraCCostosAdv();
    const int32_t n = Primero("SELECT VerNCCostosPorEmpl FROM Empresas WHERE IdEmpresa = ?", id).Lng();
    // Any value outside 2 to 10, above 10 included, becomes 10.
    e.NCCostosPorEmpl = static_cast<int16_t>(n < 2 || n > 10 ? 10 : n);
}

std::string UnmaskCodCCosto(const std::string& codigo) { return TrimBlanks(StrReplace(codigo, "-", "", 0)); }

std::string MaskCodCCosto(const std::string& codigo) {
    std::string d = UnmaskCodCCosto(codigo);
    // Anything not all digits, such as "*", comes back only unmasked.
    if (!SoloDigitos(d)) return d;
    const std::string& mask = CCAdv().MascaraCCAdv;
    size_t digitos = 0;
    for (char c : mask) digitos += c == '0';
    // Short codes are padded on the left: under mask "00-00-00", "103" becomes "000103" and then
    // "00-01-03". Extra digits lead, so "12345678" becomes "1234-56-78".
    if (d.size() < digitos) d.insert(0, digitos - d.size(), '0');
    // Extra leading digits stay in front of the first group.
    std::string out = d.substr(0, d.size() - digitos);
    size_t k = d.size() - digitos;
    for (char c : mask) {
        if (c == '0') {
            out += d[k++];
        } else {
            out += c;
        }
    }
    return out;
}

std::string NextCodCCostoAdv(const PayrollContext& ctx, const RegCCostoAdv& reg) {
    const EstadoCCostosAdv& e = CCAdv();
    const int16_t L = reg.Nivel;
    if (L < 1 || L > e.NivMaxCCAdv) return std::string();
    const std::string C = TrimBlanks(reg.Codigo);
    const bool raiz = C == "*";
    const int pos = e.PosNivCCAdv[L];
    const int len = e.LenNivCCAdv[L];
    // The upper bound is the parent's prefix, "9", then 8s, cut to the parent code's length. Under
    // "0100000000" at level 2 it is "0198000000", so the largest group found is 97 and 98 is the
    // last code. Under the root it is "9", so the last code is 90.
    std::string b = C.substr(0, std::min<size_t>(C.size(), pos - 1)) + "9" + std::string(len - 1, '8') +
                    std::string(15, '0');
    b.resize(std::max<size_t>(C.size(), 1));
    const DbValue max = Primero(
        "SELECT Max(Codigo) as CodMax FROM CCostosAdv WHERE Nivel=? AND idPadre=? AND Codigo < ? AND idEmpresa=?",
        {DbValue(L), DbValue(reg.idPadre), DbValue(b), DbValue(ctx.empresa.idEmpresa)});
    const std::string codMax = max.IsNull() ? std::string() : TrimBlanks(max.Str());
    const std::string grupo = codMax.size() >= static_cast<size_t>(pos) ? codMax.substr(pos - 1, len) : "";
    // With no existing child the group is empty, and the first code gets "01".
    const int32_t n = (grupo.empty() ? 0 : CLngVb(Val(grupo))) + 1;
    std::string nTxt = std::to_string(n);
    if (nTxt.size() < static_cast<size_t>(len)) nTxt.insert(0, len - nTxt.size(), '0');

    std::string nuevo;
    if (raiz) {
        const size_t guion = e.MascaraCCAdv.find('-');
        // A root child is its group and the rest of the mask after the first "-": group 3 at 5
        // levels gives "03-00-00-00-00".
        nuevo = nTxt + "-" + (guion == std::string::npos ? "" : e.MascaraCCAdv.substr(guion + 1));
    } else {
        // The parent's digits before this level, the new group, then the parent's digits from the
        // next level on (its zeros).
        std::string plano = C.substr(0, std::min<size_t>(C.size(), pos - 1)) + nTxt;
        if (L < e.NivMaxCCAdv) {
            const size_t desde = e.PosNivCCAdv[L + 1] - 1;
            if (desde < C.size()) plano += C.substr(desde);
        }
        nuevo = MaskCodCCosto(plano);
    }
    const DbValue existe = Primero("SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo = ? AND idEmpresa=?",
                                   {DbValue(UnmaskCodCCosto(nuevo)), DbValue(ctx.empresa.idEmpresa)});
    // The code is taken only when the bound already stopped the search, that is when the parent's
    // codes are spent.
    if (!existe.IsNull()) {
        MsgLog("No es posible definir más sub-centros de costo bajo este centro de costo avanzado.", vbExclamation);
        return std::string();
    }
    return nuevo;
}

std::string GetCodCCostoAdv(int32_t idCCostoAdv) {
    const DbValue v = Primero("SELECT Codigo FROM CCostosAdv WHERE IdCCostoAdv = ?", {DbValue(idCCostoAdv)});
    // The stored value as it is, untrimmed.
    return v.IsNull() ? std::string() : v.Str();
}

CondicionSql SqlSubArbolCCosto(const std::string& codigoMascara) {
    const std::string& c = codigoMascara;
    size_t corte = std::string::npos;
    // Scanning from the end, trailing "0"s and "-"s are skipped, and the leftmost "-" among them
    // is kept as the cut. "01-30-00" cuts after "01-30" and keeps the zero of 30; a code without a
    // trailing zero group is kept whole.
    for (size_t i = c.size(); i-- > 0;) {
        if (c[i] == '-') {
            corte = i;
        } else if (c[i] != '0') {
            break;
        }
    }
    std::string prefijo = corte == std::string::npos ? c : c.substr(0, corte);
    prefijo = UnmaskCodCCosto(prefijo);
    CondicionSql r;
    r.prefijo = prefijo;
    // With "01-03-00-00-00" the prefix is "0103", and the condition compares the first 4 digits of
    // the code with it.
    r.sql = " " + SqlLeft("CCostosAdv.Codigo", static_cast<int32_t>(prefijo.size())) + " = ?";
    r.params = {DbValue(prefijo)};
    return r;
}

std::string PathDescCCostoAdv(int32_t idCCostoAdv) {
    std::string path;
    std::set<int32_t> vistos;
    int32_t id = idCCostoAdv;
    // Climbs through IdPadre, putting each description in front, until it reaches id 0, a missing
    // row or an id already seen.
    while (id != 0 && vistos.insert(id).second) {
        RecordsetPtr rs =
            OpenRs(DbSession.Db, "SELECT Descripcion, IdPadre FROM CCostosAdv WHERE IdCCostoAdv = ?", {DbValue(id)});
        if (!rs || rs->Eof()) break;
        path = ProperCase(TrimBlanks(rs->Value("Descripcion").Str())) + " / " + path;
        id = rs->Value("IdPadre").Lng();
    }
    // Drops the " / " left after the last description.
    if (path.size() >= 3) path.resize(path.size() - 3);
    return path;
}

void KeyPressCodCCosto(int16_t& key) {
    if ((key >= '0' && key <= '9') || key == '-' || IsEditKey(key)) return;
    GetMsgSink().Beep(0);
    // A key set to 0 is cancelled.
    key = 0;
}

}  // namespace qsr
