/*
 * Reads company data for prefilling new payroll companies from two outside Access-style databases,
 * through tables opened with OpenRsExt and read row by row with the null-safe Fila helper. For the
 * accounting program, the folder and database path come from the INI setting or a default; the
 * company list is then built from its Empresas and EmpresasAno tables, leaving out the RUTs that
 * RutsNomina returns from the payroll. A chosen company's year file, found by ArchivoEmpresaAno,
 * supplies the EmpresaExtRecord. For the tax product, ContribuyentesNR gives the list to choose
 * from, and LeeContribuyente fills the record from the taxpayer, commune and representative
 * tables. Records are built in a local value and moved into the caller's only on success.
 */
#include "exchange/EmpresasExternas.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/Ini.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "exchange/BaseExterna.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {
namespace {

namespace fs = std::filesystem;

// lexically_normal resolves ".." as text without touching the disk: "/prog/bin/../ZoVazara"
// becomes "/prog/ZoVazara".
std::string Normal(const std::string& ruta) { return fs::path(ruta).lexically_normal().string(); }

// Null-safe reading of one row.
struct Fila {
    // Holds a reference, so a Fila is valid only while its table is alive; each use here is local
    // to the loop over that table.
    const OutsideTable& t;
    size_t i;
    std::string Txt(const char* col) const { return FldValue(t, i, col).Str(); }
    int32_t Lng(const char* col) const { return FldValue(t, i, col).Lng(); }
};

}  // namespace

std::set<int32_t> RutsNomina() {
    std::set<int32_t> ruts;
    // DISTINCT gives one value per RUT even when several payroll companies share it; the set
    // removes duplicates anyway.
    for (Consulta q("SELECT DISTINCT Rut FROM Empresas"); !q.Eof(); q.MoveNext()) ruts.insert(q.Lng("Rut"));
    return ruts;
}

std::string CarpetaContab(const std::string& appDir, const std::string& ini) {
    // The value is trimmed first, so a setting of only blanks counts as none and the default
    // folder is used.
    const std::string c = TrimBlanks(ReadIni(ini, "Config", "ZoVazara", ""));
    return c.empty() ? Normal(appDir + "/../ZoVazara") : c;
}

std::string BaseContab(const std::string& carpeta) { return carpeta + "/Datos/ZoVazara.mdb"; }

std::vector<EmpresaContab> EmpresasContab(OutsideDb& db, const std::set<int32_t>& rutsNomina) {
    std::vector<EmpresaContab> lista;
    const TablaExt emp = OpenRsExt(&db, "Empresas");
    if (!emp) return lista;
    const TablaExt anos = OpenRsExt(&db, "EmpresasAno");
    if (!anos) return lista;
    // The latest year of each company that has one.
    std::map<int32_t, int16_t> ultimo;
    // Keeps the highest Ano per idEmpresa; a company with no row here never enters ultimo and is
    // dropped below.
    for (size_t i = 0; i < anos->rows.size(); ++i) {
        const Fila f{*anos, i};
        const int32_t id = f.Lng("idEmpresa");
        const auto ano = static_cast<int16_t>(f.Lng("Ano"));
        auto it = ultimo.find(id);
        if (it == ultimo.end()) ultimo.emplace(id, ano);
        else it->second = std::max(it->second, ano);
    }
    std::vector<std::string> ruts;  // the RUT text, second key of the order
    // The ids already listed, so a company repeated in Empresas is listed once, with its first
    // row.
    std::set<int32_t> vistas;
    for (size_t i = 0; i < emp->rows.size(); ++i) {
        const Fila f{*emp, i};
        EmpresaContab e;
        e.IdEmpresa = f.Lng("IdEmpresa");
        const auto a = ultimo.find(e.IdEmpresa);
        // Because || short-circuits, a company without a year is skipped before it is recorded in
        // vistas.
        if (a == ultimo.end() || !vistas.insert(e.IdEmpresa).second) continue;
        const std::string rut = f.Txt("Rut");
        e.Rut = RutNumSinDigito(rut);
        // Payroll companies are compared by RUT number, not by id or name.
        if (rutsNomina.count(e.Rut) != 0) continue;
        e.RazonSoc = f.Txt("NombreCorto");
        e.Ano = a->second;
        lista.push_back(e);
        ruts.push_back(rut);
    }
    // Indices are sorted instead of the records so lista and ruts stay aligned; stable_sort keeps
    // table order when both name and RUT text are equal.
    std::vector<size_t> orden(lista.size());
    for (size_t k = 0; k < orden.size(); ++k) orden[k] = k;
    std::stable_sort(orden.begin(), orden.end(), [&](size_t x, size_t y) {
        const int c = CompareEs(lista[x].RazonSoc, lista[y].RazonSoc);
        // The tie-break compares the RUT as text, as read from the table, not the number.
        return c != 0 ? c < 0 : CompareEs(ruts[x], ruts[y]) < 0;
    });
    std::vector<EmpresaContab> ordenada;
    ordenada.reserve(lista.size());
    for (size_t k : orden) ordenada.push_back(lista[k]);
    return ordenada;
}

// Example: base ".../Datos/ZoVazara.mdb", year 2023 and RUT 76123456 give
// ".../Datos/Empresas/2023/76123456.mdb".
std::string ArchivoEmpresaAno(const std::string& baseContab, const EmpresaContab& e) {
    return (fs::path(baseContab).parent_path() / "Empresas" / std::to_string(e.Ano) / (std::to_string(e.Rut) + ".mdb"))
        .string();
}

bool LeeEmpresaContab(OutsideDb& anoDb, const EmpresaContab& e, bool ccostos, EmpresaExtRecord& rec) {
    const TablaExt t = OpenRsExt(&anoDb, "Empresa");
    if (!t || t->rows.empty()) return false;
    const Fila f{*t, 0};
    EmpresaExtRecord r;
    r.Rut = e.Rut;
    r.RazonSoc = f.Txt("RazonSocial");
    // The three parts are always joined by one blank each, so empty parts still leave their
    // blanks, e.g. "Main 12 " with no Dpto.
    r.Direccion = f.Txt("Calle") + " " + f.Txt("Numero") + " " + f.Txt("Dpto");
    r.Telefono = f.Txt("Telefonos");
    r.Fax = f.Txt("Fax");
    r.Ciudad = f.Txt("Ciudad");
    r.Comuna = f.Txt("Comuna");
    r.Email = f.Txt("email");
    r.Web = f.Txt("Web");
    r.NomRep = f.Txt("RepLegal1");
    r.RutRep = RutNumSinDigito(f.Txt("RutRepLegal1"));
    r.Giro = f.Txt("Giro");
    if (ccostos) {
        // An unreadable CentroCosto table only leaves the list empty; the read still succeeds.
        if (const TablaExt cc = OpenRsExt(&anoDb, "CentroCosto")) {
            for (size_t i = 0; i < cc->rows.size(); ++i) {
                const Fila c{*cc, i};
                // The table may hold several companies' centres, so only those of the listed
                // company's id are taken.
                if (c.Lng("idEmpresa") != e.IdEmpresa) continue;
                const std::string codigo = c.Txt("Codigo");
                if (codigo.empty()) continue;
                r.CCostos.push_back({codigo, c.Txt("Descripcion"), FldValue(*cc, i, "Vigente").Int()});
            }
        }
    }
    rec = std::move(r);
    return true;
}

std::string BaseNR(const std::string& appDir) { return Normal(appDir + "/../PAR/BD_NR_admin.mdb"); }

bool ContribuyentesNR(OutsideDb& db, std::vector<ContribuyenteNR>& lista) {
    // Cleared first, so on false the caller is left with an empty list.
    lista.clear();
    const TablaExt t = OpenRsExt(&db, "Adm_NContrib");
    if (!t) return false;
    for (size_t i = 0; i < t->rows.size(); ++i) {
        const Fila f{*t, i};
        lista.push_back({f.Txt("NC_Rut"), f.Txt("NC_NomCorto")});
    }
    std::stable_sort(lista.begin(), lista.end(), [](const ContribuyenteNR& a, const ContribuyenteNR& b) {
        return CompareEs(a.NomCorto, b.NomCorto) < 0;
    });
    return true;
}

bool LeeContribuyente(OutsideDb& db, const std::string& ncRut, EmpresaExtRecord& rec) {
    const TablaExt c = OpenRsExt(&db, "Adm_NContrib");
    if (!c) return false;
    size_t i = 0;
    while (i < c->rows.size() && !SameName(FldValue(*c, i, "NC_Rut").Str(), ncRut)) ++i;
    if (i == c->rows.size()) return false;
    const Fila f{*c, i};
    EmpresaExtRecord r;
    r.Rut = RutNum(f.Txt("NC_Rut"));
    r.RazonSoc = TrimBlanks(f.Txt("NC_Nombre") + " " + f.Txt("NC_Paterno") + " " + f.Txt("NC_Materno"));
    // When the three name parts are all empty the trimmed name is "", so the short name is used
    // instead; a one-character name is replaced too.
    if (Utf8Length(r.RazonSoc) <= 1) r.RazonSoc = TrimBlanks(f.Txt("NC_NomCorto"));
    r.Direccion = f.Txt("NC_Calle") + " #" + f.Txt("NC_Nro");
    const std::string depto = f.Txt("NC_Depto");
    if (!TrimBlanks(depto).empty()) r.Direccion += " dpto. " + depto;
    r.Telefono = f.Txt("NC_Fono");
    r.Fax = f.Txt("NC_Fax");
    r.Ciudad = f.Txt("NC_Ciudad");
    r.Email = f.Txt("NC_Correo");
    r.Giro = f.Txt("NC_Giro");
    // The comuna by its id (none when the id is missing or unknown).
    const int colCom = c->Col("Id_Comuna");
    // The commune is looked up only when the row has an Id_Comuna value that is not null;
    // Adm_Comuna is then opened, otherwise com stays null.
    const bool conComuna = colCom >= 0 && static_cast<size_t>(colCom) < c->rows[i].size() &&
                           !std::holds_alternative<std::monostate>(c->rows[i][colCom]);
    if (const TablaExt com = conComuna ? OpenRsExt(&db, "Adm_Comuna") : nullptr) {
        // Ids are compared as doubles and the first matching commune wins; no match leaves Comuna
        // empty.
        const double id = FldValue(*c, i, colCom).Dbl();
        for (size_t k = 0; k < com->rows.size(); ++k) {
            if (FldValue(*com, k, "Id_Comuna").Dbl() == id) {
                r.Comuna = FldValue(*com, k, "Com_Nombre").Str();
                break;
            }
        }
    }
    // The first active representative of the taxpayer.
    const int32_t idContrib = f.Lng("Id_Contrib");
    const TablaExt enlace = OpenRsExt(&db, "Adm_Rep_Contrib");
    // The representative table is opened only when the link table opened, so reps being set
    // implies enlace is too.
    const TablaExt reps = enlace ? OpenRsExt(&db, "Adm_Rep_Legal") : nullptr;
    if (reps) {
        std::set<int32_t> suyos;
        // The Id_Rep values linked to this taxpayer.
        for (size_t k = 0; k < enlace->rows.size(); ++k)
            if (FldValue(*enlace, k, "Id_Contrib").Lng() == idContrib) suyos.insert(FldValue(*enlace, k, "Id_Rep").Lng());
        // One past the last row marks "none chosen yet".
        const size_t ninguno = reps->rows.size();
        size_t elegido = ninguno;
        for (size_t k = 0; k < reps->rows.size(); ++k) {
            const Fila rp{*reps, k};
            // A representative is skipped when it is not linked to this taxpayer or its Rep_Estado
            // is zero.
            if (suyos.count(rp.Lng("Id_Rep")) == 0 || FldValue(*reps, k, "Rep_Estado").Dbl() == 0) continue;
            // Keeps the lowest Id_Rep whatever the table order: linked active reps 9 and 4 give 4.
            if (elegido == ninguno || rp.Lng("Id_Rep") < Fila{*reps, elegido}.Lng("Id_Rep")) elegido = k;
        }
        if (elegido != ninguno) {
            const Fila rp{*reps, elegido};
            r.RutRep = RutNum(rp.Txt("Rep_Rut"));
            r.NomRep = TrimBlanks(rp.Txt("Rep_Nombre") + " " + rp.Txt("Rep_Paterno") + " " + rp.Txt("Rep_Materno"));
        }
    }
    rec = std::move(r);
    return true;
}

}  // namespace qsr
