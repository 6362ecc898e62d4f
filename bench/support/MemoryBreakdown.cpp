/*
 * Splits the resident memory of the calling process by what backs it. The kernel's listing is
 * parsed into one record per mapping; one reader sorts these into groups by name, the other totals
 * them per name and writes them to a file. Counters from glibc and a count of threads complete the
 * breakdown.
 */
#include "support/MemoryBreakdown.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace benchsupport {
namespace {

struct Mapping {
    std::string name;  // the file, "[heap]", "[stack]", or "" for anonymous memory
    long rssKb = 0;
    long anonKb = 0;
};

// The first character alone cannot decide: "Anonymous:" also starts with a hex digit. A header has
// its dash before any colon, as in "7f00-7f10 r--p 0 08:01".
bool StartsMapping(const std::string& line) {
    // "start-end perms offset dev inode [name]"; field lines are "Name:   value kB".
    const std::size_t dash = line.find('-');
    return !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && dash != std::string::npos &&
           dash < line.find(':');
}

std::vector<Mapping> ReadMappings() {
    std::ifstream smaps("/proc/self/smaps");
    std::vector<Mapping> out;
    std::string line;
    while (std::getline(smaps, line)) {
        if (StartsMapping(line)) {
            std::istringstream fields(line);
            std::string skip;
            fields >> skip >> skip >> skip >> skip >> skip;
            Mapping m;
            // Reads to the end of the line, so a path with spaces stays whole; with nothing after
            // the inode the name stays empty, which marks anonymous memory.
            std::getline(fields >> std::ws, m.name);
            out.push_back(std::move(m));
        } else if (!out.empty() && line.rfind("Rss:", 0) == 0) {
            // Field lines belong to the latest header, hence back(). atol skips the padding and
            // stops before "kB".
            out.back().rssKb += std::atol(line.c_str() + 4);
        } else if (!out.empty() && line.rfind("Anonymous:", 0) == 0) {
            out.back().anonKb += std::atol(line.c_str() + 10);
        }
    }
    return out;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

bool IsGlDriver(const std::string& name) {
    return Contains(name, "libLLVM") || Contains(name, "/dri/") || Contains(name, "libgallium") ||
           Contains(name, "libglapi") || Contains(name, "mesa_shader_cache") || Contains(name, "libGLX_mesa");
}

bool IsFont(const std::string& name) {
    for (const char* ending : {".ttf", ".ttc", ".otf"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ending) == 0) return true;
    return false;
}

// The arenas malloc_info lists ("<heap nr=...>").
int CountArenas() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = ::open_memstream(&text, &size);
    if (!out) return 0;
    ::malloc_info(0, out);
    // The stream's buffer pointer is dependable only after a flush or close, so the search must
    // come after this; the buffer is then ours to free.
    std::fclose(out);
    int arenas = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++arenas;
    std::free(text);
    return arenas;
}

}  // namespace

MemoryBreakdown ReadMemoryBreakdown() {
    MemoryBreakdown b;
    for (const Mapping& m : ReadMappings()) {
        const double rss = double(m.rssKb) / 1024, anon = double(m.anonKb) / 1024;
        b.rssMB += rss;
        b.anonMB += anon;
        // Each mapping lands in exactly one group, so the five groups add up to rssMB. "[heap]"
        // must be tested before the general '[' case, which would otherwise take it.
        if (m.name == "[heap]")
            b.heapMB += rss;
        else if (m.name.empty() || m.name[0] == '[')
            b.anonMapsMB += rss;
        else if (IsGlDriver(m.name))
            b.glDriverMB += rss;
        else if (IsFont(m.name))
            b.fontsMB += rss;
        else
            b.otherFileMB += rss;
    }
    // Not the sum of the file groups: a library with 3 MB resident, 1 MB of it anonymous, adds 3
    // to its group but 2 here.
    b.fileMB = b.rssMB - b.anonMB;
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that malloc mapped separately are in hblkhd and not in uordblks, so both are added.
    b.mallocInUseMB = double(info.uordblks + info.hblkhd) / (1024 * 1024);
    b.mallocFreeMB = double(info.fordblks) / (1024 * 1024);
    b.arenas = CountArenas();
    std::error_code ignored;
    // The kernel keeps one entry per thread here; an error turns the iterator into the end one and
    // stops the count.
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored))
        ++b.threads;
    return b;
}

bool WriteMappings(const std::string& file) {
    std::map<std::string, std::pair<long, long>> byName;
    for (const Mapping& m : ReadMappings()) {
        // Merges mappings that share a name: 100 kB and 20 kB of one library become a single 120
        // kB line.
        auto& kb = byName[m.name.empty() ? "[anonymous]" : m.name];
        kb.first += m.rssKb;
        kb.second += m.anonKb;
    }
    std::vector<std::pair<std::string, std::pair<long, long>>> sorted(byName.begin(), byName.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    for (const auto& [name, kb] : sorted)
        std::fprintf(out, "%ld %ld %s\n", kb.first, kb.second, name.c_str());
    std::fputc('\n', out);
    ::malloc_info(0, out);
    // Buffered output may fail only when flushed, so the result of closing counts too.
    return std::fclose(out) == 0;
}

}  // namespace benchsupport
