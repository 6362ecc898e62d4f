// Where the process's resident memory is, for the memory benchmarks: /proc/self/smaps summed by
// kind of mapping, the allocator's own figures (mallinfo2) and the threads. Each figure in MB.
//
//   heapMB       the main malloc arena ([heap])
//   anonMapsMB   every other anonymous mapping: the other threads' arenas, big blocks malloc
//                maps on their own, thread stacks, the GL driver's buffers and textures
//   glDriverMB   the GL driver's code (libLLVM, the Mesa drivers, its shader cache)
//   fontsMB      font files read through mappings
//   otherFileMB  every other file: our binary, the libraries
//   mallocInUseMB, mallocFreeMB  what malloc has handed out and what it holds free (in every arena,
//                both counted in heapMB and anonMapsMB as far as they are resident)
#pragma once

#include <string>

namespace benchsupport {

struct MemoryBreakdown {
    double rssMB = 0;
    double anonMB = 0;
    double fileMB = 0;
    double heapMB = 0;
    double anonMapsMB = 0;
    double glDriverMB = 0;
    double fontsMB = 0;
    double otherFileMB = 0;
    double mallocInUseMB = 0;
    double mallocFreeMB = 0;
    int arenas = 0;
    int threads = 0;
};

MemoryBreakdown ReadMemoryBreakdown();

// Each mapping's resident and anonymous kB, summed by name and largest first
// ("rss_kB anon_kB name"), then the allocator's own report (malloc_info), into `file`.
bool WriteMappings(const std::string& file);

}  // namespace benchsupport
