#pragma once
// A release channel served over HTTPS from 127.0.0.1 for the update check's tests: the test
// certificate authority is made once per process and trusted through the HTTP client's test
// setting only; the channel's two addresses name this server, on the shipped paths.
#include <filesystem>
#include <memory>
#include <string>

#include "app/scripts/services/app_release_channel.h"
#include "tests/net/tls_test_server.h"

class UpdateServer {
public:
    static constexpr const char* METADATA_PATH = "/storage/v1/object/public/apps/wendmoor/Wendmoor-version.json";
    static constexpr const char* APK_PREFIX_PATH = "/storage/v1/object/public/apps/wendmoor/Wendmoor-v";
    static constexpr const char* DIGEST = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

    // The process's certificates, made on first use (null when OpenSSL could not make them).
    static const TestCertificates* certificates();

    UpdateServer();
    bool started() const { return _started; }
    TlsTestServer& server() { return *_server; }

    std::string metadata_url() const { return _server->url(METADATA_PATH); }
    std::string apk_url(const std::string& version) const { return _server->url(APK_PREFIX_PATH) + version + ".apk"; }
    std::shared_ptr<AppReleaseChannel> channel() const;
    // A valid document naming the version, its notes and this channel's download of it.
    std::string document(const std::string& version, const std::string& notes = "") const;
    // The channel as a release channel record file (for --release-channel).
    std::filesystem::path write_channel_record(const std::filesystem::path& dir) const;

private:
    std::unique_ptr<TlsTestServer> _server;
    bool _started = false;
};
