/*
 * Generates fresh P-256 key pairs in memory and wraps each public key in an X.509 version 3
 * certificate: two self-signed roots and one leaf signed by the first root. The constructor builds
 * them in dependency order, because the leaf takes its issuer name, key identifier and signature
 * from the first root. The TLS context is made on first use and kept until destruction. A client
 * that loads the first root's file can verify the leaf, while one that loads the other root
 * cannot.
 */
#pragma once
// Certificates made at run time for TLS tests: a test authority, a server
// certificate it signs for the name "localhost" (no IP address), and a
// server context that presents it. The authority's PEM file goes into a
// folder the test owns, for the client to trust; a second, unrelated
// authority stands for "not trusted".
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

class TestCertificates
{
public:
    TestCertificates()
    {
        authorityKey = makeKey();
        // A null issuer together with the certificate's own key as signing key makes it
        // self-signed.
        authority = makeCertificate("ToneWright Test Authority", authorityKey, nullptr, authorityKey, true);
        serverKey = makeKey();
        server = makeCertificate("localhost", serverKey, authority, authorityKey, false);
        otherKey = makeKey();
        other = makeCertificate("Unrelated Test Authority", otherKey, nullptr, otherKey, true);
    }

    ~TestCertificates()
    {
        if (context)
            SSL_CTX_free(context);
        // The context holds its own references to the certificate and key, so this order is not
        // critical; the OpenSSL free functions accept null.
        X509_free(authority);
        X509_free(server);
        X509_free(other);
        EVP_PKEY_free(authorityKey);
        EVP_PKEY_free(serverKey);
        EVP_PKEY_free(otherKey);
    }

    // The raw pointers are owned here, so a copy would free them twice.
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool isValid() const { return authority && server && other; }

    // The server side: presents the server certificate.
    SSL_CTX* serverContext()
    {
        // The pointer stays owned by this object; callers must not free it.
        if (!context) {
            context = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate(context, server);
            SSL_CTX_use_PrivateKey(context, serverKey);
        }
        return context;
    }

    // Writes the test authority (or the unrelated one) as PEM; true on success.
    bool writeAuthority(const std::string& path, bool trusted) const
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file)
            return false;
        const bool written = PEM_write_X509(file, trusted ? authority : other) == 1;
        // Closing comes first so that it happens even after a failed write; it also flushes, so a
        // full disk may only show up here.
        return std::fclose(file) == 0 && written;
    }

private:
    static EVP_PKEY* makeKey() { return EVP_EC_gen("P-256"); }

    static X509* makeCertificate(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                                 bool isAuthority)
    {
        X509* made = X509_new();
        if (!made || !key || !issuerKey)
            return made;
        static long serial = 1;
        // The field counts from zero, so 2 means version 3, which extensions require.
        X509_set_version(made, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(made), serial++);
        // Starting an hour back tolerates small clock differences.
        X509_gmtime_adj(X509_getm_notBefore(made), -3600);
        X509_gmtime_adj(X509_getm_notAfter(made), 3600L * 24);
        X509_set_pubkey(made, key);
        X509_NAME* name = X509_get_subject_name(made);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                                   -1, 0);
        X509_set_issuer_name(made, issuer ? X509_get_subject_name(issuer) : name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        // "hash" reads the subject's public key and "keyid" the issuer's key identifier, so both
        // must already be set.
        X509V3_set_ctx(&v3, issuer ? issuer : made, made, nullptr, nullptr, 0);
        addExtension(made, &v3, NID_basic_constraints, isAuthority ? "critical,CA:TRUE" : "CA:FALSE");
        addExtension(made, &v3, NID_subject_key_identifier, "hash");
        if (isAuthority) {
            addExtension(made, &v3, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            addExtension(made, &v3, NID_authority_key_identifier, "keyid");
            addExtension(made, &v3, NID_subject_alt_name, "DNS:localhost");
            addExtension(made, &v3, NID_ext_key_usage, "serverAuth");
        }
        // The signature covers everything above, so it must come last.
        X509_sign(made, issuerKey, EVP_sha256());
        return made;
    }

    static void addExtension(X509* certificate, X509V3_CTX* v3, int nid, const char* value)
    {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, v3, nid, value);
        if (extension) {
            // This adds a copy, so the original is still freed here.
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
    }

    EVP_PKEY* authorityKey = nullptr;
    X509* authority = nullptr;
    EVP_PKEY* serverKey = nullptr;
    X509* server = nullptr;
    EVP_PKEY* otherKey = nullptr;
    X509* other = nullptr;
    SSL_CTX* context = nullptr;
};
