// Loading of the company options (see EmpConfig.h).  The keys, the stored
// forms and the defaults of created rows come from the one option table
// (TablaOpciones.h), which the options window also saves by.
#include "app/EmpConfig.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/TablaOpciones.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/QsrError.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

const char kCrLf[] = "\r\n";

class Loader {
public:
    Loader(int32_t id, EmpConfigRecord& cfg)
        : id_(id), cfg_(cfg), seen_(TablaOpciones().size(), false) {}

    bool ReadRows() {
        const std::vector<OpcionDef>& tabla = TablaOpciones();
        RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Tipo, Codigo, Valor FROM Param WHERE idEmpresa=? And Tipo <>'CONFIG'",
                                 DbParams{DbValue(id_)}, true);
        if (!rs) return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string tipo = GetField(rs->Fields("Tipo")).Str();
            const OpcionDef* o = BuscaOpcion(tipo);
            if (!o) continue;
            seen_[static_cast<size_t>(o - tabla.data())] = true;
            const int32_t codigo = GetField(rs->Fields("Codigo")).Lng();
            Guarda(o->tipo, codigo);
            switch (o->forma) {
                case FormaOpcion::Encabezado:
                    cfg_.TipoEncab = static_cast<int16_t>(codigo);
                    cfg_.LogoEmpresa = TrimBlanks(GetField(rs->Fields("Valor")).Str());
                    break;
                case FormaOpcion::Firma:
                    cfg_.FirmaPdf = codigo != 0;
                    LeeValorFirma(cfg_, GetField(rs->Fields("Valor")).Str());
                    break;
                default:
                    PonCodigoOpcion(cfg_, *o, codigo);
                    break;
            }
        }
        CloseRs(rs);

        rs = OpenRs(DbSession.Db, "SELECT Codigo, Valor FROM Param WHERE idEmpresa=? And Tipo='CONFIG'",
                    DbParams{DbValue(id_)}, true);
        if (!rs) return false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const OpcionDef* o = BuscaOpcion("CONFIG", GetField(rs->Fields("Codigo")).Lng());
            if (!o) continue;
            seen_[static_cast<size_t>(o - tabla.data())] = true;
            const std::string valor = GetField(rs->Fields("Valor")).Str();
            if (o->byte) cfg_.*o->byte = Val(valor) != 0 ? 1 : 0;
            // Texts written by earlier versions carry substitute codes for
            // quotes, bars and line breaks: they come back as typed.
            if (o->texto) cfg_.*o->texto = UnescapeText(valor);
        }
        CloseRs(rs);
        return true;
    }

    void CompleteRows() {
        const std::vector<OpcionDef>& tabla = TablaOpciones();
        for (size_t i = 0; i < tabla.size(); ++i) {
            const OpcionDef& o = tabla[i];
            const std::string tipo = o.tipo;
            if (tipo == "DIASMES31") {
                if (seen_[i]) Reminder31();
                else Default(o);
            } else if (tipo == "DIASMES31LIC") {
                if (!seen_[i]) {
                    cfg_.DiasMes31Lic = cfg_.DiasMes31;
                    Insert(o, cfg_.DiasMes31Lic ? 1 : 0, o.valor);
                }
                Rules31();
            } else if (!seen_[i]) {
                Default(o);
            }
        }
    }

    // The notices of the opening, told once its rows are committed.
    const std::vector<Aviso>& Avisos() const { return avisos_; }

private:
    // The code the rows of an option hold: one code, or none known when
    // its rows disagree.
    void Guarda(const std::string& tipo, int32_t codigo) {
        const auto [it, nueva] = guardados_.try_emplace(tipo, codigo);
        if (!nueva && it->second != codigo) it->second.reset();
    }

    void Insert(const OpcionDef& o, int32_t codigo, const std::string& valor) {
        ExecSql(DbSession.Db, "INSERT INTO Param(idEmpresa,Tipo,Codigo,Valor) VALUES (?,?,?,?)",
                DbParams{DbValue(id_), DbValue(std::string(o.tipo)), DbValue(codigo), DbValue(valor)}, true);
        Guarda(o.tipo, codigo);
    }

    // Only a code that changes is written: an opening that finds every
    // option as it leaves it writes nothing.
    void Update(const std::string& tipo, int32_t codigo) {
        const auto it = guardados_.find(tipo);
        if (it != guardados_.end() && it->second == codigo) return;
        ExecSql(DbSession.Db, "UPDATE Param SET Codigo=? WHERE idEmpresa=? AND Tipo=?",
                DbParams{DbValue(codigo), DbValue(id_), DbValue(tipo)}, true);
        guardados_[tipo] = codigo;
    }

    // The option takes its default and its row is created.
    void Default(const OpcionDef& o) {
        switch (o.forma) {
            case FormaOpcion::Encabezado:
                cfg_.TipoEncab = 0;
                cfg_.LogoEmpresa.clear();
                break;
            case FormaOpcion::Firma:
                cfg_.FirmaPdf = false;
                cfg_.FirmaX = 0;
                cfg_.FirmaY = 0;
                cfg_.FirmaArchivo.clear();
                break;
            case FormaOpcion::Config:
                if (o.byte) cfg_.*o.byte = Val(o.valor) != 0 ? 1 : 0;
                if (o.texto) cfg_.*o.texto = o.valor;
                Insert(o, o.codigo, o.valor);
                return;
            default:
                PonCodigoOpcion(cfg_, o, o.codigo);
                break;
        }
        Insert(o, o.codigo, o.valor);
    }

    // The 31-day-month reminder, at most twice per installation.
    void Reminder31() {
        const int16_t count = static_cast<int16_t>(Val(ReadIni(IniFile, "Msg", "DiasMes31", "1")));
        if (count >= 3) return;
        avisos_.push_back({TipoAviso::Informacion,
                 std::string("Atención") + kCrLf +
                     (cfg_.DiasMes31
                          ? "De acuerdo al Extracto Ordinario N° 3105, cambia opción de configuración para los meses "
                            "de 31 días, donde ahora se calcula el descuento de días trabajados de modo que se paga "
                            "de acuerdo a los días trabajados."
                          : "De acuerdo al Extracto Ordinario N° 3105, usted debería marcar opción de configuración "
                            "para los meses de 31 días, de modo que se pague de acuerdo a los días trabajados, en vez "
                            "de descontar los días no trabajados.")});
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
        avisos_.push_back({TipoAviso::Advertencia,
                 std::string("ATENCIÓN") + kCrLf +
                     "Esta empresa tenía configurada la opción de 'Ajustar el descuento en meses de 31 días' y "
                     "también tenía marcada la opción de 'Incluir días trabajados en base a meses de 30 días', lo "
                     "que no es compatible. Se ha modificado esta última opción para mostrar los días reales. Esto "
                     "no afecta el cálculo final."});
    }

    int32_t id_;
    EmpConfigRecord& cfg_;
    std::vector<bool> seen_;
    std::map<std::string, std::optional<int32_t>> guardados_;
    std::vector<Aviso> avisos_;
};

}  // namespace

bool LoadEmpConfig(Sesion& sesion) {
    EmpConfigRecord& cfg = sesion.opciones;
    Loader loader(sesion.empresa.idEmpresa, cfg);
    if (!loader.ReadRows()) return false;
    // The rows a first opening makes (some thirty) are written together, in
    // one commit.  A transaction that cannot begin or end leaves the options
    // loaded all the same; the missing rows are made at the next opening.
    // Nothing is told while the rows are held (another clerk's opening or
    // options would wait on the clerk): a row that cannot be written shows
    // no box of the database's, and the notices wait for the end.
    std::optional<GuardadoQueAvisa> avisa(std::in_place);
    std::optional<DbTransaction> t;
    try {
        t.emplace(DbSession.Db);
    } catch (const QsrError& e) {
        WriteLog("LoadEmpConfig: " + std::string(e.what()));
    }
    loader.CompleteRows();
    try {
        if (t) t->Commit();
    } catch (const QsrError& e) {
        WriteLog("LoadEmpConfig: " + std::string(e.what()));
    }
    t.reset();
    const bool fallo = avisa->Callo();
    const std::string causa = avisa->Frase();
    avisa.reset();
    for (const Aviso& a : loader.Avisos()) Informa(a);
    if (fallo)
        Informa({TipoAviso::Advertencia, "No se pudieron crear todas las opciones de la empresa; las que faltan se "
                                         "crearán al abrirla de nuevo.\r\n" + causa});
    cfg.MsgAsigFam = LeeMsgAsigFam(sesion.empresa.Rut);
    return true;
}

bool LoadEmpConfig() { return LoadEmpConfig(SesionPrograma()); }

bool LeeOpcionesGuardadas(int32_t idEmpresa, EmpConfigRecord& cfg) {
    Loader loader(idEmpresa, cfg);
    return loader.ReadRows();
}

std::string SeccionMsgAsigFam(int32_t rut) { return "Opt-Msg-" + std::to_string(rut); }

bool LeeMsgAsigFam(int32_t rut) {
    return Val(ReadIni(IniFile, SeccionMsgAsigFam(rut), "MsgAsigFam", "1")) != 0;
}

void GrabaMsgAsigFam(int32_t rut, bool activo) {
    WriteIni(IniFile, SeccionMsgAsigFam(rut), "MsgAsigFam", activo ? "1" : "0");
}

}  // namespace qsr
