/*
 * Holds one request's limits and busy state and leaves the transfer to HttpClient. _busy is true
 * from an accepted start until delivery or cancel().
 */
#include "platform/net/http_request.h"

#include <algorithm>
#include <cmath>

#include "platform/net/http_client.h"

HttpRequest::HttpRequest() : Node("HttpRequest") {}
HttpRequest::HttpRequest(std::string name) : Node(std::move(name)) {}
HttpRequest::~HttpRequest() { cancel(); }

void HttpRequest::set_timeout(double seconds) {
    // NaN and infinity keep the old value; 0 becomes 0.1.
    if (std::isfinite(seconds)) _timeout = std::clamp(seconds, 0.1, 600.0);
}

void HttpRequest::set_max_redirects(int count) { _max_redirects = std::clamp(count, 0, 50); }

void HttpRequest::set_body_size_limit(int64_t bytes) { _body_limit = std::max<int64_t>(0, bytes); }

int HttpRequest::request(const std::string& url) {
    if (_busy) return ERR_BUSY;
    int err = HttpClient::instance().start(*this, url);
    _busy = err == OK;
    return err;
}

void HttpRequest::cancel() {
    if (!_busy) return;
    HttpClient::instance().cancel(*this);
    _busy = false;
}

void HttpRequest::deliver(const HttpResponse& response) {
    // Cleared before the signal so that a receiver can call request() again at once.
    _busy = false;
    completed.emit(response);
}
