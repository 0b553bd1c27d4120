// The host's format strings per category: the standard list and the user's
// own, both kept in the private INI file, the standard one falling back to
// a "STRLIST" resource; and the routines that fill list and combo boxes
// from the host's resources and string table, with two small dialog helpers.
#pragma once

#include <windows.h>

#include <edit.h>
#include <listbox.h>
#include <static.h>
#include <umberobj.h>

// Host strings: the count key's suffix, the sections of category k, and
// the list resource of its standard formats.
#define IDS_FMTCOUNTKEY 5400
#define IDS_FMTUSERSECTION 5401
#define IDS_FMTSTDSECTION 5411
#define IDR_FMTSTDLIST 5500
#define RT_STRLIST "STRLIST"

class TFormattingStrings : public TUmberObject {
public:
    TFormattingStrings();

    // Clears the list box, then the standard formats, then the user's.
    void LoadListBox(int16_t category, TListBox* listBox);
    void LoadStandardFormats(int16_t category, TListBox* listBox);
    void LoadUserFormats(int16_t category, TListBox* listBox);
    // 1 on a match, with its entry number (else -1) in *entry.
    int16_t ScanForUserFormat(int16_t category, LPCSTR format, int16_t* entry);
    int16_t ScanForStandardFormat(int16_t category, LPCSTR format);
    int16_t DoesFormatExist(int16_t category, LPCSTR format);
    // A new user format; one that exists anywhere, or that is longer than
    // an entry holds (80 characters), is not added.
    void Add(int16_t category, LPCSTR format);
    // 1 when the user format was there and is gone.
    int16_t Delete(int16_t category, LPCSTR format);

    HINSTANCE hInstance;

    SMARTHEAP_CLASS_NEW

private:
    // The section's name, or false after telling the user it is missing.
    bool Section(int16_t category, UINT base, char* name);
    void CountKey(const char* section, char* key);
    int16_t ReadCount(const char* section, int16_t def);
    void ReadEntry(const char* section, int16_t n, char* value);
    int16_t ScanSection(const char* section, int16_t count, LPCSTR format);
    void LoadSection(const char* section, int16_t count, TListBox* listBox);
};

extern "C" {
// The list box cleared and filled from the "STRLIST" resource; 0 when it
// is missing (told with host string 25501), else 1.  A zero instance is
// the host's.
int16_t FAR PASCAL LOADLISTBOXFROMRC(UINT id, TListBox* listBox, HINSTANCE inst);
// Appends strings first to last, each with its identifier as item data;
// 1 after a missing string (told), else 0.
int16_t FAR PASCAL NCLOADLISTBOXSTRINGSFROMRC(UINT first, UINT last, TListBox* listBox,
                                              HINSTANCE inst);
int16_t FAR PASCAL LOADLISTBOXSTRINGSFROMRC(UINT first, UINT last, TListBox* listBox,
                                            HINSTANCE inst);
// Pairs of item text and marker from first on, until the stop text; the
// item data is the marker's identifier, or 0 for a blank marker.  0 at the
// stop text, 1 after a missing string (told).
int16_t FAR PASCAL LOADLISTBOXSTRINGTABLEFROMRC(TListBox* listBox, UINT first, LPCSTR stop,
                                                HINSTANCE inst);
// 0, or 1 when the string is missing (told with host string 24702).
int16_t FAR PASCAL SETTEXTFROMRESOURCE(TStatic* control, UINT id, HINSTANCE inst);
// The first marked button from first to last, else first.
UINT FAR PASCAL WHICHRBUTTONISSELECTED(HWND dlg, UINT first, UINT last);
// Focus to the edit control with its whole text selected.
void FAR PASCAL SELECTEDIT(TEdit* edit);
}
