/*
 * Runs a local TLS server as a release channel and builds the documents and records that point to
 * it. All instances share one set of certificates per process. If these can't be made, no server
 * object exists and started() stays false, so check it before asking for the server, an address or
 * a channel.
 */
#include "tests/app/update_server.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/json.h"
#include "platform/net/http_client.h"
#include "tests/support/test_paths.h"

const TestCertificates* UpdateServer::certificates() {
    static TempDir* dir = nullptr;
    static TestCertificates* certs = nullptr;
    // Set before the attempt, so a failure is remembered and not retried.
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Proxy settings could send requests for the local server elsewhere.
        for (const char* var : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(var);
        // Never deleted, so the certificate files outlast every test.
        dir = new TempDir();
        auto made = std::make_unique<TestCertificates>();
        if (made->make(dir->path())) {
            certs = made.release();
            HttpClient::instance().set_test_ca_file(certs->trusted_ca_file);
        }
    }
    return certs;
}

UpdateServer::UpdateServer() {
    const TestCertificates* certs = certificates();
    if (!certs) return;
    _server = std::make_unique<TlsTestServer>(certs->trusted);
    _started = _server->start();
}

std::shared_ptr<AppReleaseChannel> UpdateServer::channel() const {
    auto c = std::make_shared<AppReleaseChannel>();
    c->metadata_url = metadata_url();
    c->apk_url_prefix = _server->url(APK_PREFIX_PATH);
    return c;
}

std::string UpdateServer::document(const std::string& version, const std::string& notes) const {
    Value doc = Value::object();
    doc["version"] = version;
    doc["apkUrl"] = apk_url(version);
    doc["releaseNotes"] = notes;
    doc["sha256"] = DIGEST;
    return dump_json(doc);
}

std::filesystem::path UpdateServer::write_channel_record(const std::filesystem::path& dir) const {
    Value record = Value::object();
    record["type"] = RELEASE_CHANNEL_RECORD_TYPE;
    record["metadata_url"] = metadata_url();
    record["apk_url_prefix"] = _server->url(APK_PREFIX_PATH);
    record["apk_url_suffix"] = ".apk";
    record["distribution"] = "direct";
    const auto file = dir / "release_channel.json";
    std::ofstream(file) << dump_json(record);
    return file;
}
