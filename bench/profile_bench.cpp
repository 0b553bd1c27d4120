// Reading a private profile file of 200 keys, which the profile calls read
// afresh on every call, beside a bare line scan of the same file.
#include <benchmark/benchmark.h>
#include <win16test.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>

#include "../platform/win16/kernel/inifile.h"

namespace {

// A name without a path is looked up in the Windows directory by the profile calls. The line scan
// opens the file itself and needs the full path that Setup returns.
const char kFile[] = "BENCH.INI";

// The file is written on the first call only; later calls just return the path.
const std::string& Setup() {
    static const std::string path = [] {
        win16test::Reset();
        std::string text = "; generated\r\n";
        for (int s = 0; s < 10; ++s) {
            text += "[Section" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 20; ++k)
                text += "Key" + std::to_string(k) + "=value of key " + std::to_string(k) +
                        " in section " + std::to_string(s) + "\r\n";
            text += "\r\n";
        }
        win16test::WriteFile(kFile, text);
        return win16test::WindowsDir() + "/" + kFile;
    }();
    return path;
}

// The baseline: one pass over the lines until the key is found.
bool ScanFor(const std::string& path, const char* section, const char* key, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool inSection = false;
    const size_t keyLen = std::strlen(key);
    while (std::getline(in, line)) {
        // The file is opened in binary, so the carriage return stays on the line and would end up
        // in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            size_t close = line.find(']');
            // For "[Section5]" close is 9, so 8 characters are compared. The length test then
            // rejects a longer name that merely begins with them.
            inSection = close != std::string::npos &&
                        strncasecmp(line.c_str() + 1, section, close - 1) == 0 &&
                        std::strlen(section) == close - 1;
            continue;
        }
        // The size test comes first so that line[keyLen] exists. Requiring "=" right there keeps
        // "Key1" from matching "Key10".
        if (inSection && line.size() > keyLen && line[keyLen] == '=' &&
            strncasecmp(line.c_str(), key, keyLen) == 0) {
            *out = line.substr(keyLen + 1);
            return true;
        }
    }
    // A missing key is known only after the whole file has been read, and out is left as it was.
    return false;
}

void BM_GetPrivateProfileString(benchmark::State& state, const char* section, const char* key) {
    Setup();
    char buf[128];
    for (auto _ : state) {
        // The longest value, "value of key 19 in section 9", has 28 characters and fits easily.
        int n = GetPrivateProfileString(section, key, "", buf, sizeof buf, kFile);
        benchmark::DoNotOptimize(n);
    }
}

void BM_LineScan(benchmark::State& state, const char* section, const char* key) {
    const std::string& path = Setup();
    std::string value;
    for (auto _ : state) {
        bool found = ScanFor(path, section, key, &value);
        benchmark::DoNotOptimize(found);
    }
}

void BM_ParseInMemory(benchmark::State& state) {
    win16::IniFile file;
    file.Load(Setup());
    // The text is taken once, so the loop times parsing and one search without reading the file.
    const std::string text = file.Text();
    for (auto _ : state) {
        win16::IniFile ini(text);
        benchmark::DoNotOptimize(ini.Find("Section9", "Key19"));
    }
}

void BM_GetPrivateProfileInt(benchmark::State& state) {
    Setup();
    // The names are in lower case on purpose of matching without regard to case. The value begins
    // with a letter, so the number read is 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(GetPrivateProfileInt("section5", "key10", 0, kFile));
}

void BM_KeyList(benchmark::State& state) {
    Setup();
    // A null key asks for the names of all the keys in the section, each with its terminator and
    // one more at the end: 10 names of 5 bytes, 10 of 6 and 1 make 111.
    char buf[1024];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GetPrivateProfileString("Section5", nullptr, "", buf, sizeof buf, kFile));
}

} // namespace

BENCHMARK_CAPTURE(BM_GetPrivateProfileString, first_key, "Section0", "Key0");
BENCHMARK_CAPTURE(BM_LineScan, first_key, "Section0", "Key0");
BENCHMARK_CAPTURE(BM_GetPrivateProfileString, last_key, "Section9", "Key19");
BENCHMARK_CAPTURE(BM_LineScan, last_key, "Section9", "Key19");
// The key is sought in the last section, so the scan goes through to the end of the file.
BENCHMARK_CAPTURE(BM_GetPrivateProfileString, missing_key, "Section9", "NoSuchKey");
BENCHMARK_CAPTURE(BM_LineScan, missing_key, "Section9", "NoSuchKey");
BENCHMARK(BM_ParseInMemory);
BENCHMARK(BM_GetPrivateProfileInt);
BENCHMARK(BM_KeyList);

BENCHMARK_MAIN();
