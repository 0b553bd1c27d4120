// Profile strings on real INI files: WIN.INI and private files in the Windows
// directory or at a DOS path.  Every call reads the file afresh, since another
// program may change it between calls.
#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "inifile.h"

namespace {

const char kWinIni[] = "WIN.INI";

// A name without a folder lives in the Windows directory.
std::string ProfilePath(LPCSTR lpszFilename) {
    if (!lpszFilename || !*lpszFilename) return {};
    if (!std::strpbrk(lpszFilename, "\\/:"))
        return win16::HostPath((win16::WindowsDirectory() + "/" + lpszFilename).c_str());
    return win16::HostPath(lpszFilename);
}

win16::IniFile Read(LPCSTR lpszFilename) {
    win16::IniFile ini;
    std::string path = ProfilePath(lpszFilename);
    if (!path.empty() && !ini.Load(path)) ini = win16::IniFile();
    return ini;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

int CopyValue(std::string_view text, LPSTR buffer, int cb) {
    size_t n = text.size() < static_cast<size_t>(cb) ? text.size() : static_cast<size_t>(cb) - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names each ended by a zero, the list by another; when it does not fit, the
// platform cuts it, ends it with two zeros and answers the size less two.
int CopyList(const std::vector<std::string_view>& names, LPSTR buffer, int cb) {
    std::string list;
    for (std::string_view name : names)
        list.append(name).push_back('\0');
    const size_t size = static_cast<size_t>(cb);
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<int>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return cb - 2;
}

bool HasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n"); }

UINT ReadInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename) {
    if (!lpszSection || !lpszEntry) return static_cast<UINT>(nDefault);
    win16::IniFile ini = Read(lpszFilename);
    auto value = ini.Find(lpszSection, lpszEntry);
    if (!value) return static_cast<UINT>(nDefault);
    std::string_view s = Unquote(*value);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    uint32_t n = 0; // 16-bit arithmetic, as on the platform
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        n = (n * 10u + static_cast<uint32_t>(s[i] - '0')) & 0xFFFFu;
    if (negative) n = (0x10000u - n) & 0xFFFFu;
    return static_cast<UINT>(n);
}

} // namespace

extern "C" int WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                                              LPCSTR lpszDefault, LPSTR lpszReturnBuffer,
                                              int cbReturnBuffer, LPCSTR lpszFilename) {
    if (!lpszReturnBuffer || cbReturnBuffer <= 0) return 0;
    win16::IniFile ini = Read(lpszFilename);
    std::string_view fallback = Unquote(lpszDefault ? lpszDefault : "");
    if (!lpszSection) return CopyList(ini.Sections(), lpszReturnBuffer, cbReturnBuffer);
    if (!lpszEntry) {
        if (!ini.HasSection(lpszSection)) {
            std::vector<std::string_view> one;
            if (!fallback.empty()) one.push_back(fallback);
            return CopyList(one, lpszReturnBuffer, cbReturnBuffer);
        }
        return CopyList(ini.Keys(lpszSection), lpszReturnBuffer, cbReturnBuffer);
    }
    auto value = ini.Find(lpszSection, lpszEntry);
    return CopyValue(value ? Unquote(*value) : fallback, lpszReturnBuffer, cbReturnBuffer);
}

extern "C" UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault,
                                            LPCSTR lpszFilename) {
    return ReadInt(lpszSection, lpszEntry, nDefault, lpszFilename);
}

extern "C" BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                                                 LPCSTR lpszString, LPCSTR lpszFilename) {
    // All three null asks for the cache to be written out; there is none.
    if (!lpszSection) return !lpszEntry && !lpszString;
    // A line break would put lines of its own into the file.
    if (HasLineBreak(lpszSection) || HasLineBreak(lpszEntry) || HasLineBreak(lpszString))
        return FALSE;
    std::string path = ProfilePath(lpszFilename);
    if (path.empty()) return FALSE;
    win16::IniFile ini;
    if (!ini.Load(path)) return FALSE;
    bool changed = !lpszEntry    ? ini.DeleteSection(lpszSection)
                   : !lpszString ? ini.DeleteKey(lpszSection, lpszEntry)
                                 : ini.Set(lpszSection, lpszEntry, lpszString);
    if (!changed) return TRUE;
    return ini.Save(path) ? TRUE : FALSE;
}

extern "C" int WINAPI GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                       LPSTR lpszReturnBuffer, int cbReturnBuffer) {
    return GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, lpszReturnBuffer,
                                   cbReturnBuffer, kWinIni);
}

extern "C" UINT WINAPI GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return ReadInt(lpszSection, lpszEntry, nDefault, kWinIni);
}

extern "C" BOOL WINAPI WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString) {
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszString, kWinIni);
}
