// The curl client against a real HTTP server on 127.0.0.1: answers, forms, and every way a
// request can fail, each ending the request with a reason instead of hanging.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/CurlHttpClient.h"

namespace {

using namespace std::chrono_literals;

class LoopbackServer {
public:
    LoopbackServer() {
        server.set_tcp_nodelay(true);
        // One worker for each connection the parallel test opens: a worker stays with its
        // connection while the connection is kept alive.
        server.new_task_queue = [] { return new httplib::ThreadPool(72); };
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.Get("/number", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("n=" + req.get_param_value("i"), "text/plain");
        });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
            for (const auto& [name, value] : req.params)
                out += name + "=" + value + "\n";
            res.set_content(out, "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, 5s, [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        server.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(10000, 'y');
                for (int i = 0; i < 10; ++i)
                    if (!sink.write(block.data(), block.size())) return false;
                sink.done();
                return true;
            });
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() does nothing to a server that has not started listening yet, and the join
        // would then wait forever.
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

// Polls as the frame loop does, until every request is done or 10 s have passed.
bool PollUntilDone(net::HttpClient& client, const std::vector<net::HttpRequestPtr>& requests) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        client.Poll();
        bool all = true;
        for (const auto& r : requests)
            all = all && r->IsDone();
        if (all) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A loopback port that is bound but not listening, so a connection to it is refused; it stays
// bound while the test runs, so nobody else takes it.
class RefusingPort {
public:
    RefusingPort() : fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~RefusingPort() { close(fd); }
    int fd;
    int port = 0;
};

}  // namespace

TEST(CurlHttpClient, GetAndPostFormReachTheServer) {
    LoopbackServer server;
    net::CurlHttpClient client;
    const net::Form form = {{"table", "useKestrovan"},
                            {"name", "Ann & Bob = 100% + \"friends\""},
                            {"avatar", "http://pics.example/a.png?size=128&x=1"},
                            {"city", "Đà Nẵng;Hà Nội"}};
    auto get = client.Get(server.Url("/hello"));
    auto post = client.Post(server.Url("/form"), form);
    EXPECT_FALSE(get->IsDone());
    ASSERT_TRUE(PollUntilDone(client, {get, post}));

    EXPECT_FALSE(get->HasError()) << get->Error();
    EXPECT_EQ(get->Status(), 200);
    EXPECT_EQ(get->Text(), "hello there");
    EXPECT_EQ(get->Bytes().size(), get->Text().size());

    ASSERT_FALSE(post->HasError()) << post->Error();
    // Fields go in order, urlencoded, and the server decodes every one back to what was sent.
    std::string expected = "application/x-www-form-urlencoded\n" + net::EncodeForm(form) + "\n";
    for (const char* name : {"avatar", "city", "name", "table"})
        for (const auto& f : form)
            if (f.name == name) expected += f.name + "=" + f.value + "\n";
    EXPECT_EQ(post->Text(), expected);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, FailuresEndTheRequestWithAReason) {
    LoopbackServer server;
    RefusingPort refusing;
    ASSERT_NE(refusing.port, 0);
    net::CurlHttpClient client;
    struct Case {
        const char* name;
        std::string url;
        net::HttpOptions options;
        std::string errorHas;
        int status;
    };
    const std::vector<Case> cases = {
        {"time-out", server.Url("/slow"), {.timeoutMs = 200}, "timed out", 0},
        {"announced body too large",
         server.Url("/big"),
         {.maxBodyBytes = 1000},
         "larger than 1000 bytes",
         200},
        {"chunked body too large",
         server.Url("/bigchunked"),
         {.maxBodyBytes = 1000},
         "larger than 1000 bytes",
         200},
        {"HTTP error status", server.Url("/missing"), {}, "HTTP status 404", 404},
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusing.port) + "/", {}, "connect", 0},
        {"redirect to a file", server.Url("/tofile"), {}, "", 302},
        {"not an http address", "file:///etc/passwd", {}, "", 0},
    };
    std::vector<net::HttpRequestPtr> requests;
    for (const Case& c : cases)
        requests.push_back(client.Get(c.url, c.options));
    ASSERT_TRUE(PollUntilDone(client, requests));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& r = *requests[i];
        EXPECT_TRUE(r.HasError());
        EXPECT_NE(r.Error().find(cases[i].errorHas), std::string::npos) << r.Error();
        EXPECT_EQ(r.Text(), "");
        EXPECT_EQ(r.Status(), cases[i].status);
    }
    // The big answer that fits a larger bound still comes through whole.
    auto whole = client.Get(server.Url("/bigchunked"), {.maxBodyBytes = 100000});
    ASSERT_TRUE(PollUntilDone(client, {whole}));
    EXPECT_EQ(whole->Text().size(), 100000u) << whole->Error();
}

TEST(CurlHttpClient, ManyParallelRequestsEachGetTheirOwnAnswer) {
    LoopbackServer server;
    net::CurlHttpClient client;
    std::vector<net::HttpRequestPtr> requests;
    for (int i = 0; i < 64; ++i)
        requests.push_back(client.Get(server.Url("/number?i=" + std::to_string(i))));
    EXPECT_EQ(client.InFlight(), 64u);
    ASSERT_TRUE(PollUntilDone(client, requests));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(requests[i]->Text(), "n=" + std::to_string(i)) << requests[i]->Error();
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, DroppedCancelledAndOrphanedRequestsAreSafe) {
    LoopbackServer server;
    net::HttpRequestPtr orphan;
    {
        net::CurlHttpClient client;
        auto dropped = client.Get(server.Url("/slow"));
        auto cancelled = client.Get(server.Url("/slow"));
        orphan = client.Get(server.Url("/slow"));
        client.Poll();
        dropped.reset();  // its owner went away
        cancelled->Cancel();
        EXPECT_TRUE(cancelled->IsDone());
        EXPECT_EQ(cancelled->Error(), "cancelled");
        client.Poll();
        EXPECT_EQ(client.InFlight(), 1u);
        cancelled->Cancel();  // again: nothing changes
        EXPECT_EQ(cancelled->Error(), "cancelled");
    }
    // The client went first; the owner still reads a finished, failed request.
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_EQ(orphan->Error(), "the HTTP client was shut down");
}

TEST(CurlHttpClient, RequestsQueuedForAConnectionStillTimeOut) {
    LoopbackServer server;
    net::CurlHttpClient client;
    // More than the connections one server gets, all held by the server: the queued ones end
    // by their own time-out too.
    std::vector<net::HttpRequestPtr> requests;
    for (int i = 0; i < 10; ++i)
        requests.push_back(client.Get(server.Url("/slow"), {.timeoutMs = 300}));
    ASSERT_TRUE(PollUntilDone(client, requests));
    for (const auto& r : requests)
        EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
}
