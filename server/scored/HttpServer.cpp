/*
 * Reads requests from non-blocking sockets, passes them to one handler and writes the answers back
 * in request order. Listen opens the socket; Run then loops over epoll events: Accept creates a
 * Conn, OnReadable fills its input buffer, Serve parses requests and appends answers to its output
 * buffer, and Flush sends them and picks the events to wait for next. A deferred answer comes back
 * through Finish, which resumes Serve. Connection state has no lock and belongs to the thread
 * inside Run; other threads use the mutex-guarded task list or the stop flag, then wake the loop
 * through an eventfd.
 */
#include "scored/HttpServer.h"

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "scored/Log.h"

namespace scored {

namespace {

// The monotonic clock does not jump when the system time is set, so differences between these
// values can drive timeouts.
std::int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::int64_t NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of the string it searches, so without the second
    // test a NUL byte would pass as a token character.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

// Calls each(token) for the comma-separated tokens of a header value.
template <typename F>
void ForEachToken(std::string_view value, F each) {
    // "a, b" yields "a" and then "b"; nothing between two commas yields an empty view.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        each(TrimSpaces(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string ClientAddress::Text() const {
    // The "?" stays when size is neither 4 nor 16, as in an address that was never filled in.
    char text[INET6_ADDRSTRLEN] = "?";
    if (size == 4)
        inet_ntop(AF_INET, bytes, text, sizeof text);
    else if (size == 16)
        inet_ntop(AF_INET6, bytes, text, sizeof text);
    return text;
}

const char* StatusText(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

// Parses from the start of data each time, so after incomplete it is called again with more bytes.
// The views in head point into data and hold only while that buffer is unchanged. errorStatus is
// written only for error, and head may then be partly filled.
HeadStatus ParseRequestHead(std::string_view data, const HttpLimits& limits, RequestHead* head,
                            int* errorStatus) {
    auto fail = [&](int status) {
        *errorStatus = status;
        return HeadStatus::error;
    };
    // The blank line must end within maxHeadBytes. At the default of 8192, 8191 bytes without one
    // are incomplete and 8192 give 431.
    const std::size_t end = data.substr(0, limits.maxHeadBytes).find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (data.size() >= limits.maxHeadBytes) return fail(431);
        return HeadStatus::incomplete;
    }
    *head = RequestHead{};
    head->headBytes = end + 4;
    // Keeping the last line's CRLF means each find below succeeds. For "GET / HTTP/1.1" and "Host:
    // a", end is 23, headBytes is 27 and rest holds 25 bytes, of which 9 remain for the header
    // loop.
    std::string_view rest = data.substr(0, end + 2);

    const std::size_t lineEnd = rest.find("\r\n");
    const std::string_view line = rest.substr(0, lineEnd);
    rest.remove_prefix(lineEnd + 2);
    const std::size_t sp1 = line.find(' ');
    // Without a first space sp2 becomes npos as well, because a search from sp1 + 1 would wrap
    // round to 0. The line must hold exactly two spaces, at 3 and 5 in "GET / HTTP/1.1".
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == 0 || sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return fail(400);
    head->method = line.substr(0, sp1);
    head->target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    for (char c : head->method)
        if (!IsTokenChar(c)) return fail(400);
    // Only a target that starts with a path passes; a full URL or "*" gets 400.
    if (head->target.empty() || head->target.front() != '/') return fail(400);
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would be
    // refused as control characters.
    for (char c : head->target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return fail(400);
    // The shape is tested before the number, so "HTTP/2" gets 400 and "HTTP/2.0" gets 505.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/") return fail(400);
    if (version == "HTTP/1.0") {
        head->http10 = true;
        head->keepAlive = false;
    } else if (version != "HTTP/1.1") {
        return fail(505);
    }

    bool sawLength = false;
    while (!rest.empty()) {
        const std::size_t e = rest.find("\r\n");
        const std::string_view h = rest.substr(0, e);
        rest.remove_prefix(e + 2);
        const std::size_t colon = h.find(':');
        if (colon == 0 || colon == std::string_view::npos) return fail(400);
        const std::string_view name = h.substr(0, colon);
        for (char c : name)
            if (!IsTokenChar(c)) return fail(400);  // also a folded line, which starts with a space
        const std::string_view value = TrimSpaces(h.substr(colon + 1));
        if (EqualsNoCase(name, "content-length")) {
            // At most 15 digits pass, up to 999999999999999, so the sum below cannot overflow a
            // 64-bit size_t. The size is tested first, so a longer value gets 413 even if it holds
            // other characters.
            if (value.empty() || value.size() > 15) return value.empty() ? fail(400) : fail(413);
            std::size_t n = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return fail(400);
                n = n * 10 + std::size_t(c - '0');
            }
            // Equal repeats pass. Two different lengths would leave the end of the body, and so
            // the start of the next request, undecided.
            if (sawLength && n != head->contentLength) return fail(400);
            sawLength = true;
            head->contentLength = n;
        } else if (EqualsNoCase(name, "transfer-encoding")) {
            // Every client of ours sends a length; a chunked body is not read.
            return fail(411);
        } else if (EqualsNoCase(name, "connection")) {
            // Under HTTP/1.1 keepAlive starts true and a token can only clear it; under HTTP/1.0
            // it starts false and the last of the two tokens wins.
            ForEachToken(value, [&](std::string_view t) {
                if (EqualsNoCase(t, "close")) head->keepAlive = false;
                if (EqualsNoCase(t, "keep-alive") && head->http10) head->keepAlive = true;
            });
        } else if (EqualsNoCase(name, "expect")) {
            if (!EqualsNoCase(value, "100-continue")) return fail(400);
            head->expectContinue = !head->http10;
        } else if (EqualsNoCase(name, "content-type")) {
            head->contentType = value;
            head->hasContentType = true;
        }
    }
    // The query is cut off first, so it does not affect which limit applies. std::max keeps the
    // large-body path from getting less than the ordinary limit: with maxLargeBodyBytes at 0 it
    // still gets maxBodyBytes.
    const std::string_view path = head->target.substr(0, head->target.find('?'));
    const std::size_t maxBody = !limits.largeBodyPath.empty() && path == limits.largeBodyPath
                                    ? std::max(limits.maxBodyBytes, limits.maxLargeBodyBytes)
                                    : limits.maxBodyBytes;
    // The declared length alone decides, so an oversized body is refused without waiting for it to
    // arrive.
    if (head->contentLength > maxBody) return fail(413);
    return HeadStatus::complete;
}

// The state behind HttpServer. Once Run has started, other threads may touch only tasks under its
// mutex, stopRequested and, by writing, wakeFd.
struct HttpServer::Loop {
    // One accepted socket with its buffers. Both buffers grow at the back and are consumed by
    // advancing inStart and outStart, so a partial send moves no bytes. requestStartMs is 0 while
    // no request has begun, which Sweep and the stopping code use to tell idle from busy.
    struct Conn {
        int fd = -1;
        ClientAddress client;
        std::string in;
        std::size_t inStart = 0;  // bytes of `in` already answered
        std::string out;
        std::size_t outStart = 0;
        std::int64_t lastActivityMs = 0;
        std::int64_t requestStartMs = 0;  // when the first byte of a pending request came
        bool sentContinue = false;
        bool closeAfterWrite = false;
        bool draining = false;  // answered and half-closed: read and drop until the peer closes
        // This and paused mirror what epoll was last told, so Flush calls epoll_ctl only on a
        // change.
        bool wantWrite = false;
        bool paused = false;  // too much unsent: stop reading until the peer catches up
        // Tells this connection from an earlier one on the same fd, since the kernel reuses closed
        // numbers.
        std::uint32_t generation = 0;
        // A deferred request, waiting for its answer.
        bool waiting = false;
        bool waitingHttp10 = false, waitingKeepAlive = false;
        // Copies, because the parsed head points into `in`, which may be moved or erased before
        // Finish logs the request.
        std::string waitingMethod, waitingTarget;
        std::int64_t waitingSinceUs = 0;
    };

    HttpLimits limits;
    Handler handler;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    std::uint16_t port = 0;
    std::vector<std::unique_ptr<Conn>> conns;  // by fd
    // Live connections; conns keeps null slots for closed ones, so its size cannot stand in for
    // this.
    std::size_t open = 0;
    // Set once per wake-up in Run, so everything done for one batch of events works with the same
    // time.
    std::int64_t nowMs = 0;
    std::uint32_t generations = 0;
    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
    std::atomic<bool> stopRequested{false};

    // Serve stops answering and Flush stops reading once this many bytes wait to be sent, so a
    // client that does not read cannot pile up answers. The test comes before each request, so one
    // large answer may still go past it.
    static constexpr std::size_t kMaxUnsent = 256 * 1024;

    Loop(HttpLimits l, Handler h) : limits(l), handler(std::move(h)) {
        epollFd = epoll_create1(EPOLL_CLOEXEC);
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epollFd < 0 || wakeFd < 0) throw std::runtime_error("http: cannot create the event loop");
        Watch(wakeFd, EPOLLIN, EPOLL_CTL_ADD);
    }

    ~Loop() {
        for (auto& c : conns)
            if (c) ::close(c->fd);
        if (listenFd >= 0) ::close(listenFd);
        ::close(wakeFd);
        ::close(epollFd);
    }

    void Watch(int fd, std::uint32_t events, int op) const {
        epoll_event ev{};
        ev.events = events;
        ev.data.fd = fd;
        epoll_ctl(epollFd, op, fd, &ev);
    }

    void Accept() {
        for (;;) {
            sockaddr_storage addr{};
            socklen_t len = sizeof addr;
            const int fd =
                accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // An aborted connection says nothing about the others in the queue, so accepting
                // goes on; EAGAIN means the queue is empty.
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    LogLine(LogLevel::warn, std::string("http: accept failed: ") + std::strerror(errno));
                return;
            }
            // Accepting and closing takes the connection off the queue. Left there, it would keep
            // the listening socket readable and wake the loop again and again.
            if (open >= limits.maxConnections) {
                ::close(fd);
                LogLine(LogLevel::warn, "http: connection refused, at the connection limit");
                continue;
            }
            // Without it a kept-alive connection waits on Nagle and delayed ACKs between answers.
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->generation = ++generations;
            c->lastActivityMs = nowMs;
            if (addr.ss_family == AF_INET) {
                const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
                std::memcpy(c->client.bytes, &a->sin_addr, 4);
                c->client.size = 4;
            } else if (addr.ss_family == AF_INET6) {
                const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
                // A mapped address carries the IPv4 address in its last 4 of 16 bytes. Storing
                // just those gives a client the same Key over either kind of socket.
                if (IN6_IS_ADDR_V4MAPPED(&a->sin6_addr)) {
                    std::memcpy(c->client.bytes, a->sin6_addr.s6_addr + 12, 4);
                    c->client.size = 4;
                } else {
                    std::memcpy(c->client.bytes, &a->sin6_addr, 16);
                    c->client.size = 16;
                }
            }
            if (std::size_t(fd) >= conns.size()) conns.resize(std::size_t(fd) + 1);
            conns[std::size_t(fd)] = std::move(c);
            ++open;
            Watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // Frees the Conn, so the caller must not touch c afterwards. The slot stays null, and Run
    // skips a later event for it in the same batch.
    void Close(Conn& c) {
        const int fd = c.fd;
        epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        conns[std::size_t(fd)].reset();
        --open;
    }

    void AppendResponse(Conn& c, const HttpResponse& r, bool head10) {
        char line[160];
        const int n =
            std::snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\n",
                          r.status, StatusText(r.status), r.contentType.c_str(), r.body.size());
        c.out.append(line, std::size_t(n));
        for (const auto& [name, value] : r.headers) {
            c.out += name;
            c.out += ": ";
            c.out += value;
            c.out += "\r\n";
        }
        // HTTP/1.1 connections persist by default, so only closing is announced. An HTTP/1.0
        // client expects a close and must be told otherwise; callers pass head10 as true only when
        // the connection stays open.
        if (r.close)
            c.out += "Connection: close\r\n";
        else if (head10)
            c.out += "Connection: keep-alive\r\n";
        c.out += "\r\n";
        c.out += r.body;
    }

    void LogRequest(const Conn& c, std::string_view method, std::string_view target, const HttpResponse& r,
                    std::int64_t micros) {
        if (!LogEnabled(LogLevel::info)) return;
        std::string text = c.client.Text();
        text += ' ';
        text += method;
        text += ' ';
        // The target is the client's text: keep it short and free of line breaks.
        for (char ch : target.substr(0, 200))
            text += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ? '?' : ch;
        char tail[96];
        std::snprintf(tail, sizeof tail, " %d %zuB %lldus", r.status, r.body.size(),
                      static_cast<long long>(micros));
        text += tail;
        if (!r.logNote.empty()) {
            text += ' ';
            text += r.logNote;
        }
        LogLine(LogLevel::info, text);
    }

    // After a bad head the start of the next request cannot be found, so all buffered input counts
    // as consumed and closeAfterWrite keeps Serve from taking more. This only queues the answer;
    // the caller must Flush.
    void Fail(Conn& c, int status, std::string_view why) {
        HttpResponse r;
        r.status = status;
        r.body = StatusText(status);
        r.close = true;
        r.logNote = std::string(why);
        LogRequest(c, "-", "-", r, 0);
        AppendResponse(c, r, false);
        c.closeAfterWrite = true;
        c.inStart = c.in.size();
    }

    // Answers every complete request in the buffer, in order.
    void Serve(Conn& c) {
        // A deferred request stops the loop so that later answers cannot overtake it. Finish, or
        // the EPOLLOUT branch in Run, calls Serve again to resume.
        while (!c.closeAfterWrite && !c.waiting && c.out.size() - c.outStart < kMaxUnsent) {
            const std::string_view pending = std::string_view(c.in).substr(c.inStart);
            if (pending.empty()) break;
            // Later bytes do not restart this clock, so sending slowly does not extend
            // requestTimeoutMs.
            if (c.requestStartMs == 0) c.requestStartMs = nowMs;
            RequestHead head;
            int errorStatus = 0;
            const HeadStatus hs = ParseRequestHead(pending, limits, &head, &errorStatus);
            if (hs == HeadStatus::error) {
                Fail(c, errorStatus, "bad request head");
                break;
            }
            if (hs == HeadStatus::incomplete) break;
            if (pending.size() < head.headBytes + head.contentLength) {
                // Such a client may hold its body back until told to go on. sentContinue keeps
                // this to one interim answer, however many reads the body takes.
                if (head.expectContinue && !c.sentContinue) {
                    c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                    c.sentContinue = true;
                }
                break;
            }
            const std::int64_t started = NowUs();
            HttpRequest req;
            // These views point into c.in and hold during the handler call. A handler that defers
            // must copy what it needs later.
            req.method = head.method;
            const std::size_t q = head.target.find('?');
            req.path = head.target.substr(0, q);
            req.query = q == std::string_view::npos ? std::string_view() : head.target.substr(q + 1);
            req.contentType = head.contentType;
            req.hasContentType = head.hasContentType;
            req.body = pending.substr(head.headBytes, head.contentLength);
            req.client = c.client;
            // Generation 3 on fd 9 gives 3 * 2^32 + 9 = 12884901897, which Finish takes apart
            // again. If fd 9 has since passed to a new connection, the generation differs and the
            // late answer is dropped.
            req.ticket = (std::uint64_t(c.generation) << 32) | std::uint32_t(c.fd);
            HttpResponse res;
            try {
                handler(req, res);
            } catch (const std::exception& e) {
                LogLine(LogLevel::error, std::string("http: handler failed: ") + e.what());
                // Drops whatever the handler filled in before it threw, the deferred flag
                // included, so the client gets its 500 now instead of waiting.
                res = HttpResponse{};
                res.status = 500;
                res.body = StatusText(500);
            }
            if (res.deferred) {
                c.waiting = true;
                c.waitingHttp10 = head.http10;
                c.waitingKeepAlive = head.keepAlive;
                c.waitingMethod = head.method;
                c.waitingTarget = head.target;
                c.waitingSinceUs = started;
                // The request counts as consumed already, so a resumed Serve starts at the next
                // one. Clearing requestStartMs keeps the request timeout from running while the
                // handler works.
                c.inStart += head.headBytes + head.contentLength;
                c.requestStartMs = 0;
                c.sentContinue = false;
                break;
            }
            // Must precede AppendResponse, which writes the Connection header from res.close.
            if (!head.keepAlive) res.close = true;
            LogRequest(c, head.method, head.target, res, NowUs() - started);
            AppendResponse(c, res, head.http10 && !res.close);
            c.inStart += head.headBytes + head.contentLength;
            c.requestStartMs = 0;
            c.sentContinue = false;
            if (res.close) c.closeAfterWrite = true;
        }
        // erase shifts the bytes that remain, so it waits until more than 64 KiB are consumed; a
        // fully consumed buffer is just cleared.
        if (c.inStart == c.in.size()) {
            c.in.clear();
            c.inStart = 0;
        } else if (c.inStart > 64 * 1024) {
            c.in.erase(0, c.inStart);
            c.inStart = 0;
        }
    }

    std::size_t InputBacklog(const Conn& c) const { return c.in.size() - c.inStart; }
    std::size_t InputLimit() const {
        // By default 8192 + 8192 + 262144 = 278528 bytes. It must exceed the largest allowed
        // request, or reading would pause before that request was complete.
        return limits.maxHeadBytes + std::max(limits.maxBodyBytes, limits.maxLargeBodyBytes) + kMaxUnsent;
    }

    // False when the connection was closed.
    bool Flush(Conn& c) {
        while (c.outStart < c.out.size()) {
            // MSG_NOSIGNAL makes sending to a closed connection return an error; otherwise SIGPIPE
            // would by default end the process.
            const ssize_t n =
                ::send(c.fd, c.out.data() + c.outStart, c.out.size() - c.outStart, MSG_NOSIGNAL);
            if (n > 0) {
                c.outStart += std::size_t(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            Close(c);
            return false;
        }
        if (c.outStart == c.out.size()) {
            c.out.clear();
            c.outStart = 0;
            if (c.closeAfterWrite && !c.draining) {
                // Half-close and read what the peer still sends, so the answer is not lost
                // to a reset when unread bytes are left behind.
                ::shutdown(c.fd, SHUT_WR);
                c.draining = true;
                c.lastActivityMs = nowMs;
            }
        }
        const bool unsent = c.outStart < c.out.size();
        // Reading stops while the peer does not take its answers, or sends more than a
        // request ahead of one still being answered.
        const bool paused =
            (unsent && c.out.size() - c.outStart >= kMaxUnsent) || InputBacklog(c) > InputLimit();
        // EPOLLOUT is asked for only while bytes are left, since an idle socket is nearly always
        // writable and would wake the loop on each wait.
        if (unsent != c.wantWrite || paused != c.paused) {
            c.wantWrite = unsent;
            c.paused = paused;
            Watch(
                c.fd,
                (paused ? 0u : std::uint32_t(EPOLLIN)) | EPOLLRDHUP | (unsent ? std::uint32_t(EPOLLOUT) : 0u),
                EPOLL_CTL_MOD);
        }
        return true;
    }

    void OnReadable(Conn& c) {
        char buffer[16384];
        bool peerClosed = false;
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.lastActivityMs = nowMs;
                if (!c.draining) c.in.append(buffer, std::size_t(n));
                // A short read has probably emptied the socket; if not, level-triggered epoll
                // reports it again. The backlog test ends the loop for a client that sends faster
                // than it is served.
                if (std::size_t(n) < sizeof buffer || InputBacklog(c) > InputLimit()) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            peerClosed = true;
            break;
        }
        if (c.draining) {
            if (peerClosed) Close(c);
            return;
        }
        // Requests that came in along with the peer's close are served first; the connection is
        // closed below only once nothing is left unsent.
        Serve(c);
        if (!Flush(c)) return;
        if (peerClosed && c.outStart == c.out.size()) Close(c);
    }

    void Finish(std::uint64_t ticket, HttpResponse& res) {
        const auto fd = std::size_t(ticket & 0xFFFFFFFFu);
        if (fd >= conns.size() || !conns[fd] || conns[fd]->generation != std::uint32_t(ticket >> 32)) return;
        Conn& c = *conns[fd];
        if (!c.waiting) return;
        c.waiting = false;
        if (!c.waitingKeepAlive) res.close = true;
        LogRequest(c, c.waitingMethod, c.waitingTarget, res, NowUs() - c.waitingSinceUs);
        AppendResponse(c, res, c.waitingHttp10 && !res.close);
        if (res.close) c.closeAfterWrite = true;
        // Requests pipelined behind the deferred one may already be buffered, and no read event
        // would announce them, so Serve runs here. Flush may free c and therefore comes last.
        Serve(c);
        Flush(c);
    }

    // Swapping the list out lets tasks run without the mutex, so a task may itself call RunOnLoop;
    // what it adds waits for the next wake-up.
    void RunTasks() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(tasksMutex);
            due.swap(tasks);
        }
        for (auto& task : due)
            task();
    }

    // Run calls this at most every 250 ms, so timeouts fire slightly late: with requestTimeoutMs
    // 10000, a request begun at 5000 gets its 408 at the first sweep after 15000. A draining
    // connection is closed after two seconds without new bytes.
    void Sweep() {
        for (auto& slot : conns) {
            if (!slot) continue;
            Conn& c = *slot;
            if (c.draining) {
                if (nowMs - c.lastActivityMs > 2000) Close(c);
            } else if (c.requestStartMs != 0 && nowMs - c.requestStartMs > limits.requestTimeoutMs) {
                Fail(c, 408, "request not finished in time");
                Flush(c);
            } else if (c.requestStartMs == 0 && c.out.empty() &&
                       nowMs - c.lastActivityMs > limits.idleTimeoutMs) {
                Close(c);
            }
        }
    }

    void Run(int stopFd) {
        if (stopFd >= 0) Watch(stopFd, EPOLLIN, EPOLL_CTL_ADD);
        epoll_event events[256];
        std::int64_t lastSweep = NowMs();
        std::int64_t stopDeadline = 0;
        for (;;) {
            // The 250 ms limit lets Sweep and the stop deadline run without traffic. If a signal
            // interrupts the wait, n is -1 and the event loop below is skipped.
            const int n = epoll_wait(epollFd, events, 256, 250);
            nowMs = NowMs();
            for (int i = 0; i < n; ++i) {
                const int fd = events[i].data.fd;
                if (fd == listenFd) {
                    Accept();
                } else if (fd == wakeFd || fd == stopFd) {
                    if (fd == wakeFd) {
                        std::uint64_t count = 0;
                        // One read resets the counter, however many writes it has summed. It must
                        // precede RunTasks: a task queued after the swap then leaves a fresh
                        // wake-up, which a later read would swallow.
                        [[maybe_unused]] const ssize_t got = ::read(wakeFd, &count, sizeof count);
                        RunTasks();
                        if (!stopRequested) continue;
                    }
                    if (stopDeadline == 0) {
                        stopDeadline = nowMs + 2000;
                        epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
                        // stopFd is not read here, so it would stay readable and end each wait at
                        // once.
                        if (fd == stopFd) epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
                        LogLine(LogLevel::info, "http: stopping");
                    }
                } else if (std::size_t(fd) < conns.size() && conns[std::size_t(fd)]) {
                    Conn& c = *conns[std::size_t(fd)];
                    if (events[i].events & EPOLLOUT) {
                        // False means c is gone, so the read branch below must be skipped too.
                        if (!Flush(c)) continue;
                        if (!c.draining) {
                            Serve(c);
                            if (!Flush(c)) continue;
                        }
                    }
                    if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) OnReadable(c);
                }
            }
            FlushLog();
            if (stopDeadline != 0) {
                bool busy = false;
                for (auto& slot : conns) {
                    if (!slot) continue;
                    // Connections with nothing begun, deferred or unsent close at once. The others
                    // go on until they finish or the deadline passes; ~Loop closes those still
                    // open.
                    if (slot->out.empty() && slot->requestStartMs == 0 && !slot->waiting)
                        Close(*slot);
                    else
                        busy = true;
                }
                if (!busy || nowMs > stopDeadline) return;
            }
            if (nowMs - lastSweep >= 250) {
                lastSweep = nowMs;
                Sweep();
            }
        }
    }
};

HttpServer::HttpServer(HttpLimits limits, Handler handler)
    : loop_(std::make_unique<Loop>(limits, std::move(handler))) {}

// Defaulted here because unique_ptr needs the complete Loop to delete it, and the header only
// declares it.
HttpServer::~HttpServer() = default;

void HttpServer::Listen(const std::string& host, std::uint16_t port) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    // The host must be numeric; no name is looked up, so "localhost" throws.
    if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        len = sizeof *v4;
    } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        len = sizeof *v6;
    } else {
        throw std::runtime_error("http: not an IP address to listen on: " + host);
    }
    const int fd = socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("http: socket: ") + std::strerror(errno));
    const int one = 1;
    // Lets a restarted server bind its port while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 1024) != 0) {
        // Read before close, which may overwrite errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("http: cannot listen on " + host + ":" + std::to_string(port) + ": " + why);
    }
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof bound;
    // With port 0 the kernel picks the number, so the real one is read back for Port().
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen);
    loop_->port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                                   : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    loop_->listenFd = fd;
    loop_->Watch(fd, EPOLLIN, EPOLL_CTL_ADD);
}

std::uint16_t HttpServer::Port() const {
    return loop_->port;
}

void HttpServer::Run(int stopFd) {
    loop_->Run(stopFd);
}

void HttpServer::Stop() {
    // The flag is set before the wake-up, because Run tests it only after the eventfd has fired.
    loop_->stopRequested = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(loop_->wakeFd, &one, sizeof one);
}

void HttpServer::RunOnLoop(std::function<void()> task) {
    {
        std::lock_guard lock(loop_->tasksMutex);
        loop_->tasks.push_back(std::move(task));
    }
    // Written after the push; the other way round, the loop could wake, find no task and leave
    // this one waiting for the next wake-up.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(loop_->wakeFd, &one, sizeof one);
}

void HttpServer::Finish(std::uint64_t ticket, HttpResponse response) {
    loop_->Finish(ticket, response);
}

}  // namespace scored
