// Object streams beside memcpy of the same bytes: a graph of rectangles
// (three objects each, every rectangle named twice) and runs of primitives.
#include <benchmark/benchmark.h>
#include <mathrect.h>
#include <memorybuf.h>
#include <objstrm.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every rectangle counts as three objects, so an argument of 10000 builds 3333 rectangles.
struct Graph {
    explicit Graph(int64_t objects) {
        // The coordinates only need to be cheap and varied: past 32767 the cast to int16_t wraps,
        // so rectangle 32768 starts at -32768.
        for (int64_t i = 0; i < objects / 3; ++i)
            rects.emplace_back(new TMathRect(int16_t(i), int16_t(i >> 3), int16_t(i + 7), 9));
    }
    void Write(opstream& os) {
        for (auto& r : rects)
            os << static_cast<TStreamable*>(r.get());
        // The second pass hands the stream the same addresses again, so it measures repeated
        // pointers rather than new objects.
        for (auto& r : rects)
            os << static_cast<TStreamable*>(r.get());
    }
    std::vector<std::unique_ptr<TMathRect>> rects;
};

// A dry run of the same Write, with no memory behind the buffer and the largest int32_t as its
// limit, gives the exact block size the benchmarks allocate.
int32_t GraphSize(Graph& g) {
    TMemoryBuf counter(nullptr, 0x7FFFFFFF);
    opstream os(&counter);
    g.Write(os);
    counter.overflow(std::char_traits<char>::eof());
    return counter.PutPos();
}

void BM_WriteGraph(benchmark::State& state) {
    Graph g(state.range(0));
    std::vector<char> block(size_t(GraphSize(g)));
    for (auto _ : state) {
        // A new buffer and stream in each iteration start again at the front of the block, which
        // holds exactly one graph.
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        opstream os(&buf);
        g.Write(os);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    // N is the number of objects asked for, not bytes or rectangles; the linear fit is made over
    // it.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteGraph)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

void BM_ReadGraph(benchmark::State& state) {
    Graph g(state.range(0));
    // The block is filled once, outside the timed loop; the inner scope ends the writing stream
    // before reading begins.
    std::vector<char> block(size_t(GraphSize(g)));
    {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        opstream os(&buf);
        g.Write(os);
    }
    // Both passes are read back: 3333 rectangles give 6666 pointers.
    std::vector<TMathRect*> back(g.rects.size() * 2);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        ipstream is(&buf);
        for (TMathRect*& r : back)
            is >> r;
        // Freeing what the reader allocated is kept out of the measured time.
        state.PauseTiming();
        // The second half of back repeats the pointers of the first, so deleting it too would free
        // every rectangle twice.
        for (size_t i = 0; i < back.size() / 2; ++i)
            delete back[i];
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    state.SetComplexityN(state.range(0));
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

void BM_ReadPrimitives(benchmark::State& state) {
    // Reading needs no writing pass first: any bytes will do for primitives, and only their widths
    // matter.
    std::vector<char> block(kPrimitiveBytes, 1);
    for (auto _ : state) {
        TMemoryBuf buf(block.data(), int32_t(block.size()));
        ipstream is(&buf);
        int16_t s;
        int32_t l;
        double d;
        for (int i = 0; i < kValues; ++i)
            is >> s >> l >> d;
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPrimitiveBytes));
}
BENCHMARK(BM_ReadPrimitives);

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

// The baseline: the same number of bytes moved by memcpy.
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
