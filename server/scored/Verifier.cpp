/*
 * Checks that a posted score really comes out of its replay, by playing that replay again in a
 * separate process. RunVerifier takes one job at a time from the queue, has VerifyProof judge it
 * and hands the verdict back before it reports anything. VerifyProof goes through the checks that
 * need no playing first and starts a child through PlayInChild only when they all pass. The child
 * reads the replay on descriptor 0 and answers in text lines on descriptor 3; the last run it
 * reports must match the proof in both score and hash.
 */
#include "scored/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/engine/TextScan.h"
#include "scored/Log.h"
#include "scored/ScoreStore.h"

// Handed to posix_spawn, so the child runs with the server's own environment.
extern char** environ;

namespace scored {

namespace {

// Pads to 16 digits, so 10 gives "000000000000000a"; the 17th byte holds the terminator.
std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// What the child reported, with the runs in the order they ended. An error outweighs the rest:
// VerifyProof rejects on it even when runs were read.
struct Played {
    bool done = false;                                         // the child said "end"
    std::string error;                                         // what stopped it
    std::vector<std::pair<std::int64_t, std::uint64_t>> runs;  // score, hash
};

// Plays `text` in a child process within the time budget.
Played PlayInChild(const std::string& text, const VerifyLimits& limits, const std::string& program) {
    Played played;
    // The whole replay sits in a memory file before the child starts, so there is no input pipe to
    // feed while its output is being read. The child's descriptor 0 shares this file's offset,
    // which is why it is rewound after writing.
    const int input = memfd_create("replay", MFD_CLOEXEC);
    if (input < 0) {
        played.error = std::string("memfd_create: ") + std::strerror(errno);
        return played;
    }
    // A write may take only part of the data, so this goes on from where the last one stopped.
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(input, text.data() + at, text.size() - at);
        if (n <= 0) {
            played.error = std::string("writing the replay: ") + std::strerror(errno);
            ::close(input);
            return played;
        }
        at += std::size_t(n);
    }
    ::lseek(input, 0, SEEK_SET);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        played.error = std::string("pipe: ") + std::strerror(errno);
        ::close(input);
        return played;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    // Results get a descriptor of their own, so anything printed to standard output goes to
    // /dev/null and cannot mix with them. The duplicates survive the exec, while the close-on-exec
    // originals do not.
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Named because argv only points at its characters, which must live until the spawn.
    const std::string frames = std::to_string(limits.maxFrames);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--simulate"),
                               const_cast<char*>(frames.c_str()), nullptr};
    // The server's threads block its stop signals; the child starts with none blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // The parent's copy of the write end has to be closed below as well, or the read loop would
    // never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input);
    ::close(out[1]);
    // posix_spawn returns its error number, so the message is built from rc and not from errno.
    if (rc != 0) {
        played.error = "cannot start " + program + ": " + std::strerror(rc);
        ::close(out[0]);
        return played;
    }

    // One deadline for the whole replay: output arriving along the way does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.secondsPerJob);
    std::string output;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        // Nothing arrived in the time left; the check at the top of the loop then declares the
        // timeout.
        if (ready == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past 1 MiB the output is still read but dropped, so that a talkative child does not
        // block on a full pipe.
        if (output.size() < (1 << 20)) output.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    // Killed before the wait below, which would otherwise last as long as the child does.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        played.error = "the replay took longer than " + std::to_string(limits.secondsPerJob) + " s to play";
        return played;
    }

    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "end") {
            played.done = true;
        } else if (line.rfind("error ", 0) == 0) {
            played.error = line.substr(6);
        } else if (line.rfind("run ", 0) == 0) {
            // "run 1200 ff" gives score 1200 and hash 255; a line lacking either number is
            // skipped.
            long long score = 0;
            unsigned long long hash = 0;
            if (std::sscanf(line.c_str(), "run %lld %llx", &score, &hash) == 2)
                played.runs.emplace_back(score, hash);
        }
    }
    // Neither "end" nor an error line came, so runs reported before the stop do not count.
    if (!played.done && played.error.empty()) {
        played.error = WIFSIGNALED(status)
                           ? "the game stopped on signal " + std::to_string(WTERMSIG(status)) +
                                 " while playing the replay"
                           : "the game stopped while playing the replay";
    }
    return played;
}

}  // namespace

std::optional<std::string> ReplayDevice(std::string_view text) {
    // The replay's reader refuses a second device line, so the first is the one it plays.
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a newline makes find return npos, which min turns into the text's
        // size; at then passes the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("device ")) return engine::scan::UnescapeWord(line.substr(7));
        at = end + 1;
    }
    return std::nullopt;
}

Verdict VerifyProof(const sim::RunProof& proof, const VerifyLimits& limits, const std::string& program) {
    Verdict v;
    if (proof.build != sim::BuildVersion() || proof.content != sim::ContentHash()) {
        v.reason = "build " + proof.build + " with content " + proof.content +
                   " is not this verifier's (build " + std::string(sim::BuildVersion()) + ", content " +
                   std::string(sim::ContentHash()) + ")";
        return v;
    }
    if (proof.replay.size() > limits.maxCompressed) {
        v.reason = "the compressed replay is over " + std::to_string(limits.maxCompressed) + " bytes";
        return v;
    }
    std::string error;
    const auto text = sim::DecompressReplay(proof.replay, limits.maxDecompressed, error);
    if (!text) {
        v.reason = error;
        return v;
    }
    // A replay proves the score of the device it was played on and no other's: one player's run
    // must not raise another's proven best.
    const std::optional<std::string> device = ReplayDevice(*text);
    if (!device) {
        v.reason = "the replay does not name the device it was played on";
        return v;
    }
    if (*device != proof.idUser) {
        v.reason = "the replay was played on device " + DeviceTag(*device) + ", not on device " +
                   DeviceTag(proof.idUser) + " whose score it is posted for";
        return v;
    }
    const Played played = PlayInChild(*text, limits, program);
    if (!played.error.empty()) {
        v.reason = played.error;
        return v;
    }
    if (played.runs.empty()) {
        v.reason = "no run ends in the replay";
        return v;
    }
    // Only the last run counts: with runs of 500, 900 and 700, a proof of 900 is rejected.
    const auto [score, hash] = played.runs.back();
    if (score != proof.score || hash != proof.hash) {
        v.reason = "the replay's last run ends on score " + std::to_string(score) + " hash " + Hex(hash) +
                   "; the proof says score " + std::to_string(proof.score) + " hash " + Hex(proof.hash);
        return v;
    }
    v.accepted = true;
    return v;
}

// The stop flag is not looked at while a replay plays, so stopping can take as long as the job in
// hand.
void RunVerifier(ProofQueue& queue, const VerifyLimits& limits, const std::string& program,
                 const std::string& name, const std::atomic<bool>& stop,
                 const std::function<void()>& onAccepted, int idleMs) {
    while (!stop.load()) {
        std::optional<ProofJob> job;
        try {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            // A verifier stops its replay at the time limit, so a job held far longer lost its verifier.
            const std::int64_t retakeBefore = now - 2 * std::int64_t(limits.secondsPerJob) - 60;
            // With secondsPerJob at 30, retakeBefore lies 120 s in the past.
            job = queue.Take(name, now, std::string(sim::BuildVersion()), std::string(sim::ContentHash()),
                             retakeBefore);
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("verifier: ") + e.what());
        }
        if (!job) {
            // An empty queue and a failed Take both wait here, in 20 ms steps so that a stop is
            // noticed early; an idleMs of 50 sleeps three times.
            for (int waited = 0; waited < idleMs && !stop.load(); waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const Verdict verdict = VerifyProof(job->proof, limits, program);
        try {
            queue.Finish(*job, verdict.accepted, verdict.reason);
        } catch (const StoreError& e) {
            LogLine(LogLevel::error, std::string("verifier: ") + e.what());
            // Skips the callback, so onAccepted runs only for verdicts the queue has taken.
            continue;
        }
        if (verdict.accepted && onAccepted) onAccepted();
        LogLine(LogLevel::info,
                "proof " + std::to_string(job->id) + " device " + DeviceTag(job->proof.idUser) + " score " +
                    std::to_string(job->proof.score) + ": " +
                    (verdict.accepted ? std::string("accepted") : "rejected: " + verdict.reason));
    }
}

std::string OwnProgram() {
    std::vector<char> path(4096);
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return "kestrovan-scored";
    // readlink adds no terminator, so the length comes from its result.
    return std::string(path.data(), std::size_t(n));
}

}  // namespace scored
