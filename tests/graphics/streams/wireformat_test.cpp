// The byte format of primitives, counted strings and raw bytes.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "streamtest.h"

// Each case compares the bytes written with a layout worked out by hand. For example, -305419896
// is -0x12345678, whose two's complement is 0xEDCBA988, so low byte first it is 88 A9 CB ED. The
// long double takes ten bytes: eight of mantissa with its leading one stored, then sign and
// exponent, so 1.0 ends in 0x3FFF and -3.0 in 0xC000.
TEST(WireFormat, PrimitivesAreLittleEndianWithTheirFixedWidths) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"char", Written([](opstream& os) { os << 'A'; }), "A"},
        {"unsigned char", Written([](opstream& os) { os << uint8_t(0xFE); }), Bytes({0xFE})},
        {"short", Written([](opstream& os) { os << int16_t(-2); }), Bytes({0xFE, 0xFF})},
        {"unsigned short", Written([](opstream& os) { os << uint16_t(0x1234); }),
         Bytes({0x34, 0x12})},
        {"long", Written([](opstream& os) { os << int32_t(-305419896); }),
         Bytes({0x88, 0xA9, 0xCB, 0xED})},
        {"unsigned long", Written([](opstream& os) { os << uint32_t(0x12345678); }),
         Bytes({0x78, 0x56, 0x34, 0x12})},
        {"float", Written([](opstream& os) { os << 1.5f; }), Bytes({0, 0, 0xC0, 0x3F})},
        {"double", Written([](opstream& os) { os << -2.0; }), Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0})},
        {"long double", Written([](opstream& os) { os << 1.0L; }),
         Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {"long double -3", Written([](opstream& os) { os << -3.0L; }),
         Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0xC0})},
    };
    // EXPECT rather than ASSERT, so one bad width does not hide the cases after it.
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, c.expected) << c.what;
}

// Primitives carry no type tag, so the reads must name the same types in the same order as the
// writes.
TEST(WireFormat, PrimitivesReadBackAsWritten) {
    std::string bytes = Written([](opstream& os) {
        // The integers sit at the ends of their ranges to catch a lost sign or width. 1.0e4000L is
        // too large for a double and would come back as infinity if it passed through one.
        os << 'z' << uint8_t(200) << int16_t(-32768) << uint16_t(65535) << int32_t(INT32_MIN)
           << uint32_t(0xFFFFFFFF) << 3.25f << 1e300 << 1.0e4000L;
    });
    // The widths add up to 36 bytes, which leaves no room for tags or padding.
    EXPECT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 10);
    Reader r(bytes);
    char c;
    uint8_t uc;
    int16_t s;
    uint16_t us;
    int32_t l;
    uint32_t ul;
    float f;
    double d;
    long double ld;
    r.is >> c >> uc >> s >> us >> l >> ul >> f >> d >> ld;
    EXPECT_TRUE(r.is.good());
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -32768);
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(l, INT32_MIN);
    EXPECT_EQ(ul, 0xFFFFFFFFu);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(d, 1e300);
    EXPECT_EQ(ld, 1.0e4000L);
}

// The extended form is the machine's own long double, byte for byte.
TEST(WireFormat, ExtendedFormMatchesTheMachinesLongDouble) {
    // Comparing ten raw bytes has a meaning only where long double has the 64-bit mantissa, so the
    // test stops here on other machines.
    ASSERT_EQ(LDBL_MANT_DIG, 64) << "the machine has no x87 extended precision";
    // -0.0L equals 0.0L under ==, and -1e-4940L lies below LDBL_MIN and is denormal; comparing
    // bytes keeps both cases exact.
    const long double values[] = {
        0.0L,     -0.0L,    1.0L / 3, -1e-4940L, LDBL_MAX, LDBL_MIN, 3.14159265358979323846264L,
        INFINITY, -INFINITY};
    for (long double v : values) {
        std::string bytes = Written([&](opstream& os) { os << v; });
        ASSERT_EQ(bytes.size(), 10u);
        // Ten bytes and not sizeof v, since the object in memory is larger and its padding has no
        // fixed value.
        EXPECT_EQ(std::memcmp(bytes.data(), &v, 10), 0) << double(v);
        Reader r(bytes);
        long double back = 0;
        r.is >> back;
        EXPECT_EQ(std::memcmp(&back, &v, 10), 0) << double(v);
    }
    // A NaN is unequal even to itself, so it is tested by kind and not by value.
    long double nan = NAN;
    Reader r(Written([&](opstream& os) { os << nan; }));
    long double back = 0;
    r.is >> back;
    EXPECT_TRUE(std::isnan(back));
}

TEST(WireFormat, CountedStrings) {
    std::string s255(255, 'x');
    // 255 is the largest length that one byte can hold.
    EXPECT_EQ(Written([&](opstream& os) { os.writeString(s255.c_str()); }), "\xFF" + s255);
    EXPECT_EQ(Written([](opstream& os) { os.writeString(""); }), Bytes({0}));
    EXPECT_EQ(Written([](opstream& os) { os.fwriteString("abc"); }), Counted("abc"));
    // Longer texts keep 255 characters, so the length byte matches.
    std::string s300(300, 'y');
    // Without the cut the length byte would be 300 - 256 = 44, and a reader would take the other
    // 256 characters for the data that follows.
    EXPECT_EQ(Written([&](opstream& os) { os.writeString(s300.c_str()); }),
              "\xFF" + std::string(255, 'y'));
    EXPECT_EQ(Written([&](opstream& os) { os.fwriteString(s300.c_str()); }),
              "\xFF" + std::string(255, 'y'));
    // A null pointer is written like an empty text, so the stored bytes do not tell the two apart.
    EXPECT_EQ(Written([](opstream& os) { os.writeString(nullptr); }), Bytes({0}));

    // The literal is split after \x03 because a hex escape takes in all hex digits that follow,
    // and a, b and c are such digits.
    Reader r("\x05hello\x03"
             "abc\x00");
    char* a = r.is.readString();
    char* b = r.is.freadString();
    char* c = r.is.readString();
    ASSERT_TRUE(a && b && c);
    EXPECT_STREQ(a, "hello");
    EXPECT_STREQ(b, "abc");
    EXPECT_STREQ(c, "");
    // The caller owns the texts, and the two readers allocate differently: readString pairs with
    // delete[], freadString with free.
    delete[] a;
    free(b);
    delete[] c;
}

TEST(WireFormat, StringIntoASmallBufferLeavesTheRestUnread) {
    std::string twenty = "abcdefghijklmnopqrst";
    Reader r(Counted(twenty));
    char buf[10];
    // The filler makes sure that the terminator found later was put there by the read.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(r.is.readString(buf, sizeof buf), buf);
    // Nine characters and the terminator fill the ten bytes. The other 11 of the 20 are not
    // skipped, so the next read would start in the middle of the text.
    EXPECT_STREQ(buf, "abcdefghi");
    EXPECT_EQ(r.Rest(), "jklmnopqrst");

    Reader z(Counted("abc"));
    // With no room even for a terminator the call returns null before it takes the length byte, so
    // the text can still be read whole.
    EXPECT_EQ(z.is.freadString(buf, 0), nullptr);
    EXPECT_EQ(z.Rest(), Counted("abc"));
}

TEST(WireFormat, RawBytesAndWords) {
    const char data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(Written([&](opstream& os) {
                  os.fwriteBytes(data, 5);
                  os.fwriteBytes(data, 0);
                  os.writeWord(0xBEEF);
              }),
              Bytes({1, 2, 3, 4, 5, 0xEF, 0xBE}));
    Reader r(Bytes({9, 8, 7, 0x34, 0x12}));
    char got[3] = {0, 0, 0};
    // A read of no bytes must neither move the stream nor fail it, or the three bytes after it
    // would come out shifted.
    r.is.freadBytes(got, 0);
    r.is.freadBytes(got, 3);
    EXPECT_EQ(std::string(got, 3), Bytes({9, 8, 7}));
    EXPECT_EQ(r.is.readWord(), 0x1234);
    EXPECT_TRUE(r.is.good());
}

// Running out of data sets end of file and fail without a box; a value
// receives only the bytes that arrived, and every later read does nothing.
TEST(WireFormat, ShortReadsSetEndOfFileAndFail) {
    Reader r(Bytes({0x11, 0x22, 0x33}));
    int32_t l = 0x7F7F7F7F;
    r.is >> l;
    // The three bytes fill the low end of the little-endian value, and its top byte keeps the
    // earlier 0x7F.
    EXPECT_EQ(l, 0x7F332211);
    EXPECT_EQ(r.is.rdstate(), pstream::eofbit | pstream::failbit);
    EXPECT_TRUE(win16test::MessageBoxes().empty());

    int16_t s = 0x5555;
    char c = 'q';
    // The stream has already failed, so both variables must keep their marker values.
    r.is >> s >> c;
    EXPECT_EQ(s, 0x5555);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(r.is.readString(), nullptr);

    Reader e("");
    uint8_t b = 0;
    e.is >> b;
    // This is the first read on a stream still good: at end of data the single byte becomes 0xFF,
    // whereas the char above was left alone because its stream had failed before.
    EXPECT_EQ(b, 0xFF);
    EXPECT_TRUE(e.is.eof() && e.is.fail());

    // A counted string cut short keeps what arrived.
    Reader t("\x06"
             "abc");
    // The length promises six characters and three arrive. The text is still terminated and still
    // the caller's to delete, though the stream has failed.
    char* text = t.is.readString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(t.is.fail());
    delete[] text;
}
