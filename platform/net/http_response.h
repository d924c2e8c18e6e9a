#pragma once
// The outcome of one HTTPS request, delivered on the main loop.
#include <string>

enum class HttpResult {
    Success = 0,           // an answer came; look at status_code (a 404 is a success here)
    CantResolve = 1,       // no such host, or a host under .invalid (refused before any lookup)
    CantConnect = 2,
    TlsFailed = 3,         // handshake failed or the certificate is not trusted
    Timeout = 4,
    BodyTooLarge = 5,      // the body went past the cap; the transfer was cut off
    RedirectRefused = 6,   // a redirect to anything but https
    TooManyRedirects = 7,
    NoResponse = 8,        // the server closed without answering
    Failed = 9,            // any other failure
};

struct HttpResponse {
    HttpResult result = HttpResult::Failed;
    int status_code = 0;    // the final answer's HTTP status, 0 when none came
    std::string body;       // empty unless result is Success
    std::string final_url;  // after redirects
    std::string final_host;
    std::string error;      // a sentence naming the cause when result is not Success

    // A success with a 2xx status.
    bool ok() const { return result == HttpResult::Success && status_code >= 200 && status_code < 300; }
};
