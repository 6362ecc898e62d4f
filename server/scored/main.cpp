// kestrovan-scored: the score server. Reads its settings, opens the database, and serves
// until SIGTERM or SIGINT, after which the open answers go out and the database is closed.
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "app/ReplayFile.h"
#include "scored/HttpServer.h"
#include "scored/Log.h"
#include "scored/ProgressScripts.h"
#include "scored/ProofQueue.h"
#include "scored/ScoreService.h"
#include "scored/Settings.h"
#include "scored/Verifier.h"
#include "sim/Simulator.h"

namespace {

// Each slash after the first character ends one folder to make, so "/srv/scores/a.db" makes
// "/srv", then "/srv/scores", and never touches "a.db". The search starts at 1 because the part
// before a leading slash is empty. A bare file name has no slash and makes nothing.
void MakeFolders(const std::string& file) {
    // mkdir -p of the file's folder, private to the server's user.
    for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
        const std::string dir = file.substr(0, at);
        // A folder that is already there is the usual case on a second start, and it keeps the
        // mode it has: 0700 goes only to folders made here.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create the data folder " + dir + ": " + std::strerror(errno));
    }
}

// A verifier's child: plays the replay on stdin and writes "run SCORE HASH" a run, then "end",
// to descriptor 3 (the game writes its own lines to stdout, which the verifier sends nowhere);
// "error WHY" when the replay cannot be played.
int Simulate(long maxFrames) {
    // Descriptor 3 must have been opened by whoever started this process. Without it there is
    // nowhere to report to, and the exit status 2 is the only sign.
    std::FILE* out = ::fdopen(3, "w");
    if (!out) return 2;
    // Reads until end of file, so the parent has to close its end of the pipe before anything is
    // played.
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string error;
    const auto replay = app::ReadReplay(text, "replay", error);
    // Every refusal from here on is an "error" line with exit status 0, so the reader must go by
    // the text and not by the status.
    if (!replay) {
        std::fprintf(out, "error the replay cannot be read: %s\n", error.c_str());
    } else if (replay->endFrame > maxFrames) {
        // Checked before playing, so an overlong replay costs no more than its reading. A replay
        // of exactly maxFrames is still played.
        std::fprintf(out, "error the replay is %ld frames long, over the %ld a verifier plays\n",
                     replay->endFrame, maxFrames);
    } else {
        const sim::Outcome outcome = sim::Play(*replay);
        if (!outcome.ok) {
            std::fprintf(out, "error the game could not start: %s\n", outcome.error.c_str());
        } else {
            for (const app::RunResult& run : outcome.runs)
                std::fprintf(out, "run %ld %016llx\n", run.score, static_cast<unsigned long long>(run.hash));
            // Marks the list of runs as complete: output without it comes from a child that was
            // stopped or died on the way. A replay with no runs gives this line alone.
            std::fputs("end\n", out);
        }
    }
    std::fclose(out);
    return 0;
}

// Global because a signal handler is handed nothing but the signal's number. Only the --verify
// process uses it; the serving process has stopVerifier.
std::atomic<bool> stopVerifying{false};

void OnStopVerifying(int) {
    stopVerifying.store(true);
}

// Gives "host:pid:role", such as "alpha:4120:verify", so workers on one machine differ by process.
// The buffer starts zeroed and its last byte is held back, which keeps a cut-off host name
// terminated.
std::string WorkerName(const char* role) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(::getpid()) + ":" + role;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace scored;
    // Comes before the settings are parsed, so a child that plays a replay opens no database and
    // starts no server. A limit that is not a number reads as 0, which refuses any replay longer
    // than no frames.
    if (argc >= 2 && std::strcmp(argv[1], "--simulate") == 0)
        return Simulate(argc >= 3 ? std::atol(argv[2]) : VerifyLimits{}.maxFrames);
    try {
        const Settings settings = ParseSettings(std::vector<std::string>(argv + 1, argv + argc));
        if (settings.help) {
            std::fputs(UsageText(), stdout);
            return 0;
        }
        SetLogLevel(settings.logLevel);

        if (settings.verifyOnly) {
            // The store makes the tables a verifier writes, should no server have run yet.
            std::unique_ptr<ScoreStore> tables = settings.UsesPostgres()
                                                     ? OpenPostgresStore(settings.database)
                                                     : OpenSqliteStore(settings.SqlitePath());
            std::unique_ptr<ProofQueue> queue = settings.UsesPostgres()
                                                    ? OpenPostgresProofQueue(settings.database)
                                                    : OpenSqliteProofQueue(settings.SqlitePath());
            // From here a stop signal sets the flag instead of ending the process at once, and
            // RunVerifier can return in its own time.
            std::signal(SIGTERM, OnStopVerifying);
            std::signal(SIGINT, OnStopVerifying);
            LogLine(LogLevel::warn, "kestrovan-scored verifying proofs of build " +
                                        std::string(sim::BuildVersion()) + " content " +
                                        std::string(sim::ContentHash()));
            RunVerifier(*queue, settings.service.proofLimits, OwnProgram(), WorkerName("verify"),
                        stopVerifying);
            FlushLog();
            return 0;
        }

        // Blocked before any thread starts, so that only the event loop hears them.
        sigset_t stopSignals;
        // A signalfd reports only signals that are blocked; left unblocked, SIGTERM would still
        // take its default action and end the process. Threads started later inherit this mask.
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGTERM);
        sigaddset(&stopSignals, SIGINT);
        sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
        const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
        if (stopFd < 0) throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));

        DailyCatalogue missions =
            settings.missionsFile.empty()
                ? DailyCatalogue::Shipped(DailyCatalogue::Kind::missions)
                : DailyCatalogue::FromFile(DailyCatalogue::Kind::missions, settings.missionsFile);
        DailyCatalogue challenges =
            settings.challengesFile.empty()
                ? DailyCatalogue::Shipped(DailyCatalogue::Kind::challenges)
                : DailyCatalogue::FromFile(DailyCatalogue::Kind::challenges, settings.challengesFile);

        // Held by pointer so that shutdown can close it at a chosen moment, before the last log
        // line.
        std::unique_ptr<ScoreStore> store;
        if (settings.UsesPostgres()) {
            store = OpenPostgresStore(settings.database);
        } else {
            const std::string path = settings.SqlitePath();
            // SQLite creates a missing database file but not the folders above it.
            MakeFolders(path);
            store = OpenSqliteStore(path);
        }
        std::unique_ptr<ProofQueue> proofs = settings.UsesPostgres()
                                                 ? OpenPostgresProofQueue(settings.database)
                                                 : OpenSqliteProofQueue(settings.SqlitePath());
        ScoreService service(*store, settings.service, std::move(missions), std::move(challenges));
        // The service gets a plain pointer and main keeps the ownership. The queue is declared
        // before the service and so is destroyed after it.
        service.UseProofs(proofs.get());
        std::unique_ptr<ProgressStore> progressStore = settings.UsesPostgres()
                                                           ? OpenPostgresProgressStore(settings.database)
                                                           : OpenSqliteProgressStore(settings.SqlitePath());
        ProgressScripts progress(*progressStore, ProgressSettings{});
        service.UseProgress(&progress);
        HttpServer server(settings.http,
                          [&](const HttpRequest& q, HttpResponse& r) { service.Handle(q, r); });
        // Server and service now know each other: requests go in through the lambda, and the
        // service can reach the server. This is done before Listen, so the first request finds
        // everything connected.
        service.Attach(server);
        server.Listen(settings.listenHost, settings.listenPort);
        LogLine(LogLevel::warn, "kestrovan-scored serving on " + settings.listenHost + ":" +
                                    std::to_string(server.Port()) + " with " + store->Describe());
        // One server on its own file verifies the proofs it is sent; on PostgreSQL verifiers are
        // processes of their own (--verify), as many as the queue needs.
        std::atomic<bool> stopVerifier{false};
        std::thread verifier;
        if (settings.verifier && !settings.UsesPostgres()) {
            verifier = std::thread([&] {
                try {
                    // A queue object of the thread's own, apart from the one the service uses on
                    // the main thread.
                    auto queue = OpenSqliteProofQueue(settings.SqlitePath());
                    // ProvenChanged is called on the verifier's thread while the event loop may be
                    // inside the same service.
                    RunVerifier(*queue, settings.service.proofLimits, OwnProgram(), WorkerName("server"),
                                stopVerifier, [&service] { service.ProvenChanged(); });
                } catch (const StoreError& e) {
                    // An exception that left the thread's function would end the whole process.
                    // Caught here, a store failure stops only the verifying, and scores are still
                    // served.
                    LogLine(LogLevel::error, std::string("verifier: ") + e.what());
                }
            });
        }
        // Holds the main thread until a stop signal makes stopFd readable.
        server.Run(stopFd);
        stopVerifier.store(true);
        // The verifier's callback uses the service, so the thread has to be finished before the
        // service and its store are taken down.
        if (verifier.joinable()) verifier.join();
        service.WaitForPosts();
        FlushLog();
        // Closed only after the verifier has been joined and the posts waited for, since both may
        // still need the database.
        store.reset();
        LogLine(LogLevel::warn, "kestrovan-scored stopped");
        ::close(stopFd);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrovan-scored: %s\n", e.what());
        return 1;
    }
}
