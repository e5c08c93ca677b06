// The one message box of the program and the error box.  Every question,
// warning and error goes through MsgLog/MsgErr, which hand it to the message
// sink: the Qt box in the program, a console box in command-line tools, a
// scripted recorder in tests and batch runs (which answers Yes/No).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

// Message box styles: buttons, icon and default button, as the callers pass them.
enum MsgStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers: the button that closed the box.
enum MsgAnswer : int16_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class MsgSink {
public:
    virtual ~MsgSink() = default;
    // The sound of the message's kind: style AND 112 (0, 16, 32, 48, 64).
    virtual void Beep(int32_t kind) = 0;
    // Shows the modal box and returns the button pressed.
    virtual int16_t Show(const std::string& text, int32_t style) = 0;
};

// The button a box answers when nobody is there to press one: its default
// button (first, second or third of the style's button set).
int16_t DefaultAnswer(int32_t style);

// Writes the box to standard error and answers its default button.
class ConsoleMsgSink : public MsgSink {
public:
    void Beep(int32_t) override {}
    int16_t Show(const std::string& text, int32_t style) override;
};

// Records every box; answers from a script, else the default button.
class RecordingMsgSink : public MsgSink {
public:
    struct Shown {
        std::string text;
        int32_t style;
        int16_t answer;
    };
    std::vector<Shown> shown;
    std::vector<int32_t> beeps;
    std::deque<int16_t> answers;  // consumed front first

    void Beep(int32_t kind) override { beeps.push_back(kind); }
    int16_t Show(const std::string& text, int32_t style) override;
    void Clear() { shown.clear(); beeps.clear(); answers.clear(); }
    // Text of the last box, empty when none was shown.
    std::string Last() const { return shown.empty() ? std::string() : shown.back().text; }
};

// The sink in use; a console sink until one is set.  The caller keeps
// ownership; pass nullptr to return to the console sink.
void SetMsgSink(MsgSink* sink);
MsgSink& GetMsgSink();

// The transaction a box shown now would keep open while it waits on the
// clerk, as the database layer names it ("" when none).  No box is ever
// shown while one is open; the tests' sinks fail a box shown then.  The
// database layer installs the probe.
void FijaSondaTransaccion(std::function<std::string()> sonda);
std::string TransaccionAbierta();

// The title every box bears (the program's title).
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

int16_t MsgLog(const std::string& text, int32_t style = vbOKOnly);

// The words of a failure after which nobody knows whether a save was
// stored (its commit sent, the answer never come).  A notice that holds
// them shows them alone, from their line on: what its caller put before
// them ("no se guardó ningún cambio", "No se grabaron ...") could be false.
inline constexpr char kNoSeSabeSiQuedoGrabado[] = "no se sabe si quedó grabado";
std::string SinContradecirLoIncierto(const std::string& texto);

// Typed doors for new code: the box styles stay inside Msg.cpp.  A notice
// of a kind, shown through the sink with that kind's beep and icon.
enum class TipoAviso : int32_t { Simple = 0, Error = 16, Pregunta = 32, Advertencia = 48, Informacion = 64 };
struct Aviso {
    TipoAviso tipo = TipoAviso::Advertencia;
    std::string texto;
};
void Informa(const Aviso& aviso);
// The program's own box: where its boxes end up once nothing holds them
// back or sends them elsewhere (the Qt box in the program, the recording
// sink in tests).  The program and the test programs set it with their
// sink; until then it is the sink in use.
void FijaCajaDelPrograma(MsgSink* sink);
// A notice shown at once in the program's own box, past any sink in use
// that would hold it back (CajasDiferidas) or take it elsewhere: for the
// one notice after which the program does not go on (a damaged data file),
// which a held box would never show.
void InformaAhora(const Aviso& aviso);
// A Yes/No question; true when the answer is Yes.  noPorDefecto makes "No"
// the default button (what a box answers when nobody is there).
bool Confirma(const std::string& texto, bool noPorDefecto = false, TipoAviso icono = TipoAviso::Pregunta);
// The current error's number and text, then texto (as MsgErr).
void InformaError(const std::string& texto);
void MsgErr(const std::string& text, int32_t style = vbExclamation);
// Error numbers whose descriptions are whole messages in the program's words
// (the data server's connection failures): MsgErr shows them as they stand,
// with no "Error n, " before them.  Set by the layer that owns the numbers.
void FijaErroresDeTextoEntero(const std::vector<int32_t>& numeros);
std::string ErrTextEs(int16_t number, const std::string& defaultText);
std::string SysErrText(int32_t code);

// A multi-line box that shows progress lines (the import window's log box).
class TextLineBox {
public:
    virtual ~TextLineBox() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetSelStart(int32_t pos) = 0;
};

// Lets pending window events run (the window layer installs the pump).
void SetEventPump(std::function<void()> pump);
void DoEvents();

void TxtAddLine(TextLineBox& box, const std::string& text, bool toLog);

}  // namespace qsr
