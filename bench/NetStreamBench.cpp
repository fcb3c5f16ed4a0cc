// Reading a stream of blocks over a loopback TCP connection: NStream's raw
// read and write against plain send and recv on the same kind of connection.
// A writer thread keeps the connection full; each iteration reads one whole
// block. The argument is the block size.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/FInitializer.h"
#include "io/NServer.h"
#include "io/NSocket.h"
#include "io/NStream.h"

namespace {

constexpr uint32 kLoopback = 0x7F000001u;

// A connected pair of plain sockets on loopback.
void plainPair(int& reader, int& writer)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing leaves the port at 0, which lets the system pick a free one at bind; getsockname
    // then writes the chosen port back into the same structure for connect.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
    ::listen(listener, 1);
    socklen_t length = sizeof local;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    // Connecting before accepting works on a single thread, because the kernel completes the
    // connection into the listener's backlog.
    writer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(writer, reinterpret_cast<sockaddr*>(&local), sizeof local);
    reader = ::accept(listener, nullptr, nullptr);
    ::close(listener);
}

void BM_PlainSendRecv(benchmark::State& state)
{
    const size_t block = static_cast<size_t>(state.range(0));
    int reader = -1;
    int writer = -1;
    plainPair(reader, writer);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        std::vector<char> data(block, 'x');
        while (!stop) {
            size_t sent = 0;
            // send may take only part of a block: if 40000 of 65536 bytes go, the next call offers
            // the remaining 25536.
            while (sent < block) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE
                // would end the process at shutdown.
                const ssize_t went = ::send(writer, data.data() + sent, block - sent, MSG_NOSIGNAL);
                if (went <= 0)
                    return;
                sent += static_cast<size_t>(went);
            }
        }
    });
    std::vector<char> buffer(block);
    for (auto _ : state) {
        size_t got = 0;
        // TCP keeps no block boundaries, so recv is repeated until the block is full.
        while (got < block) {
            const ssize_t n = ::recv(reader, buffer.data() + got, block - got, 0);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // The flag alone cannot end the sender, which may be blocked in send on a full connection; the
    // shutdowns wake it. The descriptors are closed only after the join, so the thread never uses
    // a closed one.
    stop = true;
    ::shutdown(reader, SHUT_RDWR);
    ::shutdown(writer, SHUT_RDWR);
    sender.join();
    ::close(reader);
    ::close(writer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block));
}

void BM_NStream(benchmark::State& state)
{
    // A function-local static, so the set-up runs once however many block sizes are measured.
    static const bool ready = runInitializers() || NStream::isNetworkReady();
    (void)ready;
    const int64 block = state.range(0);
    // Port 0 again asks for a free port, read back with getPort for the writer.
    NServer server(0, NSocket::kProtocolTcp);
    server.setBindAddress(kLoopback);
    server.listen(1);
    auto* writer = new NStream;
    writer->connect("127.0.0.1", server.getPort(), NSocket::kProtocolTcp);
    NStream* reader = server.accept();
    if (!reader) {
        state.SkipWithError("no connection");
        writer->release();
        return;
    }
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        std::vector<char> data(static_cast<size_t>(block), 'x');
        while (!stop) {
            // A short count ends the thread, which is how the shutdowns below stop it.
            if (writer->writeRaw(data.data(), block) < block)
                return;
        }
    });
    std::vector<char> buffer(static_cast<size_t>(block));
    for (auto _ : state) {
        benchmark::DoNotOptimize(reader->readRaw(buffer.data(), block));
        benchmark::DoNotOptimize(buffer.data());
    }
    stop = true;
    // Same order as on the plain side: flag, shutdown, join, and the streams are released only
    // once the thread has stopped using the writer.
    reader->shutdown();
    writer->shutdown();
    sender.join();
    reader->release();
    writer->release();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * block);
}

}  // namespace

BENCHMARK(BM_PlainSendRecv)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_NStream)->Arg(256)->Arg(4096)->Arg(65536);
