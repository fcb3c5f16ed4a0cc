// Feeds arbitrary bytes as the response of an HTTP server to the HTTP
// handler's opening, which reads the status line and the header, follows
// redirections and challenges, and leaves the connection at the body; the
// body is then read to its end. Everything stays on loopback: the handler is
// set to use a "proxy" that is this fuzzer's own server, so no redirection
// can reach a real host, and every connection answers with the same bytes.
// Logins are cancelled (no script), time-outs are short.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "core/FInitializer.h"
#include "io/FStream.h"
#include "io/FUrl.h"
#include "io/FUrlHttpHandler.h"

namespace {

std::mutex responseLock;
std::string response;

// Answers every connection with the current response, then closes it.
void serve(int listener)
{
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The request ends with an empty line; wait for it briefly.
        std::string request;
        char block[512];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd entry{client, POLLIN, 0};
            if (::poll(&entry, 1, 200) <= 0)
                break;
            const ssize_t got = ::recv(client, block, sizeof block, 0);
            if (got <= 0)
                break;
            request.append(block, static_cast<size_t>(got));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> hold(responseLock);
            answer = response;
        }
        size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t went = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (went <= 0)
                break;
            sent += static_cast<size_t>(went);
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

uint16_t startServer()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::listen(listener, 16) != 0)
        __builtin_trap();
    socklen_t length = sizeof local;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    std::thread(serve, listener).detach();
    return ntohs(local.sin_port);
}

uint16_t setUp()
{
    runInitializers();
    const uint16_t port = startServer();
    FDefaults* group = FDefaultPool::instance()->getGroup("HttpHandlerDefaults", 0, true);
    group->setString("Proxy Host", "127.0.0.1");
    group->setInt64("Proxy Port", port);
    group->setInt64("Use Proxy", 1);
    group->setString("Proxy User", "user");
    group->setString("Proxy Passwd", "secret");
    FUrlHttpHandler::setTimeouts(1000, 300);
    return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint16_t port = setUp();
    (void)port;
    {
        std::lock_guard<std::mutex> hold(responseLock);
        response.assign(reinterpret_cast<const char*>(data), size);
    }
    auto* url = new FUrl("http://fuzz.invalid/page");
    if (url->findHandler()) {
        FUrlHandler* handler = url->getHandler();
        if (handler->open()) {
            FStream* body = handler->getStream();
            char buffer[4096];
            int64 total = 0;
            for (;;) {
                const int64 got = body->readRaw(buffer, sizeof buffer);
                if (got <= 0)
                    break;
                total += got;
            }
            if (total > static_cast<int64>(size))
                __builtin_trap();  // more body than the server sent
            handler->close();
        }
    }
    url->release();
    return 0;
}
