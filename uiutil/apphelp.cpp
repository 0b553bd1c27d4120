#include "apphelp.h"

#include <hostappl.h>
#include <options.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "utiltext.h"

namespace {

// Only the setter and getter at the end of the file touch this; the long-string routines do not
// report through it.
int16_t streamError = 0;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
// Callers cast to unsigned char so that characters above 127 are not negative.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Removes the first "&".
void DropAmpersand(char* text) {
    // Source and target overlap, hence memmove; the count includes the terminating zero. "E&xit"
    // becomes "Exit".
    if (char* a = std::strchr(text, '&')) std::memmove(a, a + 1, std::strlen(a + 1) + 1);
}

} // namespace

extern "C" int16_t FAR PASCAL PARSEANDSAVECOMMANDLINE(LPCSTR lpszCmdLine) {
    std::string copy = lpszCmdLine ? lpszCmdLine : "";
    copy.push_back('\0');
    AnsiUpper(copy.data());

    std::vector<std::string> words;
    const char* p = copy.c_str();
    while (*p) {
        while (*p && IsSpace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p && !IsSpace(static_cast<unsigned char>(*p)))
            ++p;
        if (p > start) words.emplace_back(start, p);
    }

    THostApplication* app = GetHostApplication();
    const std::string* ini = nullptr;
    int saved = 0;
    for (const std::string& w : words) {
        if (w.find(".INI") != std::string::npos) {
            ini = &w;
            continue;
        }
        if (saved >= kCmdWords) continue;
        LPSTR block = UtilCopyText(w.c_str());
        if (app)
            app->lpCmdWords[saved] = block;
        else
            UtilFreeText(block);
        ++saved;
    }

    if (ini) {
        if (ini->size() < sizeof TOptionsFile::szIniFile)
            std::memcpy(TOptionsFile::szIniFile, ini->c_str(), ini->size() + 1);
        return 0;
    }
    // A path that would not fit the field leaves it as it was.
    char dir[80] = {}, name[80] = {};
    GetWindowsDirectory(dir, 80);
    HINSTANCE inst = app ? app->hInstance : 0;
    LoadString(inst, 3061, name, 80);
    char path[sizeof dir + sizeof name + 2];
    int n = std::snprintf(path, sizeof path, "%s\\%s", dir, name);
    if (n > 0 && size_t(n) < sizeof TOptionsFile::szIniFile)
        std::memcpy(TOptionsFile::szIniFile, path, size_t(n) + 1);
    return 0;
}

extern "C" int16_t FAR PASCAL GETDEFAULTSPACE(TGraphSpace* current, TGraphSpace** made,
                                              int16_t* flag) {
    int16_t f = 1;
    TGraphSpace* space = nullptr;
    std::unique_ptr<TOptionsFile> options(new TOptionsFile);
    // Without readable options the space is in inches with 300 subdivisions and the flag stays 1.
    if (!options || options->Get() != 0) {
        space = new TGraphSpace(uInches, 300);
    } else {
        f = options->nOptionFlag;
        // Units other than 0 and 1 leave space null, which ends in the failure answer below.
        if (options->nUnits == 0)
            space = new TGraphSpace(uInches, options->nSubdivisions);
        else if (options->nUnits == 1)
            space = new TGraphSpace(uCentimeters, options->nSubdivisions);
    }
    options.reset();
    if (!space) {
        if (flag) *flag = 0;
        if (made) *made = nullptr;
        return 0;
    }
    // The current world's size is carried over into the new space's units; without a current world
    // the rectangle is empty.
    int16_t w = 0, h = 0;
    if (current && current->world) {
        w = SPACETOSPACE(current, space, current->world->Width());
        h = SPACETOSPACE(current, space, current->world->Height());
    }
    space->SetAspectLock(0);
    TMathRect r(0, 0, w, h);
    space->SetWorldRect(&r);
    space->SetMappingRect(&r);
    // The offset is given in display units and becomes world units before it moves the mapping.
    TPoint corner(-27, -27);
    space->DisplayToWorld(&corner, corner);
    if (space->mapping) space->mapping->Offset(&corner);
    // The flag survives only if the new space differs from the current one: inches with 300
    // against inches with 300 gives 0, against centimeters it stays as the options set it.
    if (f && current && current->units == space->units && current->n == space->n) f = 0;
    if (flag) *flag = f;
    // A caller that passes no place for the space gets only the flag, and the space is deleted
    // here.
    if (made)
        *made = space;
    else
        delete space;
    return 0;
}

int16_t FAR PASCAL FillListBoxWithMenuItems(TListBox* listBox) {
    TApplication* app = GetApplicationObject();
    if (!app || !app->MainWindow) return 0;
    HMENU menu = GetMenu(app->MainWindow->HWindow);
    if (!menu) return 0;
    int count = GetMenuItemCount(menu);
    if (count < 0) return 0;
    // With no list box the menu is still walked and counted, but nothing is added.
    HWND lb = listBox ? listBox->HWindow : 0;
    for (int i = 0; i < count; ++i) {
        char top[80] = {};
        GetMenuString(menu, UINT(i), top, 80, MF_BYPOSITION);
        DropAmpersand(top);
        HMENU popup = GetSubMenu(menu, i);
        // A top-level item without a popup adds no entry, though it counts in the answer.
        int items = popup ? GetMenuItemCount(popup) : 0;
        for (int k = 0; k < items; ++k) {
            char text[80] = {};
            GetMenuString(popup, UINT(k), text, 80, MF_BYPOSITION);
            UINT id = GetMenuItemID(popup, k);
            // Separators have identifier 0.
            if (id == 0) continue;
            DropAmpersand(text);
            // Closes up the text over its dots, in place: "Open..." becomes "Open". The write
            // position cannot pass the read position.
            char* out = text;
            for (char* c = text; *c; ++c)
                if (*c != '.') *out++ = *c;
            *out = 0;
            // The cut is at character 8, not at a tab.
            if (char* tab = std::strchr(text, '\b')) *tab = 0;
            std::string entry = std::string(top) + "|" + text;
            if (!lb) continue;
            LRESULT at = SendMessage(lb, LB_ADDSTRING, 0, LPARAM(entry.c_str()));
            // The identifier goes to the index the list answered, since a sorted list may put the
            // entry anywhere; a negative answer means it was not added.
            if (at >= 0) SendMessage(lb, LB_SETITEMDATA, WPARAM(at), LPARAM(DWORD(id)));
        }
    }
    return int16_t(count);
}

extern "C" DWORD FAR PASCAL SETOEMCONVERTSTYLE(HWND hDlg, int16_t id, int16_t flag) {
    HWND edit = GetDlgItem(hDlg, id);
    DWORD style = DWORD(GetWindowLong(edit, GWL_STYLE));
    // Only this one bit changes, so a caller can tell from the answer whether it was set before.
    DWORD next = flag ? style | ES_OEMCONVERT : style & ~DWORD(ES_OEMCONVERT);
    SetWindowLong(edit, GWL_STYLE, LONG(next));
    return style;
}

extern "C" void FAR PASCAL RTTRIM(LPSTR text) {
    if (!text) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = 0;
}

extern "C" void FAR PASCAL LTTRIM(LPSTR text) {
    if (!text || *text != ' ') return;
    // "  ab" skips 2 and moves 3 bytes, the zero among them.
    size_t skip = std::strspn(text, " ");
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

extern "C" int16_t FAR PASCAL RTTRIMWHITESPACE(LPSTR text) {
    if (!text) return 0;
    size_t n = std::strlen(text), before = n;
    // strchr would also match a terminating zero, but text[n - 1] lies before the end and cannot
    // be one. Vertical tab and form feed stay, unlike in IsSpace.
    while (n > 0 && std::strchr(" \t\n\r", text[n - 1]))
        text[--n] = 0;
    return n != before;
}

extern "C" int16_t FAR PASCAL ISSTRINGBLANK(LPCSTR text) {
    // Null and empty texts both count as blank.
    if (!text) return 1;
    for (const char* c = text; *c; ++c)
        if (!IsSpace(static_cast<unsigned char>(*c))) return 0;
    return 1;
}

extern "C" int16_t FAR PASCAL ISSTRINGNUMERIC(LPCSTR text) {
    if (!text || !*text) return 0;
    double d;
    char c;
    // The %c catches anything after the number: "12" converts one item and passes, "12a" and "12 "
    // convert two and fail, "abc" none. Leading blanks are accepted.
    return std::sscanf(text, "%lf%c", &d, &c) == 1;
}

extern "C" LPSTR FAR PASCAL GETFILENAME(LPSTR path) {
    if (!path) return path;
    // The backslash is tried first, so the colon matters only in a path like "C:A.TXT". A path
    // ending in a backslash gives an empty name.
    if (char* b = std::strrchr(path, '\\')) return b + 1;
    if (char* c = std::strrchr(path, ':')) return c + 1;
    return path;
}

extern "C" LPSTR FAR PASCAL GETEXTENSION(LPSTR path) {
    if (!path) return path;
    char* name = GETFILENAME(path);
    // The first dot of the name counts, so "A.B.C" gives ".B.C". Without a dot the answer is the
    // terminating zero, an empty text and not null.
    char* dot = std::strchr(name, '.');
    return dot ? dot : name + std::strlen(name);
}

extern "C" int16_t FAR PASCAL HASWILDCARDS(LPCSTR text) {
    return text && std::strpbrk(text, "*?") != nullptr;
}

extern "C" void FAR PASCAL ADDTRAILINGBACKSLASH(LPSTR path) {
    if (!path) return;
    size_t n = std::strlen(path);
    // An empty path gets a backslash too.
    if (n > 0 && path[n - 1] == '\\') return;
    path[n] = '\\';
    path[n + 1] = 0;
}

// A text longer than a 16-bit length can say is written as far as it can.
extern "C" void FAR PASCAL WRITEBIGSTRING(opstream& os, LPCSTR text) {
    // Null is written like an empty text, so it reads back as an empty one.
    size_t n = text ? std::strlen(text) : 0;
    if (n > 0xFFFF) n = 0xFFFF;
    os.writeWord(uint16_t(n));
    if (n) os.writeBytes(text, n);
}

// Bytes a broken stream did not deliver read as zeros.
extern "C" LPSTR FAR PASCAL READBIGSTRING(ipstream& is) {
    uint16_t n = 0;
    if (is.good()) n = is.readWord();
    LPSTR text = UtilNewText(size_t(n) + 1);
    if (!text) return nullptr;
    if (n) is.readBytes(text, n);
    return text;
}

extern "C" void FAR PASCAL SetStreamError(int16_t error) { streamError = error; }

extern "C" int16_t FAR PASCAL GetStreamError() { return streamError; }
