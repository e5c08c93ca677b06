/*
 * Shows messages to the user through a replaceable sink and builds the text of error messages.
 * GetMsgSink hands out the installed sink or, when none is installed, a console sink that writes
 * to standard error and gives each style's default button. MsgLog carries plain messages and
 * questions; MsgErr builds its text from the current error object, using ErrTextEs and
 * gTextoEntero. Before an error is shown, the pending log lines are flushed, so the log on disk is
 * complete when the user reads the error. Helpers give system error texts, a pluggable event pump,
 * and appending lines to a text box.
 */
#include "common/Msg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "common/Log.h"
#include "common/QsrError.h"

namespace qsr {

namespace {
ConsoleMsgSink gConsoleSink;
MsgSink* gSink = nullptr;
MsgSink* gCajaPrograma = nullptr;
std::string gAppTitle = "QsRemu";
std::function<void()> gEventPump;

// Error numbers whose description is shown alone, without the "Error <n>, " prefix;
// FijaErroresDeTextoEntero replaces the whole list.
std::vector<int32_t> gTextoEntero;

const std::string kLf = "\n";
const std::string kCrLf = "\r\n";
}  // namespace

int16_t DefaultAnswer(int32_t style) {
    static const int16_t kButtons[6][3] = {
        {vbOK, vbOK, vbOK},
        {vbOK, vbCancel, vbCancel},
        {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},
        {vbYes, vbNo, vbNo},
        {vbRetry, vbCancel, vbCancel},
    };
    // The low four bits pick the button set and bits 8-9 pick the default button; values outside
    // the table fall back to 0. For example, style 0x104 gives row 4, column 1: vbNo.
    int set = style & 0xF;
    if (set > 5) set = 0;
    int which = (style & 0x300) >> 8;
    if (which > 2) which = 0;
    return kButtons[set][which];
}

int16_t ConsoleMsgSink::Show(const std::string& text, int32_t style) {
    const int16_t answer = DefaultAnswer(style);
    std::cerr << "[" << AppTitle() << "] " << text << "\n";
    return answer;
}

int16_t RecordingMsgSink::Show(const std::string& text, int32_t style) {
    int16_t answer = DefaultAnswer(style);
    // Queued answers are used first in, first out; once the queue is empty, the style's default
    // button answers, and every message is recorded with the answer it got.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    shown.push_back({text, style, answer});
    return answer;
}

namespace {
// Asked before the database layer's static objects may have installed it.
std::function<std::string()>& Sonda() {
    // Kept as a function-local static so it is built on first use, even when an installer runs
    // during another file's static initialisation.
    static std::function<std::string()> sonda;
    return sonda;
}
}  // namespace

void FijaSondaTransaccion(std::function<std::string()> sonda) { Sonda() = std::move(sonda); }

std::string TransaccionAbierta() { return Sonda() ? Sonda()() : std::string(); }

void SetMsgSink(MsgSink* sink) { gSink = sink; }
// With no sink set, or after SetMsgSink(nullptr), messages go to the console sink.
MsgSink& GetMsgSink() { return gSink ? *gSink : gConsoleSink; }

void SetAppTitle(const std::string& title) { gAppTitle = title; }
const std::string& AppTitle() { return gAppTitle; }

std::string SinContradecirLoIncierto(const std::string& texto) {
    const size_t p = texto.find(kNoSeSabeSiQuedoGrabado);
    if (p == std::string::npos) return texto;
    // Drops every line before the one that holds the marker. When the marker sits on the first
    // line, the text is returned whole.
    const size_t linea = texto.rfind('\n', p);
    return linea == std::string::npos ? texto : texto.substr(linea + 1);
}

int16_t MsgLog(const std::string& text, int32_t style) {
    // What the log holds so far is on disk before anybody reads an error.
    if ((style & 112) == vbCritical) FlushLog();
    MsgSink& sink = GetMsgSink();
    // The 112 mask keeps the icon bits of the style, and the 7 mask keeps the button set.
    sink.Beep(style & 112);
    // A question keeps its words: its answer depends on them.
    return sink.Show((style & 7) == vbOKOnly ? SinContradecirLoIncierto(text) : text, style);
}

void MsgErr(const std::string& text, int32_t style) {
    const ErrObject& err = Err();
    // Numbers beyond 16 bits (automation errors) have no Spanish text.
    const bool shortNumber = err.Number >= INT16_MIN && err.Number <= INT16_MAX;
    const std::string descripcion =
        shortNumber ? ErrTextEs(static_cast<int16_t>(err.Number), err.Description) : err.Description;
    // Numbers in gTextoEntero show their description alone. Otherwise, for number 53 with caller
    // text "Abriendo", the body is "Error 53, Archivo no encontrado" followed by a line feed and
    // "Abriendo".
    const bool entero = std::find(gTextoEntero.begin(), gTextoEntero.end(), err.Number) != gTextoEntero.end();
    std::string body = entero ? descripcion : "Error " + std::to_string(err.Number) + ", " + descripcion;
    if (err.LastDllError != 0) body += kCrLf + " (DllErr=" + std::to_string(err.LastDllError) + ")";
    // A caller that passes the caught error's own text gets it once; when the
    // number's Spanish text stands in for the description, the caller's text
    // still follows, as it is the only place the cause is said.
    if (!text.empty() && text != descripcion && descripcion.find(kNoSeSabeSiQuedoGrabado) == std::string::npos)
        body += kLf + text;
    FlushLog();
    MsgSink& sink = GetMsgSink();
    // Beeps with the exclamation sound whatever icon the style asks for.
    sink.Beep(vbExclamation);
    sink.Show(body, style);
}

void FijaErroresDeTextoEntero(const std::vector<int32_t>& numeros) { gTextoEntero = numeros; }

void Informa(const Aviso& aviso) { MsgLog(aviso.texto, static_cast<int32_t>(aviso.tipo)); }

void FijaCajaDelPrograma(MsgSink* sink) { gCajaPrograma = sink; }

void InformaAhora(const Aviso& aviso) {
    FlushLog();
    // A program box installed with FijaCajaDelPrograma takes precedence over the current sink. The
    // text is always trimmed by SinContradecirLoIncierto, even for questions.
    MsgSink& caja = gCajaPrograma ? *gCajaPrograma : GetMsgSink();
    const int32_t style = static_cast<int32_t>(aviso.tipo);
    caja.Beep(style & 112);
    caja.Show(SinContradecirLoIncierto(aviso.texto), style);
}

bool Confirma(const std::string& texto, bool noPorDefecto, TipoAviso icono) {
    // With noPorDefecto the second button (No) is the default, so a plain Enter does not confirm.
    const int32_t style = vbYesNo | static_cast<int32_t>(icono) | (noPorDefecto ? vbDefaultButton2 : 0);
    return MsgLog(texto, style) == vbYes;
}

void InformaError(const std::string& texto) { MsgErr(texto); }

std::string ErrTextEs(int16_t number, const std::string& defaultText) {
    switch (number) {
        case 6: return "Desbordamiento";
        case 11: return "División por cero";
        case 13: return "Los tipos no calzan";
        case 51: return "Error interno";
        case 52: return "Descriptor o nombre de archivo inválido";
        case 53: return "Archivo no encontrado";
        case 54: return "Modo de archivo inválido";
        case 58: return "Archivo ya existe";
        case 61: return "Disco lleno";
        case 62: return "Lectura más allá del final del archivo";
        case 67: return "Demasiados archivos";
        case 68: return "Unidad o dispositivo no disponible";
        case 70: return "Permiso denegado";
        case 71: return "El disco no está listo";
        case 75: return "Error de acceso a ruta o archivo";
        case 76: return "Ruta no encontrada";
        case 91: return "Objeto o variable no asignada";
        case 321: return "Formato de archivo inválido";
        // Numbers not listed give the caller's text unchanged.
        default: return defaultText;
    }
}

// The system's message text of an errno code; blanks trimmed at both ends.
// The C library's texts carry no final line break and none is added.
std::string SysErrText(int32_t code) {
    if (code == 0) return std::string();
    char buf[256];
    buf[0] = '\0';
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    const char* msg = strerror_r(code, buf, sizeof buf);
#else
    const char* msg = strerror_r(code, buf, sizeof buf) == 0 ? buf : "";
#endif
    std::string s = msg ? msg : "";
    // Unknown codes, texts over 160 bytes and all-blank texts all give the empty text.
    if (s.rfind("Unknown error", 0) == 0) return std::string();
    if (s.size() > 160) return std::string();
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

void SetEventPump(std::function<void()> pump) { gEventPump = std::move(pump); }

void DoEvents() {
    // Does nothing until SetEventPump has installed a pump.
    if (gEventPump) gEventPump();
}

void TxtAddLine(TextLineBox& box, const std::string& text, bool toLog) {
    const std::string old = box.Text();
    // Lines are joined with CRLF, and the first line goes in without a leading break.
    box.SetText(old.empty() ? text : old + kCrLf + text);
    if (toLog) WriteLog(text);
    // Puts the caret at the end, measured in bytes of the text. DoEvents then lets the box repaint
    // during long runs.
    box.SetSelStart(static_cast<int32_t>(box.Text().size()));
    DoEvents();
}

}  // namespace qsr
