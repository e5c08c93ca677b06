// SOAP requests to outside web services over HTTP(S).  The endpoint is
// always the caller's (from its settings); certificates are verified.
#pragma once

#include <string>

namespace qsr {

struct SoapOptions {
    long connectTimeoutMs = 15000;  // to reach the server
    long timeoutMs = 60000;         // for the whole exchange
};

// Posts the envelope to the endpoint with the headers "Content-Type:
// text/xml; charset=utf-8" and "SOAPAction: <action>" (exactly as given: a
// service that wants it quoted gets the quotes from the caller).  An envelope
// that is not well-formed XML goes as an empty body.  Returns the reply
// text, or "Error: <number> - <description>" when the request failed: the
// transfer's error code, or the HTTP status of a reply of 400 and above
// (with the SOAP fault's text when the reply carries one).  Never throws.
std::string SoapRequest(const std::string& endpoint, const std::string& action,
                        const std::string& envelope, const SoapOptions& options = {});

}  // namespace qsr
