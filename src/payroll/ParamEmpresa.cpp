// Settings rows, list items, SQL filters, privileges, folios, lookups and
// formatters shared by the windows.
#include "payroll/ParamEmpresa.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/Empleado.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {


// A settings type as the callers pass it, quoted or bare, as a literal.
std::string LiteralTipo(const std::string& tipo) {
    std::string t = tipo;
    // One pair of surrounding single quotes is stripped, so "'AFP'" and "AFP" give the same
    // literal.
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    return SqlStr(t);
}

// Appends the rows of a two-column query (text, item data).
void AgregaFilas(ItemsLista& lista, const std::string& sql, bool titulo) {
    Consulta q(sql);
    for (; !q.Eof(); q.MoveNext()) {
        std::string texto = q.Txt("Texto");
        if (titulo) texto = ProperCase(texto);
        lista.items.push_back({texto, q.Lng("Dato")});
    }
}

// Whole number of a part of an "h:mm" text.
double ParteHora(const std::string& s) {
    return Val(s);
}

}  // namespace

// codigo works both ways. A value above 0 restricts the search to that code. A value below 1
// receives the Codigo of the first row found. With no row, the result is "" and codigo is left
// unchanged.
std::string GetParamValor(int32_t idEmpresa, const std::string& tipo, int32_t& codigo) {
    std::string sql = "SELECT Valor, Codigo FROM Param WHERE idEmpresa=" + std::to_string(idEmpresa) +
                      " And Tipo=" + LiteralTipo(tipo);
    if (codigo > 0) sql += " And Codigo=" + std::to_string(codigo);
    Consulta q(sql);
    if (q.Eof()) return "";
    if (codigo < 1) codigo = q.Lng("Codigo");
    return q.Txt("Valor");
}

// Returns what ExecSql returns. If no row matches the type (and the code, when one is given), a
// new row is inserted. bSoloTipo rewrites every row of the type and sets its Codigo. Otherwise
// only rows with that Codigo are updated.
int32_t SetParamValor(int32_t idEmpresa, const std::string& tipo, int32_t codigo, const std::string& valor,
                      bool bSoloTipo) {
    const std::string emp = std::to_string(idEmpresa);
    const std::string lit = LiteralTipo(tipo);
    std::string donde = " WHERE idEmpresa=" + emp + " And Tipo=" + lit;
    if (!bSoloTipo && codigo > 0) donde += " And Codigo=" + std::to_string(codigo);
    bool existe = false;
    {
        Consulta q("SELECT Valor, Codigo FROM Param" + donde);
        existe = !q.Eof();
    }
    std::string v = "'";
    // The value is escaped by SqlText and then wrapped in quotes here.
    v += SqlText(valor);
    v += "'";
    if (!existe)
        return ExecSql(DbSession.Db, "INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) VALUES (" + emp + "," + lit +
                                         "," + std::to_string(codigo) + "," + v + ")");
    if (bSoloTipo)
        return ExecSql(DbSession.Db, "UPDATE Param SET Valor=" + v + ", Codigo=" + std::to_string(codigo) + donde);
    return ExecSql(DbSession.Db, "UPDATE Param SET Valor=" + v + donde + " And Codigo=" + std::to_string(codigo));
}

ItemsLista ItemsCCosto(PayrollContext& ctx, bool bTodos) {
    ItemsLista lista;
    lista.items.push_back(bTodos ? ItemLista{"(todos)", kItemTodos} : ItemLista{" ", 0});
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    std::string sql = "SELECT CCosto, Descrip, idCCosto FROM CCostos WHERE idEmpresa=" +
                      std::to_string(ctx.empresa.idEmpresa);
    // A user limited to some cost centres sees only those.
    if (!permitidos.empty()) sql += " And idCCosto IN ( " + permitidos + " )";
    sql += " And NOT CCosto IS NULL And CCosto <> ' ' And Vigente <> 0 ORDER BY CCosto, idCCosto";
    {
        Consulta q(sql);
        for (; !q.Eof(); q.MoveNext()) {
            std::string texto = q.Txt("CCosto");
            if (bTodos) {
                // Trailing blanks of the code go, as the list shows "code - description".
                while (!texto.empty() && texto.back() == ' ') texto.pop_back();
                texto = ProperCase(texto + " - " + q.Txt("Descrip"));
            }
            lista.items.push_back({texto, q.Lng("idCCosto")});
        }
    }
    if (bTodos && permitidos.empty() && lista.items.size() > 1)
        lista.items.push_back({"(sin Centro de Costo)", kItemSinCCosto});
    lista.seleccion = 0;
    return lista;
}

ItemsLista ItemsSucursal(PayrollContext& ctx, bool bTodos) {
    ItemsLista lista;
    lista.items.push_back(bTodos ? ItemLista{"(todos)", kItemTodos} : ItemLista{" ", 0});
    AgregaFilas(lista,
                "SELECT Sucursal as Texto, idSucursal as Dato FROM Sucursales WHERE idEmpresa=" +
                    std::to_string(ctx.empresa.idEmpresa) +
                    " And Sucursal <> ' ' AND NOT Sucursal IS NULL ORDER BY Sucursal",
                true);
    lista.seleccion = 0;
    return lista;
}

ItemsLista ItemsParam(int32_t idEmpresa, const std::string& tipo) {
    ItemsLista lista;
    lista.items.push_back({"", 0});
    lista.seleccion = 0;
    AgregaFilas(lista,
                "SELECT Valor as Texto, Codigo as Dato FROM Param WHERE idEmpresa=" + std::to_string(idEmpresa) +
                    " And Tipo=" + LiteralTipo(tipo) + " ORDER BY Codigo",
                false);
    return lista;
}

ItemsLista ItemsPaisRH(int32_t idEmpresa) {
    ItemsLista lista;
    lista.items.push_back({"", 0});
    lista.seleccion = 0;
    AgregaFilas(lista,
                "SELECT DISTINCT Pais as Texto, 1 as Dato FROM RH_AdicEmpl WHERE idEmpresa=" +
                    std::to_string(idEmpresa) + " ORDER BY Pais",
                false);
    return lista;
}

std::string ListaCCostosUsuario(const std::string& ccostos) {
    const std::string lista = SqlIntList(ccostos);
    // SqlIntList yields "NULL" when the text holds no numbers; that is turned into "", meaning no
    // restriction.
    return lista == "NULL" ? std::string() : lista;
}

std::string SqlFiltroCCosto(const PayrollContext& ctx, int32_t idCCosto, const std::string& tabla) {
    // An empty table name defaults to Sueldos.
    const std::string p = tabla.empty() ? std::string("Sueldos.") : tabla + ".";
    // Cases are checked in this order: a chosen centre (7 gives " And Sueldos.idCCosto=7");
    // kItemSinCCosto, matching NULL or ids of 0 or below; then the user's allowed centres; and
    // finally no condition.
    if (idCCosto > 0) return " And " + p + "idCCosto=" + std::to_string(idCCosto);
    if (idCCosto == kItemSinCCosto) return " And (" + p + "idCCosto IS NULL OR " + p + "idCCosto <= 0)";
    const std::string permitidos = ListaCCostosUsuario(ctx.usuario.CCostos);
    if (permitidos.empty()) return "";
    return " And " + p + "idCCosto IN ( " + permitidos + " )";
}

std::string SqlFiltroVigente(int32_t dia1, const std::string& tabla) {
    // An employee counts as current when FTermino is NULL, below 1000 (taken as no end date), or
    // on or after dia1.
    return " And (" + tabla + ".FTermino IS NULL OR " + tabla + ".FTermino < 1000 OR " + tabla +
           ".FTermino >=" + std::to_string(dia1) + ")";
}

bool LoadPrivEmpresa(PayrollContext& ctx, int32_t idEmpresa) {
    SesionUsuarioRecord& u = ctx.usuario;
    // A user not filtered by company keeps the session privileges and is always allowed.
    if (!u.FiltroEmpresa) return true;
    Consulta q("SELECT Privilegios, CCostos FROM PrivEmpresa WHERE IdUsuario = " + std::to_string(u.idUsuario) +
               " AND IdEmpresa = " + std::to_string(idEmpresa));
    // Without a PrivEmpresa row the user has no access to the company, and the session record is
    // left as it was.
    if (q.Eof()) return false;
    // The two lowest bits are the user's own, whatever the company grants.
    u.Privilegios = (q.Lng("Privilegios") & 0xFFFFC) | (u.Privilegios & 3);
    u.RolPrivado = (u.Privilegios & PrivRolPrivado) == PrivRolPrivado;
    u.CCostos = ListaCCostosUsuario(q.Txt("CCostos"));
    return true;
}

void LoadTimbraje(PayrollContext& ctx) {
    FoliosEmpresa f;
    // Estado 2 means the company has no Timbraje row yet, so GrabaTimbraje inserts one first.
    // Estado 1 means a row was read.
    f.Estado = 2;
    Consulta q("SELECT UltImpreso,FUltImpreso,UltTimbrado,FUltTimbrado,UltUsado,FUltUsado FROM Timbraje WHERE idEmpresa=" +
               std::to_string(ctx.empresa.idEmpresa));
    if (!q.Eof()) {
        f.UltImpreso = q.Lng("UltImpreso");
        f.FUltImpreso = q.Lng("FUltImpreso");
        f.UltTimbrado = q.Lng("UltTimbrado");
        f.FUltTimbrado = q.Lng("FUltTimbrado");
        f.UltUsado = q.Lng("UltUsado");
        f.FUltUsado = q.Lng("FUltUsado");
        f.Estado = 1;
    }
    // The whole record is replaced, so counters of a previously open company never carry over.
    ctx.folios = f;
}

bool GrabaTimbraje(PayrollContext& ctx, const FoliosEmpresa& f, bool soloImpreso) {
    const DbValue empresa(ctx.empresa.idEmpresa);
    // A failed statement is told once the transaction is taken back, in the
    // program's words: no box waits on the clerk while the row is held.
    std::optional<GuardadoQueAvisa> avisa(std::in_place);
    // falla resets the transaction before building and showing the message, and drops the notice
    // guard before the box opens.
    std::optional<DbTransaction> t(std::in_place, DbSession.Db);
    const auto falla = [&] {
        t.reset();
        const std::string m = MensajeFallaGrabacion("No se pudo grabar la foliación; no se guardó ningún cambio.",
                                                    avisa->Callo() ? avisa->Frase() : std::string());
        avisa.reset();
        Informa({TipoAviso::Advertencia, m});
        return false;
    };
    // A negative ExecSql result marks a failed statement; any such failure ends the save without
    // committing.
    if (ctx.folios.Estado == 2 &&
        ExecSql(DbSession.Db, "INSERT INTO Timbraje (idEmpresa) VALUES (?)", DbParams{empresa}, true) < 0)
        return falla();
    // With soloImpreso only the printed counter and its date are written; the stamped and used
    // counters in the database stay as they are.
    const int32_t n =
        soloImpreso
            ? ExecSql(DbSession.Db, "UPDATE Timbraje SET UltImpreso=?, FUltImpreso=? WHERE idEmpresa=?",
                      DbParams{f.UltImpreso, f.FUltImpreso, empresa}, true)
            : ExecSql(DbSession.Db,
                      "UPDATE Timbraje SET UltImpreso=?, FUltImpreso=?, UltTimbrado=?, FUltTimbrado=?, UltUsado=?, "
                      "FUltUsado=? WHERE idEmpresa=?",
                      DbParams{f.UltImpreso, f.FUltImpreso, f.UltTimbrado, f.FUltTimbrado, f.UltUsado, f.FUltUsado,
                               empresa},
                      true);
    if (n < 0) return falla();
    // The notice guard is released before the commit, so a commit failure is not captured by it.
    avisa.reset();
    try {
        t->Commit();
    } catch (const std::exception& e) {
        // The exception is always rethrown. Only an uncertain confirmation first reloads the
        // session counters.
        if (EsConfirmacionIncierta(e)) {
            // Whether the counters are stored is not known: the session
            // takes them as the database holds them now (as they were when
            // they cannot be read), so that its next save makes no row
            // twice and agrees with the next opening.
            try {
                LoadTimbraje(ctx);
            } catch (const std::exception& l) {
                WriteLog("GrabaTimbraje: " + std::string(l.what()));
            }
        }
        throw;
    }
    // The session copy changes only after a successful commit, and only in the fields that were
    // written.
    if (soloImpreso) {
        ctx.folios.UltImpreso = f.UltImpreso;
        ctx.folios.FUltImpreso = f.FUltImpreso;
    } else {
        ctx.folios = f;
    }
    ctx.folios.Estado = 1;
    return true;
}

int32_t GetTSueldo(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes) {
    Consulta q("SELECT TSueldo FROM Sueldos WHERE idEmpl=" + std::to_string(idEmpl) + " And AnoMes=" +
               std::to_string(anoMes) + " And idEmpresa=" + std::to_string(ctx.empresa.idEmpresa));
    // 0 when the employee has no salary row for the month.
    return q.Eof() ? 0 : q.Lng("TSueldo");
}

int32_t CountResumenEmpl(int32_t anoMes, int32_t idEmpresa, int32_t idEmpl) {
    std::string sql = "SELECT Count(*) as N FROM Resumen WHERE AnoMes=" + std::to_string(anoMes);
    if (idEmpresa > 0) sql += " And idEmpresa=" + std::to_string(idEmpresa);
    if (idEmpl > 0) sql += " And idEmpl=" + std::to_string(idEmpl);
    return CLngVb(LeeNumero(sql, "N"));
}

int32_t GetLiquidoResumen(PayrollContext& ctx, const RegLiquidacion& liq) {
    Consulta q("SELECT Liquido FROM Resumen WHERE idEmpresa=" + std::to_string(ctx.empresa.idEmpresa) +
               " And idEmpl=" + std::to_string(liq.idEmpl) + " And AnoMes=" + std::to_string(liq.AnoMes));
    // -10 marks a missing summary row, which a caller can tell apart from a net pay of 0.
    return q.Eof() ? -10 : q.Lng("Liquido");
}

std::string MonedaSueldo(int32_t tSueldo, double valor) {
    return SueldoEnUF(tSueldo, valor) ? "UF" : "Pesos";
}

std::string FmtValorMoneda(int32_t tSueldo, double valor, bool bAviso) {
    // A type of 0 is treated as type 1.
    if (tSueldo == 0) tSueldo = 1;
    // Peso amounts have no decimals; UF amounts get two.
    if (MonedaSueldo(tSueldo, valor) == "Pesos") return Format(valor, "#,##0");
    if (bAviso) {
        if (tSueldo == 1 && !EsSueldoCod(valor)) {
            Informa({TipoAviso::Informacion, "El valor es menor que 3000, se asume que el sueldo es en UF."});
        } else if (tSueldo == 2) {
            Informa({TipoAviso::Informacion, "El valor es menor que 100, se asume que el sueldo es en UF."});
        }
    }
    return Format(valor, "#,##0.00");
}

std::string FmtHoras(const PayrollContext& ctx, double horas, bool bCeros) {
    // Zero or negative hours give an empty text, with no parentheses.
    if (horas <= 0) return "";
    std::string t;
    if (ctx.opciones.HhMm) {
        const double enteras = std::floor(horas);
        // The fraction becomes minutes through CLngVb. For 1.5 hours that gives 1 and 30:
        // "(01:30)" with bCeros, otherwise "(1 hora y 30 minutos)".
        const int32_t minutos = CLngVb((horas - enteras) * 60);
        const int64_t h = static_cast<int64_t>(enteras);
        if (bCeros) {
            t = Format(enteras, "00") + ":" + Format(minutos, "00");
        } else {
            if (h == 1) {
                t = "1 hora";
            } else if (h > 1) {
                t = std::to_string(h) + " horas";
            }
            if (minutos > 0) t += (t.empty() ? "" : " y ") + std::to_string(minutos) + " minutos";
        }
    } else {
        // Without the h:mm option the hours are rounded to two decimals: 7.456 gives "(7,46
        // horas)".
        t = Format(Redondea(horas, 2), "") + " horas";
    }
    return "(" + t + ")";
}

std::string HHMMaHoras(const std::string& texto) {
    const auto p = texto.find(':');
    // Text without a colon is returned trimmed and otherwise unconverted.
    if (p == std::string::npos) return TrimBlanks(texto);
    const double h = ParteHora(texto.substr(0, p));
    const double m = CLngVb(ParteHora(texto.substr(p + 1)));
    // "2:30" gives 2 + 30/60 = 2.5, formatted as "2,5".
    return Format(h + m / 60, "");
}

bool HorasLeibles(const std::string& texto) {
    double v = 0;
    const auto p = texto.find(':');
    // Without a colon, any amount LeeMonto accepts will do. With a colon, the minutes must be
    // digits only, while the hours may be empty, as in ":30".
    if (p == std::string::npos) return LeeMonto(texto, v);
    const std::string h = TrimBlanks(texto.substr(0, p));
    const std::string m = TrimBlanks(texto.substr(p + 1));
    const auto entero = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    return (h.empty() || entero(h)) && entero(m);
}

bool CifraDeCelda(const std::string& texto, bool horas) {
    double v = 0;
    if (horas ? HorasLeibles(texto) : LeeMonto(texto, v)) return true;
    Informa({TipoAviso::Advertencia, kMsgNumeroInvalido});
    return false;
}

std::string HHMMaMinutos(const std::string& texto) {
    const auto p = texto.find(':');
    if (p == std::string::npos) return TrimBlanks(texto);
    const double h = ParteHora(texto.substr(0, p));
    const double m = CLngVb(ParteHora(texto.substr(p + 1)));
    // "2:30" gives 2 × 60 + 30 = 150.
    return Format(h * 60 + m, "");
}

std::string ItemRutNombre(int32_t rut, const std::string& nombre) {
    const std::string r = FmtRut(rut);
    const int32_t d = static_cast<int32_t>(r.size());
    // Digits are wider than the dots of a proportional font: a shorter RUT
    // gets one and a half blanks per missing character.
    const int32_t w = d == 11 ? 13 : CLngVb((12 - d) * 1.5 + d);
    std::string relleno = std::string(static_cast<size_t>(w > 0 ? w : 0), ' ') + r;
    // Only the last w characters are kept, which right-aligns the RUT within w columns.
    relleno = relleno.substr(relleno.size() - static_cast<size_t>(w > 0 ? w : 0));
    return relleno + "\t" + ProperCase(nombre);
}

bool EmpiezaConLetra(const std::string& texto) {
    // Empty text counts as beginning with a letter. Only ASCII letters qualify, so an accented
    // first byte gives false.
    if (texto.empty()) return true;
    const unsigned char c = static_cast<unsigned char>(texto[0]);
    const unsigned char l = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
    return l >= 'a' && l <= 'z';
}

std::string QuitaArroba(const std::string& texto) {
    if (texto.empty() || texto[0] != '@') return texto;
    // "@" plus two characters and a blank loses all four, so "@AB Nombre" becomes "Nombre"; any
    // other leading "@" loses only itself.
    if (texto.size() >= 4 && texto[3] == ' ') return texto.substr(4);
    return texto.substr(1);
}

}  // namespace qsr
