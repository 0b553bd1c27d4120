// The port's operations on labels and icons.
#include <applicat.h>
#include <windobj.h>

#include <cstring>
#include <new>

#include "label.h"
#include "port.h"
#include "space.h"

namespace {

HINSTANCE AppInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

} // namespace

void TPort::DrawText(TLabel* l) {
    if (!l || !hdc) return;
    // A label changed since it was last measured goes through FixText first, so its size is taken
    // in this port's context.
    if (l->IsModified()) FixText(l);
    if (l->text) TabbedTextOut(hdc, l->Left(), l->Top(), l->text, l->TextLength(), 0, nullptr, 0);
}

void TPort::FixText(TLabel* l) {
    if (!l || !hdc) return;
    DWORD extent = 0;
    // The extent packs the width in its low word and the height in its high word. A label without
    // text keeps 0, so FixSize gets a size of 0 by 0.
    if (uint16_t n = l->TextLength()) extent = GetTabbedTextExtent(hdc, l->text, n, 0, nullptr);
    int16_t xDir = space ? space->XDir() : 1, yDir = space ? space->YDir() : 1;
    // The size takes the signs of the space's axes: with XDir 1 and YDir -1, a text 80 wide and 16
    // high gives (80, -16).
    TPoint size(int16_t(int16_t(LOWORD(extent)) * xDir), int16_t(int16_t(HIWORD(extent)) * yDir));
    l->FixSize(&size);
}

void TPort::InvalidateText(TLabel* l, int16_t erase) {
    if (!l || !IsAssociated()) return;
    if (l->IsModified()) {
        // The label's own pen is selected before FixText, which measures with whatever font the
        // context holds.
        SetTextPen(l->textPen);
        FixText(l);
    }
    TMathRect b(0, 0, 0, 0);
    l->GetBoundsRect(b);
    InvalidateRectangle(&b, erase);
}

// The application's own icon first, else the system's of that name.
void TPort::DrawGIcon(TIcon* i) {
    if (!i || !i->resource) return;
    HICON icon = LoadIcon(AppInstance(), i->resource);
    if (!icon) icon = LoadIcon(0, i->resource);
    if (hdc && icon) DrawIcon(hdc, i->Left(), i->Top(), icon);
}

// The clipboard's text need not end inside its block: it is read no
// further than the block goes.
BOOL TPort::FromClipboard(TLabel& l) {
    if (!IsAssociated()) return 0;
    HWND owner = 0;
    if (kind == pkWindow)
        if (auto* w = dynamic_cast<TWindowsObject*>(pAssociated)) owner = w->HWindow;
    if (!OpenClipboard(owner)) return 0;
    BOOL done = 0;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            DWORD size = GlobalSize(data);
            const void* nul = std::memchr(p, '\0', size);
            // Without a NUL the whole block counts as text: a full 8-byte block gives n = 8 and a
            // copy of nine bytes.
            size_t n = nul ? size_t(static_cast<const char*>(nul) - p) : size_t(size);
            if (char* s = new (std::nothrow) char[n + 1]) {
                std::memcpy(s, p, n);
                s[n] = '\0';
                l.SetText(s);
                delete[] s;
                done = l.text != nullptr;
            }
            // The block still belongs to the clipboard, so it is unlocked but not freed.
            GlobalUnlock(data);
            if (done) l.SetTextPen(textPen);
        }
    }
    CloseClipboard();
    return done;
}
