/*
 * Keeps a profile file as one string plus a table of lines holding offsets into it, so an edit
 * touches only the bytes it has to. Load fills the string and Parse builds the table; a key lookup
 * finds the first matching header, then scans the lines up to the next header. Each edit that
 * changes the string parses it again before returning, because the old offsets no longer fit.
 * Views returned by lookups point into the string, so they must not be used after a later edit or
 * Load. Edits reach the disk only through Save.
 */
#include "inifile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win16 {

namespace {

constexpr size_t npos = static_cast<size_t>(-1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line break that ends text before more is added at its end.
const char* BreakBefore(std::string_view text) {
    if (text.empty() || text.back() == '\n') return "";
    // A text that ends in a lone CR gets just the LF, so the two form one break instead of leaving
    // a stray CR.
    return text.back() == '\r' ? "\n" : "\r\n";
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) { Parse(); }

std::string_view IniFile::Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IniFile::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

void IniFile::Parse() {
    lines_.clear();
    const size_t n = text_.size();
    size_t pos = 0;
    while (pos < n) {
        Line l{};
        l.start = pos;
        size_t nl = text_.find('\n', pos);
        // For "a=1\r\n" at position 0, contentEnd becomes 3 and end 5. Each line starts where the
        // one before ended, so the table covers every byte of the text.
        l.end = nl == std::string::npos ? n : nl + 1;
        l.contentEnd = nl == std::string::npos ? n : nl;
        if (l.contentEnd > pos && text_[l.contentEnd - 1] == '\r') --l.contentEnd;
        pos = l.end;

        size_t b = l.start;
        while (b < l.contentEnd && IsBlank(text_[b]))
            ++b;
        l.kind = Kind::Other;
        if (b < l.contentEnd && text_[b] == '[') {
            // Without a closing bracket the name runs to the end of the line; anything after the
            // bracket is ignored.
            size_t close = b + 1;
            while (close < l.contentEnd && text_[close] != ']')
                ++close;
            std::string_view name = Trim(std::string_view(text_).substr(b + 1, close - b - 1));
            l.kind = Kind::Section;
            l.nameStart = static_cast<size_t>(name.data() - text_.data());
            l.nameLen = name.size();
        } else if (b < l.contentEnd && text_[b] != ';') {
            std::string_view content(text_.data() + b, l.contentEnd - b);
            // The first equals sign splits the line, so "a=b=c" has the value "b=c". A line
            // without one stays Other: it is kept in the text but no lookup matches it.
            size_t eq = content.find('=');
            if (eq != std::string_view::npos) {
                std::string_view name = Trim(content.substr(0, eq));
                std::string_view value = Trim(content.substr(eq + 1));
                l.kind = Kind::Key;
                l.nameStart = name.empty() ? b : static_cast<size_t>(name.data() - text_.data());
                l.nameLen = name.size();
                // An empty value sits at the end of the content, which is where Set then writes:
                // "k=  " at position 0 gets valueStart 4, and setting "1" gives "k=  1".
                l.valueStart =
                    value.empty() ? l.contentEnd : static_cast<size_t>(value.data() - text_.data());
                l.valueLen = value.size();
            }
        }
        lines_.push_back(l);
    }
}

bool IniFile::Load(const std::string& path) {
    text_.clear();
    lines_.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that something above the file in the path is not a folder, so the file cannot
    // exist either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string text;
    // The size is only a hint to save reallocations; the loop reads until end of file, even if the
    // file has grown since.
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    // Replaced only after a complete read, so a failure part way leaves the object empty rather
    // than holding half a file.
    text_ = std::move(text);
    Parse();
    return true;
}

bool IniFile::Save(const std::string& path) const {
    std::error_code ec;
    // Write through a link to the file it names rather than replace the link.
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        // A link whose target does not exist ends here, since canonical needs an existing path.
        if (ec) return false;
        target = resolved;
    }
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = target.string() + ".~" + std::to_string(::getpid()) + "." + std::to_string(attempt);
        // O_EXCL refuses a name already in use, so another file is never overwritten; the next
        // attempt number is tried instead.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    // The umask may have cut the mode given to open, so an existing file's permission bits are
    // copied explicitly.
    if (existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    const char* p = text_.data();
    size_t left = text_.size();
    while (ok && left > 0) {
        ssize_t put = ::write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            break;
        }
        p += put;
        left -= static_cast<size_t>(put);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

size_t IniFile::FindSection(std::string_view section) const {
    section = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && SameName(Name(lines_[i]), section)) return i;
    return npos;
}

// For the last section this is lines_.size(), which is no valid index.
size_t IniFile::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

size_t IniFile::FindKey(size_t header, std::string_view key) const {
    key = Trim(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && SameName(Name(lines_[i]), key)) return i;
    return npos;
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    size_t h = FindSection(section);
    if (h == npos) return std::nullopt;
    size_t k = FindKey(h, key);
    if (k == npos) return std::nullopt;
    return Value(lines_[k]);
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != npos; }

std::vector<std::string_view> IniFile::Keys(std::string_view section) const {
    std::vector<std::string_view> keys;
    size_t h = FindSection(section);
    if (h == npos) return keys;
    size_t end = SectionEnd(h);
    for (size_t i = h + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && lines_[i].nameLen > 0) keys.push_back(Name(lines_[i]));
    return keys;
}

std::vector<std::string_view> IniFile::Sections() const {
    std::vector<std::string_view> names;
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && l.nameLen > 0) names.push_back(Name(l));
    return names;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    size_t h = FindSection(section);
    if (h == npos) {
        std::string add;
        // Ends an unfinished last line, then adds a blank one: "a=1" grows to
        // "a=1\r\n\r\n[S]\r\nk=v\r\n".
        if (!text_.empty()) add.append(BreakBefore(text_)).append("\r\n");
        add.append("[").append(section).append("]\r\n");
        add.append(key).append("=").append(value).append("\r\n");
        text_ += add;
        Parse();
        return true;
    }
    size_t k = FindKey(h, key);
    if (k != npos) {
        const Line& l = lines_[k];
        // Compares up to contentEnd, not just the trimmed value, so setting "1" on "k=1  " drops
        // the trailing blanks and counts as a change.
        if (std::string_view(text_).substr(l.valueStart, l.contentEnd - l.valueStart) == value)
            return false;
        text_.replace(l.valueStart, l.contentEnd - l.valueStart, value);
        Parse();
        return true;
    }
    // After the section's last line that is not blank, so a blank line that
    // parts it from the next section stays where it is.
    size_t last = h;
    size_t end = SectionEnd(h);
    // Comments and other unparsed lines count as not blank, so the new key goes below them. With
    // only blank lines in the section, it goes right under the header.
    for (size_t i = h + 1; i < end; ++i) {
        const Line& l = lines_[i];
        if (!Trim(std::string_view(text_).substr(l.start, l.contentEnd - l.start)).empty())
            last = i;
    }
    const Line& after = lines_[last];
    std::string add;
    // Only a last line of the file can lack its break; without this the new key would join onto
    // it.
    add += BreakBefore(std::string_view(text_).substr(0, after.end));
    add.append(key).append("=").append(value).append("\r\n");
    text_.insert(after.end, add);
    Parse();
    return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    size_t h = FindSection(section);
    if (h == npos) return false;
    size_t k = FindKey(h, key);
    if (k == npos) return false;
    text_.erase(lines_[k].start, lines_[k].end - lines_[k].start);
    Parse();
    return true;
}

bool IniFile::DeleteSection(std::string_view section) {
    bool changed = false;
    // Sections of the same name may repeat, so all go. The search starts afresh each time because
    // Parse has renumbered the lines.
    for (size_t h = FindSection(section); h != npos; h = FindSection(section)) {
        size_t end = SectionEnd(h);
        size_t from = lines_[h].start;
        // The cut reaches to the next header, taking the section's comments and blank lines with
        // it.
        size_t to = end < lines_.size() ? lines_[end].start : text_.size();
        text_.erase(from, to - from);
        Parse();
        changed = true;
    }
    return changed;
}

} // namespace win16
