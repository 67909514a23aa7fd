// The engine's per-entry work without the file system: the filter, which sees every entry of
// every walk, and ajoute_entree, which sees every accepted one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/filter.h"
#include "engine/scan_options.h"
#include "engine/sort.h"
#include "tests/support/fake_window.h"

namespace {

// Names as a video disk holds them: mostly other extensions, a few .mkv in any case.
std::vector<std::string> sampleNames(std::size_t n, double mkvRate) {
    static const char* const stems[] = {
        "film", "Épisode 12 - été", "VTS_01_1", "making-of.bonus", "a", "Concert au château 2019"};
    static const char* const others[] = {".jpg", ".srt", ".nfo", ".VOB",    ".IFO",
                                         ".mp4", "",     ".txt", ".tar.gz", ".Mkv.bak"};
    static const char* const mkvs[] = {".mkv", ".MKV", ".Mkv", ".mKv"};
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coin(0, 1);
    std::vector<std::string> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = stems[rng() % std::size(stems)];
        name += ' ';
        name += std::to_string(i);
        name +=
            coin(rng) < mkvRate ? mkvs[rng() % std::size(mkvs)] : others[rng() % std::size(others)];
        names.push_back(std::move(name));
    }
    return names;
}

// The filter with the window's start-up options (accepted names and excluded extensions on),
// on the mask .MKV with 0.3% of matches, then on ".*" where every name goes through both lists.
void BM_entree_acceptee(benchmark::State& st) {
    const std::string mask = st.range(0) == 0 ? ".MKV" : ".*";
    const auto names = sampleNames(4096, 0.003);
    vantor::test::FakeWindow w;
    std::size_t i = 0, accepted = 0;
    for (auto _ : st) {
        const std::string& name = names[i++ & 4095];
        const bool ok = vantor::entree_acceptee(name, false, mask, w.options());
        accepted += ok;
        benchmark::DoNotOptimize(ok);
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["accepted"] =
        benchmark::Counter(static_cast<double>(accepted) / static_cast<double>(st.iterations()));
}
BENCHMARK(BM_entree_acceptee)->Arg(0)->Arg(1)->ArgNames({"all_ext"});

// A window that shows the labels and nothing else, so that what is measured is the engine; the
// engine keeps the lists.
class ListWindow : public vantor::test::FakeWindow {
  public:
    void linesAdded(const vantor::EngineLists&, std::size_t) override {}
    void total(const std::string& text) override { label28 = text; }
    void progress(const std::string& text) override { label13 = text; }
};

// One listed entry: the size limit, the counters, Label28 and the scan-list line. Arg 1 puts
// the size limit's check in front, with the entry above it.
void BM_ajoute_entree(benchmark::State& st) {
    ListWindow w;
    w.logEvents = false;
    w.opts.sizeLimitOn = st.range(0) != 0;
    vantor::EngineConfig config;
    config.style = vantor::PathStyle::Posix;
    vantor::Engine engine(w, config);
    const std::string dir = "/srv/vidéos/Séries/Saison 2/Disque 1";
    const auto names = sampleNames(1024, 1.0);
    std::uint64_t size = 734'003'200;
    std::size_t i = 0;
    for (auto _ : st) {
        engine.ajoute_entree(dir, names[i++ & 1023], false, size, 4);
        // Keep the line number and the list in the range a real list reaches.
        if (engine.state().compteur_liste == vantor::kMaxLines)
            engine.SpeedButton_initialisationClick();
    }
    st.SetItemsProcessed(st.iterations());
    benchmark::DoNotOptimize(engine.lists().scan.data());
}
BENCHMARK(BM_ajoute_entree)->Arg(0)->Arg(1)->ArgNames({"limit"});

// The whole walk of a benchmark tree in-process, the file system included but no process
// start-up, sort or output: what the engine's loop and the directory search cost together.
void BM_walk(benchmark::State& st, const std::string& dir) {
    ListWindow w;
    w.logEvents = false;
    vantor::EngineConfig config;
    config.style = vantor::PathStyle::Posix;
    config.maxLines = 1 << 30;
    vantor::Engine engine(w, config);
    for (auto _ : st) {
        engine.SpeedButton_initialisationClick();
        engine._stocke_dans_memo(dir, ".MKV", 1);
    }
    st.counters["entries"] = engine.state().compteur_examines;
}

// A whole processing run of a tree in-process with one mask, or with four that list the same
// lines: the later masks' walks take the listings that the first one read.
void BM_run(benchmark::State& st, const std::string& dir) {
    ListWindow w;
    w.logEvents = false;
    w.label1 = w.shownDir = dir;
    w.fileEdit = st.range(0) == 1 ? "*.mkv" : "*.mkv;*.zzz;*.yyy;*.xxx";
    w.opts.sizeLimitOn = false;
    vantor::EngineConfig config;
    config.style = vantor::PathStyle::Posix;
    config.maxLines = 1 << 30;
    vantor::Engine engine(w, config);
    for (auto _ : st) {
        engine.SpeedButton_initialisationClick();
        vantor::test::run(engine, w);
    }
    st.counters["entries"] = engine.state().compteur_examines;
}

// The scan list that a walk of `dir` leaves, in walk order.
std::vector<std::string> scanListOf(const std::string& dir) {
    ListWindow w;
    w.logEvents = false;
    vantor::EngineConfig config;
    config.style = vantor::PathStyle::Posix;
    vantor::Engine engine(w, config);
    engine._stocke_dans_memo(dir, ".MKV", 1);
    std::vector<std::string> lines;
    for (const vantor::ScanLine& l : engine.lists().scan)
        lines.push_back(l.text);
    return lines;
}

// The sort of the processing run on a tree's scan list.
void BM_trie_memo(benchmark::State& st, const std::vector<std::string>& lines) {
    const vantor::platform::Collator collator;
    for (auto _ : st) {
        std::vector<std::string> copy = lines;
        vantor::trie_memo(copy, collator);
        benchmark::DoNotOptimize(copy.data());
    }
    st.counters["lines"] = static_cast<double>(lines.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The trees that bench/gen_tree.py builds, when they are there.
    const char* env = std::getenv("VANTOR_BENCH_TREES");
    const std::string trees = env ? env : VANTOR_BENCH_TREES;
    for (const char* tree : {"main", "wide", "chain"}) {
        const std::string dir = trees + "/" + tree;
        if (!std::filesystem::is_directory(dir))
            continue;
        benchmark::RegisterBenchmark((std::string("BM_walk/") + tree).c_str(), BM_walk, dir)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_run/") + tree).c_str(), BM_run, dir)
            ->Arg(1)
            ->Arg(4)
            ->ArgNames({"masks"})
            ->Unit(benchmark::kMillisecond);
        static std::vector<std::vector<std::string>> lists;
        lists.reserve(3);
        lists.push_back(scanListOf(dir));
        benchmark::RegisterBenchmark((std::string("BM_trie_memo/") + tree).c_str(), BM_trie_memo,
                                     lists.back())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
