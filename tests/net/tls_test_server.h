#pragma once
// A small HTTPS server for tests: OpenSSL on 127.0.0.1 at a free port, one thread per
// connection, each path answered as scripted (status, redirect, slow body, stall, size).
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/test_certificates.h"

struct ScriptedReply {
    int status = 200;
    std::string body;
    int64_t filler_bytes = -1;     // instead of `body`: this many bytes of filler
    bool announce_length = true;   // send Content-Length
    std::string location;          // a Location header, for redirects
    int chunk_bytes = 0;           // send the body in pieces this large...
    int chunk_delay_ms = 0;        // ...with this pause after each
    bool stall = false;            // answer nothing, until the client leaves
};

class TlsTestServer {
public:
    explicit TlsTestServer(const ServerIdentity& identity);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    bool start();
    int port() const { return _port; }
    std::string url(const std::string& path) const;
    void script(const std::string& path, ScriptedReply reply);

    // How often a path was asked for, and for its last answer: body bytes written and whether
    // the client left before all of it was sent.
    int hits(const std::string& path) const;
    int64_t body_bytes_sent(const std::string& path) const;
    bool client_left_early(const std::string& path) const;

private:
    void accept_loop();
    void handle(int fd);
    struct Record {
        int hits = 0;
        int64_t sent = 0;
        bool left_early = false;
    };

    ServerIdentity _identity;
    void* _ctx = nullptr;
    int _listen_fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _acceptor;
    std::vector<std::thread> _connections;
    mutable std::mutex _mutex;
    std::map<std::string, ScriptedReply> _scripts;
    std::map<std::string, Record> _records;
};
