// Pictures on the clipboard, in resources and in the host's own streams: a
// 130-byte header, then the space and the graphic as object pointers.
#include <applicat.h>
#include <windobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "bitmap.h"
#include "label.h"
#include "memorybuf.h"
#include "picture.h"
#include "port.h"
#include "space.h"
#include "tools.h"

namespace {

constexpr int kHeaderSize = 130;
constexpr uint16_t kFormatWord = 256;

void PutWord(char* at, uint16_t v) {
    at[0] = char(v & 0xFF);
    at[1] = char(v >> 8);
}

uint16_t GetWord(const char* at) {
    return uint16_t(uint8_t(at[0]) | (uint16_t(uint8_t(at[1])) << 8));
}

HWND WindowOf(Object* associated) {
    TWindowsObject* w = dynamic_cast<TWindowsObject*>(associated);
    return w ? w->HWindow : 0;
}

// What a block gave: whether its header was valid and the stream read
// cleanly, and the objects it held (the caller's to keep or delete).
struct TBlockRead {
    BOOL header = 0;
    BOOL clean = 0;
    TGraphSpace* space = nullptr;
    TGraphic* graphic = nullptr;
};

TBlockRead ReadBlock(const void* data, uint32_t size) {
    TBlockRead r;
    int32_t n = size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(size);
    TMemoryBuf buf(static_cast<char*>(const_cast<void*>(data)), n);
    ipstream is(&buf);
    char header[kHeaderSize];
    r.header = READGSTREAMHEADER(is, header);
    if (!r.header) return r;
    is >> r.space;
    is >> r.graphic;
    r.clean = !is.fail();
    return r;
}

// The caller's picture takes the graphics of what was read, its space the
// values of the stored space.  A stream that broke off gives nothing, so no
// half-read picture reaches the caller.  A graphic that is no picture is
// added as it stands.
BOOL Deliver(TBlockRead& r, TGraphSpace& space, TPicture& picture) {
    if (!r.clean) {
        delete r.space;
        delete r.graphic;
        return 0;
    }
    if (r.space) {
        space.CopyFrom(r.space);
        delete r.space;
    }
    if (!r.graphic) return 0;
    TPicture* read = dynamic_cast<TPicture*>(r.graphic);
    if (!read) {
        if (picture.Add(r.graphic) != 0) {
            delete r.graphic;
            return 0;
        }
        return 1;
    }
    // What the caller's picture refuses stays with the read picture and goes
    // with it.
    std::vector<TGraphic*> refused;
    for (int32_t i = 0; i < read->count; ++i) {
        TGraphic* g = read->At(i);
        if (g && picture.Add(g) != 0) refused.push_back(g);
    }
    read->RemoveAll();
    for (TGraphic* g : refused)
        read->FastAdd(g);
    delete read;
    return 1;
}

// The graphic as a device bitmap, in colour if it can be had, else in
// monochrome; the clipboard takes the device bitmap over.
BOOL BitmapToClipboard(TPort& port, TGraphic* g) {
    TBitmap bitmap(0, 0, 0, 0, 1);
    if (!g->AsBitmap(&port, 1, bitmap) && !g->AsBitmap(&port, 0, bitmap)) return 0;
    HBITMAP ddb = bitmap.AsDDB(port.hdc);
    if (!ddb || !SetClipboardData(CF_BITMAP, ddb)) return 0;
    bitmap.hDDB = 0;
    return 1;
}

// One label per line, stacked by the measured height of each.  The text
// need not end in a NUL within its block.
BOOL TextFromClipboard(TPort& port, const char* data, DWORD size, TGraphSpace& s, TPicture& p) {
    std::string text(data, strnlen(data, size));
    TLabel label(0, 0, "", 1);
    label.SetText(text.c_str());
    TTextPen pen(nullptr, nullptr);
    label.SetTextPen(&pen);
    TPicture* lines = new TPicture(1, 1, 10);
    if (!lines) return 0;
    label.AsMultilineText(*lines);
    int16_t y = lines->origin ? lines->origin->y : 0;
    for (int32_t i = 0; i < lines->count; ++i) {
        TLabel* line = dynamic_cast<TLabel*>(lines->At(i));
        if (!line || !line->origin) continue;
        line->origin->y = y;
        line->CalcCorner(port.space);
        if (line->corner) y = line->corner->y;
    }
    lines->FindBounds();
    if (p.Add(lines) != 0) {
        delete lines;
        return 0;
    }
    s.CopyFrom(port.space);
    return 1;
}

// The clipboard keeps its bitmap; the new one holds a copy of the pixels.
BOOL BitmapFromClipboard(TPort& port, HBITMAP hbmp, TGraphSpace& s, TPicture& p) {
    if (!hbmp) return 0;
    TBitmap* bitmap = new TBitmap(0, 0, 0, 0, 0);
    if (!bitmap) return 0;
    bitmap->ConvertClipDDB(hbmp, port.space);
    if (!bitmap->HasPixels() || p.Add(bitmap) != 0) {
        delete bitmap;
        return 0;
    }
    s.CopyFrom(port.space);
    return 1;
}

} // namespace

extern "C" BOOL FAR PASCAL READGSTREAMHEADER(ipstream& is, char FAR* header) {
    char local[kHeaderSize];
    char* h = header ? header : local;
    std::memset(h, 0, kHeaderSize);
    std::streambuf* sb = is.rdbuf();
    std::streamsize got = sb ? sb->sgetn(h, kHeaderSize) : 0;
    h[9] = 0;
    if (got != kHeaderSize) return 0;
    return lstrcmpi(h, "VGC_FILE") == 0 && GetWord(h + 10) == kFormatWord;
}

extern "C" int16_t FAR PASCAL WRITEGSTREAMHEADER(opstream& os) {
    char h[kHeaderSize] = {};
    std::memcpy(h, "VGC_FILE", 8);
    PutWord(h + 10, kFormatWord);
    PutWord(h + 12, 256);
    PutWord(h + 14, 2);
    PutWord(h + 16, 0);
    std::streambuf* sb = os.rdbuf();
    return sb ? int16_t(sb->sputn(h, kHeaderSize)) : 0;
}

BOOL TPort::ToClipboard(TGraphic* g) {
    if (!g || !hdc || (kind != pkWindow && kind != pkScreen)) return 0;
    if (!OpenClipboard(WindowOf(pAssociated))) return 0;
    EmptyClipboard();
    BOOL placed = 0;

    // Counted apart, so the block may be a little longer than the stream: a
    // graphic that refers back to the space is shorter on the shared stream.
    int32_t size = kHeaderSize + StreamedSize(space) + StreamedSize(g);
    // Zeroed, so no stale memory goes to the clipboard behind the stream.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(size))) {
        if (char* p = static_cast<char*>(GlobalLock(block))) {
            {
                TMemoryBuf buf(p, size);
                opstream os(&buf);
                WRITEGSTREAMHEADER(os);
                os << static_cast<TStreamable*>(space) << static_cast<TStreamable*>(g);
            }
            GlobalUnlock(block);
            if (SetClipboardData(GClipFormat, block))
                placed = 1;
            else
                GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }

    if (BitmapToClipboard(*this, g)) placed = 1;

    uint16_t n = g->TextLength();
    if (n > 0) {
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(n) + 1)) {
            if (char* p = static_cast<char*>(GlobalLock(block))) {
                // Some graphics take the buffer's size, others the count of
                // characters: room for both, and exactly n characters kept.
                std::vector<char> text(size_t(n) + 2, '\0');
                g->AsText(text.data(), uint16_t(n + 1));
                text[n] = 0;
                std::memcpy(p, text.data(), size_t(n) + 1);
                GlobalUnlock(block);
                if (SetClipboardData(CF_TEXT, block))
                    placed = 1;
                else
                    GlobalFree(block);
            } else {
                GlobalFree(block);
            }
        }
    }

    CloseClipboard();
    return placed;
}

BOOL TPort::FromClipboard(TGraphSpace& s, TPicture& p) {
    if (!IsAssociated()) return 0;
    if (!OpenClipboard(WindowOf(pAssociated))) return 0;
    BOOL rc = 0;
    HANDLE h = 0;
    void* data = nullptr;
    if (GClipFormat && IsClipboardFormatAvailable(GClipFormat) &&
        (h = GetClipboardData(GClipFormat)) != 0 && (data = GlobalLock(h)) != nullptr) {
        TBlockRead r = ReadBlock(data, GlobalSize(h));
        GlobalUnlock(h);
        rc = Deliver(r, s, p);
    } else if (IsClipboardFormatAvailable(CF_TEXT) && (h = GetClipboardData(CF_TEXT)) != 0 &&
               (data = GlobalLock(h)) != nullptr) {
        rc = TextFromClipboard(*this, static_cast<const char*>(data), GlobalSize(h), s, p);
        GlobalUnlock(h);
    } else if (IsClipboardFormatAvailable(CF_BITMAP)) {
        rc = BitmapFromClipboard(*this, HBITMAP(GetClipboardData(CF_BITMAP)), s, p);
    }
    CloseClipboard();
    return rc;
}

BOOL TPort::LoadGResource(const char* name, TGraphSpace& s, TPicture& p) {
    TApplication* app = GetApplicationObject();
    HINSTANCE inst = app ? app->hInstance : 0;
    HRSRC found = FindResource(inst, name, "VGC");
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(inst, found);
    if (!loaded) return 0;
    BOOL rc = 0;
    if (const void* data = LockResource(loaded)) {
        TBlockRead r = ReadBlock(data, SizeofResource(inst, found));
        UnlockResource(loaded);
        BOOL valid = r.header && r.clean;
        Deliver(r, s, p);
        rc = valid;
    }
    FreeResource(loaded);
    return rc;
}

BOOL TPort::LoadGResource(int16_t id, TGraphSpace& s, TPicture& p) {
    return LoadGResource(MAKEINTRESOURCE(uint16_t(id)), s, p);
}
