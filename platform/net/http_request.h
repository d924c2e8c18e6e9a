#pragma once
// One HTTPS GET at a time, as a node: a time limit, a redirect limit, a body cap and
// cancellation. The answer arrives through `completed` on the main loop, from HttpClient::poll,
// never inside request(). Certificates are always verified. Leaving the tree cancels.
#include <cstdint>
#include <string>

#include "platform/net/http_response.h"
#include "platform/scene/node.h"

class HttpRequest : public Node {
public:
    // Answers of request().
    static constexpr int OK = 0;
    static constexpr int ERR_BUSY = 1;         // a request is already out
    static constexpr int ERR_INVALID_URL = 2;
    static constexpr int ERR_NOT_HTTPS = 3;    // only https:// is ever fetched
    static constexpr int ERR_CANT_START = 4;

    static constexpr double DEFAULT_TIMEOUT = 8.0;
    static constexpr int DEFAULT_MAX_REDIRECTS = 0;
    static constexpr int64_t DEFAULT_BODY_LIMIT = 1 << 20;

    HttpRequest();
    explicit HttpRequest(std::string name);
    ~HttpRequest() override;

    const char* kind() const override { return "HttpRequest"; }

    // Seconds for the whole transfer, 0.1 .. 600.
    void set_timeout(double seconds);
    double get_timeout() const { return _timeout; }
    // 0 follows none: a redirect then ends as TooManyRedirects.
    void set_max_redirects(int count);
    int get_max_redirects() const { return _max_redirects; }
    // The largest body accepted, in bytes; one byte more aborts the transfer.
    void set_body_size_limit(int64_t bytes);
    int64_t get_body_size_limit() const { return _body_limit; }

    int request(const std::string& url);
    // Drops the request at once; it reports nothing.
    void cancel();
    bool is_busy() const { return _busy; }

    Signal<const HttpResponse&> completed;

protected:
    void _exit_tree() override { cancel(); }

private:
    friend class HttpClient;
    void deliver(const HttpResponse& response);

    double _timeout = DEFAULT_TIMEOUT;
    int _max_redirects = DEFAULT_MAX_REDIRECTS;
    int64_t _body_limit = DEFAULT_BODY_LIMIT;
    bool _busy = false;
};
