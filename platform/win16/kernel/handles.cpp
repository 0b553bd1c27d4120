#include "handles.h"

#include <cstdio>
#include <cstdlib>

namespace win16::detail {

namespace {

// The kind that holds each value, 0 when free.  Plain static data, so it
// is there before any table's constructor and after every destructor.
uint16_t g_owner[0x10000];
uint16_t g_lastKind;

std::size_t Positions(WORD first, WORD step) { return (0xFFFFu - first) / step + 1; }

} // namespace

HandleKind::HandleKind(WORD first, WORD step)
    : first_(first < kFirstHandleValue ? kFirstHandleValue : first), step_(step == 0 ? 1 : step),
      next_(first_) {
    if (g_lastKind == 0xFFFF) {
        std::fputs("win16: too many handle tables\n", stderr);
        std::abort();
    }
    id_ = ++g_lastKind;
}

HandleKind::~HandleKind() { ReleaseAll(); }

WORD HandleKind::Take() {
    std::size_t positions = Positions(first_, step_);
    if (count_ >= positions) return 0;
    WORD v = next_;
    for (std::size_t i = 0; i < positions; ++i) {
        WORD following = (0xFFFFu - v < step_) ? first_ : static_cast<WORD>(v + step_);
        if (g_owner[v] == 0) {
            g_owner[v] = id_;
            ++count_;
            next_ = following;
            return v;
        }
        v = following;
    }
    return 0; // the rest of the space is held by other kinds
}

bool HandleKind::Release(WORD value) {
    if (!Owns(value)) return false;
    g_owner[value] = 0;
    --count_;
    return true;
}

bool HandleKind::Owns(WORD value) const { return value != 0 && g_owner[value] == id_; }

void HandleKind::ReleaseAll() {
    for (uint32_t v = first_; count_ > 0 && v <= 0xFFFFu; v += step_) {
        if (g_owner[v] == id_) {
            g_owner[v] = 0;
            --count_;
        }
    }
    next_ = first_;
}

} // namespace win16::detail
