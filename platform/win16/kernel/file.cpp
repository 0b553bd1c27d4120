// Files by handle: _lopen, _lcreat, _lread, _lwrite, _llseek and _lclose on
// the host's files, DOS paths mapped onto the file system.
#include <windows.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "state.h"

namespace {

// DOS hands out 0 to 4 to the standard devices.
constexpr HFILE kFirstHandle = 5;

std::map<HFILE, int>& Files() {
    static auto* files = new std::map<HFILE, int>;
    return *files;
}

void CloseAll() {
    for (auto& [h, fd] : Files())
        close(fd);
    Files().clear();
}
win16::detail::ResetHook resetFiles(CloseAll);

HFILE Keep(int fd) {
    if (fd < 0) return HFILE_ERROR;
    auto& files = Files();
    for (HFILE h = kFirstHandle; h > 0 && h < 0x7FFF; ++h) {
        if (!files.count(h)) {
            files.emplace(h, fd);
            return h;
        }
    }
    close(fd);
    return HFILE_ERROR;
}

int Fd(HFILE h) {
    auto it = Files().find(h);
    return it == Files().end() ? -1 : it->second;
}

} // namespace

extern "C" HFILE WINAPI _lopen(LPCSTR lpszFilename, int fnOpenMode) {
    if (!lpszFilename) return HFILE_ERROR;
    int flags = O_RDONLY;
    switch (fnOpenMode & 3) {
    case OF_WRITE:
        flags = O_WRONLY;
        break;
    case OF_READWRITE:
        flags = O_RDWR;
        break;
    default:
        break;
    }
    return Keep(open(win16::HostPath(lpszFilename).c_str(), flags | O_CLOEXEC));
}

// Creates the file, or empties it, open for reading and writing.
extern "C" HFILE WINAPI _lcreat(LPCSTR lpszFilename, int) {
    if (!lpszFilename) return HFILE_ERROR;
    return Keep(
        open(win16::HostPath(lpszFilename).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

extern "C" HFILE WINAPI _lclose(HFILE hf) {
    int fd = Fd(hf);
    if (fd < 0) return HFILE_ERROR;
    Files().erase(hf);
    return close(fd) == 0 ? 0 : HFILE_ERROR;
}

// A count of 0xFFFF cannot be told from the error value, as on the platform.
extern "C" UINT WINAPI _lread(HFILE hf, void FAR* hpvBuffer, UINT cbBuffer) {
    int fd = Fd(hf);
    if (fd < 0 || (!hpvBuffer && cbBuffer)) return UINT(HFILE_ERROR);
    size_t done = 0;
    while (done < cbBuffer) {
        ssize_t n = read(fd, static_cast<char*>(hpvBuffer) + done, cbBuffer - done);
        if (n < 0) return UINT(HFILE_ERROR);
        if (n == 0) break;
        done += size_t(n);
    }
    return UINT(done);
}

extern "C" UINT WINAPI _lwrite(HFILE hf, const void FAR* hpvBuffer, UINT cbBuffer) {
    int fd = Fd(hf);
    if (fd < 0 || (!hpvBuffer && cbBuffer)) return UINT(HFILE_ERROR);
    size_t done = 0;
    while (done < cbBuffer) {
        ssize_t n = write(fd, static_cast<const char*>(hpvBuffer) + done, cbBuffer - done);
        if (n <= 0) return UINT(HFILE_ERROR);
        done += size_t(n);
    }
    return UINT(done);
}

// nOrigin 0 from the start, 1 from the current position, 2 from the end.
extern "C" LONG WINAPI _llseek(HFILE hf, LONG lOffset, int nOrigin) {
    int fd = Fd(hf);
    if (fd < 0 || nOrigin < 0 || nOrigin > 2) return HFILE_ERROR;
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t at = lseek(fd, off_t(lOffset), whence[nOrigin]);
    if (at < 0 || at > 0x7FFFFFFF) return HFILE_ERROR;
    return LONG(at);
}
