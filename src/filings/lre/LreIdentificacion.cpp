// The row of the book: its cells, the texts of numbers and dates, and the
// passes of the worker's identification, union and savings flags (columns
// 0 to 39).  See LreFilas.h.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "filings/lre/LreFilas.h"
#include "payroll/Empleado.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

namespace {

// Columns of this part of the row.
enum : int32_t {
    kRut = 0,
    kFIngreso = 1,
    kFTermino = 2,
    kCausal = 3,
    kRegion = 4,
    kComuna = 5,
    kTipoImpto = 6,
    kTecExtranjero = 7,
    kJornada = 8,
    kDiscapacidad = 9,
    kPensionado = 10,
    kAFP = 11,
    kIPS = 12,
    kSalud = 13,
    kAFC = 14,
    kCCAF = 15,
    kMutual = 16,
    kCargasFam = 17,
    kCargasMat = 18,
    kCargasInv = 19,
    kTramoAF = 20,
    kRutSindicato1 = 21,
    kDiasTrab = 31,
    kDiasLic = 32,
    kDiasVac = 33,
    kSubJoven = 34,
    kPuestoPesado = 35,
    kAPVI = 36,
    kAPVC = 37,
    kIndemTE = 38,
    kTasaIndemTE = 39,
    kIndFeriado = 82,
    kIndAnos = 83,
    kIndAviso = 84,
};

constexpr int32_t kSinAFP = 100;         // outside the AFP system, or without AFP
constexpr int32_t kFonasa = 102;         // the public health fund
constexpr int32_t kIdFonasa = 1;         // its insurer id
constexpr int32_t kTopeDiasMes = 30;

// dd/mm/yyyy, whatever the regional date separator.
std::string FechaLre(int32_t dia) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(dia, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
}

std::string RutLre(int32_t numero) { return std::to_string(numero) + "-" + DigitoRut(numero); }

// Days worked, days of leave and the agreed indemnity rate are the only
// cells the directorate takes with decimals, and then with a decimal comma:
// at most two decimals, none when the value is whole (16, 22,5, 4,11).
std::string DecimalLre(double v) {
    const double r = Redondea(v, 2);
    if (r == std::floor(r)) return std::to_string(static_cast<int64_t>(r));
    char buf[32];
    const auto fin = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 2);
    std::string t(buf, fin.ptr);
    while (t.back() == '0') t.pop_back();
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// Shows a missing-code warning while the run has room for one.
void AvisoInstitucion(AvisosLre& avisos, const std::string& texto) {
    if (avisos.instituciones >= kLreMaxAvisosInstitucion) return;
    Informa({TipoAviso::Advertencia, texto});
    ++avisos.instituciones;
}

}  // namespace

std::string TxtLre(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    return StrDbl(v);
}

std::string TxtLreSgl(float v) {
    if (v == std::floor(v) && std::fabs(v) < 1e7f) return std::to_string(static_cast<int64_t>(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

void AvisosLre::FaltaCodigo(const std::string& institucion) {
    if (std::find(sinCodigo.begin(), sinCodigo.end(), institucion) == sinCodigo.end()) sinCodigo.push_back(institucion);
}

double FilaLre::Num(int32_t c) const {
    const std::string& t = Celda(c);
    return t.empty() ? 0 : Val(t);
}

void PasoIdentificacion(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, const EmpleadoLre& empl,
                        const ConsultasLre& cons, AvisosLre& avisos) {
    fila.Set(kRut, RutLre(liq.RUT));
    fila.Set(kFIngreso, FechaLre(liq.FIngreso));

    // A contract ending in the month: its date, and the first cause of the
    // month's termination with its indemnities.
    if (AnoMesDe(liq.FTermino) == mes.anoMes) {
        fila.Set(kFTermino, FechaLre(liq.FTermino));
        if (cons.causa.hay) {
            fila.Set(kCausal, std::to_string(cons.causa.codArtic));
            fila.Set(kIndAviso, cons.causa.indAviso);
            fila.Set(kIndAnos, cons.causa.indAnos);
            fila.Set(kIndFeriado, cons.causa.indFeriado);
        }
    }

    // Place of work: the company's, or the branch's of the salary row.
    fila.SetNum(kRegion, mes.codRegion);
    fila.SetNum(kComuna, mes.codComuna);
    if (empl.idSucursal > 0 && cons.haySucursal) {
        fila.SetNum(kRegion, cons.sucRegion);
        fila.SetNum(kComuna, cons.sucComuna);
    }

    fila.SetNum(kTipoImpto, liq.TipoTrab == 1 ? 2 : 1);
    fila.SetNum(kTecExtranjero, ExtNoCotiza(liq.Nacional) ? 1 : 0);
    fila.SetNum(kJornada, liq.TipoJorn);
    // An invalidity pension of an old-age pensioner is declared as the
    // old-age pension alone.
    const bool pensionInvalidez = liq.TipoDiscap == 2 || liq.TipoDiscap == 3;
    fila.SetNum(kDiscapacidad, pensionInvalidez && liq.Pensionado ? 0 : liq.TipoDiscap);
    if (liq.TipoJorn == 0) AvisoInstitucion(avisos, "Falta definir el Tipo de Jornada para " + liq.Nombre);
    fila.SetNum(kPensionado, liq.Pensionado ? 1 : 0);

    // Pension fund.
    if (liq.Regimen != 0 || liq.idAFP < 1) {
        fila.SetNum(kAFP, kSinAFP);
    } else {
        if (cons.afp.hay) fila.SetNum(kAFP, cons.afp.id > 0 ? cons.afp.codDT : kSinAFP);
        if (!(fila.Num(kAFP) > 0)) {
            const std::string nombre = cons.afp.hay ? cons.afp.nombre : liq.AFPNombre;
            AvisoInstitucion(avisos, "Falta definir el código de AFP para " + nombre);
            avisos.FaltaCodigo("AFP " + nombre);
        }
    }

    // Former scheme (IPS).
    if (liq.Regimen == 1 && liq.IdExCajaReg > 0) {
        if (cons.exCaja.hay) fila.SetNum(kIPS, cons.exCaja.codDT);
        if (!(fila.Num(kIPS) > 0)) {
            const std::string nombre = cons.exCaja.hay ? cons.exCaja.nombre : liq.ExCajaReg;
            AvisoInstitucion(avisos, "Falta definir el código de Caja ex Regimen para " + nombre);
            avisos.FaltaCodigo("Caja ex Régimen " + nombre);
        }
    } else {
        fila.SetNum(kIPS, 0);
    }

    // Health insurer: the public fund has a code of its own.
    if (liq.idIsapre < 1) {
        fila.SetNum(kSalud, 0);
    } else {
        if (cons.isapre.hay) fila.SetNum(kSalud, cons.isapre.id > kIdFonasa ? cons.isapre.codDT : kFonasa);
        if (!(fila.Num(kSalud) > 0)) {
            const std::string nombre = cons.isapre.hay ? cons.isapre.nombre : liq.IsapreNombre;
            AvisoInstitucion(avisos, "Falta definir el código de Isapre para " + nombre);
            avisos.FaltaCodigo("Isapre " + nombre);
        }
    }

    fila.SetNum(kAFC, liq.OptSegCes == 1 || liq.OptSegCes == 7 ? 1 : 0);
    fila.SetNum(kCCAF, mes.codCCAF);
    fila.SetNum(kMutual, mes.codMutual);
    fila.SetNum(kCargasFam, liq.NCargasFam);
    fila.SetNum(kCargasMat, liq.NCargasMat);
    fila.SetNum(kCargasInv, liq.NCargasInv);

    // Family-allowance bracket: A to D for 1 to 4, and D ("sin derecho")
    // for a worker without one, the bracket the Previred file declares for
    // him.  Any other number has no letter: the cell stays empty, and the
    // clerk is told rather than left with a blank field.
    static const char* const kTramos[] = {"D", "A", "B", "C", "D"};
    if (liq.TramoAsigFam >= 0 && liq.TramoAsigFam <= 4) {
        fila.Set(kTramoAF, kTramos[liq.TramoAsigFam]);
    } else {
        AvisoInstitucion(avisos, "Falta definir el código del Tramo de Asignación Familiar " +
                                     std::to_string(liq.TramoAsigFam) + " para " + liq.Nombre);
    }

    fila.Set(kDiasTrab, DecimalLre(std::min(static_cast<double>(liq.DiasTrab), static_cast<double>(kTopeDiasMes))));
    fila.Set(kDiasLic, DecimalLre(std::min(cons.diasLicencia, static_cast<double>(kTopeDiasMes))));
    fila.SetNum(kDiasVac, Redondea(static_cast<float>(cons.diasVacaciones), 0));
    fila.SetNum(kSubJoven, liq.SubTrabJoven ? 1 : 0);
    fila.Set(kPuestoPesado, liq.CotTPesado > 0 ? liq.Cargo : std::string());
}

void PasoSindicato(FilaLre& fila, const RegLiquidacion& liq, const ConsultasLre& cons, AvisosLre& avisos) {
    if (liq.CodSind == 0) return;
    // The book has ten union columns; a union without its RUT in the open
    // company, or numbered beyond ten, leaves every one empty, so the clerk
    // is told.
    if (liq.CodSind < 1 || liq.CodSind > 10) {
        AvisoInstitucion(avisos, "Falta definir el código del Sindicato " + std::to_string(liq.CodSind) + " para " +
                                     liq.Nombre + " (el LRE admite los sindicatos 1 a 10)");
        return;
    }
    if (!cons.haySindicato) {
        AvisoInstitucion(avisos, "Falta definir el RUT del Sindicato " + std::to_string(liq.CodSind) + " para " +
                                     liq.Nombre);
        return;
    }
    fila.Set(kRutSindicato1 + liq.CodSind - 1, RutLre(cons.rutSindicato));
}

void PasoAhorroVoluntario(FilaLre& fila, const RegLiquidacion& liq) {
    fila.SetNum(kAPVI, static_cast<int64_t>(liq.APV) + liq.APVRegB > 0 ? 1 : 0);
    fila.SetNum(kAPVC, liq.APVCEmpl + liq.APVCRegB > 0 ? 1 : 0);
    if (liq.TasaIndemTE > 0) {
        fila.SetNum(kIndemTE, 1);
        fila.Set(kTasaIndemTE, DecimalLre(liq.TasaIndemTE * 100));
    } else {
        fila.SetNum(kIndemTE, 0);
        fila.Set(kTasaIndemTE, std::string());
    }
}

}  // namespace qsr
