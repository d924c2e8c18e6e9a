/*
 * Makes two separate certificate chains with OpenSSL, each a self-signed authority that signs one
 * server certificate for the loopback address. `make_chain` creates the keys, has `make_cert`
 * build and sign both certificates, and stores the server's pair as PEM text. Only the trusted
 * authority is written to disk, where a client can load it; the other one is discarded, so its
 * server certificate cannot be verified.
 */
#include "tests/net/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key make_key() { return Key(EVP_EC_gen("P-256"), &EVP_PKEY_free); }

bool add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The "hash" value is computed from the certificate's public key and "keyid" is copied from
    // the issuer, so both must be reachable through this context.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // `X509_add_ext` stores a copy, so this one is freed whether or not adding worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// Signed by `issuer` with `issuer_key`, or self-signed when issuer is null.
Cert make_cert(EVP_PKEY* key, const char* common_name, bool is_ca, X509* issuer, EVP_PKEY* issuer_key, long serial) {
    Cert cert(X509_new(), &X509_free);
    if (!cert) return cert;
    X509* c = cert.get();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    // A self-signed certificate is its own issuer, which is why its subject is filled in before
    // this point.
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    // The authority needs a subject key identifier, since the server certificate's "keyid" is
    // taken from it. The server certificate lists the address as an IP entry because clients match
    // a numeric host against those.
    bool ok = is_ca ? add_extension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                          add_extension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                          add_extension(c, signer, NID_subject_key_identifier, "hash")
                    : add_extension(c, signer, NID_basic_constraints, "CA:FALSE") &&
                          add_extension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                          add_extension(c, signer, NID_ext_key_usage, "serverAuth") &&
                          add_extension(c, signer, NID_authority_key_identifier, "keyid");
    // Signing comes last, as the signature covers all fields and extensions. On failure the caller
    // gets a null certificate.
    if (!ok || X509_sign(c, issuer_key ? issuer_key : key, EVP_sha256()) == 0) cert.reset();
    return cert;
}

std::string pem_of(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}

std::string pem_of(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and can be read back without a
    // password.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<size_t>(n));
    BIO_free(bio);
    return out;
}

// The server certificate takes the next serial, such as 101 after 100, so that the two differ
// under one issuer. The outputs are written after the last check, so a failed call leaves them as
// they were. The authority's key is gone on return, and nothing more can be signed with it.
bool make_chain(const char* ca_name, long serial, Cert& ca_out, ServerIdentity& server) {
    Key ca_key = make_key(), server_key = make_key();
    if (!ca_key || !server_key) return false;
    Cert ca = make_cert(ca_key.get(), ca_name, true, nullptr, nullptr, serial);
    if (!ca) return false;
    Cert leaf = make_cert(server_key.get(), "127.0.0.1", false, ca.get(), ca_key.get(), serial + 1);
    if (!leaf) return false;
    server.certificate_pem = pem_of(leaf.get());
    server.key_pem = pem_of(server_key.get());
    ca_out = std::move(ca);
    return true;
}
}  // namespace

bool TestCertificates::make(const std::filesystem::path& dir) {
    Cert trusted_ca(nullptr, &X509_free), stranger_ca(nullptr, &X509_free);
    if (!make_chain("Wendmoor Test Authority", 100, trusted_ca, trusted)) return false;
    if (!make_chain("Somebody Else", 200, stranger_ca, stranger)) return false;
    trusted_ca_file = dir / "test-ca.pem";
    // The temporary stream closes at the end of this statement, so the text is on file before its
    // size is read.
    std::ofstream(trusted_ca_file) << pem_of(trusted_ca.get());
    return std::filesystem::file_size(trusted_ca_file) > 0;
}
