// Files by handle: what the libraries rely on when they read and write
// .BMP files through _lopen, _lcreat, _lread, _lwrite, _llseek, _lclose.
#include <gtest/gtest.h>
#include <win16test.h>
#include <windows.h>

#include <string>

// Exercises the handle-based file calls on files in the emulated Windows directory, checking both
// the counts and offsets returned and the bytes that end up stored. A file is written, closed and
// then reopened, with win16test::ReadFile as a second view that does not go through a handle.
// Failures are recognised by HFILE_ERROR, and win16test::Reset clears what earlier work left
// behind.
TEST(Files, CreateWriteSeekRead) {
    std::string path = win16test::WindowsDir() + "/DATA.BIN";
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(win16test::ReadFile(path), "hello world");

    // DOS spelling, another case: the same file.
    std::string dos = path.substr(0, path.size() - 8) + "data.bin";
    // The last eight characters, as long as DATA.BIN, are already replaced; only the separators
    // remain.
    for (char& c : dos)
        if (c == '/') c = '\\';
    f = _lopen(dos.c_str(), OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buf[16] = {};
    EXPECT_EQ(_llseek(f, 6, 0), 6);
    EXPECT_EQ(_lread(f, buf, sizeof buf), 5u); // a short read at the end
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(_lread(f, buf, sizeof buf), 0u);
    // Origin 2 counts from the end, 11 - 5 = 6, and origin 1 from the current place, 6 + 1 = 7.
    EXPECT_EQ(_llseek(f, -5, 2), 6);
    EXPECT_EQ(_llseek(f, 1, 1), 7);
    EXPECT_EQ(_llseek(f, -100, 0), HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "x", 1), UINT(HFILE_ERROR)); // opened for reading
    EXPECT_EQ(_lclose(f), 0);

    // _lcreat empties a file that is there.
    f = _lcreat(path.c_str(), 0);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(win16test::ReadFile(path), "");
}

TEST(Files, Failures) {
    std::string missing = win16test::WindowsDir() + "/none.bin";
    EXPECT_EQ(_lopen(missing.c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    std::string nowhere = win16test::WindowsDir() + "/no/such/dir/x.bin";
    EXPECT_EQ(_lcreat(nowhere.c_str(), 0), HFILE_ERROR);
    char c;
    EXPECT_EQ(_lread(HFILE(99), &c, 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_lclose(HFILE(99)), HFILE_ERROR);

    // Reset closes what a test left open.
    std::string path = win16test::WindowsDir() + "/open.bin";
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR);
    win16test::Reset();
    // The handle went stale with Reset, so a second close has to fail.
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

TEST(File, OpenFileOpensCreatesTestsAndDeletes) {
    win16test::Reset();
    std::string name = win16test::WindowsDir() + "/OPEN.TXT";
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_READ), HFILE_ERROR);
    // 2 is the DOS code for file not found.
    EXPECT_EQ(of.nErrCode, 2);
    HFILE hf = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, name.c_str());
    EXPECT_EQ(_lwrite(hf, "abc", 3), 3u);
    _lclose(hf);
    // OF_EXIST only tests: the file is closed again before the call returns, so there is nothing
    // to _lclose.
    EXPECT_NE(OpenFile(name.c_str(), &of, OF_EXIST), HFILE_ERROR);
    hf = OpenFile(name.c_str(), &of, OF_READ);
    char buf[8] = "";
    EXPECT_EQ(_lread(hf, buf, sizeof buf), 3u);
    _lclose(hf);
    EXPECT_NE(OpenFile(name.c_str(), &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(OpenFile(name.c_str(), &of, OF_EXIST), HFILE_ERROR);
}

TEST(File, HugeReadsAndWritesGoInPieces) {
    win16test::Reset();
    std::string name = win16test::WindowsDir() + "/BIG.BIN";
    std::string data(100000, 'x');
    // As 7 is odd, the bytes run through all 256 values, zero included.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    HFILE hf = _lcreat(name.c_str(), 0);
    EXPECT_EQ(_hwrite(hf, data.data(), LONG(data.size())), LONG(data.size()));
    _lclose(hf);
    // Ten spare bytes make the read ask for 100010 and get 100000.
    std::string back(data.size() + 10, '\0');
    hf = _lopen(name.c_str(), OF_READ);
    EXPECT_EQ(_hread(hf, back.data(), LONG(back.size())), LONG(data.size()));
    _lclose(hf);
    back.resize(data.size());
    EXPECT_EQ(back, data);
    EXPECT_EQ(_hread(HFILE(999), back.data(), 4), HFILE_ERROR);
}
