// One update of a listening peer while strangers, each on a port of its own
// and spread over several loopback hosts, send it 200 datagrams. A port
// serves at most its 32 clients, at most half of them from one host, a full
// one gives only the slots of clients idle since the last update, and an
// update relays a bounded number of sends, so the update's cost must stay
// flat however many strangers there are. Anchor: 32 strangers, a full port.
// The counters give what one update handled and relayed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/socket.h"

namespace {

using quarn::io::net::IPAddress;
using quarn::io::net::Packet;
using quarn::io::net::Socket;

constexpr int DATAGRAMS = 200;
constexpr double STEP = 1.0 / 60.0;
// Long enough for the reliability records to reach their steady size (one
// second of updates), so every measured update does the same work.
constexpr int WARM_UPDATES = 70;
// Hellos go in batches the port's receive buffer holds.
constexpr int BATCH = 100;
// The loopback hosts the strangers send from, 127.0.0.2 on: each has many
// ports in the larger crowds, and the anchor's 32 fill the port without any
// host reaching its share.
constexpr unsigned HOSTS = 8;

const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;

class CountingPeer : public quarn::io::net::Peer
{
public:
    int handled = 0;

protected:
    void handlePacket(const IPAddress&, const Packet&) override { ++handled; }
};

// The strangers, each saying the least a port takes: protocol id 0, a
// reliability header and one byte.
class Crowd
{
public:
    Crowd(int count, unsigned port) : m_target(IPAddress::loopback(port))
    {
        for (int i = 0; i < count; ++i) {
            m_sockets.push_back(std::make_unique<Socket>());
            m_sockets.back()->open(0, IPAddress(127, 0, 0, 2 + static_cast<unsigned>(i) % HOSTS, 0));
        }
    }

    // The next `count` strangers in turn say something.
    void send(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_sockets[m_next]->send(m_target, m_datagram.data(), static_cast<int>(m_datagram.size()));
            m_next = (m_next + 1) % m_sockets.size();
        }
    }

    // Takes away what the port relayed to them; answers how much that was.
    std::uint64_t drain()
    {
        std::uint8_t buffer[256];
        std::uint64_t drained = 0;
        for (auto& socket : m_sockets) {
            IPAddress from;
            for (int read = 0; read < 100000 && socket->hasWaitingDatagram(); ++read, ++drained)
                socket->receive(from, buffer, sizeof buffer);
        }
        return drained;
    }

    std::size_t size() const { return m_sockets.size(); }

private:
    IPAddress m_target;
    std::vector<std::unique_ptr<Socket>> m_sockets;
    std::vector<std::uint8_t> m_datagram = std::vector<std::uint8_t>(17, 0);
    std::size_t m_next = 0;
};

void UpdateWithStrangers(benchmark::State& state)
{
    const int strangers = static_cast<int>(state.range(0));
    CountingPeer server;
    server.listen(0);
    const unsigned port = server.getConnections().begin()->second->getSocket()->getPort();
    std::unique_ptr<Crowd> crowd;
    try {
        crowd = std::make_unique<Crowd>(strangers, port);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double time = 0.0;
    auto update = [&] {
        server.update(time, STEP);
        time += STEP;
    };
    for (int said = 0; said < strangers; said += BATCH) {
        crowd->send(std::min(BATCH, strangers - said));
        update();
    }
    for (int i = 0; i < (SMOKE ? 1 : WARM_UPDATES); ++i) {
        crowd->drain();
        crowd->send(DATAGRAMS);
        update();
    }

    std::uint64_t relayed = 0;
    std::int64_t handled = 0;
    crowd->drain();
    for (auto _ : state) {
        state.PauseTiming();
        crowd->send(DATAGRAMS);
        const int handledBefore = server.handled;
        state.ResumeTiming();
        update();
        state.PauseTiming();
        // Counted where the relays arrive: a slot given to a newcomer takes
        // its connection's count of sends with it.
        relayed += crowd->drain();
        handled += server.handled - handledBefore;
        state.ResumeTiming();
    }
    const double updates = static_cast<double>(state.iterations());
    state.counters["handled"] = static_cast<double>(handled) / updates;
    state.counters["relayed"] = static_cast<double>(relayed) / updates;
    state.counters["connections"] = static_cast<double>(server.getConnections().size());
}

BENCHMARK(UpdateWithStrangers)->Arg(32)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every stranger holds a socket.
void allowManySockets()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    allowManySockets();
    const quarnbench::RatioPairs pairs = {{"UpdateWithStrangers/250", "UpdateWithStrangers/32"},
                                          {"UpdateWithStrangers/2000", "UpdateWithStrangers/32"}};
    return quarnbench::runWithRatios(argc, argv, pairs, false, pairs);
}
