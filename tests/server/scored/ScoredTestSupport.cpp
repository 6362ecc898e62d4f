/*
 * Runs a real score server inside the test program and talks to it over loopback. Post and Get
 * build request text, SendRaw exchanges the bytes, and ParseAnswer splits the reply into status,
 * headers and body. OpenTestStore supplies the back end: a new SQLite file per call, or a
 * PostgreSQL database reached through a connection string that is worked out once per process.
 * TestServer ties a store, a settable clock and the service to an HTTP server on its own thread,
 * and the store must outlive it.
 */
#include "ScoredTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "scored/DailyCatalogue.h"
#include "scored/Log.h"

namespace scored::testing {

namespace fs = std::filesystem;

std::string TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kd-scored-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Returns whatever arrived before the peer closed, an error occurred, or waitMs passed without
// data. The wait restarts with each read, so it bounds silence and not the whole exchange. A
// failed connection gives an empty string.
std::string SendRaw(std::uint16_t port, const std::string& bytes, int waitMs) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. The loop then stops, and an answer sent early can still
        // be read below.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    std::string got;
    char buffer[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return got;
}

Answer ParseAnswer(const std::string& raw) {
    Answer a;
    const std::size_t end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return a;
    // The prefix "HTTP/1.1 " is 9 characters long, so the status digits start there. Text without
    // that prefix or without a blank line has already returned a default Answer.
    a.status = std::atoi(raw.c_str() + 9);
    // Keeping two bytes past end leaves the last header its own line ending, so each header line
    // can be searched for in the same form.
    a.headers = raw.substr(0, end + 2);
    a.body = raw.substr(end + 4);
    return a;
}

Answer Post(std::uint16_t port, const std::string& path, const std::string& form) {
    return ParseAnswer(
        SendRaw(port, "POST " + path +
                          " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(form.size()) + "\r\n\r\n" + form));
}

Answer Get(std::uint16_t port, const std::string& target) {
    return ParseAnswer(SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n"));
}

std::string FormOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        // The unsigned type matters: a negative char would be widened to an int and print as eight
        // hex digits. As it is, byte C3 becomes %C3, which with the terminator fills hex exactly.
        for (unsigned char c : value) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.') {
                out += char(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
        }
    }
    return out;
}

namespace {

std::string FindPostgresBin() {
    const fs::path root = "/usr/lib/postgresql";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return {};
    std::string best;
    for (const auto& version : fs::directory_iterator(root, ec))
        if (fs::exists(version.path() / "bin" / "initdb")) best = (version.path() / "bin").string();
    return best;
}

std::uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0, so the system picks a free one, and getsockname reads it back.
    // The socket is closed again so that PostgreSQL can bind the port itself.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

int Run(const std::string& command) {
    return std::system(command.c_str());
}

// initdb refuses to run as root; the cluster then belongs to nobody.
class PostgresCluster {
public:
    // conninfo_ is filled in only after a successful start, so an empty string tells callers that
    // there is no cluster to use.
    PostgresCluster() {
        bin_ = FindPostgresBin();
        if (bin_.empty()) return;
        dir_ = TempDir();
        const bool root = geteuid() == 0;
        as_ = root ? "runuser -u nobody -- " : "";
        // mkdtemp makes the directory accessible to its owner alone, so nobody has to own it
        // before initdb can write there.
        if (root) Run("chown nobody " + dir_);
        const std::uint16_t port = FreePort();
        // The start is attempted only if initdb succeeded, and -w holds it until the server
        // accepts connections or 30 seconds pass. Syncing is switched off because the data is
        // thrown away afterwards.
        if (Run(as_ + bin_ + "/initdb -D " + dir_ + "/data -U scored -A trust -E UTF8 --no-sync > " + dir_ +
                "/initdb.log 2>&1") != 0 ||
            Run(as_ + bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 30 -o \"-p " +
                std::to_string(port) + " -k " + dir_ +
                " -c listen_addresses=127.0.0.1 -c fsync=off\" start > " + dir_ + "/pg_ctl.log 2>&1") != 0) {
            std::fprintf(stderr, "PostgreSQL did not start; see %s\n", dir_.c_str());
            return;
        }
        started_ = true;
        conninfo_ = "postgresql://scored@127.0.0.1:" + std::to_string(port) + "/postgres";
    }
    ~PostgresCluster() {
        // The server has to stop before its data directory is removed.
        if (started_) Run(as_ + bin_ + "/pg_ctl -D " + dir_ + "/data -m fast -w stop > /dev/null 2>&1");
        if (!dir_.empty()) {
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }
    const std::string& Conninfo() const { return conninfo_; }

private:
    std::string bin_, dir_, as_, conninfo_;
    bool started_ = false;
};

// Gives the first line without its line ending, or an empty string if the file can't be opened or
// is empty.
std::string ReadLine(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return {};
    char line[512] = {};
    if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
    std::fclose(f);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

const std::string& PostgresConninfo() {
    // Under CTest the fixture's cluster; else one of our own, stopped when the program exits.
    if (const char* dir = std::getenv("KD_SCORED_PG_DIR")) {
        static const std::string shared = ReadLine(std::string(dir) + "/conninfo");
        return shared;
    }
    static PostgresCluster cluster;
    return cluster.Conninfo();
}

std::unique_ptr<ScoreStore> OpenTestStore(const std::string& kind) {
    if (kind == "postgresql") {
        const std::string& conninfo = PostgresConninfo();
        // Null means PostgreSQL is unavailable, and the fixture turns that into a skipped case.
        if (conninfo.empty()) return nullptr;
        return OpenPostgresStore(conninfo);
    }
    static std::atomic<int> n{0};
    static const std::string dir = TempDir();
    return OpenSqliteStore(dir + "/scores-" + std::to_string(++n) + ".db");
}

ServiceSettings TestServer::NoLimits() {
    ServiceSettings s;
    s.rateLimit = 0;
    return s;
}

// The handler calls service_, so the service is built first, and Attach follows once the server
// exists. Listen runs before the thread starts, so the port is settled when the constructor
// returns; asking for port 0 lets the system choose it.
TestServer::TestServer(ScoreStore& store, ServiceSettings settings, HttpLimits limits) {
    SetLogLevel(LogLevel::warn);
    service_ = std::make_unique<ScoreService>(
        store, settings, DailyCatalogue::Shipped(DailyCatalogue::Kind::missions),
        DailyCatalogue::Shipped(DailyCatalogue::Kind::challenges), clock_.Clock());
    server_ = std::make_unique<HttpServer>(
        limits, [this](const HttpRequest& q, HttpResponse& r) { service_->Handle(q, r); });
    service_->Attach(*server_);
    server_->Listen("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->Run(); });
}

// Joining first means no new request can arrive, and only then are the remaining posts waited for,
// while the store is still alive.
TestServer::~TestServer() {
    server_->Stop();
    thread_.join();
    service_->WaitForPosts();
}

}  // namespace scored::testing
