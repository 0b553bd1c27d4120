// The text of one profile file: lookups, key and section lists, and edits that
// leave every other byte of the file as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string text);

    // Reads a file; a missing file reads as empty.  False when the file
    // exists but cannot be read (so a write does not replace what it holds).
    bool Load(const std::string& path);
    // Writes beside the file and renames over it, so a failed write leaves
    // the old file whole.
    bool Save(const std::string& path) const;

    const std::string& Text() const { return text_; }

    // The value of a key, blanks around it removed, quotes kept; names match
    // without regard to case.  The first section and key of a name count.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // Names in file order; empty names are left out (they would end a list).
    std::vector<std::string_view> Keys(std::string_view section) const;
    std::vector<std::string_view> Sections() const;

    // Each answers whether the text changed.  Set replaces the value in
    // place, else appends the key at the end of its section, else appends
    // the section at the end of the file.  New lines end with CR LF.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    static bool SameName(std::string_view a, std::string_view b);
    static std::string_view Trim(std::string_view s);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        size_t start;      // first byte of the line
        size_t contentEnd; // before the CR LF or LF
        size_t end;        // after the line break (or the end of the text)
        Kind kind;
        size_t nameStart, nameLen;   // section or key name, trimmed
        size_t valueStart, valueLen; // key value, trimmed
    };

    void Parse();
    std::string_view Name(const Line& l) const { return {text_.data() + l.nameStart, l.nameLen}; }
    std::string_view Value(const Line& l) const {
        return {text_.data() + l.valueStart, l.valueLen};
    }
    // Index of the first header of the section, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the section's last line.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;

    std::string text_;
    std::vector<Line> lines_;
};

} // namespace win16
