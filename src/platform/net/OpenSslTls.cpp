#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/net/HostNames.h"
#include "platform/net/Tls.h"

namespace tw::platform {

struct TlsSession
{
    SSL_CTX* context = nullptr;
    SSL* connection = nullptr;
};

namespace {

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
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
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
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* socketMethod()
{
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tonewright socket");
        if (made) {
            BIO_meth_set_write(made, bioWrite);
            BIO_meth_set_read(made, bioRead);
            BIO_meth_set_ctrl(made, bioControl);
            BIO_meth_set_create(made, bioCreate);
        }
        return made;
    }();
    return method;
}

void freeSession(TlsSession* session)
{
    if (session->connection)
        SSL_free(session->connection);
    if (session->context)
        SSL_CTX_free(session->context);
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
    if (descriptor < 0 || !hostName || !*hostName || !socketMethod())
        return nullptr;
    auto* session = new TlsSession;
    session->context = SSL_CTX_new(TLS_client_method());
    if (!session->context) {
        freeSession(session);
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(session->context, TLS1_2_VERSION);
    SSL_CTX_set_verify(session->context, SSL_VERIFY_PEER, nullptr);
    // HTTP/1.0 ends a body by closing the connection, often without the
    // closing alert; the body length the handler enforces guards against
    // a cut response where one is announced.
    SSL_CTX_set_options(session->context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    bool trusted;
    {
        const std::lock_guard<std::mutex> hold(trustLock);
        trusted = trustFile().empty()
                      ? SSL_CTX_set_default_verify_paths(session->context) == 1
                      : SSL_CTX_load_verify_locations(session->context, trustFile().c_str(), nullptr) == 1;
    }
    session->connection = trusted ? SSL_new(session->context) : nullptr;
    BIO* bio = session->connection ? BIO_new(socketMethod()) : nullptr;
    if (!bio) {
        freeSession(session);
        ERR_clear_error();
        return nullptr;
    }
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
    SSL_set_bio(session->connection, bio, bio);

    uint32 numeric = 0;
    bool named;
    if (parseDottedAddress(hostName, numeric)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session->connection), hostName) == 1;
    } else {
        SSL_set_hostflags(session->connection, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        named = SSL_set1_host(session->connection, hostName) == 1 &&
                SSL_set_tlsext_host_name(session->connection, hostName) == 1;
    }
    const bool verified = named && SSL_connect(session->connection) == 1 &&
                          SSL_get_verify_result(session->connection) == X509_V_OK;
    X509* peer = verified ? SSL_get1_peer_certificate(session->connection) : nullptr;
    if (!peer) {
        freeSession(session);
        ERR_clear_error();
        return nullptr;
    }
    X509_free(peer);
    return session;
}

int64 tlsRead(TlsSession* session, void* buffer, int64 size)
{
    if (!session || size < 0)
        return -1;
    const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    const int result = SSL_read(session->connection, buffer, chunk);
    if (result > 0)
        return result;
    const int error = SSL_get_error(session->connection, result);
    ERR_clear_error();
    return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

int64 tlsWrite(TlsSession* session, const void* data, int64 size)
{
    if (!session || size < 0)
        return -1;
    if (size == 0)
        return 0;
    const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    const int result = SSL_write(session->connection, data, chunk);
    if (result > 0)
        return result;
    ERR_clear_error();
    return -1;
}

void endTls(TlsSession* session, bool notifyPeer)
{
    if (!session)
        return;
    if (notifyPeer)
        SSL_shutdown(session->connection);
    ERR_clear_error();
    freeSession(session);
}

}  // namespace tw::platform
