// The public-holiday download (see Feriados.h).
#include "services/Feriados.h"

#include <cmath>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Json.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "services/PuertasRed.h"

namespace qsr {

namespace {

// Milliseconds that the page reader may wait for the service.
constexpr int32_t kEsperaMs = 5000;

// A day number from year, month and day; callers rely on DateSerialVb carrying over out-of-range
// months and days the way VB's DateSerial does.
int32_t Dia(int ano, int mes, int dia) { return static_cast<int32_t>(DateSerialVb(ano, mes, dia)); }

}  // namespace

// Used when the setting is missing from the installation's file.
std::string HostFeriados() { return ReadIni(CfgFile, "Config", "FeriadosApi", "https://apis.digital.gob.cl"); }

std::string JsonGetValue(const std::string& text, const std::string& key) {
    // The key must be followed directly by the colon; a space before the colon does not match.
    const std::string marca = "\"" + key + "\":";
    const auto p = text.find(marca);
    if (p == std::string::npos) return {};
    const auto desde = p + marca.size();
    auto fin = text.find(',', desde);
    if (fin == std::string::npos) fin = text.find('}', desde);
    if (fin == std::string::npos) return {};
    std::string v = text.substr(desde, fin - desde);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

int16_t GetFeriados(std::vector<RegFeriado>& tabla, int32_t ano, int32_t mes, bool bMsg) {
    int hoy = YearVb(Today());
    // Checked before anything is cleared: in 2025 the years 2015 to 2030 are accepted.
    if (ano < hoy - 10 || ano > hoy + 5) return 0;
    const bool unMes = mes >= 1 && mes <= 12;
    std::string ruta = "/fl/feriados/" + std::to_string(ano);
    // Months below 10 are zero-padded: 3 gives "/03".
    if (unMes) ruta += (mes < 10 ? "/0" : "/") + std::to_string(mes);
    // Cleared before the request, so a later failure leaves old names with date 0.
    for (RegFeriado& f : tabla) f.Fecha = 0;

    const PuertasRedRecord& red = PuertasRed();
    if (!red.ReadPage) {
        WriteLog("GetFeriados: no hay lector de páginas web");
        return 0;
    }
    const std::string respuesta = red.ReadPage(HostFeriados(), ruta, kEsperaMs);
    if (!JsonGetValue(respuesta, "error").empty()) {
        const std::string mensaje = JsonGetValue(respuesta, "message");
        WriteLog("GetFeriados: Error " + mensaje);
        if (bMsg) Informa({TipoAviso::Advertencia, "Error " + mensaje});
        return -1;
    }
    std::string problemas;
    const JsonValue lista = JsonParse(respuesta, &problemas);
    if (lista.kind != JsonKind::Lista) {
        if (!problemas.empty()) WriteLog("GetFeriados: respuesta ilegible: " + problemas);
        return 0;
    }

    // Only dates inside what was asked for are taken: a date of another year
    // would replace nothing and could displace a true holiday.
    const int32_t desde = Dia(ano, unMes ? mes : 1, 1);
    // Day 0 of the next month is the asked month's last day: mes 2 of 2024 gives Dia(2024, 3, 0),
    // 29 February; for mes 12 the month 13 carries into the next year.
    const int32_t hasta = unMes ? Dia(ano, mes + 1, 0) : Dia(ano, 12, 31);
    size_t n = 0;
    // Fills from entry 0 onward, growing the table only when it runs short; entries past the last
    // one filled keep their cleared date.
    auto agrega = [&](RegFeriado f) {
        if (tabla.size() <= n) tabla.resize(n + 1);
        tabla[n++] = std::move(f);
    };
    for (const JsonValue& e : lista.elementos) {
        auto miembro = [&](const char* clave) {
            const JsonValue* v = e.Miembro(clave);
            return v ? v->ComoTexto() : std::string();
        };
        RegFeriado f;
        f.Nombre = TrimBlanks(miembro("nombre"));
        const double fecha = ParseFecha(miembro("fecha"), "ymd");
        // A date that does not parse becomes 0, which lies outside the range and is then
        // discarded.
        f.Fecha = fecha > 0 ? static_cast<int32_t>(fecha) : 0;
        f.Irrenunciable = ValDbl(miembro("irrenunciable")) != 0;
        // Only "CIVIL", in any case, gives type 1.
        f.Tipo = UCase(miembro("tipo")) == "CIVIL" ? 1 : 2;
        f.Comentario = TrimBlanks(miembro("comentarios"));
        if (f.Fecha < desde || f.Fecha > hasta) {
            WriteLog("GetFeriados: fecha fuera de " + ruta + " descartada: " + miembro("fecha") + " " + f.Nombre);
            continue;
        }
        agrega(std::move(f));
    }
    // The three fixed days are appended whatever the service returned.
    if (!unMes) {
        agrega({"Glorias navales", Dia(ano, 5, 21), false, 1, ""});
        agrega({"Día de las Iglesias Evangélicas y Protestantes", Dia(ano, 10, 31), false, 2, ""});
        agrega({"Día de Todos los Santos", Dia(ano, 11, 1), false, 2, ""});
    }
    // The count is capped at the largest int16_t value.
    return static_cast<int16_t>(std::min<size_t>(n, 32767));
}

}  // namespace qsr
