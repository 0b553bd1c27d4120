// DOS paths on the host's file system, and the Windows and system directories.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The entry of dir whose name matches name without regard to case: the name
// itself when it exists, else the first match in name order, else nothing.
bool MatchEntry(const std::string& dir, const std::string& name, std::string* found) {
    std::error_code ec;
    fs::path exact = fs::path(dir) / name;
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
        *found = name;
        return true;
    }
    bool any = false;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (SameName(entry, name) && (!any || entry < *found)) {
            *found = entry;
            any = true;
        }
    }
    return any;
}

void CopyCut(const std::string& text, LPSTR buffer, UINT cb) {
    if (!buffer || cb == 0) return;
    size_t n = text.size() < cb ? text.size() : cb - 1u;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The platform's answer: the length copied, or the size needed when the
// buffer is too small.
UINT DirectoryAnswer(const std::string& dir, LPSTR buffer, UINT cb) {
    CopyCut(dir, buffer, cb);
    size_t answer = buffer && dir.size() < cb ? dir.size() : dir.size() + 1;
    return static_cast<UINT>(answer > 0xFFFF ? 0xFFFF : answer);
}

} // namespace

namespace win16 {

std::string HostPath(const char* dosPath) {
    if (!dosPath) return {};
    std::string path(dosPath);
    for (char& c : path)
        if (c == '\\') c = '/';

    bool absolute = false;
    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        // Every drive is the one root; "C:NAME" stays in the current directory.
        pos = 2;
        absolute = path.size() > 2 && path[2] == '/';
    } else {
        absolute = !path.empty() && path[0] == '/';
    }

    std::vector<std::string> parts;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        if (slash > pos) parts.push_back(path.substr(pos, slash - pos));
        pos = slash + 1;
    }

    std::string out = absolute ? "/" : "";
    bool exists = true; // below a missing folder nothing can be matched
    for (const std::string& part : parts) {
        std::string name = part;
        if (exists && part != "." && part != "..") {
            std::string dir = out.empty() ? "." : out;
            exists = MatchEntry(dir, part, &name);
        }
        if (!out.empty() && out.back() != '/') out += '/';
        out += name;
    }
    if (out.empty()) out = ".";
    return out;
}

std::string WindowsDirectory() {
    const char* env = std::getenv("WINDIR");
    std::string dir;
    std::error_code ec;
    if (!env || !*env) {
        dir = fs::current_path(ec).string();
    } else if (env[0] == '/') {
        dir = env;
    } else {
        dir = fs::absolute(HostPath(env), ec).lexically_normal().string();
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace win16

extern "C" UINT WINAPI GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    return DirectoryAnswer(win16::WindowsDirectory(), lpszSysPath, cbSysPath);
}

extern "C" UINT WINAPI GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    std::string dir = win16::HostPath((win16::WindowsDirectory() + "/SYSTEM").c_str());
    return DirectoryAnswer(dir, lpszSysPath, cbSysPath);
}
