// Arbitrary bytes as a profile file: lookups, key and section lists, and edits
// in memory, checking that an edit touches only what it names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../platform/win16/kernel/inifile.h"

using win16::IniFile;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

enum class Part { Section, Key, Value };

// Text that reads back as itself once written: no line breaks, no blanks
// around it, and nothing that would end a name early.
std::string Writable(std::string_view raw, Part part) {
    std::string s;
    for (char c : raw) {
        if (c == '\r' || c == '\n' || c == '\0') continue;
        if (part == Part::Section && c == ']') continue;
        if (part == Part::Key && c == '=') continue;
        s += c;
    }
    s = std::string(IniFile::Trim(s));
    while (part == Part::Key && !s.empty() && (s[0] == ';' || s[0] == '['))
        s = std::string(IniFile::Trim(s.substr(1)));
    if (s.empty() && part != Part::Value) s = part == Part::Key ? "k" : "s";
    return s;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Snapshot(const IniFile& ini) {
    Pairs pairs;
    for (std::string_view section : ini.Sections()) {
        for (std::string_view key : ini.Keys(section)) {
            if (pairs.size() >= 64) return pairs;
            pairs.emplace_back(std::string(section), std::string(key));
        }
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini(text);
    Check(ini.Text() == text);

    std::string section = "s", key = "k";
    auto sections = ini.Sections();
    if (!sections.empty()) {
        section = Writable(sections.front(), Part::Section);
        auto keys = ini.Keys(sections.front());
        if (!keys.empty()) key = Writable(keys.front(), Part::Key);
    }
    const Pairs before = Snapshot(ini);
    std::vector<std::string> values;
    for (const auto& [s, k] : before) {
        auto v = ini.Find(s, k);
        Check(v.has_value());
        values.emplace_back(*v);
    }
    ini.Find("", "");
    ini.Keys("");

    const std::string value = Writable(std::string_view(text).substr(0, 32), Part::Value);
    IniFile edited = ini;
    edited.Set(section, key, value);
    Check(edited.Find(section, key) == std::optional<std::string_view>(value));
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& [s, k] = before[i];
        if (IniFile::SameName(IniFile::Trim(s), section) && IniFile::SameName(k, key)) continue;
        auto v = edited.Find(s, k);
        Check(v && *v == values[i]);
    }
    // What was written reads back the same from the text alone.
    IniFile reread(edited.Text());
    Check(reread.Find(section, key) == std::optional<std::string_view>(value));

    edited.DeleteKey(section, key);
    edited.DeleteSection(section);
    Check(!edited.HasSection(section));
    IniFile(edited.Text()).Sections();
    return 0;
}
