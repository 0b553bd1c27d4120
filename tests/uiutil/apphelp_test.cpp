// The host's small helpers: the command line and the private INI file, the
// default space, the main menu's commands, the OEM-conversion style, texts,
// file names and long strings on object streams.
#include <apphelp.h>
#include <gtest/gtest.h>
#include <hostapp.h>
#include <listbox.h>
#include <options.h>
#include <utilentry.h>
#include <win16test.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text the library hands over, freed as the host frees it.
struct FreeText {
    // The text comes from the library's pool, so the default delete[] would hand it to the wrong
    // allocator. A unique_ptr never calls its deleter for null, so a failed read needs no extra
    // test.
    void operator()(char* p) const { TLibraryPool::Free(p); }
};
using Text = std::unique_ptr<char[], FreeText>;

// Gives each test a fresh application object, whose slots receive the saved command-line words.
class Helpers : public testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
        // The path is static and outlives the application object, so it is cleared before and
        // after each test to keep one test's file from reaching the next.
        TOptionsFile::szIniFile[0] = 0;
    }
    void TearDown() override {
        app.reset();
        TOptionsFile::szIniFile[0] = 0;
    }
    // Copies the slots in order, writing an empty one as "(null)" so that all of them can be
    // compared as strings.
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        for (LPSTR s : app->lpCmdWords)
            w.push_back(s ? s : "(null)");
        return w;
    }
    std::unique_ptr<THostApp> app;
};

} // namespace

// Calls nothing first: the module object must already be there because loading the library created
// it.
TEST(UtilEntry, TheLinkedLibraryStarted) {
    ASSERT_NE(lpUtilModule, nullptr);
    EXPECT_STREQ(lpUtilModule->Name, "UTILS");
    EXPECT_EQ(lpUtilModule->hInstance, GetModuleHandle("KJ_UTIL"));
    EXPECT_EQ(lpUtilModule->Status, 0);
}

TEST_F(Helpers, CommandLineFixesTheIniFileAndSavesTheOtherWords) {
    // Spaces and tabs both separate words, and each word is put in upper case. The one holding
    // ".INI" becomes the path and takes no slot, so /X lands in slot 0 and ABC in slot 1.
    PARSEANDSAVECOMMANDLINE("report.ini /x\tabc");
    EXPECT_STREQ(TOptionsFile::szIniFile, "REPORT.INI");
    std::vector<std::string> w = Words();
    EXPECT_EQ(w[0], "/X");
    EXPECT_EQ(w[1], "ABC");
    EXPECT_EQ(w[2], "(null)");

    // The new object is built before the old one is destroyed, so two exist for a moment. Its
    // slots start empty, but the static INI path is carried over.
    app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    PARSEANDSAVECOMMANDLINE("A.INI  B.ini");
    // The last INI word wins, and the two spaces between the words do not produce an empty one.
    EXPECT_STREQ(TOptionsFile::szIniFile, "B.INI");
    EXPECT_EQ(Words()[0], "(null)");

    app = std::make_unique<THostApp>("Tabulon", GetModuleHandle(nullptr), 0, "", 1);
    PARSEANDSAVECOMMANDLINE("1 2 3 4 5 6 7 8 9 10 11 12");
    w = Words();
    EXPECT_EQ(w[0], "1");
    // Slots count from 0, so the tenth word is in slot 9.
    EXPECT_EQ(w[9], "10");
    // A word holding ".INI" that would not fit leaves the path as it was.
    std::strcpy(TOptionsFile::szIniFile, "KEPT.INI");
    // Ninety letters and the extension make 94 characters. The temporary string lives until the
    // call returns.
    PARSEANDSAVECOMMANDLINE((std::string(90, 'X') + ".INI").c_str());
    EXPECT_STREQ(TOptionsFile::szIniFile, "KEPT.INI");
}

TEST_F(Helpers, AWordThatCannotBeSavedLeavesItsSlotEmpty) {
    // The second allocation from here fails, which is the copy of "two". The INI word goes into a
    // fixed buffer and "three" still gets its copy, in slot 2 and not moved down.
    win16test::FailAllocation(2);
    PARSEANDSAVECOMMANDLINE("one two report.ini three");
    EXPECT_EQ(win16test::InjectedFailures(), 1);
    std::vector<std::string> w = Words();
    EXPECT_EQ(w[0], "ONE");
    EXPECT_EQ(w[1], "(null)"); // used up all the same
    EXPECT_EQ(w[2], "THREE");
    EXPECT_EQ(w[3], "(null)");
    EXPECT_STREQ(TOptionsFile::szIniFile, "REPORT.INI");
}

// Without an INI word the path is the host's INI file in the Windows
// directory.
TEST_F(Helpers, CommandLineWithoutIniWord) {
    PARSEANDSAVECOMMANDLINE("");
    EXPECT_EQ(std::string(TOptionsFile::szIniFile), win16test::WindowsDir() + "\\TABHOST.INI");
    // An empty command line saves no word, not even an empty one.
    EXPECT_EQ(Words()[0], "(null)");
}

TEST(TextHelpers, TrimsTestsAndFileNames) {
    // One input and its result from each of the three trimmers. RTTRIM removes only spaces, so it
    // stops at the tab in "ab \t "; RTTRIMWHITESPACE takes the tab too. The last field is a yes or
    // no, not a count: three spaces removed still give 1.
    struct Trim {
        const char* in;
        const char* rt;
        const char* lt;
        const char* rtws;
        int16_t removed;
    } trims[] = {
        {"ab \t ", "ab \t", "ab \t ", "ab", 1},
        {"  x  ", "  x", "x  ", "  x", 1},
        {"", "", "", "", 0},
        {"   ", "", "", "", 1},
        {"plain", "plain", "plain", "plain", 0},
    };
    for (const Trim& t : trims) {
        // The functions change their argument in place, so each gets its own copy. The longest
        // sample, five characters, fits easily.
        char a[16], b[16], c[16];
        std::strcpy(a, t.in);
        std::strcpy(b, t.in);
        std::strcpy(c, t.in);
        RTTRIM(a);
        LTTRIM(b);
        EXPECT_EQ(RTTRIMWHITESPACE(c), t.removed) << '"' << t.in << '"';
        EXPECT_STREQ(a, t.rt);
        EXPECT_STREQ(b, t.lt);
        EXPECT_STREQ(c, t.rtws);
    }
    EXPECT_EQ(RTTRIMWHITESPACE(nullptr), 0);

    for (const char* blank : {"\t \r\n", "", "\v\f"})
        EXPECT_EQ(ISSTRINGBLANK(blank), 1) << '"' << blank << '"';
    EXPECT_EQ(ISSTRINGBLANK(nullptr), 1);
    // Character 0xA0 counts as text here, although the usual white-space characters above count as
    // blank.
    EXPECT_EQ(ISSTRINGBLANK(" \xA0 "), 0);
    EXPECT_EQ(ISSTRINGBLANK(" x"), 0);

    for (const char* yes : {"12.5", " 12.5", "1e3", "-0"})
        EXPECT_EQ(ISSTRINGNUMERIC(yes), 1) << yes;
    // Leading blanks are accepted but trailing ones are not, and the number must use up the whole
    // string, so "12x" fails.
    for (const char* no : {"12.5 ", "", "x", "12x", static_cast<const char*>(nullptr)})
        EXPECT_EQ(ISSTRINGNUMERIC(no), 0) << (no ? no : "null");

    // The name begins after the last backslash or, without one, after the drive's colon. The
    // extension begins at the first dot of the name, so NAME.TAR.GZ gives .TAR.GZ, and the dot in
    // the folder D.X is not taken for one.
    struct Path {
        const char* path;
        const char* name;
        const char* ext;
    } paths[] = {
        {"C:\\DIR\\FILE.TXT", "FILE.TXT", ".TXT"},
        {"A:FILE", "FILE", ""},
        {"FILE", "FILE", ""},
        {"C:\\D.X\\NAME.TAR.GZ", "NAME.TAR.GZ", ".TAR.GZ"},
        {"C:\\D.X\\NAME", "NAME", ""},
        {"C:\\DIR\\", "", ""},
    };
    for (const Path& p : paths) {
        char buf[32];
        std::strcpy(buf, p.path);
        EXPECT_STREQ(GETFILENAME(buf), p.name) << p.path;
        EXPECT_STREQ(GETEXTENSION(buf), p.ext) << p.path;
    }
    EXPECT_EQ(HASWILDCARDS("*.TXT"), 1);
    EXPECT_EQ(HASWILDCARDS("A?"), 1);
    EXPECT_EQ(HASWILDCARDS("A.TXT"), 0);
    // Eight bytes leave room for the added backslash and the final zero, since the function writes
    // into the caller's buffer.
    char dir[8] = "C:\\D";
    ADDTRAILINGBACKSLASH(dir);
    EXPECT_STREQ(dir, "C:\\D\\");
    // A path that already ends in a backslash stays as it is.
    ADDTRAILINGBACKSLASH(dir);
    EXPECT_STREQ(dir, "C:\\D\\");
}

TEST(StreamHelpers, LongStrings) {
    // More than 255 characters, so the length needs both of its bytes.
    std::string text(300, 'q');
    std::stringbuf sb(std::ios::out);
    opstream os(&sb);
    WRITEBIGSTRING(os, text.c_str());
    WRITEBIGSTRING(os, "");
    std::string bytes = sb.str();
    // Each text is a two-byte length and its characters without a closing zero: 2 + 300 for the
    // first and 2 for the empty one. The length 300 is 0x012C, stored low byte first as 2C 01.
    ASSERT_EQ(bytes.size(), 2u + 300u + 2u);
    EXPECT_EQ(uint8_t(bytes[0]), 0x2C);
    EXPECT_EQ(uint8_t(bytes[1]), 0x01);
    EXPECT_EQ(bytes.substr(2, 300), text);

    std::stringbuf in(bytes, std::ios::in);
    ipstream is(&in);
    // The two are initialized from left to right, so a takes the long text and b the empty one
    // that follows it.
    Text a(READBIGSTRING(is)), b(READBIGSTRING(is));
    EXPECT_EQ(std::string(a.get()), text);
    EXPECT_STREQ(b.get(), "");
    EXPECT_TRUE(is.good());

    // A stream that ends early gives zeros for what it did not deliver and
    // is left in error; a stream in error gives the empty text.
    std::stringbuf cut(bytes.substr(0, 12), std::ios::in);
    // Twelve bytes hold the length, which still promises 300, and ten characters, hence the limit
    // of 10 below.
    ipstream broken(&cut);
    Text c(READBIGSTRING(broken));
    ASSERT_NE(c, nullptr);
    EXPECT_LE(std::strlen(c.get()), 10u);
    EXPECT_FALSE(broken.good());
    // The stream is already in error, so this read gives an empty text of its own, which must be
    // freed like the others, and not null.
    Text d(READBIGSTRING(broken));
    EXPECT_STREQ(d.get(), "");

    // No memory for the text: none.
    std::stringbuf again(bytes, std::ios::in);
    ipstream short_(&again);
    // Only the failed allocation gives null; callers can tell it from a damaged stream, which
    // gives a text.
    win16test::FailAllocation(1);
    EXPECT_EQ(Text(READBIGSTRING(short_)), nullptr);
    EXPECT_EQ(win16test::InjectedFailures(), 1);

    SetStreamError(-7);
    EXPECT_EQ(GetStreamError(), -7);
    // The value is kept outside the stream and would last beyond this test.
    SetStreamError(0);
}

TEST_F(Helpers, MainMenuCommandsFillAListBox) {
    ASSERT_TRUE(app->MainWindow->Create());
    HMENU file = CreatePopupMenu();
    // The listed name loses the ampersand, the dots and everything from the \b on, so this item
    // becomes "File|Open".
    AppendMenu(file, MF_STRING, 101, "&Open...\bCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    HMENU recent = CreatePopupMenu();
    AppendMenu(recent, MF_STRING, 150, "One");
    // A popup has no command of its own, so its entry below carries 0xFFFF, and its item "One" is
    // not listed.
    AppendMenu(file, MF_POPUP, recent, "&Recent");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 201, "Cu&t");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, edit, "&Edit");
    HMENU old = GetMenu(app->MainWindow->HWindow);
    SetMenu(app->MainWindow->HWindow, bar);
    // SetMenu does not destroy the menu it replaces. The new bar is attached to the window and
    // goes with it.
    if (old) DestroyMenu(old);

    TListBox lb(app->MainWindow, 300, 0, 0, 200, 200);
    ASSERT_TRUE(lb.Create());
    // The result is not the number of lines: three entries are expected below.
    EXPECT_EQ(FillListBoxWithMenuItems(&lb), 2);
    std::vector<std::pair<std::string, DWORD>> got;
    int n = int(SendMessage(lb.HWindow, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[100] = {};
        SendMessage(lb.HWindow, LB_GETTEXT, WPARAM(i), LPARAM(text));
        got.emplace_back(text, DWORD(SendMessage(lb.HWindow, LB_GETITEMDATA, WPARAM(i), 0)));
    }
    // The list box sorts; a popup inside a popup is listed like a command.
    std::vector<std::pair<std::string, DWORD>> want = {
        {"Edit|Cut", 201}, {"File|Open", 101}, {"File|Recent", 0xFFFF}};
    EXPECT_EQ(got, want);
}

TEST_F(Helpers, OemConvertStyle) {
    ASSERT_TRUE(app->MainWindow->Create());
    HWND parent = app->MainWindow->HWindow;
    // For a child window the menu argument carries the control's id, here 7, by which the function
    // finds it.
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 50, 20, parent, HMENU(7),
                             GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(edit, 0);
    DWORD before = DWORD(GetWindowLong(edit, GWL_STYLE));
    // The return value is the style from before the change, not the new one.
    EXPECT_EQ(SETOEMCONVERTSTYLE(parent, 7, 1), before);
    EXPECT_EQ(DWORD(GetWindowLong(edit, GWL_STYLE)), before | ES_OEMCONVERT);
    // A zero last argument clears the bit again and leaves the other style bits alone.
    SETOEMCONVERTSTYLE(parent, 7, 0);
    EXPECT_EQ(DWORD(GetWindowLong(edit, GWL_STYLE)), before);
}

// The options in the private INI file choose the new document's space.
TEST_F(Helpers, DefaultSpaceFromTheOptions) {
    // One hundred units to the inch, so the world of 850 by 1100 set below is 8.5 by 11 inches.
    TGraphSpace current(uInches, 100);
    TMathRect world(0, 0, 850, 1100);
    current.SetWorldRect(&world);

    TGraphSpace* made = nullptr;
    int16_t flag = -1;
    // No INI file: inches in 300ths.
    std::strcpy(TOptionsFile::szIniFile, (win16test::WindowsDir() + "/NONE.INI").c_str());
    EXPECT_EQ(GETDEFAULTSPACE(&current, &made, &flag), 0);
    std::unique_ptr<TGraphSpace> space(made);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->units, uInches);
    EXPECT_EQ(space->n, 300);
    EXPECT_EQ(flag, 1);
    ASSERT_NE(space->world, nullptr);
    // The size on paper is kept while the units change: 850 * 300 / 100 is 2550, and 1100 becomes
    // 3300.
    EXPECT_EQ(space->world->Width(), 2550); // 8.5 inches
    EXPECT_EQ(space->world->Height(), 3300);

    std::strcpy(TOptionsFile::szIniFile, (win16test::WindowsDir() + "/TABHOST.INI").c_str());
    // The returned flag is 1 only where the option flag is set and the new space differs from the
    // current one. Units 0 with 100 parts match the current space, so the flag is 0 although the
    // option asks for 1.
    struct Case {
        int16_t units, n, optionFlag;
        TUnits want;
        int16_t flag;
    } cases[] = {
        {1, 10, 1, uCentimeters, 1},
        {0, 100, 1, uInches, 0}, // the same as the current space
        {0, 200, 0, uInches, 0},
        {2, 300, 1, uNone, 0}, // no space
    };
    for (const Case& c : cases) {
        TOptionsFile options;
        options.nUnits = c.units;
        options.nSubdivisions = c.n;
        // The number is stored a second time as text; the remainder keeps it to four digits at
        // most.
        std::snprintf(options.szSubdivisions, sizeof options.szSubdivisions, "%d",
                      int(c.n % 10000));
        options.nOptionFlag = c.optionFlag;
        // Save writes to the path in szIniFile, which the next call reads, so the path has to be
        // set before the loop.
        ASSERT_EQ(options.Save(), 0);
        // A false pointer, so that null in the last case must come from the call. The earlier
        // space is still held by the unique_ptr.
        made = reinterpret_cast<TGraphSpace*>(1);
        EXPECT_EQ(GETDEFAULTSPACE(&current, &made, &flag), 0);
        // Takes over the new space and deletes the one from the round before; null simply empties
        // it.
        space.reset(made);
        EXPECT_EQ(flag, c.flag) << c.units << " " << c.n;
        if (c.want == uNone) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->units, c.want);
        EXPECT_EQ(made->n, c.n);
    }
}
