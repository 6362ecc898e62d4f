// The cost of Poll() in a frame: with a list's worth of requests waiting on a slow server (the
// frames while a leaderboard loads), and for a whole round of 30 answered requests (a list's row
// pictures). Only 127.0.0.1 is used; every round stops by itself after 10 s.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/net/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;

struct Server {
    Server() {
        server.set_tcp_nodelay(true);
        server.new_task_queue = [] { return new httplib::ThreadPool(40); };
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2000, 'p'), "image/png");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing to a server that has not started listening yet, and the join
        // would then wait forever.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    ~Server() {
        release = true;
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::atomic<bool> release{false};
    int port = 0;
    std::thread thread;
};

void BM_PollWhileWaiting(benchmark::State& state) {
    Server server;
    net::CurlHttpClient client;
    std::vector<net::HttpRequestPtr> requests;
    for (int i = 0; i < state.range(0); ++i)
        requests.push_back(client.Get(server.Url("/slow"), {.timeoutMs = 20000}));
    // Let the connections open before measuring the steady waiting frames.
    for (int i = 0; i < 200; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    for (auto _ : state)
        client.Poll();
    state.counters["inFlight"] = static_cast<double>(client.InFlight());
    requests.clear();
    client.Poll();
}
BENCHMARK(BM_PollWhileWaiting)->Arg(1)->Arg(30);

void BM_RoundOf30Requests(benchmark::State& state) {
    Server server;
    net::CurlHttpClient client;
    std::vector<double> pollUs;
    for (auto _ : state) {
        std::vector<net::HttpRequestPtr> requests;
        for (int i = 0; i < 30; ++i)
            requests.push_back(client.Get(server.Url("/hello")));
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (bool done = false; !done && std::chrono::steady_clock::now() < until;) {
            const auto start = std::chrono::steady_clock::now();
            client.Poll();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            pollUs.push_back(us);
            done = true;
            for (const auto& r : requests)
                done = done && r->IsDone();
        }
    }
    // A busy machine preempts now and then; the 99th percentile is what a frame can expect.
    std::sort(pollUs.begin(), pollUs.end());
    state.counters["pollsPerRound"] =
        static_cast<double>(pollUs.size()) / static_cast<double>(state.iterations());
    state.counters["p99PollUs"] = pollUs.empty() ? 0 : pollUs[pollUs.size() * 99 / 100];
    state.counters["slowestPollUs"] = pollUs.empty() ? 0 : pollUs.back();
}
BENCHMARK(BM_RoundOf30Requests)->Unit(benchmark::kMillisecond);

}  // namespace
