/*
 * Checks the Win16 profile calls, which read and write INI files, against real files in the
 * directory that win16test::WindowsDir names. A test typically writes a fixture with
 * win16test::WriteFile, calls the API, then compares either the returned text and count or the
 * exact bytes left on disk. Reads mostly go through Get and GetList, which prefill their buffers
 * with '#' so that untouched bytes show. The last two tests exchange files with Python's
 * configparser in both directions.
 */
#include <gtest/gtest.h>
#include <require.h>
#include <win16test.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Mixes LF and CRLF line ends and holds two sections whose names differ only in case. The reading
// tests rely on its exact order: KeyAndSectionLists compares names in file order and counts their
// bytes, so a key added to the first section changes the expected 44 and 45 there.
const char kReadFixture[] = "; leading comment\n"
                            "stray=before any section\n"
                            "[Intl]\n"
                            "sShortDate=dd.MM.yyyy\n"
                            "  iTime  =  1  \n"
                            "Quoted=\"  padded  \"\n"
                            "Half=\"open\n"
                            "Twice=\"\"x\"\"\n"
                            "Empty=\n"
                            "Eq=a=b=c\n"
                            "no equals sign here\n"
                            ";Hidden=comment\n"
                            "[intl]\n"
                            "sShortDate=second section is not read\n"
                            "[Devices]\r\n"
                            "HP LaserJet=HPPCL,LPT1:,LPT2:\r\n"
                            "[  Spaced Name  ]\r\n"
                            "Key=v\r\n";

// Cuts the result by the returned count, not at the first zero, so a wrong count fails a
// comparison even when the buffer holds the right text. The eight spare bytes lie beyond the size
// that the call is told about.
std::string Get(LPCSTR section, LPCSTR key, LPCSTR def, LPCSTR file = "TEST.INI", int cb = 256) {
    std::string buf(static_cast<size_t>(cb > 0 ? cb : 1) + 8, '#');
    int n = GetPrivateProfileString(section, key, def, buf.data(), cb, file);
    return buf.substr(0, static_cast<size_t>(n));
}

// The raw bytes a list call leaves, up to and with its closing zeros.
std::string GetList(LPCSTR section, int cb, int* answer, LPCSTR file = "TEST.INI") {
    // Passing a null key asks for the key names of the section, and a null section asks for the
    // section names. Each name ends in a zero, and one more zero closes the list.
    std::string buf(static_cast<size_t>(cb) + 8, '#');
    *answer = GetPrivateProfileString(section, nullptr, "", buf.data(), cb, file);
    // Returns all cb bytes, including any '#' left after the list. Callers with a roomy buffer
    // therefore compare only a prefix, while the tests of cut lists compare everything.
    return buf.substr(0, static_cast<size_t>(cb));
}

std::string Python(const std::string& script, const std::string& arg) {
    std::string file = win16test::WindowsDir() + "/check.py";
    win16test::WriteFile(file, script);
    // The argument stands in single quotes for the shell, so it must not contain one, and the
    // script path is unquoted, so it must have no spaces. Folding stderr into stdout makes a
    // Python traceback show up in the text that the test compares.
    std::string cmd = "/usr/bin/python3 " + file + " '" + arg + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        // Waits for Python to exit, so a file written by the script is complete before the caller
        // reads it.
        pclose(p);
    }
    return out;
}

// Tests the same interpreter path that Python() runs, so the two must change together.
bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

} // namespace

TEST(ProfileRead, ValuesDefaultsQuotesAndCase) {
    win16test::WriteFile("TEST.INI", kReadFixture);
    // A null default reads as an empty string. A key that is present but empty gives "" and not
    // the default, and a line without an equals sign or starting with a semicolon is no key at
    // all. Blanks around names are ignored in the file and in the arguments, and one pair of
    // enclosing quotes is removed, even from the default.
    struct Case {
        LPCSTR section, key, def, want;
    } cases[] = {
        {"intl", "SSHORTDATE", nullptr, "dd.MM.yyyy"}, // first section of a name counts
        {"INTL", "iTime", nullptr, "1"},
        {"intl", "quoted", nullptr, "  padded  "},
        {"intl", "Half", nullptr, "\"open"},
        {"intl", "Twice", nullptr, "\"x\""}, // one pair only
        {"intl", "Empty", "dflt", ""},
        {"intl", "Eq", nullptr, "a=b=c"},
        {"intl", ";Hidden", "d", "d"},
        {"intl", "Hidden", "d", "d"},
        {"intl", "no equals sign here", "d", "d"},
        {"intl", "stray", "d", "d"},
        {"devices", "hp laserjet", nullptr, "HPPCL,LPT1:,LPT2:"},
        {" spaced name ", " KEY ", nullptr, "v"},
        {"missing", "x", nullptr, ""},
        {"missing", "x", "\"quoted default\"", "quoted default"},
        {"intl", "missing", "plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def), c.want) << c.section << " / " << c.key;
}

TEST(ProfileRead, MissingFileOrNoFileGivesTheDefault) {
    EXPECT_EQ(Get("s", "k", "dflt", "NOSUCH.INI"), "dflt");
    EXPECT_EQ(Get("s", "k", "dflt", "C:\\NO\\SUCH\\DIR\\X.INI"), "dflt");
    EXPECT_EQ(Get("s", "k", "dflt", ""), "dflt");
    EXPECT_EQ(Get("s", "k", "dflt", nullptr), "dflt");
    // A failed read must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(win16test::WindowsDir() + "/NOSUCH.INI"));
}

TEST(ProfileRead, ValueIsCutToTheBuffer) {
    win16test::WriteFile("TEST.INI", "[s]\nk=abcdef\n");
    // The size includes the closing zero: 7 just fits the six letters of abcdef, 4 leaves room for
    // abc, and 1 for nothing but the zero. The default is cut in the same way.
    EXPECT_EQ(Get("s", "k", nullptr, "TEST.INI", 7), "abcdef");
    EXPECT_EQ(Get("s", "k", nullptr, "TEST.INI", 4), "abc");
    EXPECT_EQ(Get("s", "k", nullptr, "TEST.INI", 1), "");
    EXPECT_EQ(Get("s", "none", "defaultlong", "TEST.INI", 4), "def");

    char buf[8] = "#######";
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buf, 4, "TEST.INI"), 3);
    EXPECT_STREQ(buf, "abc");
    // With a size of 4 the call may touch buf[0] to buf[3], the last being the zero, so buf[4]
    // must still hold its filler.
    EXPECT_EQ(buf[4], '#');
    // A size of zero or less leaves the buffer alone, without even a closing zero.
    for (int cb : {0, -1}) {
        char none[4] = "###";
        EXPECT_EQ(GetPrivateProfileString("s", "k", "", none, cb, "TEST.INI"), 0);
        EXPECT_STREQ(none, "###");
    }
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 10, "TEST.INI"), 0);
}

TEST(ProfileRead, KeyAndSectionLists) {
    win16test::WriteFile("TEST.INI", kReadFixture);
    int n = 0;
    // The length is given explicitly because the literal contains zeros. The seven names with
    // their zeros take 44 bytes, which is the returned count; the closing zero makes 45 and is not
    // counted.
    const std::string keys("sShortDate\0iTime\0Quoted\0Half\0Twice\0Empty\0Eq\0\0", 45);
    EXPECT_EQ(GetList("INTL", 100, &n).substr(0, 45), keys);
    EXPECT_EQ(n, 44);

    // Both spellings of the repeated section are listed, although value lookups use only the
    // first. The blanks inside the brackets of the last header are dropped.
    const std::string sections("Intl\0intl\0Devices\0Spaced Name\0\0", 31);
    EXPECT_EQ(GetList(nullptr, 100, &n).substr(0, 31), sections);
    EXPECT_EQ(n, 30);

    // Cut: the size less two, closed by two zeros.
    EXPECT_EQ(GetList("intl", 14, &n), std::string("sShortDate\0i\0\0", 14));
    EXPECT_EQ(n, 12);
    EXPECT_EQ(GetList("intl", 12, &n), std::string("sShortDate\0\0", 12));
    EXPECT_EQ(n, 10);
    // Too small for any name: two bytes hold only the closing zeros, and one byte holds a single
    // zero.
    EXPECT_EQ(GetList("intl", 2, &n), std::string("\0\0", 2));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GetList("intl", 1, &n), std::string("\0", 1));
    EXPECT_EQ(n, 0);
}

TEST(ProfileRead, KeyListOfAnEmptyOrMissingSection) {
    win16test::WriteFile("TEST.INI", "[Empty]\n; nothing\n[Full]\na=1\n");
    int n = -1;
    EXPECT_EQ(GetList("empty", 10, &n).substr(0, 2), std::string("\0\0", 2));
    EXPECT_EQ(n, 0);

    char buf[32];
    std::memset(buf, '#', sizeof buf);
    // When the section is missing, the default is returned as if it were a one-name list: four
    // letters plus their zero give 5, and a second zero closes it.
    EXPECT_EQ(GetPrivateProfileString("devices", nullptr, "None", buf, sizeof buf, "TEST.INI"), 5);
    EXPECT_EQ(std::string(buf, 6), std::string("None\0\0", 6));
}

TEST(ProfileRead, IntegersFromLeadingDigitsIn16Bits) {
    win16test::WriteFile("TEST.INI", "[n]\n"
                                     "plain=42\n"
                                     "trail=12abc\n"
                                     "neg=-5\n"
                                     "pos=+7\n"
                                     "word=abc\n"
                                     "empty=\n"
                                     "big=70000\n"
                                     "quoted=\"33\"\n"
                                     "spaced=  8  \n");
    // Results wrap to 16 bits: -5 becomes 65536 - 5 = 65531, 70000 becomes 70000 - 65536 = 4464,
    // and a default of -1 becomes 65535. The default applies only when the key is missing; a key
    // with no digits or an empty value gives 0.
    struct Case {
        LPCSTR key;
        int def;
        UINT want;
    } cases[] = {
        {"plain", 9, 42}, {"trail", 9, 12},  {"neg", 9, 65531},      {"pos", 9, 7},
        {"word", 9, 0},   {"empty", 9, 0},   {"big", 9, 4464},       {"quoted", 9, 33},
        {"spaced", 9, 8}, {"missing", 9, 9}, {"missing", -1, 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, c.def, "TEST.INI"), c.want) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("n", "plain", 9, "NOSUCH.INI"), 9u);
}

TEST(ProfileWinIni, LivesInTheWindowsDirectory) {
    win16test::WriteFile("WIN.INI", "[windows]\r\ndevice=PCL,HPPCL,LPT1:\r\nScrollInset=7\r\n");
    char buf[64];
    EXPECT_EQ(GetProfileString("Windows", "Device", "None", buf, sizeof buf), 15);
    EXPECT_STREQ(buf, "PCL,HPPCL,LPT1:");
    EXPECT_EQ(GetProfileInt("windows", "ScrollInset", 11), 7u);
    EXPECT_EQ(GetProfileInt("windows", "ScrollDelay", 500), 500u);

    EXPECT_TRUE(WriteProfileString("intl", "sDecimal", ","));
    // The new section is set off by a blank line, and the existing lines keep their bytes.
    EXPECT_EQ(win16test::ReadFile("WIN.INI"), "[windows]\r\ndevice=PCL,HPPCL,LPT1:\r\n"
                                              "ScrollInset=7\r\n\r\n[intl]\r\nsDecimal=,\r\n");
}

TEST(ProfileWinIni, FoundWhateverItsCase) {
    win16test::WriteFile("win.ini", "[intl]\nsDecimal=,\n");
    char buf[8];
    EXPECT_EQ(GetProfileString("intl", "sDecimal", ".", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, ",");
    // The write must go to the existing lower-case file. Creating WIN.INI beside it would leave
    // two files that both match the name.
    EXPECT_TRUE(WriteProfileString("intl", "sDecimal", ";"));
    EXPECT_EQ(win16test::ReadFile("win.ini"), "[intl]\nsDecimal=;\n");
    EXPECT_FALSE(fs::exists(win16test::WindowsDir() + "/WIN.INI"));
}

TEST(ProfilePrivate, BareNamesAndDosPaths) {
    fs::create_directories(win16test::WindowsDir() + "/Reports/Setup");
    win16test::WriteFile("kj_sqlif.ini", "[Oracle]\nQuoteChar=\"\n");
    win16test::WriteFile("Reports/Setup/Report.Ini", "[Options]\nUnits=2\n");
    // A lone quote mark is a value in itself; only a pair is stripped.
    EXPECT_EQ(Get("oracle", "quotechar", nullptr, "KJ_SQLIF.INI"), "\"");

    // Builds a DOS path from the host path by putting C: in front and turning the slashes round.
    // The upper-case directory and file names must still find Reports/Setup/Report.Ini.
    std::string dos = "C:" + win16test::WindowsDir() + "/REPORTS/SETUP/REPORT.INI";
    for (char& c : dos)
        if (c == '/') c = '\\';
    EXPECT_EQ(Get("options", "units", nullptr, dos.c_str()), "2");
    EXPECT_TRUE(WritePrivateProfileString("Options", "Grid", "1", dos.c_str()));
    // The added line ends in CRLF even though the rest of the file uses LF.
    EXPECT_EQ(win16test::ReadFile("Reports/Setup/Report.Ini"), "[Options]\nUnits=2\nGrid=1\r\n");
}

TEST(ProfileWrite, EditsKeepTheRestOfTheFile) {
    const std::string fixture = "; options\n"
                                "[Options]\n"
                                "Units = 1\n"
                                "; grid\n"
                                "Grid=0\n"
                                "\n"
                                "[Other]\n"
                                "A=1";
    // Replacing a value keeps the key's spelling, the blanks around the equals sign and the line
    // end. A new key goes after the last non-blank line of its section, and a last line without a
    // line end is given one first. A null value deletes one key line but not the comment above it;
    // a null key deletes the section up to the next header, whatever the value is. Deleting
    // something absent succeeds and changes nothing.
    struct Case {
        LPCSTR section, key, value;
        std::string want;
    } cases[] = {
        {"options", "UNITS", "2",
         "; options\n[Options]\nUnits = 2\n; grid\nGrid=0\n\n[Other]\nA=1"},
        {"Options", "New", "x",
         "; options\n[Options]\nUnits = 1\n; grid\nGrid=0\nNew=x\r\n\n[Other]\nA=1"},
        {"other", "B", "2", fixture + "\r\nB=2\r\n"},
        {"Third", "K", "v", fixture + "\r\n\r\n[Third]\r\nK=v\r\n"},
        {"options", "grid", nullptr, "; options\n[Options]\nUnits = 1\n; grid\n\n[Other]\nA=1"},
        {"OPTIONS", nullptr, nullptr, "; options\n[Other]\nA=1"},
        {"other", nullptr, "ignored", "; options\n[Options]\nUnits = 1\n; grid\nGrid=0\n\n"},
        {"options", "nosuch", nullptr, fixture},
        {"nosuch", nullptr, nullptr, fixture},
        {"options", "units", "1", fixture},
    };
    for (const Case& c : cases) {
        // Restores the fixture for each case, so no edit builds on the one before.
        win16test::WriteFile("EDIT.INI", fixture);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "EDIT.INI"))
            << c.section << " / " << (c.key ? c.key : "(null)");
        EXPECT_EQ(win16test::ReadFile("EDIT.INI"), c.want)
            << c.section << " / " << (c.key ? c.key : "(null)");
    }
}

TEST(ProfileWrite, NewFileWithCrLfLines) {
    EXPECT_TRUE(WritePrivateProfileString("Tabulon", "TraceLevel", "3", "tabulon.ini"));
    EXPECT_TRUE(
        WritePrivateProfileString("tabulon", "TraceFileName", "C:\\TRACE.LOG", "TABULON.INI"));
    // Quotes are stored as given and removed on reading, which is how a value keeps its outer
    // blanks.
    EXPECT_TRUE(WritePrivateProfileString("Other", "K", "\"  v  \"", "TABULON.INI"));
    EXPECT_EQ(win16test::ReadFile("tabulon.ini"), "[Tabulon]\r\nTraceLevel=3\r\n"
                                                  "TraceFileName=C:\\TRACE.LOG\r\n"
                                                  "\r\n[Other]\r\nK=\"  v  \"\r\n");
    EXPECT_EQ(Get("other", "k", nullptr, "tabulon.ini"), "  v  ");
    EXPECT_EQ(GetPrivateProfileInt("TABULON", "tracelevel", 0, "tabulon.ini"), 3u);

    // Deleting from a file that is not there leaves it not there.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", nullptr, "GONE.INI"));
    EXPECT_TRUE(WritePrivateProfileString("s", nullptr, nullptr, "GONE.INI"));
    EXPECT_FALSE(fs::exists(win16test::WindowsDir() + "/GONE.INI"));
}

TEST(ProfileWrite, RefusesLineBreaksAndBadTargets) {
    const std::string fixture = "[s]\r\nk=v\r\n";
    win16test::WriteFile("TEST.INI", fixture);
    // A CR or LF in any of the three strings would start a new line in the file and could forge a
    // key or header, so the call refuses it, even when the value is null and the call would only
    // delete. A key without a section is refused too.
    struct Case {
        LPCSTR section, key, value;
    } cases[] = {
        {"s\r\n[x]", "k", "v"},    {"s", "k\nj", "v"},  {"s", "k", "v\r\nevil=1"},
        {"s", "k", "v\r"},         {"new\n", "k", "v"}, {"s", "k\r", nullptr},
        {"s\n", nullptr, nullptr}, {nullptr, "k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "TEST.INI"));
        // The same bad arguments against a file that does not exist must not create it.
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "FRESH.INI"));
    }
    EXPECT_EQ(win16test::ReadFile("TEST.INI"), fixture);
    EXPECT_FALSE(fs::exists(win16test::WindowsDir() + "/FRESH.INI"));

    // With all three strings null there is nothing to edit, and the call succeeds.
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, "TEST.INI"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", ""));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\NO\\SUCH\\DIR\\X.INI"));
    // A directory under the requested name cannot be written, and reading from it gives the
    // default.
    fs::create_directory(win16test::WindowsDir() + "/FOLDER.INI");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "FOLDER.INI"));
    EXPECT_EQ(Get("s", "k", "d", "FOLDER.INI"), "d");
}

TEST(ProfileWrite, FailedWriteKeepsTheOldFile) {
    const std::string fixture = "[s]\r\nk=v\r\n";
    win16test::WriteFile("TEST.INI", fixture);
    // A file size limit makes the write of the new text fail half way.
    auto old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, so the saved one can be put back without privileges. The new text
    // needs over 200 bytes for its value alone, well past 64.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL ok = WritePrivateProfileString("s", "k", std::string(200, 'x').c_str(), "TEST.INI");
    // The limit covers the whole process, so it is lifted before any expectation runs or other
    // file is written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old);

    EXPECT_FALSE(ok);
    EXPECT_EQ(win16test::ReadFile("TEST.INI"), fixture);
    int files = 0;
    // Counts every entry, so the expected 1 holds only if the directory had nothing but TEST.INI
    // in it.
    for (const auto& e : fs::directory_iterator(win16test::WindowsDir()))
        (void)e, ++files;
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

TEST(ProfileWrite, KeepsThePermissionsOfTheFile) {
    win16test::WriteFile("TEST.INI", "[s]\nk=v\n");
    std::string path = win16test::WindowsDir() + "/TEST.INI";
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600
    // of mkstemp, so it survives only if the write carries the old mode over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "w", "TEST.INI"));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ProfileRead, SeesChangesMadeBetweenCalls) {
    win16test::WriteFile("TEST.INI", "[s]\nk=one\n");
    EXPECT_EQ(Get("s", "k", nullptr), "one");
    // The length stays the same and the time may too, so a cache checked by size and whole-second
    // time would still answer "one".
    win16test::WriteFile("TEST.INI", "[s]\nk=two\n"); // same size, same second
    EXPECT_EQ(Get("s", "k", nullptr), "two");
    EXPECT_TRUE(WritePrivateProfileString("s", "j", "x", "TEST.INI"));
    // Replaces the file behind the API's back just after a write; the key j must not be remembered
    // from that write.
    win16test::WriteFile("TEST.INI", "[s]\nk=three\n");
    EXPECT_EQ(Get("s", "j", "gone"), "gone");
}

TEST(ProfilePython, WrittenFileReadsTheSameWithConfigparser) {
    if (!HavePython()) KJ_MISSING("/usr/bin/python3 is not installed");
    win16test::WriteFile("SHARED.INI", "; written by hand\n[SQL Server]\nQuoteChar=\"\n"
                                       "Old=1\n");
    const char* file = "SHARED.INI";
    ASSERT_TRUE(WritePrivateProfileString("Tabulon", "TraceFileName", "C:\\TEMP\\TRACE.LOG", file));
    ASSERT_TRUE(WritePrivateProfileString("Tabulon", "TraceLevel", "3", file));
    // configparser treats section names as case-sensitive, so an edit that failed to join the
    // existing "SQL Server" section would show up as a separate section in the output.
    ASSERT_TRUE(WritePrivateProfileString("sql server", "DateFormat", "{d '%Y-%m-%d'}", file));
    ASSERT_TRUE(WritePrivateProfileString("SQL SERVER", "old", nullptr, file));
    ASSERT_TRUE(WritePrivateProfileString("SQL Server", "Join", "a=b", file));

    // Interpolation is off because the DateFormat value contains percent signs, which configparser
    // would otherwise try to expand.
    const char* script = "import configparser, sys\n"
                         "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                         "c.read(sys.argv[1])\n"
                         "for s in c.sections():\n"
                         "    for k, v in c.items(s):\n"
                         "        print(s + '\\t' + k + '\\t' + v)\n";
    std::string path = win16test::WindowsDir() + "/SHARED.INI";
    std::string out = Python(script, path);
    EXPECT_EQ(out, "SQL Server\tquotechar\t\"\n"
                   "SQL Server\tdateformat\t{d '%Y-%m-%d'}\n"
                   "SQL Server\tjoin\ta=b\n"
                   "Tabulon\ttracefilename\tC:\\TEMP\\TRACE.LOG\n"
                   "Tabulon\ttracelevel\t3\n");
    // And each value configparser found reads the same here.
    size_t pos = 0;
    while (pos < out.size()) {
        size_t eol = out.find('\n', pos);
        std::string line = out.substr(pos, eol - pos);
        pos = eol + 1;
        // Splits at the first two tabs only, into section, key and value. configparser has
        // lowercased the keys, so reading them back also depends on matching without regard to
        // case.
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        std::string s = line.substr(0, t1), k = line.substr(t1 + 1, t2 - t1 - 1);
        EXPECT_EQ(Get(s.c_str(), k.c_str(), "missing", file), line.substr(t2 + 1)) << line;
    }
}

TEST(ProfilePython, ReadsAFileConfigparserWrote) {
    if (!HavePython()) KJ_MISSING("/usr/bin/python3 is not installed");
    // Setting optionxform to str keeps the case of the keys, which the list check below relies on.
    // configparser writes "key = value" with blanks around the sign and a blank line after each
    // section, and neither may appear in what is read.
    const char* script = "import configparser, sys\n"
                         "c = configparser.ConfigParser(interpolation=None)\n"
                         "c.optionxform = str\n"
                         "c['intl'] = {'sShortDate': 'dd/MM/yyyy', 'iTime': '1'}\n"
                         "c['date names'] = {'m1': 'Januar', 'm12': 'Dezember'}\n"
                         "with open(sys.argv[1], 'w') as f: c.write(f)\n";
    std::string path = win16test::WindowsDir() + "/WSINTL.INI";
    // Empty output means that Python reported no error.
    EXPECT_EQ(Python(script, path), "");
    EXPECT_EQ(Get("INTL", "sshortdate", nullptr, "WSINTL.INI"), "dd/MM/yyyy");
    EXPECT_EQ(GetPrivateProfileInt("intl", "iTime", 0, "WSINTL.INI"), 1u);
    EXPECT_EQ(Get("Date Names", "M12", nullptr, "WSINTL.INI"), "Dezember");
    int n = 0;
    // Two names with their zeros take 3 + 4 bytes, and the closing zero makes 8.
    EXPECT_EQ(GetList("date names", 16, &n, "WSINTL.INI").substr(0, 8),
              std::string("m1\0m12\0\0", 8));
}
