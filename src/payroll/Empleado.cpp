// The employee loader, nationality predicates and the SIS rules.
#include "payroll/Empleado.h"

#include <string>

#include "common/MailLink.h"
#include "common/Numbers.h"
#include "payroll/Antiguedad.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Limits below which a typed base salary is taken as UF.
constexpr double kLimiteUFMensual = 3000;
constexpr double kLimiteUFDiario = 100;  // 3000 / 30

}  // namespace

bool LeeEmpleado(PayrollContext& ctx, RegLiquidacion& liq) {
    liq.Nombre.clear();
    liq.Nombres.clear();
    liq.RUT = 0;
    if (liq.idEmpl <= 0) return false;

    Consulta q("SELECT RUT, Sr, Nombre, Nombres, ApPaterno, ApMaterno, FIngreso, Cargo, FTermino, idAFP, idIsapre, "
               "Indefinido,Regimen,PorcRegAnt, AnosPrevios, MesesPrevios"
               ",ConSegCes, Pensionado, FNacim, ColMovFija, NoLibroRemu, IdExCajaReg, Patronal, SegAccPat, Nacional, "
               "Sexo, idAFPRecSegCes"
               ",SubTrabJoven, TipoTrab, email, FRecVacac, VacaUsadas, AjVacaProg, SinImpto"
               ",TipoJorn, TipoDiscap, CodSind, TasaIndemTE, BaseVacaAnual"
               " FROM Empleados WHERE idEmpl=" +
               std::to_string(liq.idEmpl) + " And idEmpresa=" + std::to_string(ctx.empresa.idEmpresa));
    if (q.Eof()) return false;

    liq.RUT = NumeroRutTexto(q.Txt("RUT"));
    liq.Nombre = q.Txt("Sr") + " " + q.Txt("Nombre");
    liq.Nombres = q.Txt("Nombres");
    liq.ApPaterno = q.Txt("ApPaterno");
    liq.ApMaterno = q.Txt("ApMaterno");
    liq.FIngreso = q.Lng("FIngreso");
    liq.Cargo = q.Txt("Cargo");
    liq.FTermino = q.Lng("FTermino");
    liq.TipoPlazo = q.Lng("Indefinido");
    liq.idIsapre = q.Lng("idIsapre");
    liq.idAFP = q.Lng("idAFP");
    liq.Regimen = q.Lng("Regimen");
    liq.PorcRegAnt = q.Dbl("PorcRegAnt");
    liq.OptSegCes = q.Lng("ConSegCes");
    liq.Pensionado = q.Flag("Pensionado");
    liq.FNacim = q.Dbl("FNacim");
    liq.Sexo = q.Lng("Sexo");
    liq.email = q.Txt("email");
    liq.SinImpto = q.Flag("SinImpto");
    liq.CodSind = q.Lng("CodSind");
    liq.TasaIndemTE = Redondea(q.Dbl("TasaIndemTE"), 5);
    if (!ChkEmail(liq.email)) liq.email.clear();
    liq.ColMovFija = q.Flag("ColMovFija");
    liq.NoLibroRemu = q.Flag("NoLibroRemu");
    liq.IdExCajaReg = q.Lng("IdExCajaReg");
    liq.Patronal = q.Flag("Patronal");
    liq.SegAccPat = q.Flag("SegAccPat");
    liq.Nacional = q.Lng("Nacional");
    liq.idAFPSegCes = q.Lng("idAFPRecSegCes");
    liq.AnosPrevios = q.Lng("AnosPrevios");
    liq.MesesPrevios = q.Lng("MesesPrevios");
    liq.SubTrabJoven = q.Flag("SubTrabJoven");
    liq.TipoTrab = q.Lng("TipoTrab");
    if (liq.TipoTrab != 1 && liq.TipoTrab != 2) liq.TipoTrab = 0;
    liq.FRecVacac = q.Lng("FRecVacac");
    liq.VacaUsadas = q.Lng("VacaUsadas");
    liq.AjVacaProg = q.Lng("AjVacaProg");
    liq.TipoJorn = q.Lng("TipoJorn");
    liq.TipoDiscap = q.Lng("TipoDiscap");
    liq.BaseVacaAnual = q.Lng("BaseVacaAnual");
    liq.AnosServ = AnosServicio(liq);
    return true;
}

void LeeExCajaReg(RegLiquidacion& liq) {
    if (liq.IdExCajaReg == -2) {
        liq.ExCajaReg = "S.S.S.";
    } else if (liq.IdExCajaReg > 0) {
        Consulta q("SELECT ExCajaReg FROM ExCajasReg WHERE IdExCajaReg=" + std::to_string(liq.IdExCajaReg));
        if (!q.Eof()) liq.ExCajaReg = q.Txt("ExCajaReg");
    }
}

bool NacNoCotiza(int32_t codigo) {
    return codigo == 2 || codigo == 3 || codigo == 16;
}

bool EsExtranjero(int32_t codigo) {
    return (codigo & 15) != 0;
}

bool ExtNoCotiza(int32_t codigo) {
    return codigo == 2 || codigo == 3;
}

bool NacSinSIS(int32_t codigo, int32_t idAFP) {
    return (codigo == 3 || codigo == 16) && idAFP < 1;
}

bool EsSueldoCod(double valor) {
    const double r = Redondea(valor, 0);
    return r == -1 || r == -2;
}

bool SueldoEnUF(int32_t tSueldo, double valor) {
    return (tSueldo == 1 && valor < kLimiteUFMensual) || (tSueldo == 2 && valor < kLimiteUFDiario);
}

void SetTieneSIS(RegLiquidacion& liq) {
    liq.TieneSIS = !NacSinSIS(liq.Nacional, liq.idAFP) && liq.AnoMes >= 200907 && liq.Regimen == 0 &&
                   liq.Edad < 65 && !liq.Pensionado && !liq.SubTrabJoven;
    if (liq.SubTrabJoven) AddNota(liq, "No tiene SIS porque está acogido al STJ.");
}

double TasaSIS(const RegLiquidacion& liq, double tasa) {
    return liq.TieneSIS ? Redondea(tasa, 6) : 0;
}

}  // namespace qsr
