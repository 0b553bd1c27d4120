// The format-string store in the private INI file (read back by Python's
// configparser), the list loaders, the dialog helpers and the font lists.
#include <apphelp.h>
#include <combobox.h>
#include <edit.h>
#include <fmtstore.h>
#include <fontlist.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <options.h>
#include <win16test.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Categories as the store's methods take them. 9 has no format list, so calls with it end in a
// message.
enum { kNumbers = 0, kDates = 1, kTimes = 2, kMissing = 9 };
// The section name is also the start of each key in it: the count is under "User Number
// FormatsCount" and the first entry under "User Number Formats_1".
const char* const kUser = "User Number Formats";
const char* const kStd = "Number Formats";

// Reads the list back through the control, in display order. The buffer is emptied for each item,
// so a failed read shows up as an empty string and not as a repeat of the one before.
std::vector<std::string> Items(TListBox& lb) {
    std::vector<std::string> out;
    int n = lb.GetCount();
    for (int i = 0; i < n; ++i) {
        char buf[300] = "";
        lb.GetString(buf, int16_t(i));
        out.push_back(buf);
    }
    return out;
}

// Works on a bare window handle with messages, because the font functions are given a handle and
// not a combo box object.
std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> out;
    int n = int(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[100] = "";
        SendMessage(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(buf));
        out.push_back(buf);
    }
    return out;
}

std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : win16test::MessageBoxes())
        out.push_back(b.text);
    return out;
}

// Returns what the command printed on standard output. Its exit status is not looked at, so a
// failing script shows up as text that differs from the expected one. Lines longer than the buffer
// arrive in pieces and are joined again.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "(no python)";
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

class Formats : public testing::Test {
protected:
    // The order matters: the main window needs the application, the list needs the main window's
    // handle as its parent, and the INI file name must be set before the store reads or writes.
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        ASSERT_TRUE(app->MainWindow->Create());
        PARSEANDSAVECOMMANDLINE(""); // the host's INI file in the Windows directory
        list = std::make_unique<TListBox>(app->MainWindow, 300, 0, 0, 200, 200);
        // The style is read when the control is created, so the sort bit has to be cleared before
        // Create.
        list->Attr.Style &= ~DWORD(LBS_SORT); // lists keep the order they are given
        ASSERT_TRUE(list->Create());
        store = std::make_unique<TFormattingStrings>();
    }
    // Objects go in the reverse order of their making. The INI file name is static and would
    // outlive the fixture, so it is cleared for the next test.
    void TearDown() override {
        store.reset();
        list.reset();
        app.reset();
        TOptionsFile::szIniFile[0] = 0;
    }
    // Gives the file as it is on disk, for checks that nothing at all was written. Value goes
    // through the profile functions instead.
    std::string Ini() const { return win16test::ReadFile("TABHOST.INI"); }
    void WriteIni(const std::string& text) { win16test::WriteFile("TABHOST.INI", text); }
    // The default "(none)" tells a key that is absent from one whose value is empty.
    std::string Value(const char* section, const std::string& key) {
        char buf[200] = "";
        GetPrivateProfileString(section, key.c_str(), "(none)", buf, sizeof buf,
                                TOptionsFile::szIniFile);
        return buf;
    }
    std::unique_ptr<THostApp> app;
    std::unique_ptr<TListBox> list;
    std::unique_ptr<TFormattingStrings> store;
};

} // namespace

// ---- the store ----

TEST_F(Formats, AddWritesTheEntryAndCountOnceAndPythonReadsThem) {
    EXPECT_EQ(store->hInstance, app->hInstance);
    store->Add(kNumbers, "0.000");
    store->Add(kNumbers, "0.000");   // there already
    store->Add(kNumbers, "#,##0");   // a standard format (from the list resource)
    store->Add(kNumbers, "\"abc\""); // quoted: a tilde keeps the opening quote
    store->Add(kNumbers, "\"");      // one quote encloses nothing
    store->Add(kNumbers, std::string(81, '9').c_str()); // longer than an entry
    // Six calls leave three entries: the repeat, the standard format and the text of 81 characters
    // are passed over, without a message.
    EXPECT_EQ(Value(kUser, "User Number FormatsCount"), "3");
    EXPECT_EQ(Value(kUser, "User Number Formats_1"), "0.000");
    // Profile reads drop a pair of quotes that encloses a whole value, so "abc" stored as it
    // stands would come back without them. With a tilde in place of the first quote the pair is
    // broken and the text survives.
    EXPECT_EQ(Value(kUser, "User Number Formats_2"), "~abc\"");
    EXPECT_EQ(Value(kUser, "User Number Formats_3"), "\"");
    EXPECT_EQ(Value(kUser, "User Number Formats_4"), "(none)");
    EXPECT_TRUE(win16test::MessageBoxes().empty());

    std::string path = win16test::WindowsDir() + "/TABHOST.INI";
    // Checked first because Python's parser passes over a file it cannot find, which would then
    // look like a missing section.
    ASSERT_TRUE(std::filesystem::exists(path));
    // Interpolation is off, since a percent sign is ordinary text in a number format. The path is
    // added last and becomes the script's first argument.
    std::string got = RunCommand("/usr/bin/python3 -c 'import configparser,sys\n"
                                 "c=configparser.ConfigParser(interpolation=None)\n"
                                 "c.read(sys.argv[1])\n"
                                 "s=c[\"User Number Formats\"]\n"
                                 "print(s[\"User Number FormatsCount\"])\n"
                                 "for i in range(1,4): print(s[\"User Number Formats_%d\" % i])' " +
                                 path);
    // An independent reader sees the raw values, with the tilde still in place. Only the store's
    // own loading turns it back into a quote, as the list below shows.
    EXPECT_EQ(got, "3\n0.000\n~abc\"\n\"\n");

    store->LoadUserFormats(kNumbers, list.get());
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"0.000", "\"abc\"", "\""}));
    int16_t entry = 0;
    // The search compares decoded texts, so the caller passes the quoted form and not the stored
    // one. The entry number counts from 1, like the keys.
    EXPECT_EQ(store->ScanForUserFormat(kNumbers, "\"abc\"", &entry), 1);
    EXPECT_EQ(entry, 2);
}

TEST_F(Formats, StandardFormatsFromTheIniFileOrTheListResource) {
    struct Case {
        const char* ini;
        std::vector<std::string> listed;
    } cases[] = {
        // No count key: the "STRLIST" resource, up to its empty string.
        {"", {"0", "0.00", "#,##0", "#,##0.00", "0%"}},
        {"[Number Formats]\nNumber FormatsCount=0\n", {}},
        {"[Number Formats]\nNumber FormatsCount=3\nNumber Formats_1=0.0\n"
         "Number Formats_3=~x\"\n",
         {"0.0", "\"x\""}}, // an empty entry is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        list->ClearList();
        // An item already present shows which way the list was filled: loading from the resource
        // empties the list first, loading from the INI file appends to it.
        list->AddString("kept");
        store->LoadStandardFormats(kNumbers, list.get());
        std::vector<std::string> want = c.listed;
        // The empty INI text is the case without a count key. A count of 0 is still a count, so
        // the second case loads nothing and "kept" stays alone.
        if (std::string(c.ini).size()) want.insert(want.begin(), "kept"); // appended
        EXPECT_EQ(Items(*list), want);
    }
    // The standard ones first, then the user's.
    WriteIni("[User Number Formats]\nUser Number FormatsCount=1\nUser Number Formats_1=0.0000\n");
    list->AddString("gone");
    store->LoadListBox(kNumbers, list.get());
    // "gone" has disappeared because the standard formats came from the resource, which empties
    // the list. The user's format is then appended, so the order of the two loads matters.
    EXPECT_EQ(Items(*list),
              (std::vector<std::string>{"0", "0.00", "#,##0", "#,##0.00", "0%", "0.0000"}));
    EXPECT_EQ(store->ScanForStandardFormat(kNumbers, "0%"), 1);
    EXPECT_EQ(store->ScanForStandardFormat(kNumbers, "0.0000"), 0);
    // This looks through both groups: "0.0000" is only among the user's formats, as the failed
    // standard search just above shows.
    EXPECT_EQ(store->DoesFormatExist(kNumbers, "0.0000"), 1);
    EXPECT_EQ(store->DoesFormatExist(kNumbers, "0.00000"), 0);
    EXPECT_EQ(store->DoesFormatExist(kNumbers, "0.0000 "), 0); // exact, case and all
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

TEST_F(Formats, DeleteMovesTheLaterEntriesDown) {
    WriteIni("[User Number Formats]\nUser Number FormatsCount=4\n"
             "User Number Formats_1=a\nUser Number Formats_2=b\n"
             "User Number Formats_3=~c\"\nUser Number Formats_4=d\n");
    EXPECT_EQ(store->Delete(kNumbers, "B"), 0); // case counts
    // Removing entry 2 of 4 moves 3 to 2 and 4 to 3, then drops key 4 and writes a count of 3. A
    // leftover key 4 would be outside the count.
    EXPECT_EQ(store->Delete(kNumbers, "b"), 1);
    EXPECT_EQ(Value(kUser, "User Number FormatsCount"), "3");
    EXPECT_EQ(Value(kUser, "User Number Formats_2"), "~c\""); // moved as stored
    EXPECT_EQ(Value(kUser, "User Number Formats_3"), "d");
    EXPECT_EQ(Value(kUser, "User Number Formats_4"), "(none)");
    // The 9 shows that a failed search sets the entry to -1 and does not leave the caller's old
    // number.
    int16_t entry = 9;
    EXPECT_EQ(store->ScanForUserFormat(kNumbers, "b", &entry), 0);
    EXPECT_EQ(entry, -1);
    // Nothing lies behind the last entry, so only its key goes and the count falls from 3 to 2.
    EXPECT_EQ(store->Delete(kNumbers, "d"), 1); // the last one
    EXPECT_EQ(Value(kUser, "User Number FormatsCount"), "2");
    EXPECT_EQ(Value(kUser, "User Number Formats_3"), "(none)");
}

TEST_F(Formats, MissingSectionsAndListsAreToldAndChangeNothing) {
    WriteIni("[x]\ny=1\n");
    // One category just outside the known ones, one far above and one negative: all must be
    // refused alike.
    for (int16_t category : {int16_t(kMissing), int16_t(30000), int16_t(-5401)}) {
        SCOPED_TRACE(category);
        win16test::ClearMessageBoxes();
        int16_t entry = 5;
        EXPECT_EQ(store->ScanForUserFormat(category, "0", &entry), 0);
        EXPECT_EQ(entry, -1);
        EXPECT_EQ(store->ScanForStandardFormat(category, "0"), 0);
        EXPECT_EQ(store->Delete(category, "0"), 0);
        store->Add(category, "0");
        list->ClearList();
        store->LoadUserFormats(category, list.get());
        EXPECT_EQ(list->GetCount(), 0);
        const std::string told = "The format list is missing from the program's resources.";
        for (const std::string& b : Boxes())
            EXPECT_EQ(b, told);
        // The loop above would pass with no messages at all, so their number is checked as well.
        EXPECT_GE(Boxes().size(), 4u);
    }
    // The raw file is compared because Add returns nothing here: a new section or a count of 0
    // would show.
    EXPECT_EQ(Ini(), "[x]\ny=1\n");
    // Times have a section but no list resource.
    win16test::ClearMessageBoxes();
    EXPECT_EQ(store->ScanForStandardFormat(kTimes, "hh:mm"), 0);
    // The wording differs from the one above: here the category is known and only its list
    // resource is absent.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A list is missing from the program's resources."});
    // An entry written longer than 80 characters reads back at 80.
    WriteIni("[User Date Formats]\nUser Date FormatsCount=1\nUser Date Formats_1=" +
             std::string(100, 'd') + "\n");
    list->ClearList();
    store->LoadUserFormats(kDates, list.get());
    EXPECT_EQ(Items(*list), std::vector<std::string>{std::string(80, 'd')});
}

// ---- list loaders ----

TEST_F(Formats, ListResourcesFillListBoxes) {
    // The old item shows that a successful load replaces the contents.
    list->AddString("old");
    // This loader answers 1 for success and 0 for failure. The string loaders in the next tests
    // answer the other way round, so their results must not be mixed up.
    EXPECT_EQ(LOADLISTBOXFROMRC(7400, list.get(), 0), 1);
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Alpha", "Beta"}));
    // A list that runs to the end of its resource stops there.
    EXPECT_EQ(LOADLISTBOXFROMRC(7401, list.get(), app->hInstance), 1);
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Gamma", "Delta"}));
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    EXPECT_EQ(LOADLISTBOXFROMRC(7402, list.get(), 0), 0);
    // The earlier items survive, so the resource has to be found before the list is emptied.
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Gamma", "Delta"}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A list is missing from the program's resources."});
}

TEST_F(Formats, StringRangesCarryTheirIdentifiers) {
    TComboBox combo(app->MainWindow, 301, 0, 0, 100, 100, CBS_DROPDOWNLIST, 80);
    combo.Attr.Style &= ~DWORD(CBS_SORT);
    ASSERT_TRUE(combo.Create());
    // The combo box class derives from the list box class, so one loader serves both. Each control
    // needs its own messages underneath, which is why both are tried.
    for (TListBox* box : {list.get(), static_cast<TListBox*>(&combo)}) {
        win16test::ClearMessageBoxes();
        box->ClearList();
        box->AddString("first");
        // The two controls use different message numbers for the same query, so the right one is
        // chosen by object.
        UINT dataMsg = box == list.get() ? LB_GETITEMDATA : CB_GETITEMDATA;
        // This variant does not empty the list: "first" stays at index 0 and the strings 7101 and
        // 7102 follow at 1 and 2, which makes three.
        EXPECT_EQ(NCLOADLISTBOXSTRINGSFROMRC(7101, 7102, box, 0), 0);
        EXPECT_EQ(box->GetCount(), 3);
        EXPECT_EQ(SendMessage(box->HWindow, dataMsg, 1, 0), 7101);
        EXPECT_EQ(SendMessage(box->HWindow, dataMsg, 2, 0), 7102);
        // 7104 is missing: told, and the ones before it stay.
        EXPECT_EQ(LOADLISTBOXSTRINGSFROMRC(7102, 7106, box, 0), 1);
        // The list was emptied, then 7102 and 7103 went in before the gap. There is a single
        // message although the range runs on to 7106, so loading stops at the first missing
        // string.
        EXPECT_EQ(box->GetCount(), 2);
        EXPECT_EQ(SendMessage(box->HWindow, dataMsg, 1, 0), 7103);
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{"A list is missing from the program's resources."});
    }
}

TEST_F(Formats, StringTableListsEndAtTheStopText) {
    list->AddString("old");
    EXPECT_EQ(LOADLISTBOXSTRINGTABLEFROMRC(list.get(), 7200, "..END..", 0), 0);
    // The stop text ends the list and is not added to it.
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"Bold", "Plain"}));
    // A marker that is not blank gives the item a string identifier as its data; a blank one
    // leaves 0, so 0 can be read as "none".
    EXPECT_EQ(list->GetItemData(0), 7201u); // marker "X"
    EXPECT_EQ(list->GetItemData(1), 0u);    // a blank marker
    EXPECT_TRUE(win16test::MessageBoxes().empty());
    // A missing marker before the stop text: told, the items so far kept.
    EXPECT_EQ(LOADLISTBOXSTRINGTABLEFROMRC(list.get(), 7300, "..END..", 0), 1);
    EXPECT_EQ(Items(*list), std::vector<std::string>{"Item"});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A list is missing from the program's resources."});
    // Identifiers have 16 bits, and 65534 leaves just one above it. With no stop text in reach the
    // loader has to give up with 1.
    EXPECT_EQ(LOADLISTBOXSTRINGTABLEFROMRC(list.get(), 65534, "..END..", 0), 1);
}

TEST_F(Formats, TextsAndButtonsOfDialogs) {
    TStatic label(app->MainWindow, 310, "", 0, 0, 100, 20, 80);
    ASSERT_TRUE(label.Create());
    // 0 means the text was set, 1 that the string is missing and the user was told.
    EXPECT_EQ(SETTEXTFROMRESOURCE(&label, 7102, 0), 0);
    char text[100] = "";
    label.GetText(text, sizeof text);
    EXPECT_STREQ(text, "Three");
    EXPECT_EQ(SETTEXTFROMRESOURCE(&label, 7199, 0), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"A text of this window is missing."});

    HWND parent = app->MainWindow->HWindow;
    // For a child window the menu argument carries the control's identifier, which the range
    // search below relies on.
    for (int id = 401; id <= 404; ++id)
        CreateWindow("BUTTON", "", WS_CHILD | BS_RADIOBUTTON, 0, 0, 20, 20, parent, HMENU(id),
                     GetModuleHandle(nullptr), nullptr);
    // With no button checked the first identifier comes back, so 401 alone does not prove that 401
    // is checked.
    EXPECT_EQ(WHICHRBUTTONISSELECTED(parent, 401, 404), 401u);
    CheckDlgButton(parent, 403, 1);
    EXPECT_EQ(WHICHRBUTTONISSELECTED(parent, 401, 404), 403u);
    // Button 403 is still checked but lies outside the range 401 to 402, so the answer is again
    // the first.
    EXPECT_EQ(WHICHRBUTTONISSELECTED(parent, 401, 402), 401u);

    TEdit edit(app->MainWindow, 320, "Total sales", 0, 0, 100, 20, 80, FALSE);
    ASSERT_TRUE(edit.Create());
    SELECTEDIT(&edit);
    EXPECT_EQ(GetFocus(), edit.HWindow);
    // The result packs the start into the low word and the end into the high word. "Total sales"
    // has 11 characters, so 0 and 11 mean all of it is selected.
    DWORD sel = DWORD(SendMessage(edit.HWindow, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 11);
}

// ---- fonts ----

TEST_F(Formats, FaceListsFollowTheFontMode) {
    // The font functions may ask for the default printer, which is looked up here, so these
    // entries must exist before the first call.
    win16test::WriteFile("WIN.INI", "[windows]\ndevice=Laser,KJLASER,LPT1:\n"
                                    "[devices]\nLaser=KJLASER,LPT1:\n");
    // The sort style is left on, unlike in the string range test, and the expected names are in
    // alphabetical order.
    TComboBox combo(app->MainWindow, 301, 0, 0, 150, 100, CBS_DROPDOWNLIST, 80);
    ASSERT_TRUE(combo.Create());
    const std::vector<std::string> trueType = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
    std::vector<std::string> withSystem = trueType;
    withSystem.push_back("System");
    // Mode 3 leaves out the raster face "System", and 7 lists nothing. Mode 1 with a failing
    // printer also lists nothing, so it does not fall back on the screen.
    struct Case {
        int mode;
        std::vector<std::string> faces;
        bool printerFails;
    } cases[] = {
        {0, withSystem, false}, {1, withSystem, false}, {2, withSystem, false},
        {3, trueType, false},   {1, {}, true},          {7, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteIni("[Options]\nFontEnumMode=" + std::to_string(c.mode) + "\n");
        // Shows that the list is emptied in each mode, even where no face is found afterwards.
        SendMessage(combo.HWindow, CB_ADDSTRING, 0, LPARAM("old"));
        if (c.printerFails) win16test::FailNextDC();
        // Counted before the call and compared after it: device contexts and fonts must be given
        // back, also when the printer context fails.
        int dcs = win16test::OpenDCs(), objects = win16test::GdiObjectCount();
        ENUMALLFACES(combo.HWindow);
        EXPECT_EQ(ComboItems(combo.HWindow), c.faces); // each name once
        EXPECT_EQ(win16test::OpenDCs(), dcs);
        EXPECT_EQ(win16test::GdiObjectCount(), objects);
    }
}

TEST_F(Formats, SizesOfScalableAndRasterFaces) {
    win16test::WriteFile("WIN.INI", "[windows]\ndevice=Laser,KJLASER,LPT1:\n"
                                    "[devices]\nLaser=KJLASER,LPT1:\n");
    TComboBox combo(app->MainWindow, 301, 0, 0, 150, 100, CBS_DROPDOWNLIST, 80);
    ASSERT_TRUE(combo.Create());
    std::vector<std::string> scalable;
    for (int p = 8; p <= 72; ++p) {
        char t[8];
        // Padding to two places lets a text sort agree with the numbers: " 8" comes before "10",
        // while "8" would come after "72".
        std::snprintf(t, sizeof t, "%2d", p);
        scalable.push_back(t);
    }
    for (int mode : {0, 2, 3}) {
        SCOPED_TRACE(mode);
        WriteIni("[Options]\nFontEnumMode=" + std::to_string(mode) + "\n");
        ENUMALLSIZES("DejaVu Sans", combo.HWindow);
        EXPECT_EQ(ComboItems(combo.HWindow), scalable); // once, printer and screen alike
    }
    // The raster system font: one size, its height less its leading in points.
    WriteIni("[Options]\nFontEnumMode=0\n");
    ENUMALLSIZES("System", combo.HWindow);
    EXPECT_EQ(ComboItems(combo.HWindow), std::vector<std::string>{"10"});
    // An unknown face still empties the list, so the "10" from the call before must be gone.
    ENUMALLSIZES("No Such Face", combo.HWindow);
    EXPECT_TRUE(ComboItems(combo.HWindow).empty());
}
