// Layout benchmarks. Each reports allocations per iteration next to its time: the score label
// is relaid every frame of a run, so it must cost neither much time nor any allocation once its
// digits are in the atlas.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/Layout.h"
#include "support/AllocationCounter.h"

namespace {

using namespace text;

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    if (!benchsupport::AllocationCountAvailable()) return;
    state.counters["allocs/iter"] = benchmark::Counter(double(benchsupport::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The in-run score: seven digits that change every frame, laid out into a reused layout.
void BM_ScoreLabelWarmAtlas(benchmark::State& state) {
    GlyphAtlas atlas;
    TextLayout layout;
    char digits[16];
    LayoutRequest request;
    request.font = Library().FontFor(Language::english, FontStyle::bold);
    request.pixelSize = 40;
    request.horizontalAlign = HorizontalAlign::right;
    request.boxWidth = 240;
    request.atlas = &atlas;
    std::snprintf(digits, sizeof digits, "0123456");
    request.text = digits;
    Layout(request, layout);  // warms the atlas and the scratch buffers
    Layout(request, layout);

    int score = 1234567;
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        std::snprintf(digits, sizeof digits, "%07d", score++ % 10000000);
        request.text = digits;
        Layout(request, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    ReportAllocations(state, before);
    if (layout.glyphs.size() != 7) state.SkipWithError("the score should draw seven glyphs");
}
BENCHMARK(BM_ScoreLabelWarmAtlas);

// An Arabic sentence wrapped into two lines in its box, with a number and colour mark-up.
void BM_ArabicTwoLineSentence(benchmark::State& state) {
    GlyphAtlas atlas;
    TextLayout layout;
    LayoutRequest request;
    request.font = Library().FontFor(Language::arabic, FontStyle::regular);
    request.pixelSize = 28;
    request.text =
        "اجمع <color=orange>5000</color> قطعة نقدية واحصل على "
        "<color=green>لوح التزلج الطائر</color> مجانا في أول مرة تلعب";
    request.horizontalAlign = HorizontalAlign::centre;
    request.boxWidth = Layout(request).width * 0.6f;  // about two thirds of it on each line
    request.atlas = &atlas;
    Layout(request, layout);
    Layout(request, layout);
    if (layout.lines != 2) {
        state.SkipWithError("the sentence should take two lines");
        return;
    }
    const std::uint64_t before = benchsupport::AllocationCount();
    for (auto _ : state) {
        Layout(request, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ArabicTwoLineSentence);

// The first Japanese label of a session: opening the 19.5 MB CJK collection, shaping and
// rasterising into an empty atlas. The other languages never pay this.
void BM_FirstCjkLabelCold(benchmark::State& state) {
    for (auto _ : state) {
        FontLibrary library;
        GlyphAtlas atlas;
        LayoutRequest request;
        request.font = library.FontFor(Language::japanese, FontStyle::regular);
        request.pixelSize = 32;
        request.text = "読み込み中";
        request.atlas = &atlas;
        const TextLayout layout = Layout(request);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_FirstCjkLabelCold)->Unit(benchmark::kMillisecond)->Iterations(10);

// Resident memory once every language's labels have been drawn in both styles.
void BM_AllLanguagesResident(benchmark::State& state) {
    const char* samples[kLanguageCount] = {"Loading",   "Загрузка",    "Chargement…", "Wird geladen…",
                                           "Cargando…", "Carregando…", "جار التحميل", "読み込み中",
                                           "로딩 중",   "加载中",      "Đang tải…"};
    const double before = ResidentMegabytes();
    for (auto _ : state) {
        FontLibrary library;
        GlyphAtlas atlas;
        for (int language = 0; language < kLanguageCount; ++language) {
            for (FontStyle style : {FontStyle::regular, FontStyle::bold}) {
                LayoutRequest request;
                request.font = library.FontFor(language, style);
                request.text = samples[language];
                request.atlas = &atlas;
                benchmark::DoNotOptimize(Layout(request).glyphs.data());
            }
        }
        state.counters["resident MB"] = ResidentMegabytes();
        state.counters["added MB"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_AllLanguagesResident)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
