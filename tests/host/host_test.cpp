#include <gtest/gtest.h>
#include <hostapp.h>
#include <hoststr.h>

#include <string>
#include <type_traits>

namespace {

std::string HostString(UINT id) {
    char buf[256];
    int n = LoadString(GetModuleHandle(nullptr), id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

const char* Addr(const void* p) { return static_cast<const char*>(p); }

} // namespace

// The widths the libraries rely on.
static_assert(std::is_same_v<decltype(THostData::wTempFileCount), uint16_t>);
static_assert(std::is_same_v<decltype(THostData::lRecordLimit), int32_t>);
static_assert(std::is_same_v<decltype(THostApp::pMacroErrors), TNSCollection*>);
static_assert(std::is_same_v<decltype(THostApp::pHostData), THostData*>);
static_assert(std::is_same_v<decltype(THostApp::lpCmdWords), LPSTR[10]>);
static_assert(std::is_same_v<decltype(TApplication::hInstance), HINSTANCE>);
static_assert(sizeof(HINSTANCE) == 2);

TEST(THostApp, FieldsLieInTheirOrderAfterTApplications) {
    THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    TApplication& base = app;
    EXPECT_LT(Addr(&base.MainWindow), Addr(&app.pMacroErrors));
    EXPECT_LT(Addr(&app.pMacroErrors), Addr(&app.pHostData));
    EXPECT_LT(Addr(&app.pHostData), Addr(&app.lpCmdWords[0]));
    EXPECT_EQ(app.pMacroErrors, nullptr);
    for (LPSTR word : app.lpCmdWords)
        EXPECT_EQ(word, nullptr);
    ASSERT_NE(app.pHostData, nullptr);
    uint16_t counter = app.pHostData->wTempFileCount; // packed: read by value
    int32_t limit = app.pHostData->lRecordLimit;
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(Addr(&app.pHostData->lRecordLimit) - Addr(app.pHostData), 2);
}

TEST(THostApp, IsTheTasksApplicationWithAnMdiMainWindow) {
    auto* app = new THostApp("Tabulon", GetModuleHandle(nullptr), 0, "/x", 1);
    EXPECT_EQ(GetApplicationObject(), app);
    EXPECT_EQ(app->Status, 0);
    auto* frame = dynamic_cast<THostWindow*>(app->MainWindow);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pPrinter, nullptr);
    ASSERT_NE(frame->ClientWnd, nullptr);
    EXPECT_EQ(frame->ClientWnd->Parent, frame);
    EXPECT_EQ(frame->GetFirstChild(), frame->ClientWnd);
    app->pMacroErrors = new TNSCollection(5, 5); // the host owns it once made
    delete app;
    EXPECT_EQ(GetApplicationObject(), nullptr);
}

TEST(THostApp, TheMainWindowIsAnMdiFrameWithItsClientAndMenu) {
    THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    auto* frame = static_cast<THostWindow*>(app.MainWindow);
    ASSERT_EQ(app.MakeWindow(frame), frame);
    HWND client = frame->ClientWnd->HWindow;
    ASSERT_TRUE(IsWindow(client));
    EXPECT_EQ(GetParent(client), frame->HWindow);
    HMENU menu = GetMenu(frame->HWindow);
    ASSERT_TRUE(menu);
    char text[16];
    GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Window");
    EXPECT_EQ(frame->ClientWnd->ClientAttr.hWindowMenu, GetSubMenu(menu, 1));

    // The File menu's Exit ends the main window.
    HWND h = frame->HWindow;
    SendMessage(h, WM_COMMAND, GetMenuItemID(GetSubMenu(menu, 0), 0), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(app.MainWindow, nullptr);
}

TEST(THostApp, RecordsWhatTheLibrariesAskOfIt) {
    THostApp app("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    auto* w = new TWindowsObject(nullptr);
    EXPECT_EQ(app.MakeWindow(w), w);
    delete w;
    EXPECT_EQ(app.ExecDialog(nullptr), IDCANCEL); // nothing to run
    app.nDialogAnswer = IDOK;
    EXPECT_EQ(app.ExecDialog(nullptr), IDOK);
    app.Error(EM_OUTOFMEMORY);
    app.bRefuseWindows = TRUE;
    EXPECT_EQ(app.MakeWindow(new TWindowsObject(nullptr)), nullptr);

    using K = THostApp::THostCall;
    ASSERT_EQ(app.calls.size(), 5u);
    EXPECT_EQ(app.calls[0].kind, K::MakeWindowCall);
    EXPECT_EQ(app.calls[0].object, w);
    EXPECT_EQ(app.calls[1].kind, K::ExecDialogCall);
    EXPECT_EQ(app.calls[3].kind, K::ErrorCall);
    EXPECT_EQ(app.calls[3].code, EM_OUTOFMEMORY);
    EXPECT_EQ(app.calls[4].kind, K::MakeWindowCall);
}

TEST(HostStrings, TheStringTableHoldsWhatTheLibrariesLoad) {
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_INTL, "intl"},
        {IDS_SDATE, "sDate"},
        {IDS_STIME, "sTime"},
        {IDS_SCURRENCY, "sCurrency"},
        {IDS_STHOUSAND, "sThousand"},
        {IDS_SDECIMAL, "sDecimal"},
        {IDS_REDWORD, "[red]"},
        {IDS_DEFAULTWORD, "default"},
        {IDS_DAYNAME, "Sunday"},
        {IDS_DAYNAME + 6, "Saturday"},
        {IDS_DAYABBR + 3, "Wed"},
        {IDS_MONTHNAME + 11, "December"},
        {IDS_MONTHABBR, "Jan"},
        {IDS_INIFILENAME, "TABHOST.INI"},
        {IDS_TEMPDEFAULT, "C:\\TEMP"},
        {IDS_PRINTPORTSEP, " on "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostString(c.id), c.text) << c.id;

    // Every identifier the libraries name has a text.
    const UINT ids[] = {IDS_TEMPSECTION,       IDS_TEMPKEY,         IDS_PRINTCAPTION,
                        IDS_PRINTNODRIVER,     IDS_PRINTDEVMODE,    IDS_PRINTOUTOFDISK,
                        IDS_PRINTOUTOFMEMORY,  IDS_PRINTABORTED,    IDS_PRINTERROR,
                        IDS_DOSERROR,          IDS_DOSPATHNOTFOUND, IDS_DOSTOOMANYFILES,
                        IDS_DOSACCESSDENIED,   IDS_DOSINVALIDDRIVE, IDS_DOSNOTREADY,
                        IDS_DOSGENERALFAILURE, IDS_NOMEMORY};
    for (UINT id : ids)
        EXPECT_FALSE(HostString(id).empty()) << id;
    for (UINT i = 0; i < 7; ++i)
        EXPECT_FALSE(HostString(IDS_DAYNAME + i).empty()) << i;
    for (UINT i = 0; i < 12; ++i) {
        EXPECT_FALSE(HostString(IDS_MONTHNAME + i).empty()) << i;
        EXPECT_EQ(HostString(IDS_MONTHABBR + i).size(), 3u) << i;
    }
    // Abbreviations fit the engine's 3 characters, names its 30.
    for (UINT i = 0; i < 7; ++i)
        EXPECT_EQ(HostString(IDS_DAYABBR + i).size(), 3u) << i;
}
