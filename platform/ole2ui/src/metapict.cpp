// Reading an icon picture back: the label is the text its metafile draws.
#include <ole2ui.h>

#include <cstdint>
#include <string>

namespace {

constexpr size_t kPictHeader = 8;
constexpr size_t kMetaHeader = 18;

unsigned Word(const uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

// The text of the metafile's text records, lines joined; false when the
// records run past the block or no metafile follows the header.
bool LabelOf(const uint8_t* b, size_t size, std::string& label, DWORD& wrap) {
    if (size < kPictHeader + kMetaHeader) return false;
    const uint8_t* m = b + kPictHeader;
    size_t n = size - kPictHeader;
    if ((Word(m) != 1 && Word(m) != 2) || Word(m + 2) != 9) return false;
    bool lines = false;
    for (size_t pos = kMetaHeader;;) {
        if (pos + 6 > n) return false;
        size_t words = Word(m + pos) | size_t(Word(m + pos + 2)) << 16;
        unsigned fn = Word(m + pos + 4);
        if (fn == 0) return true; // META_EOF
        if (words < 3 || words > (n - pos) / 2) return false;
        const uint8_t* p = m + pos + 6;
        size_t cb = (words - 3) * 2, count = 0, text = 0;
        if (fn == 0x0521 && cb >= 2) { // META_TEXTOUT
            count = Word(p);
            text = 2;
        } else if (fn == 0x0A32 && cb >= 8) { // META_EXTTEXTOUT
            count = Word(p + 4);
            text = 8 + ((Word(p + 6) & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0);
        }
        if (text) {
            if (text + count > cb) return false;
            if (lines && !wrap) wrap = DWORD(label.size());
            label.append(reinterpret_cast<const char*>(p + text), count);
            lines = true;
        }
        pos += words * 2;
    }
}

} // namespace

extern "C" UINT OleUIMetafilePictExtractLabel(HGLOBAL hMetaPict, LPSTR lpszLabel, UINT cchLabel,
                                              LPDWORD lpWrapIndex) {
    if (lpWrapIndex) *lpWrapIndex = 0;
    if (lpszLabel && cchLabel) lpszLabel[0] = 0;
    DWORD size = hMetaPict ? GlobalSize(hMetaPict) : 0;
    const auto* b = size ? static_cast<const uint8_t*>(GlobalLock(hMetaPict)) : nullptr;
    if (!b) return 0;
    std::string label;
    DWORD wrap = 0;
    bool ok = LabelOf(b, size, label, wrap);
    GlobalUnlock(hMetaPict);
    if (!ok) return 0;
    if (lpWrapIndex) *lpWrapIndex = wrap;
    if (lpszLabel && cchLabel) {
        size_t keep = label.size() < cchLabel ? label.size() : cchLabel - 1;
        label.copy(lpszLabel, keep);
        lpszLabel[keep] = 0;
        return UINT(keep);
    }
    return UINT(label.size());
}
