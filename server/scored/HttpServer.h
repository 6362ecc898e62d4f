// A small HTTP/1.1 server on epoll: one thread, non-blocking sockets, keep-alive and
// pipelining, TCP no-delay, bounded heads and bodies, idle connections closed. It serves the
// score scripts, whose answers take microseconds, so one event loop keeps a core busy
// without a thread per connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scored {

// The peer's address: 4 bytes for IPv4 (also when it came as IPv4-mapped IPv6), else 16.
struct ClientAddress {
    std::uint8_t bytes[16] = {};
    std::uint8_t size = 0;
    std::string Text() const;
    std::string_view Key() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

struct HttpRequest {
    std::string_view method;
    std::string_view path;   // the target up to '?'
    std::string_view query;  // after '?', without it
    std::string_view contentType;
    bool hasContentType = false;
    std::string_view body;
    ClientAddress client;
    std::uint64_t ticket = 0;  // names this request to HttpServer::Finish
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false;
    std::string logNote;  // appended to the request's log line
    // The handler answers later with HttpServer::Finish; the connection waits, and requests
    // pipelined behind this one wait with it.
    bool deferred = false;
};

struct HttpLimits {
    std::size_t maxHeadBytes = 8192;
    std::size_t maxBodyBytes = 8192;
    // One address may take larger bodies (the run proofs carry a replay).
    std::string largeBodyPath;
    std::size_t maxLargeBodyBytes = 0;
    std::size_t maxConnections = 4096;
    int idleTimeoutMs = 30000;     // between requests on a kept-alive connection
    int requestTimeoutMs = 10000;  // to send a whole request once it has begun
};

// What the head of a request says, or the status of the error in it.
struct RequestHead {
    std::string_view method, target, contentType;
    bool hasContentType = false;
    bool http10 = false;
    bool keepAlive = true;
    bool expectContinue = false;
    std::size_t contentLength = 0;
    std::size_t headBytes = 0;  // up to and with the blank line
};

enum class HeadStatus { incomplete, complete, error };
// errorStatus is set when the result is error: 400, 411, 413, 431, 501 or 505.
HeadStatus ParseRequestHead(std::string_view data, const HttpLimits& limits, RequestHead* head,
                            int* errorStatus);

const char* StatusText(int status);

class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    HttpServer(HttpLimits limits, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // host "127.0.0.1", "::1", "0.0.0.0" or "::"; port 0 picks a free one. Throws on failure.
    void Listen(const std::string& host, std::uint16_t port);
    std::uint16_t Port() const;

    // Serves until Stop() or until stopFd (a signalfd, say) turns readable; then stops
    // accepting, gives open answers up to two seconds to go out, and returns.
    void Run(int stopFd = -1);
    // From any thread.
    void Stop();
    // Runs task on the event loop's thread, soon. From any thread.
    void RunOnLoop(std::function<void()> task);
    // The answer to a deferred request; on the event loop's thread. A request whose client
    // has gone meanwhile is forgotten.
    void Finish(std::uint64_t ticket, HttpResponse response);

private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace scored
