#include "app/Options.h"

#include "platform/engine/TextScan.h"

namespace app {

const char* UsageText() {
    return "usage: kestrovan-dash [--headless] [--console] [--data DIR] [--device-id ID]\n"
           "                      [--device-lang NAME] [--now YYYY-MM-DDTHH:MM:SS] [--seed N]\n"
           "                      [--score-server URL] [--room-server HOST:PORT] [--frames N]\n"
           "                      [--graph-server URL] [--graph-token-file FILE] [--graph-app-id ID]\n"
           "                      [--autoplay [--runs N | --soak M]] [--record FILE] [--replay FILE]\n"
           "  --headless     no window and no sound; simulated time runs as fast as it can\n"
           "  --console      read commands from standard input, one answer line each\n"
           "  --frames N     (headless, no console) run N frames and quit\n"
           "  --autoplay     the game plays itself; with --runs N it plays N runs, prints\n"
           "                 'run K score=S coins=C frames=F hash=H' for each, and quits\n"
           "  --soak M       (with --autoplay) play M minutes of game time, then report the\n"
           "                 simulated frame costs and resident memory; fails on growth\n"
           "  --record FILE  keep the session's seed, starting record and inputs in FILE\n"
           "  --replay FILE  play FILE's session again (headless) and print its hashes\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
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
            if (o.deviceId.empty()) {
                error = "--device-id needs a non-empty identifier";
                return std::nullopt;
            }
        } else if (a == "--device-lang") {
            if (!value(o.deviceLang)) return std::nullopt;
        } else if (a == "--now") {
            if (!value(o.now)) return std::nullopt;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!number(s)) return std::nullopt;
            o.seed = s;
        } else if (a == "--score-server") {
            if (!value(o.scoreServer)) return std::nullopt;
        } else if (a == "--graph-server") {
            if (!value(o.graphServer)) return std::nullopt;
        } else if (a == "--graph-token-file") {
            if (!value(o.graphTokenFile)) return std::nullopt;
        } else if (a == "--graph-app-id") {
            if (!value(o.graphAppId)) return std::nullopt;
        } else if (a == "--room-server") {
            if (!value(o.roomServer)) return std::nullopt;
        } else if (a == "--frames") {
            if (!number(o.frames)) return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--runs") {
            if (!number(o.runs)) return std::nullopt;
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
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.console) o.headless = true;  // the console drives the headless game
    if ((o.runs > 0 || o.soakMinutes > 0) && !o.autoplay) {
        error = "--runs and --soak go with --autoplay";
        return std::nullopt;
    }
    if (!o.replay.empty()) {
        if (o.autoplay || o.console || !o.record.empty()) {
            error = "--replay plays a recorded session by itself (no --autoplay, --console or --record)";
            return std::nullopt;
        }
        o.headless = true;
    }
    return o;
}

}  // namespace app
