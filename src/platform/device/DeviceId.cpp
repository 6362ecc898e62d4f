// Making and keeping the device id. The file is written to a temporary name, flushed and then
// linked or renamed into place, so a crash never leaves half an id; linking (which fails when
// the file exists) makes two copies of the game started together agree on one id.
#include "platform/device/DeviceId.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/engine/LayerLog.h"

namespace device {
namespace {

constexpr std::size_t idBytes = 20;
constexpr std::size_t idLength = idBytes * 2;
// Any real id file is 41 bytes at most; reading a little more is enough to call it damaged.
constexpr std::size_t readLimit = 256;

void Log(const std::string& line) {
    LogDeviceId.Line(line);
}

bool FillRandom(unsigned char* bytes, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled == count) return true;
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    return static_cast<bool>(
        urandom.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count)));
}

std::string NewDeviceId() {
    unsigned char bytes[idBytes];
    if (!FillRandom(bytes, idBytes)) {
        // Not seen on any Linux the game runs on; random_device still gives a usable id.
        Log("the system random source failed; made the id from std::random_device instead");
        std::random_device source;
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(source());
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(idLength);
    for (const unsigned char byte : bytes) {
        id.push_back(digits[byte >> 4]);
        id.push_back(digits[byte & 0x0f]);
    }
    return id;
}

enum class ReadResult { missing, good, damaged };

ReadResult ReadId(const std::filesystem::path& file, std::string& id, std::string& why) {
    std::error_code typeError;
    if (std::filesystem::is_directory(file, typeError)) {
        why = "it is a folder, not a file";
        return ReadResult::damaged;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return ReadResult::missing;
        why = "it cannot be read";
        return ReadResult::damaged;
    }
    std::string text(readLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(readLimit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A person opening the file in an editor may leave a line break behind.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!IsWellFormedDeviceId(text)) {
        why = text.size() != idLength ? "it holds " + std::to_string(text.size()) + " characters, not 40"
                                      : "it holds characters other than 0-9 and a-f";
        return ReadResult::damaged;
    }
    id = text;
    return ReadResult::good;
}

// Writes the id to a temporary file beside `file` and flushes it to disk.
bool WriteTemporary(const std::filesystem::path& temporary, const std::string& id, std::string& error) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts `id` in place. An id another process put there first wins and is returned in `id`.
bool Keep(const std::filesystem::path& file, std::string& id, std::string& error) {
    const std::filesystem::path temporary = file.string() + ".new-" + std::to_string(::getpid());
    if (!WriteTemporary(temporary, id, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    bool placed = false;
    if (::link(temporary.c_str(), file.c_str()) == 0) {
        placed = true;
    } else if (errno == EEXIST) {
        ::unlink(temporary.c_str());
        std::string theirs;
        std::string why;
        if (ReadId(file, theirs, why) == ReadResult::good) {
            id = theirs;
            return true;
        }
        error = "another id file appeared and " + why;
        return false;
    }
    // Some file systems have no hard links; a rename does the job there.
    if (!placed && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (placed) ::unlink(temporary.c_str());
    SyncFolder(file.parent_path());
    return true;
}

// The id is the key of the saved record's check copies: a damaged id file may still be the
// one thing that makes an old record readable again, so it is moved to
// "device-id.damaged-20261222-204500" rather than written over. Empty on failure.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path target = base;
    std::error_code code;
    for (int n = 2;
         std::filesystem::symlink_status(target, code).type() != std::filesystem::file_type::not_found; ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, code);
    if (code) {
        error = "could not move it aside: " + code.message();
        return {};
    }
    return target;
}

}  // namespace

bool IsWellFormedDeviceId(std::string_view text) {
    if (text.size() != idLength) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::filesystem::path DeviceIdFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "device-id";
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = DeviceIdFileIn(dataDir);
    std::string id;
    std::string why;
    const ReadResult found = ReadId(file, id, why);
    if (found == ReadResult::good) return id;

    id = NewDeviceId();
    std::error_code folderError;
    std::filesystem::create_directories(dataDir, folderError);
    std::string error = folderError ? folderError.message() : "";
    std::filesystem::path kept;
    if (!folderError && found == ReadResult::damaged) kept = KeepAside(file, error);
    const bool free = !folderError && (found == ReadResult::missing || !kept.empty());
    if (free && Keep(file, id, error)) {
        if (found == ReadResult::damaged)
            Log(file.string() + " was damaged (" + why + "); kept it as " + kept.string() +
                " and made a new id");
        return id;
    }
    const std::string damage = found == ReadResult::damaged
                                   ? " was damaged (" + why + ")" +
                                         (kept.empty() ? "" : ", was kept as " + kept.string() + ",") + " and"
                                   : "";
    Log(file.string() + damage + " cannot hold a new id (" + error +
        "); using a new id for this session only; check that the folder can be written");
    return id;
}

}  // namespace device
