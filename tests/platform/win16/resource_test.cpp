// Resources compiled from the test program's script (test_win16.rc), an
// archive's and a plug-in's: strings per module, custom resources byte for
// byte, and the compiler's error reports.
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resource_ids.h"

namespace fs = std::filesystem;

namespace {

HINSTANCE App() { return GetModuleHandle(nullptr); }

// Reads a fixture that lies next to this source file, in binary mode so that no byte is changed.
// The path comes from __FILE__, so the source tree must be reachable at run time. A file that
// cannot be opened gives an empty string.
std::string FixtureBytes(const char* name) {
    std::ifstream in(fs::path(__FILE__).parent_path() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The result takes its length from LoadString's return value, so an absent string comes back
// empty. 300 bytes leave room for the longest string the compiler accepts, 255 characters, and its
// terminator.
std::string String(HINSTANCE h, UINT id) {
    char buf[300];
    int n = LoadString(h, id, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
}

// The bytes as a caller gets them: found, loaded, locked, sized.
std::string Bytes(HINSTANCE h, LPCSTR name, LPCSTR type) {
    HRSRC r = FindResource(h, name, type);
    if (!r) return "<missing>";
    HGLOBAL g = LoadResource(h, r);
    if (!g) return "<not loaded>";
    const char* p = static_cast<const char*>(LockResource(g));
    // The size comes from SizeofResource because the data may hold zero bytes. The bytes are
    // copied out before the block is unlocked and freed, since p points into it.
    std::string bytes(p, SizeofResource(h, r));
    UnlockResource(g);
    EXPECT_EQ(FreeResource(g), 0);
    return bytes;
}

TEST(LoadString, EachModuleReadsItsOwnTable) {
    EXPECT_EQ(String(App(), IDS_ONE), "Application string one");
    EXPECT_EQ(String(App(), IDS_LONG), kLongText);
    EXPECT_EQ(String(App(), IDS_ESCAPES), "Tab\there, \"quoted\", \"x\", back\\slash, AB\n");
    // Strings lie in blocks of sixteen, numbered from 1: id 17 is in block 17 / 16 + 1 = 2, and
    // 65535, the highest 16-bit id, in block 4096.
    EXPECT_EQ(String(App(), IDS_SEVENTEEN), "Seventeen");
    EXPECT_EQ(String(App(), IDS_LAST), "Last id");
    EXPECT_EQ(String(App(), IDS_ARCHIVE), "From the archive") << "a linked archive's table";

    HINSTANCE plug = LoadLibrary("TESTPLUG");
    // LoadLibrary reports failure with a value below 32, so a plain test against zero would let an
    // error code through.
    ASSERT_GE(plug, 32);
    EXPECT_EQ(String(plug, IDS_ONE), "Plug-in string one");
    EXPECT_EQ(String(plug, 1000), "Plug");
    EXPECT_EQ(String(App(), 1000), "");
    EXPECT_EQ(String(plug, IDS_LONG), "");
    FreeLibrary(plug);
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(LoadString(plug, IDS_ONE, buf, sizeof buf), 0) << "the plug-in is gone";
    EXPECT_EQ(buf[0], 0);
}

TEST(LoadString, CutsToTheBufferAndTerminates) {
    const std::string one = "Application string one";
    // The buffer size cb includes the terminator. The text has 22 characters, so cb 22 copies 21
    // of them and cb 23 copies them all; cb 1 has room for the terminator alone.
    struct Case {
        HINSTANCE h;
        UINT id;
        int cb;
        int copied;
        const char* text; // nullptr: the buffer is left as it was
    } cases[] = {
        {App(), IDS_ONE, 5, 4, "Appl"},
        {App(), IDS_ONE, static_cast<int>(one.size()), static_cast<int>(one.size()) - 1,
         "Application string on"},
        {App(), IDS_ONE, static_cast<int>(one.size()) + 1, static_cast<int>(one.size()),
         "Application string one"},
        {App(), IDS_ONE, 1, 0, ""},
        {App(), IDS_ONE, 0, 0, nullptr},
        {App(), IDS_ONE, -1, 0, nullptr},
        {App(), 5, 40, 0, ""},    // not in its block
        {App(), 4000, 40, 0, ""}, // no such block
        {0, IDS_ONE, 40, 0, ""},
        {0x1234, IDS_ONE, 40, 0, ""},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The fill makes stray writes visible: buf[cb] is the first byte outside the allowed size.
        // That check needs a positive cb, as -1 would index before the array, and a cb below 64.
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(LoadString(c.h, c.id, buf, c.cb), c.copied) << c.id << " cb " << c.cb;
        if (c.text) {
            EXPECT_STREQ(buf, c.text) << c.id << " cb " << c.cb;
        } else {
            EXPECT_EQ(buf[0], '#') << "cb " << c.cb;
        }
        if (c.cb > 0) {
            EXPECT_EQ(buf[c.cb], '#') << "written past cb " << c.cb;
        }
    }
    EXPECT_EQ(LoadString(App(), IDS_ONE, nullptr, 10), 0);
}

TEST(FindResource, ResourcesAreByteExact) {
    const std::string blob = FixtureBytes("blob.bin");
    ASSERT_FALSE(blob.empty());
    EXPECT_EQ(Bytes(App(), MAKEINTRESOURCE(IDR_BLOB), "VGC"), blob);
    EXPECT_EQ(Bytes(App(), "#512", "vgc"), blob) << "#id and the type in any case";
    EXPECT_EQ(Bytes(App(), "picture", "Vgc"), blob);
    EXPECT_EQ(Bytes(App(), "WEFTON", RT_BITMAP), FixtureBytes("tiny.bmp").substr(14))
        << "a bitmap without its file header";
    EXPECT_EQ(Bytes(App(), MAKEINTRESOURCE(IDR_HELP), MAKEINTRESOURCE(300)),
              std::string("\x2A\x00\x01\x00", 4));
    // The explicit length keeps the zeros inside the data: 6 bytes for alpha, 5 for beta and 1
    // that ends the list make 12.
    EXPECT_EQ(Bytes(App(), MAKEINTRESOURCE(IDR_LIST), "STRLIST"),
              std::string("alpha\0beta\0\0", 12));
    // The expected literal is split before ab because a hex escape takes every hex digit that
    // follows it: \x12ab would be read as one escape.
    EXPECT_EQ(Bytes(App(), MAKEINTRESOURCE(IDR_DATA), RT_RCDATA),
              std::string("\x01\x00\xFE\xFF\xFF\xFF\x78\x56\x34\x12"
                          "ab\x02\x01",
                          14));
    // Strings 16 to 31 in the platform's block form: a length byte and the
    // text of each, 0 for an absent one.
    EXPECT_EQ(Bytes(App(), MAKEINTRESOURCE(2), RT_STRING),
              std::string("\0\x09Seventeen", 11) + std::string(14, '\0'));
}

TEST(FindResource, WrongNameTypeOrModuleFindsNothing) {
    // Name and type must both match. PICTURE exists under VGC but not as RCDATA, and the longer
    // PICTURES does not match it.
    EXPECT_EQ(FindResource(App(), "PICTURE", RT_RCDATA), 0);
    EXPECT_EQ(FindResource(App(), "PICTURES", "VGC"), 0);
    EXPECT_EQ(FindResource(App(), MAKEINTRESOURCE(IDR_HELP), MAKEINTRESOURCE(301)), 0);
    EXPECT_EQ(FindResource(App(), "#", "VGC"), 0);
    EXPECT_EQ(FindResource(0, "PICTURE", "VGC"), 0);

    HINSTANCE plug = LoadLibrary("TESTPLUG");
    ASSERT_GE(plug, 32);
    EXPECT_EQ(FindResource(plug, "PICTURE", "VGC"), 0);
    // A resource handle counts only with the module that issued it: the plug-in gets size 0 and no
    // data for the program's handle. The null handle and 0xFFFF fail in the program itself.
    HRSRC mine = FindResource(App(), "PICTURE", "VGC");
    ASSERT_NE(mine, 0);
    EXPECT_EQ(FindResource(App(), "picture", "vgc"), mine) << "one handle per resource";
    EXPECT_EQ(SizeofResource(plug, mine), 0u) << "another module's resource";
    EXPECT_EQ(LoadResource(plug, mine), 0);
    EXPECT_EQ(LoadResource(App(), 0), 0);
    EXPECT_EQ(SizeofResource(App(), 0xFFFF), 0u);
    FreeLibrary(plug);
}

TEST(LoadResource, TheCopyOutlivesItsModule) {
    HINSTANCE plug = LoadLibrary("TESTPLUG");
    ASSERT_GE(plug, 32);
    HRSRC r = FindResource(plug, MAKEINTRESOURCE(5500), "STRLIST");
    ASSERT_NE(r, 0);
    HGLOBAL g = LoadResource(plug, r);
    ASSERT_NE(g, 0);
    // Freeing the module ends the HRSRC, while the HGLOBAL holds its own copy of the data, which
    // stays readable until FreeResource.
    FreeLibrary(plug);
    EXPECT_EQ(SizeofResource(plug, r), 0u) << "the handle went with the module";
    EXPECT_EQ(LoadResource(plug, r), 0);
    const char* p = static_cast<const char*>(LockResource(g));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 6), std::string("plug\0\0", 6));
    UnlockResource(g);
    EXPECT_EQ(FreeResource(g), 0);
    EXPECT_NE(FreeResource(g), 0) << "freed once only";
}

TEST(LoadResource, FailedAllocationAnswersZero) {
    HRSRC r = FindResource(App(), "PICTURE", "VGC");
    ASSERT_NE(r, 0);
    win16test::FailAllocation(1);
    EXPECT_EQ(LoadResource(App(), r), 0);
    EXPECT_NE(FreeResource(0), 0);
}

// ---- the compiler ----

struct Compiled {
    int status;
    std::string messages;
    bool wroteOutput;
};

// Writes the script to the test's Windows directory, runs the compiler on it through the shell and
// collects what it printed. The output is out.cpp in the same directory for every call, so it must
// be read before the next call.
Compiled Compile(const std::string& script, const std::string& name = "bad.rc") {
    std::string dir = win16test::WindowsDir();
    win16test::WriteFile(name, script);
    std::string out = dir + "/out.cpp";
    // An output left by an earlier run would make wroteOutput true for a script that failed.
    std::remove(out.c_str());
    std::string cmd =
        std::string("'") + KJRC_PATH + "' '" + dir + "/" + name + "' '" + out + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::ostringstream s;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        s.write(buf, static_cast<std::streamsize>(n));
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str(), fs::exists(out)};
}

TEST(Kjrc, BadScriptsStopWithFileLineAndMessage) {
    const std::string longText(256, 'x');
    struct Case {
        const char* script;
        // Counted from 1. A missing END is reported at the last line with text, an #if without
        // #endif at the #if.
        int line;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n  1, \"no end\nEND\n", 3, "unterminated string"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", 3, "string 1 is defined twice"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n", 2, "missing END"},
        {"STRINGTABLE BEGIN 1 \"a\" 70000 \"b\" END", 1, "out of range"},
        {"1 RCDATA\nBEGIN\n 1, 70000\nEND", 3, "does not fit in 16 bits"},
        {"1 RCDATA BEGIN 0x100000000L END", 1, "does not fit in 32 bits"},
        {"1 RCDATA BEGIN \"\\q\" END", 1, "unknown escape \\q"},
        {"1 RCDATA BEGIN UNKNOWN_ID END", 1, "unknown name UNKNOWN_ID"},
        {"1 RCDATA BEGIN 1 / 0 END", 1, "division by zero"},
        {"1 RCDATA BEGIN 1 @ END", 1, "unexpected character '@'"},
        {"\n\nX VGC \"nofile.bin\"", 3, "cannot open"},
        {"#include \"missing.h\"\n", 1, "cannot open include file"},
        {"#if 1\n1 RCDATA { 1 }\n", 1, "#if without #endif"},
        {"#define F(x) x\n1 RCDATA { F(1) }", 2, "function-like macro F"},
        {"#bogus\n", 1, "unknown directive #bogus"},
        {"/* open\n\n", 1, "unterminated comment"},
        {"1 ACCELERATORS\nBEGIN\nEND\n", 1, "ACCELERATORS resources are not supported"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", 3,
         "unknown control statement BUTTONX"},
        {"D DIALOG 0, 0, 10\nBEGIN\nEND\n", 2, "expected ,"},
        {"D DIALOG 0, 0, 10, 10\nSTYLE NOSUCH\nBEGIN\nEND\n", 2, "unknown name NOSUCH"},
        {"D DIALOG 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", 1, 0, 0, 1, 1\n", 3, "missing END of DIALOG"},
        {"D DIALOG 0, 0, 40000, 10\nBEGIN\nEND\n", 1, "width 40000 is out of range"},
        {"D DIALOG 0, 0, 1, 1\nBEGIN\n EDITTEXT 70000, 0, 0, 1, 1\nEND\n", 3,
         "control id 70000 is out of range"},
        {"A RCDATA { 1 }\n\nA RCDATA { 2 }\n", 3, "defined twice (first at"},
        {"1 VGC\n", 1, "expected a file name or BEGIN"},
        {"W BITMAP \"bad.rc\"", 1, "is not a .BMP file"},
        {"1 0 { 1 }", 1, "resource type 0 is not valid"},
    };
    // rfind with position 0 is a starts-with test: the report must be the first thing printed. The
    // case W BITMAP "bad.rc" names the script itself, which Compile has just written, so the file
    // exists but is no bitmap.
    for (const Case& c : cases) {
        Compiled r = Compile(c.script);
        std::string where = win16test::WindowsDir() + "/bad.rc:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.messages.rfind(where, 0), 0u) << c.script << "\n" << r.messages;
        EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.script << "\n" << r.messages;
        EXPECT_FALSE(r.wroteOutput) << c.script;
    }
    Compiled tooLong = Compile("STRINGTABLE BEGIN 1 \"" + longText + "\" END");
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.messages.find("longer than 255 characters"), std::string::npos);
}

TEST(Kjrc, ErrorsInAnIncludedFileNameThatFile) {
    win16test::WriteFile("part.rc", "1 RCDATA { 1 }\n2 RCDATA { \"x }\n");
    Compiled r = Compile("#include \"part.rc\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.messages.rfind(win16test::WindowsDir() + "/part.rc:2: ", 0), 0u) << r.messages;
}

TEST(Kjrc, GoodScriptWritesTheTableAndItsDependencies) {
    // The header has a struct with an unpaired double quote, which would count as an unterminated
    // string if the compiler read more than the directives. IDX is 0x10 | 2 = 18.
    win16test::WriteFile("ids.h", "#ifndef IDS_H\n#define IDS_H\n#define IDX (0x10 | 2)\n"
                                  "struct Ignored { char c = '\"'; };\n#endif\n");
    win16test::WriteFile("data.bin", std::string("\0\1\2", 3));
    Compiled r = Compile("#include \"ids.h\"\n#ifdef IDX\nIDX VGC \"data.bin\"\n#else\n#error no\n"
                         "#endif\nSTRINGTABLE { IDX, \"x\" }\n",
                         "good.rc");
    EXPECT_EQ(r.status, 0) << r.messages;
    EXPECT_TRUE(r.wroteOutput);
    std::string deps = win16test::ReadFile("out.cpp.d");
    for (const char* f : {"good.rc", "ids.h", "data.bin"})
        EXPECT_NE(deps.find(win16test::WindowsDir() + "/" + f), std::string::npos) << deps;
    std::string code = win16test::ReadFile("out.cpp");
    // Type VGC, id 18, 3 bytes: the zero at the start of data.bin does not cut it short.
    EXPECT_NE(code.find("{\"VGC\", 0, nullptr, 18, data0, 3}"), std::string::npos) << code;
    // String 18 is in block 18 / 16 + 1 = 2 of type 6, RT_STRING. The block takes 16 length bytes
    // and the one character x, 17 bytes.
    EXPECT_NE(code.find("{nullptr, 6, nullptr, 2, data1, 17}"), std::string::npos) << code;
}

} // namespace
