// The demonstration's picture, saved as a PNG file that PIL reads.
#include <gtest/gtest.h>
#include <portdemo.h>
#include <win16test.h>

#include <cstdio>
#include <string>

#include "graphtest.h"

namespace {

class PortDemo : public testing::Test {
protected:
    void TearDown() override { graphtest::ClearUserFonts(); }
};

} // namespace

TEST_F(PortDemo, DemoPictureIsAPngOthersRead) {
    std::string path = win16test::WindowsDir() + "/portdemo.png";
    ASSERT_TRUE(SavePortDemo(path));
    std::string cmd = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                      "').convert('RGB'); print(im.size, im.getpixel((100, 150)), "
                      "im.getpixel((20, 20)), im.getpixel((170, 350)), im.getpixel((5, 5)))\"";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[256] = "";
    size_t n = fread(out, 1, sizeof out - 1, p);
    out[n] = '\0';
    pclose(p);
    // The filled rectangle, its outline, the hollow box and the background.
    EXPECT_STREQ(out, "(640, 480) (180, 200, 240) (20, 40, 120) (200, 240, 200) (250, 248, 240)\n");
}
