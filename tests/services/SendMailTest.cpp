// Mail through the SMTP account, against the loopback server with its own
// test authority: the message as it arrives (parts, attachments, copy,
// encoded subject), the results of each kind of failure and their log
// lines, and the payslip mail built on it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "platform/Cp1252.h"
#include "services/CdoMail.h"
#include "services/CorreoLiq.h"
#include "support/smtp/SmtpStub.h"
#include "support/TestSupport.h"

namespace qsr {
namespace {

using test::ReadFileBytes;
using test::Sink;
using test::SmtpStub;
using test::TempDir;
using test::WriteFileBytes;
namespace fs = std::filesystem;

// The header's value in a message (first occurrence, unfolded), "" when absent.
std::string Cabecera(const std::string& data, const std::string& nombre) {
    // Cuts the message at the first blank line so only the header block is searched, and a "To:"
    // inside a body or an attachment cannot match; with no blank line, find gives npos and substr
    // keeps the whole text.
    const std::string fin = data.substr(0, data.find("\r\n\r\n"));
    const std::string clave = "\r\n" + nombre + ": ";
    // Putting a CRLF in front lets the first header match the same "\r\nName: " pattern as every
    // later one; the match needs the exact case and one space after the colon.
    const std::string conInicio = "\r\n" + fin;
    const auto p = conInicio.find(clave);
    if (p == std::string::npos) return {};
    const auto desde = p + clave.size();
    // Returns up to the next CRLF only, so a folded header yields just its first line; on the last
    // header line find gives npos and substr runs to the end.
    return conInicio.substr(desde, conInicio.find("\r\n", desde) - desde);
}

// An "=?ISO-8859-1?Q?...?=" word back to UTF-8.
std::string DecodificaQ(const std::string& w) {
    // A word without this prefix comes back unchanged, so a plain ASCII subject compares as it is.
    const std::string pre = "=?ISO-8859-1?Q?";
    if (w.rfind(pre, 0) != 0) return w;
    // Drops the prefix and the two closing characters, taking for granted that the word ends in
    // "?=".
    const std::string q = w.substr(pre.size(), w.size() - pre.size() - 2);
    std::string bytes;
    for (size_t i = 0; i < q.size(); ++i) {
        // In Q encoding an underscore stands for a space, e.g. "Mar_2025" reads "Mar 2025".
        if (q[i] == '_') bytes += ' ';
        else if (q[i] == '=' && i + 2 < q.size()) {
            // "=F3" becomes the single byte 0xF3, so "Liquidaci=F3n" gives the byte string of
            // "Liquidación"; an "=" without two characters after it falls to the branch below and
            // is kept.
            bytes += static_cast<char>(std::stoi(q.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else bytes += q[i];
    }
    // The Q word carries single-byte Windows-1252 text, so it is turned into UTF-8 to compare with
    // the test's literals.
    return Cp1252ToUtf8(bytes);
}

// The message with its quoted-printable parts decoded (soft line breaks
// joined, =XX as bytes), for looking up what a reader sees.
std::string DecodificaQp(const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        // "=\r\n" is a soft line break: both characters are dropped and the two lines join.
        if (data[i] == '=' && i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') {
            i += 2;
        } else if (data[i] == '=' && i + 2 < data.size() && std::isxdigit(static_cast<unsigned char>(data[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(data[i + 2]))) {
            // Only "=" followed by two hex digits is decoded; any other "=" (as in "boundary=" or
            // "charset=") is copied as it is. The whole message passes through, headers and
            // attachments too, so only substring lookups of readable text rely on the result.
            out += static_cast<char>(std::stoi(data.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += data[i];
        }
    }
    return out;
}

// Reads today's log file whole; tests look up lines by substring, or slice off what was there
// before a send.
std::string LogHoy() { return ReadFileBytes(LogFilePath(Now())); }

class SendMailTest : public ::testing::Test {
protected:
    // Each test gets a settings file of its own in the temporary folder, holding the stub's
    // authority as the CA file and a timeout of 10; TearDown puts the previous path back.
    void SetUp() override {
        guardado_ = IniFile;
        IniFile = (dir_ / "QsRemu.ini").string();
        WriteIni(IniFile, "email", std::string("cafile"), SmtpStub::CaFile());
        WriteIni(IniFile, "email", std::string("timeout"), std::string("10"));
    }
    void TearDown() override { IniFile = guardado_; }

    // An account aimed at the loopback stub with SSL on, a reply address and a copy to the sender;
    // the password "secreta" is the one the stub accepts in these tests.
    MailAccount Cuenta(int puerto) {
        MailAccount a;
        a.idUser = 1;
        a.Smtp = "127.0.0.1";
        a.Port = puerto;
        a.SSL = true;
        a.Account = "oficina@empresa.cl";
        a.Password = "secreta";
        a.nFrom = "Oficina Contable Pérez";
        a.eFrom = "oficina@empresa.cl";
        a.eReplyTo = "respuestas@empresa.cl";
        a.Copy = true;
        return a;
    }

    TempDir dir_;
    std::string guardado_;
};

// Every case is refused before any connection: a server name too short, port 0 or 1, a recipient
// too short, a password with no account, an attachment that is missing or is a folder. Each shows
// exactly one message box.
TEST_F(SendMailTest, ResultadosAntesDeConectar) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    WriteFileBytes(dir_ / "liq.pdf", "%PDF-1.3 prueba");
    struct Caso {
        const char* que;
        std::string smtp;
        int32_t puerto;
        std::string to, cc, account, password, adjunto;
        int32_t esperado;
    };
    const std::string pdf = (dir_ / "liq.pdf").string();
    // "abc.com" is refused as an unconfigured server, and "a@b." counts as no recipient at all,
    // giving 1 rather than 2.
    const Caso casos[] = {
        {"servidor de 7 letras", "abc.com", stub.Puerto(), "juan@x.cl", "", "u@x.cl", "k", pdf, 2},
        {"puerto 1", "127.0.0.1", 1, "juan@x.cl", "", "u@x.cl", "k", pdf, 2},
        {"puerto 0", "127.0.0.1", 0, "juan@x.cl", "", "u@x.cl", "k", pdf, 2},
        {"to de 4 letras", "127.0.0.1", stub.Puerto(), "a@b.", "", "u@x.cl", "k", pdf, 1},
        {"clave sin cuenta", "127.0.0.1", stub.Puerto(), "juan@x.cl", "", "", "k", pdf, kMailFaltaUsuario},
        {"adjunto que falta", "127.0.0.1", stub.Puerto(), "juan@x.cl", "", "u@x.cl", "k",
         (dir_ / "no-existe.pdf").string(), kMailFaltaAdjunto},
        {"adjunto que es carpeta", "127.0.0.1", stub.Puerto(), "juan@x.cl", "", "u@x.cl", "k", dir_.Path().string(),
         kMailFaltaAdjunto},
    };
    for (const Caso& c : casos) {
        MailAccount a = Cuenta(c.puerto);
        a.Smtp = c.smtp;
        a.Account = c.account;
        a.Password = c.password;
        Sink().Clear();
        EXPECT_EQ(SendMail5(a, c.to, c.cc, "Asunto", "Cuerpo", c.adjunto, true), c.esperado) << c.que;
        EXPECT_EQ(Sink().shown.size(), 1u) << c.que;
    }
    // Zero connections proves that all these checks run before dialling.
    EXPECT_EQ(stub.Conexiones(), 0);  // none of them reached the server
    const std::string log = LogHoy();
    EXPECT_NE(log.find("SendMail5: falta configurar servidor SMTP y Puerto: [abc.com], Port="), std::string::npos);
    EXPECT_NE(log.find("SendMail5: No hay destinatarios para: Asunto"), std::string::npos);
    EXPECT_NE(log.find("cdo.Send: Falta usuario y clave para el SMTP."), std::string::npos);
    EXPECT_NE(log.find("cdo.Send: No se puede leer el archivo adjunto: " + (dir_ / "no-existe.pdf").string()),
              std::string::npos);
    // The box left from the last case, the folder attachment, starts with its error number in
    // upper-case hex and ends that line with a newline.
    EXPECT_EQ(Sink().Last().rfind("Error 0xFFFFFFFD al enviar el correo.\n", 0), 0u) << Sink().Last();
}

TEST_F(SendMailTest, MensajeConStartTlsAdjuntosYCopia) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    const std::string pdfBytes = "%PDF-1.3\n" + std::string(3000, 'x') + "\n%%EOF";
    WriteFileBytes(dir_ / "Liq_202503.pdf", pdfBytes);
    WriteFileBytes(dir_ / "detalle.xlsx", "PK detalle");
    const MailAccount a = Cuenta(stub.Puerto());
    const std::string cuerpo = "Estimado Juan\r\nAdjunto su liquidación <b>no es marca</b> & más";
    // The subject carries a line break followed by "Bcc:"; the checks below show it cannot open a
    // new header. The copy goes to the sender's own address.
    ASSERT_EQ(SendMail5(a, "juan@correo.cl", "oficina@empresa.cl", "Liquidación de Sueldo - Mar 2025\r\nBcc: x@y.cl",
                        cuerpo, (dir_ / "Liq_202503.pdf").string(), true, (dir_ / "detalle.xlsx").string()),
              0)
        << Sink().Last();
    const auto recibidos = stub.Recibidos();
    ASSERT_EQ(recibidos.size(), 1u);
    const SmtpStub::Mensaje& m = recibidos[0];
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.usuario, "oficina@empresa.cl");
    EXPECT_EQ(m.mailFrom, "<oficina@empresa.cl>");
    // Both the addressee and the copy appear as RCPT recipients, in that order.
    EXPECT_EQ(m.rcpt, (std::vector<std::string>{"<juan@correo.cl>", "<oficina@empresa.cl>"}));
    // The CRLF arrives as two spaces inside the encoded subject, and no Bcc header exists.
    EXPECT_EQ(DecodificaQ(Cabecera(m.data, "Subject")), "Liquidación de Sueldo - Mar 2025  Bcc: x@y.cl");
    EXPECT_EQ(Cabecera(m.data, "Bcc"), "");
    EXPECT_EQ(Cabecera(m.data, "To"), "juan@correo.cl");
    EXPECT_EQ(Cabecera(m.data, "Cc"), "oficina@empresa.cl");
    EXPECT_EQ(Cabecera(m.data, "Reply-To"), "respuestas@empresa.cl");
    EXPECT_NE(Cabecera(m.data, "From").find("<oficina@empresa.cl>"), std::string::npos);
    EXPECT_NE(m.data.find("multipart/mixed"), std::string::npos);
    EXPECT_NE(m.data.find("multipart/alternative"), std::string::npos);
    EXPECT_NE(m.data.find("Content-Type: text/plain; charset=utf-8"), std::string::npos);
    EXPECT_NE(m.data.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(m.data.find("filename=\"Liq_202503.pdf\""), std::string::npos);
    EXPECT_NE(m.data.find("filename=\"detalle.xlsx\""), std::string::npos);
    EXPECT_NE(m.data.find("Content-Type: application/pdf"), std::string::npos);
    // The body's markup arrives escaped in the HTML part.
    const std::string leido = DecodificaQp(m.data);
    // In the HTML part, markup characters and accented letters become entities; the text part
    // keeps them as typed.
    EXPECT_NE(leido.find("liquidaci&oacute;n &lt;b&gt;no es marca&lt;/b&gt; &amp; m&aacute;s<br></body></html>"),
              std::string::npos)
        << m.data;
    EXPECT_NE(leido.find("Estimado Juan\r\nAdjunto su liquidación <b>no es marca</b> & más"),
              std::string::npos);  // the text part as typed
}

TEST_F(SendMailTest, FallosDelServidorYCertificados) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    MailAccount a = Cuenta(stub.Puerto());

    a.Password = "equivocada";
    Sink().Clear();
    // A refused login gives kMailNoEnviado, and the box leads with the transport error number.
    EXPECT_EQ(SendMail5(a, "juan@correo.cl", "", "Prueba", "Hola", "", true), kMailNoEnviado);
    EXPECT_EQ(Sink().Last().rfind("Error 0x80040211 al enviar el correo.\n", 0), 0u) << Sink().Last();
    std::string log = LogHoy();
    EXPECT_NE(log.find("cdo.Send: error 0x80040211, "), std::string::npos);
    EXPECT_NE(log.find("cdo.Send: verifique usuario y clave."), std::string::npos);
    // The wrong password is looked for in the whole log and must not be there.
    EXPECT_EQ(log.find("equivocada"), std::string::npos);  // the password never reaches the log

    // Without a password the server refuses the sender.
    stub.exigeAuth = true;
    a.Password.clear();
    EXPECT_EQ(SendMail5(a, "juan@correo.cl", "", "Prueba", "Hola", "", false), kMailRechazoDestino);
    EXPECT_NE(LogHoy().find("cdo.Send: seguramente falta usuario y clave."), std::string::npos);

    // A server whose certificate no trusted authority issued is refused.
    WriteIni(IniFile, "email", std::string("cafile"), std::nullopt);
    a.Password = "secreta";
    EXPECT_EQ(SendMail5(a, "juan@correo.cl", "", "Prueba", "Hola", "", false), kMailNoConecta);
    EXPECT_TRUE(stub.Recibidos().empty());
}

// Each failure is told in the program's words, naming the server; the
// transfer library's own text goes to the log only.
TEST_F(SendMailTest, LosFallosSeDicenEnCastellanoYElTextoDeLaBibliotecaVaAlLog) {
    enum class Servidor { Normal, SinStartTls, ExigeAuth, Ausente };
    struct Caso {
        const char* que;
        Servidor servidor;
        const char* clave;
        bool confiaCertificado;
        int32_t esperado;
        const char* caja;    // in the box, after the number line
        const char* enLog;   // the library's text, in the log
    };
    const Caso casos[] = {
        {"server absent", Servidor::Ausente, "secreta", true, kMailNoConecta, ": no responde o no acepta conexiones",
         "Couldn't connect"},
        {"no STARTTLS offered", Servidor::SinStartTls, "secreta", true, kMailNoConecta,
         " no ofrece una conexión cifrada, y la cuenta la exige", "STARTTLS not supported"},
        {"password refused", Servidor::Normal, "equivocada", true, kMailNoEnviado,
         " rechazó el usuario o la clave de la cuenta de correo.", "Login denied"},
        {"sender refused", Servidor::ExigeAuth, "", true, kMailRechazoDestino,
         "El servidor rechazó el remitente o uno o más destinatarios.", "MAIL failed"},
        {"untrusted certificate", Servidor::Normal, "secreta", false, kMailNoConecta,
         " no es válido o no lo emitió una autoridad de confianza.", "certificate problem"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // A fresh stub per case lives on the heap so the "server absent" case can destroy it while
        // keeping its port number.
        auto stub = std::make_unique<SmtpStub>(SmtpStub::Tls::StartTls);
        const int puerto = stub->Puerto();
        ASSERT_GT(puerto, 0);
        stub->sinStartTls = c.servidor == Servidor::SinStartTls;
        stub->exigeAuth = c.servidor == Servidor::ExigeAuth;
        // Once the stub is reset, connecting to the saved port fails, which is the "server absent"
        // case.
        if (c.servidor == Servidor::Ausente) stub.reset();  // nothing listens on the port any more
        WriteIni(IniFile, "email", std::string("cafile"),
                 c.confiaCertificado ? std::optional<std::string>(SmtpStub::CaFile()) : std::nullopt);
        MailAccount a = Cuenta(puerto);
        // Every case runs with SSL off, and the case whose stub offers no STARTTLS still expects a
        // refusal.
        a.SSL = false;
        a.Password = c.clave;
        // The log size before the send lets the later substr read only the lines this case added.
        const size_t logAntes = LogHoy().size();
        Sink().Clear();
        EXPECT_EQ(SendMail5(a, "juan@correo.cl", "", "Prueba", "Hola", "", true), c.esperado);
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string caja = Sink().Last();
        EXPECT_NE(caja.find(c.caja), std::string::npos) << caja;
        const std::string donde = "127.0.0.1 (puerto " + std::to_string(puerto) + ")";
        if (c.esperado != kMailRechazoDestino) EXPECT_NE(caja.find(donde), std::string::npos) << caja;
        // Fragments of the transfer library's English messages must never show in the box; that
        // text belongs in the log.
        for (const char* ingles : {"ailed", "ouldn't", "not supported", "denied", "certificate", "server", "STARTTLS",
                                   "response", "Operation", "connect to", "[", "transport"})
            EXPECT_EQ(caja.find(ingles), std::string::npos) << ingles << " en: " << caja;
        const std::string log = LogHoy().substr(logAntes);
        EXPECT_NE(log.find("cdo.Send: error 0x"), std::string::npos) << log;
        EXPECT_NE(log.find(c.enLog), std::string::npos) << log;
        // With an empty password the search is for "\x01", which the log never holds, so the check
        // only bites when a password is set.
        EXPECT_EQ(log.find(c.clave[0] ? c.clave : "\x01"), std::string::npos);  // never the password
    }
}

TEST_F(SendMailTest, TlsImplicitoEnEl465) {
    SmtpStub stub(SmtpStub::Tls::Implicito, 465);
    // The stub binds another port when 465 is taken, and the test is skipped rather than run
    // against the wrong port.
    if (stub.Puerto() != 465) GTEST_SKIP() << "el puerto 465 no está libre aquí";
    MailAccount a = Cuenta(465);
    // Port 465 means TLS from the first byte, so the stub must report the session as encrypted
    // even with SSL off.
    a.SSL = false;  // 465 speaks TLS whatever the flag says
    ASSERT_EQ(SendMail5(a, "juan@correo.cl", "", "Prueba", "Hola", "", true), 0) << Sink().Last();
    ASSERT_EQ(stub.Recibidos().size(), 1u);
    EXPECT_TRUE(stub.Recibidos()[0].tls);
}

TEST(CdoMail, CuerpoHtmlYCodigoDeTransporte) {
    // Each line end, CRLF or bare LF, becomes "<br>\r\n", and the last line gets a closing "<br>";
    // an empty body yields only "<br>".
    EXPECT_EQ(CuerpoHtml("Hola\r\nseñor"), "<html><body>Hola<br>\r\nse&ntilde;or<br></body></html>");
    EXPECT_EQ(CuerpoHtml(""), "<html><body><br></body></html>");
    EXPECT_EQ(CuerpoHtml("a\nb"), "<html><body>a<br>\r\nb<br></body></html>");
    // Five characters are escaped, the apostrophe as &apos;.
    EXPECT_EQ(CuerpoHtml("<script>\"x\"&'y'"),
              "<html><body>&lt;script&gt;&quot;x&quot;&amp;&apos;y&apos;<br></body></html>");
    EXPECT_EQ(CuerpoHtml("ÁÉÍÓÚÜÑ áéíóúü"),
              "<html><body>&Aacute;&Eacute;&Iacute;&Oacute;&Uacute;&Uuml;&Ntilde; "
              "&aacute;&eacute;&iacute;&oacute;&uacute;&uuml;<br></body></html>");

    // The phrase is matched whatever its case, and the number must end with a period: hex after
    // "0x", otherwise decimal; anything else gives 0.
    EXPECT_EQ(TransportErrCode("no se pudo"), 0);
    // 0x80040217 does not fit in a signed 32-bit value, so the expected result is its wrapped,
    // negative form.
    EXPECT_EQ(TransportErrCode("The TRANSPORT ERROR CODE WAS 0x80040217. The server"),
              static_cast<int32_t>(0x80040217u));
    EXPECT_EQ(TransportErrCode("Transport error code was 0x80040217 sin punto"), 0);
    EXPECT_EQ(TransportErrCode("transport error code was 12."), 12);
}

// ---- The payslip mail ----

class CorreoLiqTest : public SendMailTest {
protected:
    // Sexo 1 chooses "Estimada" in the built-in text; 202503 is shown as "Marzo 2025".
    void SetUp() override {
        SendMailTest::SetUp();
        ctx_.empresa.Rut = 76123456;
        ctx_.empresa.RazonSoc = "Comercial Los Andes Ltda.";
        liq_.AnoMes = 202503;
        liq_.RUT = 12345678;
        liq_.Nombre = "Sra. María Soto";
        liq_.Sexo = 1;
        liq_.email = "maria@correo.cl";
        base_ = BaseDetalleLiq(ctx_, liq_);
    }
    void TearDown() override {
        std::error_code ec;
        // DetalleLiq and Planillas under the work folder are made by these tests, so they are
        // removed to keep one test's templates and files out of the next.
        fs::remove_all(QelEnv.WorkDir + "/DetalleLiq", ec);
        fs::remove_all(QelEnv.WorkDir + "/Planillas", ec);
        SendMailTest::TearDown();
    }
    PayrollContext ctx_;
    RegLiquidacion liq_;
    std::string base_;
};

TEST_F(CorreoLiqTest, TextoIncorporadoYPlantillas) {
    // The base path is WorkDir/DetalleLiq/<company RUT>/<AnoMes>_<worker RUT>, without an
    // extension.
    EXPECT_EQ(base_, QelEnv.WorkDir + "/DetalleLiq/76123456/202503_12345678");
    // With no detail extension the built-in text names only the payslip; ".pdf" adds "y el detalle
    // del cálculo.".
    EXPECT_EQ(TextoCorreoLiq(ctx_, liq_, base_, ""),
              "Estimada Sra. María Soto\r\n\r\nAdjunto encontrará su liquidación de sueldo de Marzo 2025.\r\n\r\n\r\n"
              "Atentamente,\r\n\r\nComercial Los Andes Ltda.\r\n");
    liq_.Sexo = 0;
    EXPECT_EQ(TextoCorreoLiq(ctx_, liq_, base_, ".pdf").substr(0, 9), "Estimado ");
    EXPECT_NE(TextoCorreoLiq(ctx_, liq_, base_, ".pdf").find("Marzo 2025 y el detalle del cálculo."), std::string::npos);

    // The common template, then the company's own; Windows-1252 is read too.
    fs::create_directories(QelEnv.WorkDir + "/Planillas/76123456");
    // The common template is stored in Windows-1252 and read back as UTF-8; placeholders match
    // case by case, so "<nombre>" stays as written while the RUTs come out with dots and a check
    // digit.
    WriteFileBytes(QelEnv.WorkDir + "/Planillas/CorreoLiq.txt",
                   Utf8ToCp1252("Hola <Nombre> (<Rut>), <nombre> de <Empresa> <RutEmpr> en <AnoMes>"));
    EXPECT_EQ(TextoCorreoLiq(ctx_, liq_, base_, ""),
              "Hola Sra. María Soto (12.345.678-5), <nombre> de Comercial Los Andes Ltda. 76.123.456-0 en Marzo 2025");
    // A company template takes the place of the common one; this one yields an empty text, and
    // EnviaLiqMail then returns -2 and says so in a box.
    WriteFileBytes(QelEnv.WorkDir + "/Planillas/76123456/CorreoLiq.txt", "123456789");
    EXPECT_EQ(TextoCorreoLiq(ctx_, liq_, base_, ""), "");
    Sink().Clear();
    EXPECT_EQ(EnviaLiqMail(ctx_, liq_, "/no/importa.pdf", false, Cuenta(25)), -2);
    EXPECT_EQ(Sink().Last(), "No se pudo generar el texto del correo.");
}

TEST_F(CorreoLiqTest, EnviaConDetalleYCopia) {
    SmtpStub stub(SmtpStub::Tls::StartTls);
    ASSERT_GT(stub.Puerto(), 0);
    fs::create_directories(QelEnv.WorkDir + "/DetalleLiq/76123456");
    WriteFileBytes(base_ + ".xlsx", "PK xlsx");
    WriteFileBytes(base_ + ".pdf", "%PDF detalle");
    // With both an .xlsx and a .pdf detail present, .pdf is the one chosen.
    EXPECT_EQ(ExtDetalleLiq(base_), ".pdf");  // the first of the list wins
    WriteFileBytes(dir_ / "liq.pdf", "%PDF liquidacion");

    liq_.email = "no-es-correo";
    // An address that is not a mail address gives -1 and nothing is sent.
    EXPECT_EQ(EnviaLiqMail(ctx_, liq_, (dir_ / "liq.pdf").string(), true, Cuenta(stub.Puerto())), -1);
    liq_.email = "maria@correo.cl";

    MailAccount sinCopia = Cuenta(stub.Puerto());
    sinCopia.Copy = false;
    ASSERT_EQ(EnviaLiqMail(ctx_, liq_, (dir_ / "liq.pdf").string(), true, sinCopia), 0) << Sink().Last();
    // The default account has Copy on, so this second mail carries a Cc to the sender while the
    // first has none.
    ASSERT_EQ(EnviaLiqMail(ctx_, liq_, (dir_ / "liq.pdf").string(), true, Cuenta(stub.Puerto())), 0) << Sink().Last();
    const auto r = stub.Recibidos();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Cabecera(r[0].data, "Cc"), "");
    EXPECT_EQ(r[0].rcpt, std::vector<std::string>{"<maria@correo.cl>"});
    EXPECT_EQ(Cabecera(r[1].data, "Cc"), "oficina@empresa.cl");
    EXPECT_EQ(DecodificaQ(Cabecera(r[1].data, "Subject")), "Liquidación de Sueldo - Mar 2025");
    EXPECT_NE(r[1].data.find("filename=\"liq.pdf\""), std::string::npos);
    // The chosen detail is attached under its base name; the .xlsx beside it is not attached.
    EXPECT_NE(r[1].data.find("filename=\"202503_12345678.pdf\""), std::string::npos);
    EXPECT_EQ(r[1].data.find("202503_12345678.xlsx"), std::string::npos);
    EXPECT_NE(DecodificaQp(r[1].data).find("Adjunto encontrará su liquidación de sueldo de Marzo 2025 y el detalle del "
                                           "cálculo."),
              std::string::npos);
}

}  // namespace
}  // namespace qsr
