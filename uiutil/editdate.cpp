/*
 * Fits a toolkit's date and time edit controls to the host. On setup a control takes its date
 * order or clock from the user's international settings, and its value travels to and from
 * TDateTimeInfo. The toolkit's libraries are counted in and out by a load and an unload call that
 * must be paired. The first date control set up after a load also supplies the calendar's names.
 * With an owner message, both classes pass Escape, Tab and Enter to the parent window.
 */
#include "editdate.h"

#include <applicat.h>
#include <toolbox.h>
#include <unistd.h>

#include <cstring>
#include <string>

SMARTHEAP_CLASS_NEW_IMPL(TEditDate)
SMARTHEAP_CLASS_NEW_IMPL(TEditTime)

namespace {

int32_t kitUses = 0;
int16_t namesGiven = 0;

HINSTANCE HostInst() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// Names of the host's strings first to last, tab-separated, in a list of
// size bytes that always ends with a zero.
void NameList(UINT first, UINT last, char* list, size_t size) {
    size_t used = 0;
    list[0] = 0;
    for (UINT id = first; id <= last; ++id) {
        size_t left = size - used;
        if (left < 2) break;
        // The limit left - 1 keeps a byte for the separator, which overwrites the zero LoadString
        // wrote. After "Sunday" used is 6, the tab goes there and the next name starts at 7. A
        // missing string leaves an empty field, so later names keep their places.
        int n = LoadString(HostInst(), id, list + used, int(left - 1));
        used += size_t(n > 0 ? n : 0);
        list[used++] = id == last ? 0 : '\t';
    }
    // If the list filled up early it ends in a tab, which becomes the closing zero.
    if (used && list[used - 1] == '\t')
        list[used - 1] = 0;
    else if (used < size)
        list[used] = 0;
    list[size - 1] = 0;
}

void GiveCalendarNames() {
    char days[30], months[360];
    NameList(5707, 5713, days, sizeof days);
    NameList(5714, 5725, months, sizeof months);
    CALSETNAMES(days, months);
}

// With an owner message, Escape, Tab and Enter go to the parent.
bool ToOwner(HWND h, UINT ownerMsg, WPARAM c) {
    if (!ownerMsg || !(c == 27 || c == 9 || c == 13)) return false;
    // The last parameter is 1 while Shift is down, so the parent can tell Shift+Tab from Tab.
    PostMessage(GetParent(h), ownerMsg, c, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
    return true;
}

} // namespace

extern "C" {

// Further calls while the libraries are loaded only raise the count. A failed load is not counted,
// so the next call tries again.
int16_t FAR PASCAL LoadFarPointDLLs() {
    if (kitUses > 0) {
        ++kitUses;
        return 1;
    }
    // The kit's libraries sit beside the host's program.
    char path[81] = {};
    std::string saved;
    bool moved = false;
    if (GetModuleFileName(HostInst(), path, sizeof path) > 0) {
        std::string dir(path);
        // "C:\APP\HOST.EXE" gives "C:\APP"; the loop below removes separators left over from a
        // doubled one.
        size_t cut = dir.find_last_of("\\/");
        dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);
        while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/'))
            dir.pop_back();
        char cwd[4096];
        // The directory is changed only once the present one is known, so that it can be restored.
        // If the move fails, loading is still tried from where the program stands.
        if (!dir.empty() && getcwd(cwd, sizeof cwd)) {
            saved = cwd;
            moved = chdir(win16::HostPath(dir.c_str()).c_str()) == 0;
        }
    }
    int16_t loaded = TOOLBOXLOADDLLS(1);
    if (moved && chdir(saved.c_str()) != 0) {
        // The previous directory went away meanwhile; nothing to go back to.
    }
    if (!loaded) return 0;
    kitUses = 1;
    return 1;
}

void FAR PASCAL UnLoadFarPointDLLs() {
    if (kitUses <= 0) return;
    if (--kitUses == 0) {
        TOOLBOXFREEDLLS(1);
        // The names went with the libraries, so the first date control after a new load must give
        // them again.
        namesGiven = 0;
    }
}
}

// ---- TEditDate ----

DEFINE_RESPONSE_TABLE(TEditDate, TEdit)
RESPONSE(WM_CHAR, WMChar)
RESPONSE(WM_GETDLGCODE, WMGetDlgCode)
END_RESPONSE_TABLE;

TEditDate::TEditDate(TWindowsObject* AParent, int16_t ResourceId, UINT AOwnerMsg, WORD ATextLen,
                     TModule* AModule)
    : TTBDate(AParent, ResourceId, ATextLen, AModule), OwnerMsg(AOwnerMsg) {}

TEditDate::TEditDate(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W,
                     int16_t H, UINT AOwnerMsg, WORD ATextLen, TModule*)
    : TTBDate(AParent, AnId, "", X, Y, W, H, ATextLen, FALSE), OwnerMsg(AOwnerMsg) {}

void TEditDate::SetupWindow() {
    TEdit::SetupWindow();
    TBDATEFORMAT f{};
    // The present format is read first, so fields not set below keep their values.
    DATEGETFORMAT(HWindow, &f);
    switch (GetProfileInt("intl", "iDate", 0)) {
    case 1:
        f.nOrder = TB_DATEORDER_DMY;
        break;
    case 2:
        f.nOrder = TB_DATEORDER_YMD;
        break;
    // Catches 0, a missing setting and unknown values.
    default:
        f.nOrder = TB_DATEORDER_MDY;
    }
    f.bCentury = 1;
    DATESETFORMAT(HWindow, &f);
    if (!namesGiven) {
        GiveCalendarNames();
        namesGiven = 1;
    }
}

int16_t TEditDate::SetFromKJDateTimeInfo(const TDateTimeInfo& Info) {
    // The braces fill day, month, year in that order: 4 July 1995 goes in as 4, 7, 1995.
    TBDATE d = {int16_t(Info.wDay), int16_t(Info.wMonth), int16_t(Info.wYear)};
    return DATESETDMY(HWindow, &d);
}

int16_t TEditDate::GetKJDateTimeInfo(TDateTimeInfo& Info) {
    // Clears the time fields too. To fill one record from both controls, read the date first;
    // TEditTime leaves the date fields alone.
    std::memset(&Info, 0, sizeof Info);
    TBDATE d{};
    if (!DATEGETDMY(HWindow, &d) || !DATEINTISVALID(&d)) return 0;
    Info.wMonth = uint16_t(d.nMonth);
    Info.wDay = uint16_t(d.nDay);
    Info.wYear = uint16_t(d.nYear);
    return 1;
}

void TEditDate::SetToCurrentDate() {
    TBDATEFORMAT f{};
    // The text is made in the control's own format, so that it matches what the control expects.
    DATEGETFORMAT(HWindow, &f);
    char text[82] = {};
    DATEGETCURRENTDATE(text, &f);
    SetWindowText(HWindow, text);
}

int16_t TEditDate::PopupCalendar() { return POPUPCALENDAR(HWindow); }

void TEditDate::WMChar(TMessage& Msg) {
    if (ToOwner(HWindow, OwnerMsg, Msg.WParam))
        Msg.Result = 0;
    else
        DefWndProc(Msg);
}

void TEditDate::WMGetDlgCode(TMessage& Msg) {
    // Asks for all keys; otherwise a dialog would use up Tab, Enter and Escape before WMChar could
    // pass them on.
    if (OwnerMsg)
        Msg.Result = DLGC_WANTALLKEYS;
    else
        DefWndProc(Msg);
}

// ---- TEditTime ----

DEFINE_RESPONSE_TABLE(TEditTime, TEdit)
RESPONSE(WM_CHAR, WMChar)
RESPONSE(WM_GETDLGCODE, WMGetDlgCode)
END_RESPONSE_TABLE;

TEditTime::TEditTime(TWindowsObject* AParent, int16_t ResourceId, UINT AOwnerMsg, WORD ATextLen,
                     TModule* AModule)
    : TTBTime(AParent, ResourceId, ATextLen, AModule), OwnerMsg(AOwnerMsg) {}

TEditTime::TEditTime(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W,
                     int16_t H, UINT AOwnerMsg, WORD ATextLen, TModule*)
    : TTBTime(AParent, AnId, "", X, Y, W, H, ATextLen, FALSE), OwnerMsg(AOwnerMsg) {}

void TEditTime::SetupWindow() {
    TEdit::SetupWindow();
    TBTIMEFORMAT f{};
    TIMEGETFORMAT(HWindow, &f);
    // Any value but 0 selects the 24-hour clock; a missing setting gives 12 hours.
    f.b24Hour = GetProfileInt("intl", "iTime", 0) != 0 ? 1 : 0;
    TIMESETFORMAT(HWindow, &f);
}

int16_t TEditTime::SetFromKJDateTimeInfo(const TDateTimeInfo& Info) {
    TBTIMEFORMAT f{};
    TIMEGETFORMAT(HWindow, &f);
    TBTIME t = {int16_t(Info.wHour), int16_t(Info.wMinute), int16_t(Info.wSecond)};
    char text[82] = {};
    int16_t r = TIMEHMSTOSTRING(&t, text, &f);
    // The text is set whatever the conversion answered, so the caller must look at the result.
    SetWindowText(HWindow, text);
    return r;
}

int16_t TEditTime::GetKJDateTimeInfo(TDateTimeInfo& Info) {
    Info.dwFraction = 0;
    char text[81] = {};
    GetWindowText(HWindow, text, sizeof text);
    TBTIMEFORMAT f{};
    TIMEGETFORMAT(HWindow, &f);
    TBTIME t{};
    // An invalid text gives 0:00:00, the same as midnight; only the return value tells them apart.
    if (!TIMESTRINGISVALID(text, &f) || !TIMESTRINGTOHMS(text, &t, &f)) {
        Info.wHour = Info.wMinute = Info.wSecond = 0;
        return 0;
    }
    Info.wHour = uint16_t(t.nHour);
    Info.wMinute = uint16_t(t.nMinute);
    Info.wSecond = uint16_t(t.nSecond);
    return 1;
}

void TEditTime::SetToCurrentTime() {
    TBTIMEFORMAT f{};
    TIMEGETFORMAT(HWindow, &f);
    char text[82] = {};
    TIMEGETCURRENTTIME(text, &f);
    SetWindowText(HWindow, text);
}

void TEditTime::WMChar(TMessage& Msg) {
    // A key passed to the parent must not reach the edit control as well, so its default handling
    // is skipped.
    if (ToOwner(HWindow, OwnerMsg, Msg.WParam))
        Msg.Result = 0;
    else
        DefWndProc(Msg);
}

void TEditTime::WMGetDlgCode(TMessage& Msg) {
    if (OwnerMsg)
        Msg.Result = DLGC_WANTALLKEYS;
    else
        DefWndProc(Msg);
}
