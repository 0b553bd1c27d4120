// The options file on real INI files, checked against Python's configparser
// where a file is written or read by someone else.
#include <failloop.h>
#include <gtest/gtest.h>
#include <require.h>

#include <applicat.h>
#include <color.h>
#include <options.h>
#include <space.h>
#include <tools.h>
#include <win16test.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test seeds or omits one INI file in the Windows directory, drives a TOptionsFile record or
// its static readers over it, and compares the fields, the return codes or the file text. The link
// between them is the static TOptionsFile::szIniFile: the fixture copies this bare name into it
// before a test and empties it afterwards, because the static outlives the record. What a Save
// method wrote is read back through configparser or through a second, fresh record, so that values
// still sitting in the first one cannot hide a failed write.
const char kIni[] = "TABHOST.INI";

// The script goes into a file beside the INI file and runs through the shell, with standard error
// merged into the result. A Python traceback therefore appears in the returned text and fails the
// comparison; the exit status is not looked at. The argument is put between single quotes, so a
// quote inside it ends the word, which Section uses. If the pipe cannot be opened the result is
// empty.
std::string Python(const std::string& script, const std::string& arg) {
    std::string file = win16test::WindowsDir() + "/check.py";
    win16test::WriteFile(file, script);
    std::string cmd = "/usr/bin/python3 " + file + " '" + arg + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        // The buffer has no terminating zero, so exactly the n bytes read are appended; a final
        // short block is kept too.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Tests whether this process may execute the file, not just whether it exists.
bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

// "key=value" lines of one section as configparser reads the file, in its
// order; keys come lower-cased.
std::string Section(const std::string& section) {
    // Interpolation is off so that a percent sign in a value stays literal, and strict is off so
    // that a repeated key or section does not raise an error. A missing section prints nothing, so
    // the result is then an empty string. Section names must match in case here, unlike in the
    // record's own reader.
    const char* script = "import configparser, sys\n"
                         "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                         "c.read(sys.argv[1])\n"
                         "if c.has_section(sys.argv[2]):\n"
                         "    for k, v in c.items(sys.argv[2]):\n"
                         "        print(k + '=' + v)\n";
    // The quotes in the middle close the first shell word and open a second: Python adds the outer
    // pair, giving 'path/TABHOST.INI' 'Options', which arrive as argv[1] and argv[2].
    return Python(script, win16test::WindowsDir() + "/" + kIni + "' '" + section);
}

// The lines of a text in sorted order, for files whose key order the test
// does not decide.
std::string Sorted(const std::string& text) {
    // Each line gets its newline back after sorting, also a last one that had none: "b\na" becomes
    // "a\nb\n". Two texts that differ only in the order of their lines compare equal, but a
    // duplicated line still counts.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then becomes size + 1 and
        // the loop stops.
        if (eol == std::string::npos) eol = text.size();
        lines.push_back(text.substr(pos, eol - pos));
        pos = eol + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (auto& l : lines)
        out += l + "\n";
    return out;
}

// The full path, for code that opens the file directly instead of by its bare name.
std::string PathOf(const char* name) { return win16test::WindowsDir() + "/" + name; }

// Supplies what the option methods rely on: an application object, and the INI name in the static.
// With the application alive a new record's hInstance is the module's handle; without one it is 0,
// as OptionsWithoutHost at the end shows, and then nothing is written. The member app is built
// before SetUp and destroyed after TearDown, so it covers the whole test body.
class Options : public testing::Test {
protected:
    Options() : app("Test", GetModuleHandle(nullptr), 0, "", 0) {}
    // szIniFile is a fixed array of 80 characters, so any name copied into it may have 79 at most.
    void SetUp() override { std::strcpy(TOptionsFile::szIniFile, kIni); }
    // The statics belong to the library and outlive the test.
    void TearDown() override {
        // StartupLoad leaves its results in these statics, and its own test expects to find them
        // at zero. Without this reset the outcome would depend on the order of the tests in one
        // process.
        TOptionsFile::szIniFile[0] = '\0';
        TOptionsFile::bUndoEnabled = 0;
        TOptionsFile::nBitmapDisplayMode = 0;
        TOptionsFile::nBitmapPrintMode = 0;
    }
    // Replaces the whole file, so keys left by an earlier save in the same test are gone.
    void Ini(const std::string& text) { win16test::WriteFile(kIni, text); }

    TApplication app;
};

// Belongs at the top of a test that compares through Section or Python; without the interpreter
// those calls return no section text and every comparison would fail for the wrong reason.
#define SKIP_WITHOUT_PYTHON()                                                                      \
    if (!HavePython()) KJ_MISSING("/usr/bin/python3 is not installed")

// ---- the record ----

TEST_F(Options, FieldsKeepTheirOrderAndWidths) {
    // Pins the memory layout of the record. A field that is moved, widened or inserted in the
    // middle fails here, even when every read and write by name still works.
    TOptionsFile o;
    struct F {
        const void* at;
        size_t size;
    };
    // The sizes are written out as numbers instead of taken with sizeof, so that a changed member
    // type is noticed. The order of the rows is the order expected in memory.
    const F fields[] = {
        {&o.nGeneral, 2},         {&o.nChoice, 2},
        {o.szChoice1, 6},         {&o.nChoice1, 2},
        {o.szChoice2, 6},         {&o.nChoice2, 2},
        {o.szGeneral2, 6},        {&o.nGeneral2, 2},
        {&o.nGeneral3, 2},        {o.szGeneral4, 6},
        {&o.nGeneral4, 2},        {&o.nGeneral5, 2},
        {&o.nGeneral6, 2},        {&o.nReserved, 2},
        {&o.nFontEnumMode, 2},    {&o.nUnits, 2},
        {&o.nOptionFlag, 2},      {o.szSubdivisions, 6},
        {&o.nSubdivisions, 2},    {o.szDefaultPath, 80},
        {o.szPicSearchPath, 256}, {&o.bPenShown, 2},
        {&o.nPenStyle, 2},        {&o.crPenColor, 4},
        {o.szReserved, 16},       {&o.nPenWidth, 2},
        {&o.bBrushShown, 2},      {&o.nBrushPattern, 2},
        {&o.crBrushColor, 4},     {&o.bTransparent, 2},
        {o.szPageText, 80},       {o.nPageValues, 8},
        {o.nMargins, 8},          {&o.nPageLength1, 2},
        {&o.nPageValue5, 2},      {&o.nPageHeight, 2},
        {&o.nPageWidth, 2},       {&o.nPageValue6, 2},
        {&o.nPageValue7, 2},      {&o.nPageValue8, 2},
        {&o.nPageLength2, 2},     {&o.nPageLength3, 2},
        {&o.nPageLength4, 2},     {&o.nPageLength5, 2},
        {&o.nPageValue9, 2},      {&o.lpDraft, sizeof(void*)},
        {&o.hInstance, 2},
    };
    // The operations table comes first.
    EXPECT_GE(static_cast<const char*>(fields[0].at) - reinterpret_cast<const char*>(&o),
              ptrdiff_t(sizeof(void*)));
    // The distance between two neighbours must be at least the size of the first and less than
    // that size plus one pointer. For a 6-byte text followed by a 2-byte number the distance is 6;
    // with 8-byte pointers anything from 6 to 13 passes.
    for (size_t i = 1; i < std::size(fields); ++i) {
        auto prev = static_cast<const char*>(fields[i - 1].at);
        auto here = static_cast<const char*>(fields[i].at);
        EXPECT_GE(here - prev, ptrdiff_t(fields[i - 1].size)) << "field " << i;
        // Nothing but alignment between neighbours.
        EXPECT_LT(here - prev, ptrdiff_t(fields[i - 1].size + sizeof(void*))) << "field " << i;
    }
    static_assert(sizeof TOptionsFile::szIniFile == 80);
    static_assert(sizeof TOptionsFile::bUndoEnabled == 2);
    static_assert(sizeof TOptionsFile::nBitmapDisplayMode == 2);
}

TEST_F(Options, ConstructorSetsTheInitialValuesAndReadsNothing) {
    // Each value in the file differs from the one the constructor sets, so a constructor that read
    // the file would be caught by the checks below.
    Ini("[Options]\nGeneral=9\nChoice=2\nGeneral3=8\nSubdivisions=100\n"
        "[Drawing Tools]\nPenColor=1,2,3\n[Page Setup]\nWidth=7\n");
    TOptionsFile o;
    EXPECT_EQ(o.hInstance, GetModuleHandle(nullptr));
    EXPECT_EQ(o.nGeneral, 0);
    EXPECT_EQ(o.nChoice, 1);
    EXPECT_EQ(o.nGeneral3, 3);
    EXPECT_EQ(o.nFontEnumMode, 1);
    EXPECT_EQ(o.nOptionFlag, 1);
    EXPECT_EQ(o.nSubdivisions, 300);
    // The number starts at 300 but its text copy starts empty. Get fills the text, and Save stores
    // the text, so a new record should be loaded or have its texts set before it is saved.
    EXPECT_STREQ(o.szSubdivisions, "");
    EXPECT_STREQ(o.szDefaultPath, "");
    EXPECT_EQ(o.bPenShown, 1);
    EXPECT_EQ(o.nPenStyle, 1);
    EXPECT_EQ(o.crPenColor, 0u);
    EXPECT_EQ(o.nPenWidth, 1);
    EXPECT_EQ(o.bBrushShown, 1);
    EXPECT_EQ(o.nBrushPattern, 1);
    EXPECT_EQ(o.crBrushColor, 0x00FFFFFFu);
    EXPECT_EQ(o.bTransparent, 0);
    // Same order as the got array below and as the Page struct further down. The lengths are in
    // 300ths of an inch: 3300 by 2550 is 11 by 8.5 inches, and a margin of 75 is a quarter of an
    // inch.
    const int16_t page[] = {0,    0,    0, 0, 75, 75, 75, 75,  0,   0,
                            3300, 2550, 1, 0, 0,  30, 30, 300, 300, 0};
    const int16_t got[] = {o.nPageValues[0], o.nPageValues[1], o.nPageValues[2], o.nPageValues[3],
                           o.nMargins[0],    o.nMargins[1],    o.nMargins[2],    o.nMargins[3],
                           o.nPageLength1,   o.nPageValue5,    o.nPageHeight,    o.nPageWidth,
                           o.nPageValue6,    o.nPageValue7,    o.nPageValue8,    o.nPageLength2,
                           o.nPageLength3,   o.nPageLength4,   o.nPageLength5,   o.nPageValue9};
    EXPECT_TRUE(std::equal(std::begin(page), std::end(page), std::begin(got)));
    EXPECT_NE(o.lpDraft, nullptr);
}

// ---- general options ----

TEST_F(Options, GetOnAMissingFileGivesTheDefaults) {
    TOptionsFile o;
    EXPECT_EQ(o.Get(), 0);
    // The constructor leaves 0 here and Get replaces it by 3, so the defaults for a missing key
    // are not simply the constructor's values.
    EXPECT_EQ(o.nGeneral, 3);
    EXPECT_EQ(o.nChoice, 1);
    // The default choice is 1, so only the first value is fetched, as a number and as text.
    EXPECT_EQ(o.nChoice1, 50);
    EXPECT_STREQ(o.szChoice1, "50");
    EXPECT_EQ(o.nChoice2, 0); // not the choice: left as it was
    EXPECT_STREQ(o.szChoice2, "");
    EXPECT_EQ(o.nGeneral2, 100);
    EXPECT_STREQ(o.szGeneral2, "100");
    EXPECT_EQ(o.nGeneral3, 3);
    EXPECT_EQ(o.nGeneral4, 100);
    EXPECT_STREQ(o.szGeneral4, "100");
    EXPECT_EQ(o.nGeneral5, 1);
    EXPECT_EQ(o.nGeneral6, 0);
    EXPECT_EQ(o.nFontEnumMode, 1);
    EXPECT_EQ(o.nOptionFlag, 1);
    EXPECT_EQ(o.nUnits, 0);
    EXPECT_EQ(o.nSubdivisions, 300);
    EXPECT_STREQ(o.szSubdivisions, "300");
    EXPECT_EQ(std::string(o.szDefaultPath), win16test::WindowsDir() + "\\DEFAULT.TAB");
    EXPECT_STREQ(o.szPicSearchPath, "");
    EXPECT_FALSE(std::ifstream(PathOf(kIni)).good()); // reading makes no file
}

TEST_F(Options, GetReadsTheChosenValueAndTheNumbersAsThePlatformDoes) {
    // Longer than szPicSearchPath, which holds 255 characters and the terminating zero.
    std::string longPath(300, 'p');
    // Section and key are written in lower case in places to show that the lookup ignores case.
    // The values cover trailing letters, text without digits, an empty value, quotes, a negative
    // number and one too large for 16 bits.
    Ini("[options]\nchoice=2\nChoice1=9\nChoice2=12abc\nGeneral=abc\nGeneral2=-10000\n"
        "General3=70000\nGeneral4=\nGeneral5=\"42\"\nGeneral6=-12\nFontEnumMode=3\nUnits=1\n"
        "OptionFlag=0\nSubdivisions=32767\nDefaultPath=C:\\REPORTS\\A.TAB\nPicSearchPath=" +
        longPath + "\n");
    TOptionsFile o;
    // Choice is 2 in this file, so the 5 must survive Get although the file also holds Choice1=9.
    o.nChoice1 = 5;
    std::strcpy(o.szChoice1, "5");
    o.Get();
    EXPECT_EQ(o.nChoice, 2);
    EXPECT_EQ(o.nChoice2, 12);
    // The text copy is made from the parsed number, not from the file's text: "12abc" is read as
    // 12 and stored as "12".
    EXPECT_STREQ(o.szChoice2, "12");
    EXPECT_EQ(o.nChoice1, 5);
    EXPECT_STREQ(o.szChoice1, "5");
    EXPECT_EQ(o.nGeneral, 0);       // not a number
    // Six bytes hold five characters and the terminating zero. "-10000" needs seven bytes, so the
    // text stops at "-9999" while the number keeps its full value.
    EXPECT_EQ(o.nGeneral2, -10000); // its text copy cannot hold it
    EXPECT_STREQ(o.szGeneral2, "-9999");
    // 70000 - 65536 = 4464.
    EXPECT_EQ(o.nGeneral3, 4464); // 16 bits of 70000
    EXPECT_EQ(o.nGeneral4, 0);    // empty: present, so not the default
    EXPECT_STREQ(o.szGeneral4, "0");
    EXPECT_EQ(o.nGeneral5, 42);
    EXPECT_EQ(o.nGeneral6, -12);
    EXPECT_EQ(o.nFontEnumMode, 3);
    EXPECT_EQ(o.nUnits, 1);
    EXPECT_EQ(o.nOptionFlag, 0);
    EXPECT_STREQ(o.szSubdivisions, "32767");
    EXPECT_STREQ(o.szDefaultPath, "C:\\REPORTS\\A.TAB");
    EXPECT_EQ(std::string(o.szPicSearchPath), longPath.substr(0, 255));

    // A choice that is neither leaves both values alone.
    Ini("[Options]\nChoice=3\nChoice1=1\nChoice2=2\n");
    // The same record is used again, so 5 and 12 are what the first Get left, not new defaults.
    o.Get();
    EXPECT_EQ(o.nChoice, 3);
    EXPECT_EQ(o.nChoice1, 5);
    EXPECT_EQ(o.nChoice2, 12);
}

TEST_F(Options, TheDefaultPathIsEmptyWhenItWouldNotFit) {
    // The Windows directory and "\DEFAULT.TAB" must fit 79 characters.
    std::string real = win16test::WindowsDir();
    // WINDIR is changed below, and a bare file name is looked up in the Windows directory. The
    // full path keeps the record reading the real file.
    std::strcpy(TOptionsFile::szIniFile, (real + "/" + kIni).c_str());
    // "\DEFAULT.TAB" has 12 characters: 67 + 12 = 79 just fits beside the terminating zero, 68 +
    // 12 = 80 does not.
    for (size_t length : {size_t(67), size_t(68)}) {
        std::string dir = "/" + std::string(length - 1, 'd');
        setenv("WINDIR", dir.c_str(), 1);
        TOptionsFile o;
        o.Get();
        // Put back before the checks, so that a failing expectation cannot leave later tests with
        // a directory that does not exist.
        setenv("WINDIR", real.c_str(), 1);
        EXPECT_EQ(std::string(o.szDefaultPath), length == 67 ? dir + "\\DEFAULT.TAB" : "")
            << length;
    }
}

TEST_F(Options, SaveWritesTheTextCopiesAndOnlyTheChosenValue) {
    SKIP_WITHOUT_PYTHON();
    Ini("[Options]\nHost1=a\nHost2=b\nHost3=c\nChoice1=9\nUndoEnabled=0\n[Other]\nKeep=1\n");
    TOptionsFile o;
    // Fills the text copies with the defaults; without this call Save would store the empty texts
    // of a new record.
    o.Get();
    o.nChoice = 2;
    std::strcpy(o.szChoice2, "7");
    o.nGeneral2 = 5; // the dialogs edit the text copy: that is what is stored
    std::strcpy(o.szGeneral2, "77");
    std::strcpy(o.szDefaultPath, "C:\\TAB\\X.TAB");
    std::strcpy(o.szPicSearchPath, "C:\\PICS;D:\\ART");
    EXPECT_EQ(o.Save(), 0);
    // Save removes the old keys before it writes: Choice1 and the three Host keys are gone and the
    // written keys follow in a fixed order. UndoEnabled is not among them, so it keeps its value
    // and its place in front.
    EXPECT_EQ(Section("Options"), "undoenabled=0\n"
                                  "general=3\n"
                                  "choice=2\n"
                                  "choice2=7\n"
                                  "general2=77\n"
                                  "general3=3\n"
                                  "general4=100\n"
                                  "general5=1\n"
                                  "general6=0\n"
                                  "fontenummode=1\n"
                                  "optionflag=1\n"
                                  "units=0\n"
                                  "subdivisions=300\n"
                                  "defaultpath=C:\\TAB\\X.TAB\n"
                                  "picsearchpath=C:\\PICS;D:\\ART\n");
    EXPECT_EQ(Section("Other"), "keep=1\n");
}

TEST_F(Options, EveryGeneralOptionSurvivesARoundTrip) {
    // Runs once for each choice, because only the chosen value is stored. The other one comes back
    // as the constructor left it: 0 and an empty text.
    for (int16_t choice : {1, 2}) {
        TOptionsFile o;
        o.nGeneral = -7;
        o.nChoice = choice;
        o.nChoice1 = 11;
        std::strcpy(o.szChoice1, "11");
        o.nChoice2 = 22;
        std::strcpy(o.szChoice2, "22");
        o.nGeneral2 = 33;
        std::strcpy(o.szGeneral2, "33");
        o.nGeneral3 = 44;
        // The most negative number whose text fits the six-byte copy; 32767 further down is the
        // upper end of the 16-bit fields.
        o.nGeneral4 = -9999;
        std::strcpy(o.szGeneral4, "-9999");
        o.nGeneral5 = 0;
        o.nGeneral6 = 32767;
        o.nFontEnumMode = 2;
        o.nUnits = 1;
        o.nOptionFlag = 0;
        o.nSubdivisions = 100;
        std::strcpy(o.szSubdivisions, "100");
        std::strcpy(o.szDefaultPath, "C:\\A B\\C.TAB");
        std::strcpy(o.szPicSearchPath, "\"quoted\"");
        o.Save();

        // A fresh record, so that each value must have come through the file.
        TOptionsFile r;
        r.Get();
        EXPECT_EQ(r.nGeneral, -7);
        EXPECT_EQ(r.nChoice, choice);
        EXPECT_EQ(r.nChoice1, choice == 1 ? 11 : 0);
        EXPECT_EQ(r.nChoice2, choice == 2 ? 22 : 0);
        EXPECT_STREQ(r.szChoice1, choice == 1 ? "11" : "");
        EXPECT_STREQ(r.szChoice2, choice == 2 ? "22" : "");
        EXPECT_EQ(r.nGeneral2, 33);
        EXPECT_EQ(r.nGeneral3, 44);
        EXPECT_EQ(r.nGeneral4, -9999);
        EXPECT_EQ(r.nGeneral5, 0);
        EXPECT_EQ(r.nGeneral6, 32767);
        EXPECT_EQ(r.nFontEnumMode, 2);
        EXPECT_EQ(r.nUnits, 1);
        EXPECT_EQ(r.nOptionFlag, 0);
        EXPECT_EQ(r.nSubdivisions, 100);
        EXPECT_STREQ(r.szSubdivisions, "100");
        EXPECT_STREQ(r.szDefaultPath, "C:\\A B\\C.TAB");
        EXPECT_STREQ(r.szPicSearchPath, "quoted"); // the platform strips one pair of quotes
    }
}

TEST_F(Options, ClearDeletesItsKeysAndAnswersTheLastWrite) {
    SKIP_WITHOUT_PYTHON();
    // Holds more keys than Clear deletes. The five that remain below, and the other section, show
    // where its list ends; General3, General4 and General6 stay although Save writes them.
    Ini("[Options]\nGeneral=1\nChoice=1\nChoice1=1\nChoice2=1\nGeneral2=1\nGeneral5=1\nHost1=1\n"
        "Host2=1\nHost3=1\nFontEnumMode=1\nUnits=1\nSubdivisions=1\nDefaultPath=1\n"
        "PicSearchPath=1\nOptionFlag=1\nGeneral3=1\nGeneral4=1\nUndoEnabled=1\nGeneral6=1\n"
        "BitmapDisplayMode=1\n[Drawing Tools]\nPenShown=0\n");
    TOptionsFile o;
    EXPECT_EQ(o.Clear(), 1);
    EXPECT_EQ(Section("Options"),
              "general3=1\ngeneral4=1\nundoenabled=1\ngeneral6=1\nbitmapdisplaymode=1\n");
    EXPECT_EQ(Section("Drawing Tools"), "penshown=0\n");

    // Without a file to write the platform refuses.
    TOptionsFile::szIniFile[0] = '\0';
    EXPECT_EQ(o.Clear(), 0);
}

// ---- colours and drawing tools ----

TEST_F(Options, ColourTexts) {
    TOptionsFile o;
    // The colour keeps red in the lowest byte: 0x00FF8040 has 0x40 = 64 red, 0x80 = 128 green and
    // 0xFF = 255 blue, and the text lists them in that order.
    struct {
        uint32_t colour;
        const char* text;
    } written[] = {
        {0x00FF8040, "64,128,255"},
        {0, "0,0,0"},
        {0x00FFFFFF, "255,255,255"},
        {0xFF010203, "3,2,1"}, // the flags byte is not a colour
    };
    for (auto& c : written) {
        char text[16] = "";
        // The return value is the length of the text. The longest one, "255,255,255", needs 12
        // bytes with its zero.
        EXPECT_EQ(o.ColorRefToString(c.colour, text), int16_t(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
    }

    // Space, comma and semicolon all separate, and the first three pieces count as red, green and
    // blue. Each is read as a number and cut to its low byte: 300 gives 0x2C and -1 gives 0xFF, so
    // "300,-1,0" is 0x0000FF2C. Letters read as 0; only fewer than three pieces is an error.
    struct {
        const char* text;
        int16_t answer;
        uint32_t colour;
    } read[] = {
        {"255;0, 128", 0, 0x008000FF},
        {"64,128,255", 0, 0x00FF8040},
        {" ;1,,2;; 3 ", 0, 0x00030201}, // runs of separators are one
        {"1 2 3 4", 0, 0x00030201},     // past the third is ignored
        {"300,-1,0", 0, 0x0000FF2C},    // the low byte of each
        {"65791,+7,12x", 0, 0x000C07FF},
        {"a,b,c", 0, 0},
        {"1,2", -1, 0x00ABCDEF}, // too few: unchanged
        {"", -1, 0x00ABCDEF},
        {" ;, ", -1, 0x00ABCDEF},
    };
    for (auto& c : read) {
        // The parser takes a writable pointer, so it gets a copy, which is compared afterwards to
        // show that splitting leaves no zeros in it.
        std::string text = c.text;
        // A value no successful row produces, so an untouched result can be told from a parsed
        // one.
        uint32_t colour = 0x00ABCDEF;
        EXPECT_EQ(o.ParseColorString(text.data(), &colour), c.answer) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(text, c.text); // the caller's text stays
    }
}

TEST_F(Options, DrawToolsTakeTheirDefaultsAndTheHostsColours) {
    // One colour is empty and the other has two numbers instead of three, so neither can be
    // parsed. Both must then take the default text's colour and not keep the 0x123456 set below.
    Ini("[Drawing Tools]\nPenColor=\nBrushColor=12,34\n");
    TOptionsFile o;
    o.crPenColor = 0x123456;
    o.crBrushColor = 0x123456;
    o.bTransparent = 1;
    EXPECT_EQ(o.GetDrawToolData(), 0);
    EXPECT_EQ(o.bPenShown, 1);
    EXPECT_EQ(o.nPenStyle, 1);
    EXPECT_EQ(o.crPenColor, 0u);          // the host's "0,0,0"
    EXPECT_EQ(o.crBrushColor, 0xFFFFFFu); // the host's "255 255 255"
    EXPECT_EQ(o.nPenWidth, 1);
    EXPECT_EQ(o.bBrushShown, 1);
    EXPECT_EQ(o.nBrushPattern, 1);
    EXPECT_EQ(o.bTransparent, 0);

    Ini("[drawing tools]\nPenShown=0\nPenStyle=4\nPenColor=10;20;30\nPenWidth=25\n"
        "BrushShown=0\nBrushPattern=7\nBrushColor=\"1 2 3\"\nTransparent=1\n");
    o.GetDrawToolData();
    EXPECT_EQ(o.bPenShown, 0);
    EXPECT_EQ(o.nPenStyle, 4);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, with red lowest.
    EXPECT_EQ(o.crPenColor, 0x001E140Au);
    EXPECT_EQ(o.nPenWidth, 25);
    EXPECT_EQ(o.bBrushShown, 0);
    EXPECT_EQ(o.nBrushPattern, 7);
    EXPECT_EQ(o.crBrushColor, 0x00030201u);
    EXPECT_EQ(o.bTransparent, 1);
}

TEST_F(Options, SaveDrawToolDataWritesEveryKeyInOrder) {
    SKIP_WITHOUT_PYTHON();
    // Two known keys stand before an unknown one. As the old keys are deleted before writing, they
    // reappear after stale=x in the fixed order and not in their old places.
    Ini("[Drawing Tools]\nTransparent=5\nPenColor=9,9,9\nStale=x\n");
    TOptionsFile o;
    o.bPenShown = 0;
    o.nPenStyle = 3;
    o.crPenColor = 0x00FF8040;
    o.nPenWidth = 12;
    o.bBrushShown = 1;
    o.nBrushPattern = 5;
    o.crBrushColor = 0x00010203;
    o.bTransparent = 1;
    EXPECT_EQ(o.SaveDrawToolData(), 0);
    EXPECT_EQ(Section("Drawing Tools"), "stale=x\n"
                                        "penshown=0\n"
                                        "penstyle=3\n"
                                        "pencolor=64,128,255\n"
                                        "penwidth=12\n"
                                        "brushshown=1\n"
                                        "brushpattern=5\n"
                                        "brushcolor=3,2,1\n"
                                        "transparent=1\n");

    TOptionsFile r;
    r.GetDrawToolData();
    EXPECT_EQ(r.bPenShown, 0);
    EXPECT_EQ(r.nPenStyle, 3);
    EXPECT_EQ(r.crPenColor, 0x00FF8040u);
    EXPECT_EQ(r.nPenWidth, 12);
    EXPECT_EQ(r.bBrushShown, 1);
    EXPECT_EQ(r.nBrushPattern, 5);
    EXPECT_EQ(r.crBrushColor, 0x00010203u);
    EXPECT_EQ(r.bTransparent, 1);

    // Deletes every key that the save wrote and leaves the unknown one; the answer is 1 when the
    // file could be written.
    EXPECT_EQ(r.ClearDrawToolData(), 1);
    EXPECT_EQ(Section("Drawing Tools"), "stale=x\n");
}

// The components are signed and wider than a byte so that -1 can mark a colour that is no TColor.
struct Rgb {
    int16_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb RgbOf(TLogColor* c) {
    // A null pointer or another kind of colour gives null here and so the -1 triple, which equals
    // no expected colour; the test fails with a readable difference instead of a crash.
    auto* t = dynamic_cast<TColor*>(c);
    return t ? Rgb{t->red, t->green, t->blue} : Rgb{-1, -1, -1};
}

TEST_F(Options, GetDrawPenAndBrushMakesToolsFromTheFields) {
    TGraphSpace inches(uInches, 300);
    // Style 3, width 10, pattern 5 and both colours are the same for every row; only the three
    // switches and the space vary. A width of 10 becomes 30 in a space of 300 to the inch and
    // stays 10 without a space. A hidden pen has style 6 and width 0, a hidden brush is white with
    // pattern 2. In these rows trans is 2 only where the brush is shown and bTransparent is 0.
    struct {
        int16_t penShown, brushShown, transparent;
        TGraphSpace* space;
        Rgb pen;
        int16_t style, width, trans;
        Rgb brush;
        int16_t pattern;
    } cases[] = {
        // Neither shown: a black pen without a line, a hollow white brush.
        {0, 0, 1, &inches, {0, 0, 0}, 6, 0, 1, {255, 255, 255}, 2},
        {1, 1, 0, &inches, {0x40, 0x80, 0xFF}, 3, 30, 2, {1, 2, 3}, 5},
        {1, 1, 1, nullptr, {0x40, 0x80, 0xFF}, 3, 10, 1, {1, 2, 3}, 5},
        {1, 0, 0, nullptr, {0x40, 0x80, 0xFF}, 3, 10, 1, {255, 255, 255}, 2},
        {0, 1, 0, nullptr, {0, 0, 0}, 6, 0, 2, {1, 2, 3}, 5},
    };
    for (auto& c : cases) {
        TOptionsFile o;
        o.bPenShown = c.penShown;
        o.nPenStyle = 3;
        o.crPenColor = 0x00FF8040;
        o.nPenWidth = 10;
        o.bBrushShown = c.brushShown;
        o.nBrushPattern = 5;
        o.crBrushColor = 0x00030201;
        o.bTransparent = c.transparent;
        TPen* pen = nullptr;
        TBrush* brush = nullptr;
        ASSERT_EQ(o.GetDrawPenAndBrush(&pen, &brush, c.space), 0);
        // The caller owns both tools. They are taken over before the next assertion, so a failure
        // there still frees whichever was made.
        std::unique_ptr<TPen> ownPen(pen);
        std::unique_ptr<TBrush> ownBrush(brush);
        ASSERT_TRUE(pen && brush);
        SCOPED_TRACE(testing::Message() << c.penShown << c.brushShown << c.transparent);
        EXPECT_EQ(RgbOf(pen->color), c.pen);
        EXPECT_EQ(pen->style, c.style);
        EXPECT_EQ(pen->width, c.width);
        EXPECT_EQ(pen->trans, c.trans);
        EXPECT_EQ(RgbOf(brush->color), c.brush);
        EXPECT_EQ(brush->pattern, c.pattern);
    }
}

TEST_F(Options, GetDrawPenAndBrushHandsBackBothOrNeither) {
    TOptionsFile o;
    int failures = 0;
    win16test::EachAllocationFailing([&] {
        // The pointers start as 1, not null, so the null checks below prove that a failing call
        // cleared them. The deletes at the end depend on this as well: they may be given null but
        // not a leftover 1.
        TPen* pen = reinterpret_cast<TPen*>(1);
        TBrush* brush = reinterpret_cast<TBrush*>(1);
        int16_t answer = o.GetDrawPenAndBrush(&pen, &brush, nullptr);
        if (answer == 0) {
            EXPECT_TRUE(pen && brush);
        } else {
            ++failures;
            EXPECT_EQ(answer, -1);
            EXPECT_EQ(pen, nullptr);
            EXPECT_EQ(brush, nullptr);
        }
        delete pen;
        delete brush;
    });
    EXPECT_GE(failures, 2); // the pen's and the brush's own blocks
    // Missing result pointers are refused with -1, the same answer as for failed memory.
    EXPECT_EQ(o.GetDrawPenAndBrush(nullptr, nullptr, nullptr), -1);
}

// ---- page set-up ----

struct Page {
    // A snapshot of the twenty numeric page fields, so that a whole page can be compared at once.
    // The order is that of the initialiser below, and every literal Page in the tests must follow
    // it. szPageText is not included and needs its own check.
    int16_t v[20];
    explicit Page(const TOptionsFile& o)
        : v{o.nPageValues[0], o.nPageValues[1], o.nPageValues[2], o.nPageValues[3], o.nMargins[0],
            o.nMargins[1],    o.nMargins[2],    o.nMargins[3],    o.nPageLength1,   o.nPageValue5,
            o.nPageHeight,    o.nPageWidth,     o.nPageValue6,    o.nPageValue7,    o.nPageValue8,
            o.nPageLength2,   o.nPageLength3,   o.nPageLength4,   o.nPageLength5,   o.nPageValue9} {
    }
    // The list must have exactly twenty values: the array is neither filled up nor checked for
    // length.
    Page(std::initializer_list<int16_t> l) { std::copy(l.begin(), l.end(), v); }
    bool operator==(const Page& p) const { return std::equal(v, v + 20, p.v); }
};
// Found by GoogleTest through its name and argument type; a failed comparison then lists the
// numbers instead of raw bytes.
void PrintTo(const Page& p, std::ostream* os) {
    for (int16_t x : p.v)
        *os << x << ' ';
}

// What a new record holds and what an empty file gives when nothing is converted.
const Page kDefaultPage = {0,    0,    0, 0, 75, 75, 75, 75,  0,   0,
                           3300, 2550, 1, 0, 0,  30, 30, 300, 300, 0};

TEST_F(Options, GetPageSetupDataConvertsOnlyTheLengths) {
    // An empty file records inches in 300ths: nothing to convert for such a space.
    TGraphSpace same(uInches, 300), hundredths(uInches, 100);
    TOptionsFile o;
    o.GetPageSetupData(&same);
    EXPECT_EQ(Page(o), kDefaultPage);
    EXPECT_STREQ(o.szPageText, "");

    EXPECT_EQ(o.GetPageSetupData(&hundredths), 0);
    EXPECT_EQ(Page(o),
              (Page{0, 0, 0, 0, 25, 25, 25, 25, 0, 0, 1100, 850, 1, 0, 0, 10, 10, 100, 100, 0}));

    // Without a space the numbers are handed over as recorded.
    o.GetPageSetupData(nullptr);
    EXPECT_EQ(Page(o), kDefaultPage);

    // Recorded in hundredths of a centimetre: 254 of them are an inch.
    Ini("[Page Setup]\nPageText=Letter\nUnits=2\nSubdivisions=100\nValue1=254\nWidth=254\n"
        "Height=508\nMargin1=abc\nValue9=7\n");
    // Value1 and Width both hold 254, but only Width is a length and becomes 300; 508 becomes 600.
    // Keys missing from the file take their default numbers, counted in the recorded unit: 300
    // hundredths of a centimetre are 354 in 300ths of an inch. Margin1 is not a number and reads
    // as 0.
    o.GetPageSetupData(&same);
    EXPECT_STREQ(o.szPageText, "Letter");
    EXPECT_EQ(Page(o),
              (Page{254, 0, 0, 0, 0, 90, 90, 90, 0, 0, 600, 300, 1, 0, 0, 36, 36, 354, 354, 7}));

    // When the recorded space cannot be made, nothing is converted.
    win16test::FailAllocation(1);
    o.GetPageSetupData(&same);
    win16test::FailAllocation(0);
    EXPECT_EQ(o.nPageWidth, 254);
}

TEST_F(Options, SavePageSetupDataRecordsTheSpaceOfTheLengths) {
    SKIP_WITHOUT_PYTHON();
    // The page section in the order it is written, with %U and %N in place of the two entries that
    // describe the space. Length4 and Length5 come before Length2 and Length3, unlike the fields
    // in the record.
    const std::string defaults = "pagetext=\nvalue1=0\nvalue2=0\nvalue3=0\nvalue4=0\n"
                                 "units=%U\nsubdivisions=%N\n"
                                 "margin1=75\nmargin2=75\nmargin3=75\nmargin4=75\nlength1=0\n"
                                 "value5=0\nheight=3300\nwidth=2550\nvalue6=1\nvalue7=0\n"
                                 "value8=0\nlength4=300\nlength5=300\nlength2=30\nlength3=30\n"
                                 "value9=0\n";
    // Fills in the unit code and the subdivisions. In this section 1 means inches and 2
    // centimetres, whereas Units in the Options section uses 0 for inches.
    auto expect = [&](const char* units, const char* n) {
        std::string s = defaults;
        s.replace(s.find("%U"), 2, units);
        s.replace(s.find("%N"), 2, n);
        return s;
    };
    TOptionsFile o;
    EXPECT_EQ(o.SavePageSetupData(nullptr), 0);
    EXPECT_EQ(Section("Page Setup"), expect("1", "300"));

    // Without a space the recorded one stays; a space replaces it.
    Ini("[Page Setup]\nUnits=2\nSubdivisions=50\nHeight=1\nValue8=9\nOld=1\n");
    // The recorded unit has to be read before the old keys are deleted, or 2 and 50 would be lost.
    // The lengths are written as they stand, without conversion.
    o.SavePageSetupData(nullptr);
    EXPECT_EQ(Section("Page Setup"), "old=1\n" + expect("2", "50"));
    TGraphSpace cm(uCentimeters, 100);
    o.SavePageSetupData(&cm);
    // The file now holds all the keys. Five of them are not deleted before writing and keep their
    // places while the others are appended, so the order differs from the template and only the
    // sorted lines are compared.
    EXPECT_EQ(Sorted(Section("Page Setup")), Sorted("old=1\n" + expect("2", "100")));

    EXPECT_EQ(o.ClearPageSetupData(), 1);
    // The five keys that clearing leaves: four lengths and Value9.
    EXPECT_EQ(Section("Page Setup"), "old=1\nlength4=300\nlength5=300\nlength2=30\nlength3=30\n"
                                     "value9=0\n");
}

TEST_F(Options, EveryPageSettingSurvivesARoundTrip) {
    TOptionsFile o;
    std::strcpy(o.szPageText, "A4 210 x 297 mm");
    int16_t* fields[] = {&o.nPageValues[0], &o.nPageValues[1], &o.nPageValues[2], &o.nPageValues[3],
                         &o.nMargins[0],    &o.nMargins[1],    &o.nMargins[2],    &o.nMargins[3],
                         &o.nPageLength1,   &o.nPageValue5,    &o.nPageHeight,    &o.nPageWidth,
                         &o.nPageValue6,    &o.nPageValue7,    &o.nPageValue8,    &o.nPageLength2,
                         &o.nPageLength3,   &o.nPageLength4,   &o.nPageLength5,   &o.nPageValue9};
    // Every field gets a different number, from -100 to 603, so two swapped keys cannot cancel
    // out, and negative values are covered.
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = int16_t(i * 37 - 100);
    // The same space for saving and loading, so no conversion can round a value.
    TGraphSpace space(uCentimeters, 100);
    o.SavePageSetupData(&space);

    TOptionsFile r;
    r.GetPageSetupData(&space);
    EXPECT_STREQ(r.szPageText, "A4 210 x 297 mm");
    EXPECT_EQ(Page(r), Page(o));
}

// ---- draft settings ----

TEST_F(Options, DraftSettings) {
    SKIP_WITHOUT_PYTHON();
    TOptionsFile o;
    EXPECT_EQ(o.GetDraftData(), 0);
    // The block has five values, but the section has keys for only four: Draft1 to Draft4 belong
    // to indexes 1 to 4, and index 0 is not stored.
    EXPECT_EQ(std::vector<int16_t>(o.lpDraft, o.lpDraft + 5),
              (std::vector<int16_t>{1, 1, 100, 1, 1}));

    Ini("[Draft]\nExtra=x\nDraft2=7\n");
    o.lpDraft[1] = 0;
    o.lpDraft[3] = -3;
    EXPECT_EQ(o.SaveDraftData(), 0);
    // Draft2 stays in its old place with a new value and the other keys follow, so this save
    // overwrites without deleting first, unlike the other three.
    EXPECT_EQ(Section("Draft"), "extra=x\ndraft2=100\ndraft1=0\ndraft3=-3\ndraft4=1\n");

    TOptionsFile r;
    r.GetDraftData();
    EXPECT_EQ(std::vector<int16_t>(r.lpDraft, r.lpDraft + 5),
              (std::vector<int16_t>{1, 0, 100, -3, 1}));
}

TEST_F(Options, WithoutADraftBlockTheDraftOperationsFail) {
    Ini("[Draft]\nDraft1=5\n");
    // The record itself lies on the stack, so the first allocation is the draft block its
    // constructor makes. The constructor does not fail; it leaves lpDraft null, and the draft
    // methods must check for that.
    win16test::FailAllocation(1);
    TOptionsFile o;
    win16test::FailAllocation(0);
    ASSERT_EQ(o.lpDraft, nullptr);
    EXPECT_EQ(o.GetDraftData(), -1);
    EXPECT_EQ(o.SaveDraftData(), -1);
    EXPECT_EQ(win16test::ReadFile(kIni), "[Draft]\nDraft1=5\n");
}

// ---- options read without a record ----

TEST_F(Options, StaticReaders) {
    TUnits units = 0;
    int16_t n = 0;
    EXPECT_EQ(TOptionsFile::GetFontEnumMode(), 1);
    // The subdivisions come back twice, as the answer and through the second pointer.
    EXPECT_EQ(TOptionsFile::GetSpaceInfo(&units, &n), 300);
    EXPECT_EQ(units, uInches);
    EXPECT_EQ(n, 300);

    for (const char* value : {"0", "1", "-1", "7", "abc"}) {
        Ini(std::string("[Options]\nFontEnumMode=0\nSubdivisions=254\nUnits=") + value + "\n");
        EXPECT_EQ(TOptionsFile::GetSpaceInfo(&units, &n), 254);
        // "abc" reads as the number 0 and so counts as inches. Any other number, also a negative
        // one, means centimetres.
        bool zero = value[0] == '0' || value[0] == 'a';
        EXPECT_EQ(units, zero ? uInches : uCentimeters) << value;
    }
    EXPECT_EQ(TOptionsFile::GetFontEnumMode(), 0);

    Ini("[Options]\nPicSearchPath=C:\\PICS;D:\\ART\n");
    char buffer[16];
    // The filler shows how far the reader writes: with size 8 it stores seven characters and a
    // zero at index 7, so index 8 must still be '#'. The answer counts the characters without the
    // zero.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(TOptionsFile::GetPicSearchPath(buffer, 8), 7);
    EXPECT_STREQ(buffer, "C:\\PICS");
    EXPECT_EQ(buffer[8], '#');
    EXPECT_EQ(TOptionsFile::GetPicSearchPath(buffer, 16), 14);
    EXPECT_STREQ(buffer, "C:\\PICS;D:\\ART");
    // A size of zero or a null buffer answers 0.
    EXPECT_EQ(TOptionsFile::GetPicSearchPath(buffer, 0), 0);
    EXPECT_EQ(TOptionsFile::GetPicSearchPath(nullptr, 16), 0);
}

TEST_F(Options, StartupLoadFetchesTheUndoSwitchAndTheBitmapModes) {
    EXPECT_EQ(TOptionsFile::bUndoEnabled, 0); // nothing reads them before the host asks
    EXPECT_EQ(TOptionsFile::nBitmapDisplayMode, 0);
    EXPECT_EQ(TOptionsFile::nBitmapPrintMode, 0);
    // There is no file yet, so these are the defaults: undo is on although the static started at
    // 0.
    TOptionsFile::StartupLoad();
    EXPECT_EQ(TOptionsFile::bUndoEnabled, 1);
    EXPECT_EQ(TOptionsFile::nBitmapDisplayMode, 0);
    EXPECT_EQ(TOptionsFile::nBitmapPrintMode, 0);

    Ini("[Options]\nUndoEnabled=0\nBitmapDisplayMode=3\nBitmapPrintMode=9\n");
    TOptionsFile::StartupLoad();
    EXPECT_EQ(TOptionsFile::bUndoEnabled, 0);
    EXPECT_EQ(TOptionsFile::nBitmapDisplayMode, 3);
    EXPECT_EQ(TOptionsFile::nBitmapPrintMode, 9);
    // They stay until the next load, whatever the file says meanwhile.
    Ini("");
    EXPECT_EQ(TOptionsFile::nBitmapDisplayMode, 3);
}

TEST_F(Options, ReadsAFileConfigparserWrote) {
    SKIP_WITHOUT_PYTHON();
    // configparser writes "Key = value" with spaces round the sign, which the readers must skip.
    // Setting optionxform to str keeps the capitals of the keys. Backslashes are escaped twice,
    // for C++ and for Python: four here are one in the file.
    const char* script =
        "import configparser, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "c['Options'] = {'General': '5', 'Choice': '2', 'Choice2': '8', 'General2': '60',\n"
        "    'General3': '4', 'General4': '90', 'General5': '0', 'General6': '2',\n"
        "    'FontEnumMode': '2', 'Units': '1', 'OptionFlag': '0', 'Subdivisions': '100',\n"
        "    'DefaultPath': 'C:\\\\DOCS\\\\R.TAB', 'PicSearchPath': 'C:\\\\PICS',\n"
        "    'UndoEnabled': '0', 'BitmapDisplayMode': '2', 'BitmapPrintMode': '4'}\n"
        "c['Drawing Tools'] = {'PenShown': '1', 'PenStyle': '2', 'PenColor': '1, 2, 3',\n"
        "    'PenWidth': '5', 'BrushShown': '1', 'BrushPattern': '3',\n"
        "    'BrushColor': '200;100;50', 'Transparent': '1'}\n"
        "c['Page Setup'] = {'PageText': 'Legal', 'Units': '1', 'Subdivisions': '300',\n"
        "    'Value1': '2', 'Height': '4200', 'Margin3': '150'}\n"
        "c['Draft'] = {'Draft1': '0', 'Draft2': '50', 'Draft3': '2', 'Draft4': '0'}\n"
        "with open(sys.argv[1], 'w') as f: c.write(f)\n";
    // No output means that the script ran through, because an error message would be in the
    // returned text.
    ASSERT_EQ(Python(script, PathOf(kIni)), "");
    TOptionsFile o;
    o.Get();
    EXPECT_EQ(o.nGeneral, 5);
    EXPECT_EQ(o.nChoice2, 8);
    EXPECT_STREQ(o.szChoice2, "8");
    EXPECT_EQ(o.nGeneral2, 60);
    EXPECT_EQ(o.nGeneral3, 4);
    EXPECT_EQ(o.nGeneral4, 90);
    EXPECT_EQ(o.nGeneral5, 0);
    EXPECT_EQ(o.nGeneral6, 2);
    EXPECT_EQ(o.nFontEnumMode, 2);
    EXPECT_EQ(o.nUnits, 1);
    EXPECT_EQ(o.nOptionFlag, 0);
    EXPECT_EQ(o.nSubdivisions, 100);
    EXPECT_STREQ(o.szDefaultPath, "C:\\DOCS\\R.TAB");
    EXPECT_STREQ(o.szPicSearchPath, "C:\\PICS");
    o.GetDrawToolData();
    EXPECT_EQ(o.nPenStyle, 2);
    EXPECT_EQ(o.crPenColor, 0x00030201u);
    EXPECT_EQ(o.nPenWidth, 5);
    EXPECT_EQ(o.nBrushPattern, 3);
    // 200, 100 and 50 are 0xC8, 0x64 and 0x32, red lowest.
    EXPECT_EQ(o.crBrushColor, 0x003264C8u);
    EXPECT_EQ(o.bTransparent, 1);
    // The same space as in the file, so 4200 and 150 arrive unchanged.
    TGraphSpace inches(uInches, 300);
    o.GetPageSetupData(&inches);
    EXPECT_STREQ(o.szPageText, "Legal");
    EXPECT_EQ(o.nPageValues[0], 2);
    EXPECT_EQ(o.nPageHeight, 4200);
    // Key numbers start at 1 and the array at 0, so Margin3 is index 2. Margin1 is not in the file
    // and gives the default 75.
    EXPECT_EQ(o.nMargins[2], 150);
    EXPECT_EQ(o.nMargins[0], 75);
    o.GetDraftData();
    EXPECT_EQ(std::vector<int16_t>(o.lpDraft, o.lpDraft + 5),
              (std::vector<int16_t>{1, 0, 50, 2, 0}));
    TOptionsFile::StartupLoad();
    EXPECT_EQ(TOptionsFile::bUndoEnabled, 0);
    EXPECT_EQ(TOptionsFile::nBitmapDisplayMode, 2);
    EXPECT_EQ(TOptionsFile::nBitmapPrintMode, 4);
}

// Without the host's names nothing can be found or written: the readers
// give their defaults and the file stays as it is.
TEST(OptionsWithoutHost, ReadDefaultsAndWriteNothing) {
    // This test does not use the fixture, as that would create the application. It therefore sets
    // the file name itself and empties it again at the end.
    std::strcpy(TOptionsFile::szIniFile, kIni);
    const std::string text = "[Options]\nGeneral=9\n[Draft]\nDraft1=4\n";
    win16test::WriteFile(kIni, text);
    {
        TOptionsFile o;
        EXPECT_EQ(o.hInstance, 0);
        o.Get();
        // The file holds 9, so a 3 shows that the key was not found.
        EXPECT_EQ(o.nGeneral, 3);
        EXPECT_EQ(std::string(o.szDefaultPath), win16test::WindowsDir() + "\\"); // no file name
        o.GetDraftData();
        EXPECT_EQ(o.lpDraft[1], 1);
        // Save answers 0 although nothing is written, so its answer does not tell whether the file
        // changed. Clear does tell: 0 here, 1 when a write succeeds.
        EXPECT_EQ(o.Save(), 0);
        EXPECT_EQ(o.Clear(), 0);
        o.SaveDrawToolData();
        o.SavePageSetupData(nullptr);
        o.SaveDraftData();
        EXPECT_EQ(TOptionsFile::GetFontEnumMode(), 1);
    }
    TOptionsFile::szIniFile[0] = '\0';
    // Compares the whole text after all the save and clear calls, so an added empty section or key
    // would show as well.
    EXPECT_EQ(win16test::ReadFile(kIni), text);
}

} // namespace
