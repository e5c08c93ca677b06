// The reading discipline of the monthly import files (see LecturaImport.h).
#include "exchange/LecturaImport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "common/Archivos.h"
#include "common/CajasDiferidas.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "monthly/ImportL21227.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/FilasCargadas.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// The tables an import writes, with their keys: the only names a replace
// deletion or a count may put into its statement.
const std::map<std::string, std::string>& TablasImport() {
    static const std::map<std::string, std::string> tablas = {
        {"Bonos", "idBono"},         {"Anticipos", "idAnticip"}, {"Descuentos", "idDescuento"},
        {"Prestamos", "idPrestamo"}, {"IsapreEmp", "idIsapreEmp"}, {"DiasLibres", "idDia"},
        {"Licencias", "idLicencia"}, {"BonosAdm", "idBonoAdm"},   {"Sueldos", "idSueldos"}};
    return tablas;
}

bool TablaImport(const std::string& t) { return TablasImport().count(t) > 0; }
const std::string& ClaveTablaImport(const std::string& t) { return TablasImport().at(t); }

bool ContieneRut(const std::string& s) {
    std::string m;
    for (char c : s) m += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return m.find("rut") != std::string::npos;
}

// The month's rows go (the replace answer), with the stored month of each
// employee who had one: a payslip computed from deleted rows is stale.  The
// rows deleted are counted; the note and the log say so only once the
// replace is kept.
int32_t BorraMes(EntornoImport& env, const std::string& tabla, int32_t anoMes, PendientesDelLiq& pend) {
    PayrollContext& ctx = env.ctx;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    std::vector<int32_t> empleados;
    {
        Consulta q("SELECT DISTINCT idEmpl FROM " + tabla + " WHERE AnoMes=? AND idEmpresa=?",
                   {DbValue(anoMes), DbValue(idEmpresa)});
        for (; !q.Eof(); q.MoveNext()) empleados.push_back(q.Lng("idEmpl"));
    }
    const int32_t n = ExecSql(DbSession.Db, "DELETE FROM " + tabla + " WHERE AnoMes=? AND idEmpresa=?",
                              {DbValue(anoMes), DbValue(idEmpresa)}, false);
    if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    for (int32_t id : empleados) {
        const ResultadoDelLiq d = DelLiqEmpl(ctx, env.origen, idEmpresa, id, anoMes, "Import " + tabla, {});
        if (!d.ok) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        pend.Agrega(d);
    }
    return n;
}

// The month's rows of a replace, kept as one record of the company: every
// row, every column, in key order.
FilasCargadas FilasDelMes(const std::string& tabla, int32_t anoMes) {
    FilasCargadas f(tabla, "idEmpresa");
    f.JuntaFilas(ClaveTablaImport(tabla), "AnoMes=" + std::to_string(anoMes));
    return f;
}

void NotaBorrado(EntornoImport& env, const std::string& tabla, int32_t anoMes, int32_t n) {
    const PayrollContext& ctx = env.ctx;
    WriteLog("Import " + tabla + ": DELETE " + ctx.empresa.RazonSoc + " (" + std::to_string(ctx.empresa.idEmpresa) +
             "), AnoMes: " + std::to_string(anoMes) + ", nReg=" + std::to_string(n));
    const std::string linea =
        "Import " + tabla + ": Se eliminan " + std::to_string(n) + " registros de " + FmtAnoMes(anoMes, 0);
    if (env.nota) env.nota(linea);
}

}  // namespace

std::string PreguntaReemplazo(const OpcionesLectura& op, const ResultadoLectura& r, int32_t anoMes, int32_t borrados) {
    const std::string mes = FmtAnoMes(anoMes, 0);
    return "Del archivo de " + op.tipo + " se pueden importar " + std::to_string(r.importados) + " registros; " +
           std::to_string(r.errores) + (r.errores == 1 ? " línea tiene errores" : " líneas tienen errores") +
           " y no se importa" + (r.errores == 1 ? "" : "n") + ".\r\n¿Desea reemplazar los " + std::to_string(borrados) +
           " registros de " + mes + " por los " + std::to_string(r.importados) +
           " registros leídos?\r\nSi elige No, los datos de " + mes + " quedan como estaban.";
}

std::string MensajeMesIntacto(const OpcionesLectura& op, const ResultadoLectura& r, int32_t anoMes) {
    const std::string mes = FmtAnoMes(anoMes, 0);
    const std::string texto =
        r.leidos == 0 ? "No se pudo importar ningún registro del archivo de " + op.tipo + ".\r\nLos datos de " + mes +
                            " quedaron como estaban."
                      : "No se reemplazaron los datos de " + op.tipo + " por los " + std::to_string(r.leidos) +
                            " registros leídos.\r\nLos datos de " + mes +
                            " quedaron como estaban; no se importó ningún registro.";
    return texto + (r.errores > 0 ? "\r\nLos registros con errores se indican en la nota." : "");
}

std::vector<std::string> CamposImport(const std::string& linea) {
    std::vector<std::string> v;
    size_t p = 0;
    for (;;) {
        const size_t t = linea.find('\t', p);
        v.push_back(TrimBlanks(linea.substr(p, t == std::string::npos ? std::string::npos : t - p)));
        if (t == std::string::npos) break;
        p = t + 1;
    }
    return v;
}


const std::string& LineaImport::Campo(size_t k) const {
    static const std::string vacio;
    return k >= 1 && k <= campos.size() ? campos[k - 1] : vacio;
}

std::string CarpetaLogImport(const EntornoImport& env) {
    return env.carpetaLog.empty() ? LogFolder().string() : env.carpetaLog;
}

void WriteImportLog(const EntornoImport& env, const std::string& tipo, const std::string& mensaje) {
    try {
        const std::filesystem::path carpeta = CarpetaLogImport(env);
        std::error_code ec;
        std::filesystem::create_directories(carpeta, ec);
        std::ofstream f(carpeta / (tipo + ".log"), std::ios::app | std::ios::binary);
        if (!f) return;
        f << FormatDate(Now(), "yyyy-mm-dd hh:nn:ss") << '\t' << GetPcName() << '\t' << env.ctx.usuario.Nombre << '\t'
          << mensaje << "\r\n";
    } catch (...) {
        // The log is a help for the clerk; the import does not depend on it.
    }
}

void AddImportMsg(EntornoImport& env, const std::string& tipo, const std::string& mensaje) {
    if (env.nota) env.nota(mensaje);
    WriteImportLog(env, tipo, mensaje);
}

std::vector<int32_t> CCostosUsuario(const PayrollContext& ctx) {
    std::vector<int32_t> v;
    int32_t pos = 1;
    const std::string& lista = ctx.usuario.CCostos;
    while (pos <= int32_t(lista.size())) {
        const std::string t = TrimBlanks(GetToken(lista, pos, ","));
        double d = 0;
        if (LeeNumeroPlano(t, d, true) && std::fabs(d) < 2e9) v.push_back(static_cast<int32_t>(d));
        if (pos <= 0) break;
    }
    return v;
}

std::string CheckImportCCosto(const PayrollContext& ctx, const std::string& rutTexto, int32_t idEmpl,
                              int32_t anoMes) {
    if (TrimBlanks(ctx.usuario.CCostos).empty()) return std::string();
    int32_t cc = 0;
    {
        Consulta q("SELECT idCCosto FROM Sueldos WHERE idEmpresa=? And idEmpl=? And AnoMes=?",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(anoMes)});
        if (!q.Eof() && !q.IsNull("idCCosto")) cc = q.Lng("idCCosto");
    }
    if (cc > 0) {
        const std::vector<int32_t> lista = CCostosUsuario(ctx);
        if (std::find(lista.begin(), lista.end(), cc) != lista.end()) return std::string();
        return ": El usuario no tiene asignado el C. Costo del RUT " + rutTexto + ".";
    }
    return ": Falta asignar el C. Costo al RUT " + rutTexto + " en " + FmtAnoMes(anoMes, 0) + ".";
}

int32_t BuscaEmpleadoImport(const PayrollContext& ctx, const std::string& rutTexto) {
    const int32_t rut = RutNum(rutTexto);
    if (rut <= 0) return 0;
    Consulta q("SELECT idEmpl FROM Empleados WHERE Rut=? AND idEmpresa=? AND Activo=1" + FiltroRolPrivado(ctx, true),
               {DbValue(std::to_string(rut)), DbValue(ctx.empresa.idEmpresa)});
    return q.Eof() ? 0 : q.Lng("idEmpl");
}

std::string CarpetaImport(const PayrollContext& ctx) {
    return CarpetaImportL21227(QelEnv.WorkDir, ctx.empresa.Rut);
}

std::string ArchivoImport(const PayrollContext& ctx, const std::string& nombre, int32_t anoMes) {
    return (std::filesystem::path(CarpetaImport(ctx)) / (nombre + std::to_string(anoMes) + ".txt")).string();
}

Leido LeeDecimal(const std::string& campo, double& valor) {
    valor = 0;
    if (TrimBlanks(campo).empty()) return Leido::Vacio;
    if (!LeeNumeroPlano(campo, valor) || !(std::fabs(valor) < 1e15)) {
        valor = 0;
        return Leido::Malo;
    }
    return Leido::Ok;
}

Leido LeeEntero(const std::string& campo, int32_t& valor) {
    valor = 0;
    if (TrimBlanks(campo).empty()) return Leido::Vacio;
    double d = 0;
    if (!LeeNumeroPlano(campo, d)) return Leido::Malo;
    const double r = std::nearbyint(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return Leido::Malo;
    valor = static_cast<int32_t>(r);
    return Leido::Ok;
}

int32_t LargoTexto(const std::string& texto) { return static_cast<int32_t>(Utf8Length(texto)); }

std::string CortaTexto(const std::string& texto, int32_t n) {
    std::string out;
    size_t pos = 0;
    for (int32_t i = 0; i < n && pos < texto.size(); ++i) AppendUtf8(out, NextUtf8(texto, pos));
    return out;
}

std::string ErrColumna(int32_t columna, const std::string& texto) {
    return ", columna " + std::to_string(columna) + ": " + texto;
}

std::string MensajeArchivoNoEncontrado(const std::string& ruta) {
    return "Archivo no encontrado \r\n\r\n" + ruta;
}

std::string MensajeDemasiadasLineas() {
    return "El archivo no debe tener más de " + std::to_string(kMaxLineasImport) + " registros.";
}

int32_t CuentaFilasMes(const PayrollContext& ctx, const std::string& tabla, int32_t anoMes) {
    if (!TablaImport(tabla)) return 0;
    Consulta q("SELECT Count(*) as n FROM " + tabla + " WHERE AnoMes=? AND idEmpresa=?",
               {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)});
    return q.Eof() ? 0 : q.Lng("n");
}

MesPreguntado TomaMesPreguntado(const PayrollContext& ctx, const std::string& tabla, int32_t anoMes) {
    MesPreguntado m;
    m.idEmpresa = ctx.empresa.idEmpresa;
    m.tabla = tabla;
    m.anoMes = anoMes;
    if (!TablaImport(tabla)) return m;
    // The import that replaces the month is on its way from these reads.
    const GuardadoEnCurso enCurso(DbSession.Db);
    // Taken before they are counted: a change in between refuses the
    // replace rather than being lost.
    m.huella = FilasDelMes(tabla, anoMes);
    m.huella.Toma("idEmpresa=?", {DbValue(m.idEmpresa)});
    m.filas = CuentaFilasMes(ctx, tabla, anoMes);
    return m;
}

namespace {

// The style of a kind's question, as the window asks it: Yes or No, No by
// default.
constexpr int32_t kEstiloPregunta = vbYesNo | vbQuestion | vbDefaultButton2;

// Where the boxes a reading held back (CajasDiferidas) go once its
// transaction is over: a kind's question to the question of the run's
// hooks (No without one), anything else to the sink in place.
class DestinoImport : public MsgSink {
public:
    explicit DestinoImport(std::function<bool(const std::string&)> pregunta)
        : pregunta_(std::move(pregunta)), sink_(GetMsgSink()) {}
    DestinoImport(const DestinoImport&) = delete;
    DestinoImport& operator=(const DestinoImport&) = delete;

    void Beep(int32_t) override {}
    int16_t Show(const std::string& texto, int32_t estilo) override {
        if (estilo == kEstiloPregunta) return pregunta_ && pregunta_(texto) ? vbYes : vbNo;
        sink_.Beep(estilo & 112);
        return sink_.Show(texto, estilo);
    }

private:
    std::function<bool(const std::string&)> pregunta_;
    MsgSink& sink_;
};

// One reading of the file's lines, in one transaction: what it read, what
// it would publish, and what it kept for after the transaction (the note's
// lines, the kind's warnings).
struct Pasada {
    ResultadoLectura r;
    PendientesDelLiq pendientes;
    int32_t borrados = 0;
    std::vector<std::string> advertencias;
    bool grabada = false;
};

// The same reading again gave the same outcome (the one the clerk was
// asked about).
bool MismoResultado(const Pasada& a, const Pasada& b) {
    return a.r.mensajes == b.r.mensajes && a.r.importados == b.r.importados && a.r.errores == b.r.errores &&
           a.r.agregados == b.r.agregados && a.borrados == b.borrados && a.advertencias == b.advertencias;
}

// Whether a reading takes the month's rows or checks they are still those
// taken.
enum class Huella { Toma, Comprueba };

// Reads every line inside one transaction, the month's rows of a replace
// deleted first, and hands the outcome to graba while the transaction is
// open: true commits, false rolls back.  Nothing is shown meanwhile: the
// note's lines stay in the result, the kind's warnings in advertencias,
// and a question of the kind goes to cajas, by line: one not answered yet
// is kept there and answered No for this reading, so no box waits on the
// clerk with a lock held.  Throws when the file's transaction fails.
void LeeUnaVez(EntornoImport& env, const OpcionesLectura& op, const std::string& ruta,
               const std::vector<std::string>& lineas, int32_t anoMes, const ProcesaLinea& procesa,
               CajasDiferidas& cajas, FilasCargadas* mes, Huella huella, Pasada& p,
               const std::function<bool(const Pasada&)>& graba) {
    PayrollContext& ctx = env.ctx;
    ResultadoLectura& r = p.r;
    const auto mensaje = [&](const std::string& m) { r.mensajes.push_back(m); };
    int32_t lineaActual = 0;
    struct Vuelve {
        EntornoImport& env;
        std::function<bool(const std::string&)> pregunta = env.pregunta;
        std::function<void(const std::string&)> advierte = env.advierte;
        ~Vuelve() {
            env.pregunta = pregunta;
            env.advierte = advierte;
        }
    } vuelve{env};
    env.pregunta = [&](const std::string& texto) {
        cajas.Tema(lineaActual);
        return cajas.Show(texto, kEstiloPregunta) == vbYes;
    };
    env.advierte = [&](const std::string& texto) { p.advertencias.push_back(texto); };

    mensaje("-- " + op.tipo + " -- [" + ruta + "]");
    r.importados = 0;
    // A checking reading refuses, before anything is written, a month
    // another user changed since it was taken; nothing of it is kept (each
    // reading takes the month anew).
    const bool comprueba = mes && huella == Huella::Comprueba;
    GrabacionVigilada archivo(comprueba ? mes : nullptr,
                              comprueba ? std::vector<int64_t>{ctx.empresa.idEmpresa} : std::vector<int64_t>{});
    archivo.SoloComprueba();
    if (mes) {
        if (!comprueba) {
            mes->Olvida();
            mes->Toma("idEmpresa=?", {DbValue(ctx.empresa.idEmpresa)});
        }
        p.borrados = BorraMes(env, op.tablaReemplazo, anoMes, p.pendientes);
    }
    const auto error = [&](int32_t n, const std::string& resto) {
        mensaje("línea " + std::to_string(n) + resto);
        ++r.errores;
    };
    for (size_t i = 0; i < lineas.size(); ++i) {
        const int32_t n = int32_t(i) + 1;
        lineaActual = n;
        r.lineas = n;
        if (env.progreso) env.progreso(n, int32_t(lineas.size()));
        const std::string linea = TrimBlanks(lineas[i]);
        if (!linea.empty() && linea[0] != '#' && size_t(LargoTexto(linea)) >= op.largoMinLinea) {
            LineaImport li;
            li.n = n;
            li.campos = CamposImport(linea);
            li.rut = li.campos[0];
            const bool cabecera = ContieneRut(li.rut) && (op.cabeceraLinea1 ? n == 1 : r.importados == 0);
            if (op.minCampos > 0 && li.campos.size() < op.minCampos) {
                error(n, ": faltan columnas.");
            } else if (cabecera || (op.saltaRutVacio && li.rut.empty()) ||
                       size_t(LargoTexto(li.rut)) < op.largoMinRut) {
                // the header, or a line without a RUT
            } else if (!RutValido(li.rut)) {
                error(n, op.mensajesMov ? ": RUT inválido '" + li.rut + "'. Debe ser del tipo nnnnnnnn-d."
                                        : ": El RUT " + li.rut + " es inválido.");
            } else {
                try {
                    DbTransaction unaLinea(DbSession.Db);
                    std::string malo;
                    if (op.buscaEmpleado) {
                        li.idEmpl = BuscaEmpleadoImport(ctx, li.rut);
                        if (li.idEmpl <= 0) {
                            malo = !op.mensajeNoExiste.empty() ? ": El RUT " + li.rut + op.mensajeNoExiste
                                   : op.mensajesMov ? ": No existe un empleado con el RUT " + li.rut + "."
                                                    : ": El RUT '" + li.rut + "' no existe en la empresa actual.";
                        } else if (op.revisaCCosto) {
                            malo = CheckImportCCosto(ctx, li.rut, li.idEmpl, anoMes);
                        }
                    }
                    PlanLinea plan;
                    if (malo.empty()) {
                        plan = procesa(li);
                        malo = plan.error;
                        for (const std::string& a : plan.avisos) mensaje("línea " + std::to_string(n) + a);
                    }
                    if (malo.empty() && plan.omitir) {
                        unaLinea.RollbackNow();
                        continue;
                    }
                    if (malo.empty()) {
                        // The kind's own message tells a refused row; a
                        // later step (period, movement) the database's text.
                        bool ok = true;
                        for (size_t k = 0; k < plan.sentencias.size() && ok; ++k) {
                            const SentenciaGrilla& s = plan.sentencias[k];
                            std::string e;
                            if ((s.paso ? s.paso(ctx, e) : ExecSql(DbSession.Db, s.sql, s.params, false)) < 1) {
                                ok = false;
                                if (e.rfind(": ", 0) == 0) {
                                    malo = e;  // the kind's own message for its step
                                } else if (k == 0 && !plan.errorEscritura.empty()) {
                                    malo = plan.errorEscritura;
                                } else {
                                    const std::string causa = e.empty() ? DbSession.LastErrText : e;
                                    malo = ": Datos inválidos." + (causa.empty() ? std::string() : " " + causa);
                                }
                            }
                        }
                        if (ok) {
                            PendientesDelLiq dePaso;
                            std::vector<int32_t> meses = plan.mesesInvalidados;
                            if (op.invalidaMes) meses.insert(meses.begin(), anoMes);
                            for (int32_t m : meses) {
                                const ResultadoDelLiq d = DelLiqEmpl(ctx, env.origen, ctx.empresa.idEmpresa,
                                                                     li.idEmpl, m, "Rut: " + li.rut, {});
                                if (!d.ok) {
                                    malo = ": Datos inválidos.";
                                    break;
                                }
                                dePaso.Agrega(d);
                            }
                            if (malo.empty()) {
                                unaLinea.Commit();
                                p.pendientes.Agrega(dePaso);
                                ++r.importados;
                                r.agregados += plan.filas;
                                for (const std::string& a : plan.notas) mensaje("línea " + std::to_string(n) + a);
                            }
                        }
                    }
                    if (!malo.empty()) {
                        unaLinea.RollbackNow();
                        error(n, malo);
                    }
                } catch (const std::exception& e) {
                    // The savepoint went back with the line; the next one is read.
                    error(n, ": Datos inválidos. " + std::string(e.what()));
                }
            }
        }
        if (op.limiteErrores > 0 && r.errores >= op.limiteErrores) break;
    }
    // Not stored: the reading's transaction goes back as it ends.
    if (graba(p)) {
        archivo.Commit();
        p.grabada = true;
    }
}

// What was read goes to the note and the kind's log, and the kind's
// warnings are shown: once, after the transaction.
void DiceLoLeido(EntornoImport& env, const OpcionesLectura& op, const Pasada& p) {
    for (const std::string& m : p.r.mensajes) AddImportMsg(env, op.tipo, m);
    for (const std::string& a : p.advertencias) {
        if (env.advierte) env.advierte(a);
        else if (env.nota) env.nota(a);
    }
}

// A replace that left the month as it was.
void MesIntacto(EntornoImport& env, const OpcionesLectura& op, int32_t anoMes, ResultadoLectura& r) {
    r.mesIntacto = true;
    r.leidos = r.importados;
    r.importados = 0;
    r.agregados = 0;
    r.completo = true;
    r.cuenta = op.textoCuenta + "0 de " + std::to_string(r.lineas);
    r.mensajes.push_back(r.cuenta);
    AddImportMsg(env, op.tipo, r.cuenta);
    r.aviso = {TipoAviso::Advertencia, MensajeMesIntacto(op, r, anoMes)};
}

}  // namespace

std::string MensajeMesCambiado(const OpcionesLectura& op, int32_t anoMes) {
    const std::string mes = FmtAnoMes(anoMes, 0);
    return "Mientras se esperaba la respuesta, otro usuario cambió los datos de " + mes +
           "; no se importó ningún registro del archivo de " + op.tipo +
           " y los datos quedaron como los dejó ese usuario.\r\nVuelva a importar el archivo.";
}

ResultadoLectura LeeArchivoImport(EntornoImport& env, const OpcionesLectura& op, const std::string& ruta,
                                  int32_t anoMes, const ProcesaLinea& procesa) {
    // The month the clerk was asked about serves this reading only.
    std::optional<MesPreguntado> mesPreguntado = std::move(env.mesPreguntado);
    env.mesPreguntado.reset();
    ResultadoLectura r;
    if (!FileExist(ruta)) {
        r.aviso = {TipoAviso::Advertencia, MensajeArchivoNoEncontrado(ruta)};
        return r;
    }
    std::string texto;
    if (const int err = ReadTextFileUtf8(ruta, texto); err != 0) {
        r.aviso = {TipoAviso::Advertencia, ruta + "\r\n\r\n" + SysErrText(err)};
        return r;
    }
    const std::vector<std::string> lineas = SplitLines(texto);
    if (lineas.size() > size_t(kMaxLineasImport)) {
        r.aviso = {TipoAviso::Advertencia, MensajeDemasiadasLineas()};
        return r;
    }
    if (lineas.empty()) return r;  // an empty file: nothing to read, nothing said

    WriteLog("Importando " + op.tipo + ", archivos: " + ruta + ", " + DbSource(DbSession.Db));
    const bool reemplaza = op.reemplazar && TablaImport(op.tablaReemplazo);
    FilasCargadas mes;
    // The rows the clerk's first question counted, when it was about this
    // month: the readings check them instead of taking the month anew.
    const bool preguntado = reemplaza && mesPreguntado && mesPreguntado->idEmpresa == env.ctx.empresa.idEmpresa &&
                            mesPreguntado->tabla == op.tablaReemplazo && mesPreguntado->anoMes == anoMes;
    if (preguntado) {
        mes = std::move(mesPreguntado->huella);
    } else if (reemplaza) {
        // The import is on its way from the month's rows it takes.
        const GuardadoEnCurso enCurso(DbSession.Db);
        mes = FilasDelMes(op.tablaReemplazo, anoMes);
    }
    const auto falla = [&](const std::exception& e) {
        // The file's transaction went back whole: nothing of it is stored;
        // unless its commit got no answer, and then nobody knows.
        ResultadoLectura f;
        f.incierto = EsConfirmacionIncierta(e);
        f.aviso = {TipoAviso::Advertencia,
                   MensajeFallaGrabacion(e, "No se pudo importar " + ruta + "; no se guardó ningún cambio.\r\n\r\n" +
                                                FraseFalla(ErrNumberOf(e), e.what()))};
        return f;
    };
    // Another user changed the month the clerk was asked about: nothing of
    // the file is written, and that user's data stay.
    const auto mesCambiado = [&](ResultadoLectura& x) {
        MesIntacto(env, op, anoMes, x);
        x.aviso.texto = MensajeMesCambiado(op, anoMes);
        return x;
    };
    // The month is replaced only by lines read: a file of which nothing
    // could be imported leaves it, and one with refused lines does so only
    // when the clerk says so, asked once nothing is held.
    // The kind's questions are asked between readings, each reading going
    // again with the answers (CajasDiferidas).
    DestinoImport destino(env.pregunta);
    CajasDiferidas cajas(nullptr, destino);
    Pasada p;
    try {
        const bool leido = cajas.Corre([&](bool) {
            p = Pasada{};
            LeeUnaVez(env, op, ruta, lineas, anoMes, procesa, cajas, reemplaza ? &mes : nullptr,
                      preguntado ? Huella::Comprueba : Huella::Toma, p, [&](const Pasada& x) {
                          if (cajas.HayNuevas()) return false;
                          return !(reemplaza && (x.r.importados == 0 || x.r.errores > 0));
                      });
            return false;
        });
        if (!leido) {
            // Given up on a question left unanswered (told): nothing stored.
            r.lineas = int32_t(lineas.size());
            r.importados = 0;
            r.mesIntacto = true;
            r.cuenta = op.textoCuenta + "0 de " + std::to_string(r.lineas);
            AddImportMsg(env, op.tipo, r.cuenta);
            return r;
        }
    } catch (const FilaCambiada&) {
        r.lineas = int32_t(lineas.size());
        r.importados = 0;
        return mesCambiado(r);
    } catch (const std::exception& e) {
        return falla(e);
    }
    DiceLoLeido(env, op, p);
    r = p.r;
    PendientesDelLiq pendientes = std::move(p.pendientes);
    int32_t borrados = p.borrados;
    if (!p.grabada) {
        if (r.importados > 0 && env.pregunta && env.pregunta(PreguntaReemplazo(op, r, anoMes, p.borrados))) {
            // The same reading again, written this time, if it still reads
            // as the clerk was told and the month's rows are those counted.
            Pasada b;
            try {
                LeeUnaVez(env, op, ruta, lineas, anoMes, procesa, cajas, &mes, Huella::Comprueba, b,
                          [&](const Pasada& x) { return !cajas.HayNuevas() && MismoResultado(p, x); });
            } catch (const FilaCambiada&) {
                // b not written: told below
            } catch (const std::exception& e) {
                return falla(e);
            }
            if (!b.grabada) return mesCambiado(r);
            // The same reading as the one told: nothing of it to tell again.
            cajas.Olvida();
            pendientes = std::move(b.pendientes);
            borrados = b.borrados;
        } else {
            MesIntacto(env, op, anoMes, r);
            return r;
        }
    }
    if (reemplaza) NotaBorrado(env, op.tablaReemplazo, anoMes, borrados);
    pendientes.Publica();
    r.completo = true;
    r.cuenta = op.textoCuenta + std::to_string(r.importados) + " de " + std::to_string(r.lineas) +
               (op.finCuenta ? op.finCuenta(r) : std::string());
    r.mensajes.push_back(r.cuenta);  // the closing line: not an error line
    AddImportMsg(env, op.tipo, r.cuenta);
    return r;
}

void CierraLectura(EntornoImport& env, ResultadoLectura& r, const std::string& titulo, const std::string& tipo,
                   bool conRevise) {
    if (!r.completo) return;
    if (r.mesIntacto) {
        // The replace's own message stays: it tells what was kept.
        if (conRevise && r.errores > 0) {
            const std::string nota = "Revise el archivo " + tipo + ".Log";
            r.notasFinales.push_back(nota);
            if (env.nota) env.nota(nota);
        }
        return;
    }
    if (r.errores == 0) {
        r.aviso = {TipoAviso::Informacion, "La importación de " + titulo + " fue realizada con éxito."};
        return;
    }
    r.aviso = {TipoAviso::Advertencia, "Problemas al importar " + titulo + " por errores en los datos.\r\n" +
                                           "Los registros con errores no fueron importados."};
    if (conRevise) {
        const std::string nota = "Revise el archivo " + tipo + ".Log";
        r.notasFinales.push_back(nota);
        if (env.nota) env.nota(nota);
    }
}

}  // namespace qsr
