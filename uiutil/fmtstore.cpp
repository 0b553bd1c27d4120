// Format strings in the private INI file, and list boxes filled from the
// host's resources.
#include "fmtstore.h"

#include <options.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dlgcenter.h"

using kjutil::HostClientWindow;
using kjutil::HostInstance;
using kjutil::HostMainWindow;

SMARTHEAP_CLASS_NEW_IMPL(TFormattingStrings)

namespace {

const int16_t kNoSection = 4387;
const int16_t kNoResource = 25501;
const int16_t kNoText = 24702;
// The size includes the terminating zero.
const int kEntrySize = 81; // 80 characters

void Tell(int16_t text) { MSGDISPLAY(text, 0, MB_OK, 0, 0, 0); }

HINSTANCE OrHost(HINSTANCE inst) { return inst ? inst : HostInstance(); }

// Calls come in pairs, FALSE before the changes and TRUE after them. Nothing was painted in
// between, hence the invalidation of the whole box.
void Redraw(TListBox* listBox, BOOL on) {
    if (!listBox || !listBox->HWindow) return;
    SendMessage(listBox->HWindow, WM_SETREDRAW, on, 0);
    if (on) InvalidateRect(listBox->HWindow, nullptr, TRUE);
}

// Combo boxes take their item data by their own message.
void SetItemData(TListBox* listBox, int16_t index, DWORD data) {
    // The class name's first letter tells a combo box from a list box, as the two use different
    // message numbers.
    char cls[16] = "";
    GetClassName(listBox->HWindow, cls, sizeof cls);
    UINT msg = cls[0] == 'C' || cls[0] == 'c' ? CB_SETITEMDATA : LB_SETITEMDATA;
    SendMessage(listBox->HWindow, msg, WPARAM(index), LPARAM(data));
}

// The strings of a "STRLIST" resource, each up to the next zero, up to an
// empty one or the resource's end.
template <class Fn> bool ForEachListString(HINSTANCE inst, UINT id, Fn fn) {
    // Calls fn for each string until it returns false. Stopping early still counts as success;
    // false is returned only when the resource can't be found or loaded, after telling the user.
    HRSRC res = FindResource(inst, MAKEINTRESOURCE(id), RT_STRLIST);
    HGLOBAL data = res ? LoadResource(inst, res) : 0;
    auto* p = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!p) {
        if (data) FreeResource(data);
        Tell(kNoResource);
        return false;
    }
    DWORD size = SizeofResource(inst, res);
    // For "abc", "de" and a closing empty string, the offsets are 0, 4 and 7, where the zero byte
    // ends the loop. A last string without a terminator runs to the resource's end, and copying it
    // into s supplies the missing zero.
    for (DWORD at = 0; at < size && p[at];) {
        const void* end = std::memchr(p + at, 0, size - at);
        DWORD len = end ? DWORD(static_cast<const char*>(end) - (p + at)) : size - at;
        std::string s(p + at, len);
        if (!fn(s.c_str())) break;
        at += len + 1;
    }
    UnlockResource(data);
    FreeResource(data);
    return true;
}

} // namespace

// ---- TFormattingStrings ----

TFormattingStrings::TFormattingStrings() : hInstance(HostInstance()) {}

// Category k uses string base + k. The user sections start at 5401 and the standard ones at 5411,
// so categories 0 to 9 keep the two ranges apart. The name buffer must hold 80 bytes.
bool TFormattingStrings::Section(int16_t category, UINT base, char* name) {
    if (LoadString(hInstance, UINT(uint16_t(base + category)), name, 80) > 0) return true;
    Tell(kNoSection);
    return false;
}

// The key is the section name followed by the common suffix. Its buffer must hold 160 bytes,
// enough for two strings of up to 79 characters.
void TFormattingStrings::CountKey(const char* section, char* key) {
    char suffix[80] = "";
    LoadString(hInstance, IDS_FMTCOUNTKEY, suffix, sizeof suffix);
    std::snprintf(key, 160, "%s%s", section, suffix);
}

// The default lets a caller tell a missing count from a count of 0: the standard formats pass -1,
// the user formats 0. Narrowing to 16 bits brings the -1 back from the unsigned result.
int16_t TFormattingStrings::ReadCount(const char* section, int16_t def) {
    char key[160];
    CountKey(section, key);
    return int16_t(GetPrivateProfileInt(section, key, def, TOptionsFile::szIniFile));
}

// Entries are numbered from 1 under keys such as "section_1". A leading tilde is turned back into
// the quote that Add replaced, so callers see the format as it was given.
void TFormattingStrings::ReadEntry(const char* section, int16_t n, char* value) {
    char key[100];
    std::snprintf(key, sizeof key, "%s_%d", section, n);
    GetPrivateProfileString(section, key, "", value, kEntrySize, TOptionsFile::szIniFile);
    // The profile routines strip quotes that enclose a value.
    if (value[0] == '~') value[0] = '"';
}

// Returns the number of the first entry that matches exactly, case included, or -1. The test j > 0
// ends the loop if the 16-bit counter wraps after 32767. Empty or missing entries are passed over.
int16_t TFormattingStrings::ScanSection(const char* section, int16_t count, LPCSTR format) {
    for (int16_t j = 1; j > 0 && j <= count; ++j) {
        char value[kEntrySize];
        ReadEntry(section, j, value);
        if (value[0] && std::strcmp(value, format) == 0) return j;
    }
    return -1;
}

void TFormattingStrings::LoadSection(const char* section, int16_t count, TListBox* listBox) {
    for (int16_t j = 1; j > 0 && j <= count; ++j) {
        char value[kEntrySize];
        ReadEntry(section, j, value);
        // Inserting at -1 appends without sorting, so the box keeps the order of the entries.
        if (value[0]) listBox->InsertString(value, -1);
    }
}

void TFormattingStrings::LoadListBox(int16_t category, TListBox* listBox) {
    if (!listBox) return;
    listBox->ClearList();
    // The standard formats must come first: when they are taken from the resource,
    // LOADLISTBOXFROMRC clears the box and would wipe out user formats already loaded.
    LoadStandardFormats(category, listBox);
    LoadUserFormats(category, listBox);
}

void TFormattingStrings::LoadStandardFormats(int16_t category, TListBox* listBox) {
    if (!listBox) return;
    Redraw(listBox, FALSE);
    char section[80];
    if (Section(category, IDS_FMTSTDSECTION, section)) {
        int16_t count = ReadCount(section, -1);
        // Only a missing count leads to the resource. A stored count of 0 means an empty standard
        // list.
        if (count == -1) {
            LOADLISTBOXFROMRC(UINT(uint16_t(IDR_FMTSTDLIST + category)), listBox, hInstance);
        } else {
            LoadSection(section, count, listBox);
        }
    }
    Redraw(listBox, TRUE);
}

void TFormattingStrings::LoadUserFormats(int16_t category, TListBox* listBox) {
    if (!listBox) return;
    Redraw(listBox, FALSE);
    char section[80];
    // A missing count reads as 0, so a user without formats adds nothing to the box.
    if (Section(category, IDS_FMTUSERSECTION, section))
        LoadSection(section, ReadCount(section, 0), listBox);
    Redraw(listBox, TRUE);
}

int16_t TFormattingStrings::ScanForUserFormat(int16_t category, LPCSTR format, int16_t* entry) {
    // Set before the checks, so the caller finds -1 on every failing path.
    if (entry) *entry = -1;
    char section[80];
    if (!format || !Section(category, IDS_FMTUSERSECTION, section)) return 0;
    int16_t found = ScanSection(section, ReadCount(section, 0), format);
    if (found < 0) return 0;
    if (entry) *entry = found;
    return 1;
}

int16_t TFormattingStrings::ScanForStandardFormat(int16_t category, LPCSTR format) {
    char section[80];
    if (!format || !Section(category, IDS_FMTSTDSECTION, section)) return 0;
    int16_t count = ReadCount(section, -1);
    // The choice between INI file and resource has to match LoadStandardFormats, so that the
    // search covers the formats the user sees.
    if (count != -1) return ScanSection(section, count, format) > 0 ? 1 : 0;
    int16_t found = 0;
    ForEachListString(hInstance, UINT(uint16_t(IDR_FMTSTDLIST + category)), [&](const char* s) {
        if (std::strcmp(s, format) == 0) found = 1;
        // Returning false after a match ends the walk through the resource.
        return !found;
    });
    return found;
}

int16_t TFormattingStrings::DoesFormatExist(int16_t category, LPCSTR format) {
    int16_t entry;
    return ScanForStandardFormat(category, format) || ScanForUserFormat(category, format, &entry)
               ? 1
               : 0;
}

void TFormattingStrings::Add(int16_t category, LPCSTR format) {
    if (!format || !format[0] || std::strlen(format) > kEntrySize - 1) return;
    char section[80];
    if (!Section(category, IDS_FMTUSERSECTION, section)) return;
    // The check covers both lists, so a user format can't repeat a standard one.
    if (DoesFormatExist(category, format)) return;
    int16_t n = int16_t(ReadCount(section, 0) + 1);
    if (n <= 0) return; // a count that cannot grow
    char value[kEntrySize];
    std::strcpy(value, format);
    size_t len = std::strlen(value);
    // Reading a profile value strips a pair of enclosing quotes. Storing "abc" in quotes as ~abc"
    // breaks the pair, and ReadEntry restores the first quote.
    if (len >= 2 && value[0] == '"' && value[len - 1] == '"') value[0] = '~';
    char key[100], count[16], countKey[160];
    std::snprintf(key, sizeof key, "%s_%d", section, n);
    // The entry is written before the count, so the count doesn't cover an entry that has yet to
    // be stored.
    WritePrivateProfileString(section, key, value, TOptionsFile::szIniFile);
    std::snprintf(count, sizeof count, "%d", n);
    CountKey(section, countKey);
    WritePrivateProfileString(section, countKey, count, TOptionsFile::szIniFile);
}

int16_t TFormattingStrings::Delete(int16_t category, LPCSTR format) {
    int16_t i;
    if (!ScanForUserFormat(category, format, &i)) return 0;
    char section[80];
    if (!Section(category, IDS_FMTUSERSECTION, section)) return 0;
    int16_t n = ReadCount(section, 0);
    char key[100], value[kEntrySize];
    // Later entries move down by one to keep the numbering without gaps. Deleting entry 2 of 4
    // copies 3 to 2 and 4 to 3, then removes key 4 and stores a count of 3.
    for (int16_t j = i; j < n; ++j) {
        std::snprintf(key, sizeof key, "%s_%d", section, j + 1);
        // Read directly and not through ReadEntry, so that a leading tilde is copied in its stored
        // form.
        GetPrivateProfileString(section, key, "", value, kEntrySize, TOptionsFile::szIniFile);
        std::snprintf(key, sizeof key, "%s_%d", section, j);
        WritePrivateProfileString(section, key, value, TOptionsFile::szIniFile);
    }
    std::snprintf(key, sizeof key, "%s_%d", section, n);
    // A null value removes the key itself.
    WritePrivateProfileString(section, key, nullptr, TOptionsFile::szIniFile);
    char count[16], countKey[160];
    std::snprintf(count, sizeof count, "%d", n - 1);
    CountKey(section, countKey);
    WritePrivateProfileString(section, countKey, count, TOptionsFile::szIniFile);
    return 1;
}

// ---- list loaders ----

extern "C" int16_t FAR PASCAL LOADLISTBOXFROMRC(UINT id, TListBox* listBox, HINSTANCE inst) {
    inst = OrHost(inst);
    // Looked up before the box is cleared, so a missing resource leaves the old contents in place.
    HRSRC res = FindResource(inst, MAKEINTRESOURCE(id), RT_STRLIST);
    if (!res) {
        Tell(kNoResource);
        return 0;
    }
    if (!listBox) return 0;
    listBox->ClearList();
    Redraw(listBox, FALSE);
    bool ok = ForEachListString(inst, id, [&](const char* s) {
        listBox->AddString(s);
        return true;
    });
    Redraw(listBox, TRUE);
    return ok ? 1 : 0;
}

extern "C" int16_t FAR PASCAL NCLOADLISTBOXSTRINGSFROMRC(UINT first, UINT last, TListBox* listBox,
                                                         HINSTANCE inst) {
    if (!listBox) return 1;
    inst = OrHost(inst);
    int16_t answer = 0;
    Redraw(listBox, FALSE);
    // The counter is 32 bits wide, so the loop also ends when last is 65535. Strings added before
    // a missing one stay in the box.
    for (uint32_t id = first; id <= last; ++id) {
        char text[80];
        if (LoadString(inst, UINT(id), text, sizeof text) <= 0) {
            Tell(kNoResource);
            answer = 1;
            break;
        }
        int16_t at = listBox->AddString(text);
        // The item data goes to the index AddString returns, since a sorted box may not put the
        // item at the end.
        if (at >= 0) SetItemData(listBox, at, id);
    }
    Redraw(listBox, TRUE);
    return answer;
}

extern "C" int16_t FAR PASCAL LOADLISTBOXSTRINGSFROMRC(UINT first, UINT last, TListBox* listBox,
                                                       HINSTANCE inst) {
    if (listBox) listBox->ClearList();
    return NCLOADLISTBOXSTRINGSFROMRC(first, last, listBox, inst);
}

extern "C" int16_t FAR PASCAL LOADLISTBOXSTRINGTABLEFROMRC(TListBox* listBox, UINT first,
                                                           LPCSTR stop, HINSTANCE inst) {
    if (!listBox) return 1;
    inst = OrHost(inst);
    if (!stop) stop = "";
    listBox->ClearList();
    Redraw(listBox, FALSE);
    // Stays 1 unless the stop text is reached, so running out of strings or identifiers counts as
    // a failure.
    int16_t answer = 1;
    // Each pass uses two identifiers: with first at 100, string 100 is the text and 101 its
    // marker, then 102 and 103. Both must fit in 16 bits.
    for (uint32_t id = first; id + 1 <= 0xFFFF; id += 2) {
        char text[250], marker[3];
        if (LoadString(inst, UINT(id), text, sizeof text) <= 0) break;
        if (std::strcmp(text, stop) == 0) {
            answer = 0;
            break;
        }
        if (LoadString(inst, UINT(id + 1), marker, sizeof marker) <= 0) break;
        int16_t at = listBox->AddString(text);
        // Only a marker of exactly one blank gives 0. Otherwise the data is the marker's
        // identifier, from which the caller can load its text.
        if (at >= 0) SetItemData(listBox, at, std::strcmp(marker, " ") == 0 ? 0 : id + 1);
    }
    if (answer) Tell(kNoResource);
    Redraw(listBox, TRUE);
    return answer;
}

extern "C" int16_t FAR PASCAL SETTEXTFROMRESOURCE(TStatic* control, UINT id, HINSTANCE inst) {
    char text[80];
    // The string is loaded before the control is looked at, so a missing string is reported even
    // without a control.
    if (LoadString(OrHost(inst), id, text, sizeof text) <= 0) {
        Tell(kNoText);
        return 1;
    }
    if (control) control->SetText(text);
    return 0;
}

// ---- dialog routines ----

extern "C" UINT FAR PASCAL WHICHRBUTTONISSELECTED(HWND dlg, UINT first, UINT last) {
    // With no button marked the answer is first, so the caller can't tell that case from a marked
    // first button.
    for (uint32_t id = first; id <= last; ++id)
        if (IsDlgButtonChecked(dlg, int(id))) return UINT(id);
    return first;
}

extern "C" void FAR PASCAL SELECTEDIT(TEdit* edit) {
    if (!edit || !edit->HWindow) return;
    SetFocus(edit->HWindow);
    char text[300] = "";
    GetWindowText(edit->HWindow, text, sizeof text);
    // This form of the message takes the start in the low word of lParam and the end in the high
    // word.
    SendMessage(edit->HWindow, EM_SETSEL, 0, MAKELPARAM(0, std::strlen(text)));
}
