/*
 * Runs HTTPS downloads on one libcurl multi handle. start() checks the address, builds a Transfer
 * and hands its easy handle to curl; poll() lets curl move data, turns finished transfers into
 * responses through finish(), and delivers them last. A Transfer keeps a plain pointer to its
 * request, so a request must cancel before it is destroyed. The list of transfers has no lock, so
 * all calls belong on one thread.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"

namespace {
constexpr size_t MAX_URL_BYTES = 8192;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The scheme and host of an address, lower case; false when libcurl cannot read it.
bool split_url(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    // The host may fail after the scheme was read, so both strings are freed below either way;
    // curl_free accepts null. On failure the caller's scheme and host stay untouched.
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = lower(s);
        host = lower(h);
    }
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return ok;
}

// Expects lower case. One trailing dot is dropped first, so "a.invalid." matches like "a.invalid",
// while "notinvalid" does not, since the dot is part of the suffix compared.
bool is_invalid_host(const std::string& host) {
    std::string h = host;
    if (!h.empty() && h.back() == '.') h.pop_back();
    return h == "invalid" || (h.size() > 8 && h.compare(h.size() - 8, 8, ".invalid") == 0);
}
}  // namespace

// Curl holds raw pointers to this object and to its error buffer while the transfer runs. That is
// why _transfers stores unique_ptrs: the vector may grow, but a Transfer must not move.
struct HttpClient::Transfer {
    HttpRequest* owner = nullptr;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    int64_t limit = 0;
    bool over_limit = false;
    bool refused_host = false;  // finished at the next poll without touching the network
    double timeout = 0;
    char error[CURL_ERROR_SIZE] = {};

    static size_t on_data(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // Stops as soon as the body would pass the cap, whatever the headers promised.
        if (static_cast<int64_t>(t->body.size() + n) > t->limit) {
            // Returning fewer bytes than were given makes curl stop with CURLE_WRITE_ERROR; this
            // flag lets finish() tell the cap from other write failures. With a limit of 10 and 8
            // bytes stored, a chunk of 3 is refused whole.
            t->over_limit = true;
            return 0;
        }
        t->body.append(data, n);
        return n;
    }
};

HttpClient& HttpClient::instance() {
    // Never destroyed: requests may go away during static destruction and cancel themselves.
    static HttpClient* client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

// Returns OK once the transfer is listed, or an error code with nothing left behind. No answer is
// delivered from here, even for a refused host: that waits for poll().
int HttpClient::start(HttpRequest& owner, const std::string& url) {
    if (url.size() > MAX_URL_BYTES) return HttpRequest::ERR_INVALID_URL;
    std::string scheme, host;
    if (!split_url(url, scheme, host) || host.empty()) return HttpRequest::ERR_INVALID_URL;
    if (scheme != "https") return HttpRequest::ERR_NOT_HTTPS;
    if (!_multi) return HttpRequest::ERR_CANT_START;

    auto t = std::make_unique<Transfer>();
    t->owner = &owner;
    t->url = url;
    t->limit = owner.get_body_size_limit();
    t->timeout = owner.get_timeout();
    if (is_invalid_host(host)) {
        // A name that can never exist is refused before any lookup.
        t->refused_host = true;
        _transfers.push_back(std::move(t));
        return HttpRequest::OK;
    }
    CURL* e = curl_easy_init();
    if (!e) return HttpRequest::ERR_CANT_START;
    t->easy = e;
    // The request keeps its timeout at 0.1 s or more, so this is at least 100 ms; curl would read
    // 0 as no limit for the whole transfer.
    const long timeout_ms = static_cast<long>(t->timeout * 1000);
    // Following stays on even when no redirects are allowed, so that a redirect ends as an error
    // instead of a 3xx success. The file size option stops a body whose announced size is over the
    // limit, but curl treats 0 as no limit there and a server may announce nothing, so on_data()
    // counts the bytes as well.
    bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(owner.get_max_redirects())) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout_ms) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit)) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_data) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_USERAGENT, "Wendmoor/" WM_VERSION) == CURLE_OK;
    if (ok && !_test_ca_file.empty()) ok = curl_easy_setopt(e, CURLOPT_CAINFO, _test_ca_file.c_str()) == CURLE_OK;
    if (!ok || curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        return HttpRequest::ERR_CANT_START;
    }
    _transfers.push_back(std::move(t));
    return HttpRequest::OK;
}

// Finds the transfer by the request's address; a request with none is ignored. The easy handle
// goes before the Transfer, as curl still points into it.
void HttpClient::cancel(HttpRequest& owner) {
    auto it = std::find_if(_transfers.begin(), _transfers.end(), [&](const auto& t) { return t->owner == &owner; });
    if (it == _transfers.end()) return;
    if (CURL* e = (*it)->easy) {
        // Quick exit: a lookup still running on curl's resolver thread is left behind, not waited for.
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), e);
        curl_easy_cleanup(e);
    }
    _transfers.erase(it);
}

HttpResponse HttpClient::finish(Transfer& t, int code) {
    HttpResponse r;
    // A refused host has no easy handle, so this must return before curl is asked anything.
    if (t.refused_host) {
        r.result = HttpResult::CantResolve;
        r.final_url = t.url;
        r.error = "The host of " + t.url + " is reserved as invalid and is never looked up.";
        return r;
    }
    long status = 0;
    char* effective = nullptr;
    // Both values come from the easy handle, so finish() must run before it is cleaned up. Status
    // stays 0 when no answer came.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
    r.status_code = static_cast<int>(status);
    r.final_url = effective ? effective : t.url;
    std::string scheme;
    split_url(r.final_url, scheme, r.final_host);
    const std::string detail = t.error[0] ? std::string(": ") + t.error : std::string(".");
    switch (static_cast<CURLcode>(code)) {
    case CURLE_OK:
        r.result = HttpResult::Success;
        // The body is handed over on success alone; a partial body from a failed transfer is
        // dropped.
        r.body = std::move(t.body);
        return r;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        r.result = HttpResult::CantResolve;
        r.error = "The host could not be found" + detail;
        break;
    case CURLE_COULDNT_CONNECT:
        r.result = HttpResult::CantConnect;
        r.error = "The server could not be reached" + detail;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        r.result = HttpResult::Timeout;
        r.error = format_text("The request took longer than %g s and was given up.", t.timeout);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        r.result = HttpResult::TlsFailed;
        r.error = "The secure connection could not be trusted" + detail;
        break;
    case CURLE_FILESIZE_EXCEEDED:
        r.result = HttpResult::BodyTooLarge;
        r.error = format_text("The answer is larger than %lld bytes.", static_cast<long long>(t.limit));
        break;
    case CURLE_WRITE_ERROR:
        r.result = t.over_limit ? HttpResult::BodyTooLarge : HttpResult::Failed;
        r.error = t.over_limit ? format_text("The answer is larger than %lld bytes.", static_cast<long long>(t.limit))
                               : "The answer could not be stored" + detail;
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        r.result = HttpResult::TooManyRedirects;
        r.error = "The request was redirected more often than allowed.";
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The first address is always https, so this is a redirect elsewhere.
        r.result = HttpResult::RedirectRefused;
        r.error = "The request was redirected to an address that is not https.";
        break;
    case CURLE_GOT_NOTHING:
        r.result = HttpResult::NoResponse;
        r.error = "The server closed the connection without answering.";
        break;
    default:
        r.result = HttpResult::Failed;
        r.error = std::string("The request failed (") + curl_easy_strerror(static_cast<CURLcode>(code)) + ")" + detail;
        break;
    }
    return r;
}

void HttpClient::poll() {
    // This also covers a multi handle that could not be made, since start() then adds no
    // transfers.
    if (_transfers.empty()) return;
    CURLM* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Answers are gathered here and delivered once _transfers is no longer being walked, because a
    // receiver that calls start() or cancel() changes that list.
    std::vector<std::pair<Handle<HttpRequest>, HttpResponse>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Must come before the handle is removed: finish() still reads from it, and removal makes
        // msg invalid.
        done.emplace_back(Handle<HttpRequest>(t->owner), finish(*t, msg->data.result));
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        // A null owner marks the transfer for the erase below.
        t->owner = nullptr;
    }
    for (auto& t : _transfers)
        if (t->refused_host && t->owner) {
            done.emplace_back(Handle<HttpRequest>(t->owner), finish(*t, 0));
            t->owner = nullptr;
        }
    _transfers.erase(std::remove_if(_transfers.begin(), _transfers.end(), [](const auto& t) { return !t->owner; }),
                     _transfers.end());
    // Receivers may start, cancel or free requests.
    for (auto& [owner, response] : done)
        if (HttpRequest* r = owner.get()) r->deliver(response);
}
