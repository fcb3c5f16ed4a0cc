#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <openssl/opensslv.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/loader/LoadableCode.h"
#include "platform/net/HostNames.h"
#include "platform/net/Tls.h"

namespace tw::platform {

struct TlsSession
{
    SSL_CTX* context = nullptr;
    SSL* connection = nullptr;
};

namespace {

// OpenSSL is loaded on the first secure connection, not with the program:
// most runs make none, and its libraries cost every start their loading and
// relocations. The calls this file makes, looked up once.
#define TW_OPENSSL_CALLS(X) X(BIO_get_data) X(BIO_set_init) X(BIO_set_data) X(BIO_new) X(BIO_get_new_index) \
    X(BIO_meth_new) X(BIO_meth_set_write) X(BIO_meth_set_read) X(BIO_meth_set_ctrl) X(BIO_meth_set_create) \
    X(ERR_clear_error) X(TLS_client_method) X(SSL_CTX_new) X(SSL_CTX_free) X(SSL_CTX_ctrl) X(SSL_CTX_set_verify) \
    X(SSL_CTX_set_options) X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_load_verify_locations) X(SSL_new) \
    X(SSL_free) X(SSL_set_bio) X(SSL_get0_param) X(SSL_set_hostflags) X(SSL_set1_host) X(SSL_ctrl) X(SSL_connect) \
    X(SSL_get_verify_result) X(SSL_get1_peer_certificate) X(SSL_read) X(SSL_write) X(SSL_get_error) X(SSL_shutdown) \
    X(X509_VERIFY_PARAM_set1_ip_asc) X(X509_free)

struct OpenSslCalls
{
#define TW_OPENSSL_POINTER(name) decltype(&::name) name = nullptr;
    TW_OPENSSL_CALLS(TW_OPENSSL_POINTER)
#undef TW_OPENSSL_POINTER
};

#define TW_OPENSSL_TEXT(x) #x
#define TW_OPENSSL_NAME(x) TW_OPENSSL_TEXT(x)

// The calls, or null when the library or one of them is missing (a secure
// connection then fails like one the peer refuses). Any thread.
const OpenSslCalls* openSsl()
{
    static const OpenSslCalls* const calls = []() -> const OpenSslCalls* {
        // libssl brings libcrypto, whose calls the handle finds as well.
        void* library = loadSharedObject("libssl.so." TW_OPENSSL_NAME(OPENSSL_VERSION_MAJOR));
        if (!library)
            return nullptr;
        static OpenSslCalls found;
        bool complete = true;
#define TW_OPENSSL_FIND(name)                                                      \
    found.name = reinterpret_cast<decltype(found.name)>(findSharedObjectSymbol(library, #name)); \
    complete = complete && found.name != nullptr;
        TW_OPENSSL_CALLS(TW_OPENSSL_FIND)
#undef TW_OPENSSL_FIND
        return complete ? &found : nullptr;
    }();
    return calls;
}

std::mutex trustLock;
std::string& trustFile()
{
    static std::string file;
    return file;
}

// The socket calls of OpenSSL's own socket BIO write with write(), which
// raises SIGPIPE on a broken connection; this one sends with MSG_NOSIGNAL.
// Sockets here are blocking (a time-out shows as EAGAIN and ends the call),
// so no retry flags are ever set.
int descriptorOf(BIO* bio)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(openSsl()->BIO_get_data(bio)));
}

int bioWrite(BIO* bio, const char* data, int size)
{
    ssize_t result;
    do {
        result = ::send(descriptorOf(bio), data, static_cast<size_t>(size), MSG_NOSIGNAL);
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

int bioRead(BIO* bio, char* buffer, int size)
{
    ssize_t result;
    do {
        result = ::recv(descriptorOf(bio), buffer, static_cast<size_t>(size), 0);
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(result);
}

long bioControl(BIO*, int command, long, void*)
{
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int bioCreate(BIO* bio)
{
    openSsl()->BIO_set_init(bio, 1);
    return 1;
}

// The library is loaded (ssl is openSsl()).
BIO_METHOD* socketMethod(const OpenSslCalls* ssl)
{
    static BIO_METHOD* const method = [ssl] {
        BIO_METHOD* made = ssl->BIO_meth_new(ssl->BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tonewright socket");
        if (made) {
            ssl->BIO_meth_set_write(made, bioWrite);
            ssl->BIO_meth_set_read(made, bioRead);
            ssl->BIO_meth_set_ctrl(made, bioControl);
            ssl->BIO_meth_set_create(made, bioCreate);
        }
        return made;
    }();
    return method;
}

void freeSession(const OpenSslCalls* ssl, TlsSession* session)
{
    if (session->connection)
        ssl->SSL_free(session->connection);
    if (session->context)
        ssl->SSL_CTX_free(session->context);
    delete session;
}

}  // namespace

void setTlsTrustFile(const char* pemPath)
{
    const std::lock_guard<std::mutex> hold(trustLock);
    trustFile() = pemPath ? pemPath : "";
}

TlsSession* startTlsClient(int32 descriptor, const char* hostName)
{
    if (descriptor < 0 || !hostName || !*hostName)
        return nullptr;
    const OpenSslCalls* ssl = openSsl();
    if (!ssl || !socketMethod(ssl))
        return nullptr;
    auto* session = new TlsSession;
    session->context = ssl->SSL_CTX_new(ssl->TLS_client_method());
    if (!session->context) {
        freeSession(ssl, session);
        return nullptr;
    }
    // SSL_CTX_set_min_proto_version, a macro over this call.
    ssl->SSL_CTX_ctrl(session->context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
    ssl->SSL_CTX_set_verify(session->context, SSL_VERIFY_PEER, nullptr);
    // HTTP/1.0 ends a body by closing the connection, often without the
    // closing alert; the body length the handler enforces guards against
    // a cut response where one is announced.
    ssl->SSL_CTX_set_options(session->context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    bool trusted;
    {
        const std::lock_guard<std::mutex> hold(trustLock);
        trusted = trustFile().empty()
                      ? ssl->SSL_CTX_set_default_verify_paths(session->context) == 1
                      : ssl->SSL_CTX_load_verify_locations(session->context, trustFile().c_str(), nullptr) == 1;
    }
    session->connection = trusted ? ssl->SSL_new(session->context) : nullptr;
    BIO* bio = session->connection ? ssl->BIO_new(socketMethod(ssl)) : nullptr;
    if (!bio) {
        freeSession(ssl, session);
        ssl->ERR_clear_error();
        return nullptr;
    }
    ssl->BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
    ssl->SSL_set_bio(session->connection, bio, bio);

    uint32 numeric = 0;
    bool named;
    if (parseDottedAddress(hostName, numeric)) {
        named = ssl->X509_VERIFY_PARAM_set1_ip_asc(ssl->SSL_get0_param(session->connection), hostName) == 1;
    } else {
        ssl->SSL_set_hostflags(session->connection, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // SSL_set_tlsext_host_name, a macro over SSL_ctrl.
        named = ssl->SSL_set1_host(session->connection, hostName) == 1 &&
                ssl->SSL_ctrl(session->connection, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                              const_cast<char*>(hostName)) == 1;
    }
    const bool verified = named && ssl->SSL_connect(session->connection) == 1 &&
                          ssl->SSL_get_verify_result(session->connection) == X509_V_OK;
    X509* peer = verified ? ssl->SSL_get1_peer_certificate(session->connection) : nullptr;
    if (!peer) {
        freeSession(ssl, session);
        ssl->ERR_clear_error();
        return nullptr;
    }
    ssl->X509_free(peer);
    return session;
}

int64 tlsRead(TlsSession* session, void* buffer, int64 size)
{
    if (!session || size < 0)
        return -1;
    const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    // A session exists only with the library loaded.
    const OpenSslCalls* ssl = openSsl();
    const int result = ssl->SSL_read(session->connection, buffer, chunk);
    if (result > 0)
        return result;
    const int error = ssl->SSL_get_error(session->connection, result);
    ssl->ERR_clear_error();
    return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

int64 tlsWrite(TlsSession* session, const void* data, int64 size)
{
    if (!session || size < 0)
        return -1;
    if (size == 0)
        return 0;
    const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    const OpenSslCalls* ssl = openSsl();
    const int result = ssl->SSL_write(session->connection, data, chunk);
    if (result > 0)
        return result;
    ssl->ERR_clear_error();
    return -1;
}

void endTls(TlsSession* session, bool notifyPeer)
{
    if (!session)
        return;
    const OpenSslCalls* ssl = openSsl();
    if (notifyPeer)
        ssl->SSL_shutdown(session->connection);
    ssl->ERR_clear_error();
    freeSession(ssl, session);
}

}  // namespace tw::platform
