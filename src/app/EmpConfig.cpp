// Loading of the company options (see EmpConfig.h).  The option table below
// is the one list of keys, defaults and inserted labels, in the order the
// loader completes missing rows.
#include "app/EmpConfig.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/AppState.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

const char kCrLf[] = "\r\n";

enum class Rule : uint8_t { Plain, ValidRut, TipoEncab, Firma, DiasMes31, DiasMes31Lic, Config };

// One option row.  A plain option keeps its value in Codigo and has exactly
// one of the three fields set.
struct OptionDef {
    const char* key;
    Rule rule;
    int32_t deflt;        // Codigo of an inserted row (CONFIG: the row's code)
    const char* valor;    // Valor of an inserted row
    int16_t EmpConfigRecord::*i16 = nullptr;
    uint8_t EmpConfigRecord::*u8 = nullptr;
    bool EmpConfigRecord::*b = nullptr;
};

OptionDef Int(const char* key, int32_t deflt, const char* valor, int16_t EmpConfigRecord::*f) {
    OptionDef o{key, Rule::Plain, deflt, valor};
    o.i16 = f;
    return o;
}
OptionDef Flag(const char* key, int32_t deflt, uint8_t EmpConfigRecord::*f) {
    OptionDef o{key, Rule::Plain, deflt, " "};
    o.u8 = f;
    return o;
}
OptionDef Bool(const char* key, bool deflt, bool EmpConfigRecord::*f) {
    OptionDef o{key, Rule::Plain, deflt ? 1 : 0, " "};
    o.b = f;
    return o;
}
OptionDef Special(const char* key, Rule rule, int32_t deflt = 0, const char* valor = " ") {
    return OptionDef{key, rule, deflt, valor};
}

using R = EmpConfigRecord;

const std::vector<OptionDef>& Options() {
    static const std::vector<OptionDef> options = {
        Special("VALIDRUT", Rule::ValidRut, 1, "Validación de Rut"),
        Int("DIASADM", 0, "Días Administ.", &R::DiasAdm),
        Int("PRTLIQ", 1, "Impresión Liq.", &R::PrtLiq),
        Special("TIPOENCAB", Rule::TipoEncab),
        Special("FIRMA", Rule::Firma),
        Flag("FECHALIQ", 1, &R::FechaLiq),
        Flag("CEROLIQ", 1, &R::CeroLiq),
        Flag("FECHAINGR", 1, &R::FechaIngr),
        Flag("FECHATERM", 0, &R::FechaTerm),
        Flag("DIASTRABS", 0, &R::DiasTrabS),
        Flag("DIASTRAB30", 0, &R::DiasTrab30),
        Flag("DIASTRABLIB", 0, &R::DiasTrabLibro),
        Flag("DNOTRBGRT", 0, &R::DNoTrbGrt),
        Flag("GRATFIJA", 0, &R::GratFija),
        Bool("GRATFIJALIC", false, &R::GratFijaLic),
        Bool("DIASMESFIN", true, &R::DiasMesFin),
        Special("DIASMES31", Rule::DiasMes31, 1),
        Special("DIASMES31LIC", Rule::DiasMes31Lic),
        Bool("DIASMESFEB", false, &R::DiasMesFeb),
        Bool("DIASMESFEB2", false, &R::DiasMesFeb2),
        Flag("LEY20281", 0, &R::Ley20281),
        Flag("CODEMPLSEP", 0, &R::CodEmplSep),
        Flag("CUOTASPRESTLIQ", 1, &R::CuotasPrestLiq),
        Bool("SIEMPREGRATIF", false, &R::SiempreGratif),
        Bool("NODESCSISPAT", true, &R::NoDescSisPat),
        Special("CONFIG", Rule::Config, 1),
        Special("CONFIG", Rule::Config, 2),
        Special("CONFIG", Rule::Config, 3),
        Bool("GRATNOJORNPARC", false, &R::GratNoJornParc),
        Bool("PDFPASSW", true, &R::PdfPassw),
        Bool("CCLIQ", false, &R::CcLiq),
        Bool("CTABCO", false, &R::CtaBco),
        Bool("NOVIGAUTO", false, &R::NoVigAuto),
        Bool("CONTRLIQ", false, &R::ContrLiq),
        Bool("HHMM", false, &R::HhMm),
    };
    return options;
}

void SetPlain(EmpConfigRecord& cfg, const OptionDef& o, int32_t codigo) {
    if (o.i16) cfg.*o.i16 = static_cast<int16_t>(codigo);
    if (o.u8) cfg.*o.u8 = static_cast<uint8_t>(codigo);
    if (o.b) cfg.*o.b = codigo != 0;
}

int32_t GetPlain(const EmpConfigRecord& cfg, const OptionDef& o) {
    if (o.i16) return cfg.*o.i16;
    if (o.u8) return cfg.*o.u8;
    if (o.b) return cfg.*o.b ? 1 : 0;
    return 0;
}

uint8_t ByteOf(double v) {
    const double r = std::nearbyint(v);
    return r < 0 ? 0 : r > 255 ? 255 : static_cast<uint8_t>(r);
}

// Valor of the signature row: "left;top;file".  Anything else clears the
// position and file, so no other company's signature stays in use.
void SetFirma(EmpConfigRecord& cfg, const std::string& valor) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t semi = valor.find(';', start);
        parts.push_back(valor.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    if (parts.size() == 3) {
        cfg.FirmaX = static_cast<float>(Val(parts[0]));
        cfg.FirmaY = static_cast<float>(Val(parts[1]));
        cfg.FirmaArchivo = TrimBlanks(parts[2]);
    } else {
        cfg.FirmaX = 0;
        cfg.FirmaY = 0;
        cfg.FirmaArchivo.clear();
    }
}

class Loader {
public:
    Loader(int32_t id, EmpConfigRecord& cfg) : id_(std::to_string(id)), cfg_(cfg), seen_(Options().size(), false) {}

    bool ReadRows() {
        RecordsetPtr rs = OpenRs(DbSession.Db,
                                 "SELECT Tipo, Codigo, Valor FROM Param WHERE idEmpresa=" + id_ + " And Tipo <>'CONFIG'",
                                 true);
        if (!rs) return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string tipo = GetField(rs->Fields("Tipo")).Str();
            const int32_t codigo = GetField(rs->Fields("Codigo")).Lng();
            for (size_t i = 0; i < Options().size(); ++i) {
                const OptionDef& o = Options()[i];
                if (o.rule == Rule::Config || tipo != o.key) continue;
                seen_[i] = true;
                switch (o.rule) {
                    case Rule::ValidRut:
                        cfg_.ValidaRut = 1;
                        break;
                    case Rule::TipoEncab:
                        cfg_.TipoEncab = static_cast<int16_t>(codigo);
                        cfg_.LogoEmpresa = TrimBlanks(GetField(rs->Fields("Valor")).Str());
                        break;
                    case Rule::Firma:
                        cfg_.FirmaPdf = codigo != 0;
                        SetFirma(cfg_, GetField(rs->Fields("Valor")).Str());
                        break;
                    case Rule::DiasMes31:
                        cfg_.DiasMes31 = codigo != 0;
                        break;
                    case Rule::DiasMes31Lic:
                        cfg_.DiasMes31Lic = codigo != 0;
                        break;
                    default:
                        SetPlain(cfg_, o, codigo);
                        break;
                }
            }
        }
        CloseRs(rs);

        rs = OpenRs(DbSession.Db, "SELECT Codigo, Valor FROM Param WHERE idEmpresa=" + id_ + " And Tipo='CONFIG'", true);
        if (!rs) return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int32_t codigo = GetField(rs->Fields("Codigo")).Lng();
            const std::string valor = GetField(rs->Fields("Valor")).Str();
            if (codigo == 1) cfg_.DescVacMovCol = ByteOf(Val(valor));
            else if (codigo == 2) cfg_.PieLiq = valor;
            else if (codigo == 3) cfg_.TextoSueldoBase = valor;
            else continue;
            for (size_t i = 0; i < Options().size(); ++i)
                if (Options()[i].rule == Rule::Config && Options()[i].deflt == codigo) seen_[i] = true;
        }
        CloseRs(rs);
        return true;
    }

    void CompleteRows() {
        for (size_t i = 0; i < Options().size(); ++i) {
            const OptionDef& o = Options()[i];
            switch (o.rule) {
                case Rule::DiasMes31:
                    if (seen_[i]) {
                        Reminder31();
                    } else {
                        cfg_.DiasMes31 = true;
                        Insert(o.key, 1, o.valor);
                    }
                    break;
                case Rule::DiasMes31Lic:
                    if (!seen_[i]) {
                        cfg_.DiasMes31Lic = cfg_.DiasMes31;
                        Insert(o.key, cfg_.DiasMes31Lic ? 1 : 0, o.valor);
                    }
                    Rules31();
                    break;
                default:
                    if (!seen_[i]) Default(o);
                    break;
            }
        }
    }

private:
    void Insert(const std::string& key, int32_t codigo, const std::string& valor) {
        ExecSql(DbSession.Db,
                "INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES (" + id_ + ",'" + key + "'," +
                    std::to_string(codigo) + ",'" + valor + "')",
                true);
    }

    void Update(const std::string& key, int32_t codigo) {
        ExecSql(DbSession.Db,
                "UPDATE Param SET Codigo=" + std::to_string(codigo) + " WHERE idEmpresa=" + id_ + " AND Tipo='" + key +
                    "'",
                true);
    }

    void Default(const OptionDef& o) {
        switch (o.rule) {
            case Rule::ValidRut:
                cfg_.ValidaRut = 1;
                Insert(o.key, 1, o.valor);
                break;
            case Rule::TipoEncab:
                cfg_.TipoEncab = 0;
                cfg_.LogoEmpresa.clear();
                Insert(o.key, 0, o.valor);
                break;
            case Rule::Firma:
                cfg_.FirmaPdf = false;
                cfg_.FirmaX = 0;
                cfg_.FirmaY = 0;
                cfg_.FirmaArchivo.clear();
                ExecSql(DbSession.Db,
                        "INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES ( " + id_ + ", 'FIRMA', 0, '" +
                            StrDbl(cfg_.FirmaX) + ";" + StrDbl(cfg_.FirmaY) + ";" +
                            SqlText(cfg_.FirmaArchivo, true) + "' )",
                        true);
                break;
            case Rule::Config:
                if (o.deflt == 1) {
                    cfg_.DescVacMovCol = 0;
                    Insert("CONFIG", 1, "0");
                } else if (o.deflt == 2) {
                    cfg_.PieLiq = kPieLiqDefault;
                    Insert("CONFIG", 2, SqlText(cfg_.PieLiq));
                } else {
                    cfg_.TextoSueldoBase = "Sueldo Base";
                    Insert("CONFIG", 3, SqlText(cfg_.TextoSueldoBase));
                }
                break;
            default:
                SetPlain(cfg_, o, o.deflt);
                Insert(o.key, std::abs(GetPlain(cfg_, o)), o.valor);
                break;
        }
    }

    // The 31-day-month reminder, at most twice per installation.
    void Reminder31() {
        const int16_t count = static_cast<int16_t>(Val(ReadIni(IniFile, "Msg", "DiasMes31", "1")));
        if (count >= 3) return;
        MsgLog(std::string("Atención") + kCrLf +
                   (cfg_.DiasMes31
                        ? "De acuerdo al Extracto Ordinario N° 3105, cambia opción de configuración para los meses de "
                          "31 días, donde ahora se calcula el descuento de días trabajados de modo que se paga de "
                          "acuerdo a los días trabajados."
                        : "De acuerdo al Extracto Ordinario N° 3105, usted debería marcar opción de configuración "
                          "para los meses de 31 días, de modo que se pague de acuerdo a los días trabajados, en vez "
                          "de descontar los días no trabajados."),
               vbInformation);
        WriteIni(IniFile, "Msg", "DiasMes31", std::to_string(count + 1));
    }

    // With 31-day months paid by days worked, terminations follow the same
    // rule, and showing days on 30-day months no longer fits.
    void Rules31() {
        if (!cfg_.DiasMes31) return;
        cfg_.DiasMesFin = true;
        Update("DIASMESFIN", 1);
        if (cfg_.DiasTrab30 == 0) return;
        cfg_.DiasTrab30 = 0;
        cfg_.DiasTrabS = 1;
        Update("DIASTRABS", 1);
        Update("DIASTRAB30", 0);
        MsgLog(std::string("ATENCIÓN") + kCrLf +
                   "Esta empresa tenía configurada la opción de 'Ajustar el descuento en meses de 31 días' y "
                   "también tenía marcada la opción de 'Incluir días trabajados en base a meses de 30 días', lo que "
                   "no es compatible. Se ha modificado esta última opción para mostrar los días reales. Esto no "
                   "afecta el cálculo final.",
               vbExclamation);
    }

    std::string id_;
    EmpConfigRecord& cfg_;
    std::vector<bool> seen_;
};

}  // namespace

bool LoadEmpConfig(Sesion& sesion) {
    EmpConfigRecord& cfg = sesion.opciones;
    Loader loader(sesion.empresa.idEmpresa, cfg);
    if (!loader.ReadRows()) return false;
    loader.CompleteRows();
    cfg.MsgAsigFam =
        Val(ReadIni(IniFile, "Opt-Msg-" + std::to_string(sesion.empresa.Rut), "MsgAsigFam", "1")) != 0;
    return true;
}

bool LoadEmpConfig() { return LoadEmpConfig(SesionPrograma()); }

}  // namespace qsr
