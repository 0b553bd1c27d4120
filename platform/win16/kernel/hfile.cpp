// _hread and _hwrite: _lread and _lwrite for counts beyond 64 KB.
#include <windows.h>

namespace {
constexpr LONG kPiece = 0x8000;
}

extern "C" LONG WINAPI _hread(HFILE hf, void FAR* hpvBuffer, LONG cbBuffer) {
    if (cbBuffer < 0 || (!hpvBuffer && cbBuffer)) return HFILE_ERROR;
    LONG done = 0;
    while (done < cbBuffer) {
        UINT want = UINT(cbBuffer - done < kPiece ? cbBuffer - done : kPiece);
        UINT got = _lread(hf, static_cast<char*>(hpvBuffer) + done, want);
        if (got == UINT(HFILE_ERROR)) return HFILE_ERROR;
        done += LONG(got);
        if (got < want) break;
    }
    return done;
}

extern "C" LONG WINAPI _hwrite(HFILE hf, const void FAR* hpvBuffer, LONG cbBuffer) {
    if (cbBuffer < 0 || (!hpvBuffer && cbBuffer)) return HFILE_ERROR;
    LONG done = 0;
    while (done < cbBuffer) {
        UINT want = UINT(cbBuffer - done < kPiece ? cbBuffer - done : kPiece);
        UINT put = _lwrite(hf, static_cast<const char*>(hpvBuffer) + done, want);
        if (put != want) return HFILE_ERROR;
        done += LONG(put);
    }
    return done;
}
