// The Caja Los Andes convened-deposit and collective voluntary-savings
// files (see AndesArchivos.h): one line per savings entry of the worker's
// month, the further entries' lines copied from the first with their own
// institution, amounts and user field.
#include <vector>

#include "common/Texto.h"
#include "filings/AndesTitulos.h"
#include "filings/PreviredRecord.h"
#include "filings/PreviredValores.h"
#include "filings/cajas/AndesArchivos.h"
#include "filings/cajas/CajasInterno.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

using cajas::FilaTrabajador;

// The ex-regime fund's two codes of a worker of the IPS regime, "00" and
// "00" for everybody else.
void ExCaja(FilaTrabajador& t, std::string& codigo, std::string& regImpositivo) {
    // Both codes start as "00"; only regime 1 changes them.
    codigo = regImpositivo = "00";
    if (t.Lng("Regimen") != 1) return;
    if (t.Lng("IdExCajaReg") == -2) {
        codigo = "09";
        regImpositivo = "01";
    } else {
        const std::string cod = t.Txt("CodExCajaReg");
        // The stored code's first two characters are the fund code and the next two the tax
        // regime; a code of two characters or fewer leaves the regime empty.
        codigo = Izquierda(cod, 2);
        regImpositivo = cod.size() > 2 ? Izquierda(std::string_view(cod).substr(2), 2) : "";
    }
}

// The institution's code with one leading "0" taken off (05 gives 5, 005
// gives 05).
std::string SinUnCero(const std::string& codigo) {
    // Takes off at most one zero; an empty code stays empty.
    return !codigo.empty() && codigo[0] == '0' ? codigo.substr(1) : codigo;
}

// The stored number with a "0" in front: 1 gives "01", 10 gives "010".
std::string ConCero(const Consulta& q, const char* col) { return "0" + std::to_string(q.Lng(col)); }

class DepConv {
public:
    DepConv(PayrollContext& ctx, const OpcionesCaja& op) : ctx_(ctx), op_(op) {}

    bool Trabajador(FilaTrabajador& t, std::vector<std::string>& lineas) {
        // Fields are numbered from 1, so index 0 is never written; fields not set below stay empty
        // in the joined line.
        std::vector<std::string> f(kAndesCamposDepConv + 1);
        // Only the month: anoMes 202503 gives "3".
        f[1] = std::to_string(op_.anoMes % 100);
        f[2] = t.RutConDigito();
        f[11] = t.Nombres();
        f[12] = t.Apellidos();
        f[13] = t.Sexo();
        f[4] = "0";
        f[7] = "0";
        f[18] = t.Sucursal(op_.incluirCCostos);
        // A blank Isapre code is written as "00".
        f[14] = TrimBlanks(t.Txt("CodIsapre")).empty() ? "00" : t.Txt("CodIsapre");
        ExCaja(t, f[16], f[17]);

        struct Entrada {
            std::string codigo, monto, forma, regimen;
        };
        std::vector<Entrada> extras;
        const std::string codEmpl = Izquierda(t.Txt("CodEmpleado"), 4);
        int32_t leidas = 0;
        // Ordered by IdAPVEmp, so the first stored entry fills the worker's own line.
        Consulta q("SELECT APVEmp.IdAPV, TipoAPV, ValorAPV, ValorAPVPs, NumContrato, FormaPago, CodPrevired as CodAPV, "
                   "IdRegimen FROM APVEmp INNER JOIN NombresAPV ON APVEmp.IdAPV = NombresAPV.IdAPV WHERE IdEmpl=? AND "
                   "IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVEmp",
                   {DbValue(t.Lng("IdEmpl")), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes)});
        // leidas grows in the loop header, so skipped rows are counted too and the warning below
        // sees every entry.
        for (; !q.Eof(); q.MoveNext(), ++leidas) {
            // Entries past the file's twenty are only counted for the
            // warning: they go nowhere, so their codes cannot hold the
            // worker back.
            if (leidas > kAndesDepositosExtra) continue;
            // An entry without an institution (IdAPV 0 or less) is not checked for a code.
            if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPV")) <= 0)
                t.Observa("Falta ingresar el código Previred de una institución de APV.");
            // The first entry fills the worker's line; its taxable income (field 20) also stays on
            // every further line, since those copy f.
            if (leidas == 0) {
                f[15] = SinUnCero(q.Txt("CodAPV"));
                f[19] = codEmpl;
                f[20] = t.Monto("ImponPrev");
                f[21] = PrevTxt(q.Dbl("ValorAPVPs"));
                f[22] = ConCero(q, "FormaPago");
                f[26] = ConCero(q, "IdRegimen");
            } else {
                // Further entries keep only code, amount, payment form and regime; every other
                // field is copied from the first line.
                extras.push_back({SinUnCero(q.Txt("CodAPV")), PrevTxt(q.Dbl("ValorAPVPs")), ConCero(q, "FormaPago"),
                                  ConCero(q, "IdRegimen")});
            }
        }
        // With 23 entries: 23 is above 20, so the warning says the file admits 20 and the last 3
        // were left out.
        if (leidas > kAndesDepositosExtra + 1)
            t.Advierte("Tiene " + std::to_string(leidas) + " ahorros voluntarios en el mes y el archivo admite " +
                       std::to_string(kAndesDepositosExtra + 1) + "; los " +
                       std::to_string(leidas - kAndesDepositosExtra - 1) +
                       " últimos no se incluyeron, debe declararlos directamente en la Caja.");

        if (t.Lng("IdAFP") > 0) {
            f[25] = t.Txt("CodAFP");
            if (t.ValCod("CodAFP") <= 0) t.Observa("Falta ingresar el código Previred de una AFP.");
        } else {
            // A worker without an AFP gets "IPS" in place of a code.
            f[25] = "IPS";
        }

        // The first entry decides: without its line none of the worker's
        // lines is written.
        if (!t.Valido() || f[15].empty() || PrevValor(f[21]) <= 0) return t.Valido();
        lineas.push_back(JoinPrevFields(f, false));
        for (size_t i = 0; i < extras.size(); ++i) {
            const Entrada& e = extras[i];
            // A skipped entry still uses its position: if the second further entry is skipped, the
            // third is still numbered 3.
            if (e.codigo.empty() || PrevValor(e.monto) <= 0) continue;
            f[15] = e.codigo;
            // The user field is the employee code (up to 4 characters) plus the position among
            // further entries: "1234", then "12341", "12342".
            f[19] = codEmpl + std::to_string(i + 1);
            f[21] = e.monto;
            f[22] = e.forma;
            f[26] = e.regimen;
            lineas.push_back(JoinPrevFields(f, false));
        }
        return true;
    }

private:
    PayrollContext& ctx_;
    const OpcionesCaja& op_;
};

class Apvc {
public:
    Apvc(PayrollContext& ctx, const OpcionesCaja& op) : ctx_(ctx), op_(op) {}

    bool Trabajador(FilaTrabajador& t, std::vector<std::string>& lineas) {
        std::vector<std::string> f(kAndesCamposApvc + 1);
        // Same month-only field as the convened-deposit file: 202503 gives "3".
        f[1] = std::to_string(op_.anoMes % 100);
        f[2] = t.RutConDigito();
        f[3] = t.Nombres();
        f[4] = t.Apellidos();
        f[5] = t.Sexo();
        f[6] = t.Sucursal(op_.incluirCCostos);
        // The taxable income is the same on every line of the worker.
        f[8] = t.Monto("ImponPrev");

        struct Aporte {
            std::string codigo, empresa, empleado, contrato, regimen;
        };
        std::vector<Aporte> extras;
        int32_t leidas = 0;
        Consulta q("SELECT APVCEmp.IdAPV, TipoAPV, ValorPsEmpleado, ValorPsEmpresa, NumContrato, FormaPago, "
                   "CodPrevired as CodAPVC, IdRegimen FROM APVCEmp INNER JOIN NombresAPV ON APVCEmp.IdAPV = "
                   "NombresAPV.IdAPV WHERE IdEmpl=? AND IdEmpresa = ? AND AnoMes = ? ORDER BY IdAPVCEmp",
                   {DbValue(t.Lng("IdEmpl")), DbValue(ctx_.empresa.idEmpresa), DbValue(op_.anoMes)});
        // Here every row's institution code is checked, rows past the limit included, so any of
        // them can leave the worker out.
        for (; !q.Eof(); q.MoveNext(), ++leidas) {
            if (q.Lng("IdAPV") > 0 && PrevValor(q.Txt("CodAPVC")) <= 0)
                t.Observa("Falta ingresar el código Previred de una institución de APV Colectivo.");
            // Employer amount, employee amount, and the contract number's first 20 characters.
            Aporte a{q.Txt("CodAPVC"), PrevTxt(q.Dbl("ValorPsEmpresa")), PrevTxt(q.Dbl("ValorPsEmpleado")),
                     LeftOrBlank(q.Txt("NumContrato"), 20), ConCero(q, "IdRegimen")};
            // The first contribution fills the worker's line, with field 16 "0" marking it as the
            // first.
            if (leidas == 0) {
                f[16] = "0";
                f[7] = a.codigo;
                f[9] = a.empresa;
                f[10] = a.empleado;
                f[11] = a.contrato;
                f[17] = a.regimen;
            } else if (leidas <= kAndesApvcExtra) {
                extras.push_back(a);
            }
        }
        // With 24 contributions the warning says 21 admitted and the last 3 left out.
        if (leidas > kAndesApvcExtra + 1)
            t.Advierte("Tiene " + std::to_string(leidas) + " aportes de APV colectivo en el mes y el archivo admite " +
                       std::to_string(kAndesApvcExtra + 1) + "; los " + std::to_string(leidas - kAndesApvcExtra - 1) +
                       " últimos no se incluyeron, debe declararlos directamente en la Caja.");

        // The first line needs a code and an employer amount above 0; an employee amount alone
        // does not write it.
        if (!t.Valido() || f[7].empty() || PrevValor(f[9]) <= 0) return t.Valido();
        lineas.push_back(JoinPrevFields(f, false));
        for (size_t i = 0; i < extras.size(); ++i) {
            const Aporte& a = extras[i];
            // A further line is skipped only on its employer amount; field 16 keeps the position
            // among further entries, so a skipped one leaves a gap.
            if (PrevValor(a.empresa) <= 0) continue;
            f[7] = a.codigo;
            f[9] = a.empresa;
            f[10] = a.empleado;
            f[11] = a.contrato;
            f[16] = std::to_string(i + 1);
            f[17] = a.regimen;
            lineas.push_back(JoinPrevFields(f, false));
        }
        return true;
    }

private:
    PayrollContext& ctx_;
    const OpcionesCaja& op_;
};

}  // namespace

// <Caja Los Andes folder>/<prefix>_DepConv_<yyyymm>.txt, for example ..._DepConv_202503.txt.
std::string RutaAndesDepConv(const PayrollContext& ctx, const OpcionesCaja& op) {
    return CarpetaCajaLosAndes(op) + "/" + PrefijoArchivoCaja(ctx, op) + "_DepConv_" + std::to_string(op.anoMes) +
           ".txt";
}

std::string RutaAndesApvc(const PayrollContext& ctx, const OpcionesCaja& op) {
    return CarpetaCajaLosAndes(op) + "/" + PrefijoArchivoCaja(ctx, op) + "_APVC_" + std::to_string(op.anoMes) + ".txt";
}

ResultadoCaja GenFileDepConv(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs) {
    // The callback holds dep by reference; both end with this function, after CorreArchivoCaja has
    // returned.
    DepConv dep(ctx, op);
    return cajas::CorreArchivoCaja(
        ctx, CarpetaCajaLosAndes(op), RutaAndesDepConv(ctx, op), GetSqlMes(), ParamsSqlMes(ctx, op.anoMes), obs,
        "El archivo de Depósitos Cenvenidos para Caja Los Andes ha sido generado en la siguiente ruta: ",
        [&](FilaTrabajador& t, std::vector<std::string>& lineas) { return dep.Trabajador(t, lineas); });
}

ResultadoCaja GenFileAPVC(PayrollContext& ctx, const OpcionesCaja& op, ObservacionesSink& obs) {
    Apvc apvc(ctx, op);
    return cajas::CorreArchivoCaja(
        ctx, CarpetaCajaLosAndes(op), RutaAndesApvc(ctx, op), GetSqlMes(), ParamsSqlMes(ctx, op.anoMes), obs,
        "El archivo de Ahorro Previsional Voluntario Colectivo para Caja Los Andes ha sido generado en la siguiente "
        "ruta: ",
        [&](FilaTrabajador& t, std::vector<std::string>& lineas) { return apvc.Trabajador(t, lineas); });
}

}  // namespace qsr
