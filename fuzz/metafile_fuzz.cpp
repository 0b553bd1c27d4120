// Arbitrary bytes as a metafile: played on a small colour bitmap, then
// played again into a metafile being recorded and that one played too.
#include <win16test.h>
#include <windows.h>

namespace {

HDC paper = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    win16test::Reset();
    HDC screen = GetDC(0);
    paper = CreateCompatibleDC(screen);
    SelectObject(paper, CreateCompatibleBitmap(screen, 32, 32));
    ReleaseDC(0, screen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x10000) return 0;
    HMETAFILE mf = SetMetaFileBitsEx(UINT(size), data);
    if (!mf) return 0;
    PlayMetaFile(paper, mf);
    HDC mdc = CreateMetaFile(nullptr);
    PlayMetaFile(mdc, mf);
    HMETAFILE again = CloseMetaFile(mdc);
    PlayMetaFile(paper, again);
    DeleteMetaFile(again);
    DeleteMetaFile(mf);
    return 0;
}
