#pragma once
// A certificate authority and server certificates for 127.0.0.1, made at test time with OpenSSL
// into a folder: one chain the tests trust, one signed by a stranger.
#include <filesystem>
#include <string>

struct ServerIdentity {
    std::string certificate_pem;
    std::string key_pem;
};

struct TestCertificates {
    std::filesystem::path trusted_ca_file;  // hand this to HttpClient::set_test_ca_file
    ServerIdentity trusted;                 // signed by the trusted authority
    ServerIdentity stranger;                // signed by an authority nobody trusts

    // Makes everything under `dir`; throws nothing, answers false on failure.
    bool make(const std::filesystem::path& dir);
};
