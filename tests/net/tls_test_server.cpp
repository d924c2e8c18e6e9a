/*
 * Serves scripted HTTP replies over TLS on the loopback address and records what each path
 * received. `start` loads the identity, opens a port and launches an accept thread, which gives
 * every connection a thread of its own running `handle`. Scripts, records and the list of
 * connection threads are shared between threads under `_mutex`, while `_stop` tells the loops to
 * finish. Tests script a path before requesting it and read its record afterwards.
 */
#include "tests/net/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <chrono>
#include <csignal>

namespace {
SSL_CTX* as_ctx(void* p) { return static_cast<SSL_CTX*>(p); }

const char* reason_of(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Waits for the client to speak or leave; true when it has left.
bool client_gone(SSL* ssl, int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    // A timeout counts as still connected. The wait also serves as the delay between chunks.
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char c;
    // A byte the client does send is thrown away, which costs nothing because a connection carries
    // a single request.
    return SSL_read(ssl, &c, 1) <= 0;
}
}  // namespace

TlsTestServer::TlsTestServer(const ServerIdentity& identity) : _identity(identity) {}

TlsTestServer::~TlsTestServer() {
    // The order matters. The accept thread ends first because it adds to `_connections`, then the
    // handlers end, and the TLS context they use is freed last. `_mutex` is not held here, since a
    // handler may need it to finish.
    _stop = true;
    if (_acceptor.joinable()) _acceptor.join();
    for (auto& t : _connections) t.join();
    if (_listen_fd >= 0) close(_listen_fd);
    if (_ctx) SSL_CTX_free(as_ctx(_ctx));
}

bool TlsTestServer::start() {
    // A client hanging up mid-write must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return false;
    // Stored at once, so the destructor frees it even if a later step fails.
    _ctx = ctx;
    BIO* cert_bio = BIO_new_mem_buf(_identity.certificate_pem.data(), static_cast<int>(_identity.certificate_pem.size()));
    BIO* key_bio = BIO_new_mem_buf(_identity.key_pem.data(), static_cast<int>(_identity.key_pem.size()));
    X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    // The context holds its own references, so these are released on success and failure alike,
    // and freeing null does nothing.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) return false;

    _listen_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (_listen_fd < 0) return false;
    int one = 1;
    setsockopt(_listen_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which `getsockname` reads back below. Until then
    // `url` has no real port to give.
    addr.sin_port = 0;
    if (bind(_listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_listen_fd, 16) != 0) return false;
    socklen_t len = sizeof addr;
    getsockname(_listen_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, when the socket is listening and the port is known.
    _acceptor = std::thread([this] { accept_loop(); });
    return true;
}

std::string TlsTestServer::url(const std::string& path) const {
    // The host is written as a number to match the IP entry in the test certificates.
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

void TlsTestServer::script(const std::string& path, ScriptedReply reply) {
    std::lock_guard lock(_mutex);
    _scripts[path] = std::move(reply);
}

int TlsTestServer::hits(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _records.find(path);
    // A path that was never requested reads as zero hits, and the lookup adds no record for it.
    return it == _records.end() ? 0 : it->second.hits;
}

int64_t TlsTestServer::body_bytes_sent(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _records.find(path);
    return it == _records.end() ? 0 : it->second.sent;
}

bool TlsTestServer::client_left_early(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _records.find(path);
    return it != _records.end() && it->second.left_early;
}

void TlsTestServer::accept_loop() {
    while (!_stop) {
        pollfd p{_listen_fd, POLLIN, 0};
        // A short poll in place of a blocking `accept` lets the loop see `_stop` within about 20
        // ms.
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept(_listen_fd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(_mutex);
        _connections.emplace_back([this, fd] { handle(fd); });
    }
}

void TlsTestServer::handle(int fd) {
    // A silent client can block a read or write for 5 s at most, so joining this thread in the
    // destructor ends too.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(as_ctx(_ctx));
    SSL_set_fd(ssl, fd);
    auto done = [&] {
        SSL_shutdown(ssl);
        SSL_free(ssl);
        close(fd);
    };
    if (SSL_accept(ssl) != 1) {  // an untrusting client hangs up here
        // There is no session to shut down, so `done` is bypassed. Nothing has been recorded
        // either, which leaves the hit count at zero.
        SSL_free(ssl);
        close(fd);
        return;
    }
    std::string head;
    char buf[4096];
    // The head may arrive in several reads, so they are joined until the blank line; the size
    // limit stops a head that never ends.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return done();
        head.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    auto sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    // For "GET /meta.json HTTP/1.1" the spaces are at 3 and 14, so 10 characters are taken from
    // position 4. A line without two spaces counts as "/".
    std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "/" : head.substr(sp1 + 1, sp2 - sp1 - 1);
    ScriptedReply reply;
    {
        std::lock_guard lock(_mutex);
        auto it = _scripts.find(path);
        // The script is copied under the lock, so the reply can be sent without holding it, and a
        // new script affects later requests only.
        if (it != _scripts.end()) reply = it->second;
        else reply = ScriptedReply{404, "no such page"};
        _records[path].hits++;
        // Hits add up over requests, while the other two values describe the latest one.
        _records[path].sent = 0;
        _records[path].left_early = false;
    }
    if (reply.stall) {
        // Nothing is sent; the thread checks every 20 ms whether the client has left or the server
        // is stopping.
        while (!_stop && !client_gone(ssl, fd, 20)) {
        }
        std::lock_guard lock(_mutex);
        _records[path].left_early = true;
        return done();
    }
    // A filler size of zero or more replaces the body, so 0 sends an empty one.
    std::string body = reply.filler_bytes >= 0 ? std::string(static_cast<size_t>(reply.filler_bytes), 'x') : reply.body;
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason_of(reply.status) + "\r\n";
    if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
    // Without a length the client learns where the body ends from the connection closing.
    if (reply.announce_length) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (SSL_write(ssl, response.data(), static_cast<int>(response.size())) <= 0) return done();
    // With no chunk size the body goes out in one write. With 7000, a body of 50000 takes seven
    // full chunks and a last one of 1000.
    size_t chunk = reply.chunk_bytes > 0 ? static_cast<size_t>(reply.chunk_bytes) : std::max<size_t>(body.size(), 1);
    for (size_t at = 0; at < body.size() && !_stop; at += chunk) {
        size_t n = std::min(chunk, body.size() - at);
        bool ok = SSL_write(ssl, body.data() + at, static_cast<int>(n)) > 0;
        {
            std::lock_guard lock(_mutex);
            // Counts bytes handed to the connection, which may be more than the client has read.
            if (ok) _records[path].sent += static_cast<int64_t>(n);
            else _records[path].left_early = true;
        }
        if (!ok) return done();
        if (reply.chunk_delay_ms > 0 && client_gone(ssl, fd, reply.chunk_delay_ms)) {
            std::lock_guard lock(_mutex);
            // Leaving after the last chunk is a normal end: at 400000 of 400000 bytes this stays
            // false, while at 53248 it is true and the sending stops.
            _records[path].left_early = at + n < body.size();
            if (_records[path].left_early) return done();
        }
    }
    done();
}
