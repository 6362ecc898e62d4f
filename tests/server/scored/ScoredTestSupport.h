// What the score server's tests share: a server on a loopback port with its own database
// (an SQLite file, or a PostgreSQL that the tests start themselves), and a plain socket client.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scored/HttpServer.h"
#include "scored/ScoreService.h"
#include "scored/ScoreStore.h"

namespace scored::testing {

struct Answer {
    int status = 0;
    std::string headers;  // the head as received, status line included
    std::string body;
};

// Sends bytes as they are and reads until the server closes (or waitMs pass without a byte).
std::string SendRaw(std::uint16_t port, const std::string& bytes, int waitMs = 5000);
Answer ParseAnswer(const std::string& raw);
// One request with Connection: close.
Answer Post(std::uint16_t port, const std::string& path, const std::string& form);
Answer Get(std::uint16_t port, const std::string& target);
std::string FormOf(const std::vector<std::pair<std::string, std::string>>& fields);

// A PostgreSQL cluster in a temp folder on a free loopback port, started once per test
// program and stopped at its end. Empty conninfo when initdb is not installed.
const std::string& PostgresConninfo();

std::string TempDir();

struct TestClock {
    std::atomic<std::int64_t> unixSeconds{1798156800};  // 2026-12-25T00:00:00Z
    std::atomic<std::int64_t> monotonicMs{1000};
    ServiceClock Clock() {
        return {[this] { return unixSeconds.load(); }, [this] { return monotonicMs.load(); }};
    }
};

// kind "sqlite" or "postgresql".
std::unique_ptr<ScoreStore> OpenTestStore(const std::string& kind);

class TestServer {
public:
    TestServer(ScoreStore& store, ServiceSettings settings = NoLimits(), HttpLimits limits = {});
    ~TestServer();
    std::uint16_t Port() const { return server_->Port(); }
    TestClock& Clock() { return clock_; }
    ScoreService& Service() { return *service_; }
    static ServiceSettings NoLimits();

private:
    TestClock clock_;
    std::unique_ptr<ScoreService> service_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
};

}  // namespace scored::testing
