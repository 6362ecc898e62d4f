// kestrovan-roomd: the room service of the two-player race, on UDP (ENet).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RoomServer.h"

namespace {

// A handler may interrupt main at any instruction, so it only sets this flag, in a type the
// language lets handlers write. The main loop reads it between passes and does the real stopping
// itself.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) {
    gStop = 1;
}

void PrintHelp() {
    std::puts(
        "kestrovan-roomd: the room service of Kestrovan Dash's two-player race (UDP, ENet)\n"
        "\n"
        "usage: kestrovan-roomd [options]\n"
        "  --port N              UDP port to listen on (default 5056; 0 picks a free one)\n"
        "  --bind ADDRESS        address to listen on (default 0.0.0.0)\n"
        "  --max-peers N         connections held at once (default 4000)\n"
        "  --peer-timeout-ms N   a silent peer is dropped after this (default 10000)\n"
        "  --hello-timeout-ms N  a peer that never says hello is dropped after this (default 5000)\n"
        "  --health-interval S   seconds between health lines in the log (default 10; 0: none)\n"
        "  --help                this text\n"
        "\n"
        "The log goes to standard error. SIGTERM or SIGINT stops the service cleanly.");
}

// Takes the whole text or nothing: "50x" leaves end before the x and "" leaves end at text, and
// both fail. A number too big for long comes back from strtol clamped to the limit of long, which
// the range test then refuses. out is written on success only.
bool ParseInt(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    roomd::ServerSettings settings;
    long healthInterval = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        // Only looked at here. The branch that uses the value steps i past it, so an option
        // without a value does not swallow its neighbour.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        // Reads the value of the current option or ends the process with status 2. The range is
        // checked before the caller narrows the result, so the cast of a port up to 65535 to 16
        // bits loses nothing.
        auto number = [&](long lo, long hi) {
            if (!value || !ParseInt(value, lo, hi, n)) {
                std::fprintf(stderr, "kestrovan-roomd: %s needs a number from %ld to %ld (see --help)\n",
                             arg.c_str(), lo, hi);
                std::exit(2);
            }
            ++i;
            return n;
        };
        if (arg == "--port")
            settings.port = std::uint16_t(number(0, 65535));
        else if (arg == "--max-peers")
            settings.maxPeers = std::size_t(number(1, 4095));
        else if (arg == "--peer-timeout-ms")
            settings.peerTimeoutMs = int(number(100, 600000));
        else if (arg == "--hello-timeout-ms")
            settings.helloTimeoutMs = int(number(100, 600000));
        else if (arg == "--health-interval")
            healthInterval = number(0, 86400);
        else if (arg == "--bind" && value) {
            settings.bindHost = value;
            ++i;
        } else {
            // A --bind with nothing after it also ends here, because its branch needs a value.
            std::fprintf(stderr, "kestrovan-roomd: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }

    roomd::RoomServer server(settings);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "kestrovan-roomd: %s\n", error.c_str());
        return 1;
    }
    // Installed once the socket is bound; until then a signal has its default effect and ends the
    // process.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::fprintf(stderr, "kestrovan-roomd: listening on %s:%u\n", settings.bindHost.c_str(),
                 unsigned(server.port()));

    using Clock = std::chrono::steady_clock;
    auto nextHealth = Clock::now() + std::chrono::seconds(healthInterval);
    while (!gStop) {
        // The wait is bounded at 50 ms so that the stop flag and the health clock are looked at
        // even when no traffic arrives.
        server.Service(50);
        if (healthInterval > 0 && Clock::now() >= nextHealth) {
            // Steps from the due time, not from now, so lines do not drift. After a stall several
            // passes catch up: due at 10 with an interval of 10, a pass at 35 leaves 20 and 30 to
            // the next two.
            nextHealth += std::chrono::seconds(healthInterval);
            const roomd::ServerStats& s = server.stats();
            std::fprintf(
                stderr,
                "kestrovan-roomd: health rooms=%zu peers=%zu dropped=%llu timed_out=%llu packets_in=%llu "
                "packets_out=%llu\n",
                s.rooms, s.peers, (unsigned long long)s.droppedMalformed, (unsigned long long)s.timedOut,
                (unsigned long long)s.packetsIn, (unsigned long long)s.packetsOut);
        }
    }
    std::fprintf(stderr, "kestrovan-roomd: stopping (%zu peers told)\n", server.stats().peers);
    server.Stop();
    return 0;
}
