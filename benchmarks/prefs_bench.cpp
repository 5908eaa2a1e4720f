// What the store costs the frame: the engine commits at the end of every
// frame, so an unchanged store must commit for (almost) nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace fs = std::filesystem;
using eng::PrefStore;

namespace {

// Times a store backed by a scratch database, then integer reads from one kept in memory. Each
// file-backed benchmark makes its own temporary directory, skips itself if that fails, and commits
// its 200 keys before the timed loop, so filling is not measured. The three commit benchmarks also
// compare the commit count before and after, turning a wrong number of transactions into an error
// instead of a merely odd timing. Stores are declared after the directory, so they are destroyed
// before it is removed.
class TempStore {
  public:
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        // mkdtemp rewrites the trailing X's in place, so tmpl must be writable and holds the real
        // name afterwards. On failure dir_ stays empty, which is what ok() reports.
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    ~TempStore() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    bool ok() const { return !dir_.empty(); }
    const std::string& path() const { return path_; }

    // A store holding `keys` settings of every type, as a player's file would.
    std::unique_ptr<PrefStore> OpenFilled(int keys) const {
        auto s = PrefStore::Open(path_);
        for (int i = 0; i < keys; ++i) {
            const std::string k = "key" + std::to_string(i);
            // The type follows the index: 200 keys make 67 ints (key0, key3, ... key198), 67
            // floats and 66 strings. Callers rely on this to pick keys of a known type.
            switch (i % 3) {
                case 0:
                    s->SetInt(k, i);
                    break;
                case 1:
                    s->SetFloat(k, static_cast<float>(i) * 0.25f);
                    break;
                default:
                    s->SetString(k, "value of setting " + std::to_string(i));
                    break;
            }
        }
        s->Commit();
        return s;
    }

  private:
    fs::path dir_;
    std::string path_;
};

void BM_CommitNothingChanged(benchmark::State& state) {
    TempStore tmp;
    if (!tmp.ok()) return state.SkipWithError("no temp dir");
    auto s = tmp.OpenFilled(200);
    const uint64_t before = s->CommitCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(s->Commit());
    if (s->CommitCount() != before) state.SkipWithError("a commit without changes ran a transaction");
}
BENCHMARK(BM_CommitNothingChanged);

// A frame that writes settings it already holds (a menu re-applying its values).
void BM_FrameSetsTenUnchangedKeys(benchmark::State& state) {
    TempStore tmp;
    if (!tmp.ok()) return state.SkipWithError("no temp dir");
    auto s = tmp.OpenFilled(200);
    std::string keys[10];
    for (int i = 0; i < 10; ++i)
        keys[i] = "key" + std::to_string(i * 3);  // the int keys
    const uint64_t before = s->CommitCount();
    for (auto _ : state) {
        // Each value equals the one already stored: i = 4 writes 12 to key12, which OpenFilled
        // made an int holding 12.
        for (int i = 0; i < 10; ++i)
            s->SetInt(keys[i], i * 3);
        benchmark::DoNotOptimize(s->Commit());
    }
    if (s->CommitCount() != before) state.SkipWithError("unchanged values ran a transaction");
}
BENCHMARK(BM_FrameSetsTenUnchangedKeys);

void BM_FrameChangesTenKeys(benchmark::State& state) {
    TempStore tmp;
    if (!tmp.ok()) return state.SkipWithError("no temp dir");
    auto s = tmp.OpenFilled(200);
    std::string keys[10];
    for (int i = 0; i < 10; ++i)
        keys[i] = "changing" + std::to_string(i);
    const uint64_t before = s->CommitCount();
    int frame = 0;
    for (auto _ : state) {
        // Counting up before the writes gives all ten keys a value they did not hold: frame 1 adds
        // them, frame 2 turns 1 into 2, and so on.
        ++frame;
        for (int i = 0; i < 10; ++i)
            s->SetInt(keys[i], frame);
        if (!s->Commit()) return state.SkipWithError("commit failed");
    }
    // Exactly one transaction per frame is expected: 500 iterations must raise the count by 500,
    // not by 5,000 for the single writes.
    if (s->CommitCount() - before != static_cast<uint64_t>(frame)) {
        state.SkipWithError("not one transaction per frame");
    }
}
BENCHMARK(BM_FrameChangesTenKeys);

void BM_Open(benchmark::State& state) {
    TempStore tmp;
    if (!tmp.ok()) return state.SkipWithError("no temp dir");
    // The returned store is dropped at the end of this statement, so it is gone before the first
    // timed open.
    tmp.OpenFilled(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto s = PrefStore::Open(tmp.path());
        if (s->Size() != static_cast<size_t>(state.range(0))) return state.SkipWithError("keys missing");
    }
}
BENCHMARK(BM_Open)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    auto s = PrefStore::OpenInMemory();
    for (int i = 0; i < 200; ++i)
        s->SetInt("key" + std::to_string(i), i);
    const std::string key = "key150";
    for (auto _ : state)
        benchmark::DoNotOptimize(s->GetInt(key));
}
BENCHMARK(BM_GetInt);

}  // namespace

int main(int argc, char** argv) {
    eng::log::SetPrinting(false);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the library's own flags, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
