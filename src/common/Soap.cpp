// SOAP over libcurl, with pugixml for the envelope check and the fault text.
#include "common/Soap.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <mutex>

#include "platform/Cp1252.h"

namespace qsr {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The envelope as it goes out: the text itself when it is one well-formed
// document, else nothing.
std::string RequestBody(const std::string& envelope) {
    pugi::xml_document doc;
    const auto r = doc.load_buffer(envelope.data(), envelope.size(),
                                   pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!r) return std::string();
    int roots = 0;
    for (const auto& n : doc.children())
        if (n.type() == pugi::node_element) ++roots;
    return roots == 1 ? envelope : std::string();
}

// The reply's bytes as text: Latin-1 when the server says so, else UTF-8
// (bytes that are not UTF-8 are read as Windows-1252).
std::string ReplyText(const std::string& body, const char* contentType) {
    std::string type = contentType ? contentType : "";
    for (char& c : type)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool latin = type.find("charset=iso-8859-1") != std::string::npos ||
                       type.find("charset=windows-1252") != std::string::npos ||
                       type.find("charset=latin1") != std::string::npos;
    return latin ? Cp1252ToUtf8(body) : DecodeTextBytes(body);
}

// The text of a SOAP 1.1 or 1.2 fault in the reply, empty when none.
std::string FaultText(const std::string& reply) {
    pugi::xml_document doc;
    if (!doc.load_buffer(reply.data(), reply.size())) return std::string();
    auto localName = [](const char* name) {
        const char* colon = std::strrchr(name, ':');
        return std::string(colon ? colon + 1 : name);
    };
    const pugi::xml_node fault = doc.find_node([&](pugi::xml_node n) {
        const std::string l = localName(n.name());
        return n.type() == pugi::node_element && (l == "faultstring" || l == "Reason");
    });
    if (!fault) return std::string();
    if (localName(fault.name()) == "faultstring") return fault.child_value();
    for (const auto& t : fault.children())
        if (localName(t.name()) == "Text") return t.child_value();
    return std::string();
}

std::string ErrorText(long number, const std::string& description) {
    return "Error: " + std::to_string(number) + " - " + description;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::string SoapRequest(const std::string& endpoint, const std::string& action,
                        const std::string& envelope, const SoapOptions& options) {
    try {
        GlobalInit();
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (!curl) return ErrorText(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        CURL* h = curl.get();

        const std::string body = RequestBody(envelope);
        curl_slist* list = nullptr;
        list = curl_slist_append(list, "Content-Type: text/xml; charset=utf-8");
        // "Name;" sends a header with an empty value, "Name:" would drop it.
        list = curl_slist_append(list, action.empty() ? "SOAPAction;" : ("SOAPAction: " + action).c_str());
        // No "Expect: 100-continue" round trip before larger envelopes.
        list = curl_slist_append(list, "Expect:");
        std::unique_ptr<curl_slist, SlistDeleter> headers(list);

        std::string reply;
        char errbuf[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(h, CURLOPT_URL, endpoint.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.timeoutMs);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);

        const CURLcode rc = curl_easy_perform(h);
        if (rc != CURLE_OK)
            return ErrorText(rc, errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc)));

        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        char* contentType = nullptr;
        curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
        const std::string text = ReplyText(reply, contentType);
        // A server error is a failure even when it sends a page or a fault
        // along; the fault's own words go with the number.
        if (status >= 400) {
            const std::string fault = FaultText(text);
            return ErrorText(status, "HTTP " + std::to_string(status) + (fault.empty() ? "" : ": " + fault));
        }
        return text;
    } catch (const std::exception& e) {
        return ErrorText(51, e.what());
    }
}

}  // namespace qsr
