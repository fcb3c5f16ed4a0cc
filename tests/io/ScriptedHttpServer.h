#pragma once
// A loopback server for network tests: accepts connections one after the
// other on 127.0.0.1 at a port the system picks, reads each request up to its
// empty line (recording the exact bytes), answers with the next scripted
// response and closes. With a TLS context it speaks TLS. A response may ask
// to stall (send nothing and wait until the server stops) or to close at
// once. "{port}" in a response stands for the server's port. Connections
// beyond the script are closed without an answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedHttpServer
{
public:
    // Special responses.
    static constexpr const char* kStall = "\x01stall";
    // Replaced in a response by the server's own port.
    static constexpr const char* kOwnPort = "{port}";

    explicit ScriptedHttpServer(std::vector<std::string> responses, SSL_CTX* tls = nullptr)
        : script(std::move(responses)), context(tls)
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 8) != 0)
            return;
        socklen_t length = sizeof local;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
        boundPort = ntohs(local.sin_port);
        worker = std::thread([this] { serve(); });
    }

    ~ScriptedHttpServer() { stop(); }

    void stop()
    {
        if (stopping.exchange(true))
            return;
        ::shutdown(listener, SHUT_RDWR);
        if (worker.joinable())
            worker.join();
        ::close(listener);
    }

    uint16_t port() const { return boundPort; }

    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> hold(lock);
        return received;
    }

    int connections() const { return accepted.load(); }

private:
    void serve()
    {
        size_t next = 0;
        while (!stopping) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                break;
            ++accepted;
            SSL* ssl = nullptr;
            if (context) {
                ssl = SSL_new(context);
                SSL_set_fd(ssl, client);
                if (SSL_accept(ssl) != 1) {
                    SSL_free(ssl);
                    ::close(client);
                    continue;
                }
            }
            const std::string request = readRequest(client, ssl);
            {
                std::lock_guard<std::mutex> hold(lock);
                received.push_back(request);
            }
            if (next < script.size()) {
                const std::string& response = script[next++];
                if (response == kStall) {
                    while (!stopping)
                        ::poll(nullptr, 0, 20);
                } else {
                    std::string text = response;
                    const size_t at = text.find(kOwnPort);
                    if (at != std::string::npos)
                        text.replace(at, std::strlen(kOwnPort), std::to_string(boundPort));
                    sendAll(client, ssl, text);
                }
            }
            if (ssl) {
                SSL_shutdown(ssl);
                SSL_free(ssl);
            }
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }
    }

    static std::string readRequest(int client, SSL* ssl)
    {
        std::string request;
        char byte = 0;
        while (request.size() < 65536) {
            pollfd entry{client, POLLIN, 0};
            if (!ssl && ::poll(&entry, 1, 5000) <= 0)
                break;
            const int got = ssl ? SSL_read(ssl, &byte, 1) : static_cast<int>(::recv(client, &byte, 1, 0));
            if (got <= 0)
                break;
            request += byte;
            if (request.size() >= 4 && request.compare(request.size() - 4, 4, "\r\n\r\n") == 0)
                break;
        }
        return request;
    }

    static void sendAll(int client, SSL* ssl, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            const int went = ssl ? SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent))
                                 : static_cast<int>(::send(client, data.data() + sent, data.size() - sent,
                                                           MSG_NOSIGNAL));
            if (went <= 0)
                return;
            sent += static_cast<size_t>(went);
        }
    }

    std::vector<std::string> script;
    SSL_CTX* context;
    int listener = -1;
    uint16_t boundPort = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    std::thread worker;
    std::mutex lock;
    std::vector<std::string> received;
};
