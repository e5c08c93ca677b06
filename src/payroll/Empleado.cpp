// The employee loader, nationality predicates and the SIS rules.
#include "payroll/Empleado.h"

#include <string>

#include "common/MailLink.h"
#include "common/Numbers.h"
#include "payroll/Antiguedad.h"
#include "payroll/LecturasMes.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Limits below which a typed base salary is taken as UF.
constexpr double kLimiteUFMensual = 3000;
// The daily limit is the monthly one spread over 30 days.
constexpr double kLimiteUFDiario = 100;  // 3000 / 30

}  // namespace

// Only the names and RUT are cleared first. On a false return every other field keeps the values
// the record held.
bool LeeEmpleado(PayrollContext& ctx, RegLiquidacion& liq) {
    liq.Nombre.clear();
    liq.Nombres.clear();
    liq.RUT = 0;
    if (liq.idEmpl <= 0) return false;

// One column list gives both the enum of positions and the SELECT list, so each Col value matches
// its column's place in the query.
#define QSR_COLUMNAS(X)                                                                                             \
    X(RUT) X(Sr) X(Nombre) X(Nombres) X(ApPaterno) X(ApMaterno) X(FIngreso) X(Cargo) X(FTermino) X(idAFP)           \
    X(idIsapre) X(Indefinido) X(Regimen) X(PorcRegAnt) X(AnosPrevios) X(MesesPrevios) X(ConSegCes) X(Pensionado)    \
    X(FNacim) X(ColMovFija) X(NoLibroRemu) X(IdExCajaReg) X(Patronal) X(SegAccPat) X(Nacional) X(Sexo)              \
    X(idAFPRecSegCes) X(SubTrabJoven) X(TipoTrab) X(email) X(FRecVacac) X(VacaUsadas) X(AjVacaProg) X(SinImpto)     \
    X(TipoJorn) X(TipoDiscap) X(CodSind) X(TasaIndemTE) X(BaseVacaAnual)
    struct Col {
        enum : int { QSR_COLUMNAS(QSR_NOMBRE_POS) };
    };
    // porMes false reads the employee's single row, not a per-month one.
    static const LecturaEmpl kEmpleado(DefLectura{.tabla = "Empleados",
                                                  .columnas = QSR_COLUMNAS(QSR_NOMBRE_SELECT) + 2,
                                                  .desde = "Empleados",
                                                  .porMes = false});
#undef QSR_COLUMNAS
    Consulta q;
    AbreLectura(q, ctx, kEmpleado, liq.idEmpl, liq.AnoMes);
    if (q.Eof()) return false;

    liq.RUT = NumeroRutTexto(q.Txt(Col::RUT));
    // The displayed name joins the Sr column and Nombre with one space.
    liq.Nombre = q.Txt(Col::Sr) + " " + q.Txt(Col::Nombre);
    liq.Nombres = q.Txt(Col::Nombres);
    liq.ApPaterno = q.Txt(Col::ApPaterno);
    liq.ApMaterno = q.Txt(Col::ApMaterno);
    liq.FIngreso = q.Lng(Col::FIngreso);
    liq.Cargo = q.Txt(Col::Cargo);
    liq.FTermino = q.Lng(Col::FTermino);
    liq.TipoPlazo = q.Lng(Col::Indefinido);
    liq.idIsapre = q.Lng(Col::idIsapre);
    liq.idAFP = q.Lng(Col::idAFP);
    liq.Regimen = q.Lng(Col::Regimen);
    liq.PorcRegAnt = q.Dbl(Col::PorcRegAnt);
    liq.OptSegCes = q.Lng(Col::ConSegCes);
    liq.Pensionado = q.Flag(Col::Pensionado);
    liq.FNacim = q.Dbl(Col::FNacim);
    liq.Sexo = q.Lng(Col::Sexo);
    liq.email = q.Txt(Col::email);
    liq.SinImpto = q.Flag(Col::SinImpto);
    liq.CodSind = q.Lng(Col::CodSind);
    liq.TasaIndemTE = Redondea(q.Dbl(Col::TasaIndemTE), 5);
    // An address ChkEmail rejects is kept empty rather than stored.
    if (!ChkEmail(liq.email)) liq.email.clear();
    liq.ColMovFija = q.Flag(Col::ColMovFija);
    liq.NoLibroRemu = q.Flag(Col::NoLibroRemu);
    liq.IdExCajaReg = q.Lng(Col::IdExCajaReg);
    liq.Patronal = q.Flag(Col::Patronal);
    liq.SegAccPat = q.Flag(Col::SegAccPat);
    liq.Nacional = q.Lng(Col::Nacional);
    liq.idAFPSegCes = q.Lng(Col::idAFPRecSegCes);
    liq.AnosPrevios = q.Lng(Col::AnosPrevios);
    liq.MesesPrevios = q.Lng(Col::MesesPrevios);
    liq.SubTrabJoven = q.Flag(Col::SubTrabJoven);
    liq.TipoTrab = q.Lng(Col::TipoTrab);
    // Any worker type other than 1 or 2 is normalised to 0.
    if (liq.TipoTrab != 1 && liq.TipoTrab != 2) liq.TipoTrab = 0;
    liq.FRecVacac = q.Lng(Col::FRecVacac);
    liq.VacaUsadas = q.Lng(Col::VacaUsadas);
    liq.AjVacaProg = q.Lng(Col::AjVacaProg);
    liq.TipoJorn = q.Lng(Col::TipoJorn);
    liq.TipoDiscap = q.Lng(Col::TipoDiscap);
    liq.BaseVacaAnual = q.Lng(Col::BaseVacaAnual);
    // The service years are worked out from the record after every field of the row is loaded.
    liq.AnosServ = AnosServicio(liq);
    return true;
}

void LeeExCajaReg(RegLiquidacion& liq) {
    // -2 and positive ids set the name. 0 and other negatives leave ExCajaReg as it was.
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
    // 16 is binary 10000, so its low four bits are zero and it counts as national. Codes 1, 2 and
    // 3 are foreign.
    return (codigo & 15) != 0;
}

bool ExtNoCotiza(int32_t codigo) {
    return codigo == 2 || codigo == 3;
}

bool NacSinSIS(int32_t codigo, int32_t idAFP) {
    // Both conditions are needed: code 3 with an AFP (idAFP 1 or above) keeps SIS.
    return (codigo == 3 || codigo == 16) && idAFP < 1;
}

bool EsSueldoCod(double valor) {
    // Rounding lets -1.4 count as the code -1, while -0.4 rounds to 0 and is an ordinary value.
    const double r = Redondea(valor, 0);
    return r == -1 || r == -2;
}

bool SueldoEnUF(int32_t tSueldo, double valor) {
    return (tSueldo == 1 && valor < kLimiteUFMensual) || (tSueldo == 2 && valor < kLimiteUFDiario);
}

void SetTieneSIS(RegLiquidacion& liq) {
    // Every condition must hold. Edad, Regimen, Pensionado and SubTrabJoven must already be on the
    // record.
    liq.TieneSIS = !NacSinSIS(liq.Nacional, liq.idAFP) && liq.AnoMes >= 200907 && liq.Regimen == 0 &&
                   liq.Edad < 65 && !liq.Pensionado && !liq.SubTrabJoven;
    // The note is left whenever STJ applies, even if another condition already removes SIS.
    if (liq.SubTrabJoven) AddNota(liq, "No tiene SIS porque está acogido al STJ.");
}

double TasaSIS(const RegLiquidacion& liq, double tasa) {
    return liq.TieneSIS ? Redondea(tasa, 6) : 0;
}

}  // namespace qsr
