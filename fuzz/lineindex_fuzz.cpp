// Texts through the word-wrap line index and time texts through the
// toolbox kit's reader.  The first byte picks the width and the clock; the
// rest is the text.  Every line must lie inside the text, in order, and
// hold no line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <hostapp.h>
#include <lineindex.h>
#include <toolbox.h>
#include <win16test.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

HDC dc = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    dc = GetDC(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int16_t width = int16_t(1 + data[0] * 3);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // up to the first zero
    TIntegerArray* lines = nullptr;
    if (_BuildLineIndex(dc, text.c_str(), width, &lines) == 0) {
        Check(lines != nullptr);
        int32_t end = 0;
        for (int32_t k = 0; 2 * k + 1 < lines->GetCount(); ++k) {
            int16_t offset = 0, length = 0;
            Check(lines->At(2 * k, &offset) == 0 && lines->At(2 * k + 1, &length) == 0);
            Check(offset >= end && length >= 0 && size_t(offset) + length <= text.size());
            Check(std::memchr(text.data() + offset, '\n', size_t(length)) == nullptr);
            Check(std::memchr(text.data() + offset, '\r', size_t(length)) == nullptr);
            end = offset + (length ? length : 1);
        }
    }
    delete lines;

    TBTIMEFORMAT format = {int16_t(data[0] & 1), ':', int16_t((data[0] >> 1) & 1), 0};
    TBTIME t{};
    if (TIMESTRINGTOHMS(text.c_str(), &t, &format)) {
        Check(t.nHour >= 0 && t.nHour < 24 && t.nMinute >= 0 && t.nMinute < 60);
        char back[82];
        Check(TIMEHMSTOSTRING(&t, back, &format) == 1);
        Check(TIMESTRINGISVALID(back, &format) == 1);
    }
    return 0;
}
