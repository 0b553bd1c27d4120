// Centred dialogs with help, the cancel box, dialogs of pages and the
// message boxes by string identifier.
#include "dlgcenter.h"

#include <applicat.h>
#include <mdi.h>
#include <winhelp.h>

#include <cstring>

SMARTHEAP_CLASS_NEW_IMPL(TDLGCenter)
SMARTHEAP_CLASS_NEW_IMPL(TDLGCancel)
SMARTHEAP_CLASS_NEW_IMPL(TMainDialog)
SMARTHEAP_CLASS_NEW_IMPL(TSubdialog)

namespace {

const UINT kHelpFileText = 1002;
const UINT kNumberFormat = 4512;
const UINT kDefaultCaption = 24601;
const UINT kTextTooLong = 25504;
const int16_t kCancelTemplate = 10955;
const int16_t kCancelText = 100;

// The SQL interface's result codes -1 to -28 have their texts at 9001 on.
UINT TextId(int16_t id) { return id >= -28 && id <= -1 ? UINT(9000 - id) : UINT(uint16_t(id)); }

} // namespace

namespace kjutil {

// Answers 0 as long as there is no application object; callers use it as the default module for
// strings and resources.
HINSTANCE HostInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

HWND HostMainWindow() {
    TApplication* app = GetApplicationObject();
    return app && app->MainWindow ? app->MainWindow->HWindow : 0;
}

HWND HostClientWindow() {
    TApplication* app = GetApplicationObject();
    // The cast yields null when the main window is not an MDI frame, and the answer is then 0.
    auto* frame = app ? dynamic_cast<TMDIFrame*>(app->MainWindow) : nullptr;
    TMDIClient* client = frame ? frame->GetClient() : nullptr;
    return client ? client->HWindow : 0;
}

} // namespace kjutil

using kjutil::HostClientWindow;
using kjutil::HostInstance;
using kjutil::HostMainWindow;

// ---- TDLGCenter ----

int16_t TDLGCenter::bAbortRequested = 0;

DEFINE_RESPONSE_TABLE(TDLGCenter, TDialog)
RESPONSE_CHILD(IDC_DLGHELP, PBHelpMsg)
RESPONSE(WM_CLOSE, WMClose)
RESPONSE(WM_DESTROY, WMDestroy)
END_RESPONSE_TABLE;

TDLGCenter::TDLGCenter(TWindowsObject* AParent, LPCSTR AName, int16_t ACenter)
    : TDialog(AParent, AName), bCenter(ACenter), dwHelpContext(0) {
    bAbortRequested = 0;
    LoadHelpContext(AName);
}

TDLGCenter::TDLGCenter(TWindowsObject* AParent, int16_t ResourceId, int16_t ACenter)
    : TDialog(AParent, ResourceId), bCenter(ACenter), dwHelpContext(0) {
    bAbortRequested = 0;
    LoadHelpContext(MAKEINTRESOURCE(uint16_t(ResourceId)));
}

// Looks in the host's module for a resource that carries the same name or number as the dialog
// template. Without one dwHelpContext stays 0. The number is put together byte by byte, so the
// bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
void TDLGCenter::LoadHelpContext(LPCSTR AName) {
    HINSTANCE host = HostInstance();
    HRSRC res = host && AName ? FindResource(host, AName, RT_HELPCONTEXT) : 0;
    if (!res) return;
    HGLOBAL data = LoadResource(host, res);
    if (!data) return;
    // A block too short for the number leaves the dialog without one.
    if (auto* p = static_cast<const BYTE*>(LockResource(data)); p && SizeofResource(host, res) >= 4)
        dwHelpContext =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    UnlockResource(data);
    FreeResource(data);
}

void TDLGCenter::SetupWindow() {
    TDialog::SetupWindow();
    if (bCenter) {
        // Without an MDI client the dialog stays where its template put it.
        if (HWND client = HostClientWindow()) CenterWindow(HWindow, client, 1);
    }
}

void TDLGCenter::PBHelpMsg(TMessage& Msg) {
    // The high word holds the notification code. A click is 0; other button notifications must not
    // open help.
    if (Msg.LParamHi() != 0) return;
    char file[81] = "";
    if (LoadString(HostInstance(), kHelpFileText, file, sizeof file) <= 0) {
        MessageBeep(0);
        return;
    }
    if (dwHelpContext)
        WinHelp(HostMainWindow(), file, HELP_CONTEXT, dwHelpContext);
    else
        WinHelp(HostMainWindow(), file, HELP_INDEX, 0);
}

// Posted rather than called, so the cancel code runs from the queue after WM_CLOSE has returned.
// In a TDLGCancel this raises the abort flag and leaves the box open.
void TDLGCenter::WMClose(TMessage&) { PostMessage(HWindow, WM_COMMAND, IDCANCEL, 0); }

void TDLGCenter::WMDestroy(TMessage& Msg) {
    // Hiding first uncovers the parent, and UpdateWindow paints it at once. Otherwise the dialog's
    // image could stay on the screen while the code after the dialog is busy.
    ShowWindow(HWindow, SW_HIDE);
    if (HWND parent = GetParent(HWindow)) UpdateWindow(parent);
    TWindowsObject::WMDestroy(Msg);
}

// A long operation calls this between its steps and stops when the answer is not 0. The filter
// takes in all windows of the thread, so the rest of the program can also react meanwhile.
// IsDialogMessage gives the cancel box its keyboard handling, such as Escape becoming IDCANCEL;
// messages it does not take are dispatched as usual.
int16_t TDLGCenter::SpinTheMessageLoop() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessage(TDLGCancel::hwndAbort, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return bAbortRequested;
}

// Spreads the free width evenly before, between and after the buttons. Three buttons of 60 in a
// client width of 302 leave 122: the gap is 122 / 4 = 30, and half of the remainder 2 moves the
// start to 31. The buttons then stand at 31, 121 and 211, with 31 left on the right.
void TDLGCenter::CenterRowOfButtons(TButton* b1, TButton* b2, TButton* b3, TButton* b4, TButton* b5,
                                    TButton* b6) {
    TButton* given[6] = {b1, b2, b3, b4, b5, b6};
    HWND row[6];
    int16_t widths[6];
    int16_t n = 0, sum = 0;
    for (TButton* b : given) {
        // Null, uncreated and hidden buttons are passed over and the others close up. The style
        // bit is the button's own, so this also works before the dialog itself is shown.
        if (!b || !b->HWindow || !(GetWindowLong(b->HWindow, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(b->HWindow, &r);
        row[n] = b->HWindow;
        widths[n] = int16_t(r.right - r.left);
        sum = int16_t(sum + widths[n]);
        ++n;
    }
    if (n == 0) return;
    RECT client;
    GetClientRect(HWindow, &client);
    auto d = int16_t(int16_t(client.right - client.left) - sum);
    auto gap = int16_t(d / (n + 1));
    auto x = int16_t(gap + int16_t(d % (n + 1)) / 2);
    POINT origin{0, 0};
    ClientToScreen(HWindow, &origin);
    for (int16_t i = 0; i < n; ++i) {
        RECT r;
        GetWindowRect(row[i], &r);
        // Subtracting the client origin turns the screen position into the client coordinates a
        // child window needs; the height at which each button stands is kept.
        SetWindowPos(row[i], 0, x, int16_t(r.top - origin.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(row[i], nullptr, TRUE);
        x = int16_t(x + gap + widths[i]);
    }
}

// ---- TDLGCancel ----

HWND TDLGCancel::hwndAbort = 0;

DEFINE_RESPONSE_TABLE(TDLGCancel, TDLGCenter)
RESPONSE_CHILD(IDCANCEL, Cancel)
RESPONSE(WM_KEYDOWN, WMKeyDown)
END_RESPONSE_TABLE;

TDLGCancel::TDLGCancel(TWindowsObject* AParent, LPSTR ACaption, LPSTR AMsgText)
    : TDLGCenter(AParent, kCancelTemplate, 1), lpCaption(ACaption), lpMsgText(AMsgText),
      hInstance(HostInstance()) {
    // Made before the window exists, so that the object can attach to the template's control when
    // the dialog is set up.
    pMsgStatic = new TStatic(this, kCancelText, 80);
}

void TDLGCancel::SetupWindow() {
    // The base must go first: the static text has to be attached to its control before SetText can
    // reach it.
    TDLGCenter::SetupWindow();
    // Shared by all cancel boxes. SpinTheMessageLoop gives its keyboard handling to the box set up
    // last.
    hwndAbort = HWindow;
    if (pMsgStatic) pMsgStatic->SetText(lpMsgText ? lpMsgText : "");
    if (lpCaption) SetWindowText(HWindow, lpCaption);
}

void TDLGCancel::RefreshMsgText() {
    // Reads the caller's buffer again through the stored pointer, so a progress text can be
    // rewritten in place and then shown with this call.
    if (pMsgStatic) pMsgStatic->SetText(lpMsgText ? lpMsgText : "");
}

void TDLGCancel::Cancel(TMessage&) { bAbortRequested = 1; }

void TDLGCancel::WMKeyDown(TMessage& Msg) {
    if (Msg.WParam == VK_ESCAPE) bAbortRequested = 1;
}

// ---- TMainDialog ----

DEFINE_RESPONSE_TABLE(TMainDialog, TDLGCenter)
RESPONSE_CHILD(IDOK, Ok)
RESPONSE_CHILD(IDCANCEL, Cancel)
END_RESPONSE_TABLE;

TMainDialog::TMainDialog(TWindowsObject* AParent, LPCSTR AName, int16_t ACenter)
    : TDLGCenter(AParent, AName, ACenter) {
    MakePages();
}

TMainDialog::TMainDialog(TWindowsObject* AParent, int16_t ResourceId, int16_t ACenter)
    : TDLGCenter(AParent, ResourceId, ACenter) {
    MakePages();
}

void TMainDialog::MakePages() {
    pSubdialogs = new TObjectCollection(5, 5);
    nSubdialogs = 0;
}

TMainDialog::~TMainDialog() {
    if (pSubdialogs) {
        // The pages are not in the dialog's child list, so they are deleted here. A registered
        // page must therefore come from new and must not be deleted by its creator.
        pSubdialogs->freeAll();
        delete pSubdialogs;
        pSubdialogs = nullptr;
        nSubdialogs = 0;
    }
}

// The index is the count before insertion: 0 for the first page, 1 for the second. Register pages
// before SetupWindow runs, because that is where they receive the dialog's window.
int16_t TMainDialog::RegisterSubdialog(TSubdialog* page) {
    if (!pSubdialogs) return -1;
    int16_t at = int16_t(pSubdialogs->getCount());
    pSubdialogs->atInsert(at, page);
    nSubdialogs = int16_t(pSubdialogs->getCount());
    return at;
}

TSubdialog* TMainDialog::GetSubdialog(int16_t index) {
    if (!pSubdialogs || index < 0 || index >= pSubdialogs->getCount()) return nullptr;
    return static_cast<TSubdialog*>(pSubdialogs->at(index));
}

void TMainDialog::SetupWindow() {
    // The dialog's window must be complete before the pages copy its handle and touch its
    // controls.
    TDLGCenter::SetupWindow();
    for (int16_t i = 0; i < nSubdialogs; ++i)
        if (TSubdialog* page = GetSubdialog(i)) page->SetupWindow();
}

// Pages receive the message whether they are shown or hidden. They cannot keep it from the dialog,
// which handles the same TMessage afterwards and may overwrite the result a page has set.
void TMainDialog::DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc) {
    for (int16_t i = 0; i < nSubdialogs; ++i)
        if (TSubdialog* page = GetSubdialog(i)) page->DoMsgDispatch(AMsg, AMessage);
    TWindowsObject::DispatchAMessage(AMsg, AMessage, DefaultProc);
}

// Asks all pages before telling any. If the third of three pages refuses, the first two have not
// yet run their Ok, and the dialog stays open with nothing half done.
void TMainDialog::Ok(TMessage& Msg) {
    for (int16_t i = 0; i < nSubdialogs; ++i)
        if (TSubdialog* page = GetSubdialog(i); page && !page->ClosePermitted()) return;
    for (int16_t i = 0; i < nSubdialogs; ++i)
        if (TSubdialog* page = GetSubdialog(i)) page->Ok(Msg);
    TDialog::Ok(Msg);
}

// Pages have no say here: they are told in order of registration, then the dialog closes.
void TMainDialog::Cancel(TMessage& Msg) {
    for (int16_t i = 0; i < nSubdialogs; ++i)
        if (TSubdialog* page = GetSubdialog(i)) page->Cancel(Msg);
    TDialog::Cancel(Msg);
}

// ---- TSubdialog ----

DEFINE_RESPONSE_TABLE(TSubdialog, TWindowsObject)
RESPONSE(WM_HSCROLL, NoResponseProc)
RESPONSE(WM_VSCROLL, NoResponseProc)
RESPONSE(WM_COMMAND, NoResponseProc)
RESPONSE(WM_DRAWITEM, NoResponseProc)
RESPONSE(WM_CLOSE, NoResponseProc)
RESPONSE(WM_DESTROY, NoResponseProc)
RESPONSE(WM_NCDESTROY, NoResponseProc)
RESPONSE(WM_ACTIVATE, NoResponseProc)
RESPONSE(WM_QUERYENDSESSION, NoResponseProc)
RESPONSE_COMMAND(CM_EXIT, NoResponseProc)
END_RESPONSE_TABLE;

// The base gets a null parent so that it does not list the page as a child window; Parent is then
// set by hand, since SetupWindow needs it to find the dialog.
TSubdialog::TSubdialog(TWindowsObject* AParent)
    : TWindowsObject(nullptr, nullptr), bShown(0), nFirstId(0), nLastId(0) {
    Parent = AParent; // not entered in the dialog's children
}

// Cleared so that the base destructor does not try to detach the page from a parent that never
// listed it.
TSubdialog::~TSubdialog() { Parent = nullptr; }

void TSubdialog::SetupWindow() { HWindow = Parent ? Parent->HWindow : 0; }

void TSubdialog::SetControlIdRange(int16_t first, int16_t last) {
    nFirstId = first;
    nLastId = last;
}

// Needs SetupWindow to have run. Without a window ShowControls does nothing, yet bShown would be
// set and the next Show would return at once.
void TSubdialog::Show() {
    if (bShown) return;
    bShown = 1;
    ShowControls(nFirstId, nLastId, SW_SHOW);
    MoveToFirstControl();
}

int16_t TSubdialog::Hide() {
    if (bShown) {
        bShown = 0;
        ShowControls(nFirstId, nLastId, SW_HIDE);
    }
    // The answer is 1 whether or not there was anything to hide.
    return 1;
}

int16_t TSubdialog::IsShown() { return bShown; }

// NoResponseProc as the default means that messages the page does not list end here. The table
// also points WM_CLOSE, WM_DESTROY and others at it, so that the inherited replies do not run on a
// window the page only borrows.
void TSubdialog::DoMsgDispatch(WORD AMsg, TMessage& AMessage) {
    DispatchAMessage(AMsg, AMessage, static_cast<TActionFunc>(&TSubdialog::NoResponseProc));
}

void TSubdialog::ShowControls(int16_t first, int16_t last, int16_t showCmd) {
    if (!HWindow) return;
    HWND child = GetWindow(HWindow, GW_CHILD);
    // The last sibling is fixed before the walk and ends it. Identifiers are compared as signed
    // 16-bit numbers, so a label with 65535 counts as -1 and lies outside a positive range.
    HWND end = child ? GetWindow(child, GW_HWNDLAST) : 0;
    for (; child; child = child == end ? 0 : GetWindow(child, GW_HWNDNEXT)) {
        auto id = int16_t(GetDlgCtrlID(child));
        if (id >= first && id <= last) ShowWindow(child, showCmd);
    }
}

// The shift is in pixels from the present place. With the client origin at screen (100, 80), a
// control at (130, 100) and a shift of (10, -5), the new client position is (40, 15).
void TSubdialog::MoveControls(int16_t first, int16_t last, int16_t dx, int16_t dy) {
    if (!HWindow) return;
    POINT origin{0, 0};
    ClientToScreen(HWindow, &origin);
    HWND child = GetWindow(HWindow, GW_CHILD);
    HWND end = child ? GetWindow(child, GW_HWNDLAST) : 0;
    for (; child; child = child == end ? 0 : GetWindow(child, GW_HWNDNEXT)) {
        auto id = int16_t(GetDlgCtrlID(child));
        if (id < first || id > last) continue;
        RECT r;
        GetWindowRect(child, &r);
        SetWindowPos(child, 0, int16_t(r.left - origin.x + dx), int16_t(r.top - origin.y + dy), 0,
                     0, SWP_NOZORDER | SWP_NOSIZE);
    }
}

// ---- message boxes ----

extern "C" int16_t FAR PASCAL MSGDISPLAY(int16_t textId, HINSTANCE textInst, UINT style,
                                         int16_t captionId, HINSTANCE captionInst, HWND owner) {
    HINSTANCE host = HostInstance();
    if (!textInst) textInst = host;
    // Code -1 becomes 9001 and -28 becomes 9028; a value outside that range is read as unsigned,
    // so -29 becomes 65507.
    UINT id = TextId(textId);
    char text[128] = "";
    if (LoadString(textInst, id, text, sizeof text) <= 0) {
        // A missing text is replaced by a box with its number, so -1 shows 9001. Identifier 1
        // stays silent. The caller gets IDOK whatever was pressed in that box.
        if (id != 1) {
            char number[16];
            wsprintf(number, "%d", int(int16_t(id)));
            MSGDISPLAY1(number, int16_t(kNumberFormat), host, style, captionId, host, owner);
        }
        return IDOK;
    }
    if (!captionInst) captionInst = host;
    char caption[128] = "";
    // Caption identifiers are not mapped like result codes. If the caption cannot be loaded, no
    // box appears and the answer is IDOK.
    UINT cid = captionId ? UINT(uint16_t(captionId)) : kDefaultCaption;
    if (LoadString(captionInst, cid, caption, sizeof caption) <= 0) return IDOK;
    if (!owner) owner = GetActiveWindow();
    return int16_t(MessageBox(owner, text, caption, style));
}

extern "C" int16_t FAR PASCAL MSGDISPLAY1(LPCSTR insert, int16_t formatId, HINSTANCE formatInst,
                                          UINT style, int16_t captionId, HINSTANCE captionInst,
                                          HWND owner) {
    HINSTANCE host = HostInstance();
    if (!formatInst) formatInst = host;
    if (!insert) insert = "";
    char format[128] = "";
    if (LoadString(formatInst, TextId(formatId), format, sizeof format) <= 0) return IDOK;
    // Counts the whole format, its placeholder included: an insert of 100 with a format of 29
    // makes 129 and is refused. The user then sees the too-long notice instead, and the caller
    // gets IDOK.
    if (std::strlen(insert) + std::strlen(format) > 128) {
        MSGDISPLAY(int16_t(kTextTooLong), host, MB_OK, 0, host, 0);
        return IDOK;
    }
    // Room for all the platform's formatter writes, whatever the format holds.
    char text[1024];
    wsprintf(text, format, insert);
    if (!captionInst) captionInst = host;
    char caption[128] = "";
    UINT cid = captionId ? UINT(uint16_t(captionId)) : kDefaultCaption;
    if (LoadString(captionInst, cid, caption, sizeof caption) <= 0) return IDOK;
    if (!owner) owner = GetActiveWindow();
    return int16_t(MessageBox(owner, text, caption, style));
}
