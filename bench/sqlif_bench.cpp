// What tracing costs: a call through the interface object with the trace
// log on beside the same call with it off and beside the bare driver call;
// and the log's close-and-reopen after every line beside a buffered write.
#include <logfile.h>
#include <sqlif.h>
#include <win16test.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Stands in for a driver's GETNEXT: the interface's own cost is what counts.
int16_t FAR PASCAL FakeGetNext(HSQLSTMT hstmt) {
    benchmark::DoNotOptimize(hstmt);
    return 0;
}

void TraceSettings(bool on) {
    if (on)
        win16test::WriteFile("tabulon.ini", "[Tabulon]\nTraceFileName=" + win16test::WindowsDir() +
                                                "/trace.log\nTraceLevel=0\n");
    else
        win16test::WriteFile("tabulon.ini", "[Tabulon]\n");
}

// An interface object whose GetNext entry is the fake driver.
struct Interface {
    explicit Interface(bool traced) : object(SQLIF_UNIFY, status) {
        win16test::Reset();
        TERMINATEALLSQLIFOBJECTS();
        TraceSettings(traced);
        TSqlIF* none = nullptr;
        GETSQLIFOBJECT(SQLIF_UNIFY, &none); // takes up the trace log
        object.hDriverLib = GetModuleHandle(nullptr);
        object.lpfnDriver[SQLDRV_GETNEXT] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(FakeGetNext));
    }
    ~Interface() {
        object.hDriverLib = 0; // nothing to unload
        TERMINATEALLSQLIFOBJECTS();
    }
    int16_t status = 0;
    TSqlIF object;
};

void BM_DriverCallDirect(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FakeGetNext(nullptr));
}
BENCHMARK(BM_DriverCallDirect);

void BM_GetNextUntraced(benchmark::State& state) {
    Interface i(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(i.object.GetNext(nullptr));
}
BENCHMARK(BM_GetNextUntraced);

void BM_GetNextTraced(benchmark::State& state) {
    Interface i(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(i.object.GetNext(nullptr));
}
BENCHMARK(BM_GetNextTraced);

const char kLine[] = "SqlIf->GetNext(phstmt = 0x55d0c0ffee00)";

// Each line closes the file and opens it again for appending.
void BM_LogLineReopened(benchmark::State& state) {
    win16test::Reset();
    TraceSettings(true);
    int16_t status = 0;
    TLogFile log(status);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.LogString(kLine, 0));
}
BENCHMARK(BM_LogLineReopened);

void BM_LogLineBuffered(benchmark::State& state) {
    win16test::Reset();
    std::string path = win16test::WindowsDir() + "/buffered.log";
    FILE* f = std::fopen(path.c_str(), "w+");
    for (auto _ : state)
        benchmark::DoNotOptimize(std::fprintf(f, "%s%s\n", "", kLine));
    std::fclose(f);
}
BENCHMARK(BM_LogLineBuffered);

} // namespace

BENCHMARK_MAIN();
