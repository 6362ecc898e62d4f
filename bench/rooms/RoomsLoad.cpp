// Load run of the room service: N simulated clients (default 1,000) pair up in N/2 named rooms
// through the game's own client layer, each makes its live-view object and streams a 1,000-byte
// state ten times a second for the given time (default 60 s) on loopback. It reports the
// client-to-client relay latency (send stamp to receipt on the other device, through the
// service), lost states, rooms lost and the service's CPU, then stops the service.
//
//   bench_rooms_load [--clients N] [--seconds S] [--threads T] [--server-cpus LIST] [--port P]
//
// Run it pinned, e.g. `taskset -c 9-11 bench_rooms_load --server-cpus 11`: the clients share the
// process's cores, the service runs alone on --server-cpus. Exit status 1 when a room was lost.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/EnetRoomService.h"

// Starts the room service as a child process, walks simulated clients through lobby, room and
// object setup, then measures what arrives while they stream. main runs as a chain of phases: it
// issues calls on the clients, then hands them to PollAll, whose threads poll every client until
// the phase's condition holds or its time runs out. Those threads are joined before PollAll
// returns, so between phases main reads and writes the clients' plain fields without locks. The
// service's CPU time and memory come from /proc, so they are read while the child is still
// running.
extern char** environ;

namespace {

using namespace rooms;
using Clock = std::chrono::steady_clock;

// Sender and receiver live in this one process, so stamps from the steady clock can be subtracted
// directly, and a change of the system time cannot distort a latency.
std::uint64_t NowNs() {
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
}

constexpr std::size_t kFrameBytes = 1000;  // about one 60 x 80 live-view JPEG

// One simulated device, being its own service's listener. A state starts with an 8-byte send stamp
// and a 4-byte sequence number in native byte order; the remaining bytes are filler.
struct SimClient : RoomListener {
    EnetRoomService service;
    bool streaming = false;
    std::uint32_t sent = 0;
    std::uint32_t received = 0;
    std::uint32_t lastSeq = 0;
    std::uint32_t gaps = 0;  // states that never arrived (sequenced: late ones are dropped)
    // Sticky: once set it is not cleared, so the room counts as lost even if the client is in a
    // room at the end.
    bool lost = false;
    // Borrowed from main, which declares the vectors before the clients so that they outlive them.
    // Null turns the recording off.
    std::vector<std::uint32_t>* latenciesUs = nullptr;

    bool OnWriteState(const NetworkObject&, Bytes& out) override {
        // Until main turns streaming on, no stamp or sequence number is used up, so the setup
        // phases do not enter the counts.
        if (!streaming) return false;
        out.assign(kFrameBytes, 0x5A);
        const std::uint64_t stamp = NowNs();
        // Numbering starts at 1, which leaves 0 in lastSeq free to mean that nothing has arrived
        // yet.
        const std::uint32_t seq = ++sent;
        std::memcpy(out.data(), &stamp, 8);
        std::memcpy(out.data() + 8, &seq, 4);
        return true;
    }
    void OnReadState(const NetworkObject&, const Bytes& data) override {
        // Anything shorter than stamp plus sequence number (8 + 4 bytes) is skipped before it is
        // counted, and the copies below stay within the data.
        if (data.size() < 12) return;
        std::uint64_t stamp;
        std::uint32_t seq;
        std::memcpy(&stamp, data.data(), 8);
        std::memcpy(&seq, data.data() + 8, 4);
        ++received;
        // With lastSeq 5 and seq 8, states 6 and 7 are missing and gaps grows by 2. The first
        // state received sets the starting point and adds no gap, whatever its number.
        if (seq > lastSeq + 1 && lastSeq != 0) gaps += seq - lastSeq - 1;
        lastSeq = std::max(lastSeq, seq);
        if (latenciesUs) latenciesUs->push_back(std::uint32_t((NowNs() - stamp) / 1000));
    }
    void OnConnectionLost(const std::string&) override { lost = true; }
    void OnPlayerLeft(const PlayerInfo&) override { lost = true; }
};

// User and system CPU seconds of a process, from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last ')'. A process that cannot be read gives an empty line and a
    // result of 0.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Skipping ") " makes the first word read field 3 of the stat line; utime is field 14 and
    // stime field 15. Both are in clock ticks: 250 ticks at 100 a second are 2.5 s.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Scans word by word for the VmRSS label and takes the number after it, which the kernel gives in
// kB. The result is 0 when the label is not found.
long RssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        long value;
        if (key == "VmRSS:" && in >> value) return value;
    }
    return 0;
}

pid_t StartServer(const std::string& cpus, int port) {
    std::vector<std::string> args;
    // taskset sets the affinity and then executes the service in its own place, so the pid
    // returned here is the service's either way, and the /proc readings and signals reach the
    // right process.
    if (!cpus.empty()) args = {"taskset", "-c", cpus};
    for (const char* a : {KD_ROOMD_PATH, "--bind", "127.0.0.1", "--health-interval", "10"})
        args.emplace_back(a);
    args.insert(args.end(), {"--port", std::to_string(port)});
    // Pointers are taken only after args is complete; adding to args later could move the strings
    // and leave argv dangling.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror("bench_rooms_load: cannot start kestrovan-roomd");
        std::exit(2);
    }
    return pid;
}

// Polls a slice of the clients until `done` says so or the deadline passes.
template <class Done>
bool PollAll(std::vector<std::unique_ptr<SimClient>>& clients, int threads, double seconds, Done done) {
    std::atomic<bool> stop{false};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            auto last = Clock::now();
            while (!stop && Clock::now() < end) {
                const auto now = Clock::now();
                // Each poll is told the time since the thread's previous round, so the sleep and
                // the work of polling the other clients are included.
                const float dt = std::chrono::duration<float>(now - last).count();
                last = now;
                for (std::size_t i = std::size_t(t); i < clients.size(); i += std::size_t(threads))
                    clients[i]->service.Poll(dt);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    bool ok = false;
    while (Clock::now() < end) {
        if (done()) {
            ok = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop = true;
    for (auto& th : pool)
        th.join();
    // Checks once more with the pollers joined, so a condition met between the last check and the
    // deadline still counts as success.
    return ok || done();
}

}  // namespace

int main(int argc, char** argv) {
    int clientCount = 1000, threads = 2, port = 47811;
    double seconds = 60;
    std::string serverCpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        // Clients come in pairs, so the count is rounded down to an even number and is at least 2:
        // 7 becomes 6, and 1 becomes 2.
        if (arg == "--clients")
            clientCount = std::max(2, std::atoi(argv[i + 1]) / 2 * 2);
        else if (arg == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (arg == "--threads")
            threads = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--server-cpus")
            serverCpus = argv[i + 1];
        else if (arg == "--port")
            port = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "bench_rooms_load: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const pid_t server = StartServer(serverCpus, port);
    // Gives the service a moment to start before the first client connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    auto latencies = std::vector<std::vector<std::uint32_t>>(std::size_t(threads));
    std::vector<std::unique_ptr<SimClient>> clients;
    RoomServiceSettings settings;
    settings.port = std::uint16_t(port);
    settings.roomListInterval = 1e9f;  // the load is the rooms, not the lobby
    for (int i = 0; i < clientCount; ++i) {
        // The service holds a pointer to its listener, so each client sits in its own allocation
        // and keeps its address while the vector grows.
        clients.push_back(std::make_unique<SimClient>());
        SimClient& c = *clients.back();
        // The same i % threads split as in PollAll: each vector is filled by the one thread that
        // polls these clients, so pushing needs no lock.
        c.latenciesUs = &latencies[std::size_t(i % threads)];
        c.service.SetListener(&c);
        if (!c.service.Connect(settings, "v1.0", "load-" + std::to_string(i))) {
            std::fprintf(stderr, "bench_rooms_load: client %d cannot start connecting\n", i);
            return 2;
        }
    }
    auto all = [&](auto pred) {
        // The returned condition outlives this call, so it holds its own copy of pred, while
        // clients belongs to main and is taken by reference.
        return [&, pred] {
            return std::all_of(clients.begin(), clients.end(), [&](auto& c) { return pred(*c); });
        };
    };
    const int rooms = clientCount / 2;
    bool ready = PollAll(clients, threads, 30, all([](SimClient& c) { return c.service.InLobby(); }));
    // Creating and joining from the main thread is safe: the pollers are stopped between phases.
    for (int r = 0; r < rooms && ready; ++r)
        clients[std::size_t(2 * r)]->service.CreateRoom("load-" + std::to_string(r));
    // Client 2r creates room r and client 2r + 1 joins it by name, so every creator must be in its
    // room before the first join is sent.
    ready = ready && PollAll(clients, threads, 30, [&] {
                for (int r = 0; r < rooms; ++r)
                    if (!clients[std::size_t(2 * r)]->service.InRoom()) return false;
                return true;
            });
    for (int r = 0; r < rooms && ready; ++r)
        clients[std::size_t(2 * r + 1)]->service.JoinRoom("load-" + std::to_string(r));
    ready = ready && PollAll(clients, threads, 30, all([](SimClient& c) {
                                 return c.service.InRoom() && c.service.PlayerCount() == 2;
                             }));
    for (int i = 0; i < clientCount && ready; ++i)
        clients[std::size_t(i)]->service.Instantiate(i % 2 ? "PreSyncClient" : "PreSyncServer");
    // Each client makes one object, so two on both sides means that each also sees its partner's.
    ready = ready &&
            PollAll(clients, threads, 30, all([](SimClient& c) { return c.service.Objects().size() == 2; }));
    if (!ready) {
        std::fprintf(stderr, "bench_rooms_load: the rooms were not all set up in time\n");
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }

    // A plain bool will do, because no poller runs here. The next PollAll starts its threads after
    // this write, so they see it.
    for (auto& c : clients)
        c->streaming = true;
    const double cpuStart = CpuSeconds(server);
    const auto wallStart = Clock::now();
    PollAll(clients, threads, seconds, [] { return false; });
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds(server) - cpuStart;
    // CPU time and memory are taken before the drain below, so they cover just the streaming
    // period.
    const long rss = RssKiB(server);
    for (auto& c : clients)
        c->streaming = false;
    // Let the last states land before counting.
    PollAll(clients, threads, 0.5, [] { return false; });

    std::vector<std::uint32_t> all_us;
    for (auto& l : latencies)
        all_us.insert(all_us.end(), l.begin(), l.end());
    std::sort(all_us.begin(), all_us.end());
    // Picks the element at p * (n - 1), rounded down: for 101 samples p = 0.5 gives index 50.
    // Samples are in microseconds, the result in milliseconds.
    auto pct = [&](double p) {
        return all_us.empty() ? 0.0 : all_us[std::size_t(p * double(all_us.size() - 1))] / 1000.0;
    };
    std::uint64_t sent = 0, received = 0, gaps = 0;
    int roomsLost = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const SimClient& c = *clients[i];
        sent += c.sent;
        received += c.received;
        gaps += c.gaps;
        // The client count is even, so i + 1 exists for every even i. A room is lost if either
        // side ever saw a loss, either is out of its room, the first does not count two players,
        // or the names differ.
        if (i % 2 == 0) {
            const SimClient& other = *clients[i + 1];
            if (c.lost || other.lost || !c.service.InRoom() || !other.service.InRoom() ||
                c.service.PlayerCount() != 2 || c.service.RoomName() != other.service.RoomName())
                ++roomsLost;
        }
    }
    std::printf("clients=%d rooms=%d seconds=%.1f threads=%d\n", clientCount, rooms, wall, threads);
    // The minimum keeps the unsigned subtraction from wrapping should more states be received than
    // sent.
    std::printf("states sent=%llu received=%llu (%.0f/s relayed) missing=%.3f%% seq_gaps=%llu\n",
                (unsigned long long)sent, (unsigned long long)received, double(received) / wall,
                sent ? 100.0 * double(sent - std::min(sent, received)) / double(sent) : 0.0,
                (unsigned long long)gaps);
    std::printf("relay latency ms: p50=%.2f p90=%.2f p99=%.2f p99.9=%.2f max=%.2f\n", pct(0.5), pct(0.9),
                pct(0.99), pct(0.999), pct(1.0));
    std::printf("server cpu=%.1f%% of one core rss=%ld KiB\n", 100.0 * cpu / wall, rss);
    std::printf("rooms lost=%d\n", roomsLost);

    std::fflush(stdout);
    clients.clear();  // says goodbye to the service
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(server, SIGTERM);
    int status = 0;
    // Reaps the child and picks up its exit code; -1 is printed when a signal ended it instead.
    waitpid(server, &status, 0);
    std::printf("server exit=%d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return roomsLost == 0 ? 0 : 1;
}
