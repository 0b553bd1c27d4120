// The clipboard: opening, formats with global memory, freeing what is
// replaced, promised data rendered by the owner, registered formats.
#include <gtest/gtest.h>

#include <cstring>

#include "wintest.h"

using wintest::Make;
using wintest::Trace;
using Lines = std::vector<std::string>;

namespace {

// Builds the movable global block that the clipboard expects, terminator included: "Total" takes 6
// bytes. Once SetClipboardData accepts the handle, the clipboard owns it and the caller must not
// free it.
HGLOBAL Text(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(std::strlen(s) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(h)), s);
    GlobalUnlock(h);
    return h;
}

// Copies the text, so the result outlives the handle. A zero handle cannot be locked and reads as
// an empty string.
std::string Read(HGLOBAL h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

} // namespace

TEST(Clipboard, FormatsGoInAndComeOutInOrder) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetClipboardData(CF_TEXT, Text("x")), 0); // not open
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    // Opening alone does not make a window the owner; emptying does.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    UINT vgc = RegisterClipboardFormat("CF_VGC");
    HGLOBAL text = Text("Total");
    HGLOBAL pic = Text("picture");
    // The registered format goes in before CF_TEXT on purpose of the enumeration below, which
    // follows the order of setting.
    EXPECT_EQ(SetClipboardData(vgc, pic), pic);
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    // Asking which formats exist and how many works on a closed clipboard, whereas fetching or
    // enumerating them needs it open.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(vgc));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0); // not open
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_FALSE(OpenClipboard(a)); // one opener at a time
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "Total");
    EXPECT_EQ(Read(GetClipboardData(vgc)), "picture");
    EXPECT_EQ(GetClipboardData(CF_DIB), 0);
    std::vector<UINT> formats;
    // Zero starts the walk, each format leads to the next, and zero ends it. CF_TEXT comes second
    // although its number is the lower one.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        formats.push_back(f);
    EXPECT_EQ(formats, (std::vector<UINT>{vgc, CF_TEXT}));
    CloseClipboard();
}

TEST(Clipboard, ReplacedAndEmptiedDataIsFreed) {
    wintest::Start();
    HWND a = Make("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("B", WS_POPUP, 0, 0, 10, 10);
    OpenClipboard(a);
    EmptyClipboard();
    HGLOBAL first = Text("one");
    SetClipboardData(CF_TEXT, first);
    HGLOBAL second = Text("two");
    SetClipboardData(CF_TEXT, second);
    // GlobalSize answers 0 for a handle that is no longer valid.
    EXPECT_EQ(GlobalSize(first), 0u); // freed when replaced
    EXPECT_EQ(CountClipboardFormats(), 1);
    // A bitmap is a drawing object, not global memory, so the clipboard has to release it by
    // another call than the text.
    HBITMAP bmp = CreateBitmap(4, 4, 1, 1, nullptr);
    SetClipboardData(CF_BITMAP, bmp);
    CloseClipboard();

    // Emptying tells the old owner and frees memory and objects alike.
    OpenClipboard(b);
    // Cleared after opening, so that the trace holds only what emptying sends.
    wintest::Log().clear();
    EmptyClipboard();
    EXPECT_EQ(Trace(), (Lines{"A WM_DESTROYCLIPBOARD"}));
    EXPECT_EQ(GlobalSize(second), 0u);
    // Deleting fails because the clipboard has already done it.
    EXPECT_FALSE(DeleteObject(bmp));
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

TEST(Clipboard, PromisedDataIsRenderedByTheOwner) {
    wintest::Start();
    HWND owner = Make("O", WS_POPUP, 0, 0, 10, 10);
    HWND reader = Make("R", WS_POPUP, 0, 0, 10, 10);
    // Plays the owner's part. WM_RENDERFORMAT carries the wanted format in wParam, and the data is
    // set without opening the clipboard, since the reader holds it open at that moment.
    wintest::Hook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_RENDERFORMAT) SetClipboardData(w, Text("rendered"));
        if (m == WM_RENDERALLFORMATS) {
            SetClipboardData(CF_TEXT, Text("all"));
        }
        return false;
    };
    OpenClipboard(owner);
    EmptyClipboard();
    // A zero handle is a promise to deliver later. The return value is 0 here too, so it cannot
    // tell a promise from a failure.
    EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0);
    SetClipboardData(CF_OEMTEXT, 0);
    CloseClipboard();
    // A promised format counts as available before any data exists.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    OpenClipboard(reader);
    wintest::Log().clear();
    // Fetching one format renders that one alone; CF_TEXT remains a promise, which the owner still
    // owes when it is destroyed below.
    EXPECT_EQ(Read(GetClipboardData(CF_OEMTEXT)), "rendered");
    EXPECT_EQ(Trace(), (Lines{"O WM_RENDERFORMAT"}));
    CloseClipboard();

    // An owner that goes renders what it still owes; the rest is dropped.
    wintest::Log().clear();
    DestroyWindow(owner);
    EXPECT_EQ(Trace({WM_RENDERALLFORMATS}), (Lines{"O WM_RENDERALLFORMATS"}));
    EXPECT_EQ(GetClipboardOwner(), 0);
    OpenClipboard(reader);
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "all");
    // Data rendered earlier is kept as it was and not asked for again.
    EXPECT_EQ(Read(GetClipboardData(CF_OEMTEXT)), "rendered");
    CloseClipboard();
    // The hook is shared by the tests and would answer render messages in later ones.
    wintest::Hook() = nullptr;
}

TEST(Clipboard, RegisteredFormatsHaveNames) {
    UINT f = RegisterClipboardFormat("Embed Source");
    // Registered formats share the range of string atoms, from 0xC000, and ignore case like them.
    EXPECT_GE(f, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("EMBED SOURCE"), f);
    char name[6];
    // Six bytes hold five letters and the terminator, and the result counts only the letters.
    EXPECT_EQ(GetClipboardFormatName(f, name, sizeof name), 5);
    EXPECT_STREQ(name, "Embed");
    // Predefined formats have no registered name.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
}
