// kestrovan-scored: the score server. Reads its settings, opens the database, and serves
// until SIGTERM or SIGINT, after which the open answers go out and the database is closed.
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "scored/HttpServer.h"
#include "scored/Log.h"
#include "scored/ScoreService.h"
#include "scored/Settings.h"

namespace {

void MakeFolders(const std::string& file) {
    // mkdir -p of the file's folder, private to the server's user.
    for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
        const std::string dir = file.substr(0, at);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create the data folder " + dir + ": " + std::strerror(errno));
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace scored;
    try {
        const Settings settings = ParseSettings(std::vector<std::string>(argv + 1, argv + argc));
        if (settings.help) {
            std::fputs(UsageText(), stdout);
            return 0;
        }
        SetLogLevel(settings.logLevel);

        // Blocked before any thread starts, so that only the event loop hears them.
        sigset_t stopSignals;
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

        std::unique_ptr<ScoreStore> store;
        if (settings.UsesPostgres()) {
            store = OpenPostgresStore(settings.database);
        } else {
            const std::string path = settings.SqlitePath();
            MakeFolders(path);
            store = OpenSqliteStore(path);
        }
        ScoreService service(*store, settings.service, std::move(missions), std::move(challenges));
        HttpServer server(settings.http,
                          [&](const HttpRequest& q, HttpResponse& r) { service.Handle(q, r); });
        service.Attach(server);
        server.Listen(settings.listenHost, settings.listenPort);
        LogLine(LogLevel::warn, "kestrovan-scored serving on " + settings.listenHost + ":" +
                                    std::to_string(server.Port()) + " with " + store->Describe());
        server.Run(stopFd);
        service.WaitForPosts();
        FlushLog();
        store.reset();
        LogLine(LogLevel::warn, "kestrovan-scored stopped");
        ::close(stopFd);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrovan-scored: %s\n", e.what());
        return 1;
    }
}
