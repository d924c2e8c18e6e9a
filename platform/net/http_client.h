#pragma once
// The one libcurl multi handle every HttpRequest runs on, polled once per frame on the main loop:
// transfers advance without threads of ours and answers are delivered there, with no locks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class HttpRequest;
struct HttpResponse;

class HttpClient {
public:
    static HttpClient& instance();

    // Once per frame: moves transfers on and delivers the finished ones.
    void poll();
    int active_count() const { return static_cast<int>(_transfers.size()); }

    // Tests only: also trust this certificate authority (a PEM file). Verification stays on.
    void set_test_ca_file(const std::filesystem::path& file) { _test_ca_file = file; }

    // For HttpRequest.
    int start(HttpRequest& owner, const std::string& url);
    void cancel(HttpRequest& owner);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    struct Transfer;
    HttpResponse finish(Transfer& t, int curl_code);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    std::filesystem::path _test_ca_file;
};
