// SOAP requests against a stub HTTP server on 127.0.0.1 started by the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "common/Soap.h"

using namespace qsr;

namespace {

// Answers every connection with one canned reply and records the last request.
class StubServer {
public:
    // Binding port 0 lets the system choose a free loopback port, which getsockname reads back.
    // The server thread is started last, once fd_ and port_ are set, so Url() is usable as soon as
    // construction returns.
    StubServer(int status, std::string contentType, std::string body, int delayMs = 0)
        : status_(status), contentType_(std::move(contentType)), body_(std::move(body)), delayMs_(delayMs) {
        // A proxy set in the environment must not carry loopback requests away.
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 4);
        thread_ = std::thread([this] { Run(); });
    }
    // Setting stop_ ends both the accept loop, which rechecks it every 50 ms, and any reply delay.
    // The thread is joined before the listening socket is closed so it never polls a closed
    // descriptor.
    ~StubServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string Url(const std::string& path = "/ws/Indicadores.asmx") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request is written by the server thread, so it is read under the same mutex.
    std::string Request() {
        std::lock_guard<std::mutex> lock(mutex_);
        return request_;
    }
    // The body of the last request (after the blank line).
    std::string RequestBody() {
        const std::string r = Request();
        const auto p = r.find("\r\n\r\n");
        // Returns an empty string when no header end was received.
        return p == std::string::npos ? std::string() : r.substr(p + 4);
    }

private:
    // Connections are served one at a time; a connection arriving during a reply waits in the
    // listen backlog until the next poll.
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Serve(c);
            close(c);
        }
    }
    // Reads until the header and as many body bytes as its Content-Length announces have arrived;
    // need stays npos until the blank line is seen. Reading also stops after 2 s without data or
    // when the client closes, so a short or broken request is still recorded and answered.
    void Serve(int c) {
        std::string in;
        char buf[4096];
        std::size_t need = std::string::npos;
        while (need == std::string::npos || in.size() < need) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
            const auto head = in.find("\r\n\r\n");
            if (head != std::string::npos && need == std::string::npos) {
                std::size_t length = 0;
                const auto cl = in.find("Content-Length: ");
                // Only a header spelled exactly "Content-Length: " before the blank line counts,
                // and stoul stops at the CR. With the header ending at 120 and a length of 300,
                // need is 120 + 4 + 300 = 424 bytes.
                if (cl != std::string::npos && cl < head) length = std::stoul(in.substr(cl + 16));
                need = head + 4 + length;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The request is stored before the delay, so a test can inspect it even when the
            // client has already given up.
            request_ = in;
        }
        // The delay is slept in 10 ms steps that recheck stop_, so the 20 s delay in the timeout
        // test ends as soon as the server is destroyed.
        for (int waited = 0; waited < delayMs_ && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Content-Length and Connection: close both tell the client where the reply ends.
        const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Stub\r\nContent-Type: " +
                                  contentType_ + "\r\nContent-Length: " + std::to_string(body_.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body_;
        // MSG_NOSIGNAL turns a write to a client that already hung up, as in the timeout test,
        // into an error return instead of a SIGPIPE that would end the test process.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int status_;
    std::string contentType_;
    std::string body_;
    int delayMs_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards request_ only.
    std::mutex mutex_;
    std::string request_;
};

// A well-formed envelope, so the tests can expect it to reach the server byte for byte.
const std::string kEnvelope =
    R"(<?xml version="1.0" encoding="utf-8"?>)"
    R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
    R"(<ValorUF xmlns="http://tempuri.org/"><fecha>2024-03-01</fecha></ValorUF></soap:Body></soap:Envelope>)";

}  // namespace

TEST(Soap, PostsTheEnvelopeAndReturnsTheReply) {
    const std::string reply =
        "<soap:Envelope><soap:Body><ValorUFResult>36.789,12 Señal</ValorUFResult></soap:Body></soap:Envelope>";
    StubServer server(200, "text/xml; charset=utf-8", reply);
    EXPECT_EQ(SoapRequest(server.Url(), "\"http://tempuri.org/ValorUF\"", kEnvelope), reply);
    const std::string req = server.Request();
    // rfind with position 0 checks that the text starts with the given prefix.
    EXPECT_EQ(req.rfind("POST /ws/Indicadores.asmx HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(req.find("\r\nContent-Type: text/xml; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(req.find("\r\nSOAPAction: \"http://tempuri.org/ValorUF\"\r\n"), std::string::npos);
    EXPECT_EQ(server.RequestBody(), kEnvelope);
}

TEST(Soap, ReplyInLatin1IsDecoded) {
    StubServer server(200, "text/xml; charset=ISO-8859-1", "<r>Se\xF1or</r>");
    // The reply is declared ISO-8859-1 and must come back converted; an empty SOAPAction still
    // sends the header, with no value.
    EXPECT_EQ(SoapRequest(server.Url(), "", kEnvelope), "<r>Señor</r>");
    EXPECT_NE(server.Request().find("\r\nSOAPAction:\r\n"), std::string::npos);
}

TEST(Soap, MalformedEnvelopeGoesAsAnEmptyBody) {
    StubServer server(200, "text/xml", "<ok/>");
    // The envelope is not well-formed XML, so nothing of it is sent: the body is empty and the
    // request announces zero length, yet the reply is still returned.
    EXPECT_EQ(SoapRequest(server.Url(), "a", "<soap:Envelope><unclosed></soap:Envelope>"), "<ok/>");
    EXPECT_EQ(server.RequestBody(), "");
    EXPECT_NE(server.Request().find("Content-Length: 0\r\n"), std::string::npos);
}

TEST(Soap, FailuresAreErrorTexts) {
    {
        const std::string fault =
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Fecha fuera de rango</faultstring>"
            "</soap:Fault></soap:Body></soap:Envelope>";
        StubServer server(500, "text/xml; charset=utf-8", fault);
        // A failure comes back as text: "Error: ", a code, " - " and a message. For an HTTP error
        // whose body is a SOAP fault, the message carries the faultstring.
        EXPECT_EQ(SoapRequest(server.Url(), "a", kEnvelope), "Error: 500 - HTTP 500: Fecha fuera de rango");
    }
    {
        StubServer server(404, "text/html", "<html>Not found</html>");
        EXPECT_EQ(SoapRequest(server.Url(), "a", kEnvelope), "Error: 404 - HTTP 404");
    }
    {
        // The stub gives up its late answer when it goes.
        StubServer server(200, "text/xml", "<late/>", 20000);
        SoapOptions quick;
        quick.timeoutMs = 300;
        const auto t0 = std::chrono::steady_clock::now();
        const std::string r = SoapRequest(server.Url(), "a", kEnvelope, quick);
        EXPECT_EQ(r.rfind("Error: 28 - ", 0), 0u) << r;  // operation timed out
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // well under the answer's 20 s
    }
    // Nobody listening on the port any more.
    std::string closedUrl;
    { StubServer gone(200, "text/xml", ""); closedUrl = gone.Url(); }
    // The server has been destroyed, so the URL points at a port nobody listens on.
    EXPECT_EQ(SoapRequest(closedUrl, "a", kEnvelope).rfind("Error: 7 - ", 0), 0u);
    // Only web addresses are requested.
    EXPECT_EQ(SoapRequest("file:///etc/passwd", "a", kEnvelope).rfind("Error: 1 - ", 0), 0u);
}
