/*
 * Turns the command line into an Options value in one pass from left to right, then judges the
 * combinations that need the whole line to be known. Values with a form to keep go through the
 * text checks at the top or the whole-number scanner as they are read. The first problem ends the
 * parse with one message in `error`, and the half-filled Options is dropped. Testing the record
 * file is a separate call because it touches the disk, which parsing does not.
 */
#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/TextScan.h"

namespace app {

namespace {

// Bytes from 128 up are refused whether char is signed or not: as negative values they fall under
// the first test, as positive ones under the second. An empty text counts as no word, so callers
// need no test of their own for that.
bool PrintableWord(std::string_view text) {
    for (char c : text)
        if (c <= ' ' || c >= 127) return false;
    return !text.empty();
}

// HOST or HOST:PORT, a bracketed IPv6 address as the host; false when the port is asked for
// and missing. A port is 1 to 65535.
bool HostAndPort(std::string_view text, bool portRequired) {
    // An empty `port` stands for "none found" down to the last two lines, where that is weighed
    // against `portRequired`.
    std::string_view host = text, port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        // With "[]" the bracket closes at index 1, so asking for at least 2 keeps the host from
        // being empty.
        if (close == std::string_view::npos || close < 2) return false;
        host = text.substr(1, close - 1);
        // For "[::1]:8080" the bracket closes at 4, the host is "::1" and `after` is ":8080",
        // which leaves "8080" as the port.
        const std::string_view after = text.substr(close + 1);
        if (!after.empty()) {
            // Text straight after the bracket, as in "[::1]x", is neither a port nor part of the
            // host.
            if (after.front() != ':') return false;
            port = after.substr(1);
        } else if (portRequired) {
            return false;
        }
        // Dots are let in for addresses that end in IPv4 form. The cast matters because isxdigit
        // is undefined for negative values other than EOF.
        for (char c : host)
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    } else {
        // The last colon splits host from port. An IPv6 address without brackets fails further on:
        // "::1" splits into host ":" and port "1", and a colon is not among the host characters
        // allowed below.
        const std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
        } else if (portRequired) {
            return false;
        }
        // Catches ":8080", which has a port but nothing in front of it.
        if (host.empty()) return false;
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
                return false;
    }
    // The port is empty either because there was no colon or because the text stops at one. "host"
    // passes when the port is optional; "host:" is refused even then.
    if (port.empty()) return !portRequired && !text.ends_with(':');
    return engine::scan::Whole<int>(port, 1, 65535).has_value();
}

// http:// or https://, a host with an optional port, then any path.
bool IsServerUrl(std::string_view url) {
    // The whole address is checked here, path included, since HostAndPort is handed only the part
    // before the path.
    if (!PrintableWord(url)) return false;
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return false;
    return HostAndPort(rest.substr(0, rest.find_first_of("/?#")), false);
}

}  // namespace

// The text is one string literal: it lives as long as the program and is not the caller's to free.
const char* UsageText() {
    return "usage: kestrovan-dash [--headless] [--console] [--data DIR] [--device-id ID]\n"
           "                      [--device-lang NAME] [--now YYYY-MM-DDTHH:MM:SS] [--seed N]\n"
           "                      [--score-server URL] [--room-server HOST:PORT] [--frames N]\n"
           "                      [--geocode-server URL] [--location LAT,LNG]\n"
           "                      [--graph-server URL] [--graph-token-file FILE] [--graph-app-id ID]\n"
           "                      [--autoplay [--runs N | --soak M]] [--record FILE] [--replay FILE]\n"
           "  --headless     no window and no sound; simulated time runs as fast as it can\n"
           "  --console      read commands from standard input, one answer line each\n"
           "  --frames N     (headless, no console) run N frames and quit\n"
           "  --autoplay     the game plays itself; with --runs N it plays N runs, prints\n"
           "                 'run K score=S coins=C frames=F hash=H' for each, and quits\n"
           "  --soak M       (with --autoplay) play M minutes of game time, then report the\n"
           "                 simulated frame costs and resident memory; fails on growth\n"
           "                 (--runs and --soak give up, with status 1, after a minute of\n"
           "                 game time in which nothing moves on)\n"
           "  --record FILE  keep the session's seed, starting record and inputs in FILE\n"
           "  --replay FILE  play FILE's session again (headless), print its hashes, and fail\n"
           "                 when a run ends otherwise than the recording says\n"
           "  --score-server URL    the score server (default: http://127.0.0.1:8081/)\n"
           "                        each run that beats the best posts its proof (the session\n"
           "                        up to the run's end) to the server's ProofKV.php\n"
           "  --location LAT,LNG    where the device is, for the country boards (desktop);\n"
           "                        without it the locale's territory is the country\n"
           "  --geocode-server URL  the reverse-geocoding service the location is looked up at\n";
}

// `error` is written only on failure. --help just sets a flag and parsing goes on, so a bad option
// elsewhere on the line still makes the result empty.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Holds option words only; their values are stepped over by value() and do not enter it.
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // `a` refers to the element itself, so it still names the option after value() has moved
        // `i` on, and the messages below can quote it.
        const std::string& a = args[i];
        // Two values for one option leave it unclear which was meant.
        if (a.starts_with("-") && !given.insert(a == "-h" ? "--help" : a).second) {
            // "-h" is entered as "--help", so giving both counts as a repeat, and the message
            // quotes the second one as typed.
            error = a + " is given twice";
            return std::nullopt;
        }
        // Takes the next word even when it starts with a dash, so a negative number gets as far as
        // its own option's range check.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving the loop's own index is what keeps the value from being read as the next
            // option.
            out = args[++i];
            return true;
        };
        // T follows from the field passed in, so each number is read as the type it is stored in.
        // `out` is written only after a good read.
        auto number = [&]<class T>(T& out) -> bool {
            std::string text;
            if (!value(text)) return false;
            const std::optional<T> read = engine::scan::Whole<T>(text);
            if (!read) {
                error = a + " needs a whole number, not '" + text + "'";
                return false;
            }
            out = *read;
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--device-id") {
            if (!value(o.deviceId)) return std::nullopt;
            // The limit counts bytes, which here equals characters because PrintableWord lets only
            // ASCII through.
            if (!PrintableWord(o.deviceId) || o.deviceId.size() > 128) {
                error = "--device-id needs 1 to 128 characters with no spaces or control characters";
                return std::nullopt;
            }
        } else if (a == "--device-lang") {
            if (!value(o.deviceLang)) return std::nullopt;
            // An empty name is how Options says "from the environment", so an empty value typed
            // here would quietly count as not given.
            if (o.deviceLang.empty()) {
                error = "--device-lang needs a system language name (for example English)";
                return std::nullopt;
            }
        } else if (a == "--now") {
            if (!value(o.now)) return std::nullopt;
            // Empty means the machine's clock in Options, so it cannot also be a typed time. The
            // form of the time is not examined at this point.
            if (o.now.empty()) {
                error = "--now needs a time as YYYY-MM-DDTHH:MM:SS";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // Read through a plain integer because number() takes its type from its argument, and
            // the field is an optional. The optional keeps seed 0 apart from no seed at all.
            std::uint64_t s = 0;
            if (!number(s)) return std::nullopt;
            o.seed = s;
        } else if (a == "--score-server") {
            if (!value(o.scoreServer)) return std::nullopt;
            if (!IsServerUrl(o.scoreServer)) {
                error = "--score-server needs an http:// or https:// address, not '" + o.scoreServer + "'";
                return std::nullopt;
            }
        } else if (a == "--geocode-server") {
            if (!value(o.geocodeServer)) return std::nullopt;
        } else if (a == "--location") {
            if (!value(o.location)) return std::nullopt;
        } else if (a == "--graph-server") {
            if (!value(o.graphServer)) return std::nullopt;
        } else if (a == "--graph-token-file") {
            if (!value(o.graphTokenFile)) return std::nullopt;
        } else if (a == "--graph-app-id") {
            if (!value(o.graphAppId)) return std::nullopt;
        } else if (a == "--room-server") {
            if (!value(o.roomServer)) return std::nullopt;
            // The port must be given here, unlike in the score server's address, so "localhost"
            // alone is refused and "localhost:7000" passes.
            if (!PrintableWord(o.roomServer) || !HostAndPort(o.roomServer, true)) {
                error =
                    "--room-server needs HOST:PORT with a port from 1 to 65535, not '" + o.roomServer + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!number(o.frames)) return std::nullopt;
            // -1 is the field's "not given" value, so a negative count must not get through from
            // the command line. 0 is a count like the others.
            if (o.frames < 0) {
                error = "--frames needs a number of frames from 0";
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--runs") {
            if (!number(o.runs)) return std::nullopt;
            // 0 means "not given", and the combination checks after the loop rest on that by
            // testing for more than 0.
            if (o.runs < 1) {
                error = "--runs needs at least 1";
                return std::nullopt;
            }
        } else if (a == "--soak") {
            if (!number(o.soakMinutes)) return std::nullopt;
            if (o.soakMinutes < 1) {
                error = "--soak needs at least 1 minute";
                return std::nullopt;
            }
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
            // An empty name is the field's "no recording", so accepting it would drop the request
            // without a word.
            if (o.record.empty()) {
                error = "--record needs a file name";
                return std::nullopt;
            }
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else {
            // Words without a dash that no option took as a value end up here too.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // The console may watch the autopilot play (its frames and waits run the autopilot), but only
    // one of them may end the session.
    if (o.console && (o.runs > 0 || o.soakMinutes > 0)) {
        // These checks wait until the loop is done so that the order of the options makes no
        // difference. --console with plain --autoplay passes, as neither run count nor soak is
        // set.
        error = "--console and --runs or --soak both want to end the session; give one";
        return std::nullopt;
    }
    if (o.console) o.headless = true;  // the console drives the headless game
    // `--runs 3` alone stops here; `--autoplay --runs 3` goes on.
    if ((o.runs > 0 || o.soakMinutes > 0) && !o.autoplay) {
        error = "--runs and --soak go with --autoplay";
        return std::nullopt;
    }
    if (!o.replay.empty()) {
        // --runs and --soak need no mention: without --autoplay they were refused just above, and
        // with it they are refused here.
        if (o.autoplay || o.console || !o.record.empty()) {
            error = "--replay plays a recorded session by itself (no --autoplay, --console or --record)";
            return std::nullopt;
        }
        o.headless = true;
    }
    return o;
}

// Tries the real open instead of reading permission bits, and leaves the disk as it was: an
// existing file keeps its contents, a new one is removed again.
bool CheckRecordFile(const std::string& file, std::string& error) {
    // Found out now rather than after every run has played and the recording is lost.
    std::error_code ec;
    // The error_code form returns false where the other would throw, so a path that cannot be
    // examined goes on to open(), which supplies the reason.
    if (std::filesystem::is_directory(file, ec)) {
        error = "--record: '" + file + "' is a folder";
        return false;
    }
    // Must be asked before open(), since O_CREAT makes the file and the answer would then be yes
    // in either case.
    const bool existed = std::filesystem::exists(file, ec);
    // There is no O_TRUNC, so an earlier recording under this name survives the test. The mode
    // counts only when the file is created, and the umask still narrows it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "--record: cannot write '" + file + "': " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    // Only a file made by this test is removed; unlinking one that was there before would destroy
    // the user's recording.
    if (!existed) ::unlink(file.c_str());
    return true;
}

}  // namespace app
