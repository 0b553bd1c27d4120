// Object streams beside their natural baselines in the same run: runs of
// primitives beside a hand-written append into (and take from) a byte
// buffer, raw blocks beside memcpy, and graphs of rectangles.
//
// A graph of N objects is N / 3 rectangles (three objects each); every
// rectangle is written in full and followed by a back-reference to an
// earlier one.  Back-references carry 16 bits, so they only name rectangles
// numbered below 0x10000: every N reads the same mix, and exactly N objects.
#include <benchmark/benchmark.h>
#include <mathrect.h>
#include <memorybuf.h>
#include <objstrm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Rectangles whose three numbers all fit a back-reference.
constexpr int64_t kReachable = 0xFFFF / 3;

struct Graph {
    explicit Graph(int64_t objects) {
        for (int64_t i = 0; i < objects / 3; ++i)
            rects.emplace_back(new TMathRect(int16_t(i), int16_t(i >> 3), int16_t(i + 7), 9));
    }
    // The earlier rectangle that the back-reference after rectangle i names.
    static size_t Named(size_t i) {
        uint64_t h = (uint64_t(i) + 1) * 0x9E3779B97F4A7C15ull;
        return size_t((h >> 33) % uint64_t(std::min<int64_t>(int64_t(i) + 1, kReachable)));
    }
    void Write(opstream& os) {
        for (size_t i = 0; i < rects.size(); ++i)
            os << static_cast<TStreamable*>(rects[i].get())
               << static_cast<TStreamable*>(rects[Named(i)].get());
    }
    int64_t Objects() const { return int64_t(rects.size()) * 3; }
    std::vector<std::unique_ptr<TMathRect>> rects;
};

std::vector<char> Stored(Graph& g) {
    TMemoryBuf counter(nullptr, 0x7FFFFFFF);
    {
        opstream os(&counter);
        g.Write(os);
    }
    counter.overflow(std::char_traits<char>::eof());
    std::vector<char> block(size_t(counter.PutPos()));
    TMemoryBuf buf(block.data(), int32_t(block.size()));
    opstream os(&buf);
    g.Write(os);
    return block;
}

void PerObject(benchmark::State& state, int64_t objects) {
    state.counters["objects"] = double(objects);
    state.counters["per_object"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

void BM_WriteGraph(benchmark::State& state) {
    Graph g(state.range(0));
    std::vector<char> block = Stored(g);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        opstream os(&buf);
        g.Write(os);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    PerObject(state, g.Objects());
}
BENCHMARK(BM_WriteGraph)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

// Reads the graph into back (pairs: a new rectangle, then a back-reference)
// and answers the objects read, or -1 when the graph came back wrong.
int64_t ReadInto(const std::vector<char>& block, std::vector<TMathRect*>& back) {
    TMemoryBuf buf(const_cast<char*>(block.data()), int32_t(block.size()));
    ipstream is(&buf);
    for (TMathRect*& r : back)
        is >> r;
    if (!is.good()) return -1;
    for (size_t i = 0; i < back.size() / 2; ++i)
        if (back[2 * i + 1] != back[2 * Graph::Named(i)]) return -1;
    return int64_t(back.size() / 2) * 3;
}

void Free(std::vector<TMathRect*>& back) {
    for (size_t i = 0; i < back.size(); i += 2)
        delete back[i];
}

void BM_ReadGraph(benchmark::State& state) {
    Graph g(state.range(0));
    std::vector<char> block = Stored(g);
    std::vector<TMathRect*> back(g.rects.size() * 2, nullptr);
    int64_t objects = ReadInto(block, back);
    Free(back);
    if (objects != g.Objects()) {
        state.SkipWithError("the graph did not read back as written");
        return;
    }
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        ipstream is(&buf);
        for (TMathRect*& r : back)
            is >> r;
        state.PauseTiming();
        Free(back);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    PerObject(state, objects);
}
BENCHMARK(BM_ReadGraph)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

constexpr int kValues = 100000; // each: 2 + 4 + 8 bytes
// 100000 values of 14 bytes make 1,400,000 bytes, the exact space the primitive loops write or
// read.
constexpr size_t kPrimitiveBytes = size_t(kValues) * 14;

void BM_WritePrimitives(benchmark::State& state) {
    std::vector<char> block(kPrimitiveBytes);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        opstream os(&buf);
        for (int i = 0; i < kValues; ++i)
            os << int16_t(i) << int32_t(i) << double(i);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_WritePrimitives);

// The baseline of the primitives: the same values appended by hand, each
// checked against the end of the buffer.
struct ByteAppend {
    char* p;
    char* end;
    template <class T> void Put(T v) {
        if (size_t(end - p) < sizeof v) return;
        std::memcpy(p, &v, sizeof v);
        p += sizeof v;
    }
};

void BM_AppendPrimitives(benchmark::State& state) {
    std::vector<char> block(kPrimitiveBytes);
    for (auto _ : state) {
        ByteAppend out{block.data(), block.data() + block.size()};
        for (int i = 0; i < kValues; ++i) {
            out.Put(int16_t(i));
            out.Put(int32_t(i));
            out.Put(double(i));
        }
        benchmark::DoNotOptimize(out.p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_AppendPrimitives);

void BM_ReadPrimitives(benchmark::State& state) {
    std::vector<char> block(kPrimitiveBytes, 1);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        ipstream is(&buf);
        int16_t s = 0;
        int32_t l = 0;
        double d = 0;
        for (int i = 0; i < kValues; ++i) {
            is >> s >> l >> d;
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(l);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_ReadPrimitives);

struct ByteTake {
    const char* p;
    const char* end;
    template <class T> void Take(T& v) {
        if (size_t(end - p) < sizeof v) return;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
    }
};

void BM_TakePrimitives(benchmark::State& state) {
    std::vector<char> block(kPrimitiveBytes, 1);
    benchmark::DoNotOptimize(block.data());
    for (auto _ : state) {
        ByteTake in{block.data(), block.data() + block.size()};
        int16_t s = 0;
        int32_t l = 0;
        double d = 0;
        for (int i = 0; i < kValues; ++i) {
            in.Take(s);
            in.Take(l);
            in.Take(d);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(l);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_TakePrimitives);

void BM_RawBytes(benchmark::State& state) {
    std::vector<char> src(kPrimitiveBytes, 3), block(kPrimitiveBytes);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        opstream os(&buf);
        // 1400 divides the total evenly, giving 1000 calls; a size that did not would run past the
        // end of src on the last one.
        for (size_t i = 0; i < src.size(); i += 1400)
            os.fwriteBytes(src.data() + i, 1400);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_RawBytes);

// The baseline of the raw blocks: the same bytes moved by memcpy.
void BM_Memcpy(benchmark::State& state) {
    std::vector<char> src(kPrimitiveBytes, 3), block(kPrimitiveBytes);
    for (auto _ : state) {
        std::memcpy(block.data(), src.data(), src.size());
        // Makes the compiler assume the block is read, so that the copy is not optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_Memcpy);

} // namespace

BENCHMARK_MAIN();
