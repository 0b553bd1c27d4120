// Links end to end: a report document links an item of a test-server
// document on disk; the item changes; the automatic link follows at once and
// the manual one when updated; Edit Links shows and changes the source; the
// document is saved, read by olefile, reopened, and binds again; a source
// that is gone is reported and nothing breaks.
#include <ole2uidlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "../platform/ole2/tools.h"
#include "fixture.h"
#include "oledlgs.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;
using oletest::ServerObject;

// Counts the view changes the host is told of and ignores the other happenings.
class ViewHost : public OleClientNotify {
public:
    int viewChanged = 0;
    void Happening(OleClientObj*, OBJHAPPEN what) override {
        if (what == HAPPEN_VIEWCHANGED) ++viewChanged;
    }
};

// Holds two source files on disk, the server document that is running, if there is one, and the
// links pasted into report documents. A test that closes the running document itself has to set
// running to null.
class Links : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
        // Q1 is 100 in one file and 900 in the other, so the picture of a link tells which file it
        // came from.
        win16test::WriteFile("SALES.TSD", "Q1=100\nQ2=200\n");
        win16test::WriteFile("OTHER.TSD", "Q1=900\n");
        sales = Dos("SALES.TSD");
        other = Dos("OTHER.TSD");
    }
    void TearDown() override {
        // Links are released before their source is closed, and both before the base class takes
        // down the documents and the application.
        owned.clear();
        if (running) running->CloseDocument();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0) << "server objects leaked";
        LPRUNNINGOBJECTTABLE rot = nullptr;
        GetRunningObjectTable(0, &rot);
        // A closed document must also have left the running object table; otherwise a later link
        // to this path could bind to it.
        EXPECT_EQ(rot->IsRunning(Moniker(sales, "")), S_FALSE);
    }
    std::string Dos(const std::string& name) {
        std::string p = "C:" + win16test::WindowsDir() + "\\" + name;
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }
    // A link to Q1 whose source has gone.
    OleClientObj* SourcelessLink() {
        running = ServerObject::OpenDocument(sales);
        OleClientObj* link = PasteLink(Doc(), "Q1");
        // Closes the link while its source still runs, and only if it was made. The picture it
        // received when pasted is what remains to be shown.
        if (link->m_status == S_OK) link->m_pOleObject->Close(OLECLOSE_NOSAVE);
        running->CloseDocument();
        // Keeps TearDown from closing the document a second time.
        running = nullptr;
        return link;
    }
    OleClientDoc* Doc(HFILE hf = 0) {
        // Like NewDoc, but connected to host, which counts the view changes.
        OLEDOCINFO info = {app.get(), "REPORT.TAB", docWnd, FALSE, 10000, 10000, &host};
        docs.push_back(std::make_unique<OleClientDoc>(&info, hf, "REPORT.TAB"));
        return docs.back().get();
    }
    template <class... A> OleClientObj* Make(OleClientDoc* doc, A... args) {
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        owned.push_back(std::make_unique<OleClientObj>(&info, args...));
        return owned.back().get();
    }
    // The file's moniker, with an item after "!" when one is named; the
    // test keeps it until its end.
    LPMONIKER Moniker(const std::string& file, const std::string& item) {
        LPMONIKER mk = nullptr;
        CreateFileMoniker(file.c_str(), &mk);
        if (!item.empty()) {
            LPMONIKER i = nullptr, both = nullptr;
            CreateItemMoniker("!", item.c_str(), &i);
            CreateGenericComposite(mk, i, &both);
            // The composite holds its own references to its parts, so both are released here and
            // only the composite is kept.
            i->Release();
            mk->Release();
            mk = both;
        }
        // kept owns the reference; callers get a borrowed pointer and must not release it.
        kept.emplace_back(mk);
        return mk;
    }
    // Pastes a link to the item, as Paste Link does.
    OleClientObj* PasteLink(OleClientDoc* doc, const std::string& item) {
        // The source lives on this stack frame. Flushing the clipboard below makes OLE let go of
        // it before it is destroyed, and the link has to be made before that.
        oletest::EmbedSource src("", Moniker(sales, item));
        OleSetClipboard(&src);
        OleClientObj* obj = Make(doc, OBJECTTYPE(OT_LINKED), HGLOBAL(0));
        OleFlushClipboard();
        return obj;
    }
    static std::string Picture(OleClientObj* obj) {
        HGLOBAL h = 0;
        obj->GetMetafileData(&h);
        // No picture gives a text that a test can compare, not a crash on locking a null handle.
        if (!h) return "(none)";
        // Takes the whole block, so comparing with "PIC 100" also checks that the block has no
        // extra bytes.
        std::string s(static_cast<char*>(GlobalLock(h)), GlobalSize(h));
        GlobalUnlock(h);
        GlobalFree(h);
        return s;
    }
    // Runs the Edit Links dialog; the user's actions go to its link container.
    void EditLinks(OleClientDoc* doc, OleClientObj* selected,
                   std::function<void(IOleUILinkContainer*)> user) {
        // The answer runs inside the EditLinksDialog constructor, so the references it captures
        // are still good.
        ole2uitest::AnswerDialog([&](const char* name, void* rec) -> UINT {
            EXPECT_STREQ(name, "EditLinks");
            user(static_cast<OLEUIEDITLINKS*>(rec)->lpOleUILinkContainer);
            return OLEUI_OK;
        });
        EditLinksDialog dlg(doc, selected);
    }
    // What GetLinkSource tells about one link, with the strings copied so that the originals can
    // be freed at once.
    struct Source {
        std::string display, full, shortType;
        DWORD lenFile = 0;
        BOOL available = FALSE, selected = FALSE;
    };
    static HRESULT GetSource(IOleUILinkContainer* lc, DWORD id, Source& out) {
        LPSTR display = nullptr, full = nullptr, shortType = nullptr;
        HRESULT hr = lc->GetLinkSource(id, &display, &out.lenFile, &full, &shortType,
                                       &out.available, &out.selected);
        // Each returned string is copied, null as empty, and then freed. The pointers start as
        // null, so a call that fails without setting them gives empty strings.
        for (auto [from, to] : {std::pair{display, &out.display}, std::pair{full, &out.full},
                                std::pair{shortType, &out.shortType}}) {
            *to = from ? from : "";
            OleStdFreeString(from, nullptr);
        }
        return hr;
    }
    // Lets unique_ptr give back a COM reference in place of deleting the object.
    struct Release {
        void operator()(IUnknown* p) const { p->Release(); }
    };

    oletest::ServerFactory factory;
    ViewHost host;
    std::string sales, other;
    ServerObject* running = nullptr;
    std::vector<std::unique_ptr<IMoniker, Release>> kept;
    std::vector<std::unique_ptr<OleClientObj>> owned;
};

TEST_F(Links, FollowTheirSourceAndChangeItThroughEditLinks) {
    // Opened first, so the pasted links find their source running.
    running = ServerObject::OpenDocument(sales);
    ASSERT_NE(running, nullptr);
    OleClientDoc* doc = Doc();
    OleClientObj* automatic = PasteLink(doc, "Q1");
    OleClientObj* manual = PasteLink(doc, "Q1");
    ASSERT_EQ(automatic->m_status, S_OK);
    ASSERT_EQ(manual->m_status, S_OK);
    EXPECT_EQ(automatic->m_type, OT_LINKED);
    EXPECT_EQ(Picture(automatic), "PIC 100");
    BOOL enable = FALSE;
    doc->EditLinksEnable(&enable);
    EXPECT_TRUE(enable);

    // The user makes the second link manual.
    EditLinks(doc, automatic, [&](IOleUILinkContainer* lc) {
        // 0 starts the walk through the links and 0 ends it. They come in the order they were
        // pasted, so a is the automatic link and m the manual one.
        DWORD a = lc->GetNextLink(0), m = lc->GetNextLink(a);
        ASSERT_NE(m, 0u);
        EXPECT_EQ(lc->GetNextLink(m), 0u);
        EXPECT_EQ(lc->SetLinkUpdateOptions(m, OLEUPDATE_ONCALL), S_OK);
        DWORD opt = 0;
        lc->GetLinkUpdateOptions(m, &opt);
        EXPECT_EQ(opt, DWORD(OLEUPDATE_ONCALL));
    });

    // The item changes in the server: the automatic link follows and the
    // host hears of it after the call; the manual one waits.
    running->SetItem("Q1", "150");
    EXPECT_EQ(Picture(automatic), "PIC 150");
    EXPECT_EQ(Picture(manual), "PIC 100");
    // The notice to the host waits in the message queue, so the count is read only after the
    // messages have been handled.
    win16test::Pump();
    EXPECT_GE(host.viewChanged, 1);

    EditLinks(doc, automatic, [&](IOleUILinkContainer* lc) {
        DWORD a = lc->GetNextLink(0), m = lc->GetNextLink(a);
        EXPECT_EQ(lc->UpdateLink(m, TRUE, TRUE), S_OK);
        EXPECT_EQ(Picture(manual), "PIC 150");

        Source src;
        ASSERT_EQ(GetSource(lc, a, src), S_OK);
        EXPECT_EQ(src.display, sales + "!Q1");
        // lenFile marks where the file name ends in the display name; what follows it, "!Q1", is
        // the item.
        EXPECT_EQ(src.lenFile, sales.size());
        EXPECT_EQ(src.full, "Test Server Sheet");
        EXPECT_EQ(src.shortType, "Test Server Sheet");
        EXPECT_TRUE(src.available);
        // The dialog was opened with the automatic link selected, so a is selected and m is not.
        EXPECT_TRUE(src.selected);
        ASSERT_EQ(GetSource(lc, m, src), S_OK);
        EXPECT_FALSE(src.selected);

        // To the other file, checked by binding, then updated from it.
        std::string to = other + "!Q1";
        DWORD eaten = 0;
        // The file part's length tells where to split the name, and TRUE asks for a check by
        // binding. eaten then equals the full length, which means the whole name was understood.
        EXPECT_EQ(lc->SetLinkSource(a, to.data(), DWORD(other.size()), &eaten, TRUE), S_OK);
        EXPECT_EQ(eaten, to.size());
        EXPECT_EQ(lc->UpdateLink(a, TRUE, TRUE), S_OK);
        EXPECT_EQ(Picture(automatic), "PIC 900");
        ASSERT_EQ(GetSource(lc, a, src), S_OK);
        EXPECT_EQ(src.display, to);
        EXPECT_TRUE(src.available);

        // And back, as typed (not checked): the running source updates it.
        std::string back = sales + "\\Q1";
        EXPECT_EQ(lc->SetLinkSource(a, back.data(), DWORD(sales.size()), &eaten, FALSE), S_OK);
        // The file on disk still says 100. 150 exists only in the running document, so the link
        // did bind to that one.
        EXPECT_EQ(Picture(automatic), "PIC 150");
        ASSERT_EQ(GetSource(lc, a, src), S_OK);
        EXPECT_EQ(src.display, back);
        EXPECT_EQ(src.lenFile, sales.size());
    });
    EXPECT_TRUE(win16test::MessageBoxes().empty());
}

// An icon picture's size in pixels, from its header's extent in HIMETRIC.
SIZE IconSize(HGLOBAL icon) {
    const auto* p = static_cast<const BYTE*>(GlobalLock(icon));
    // The extents are 16-bit numbers, low byte first, in units of 2540 to the inch. At 96 pixels
    // an inch, adding 1270 rounds to the nearest: 847 gives 82582 / 2540 = 32 pixels.
    SIZE s = {int16_t((int16_t(p[2] | p[3] << 8) * 96 + 1270) / 2540),
              int16_t((int16_t(p[4] | p[5] << 8) * 96 + 1270) / 2540)};
    GlobalUnlock(icon);
    return s;
}

// Black ink on white paper, two pixels of margin round the picture.
std::vector<std::string> Ink(const oletest::Paper& paper, SIZE s) {
    // The margin of 2 on each side adds 4 to both sizes, and ink that strays outside the picture
    // shows up there.
    return win16test::PixelRows(paper.dc, 0, 0, s.cx + 4, s.cy + 4, RGB(255, 255, 255),
                                RGB(0, 0, 0));
}

// The picture's metafile played into its own size at (2, 2).
std::vector<std::string> Played(HGLOBAL icon) {
    SIZE s = IconSize(icon);
    oletest::Paper paper(s.cx + 4, s.cy + 4);
    DWORD size = GlobalSize(icon);
    HMETAFILE mf =
        SetMetaFileBitsEx(UINT(size - 8), static_cast<const BYTE*>(GlobalLock(icon)) + 8);
    GlobalUnlock(icon);
    // The mode comes first, because SetViewportExt has no effect in the default one. The metafile
    // is then scaled into s.cx by s.cy pixels, starting at (2, 2).
    SetMapMode(paper.dc, MM_ANISOTROPIC);
    SetViewportOrg(paper.dc, 2, 2);
    SetViewportExt(paper.dc, s.cx, s.cy);
    EXPECT_TRUE(PlayMetaFile(paper.dc, mf));
    DeleteMetaFile(mf);
    return Ink(paper, s);
}

TEST(IconPictures, PlayTheGlyphWithTheLabelCentredUnderIt) {
    HGLOBAL icon = OleGetIconOfClass(oletest::kServerClass, const_cast<LPSTR>("Quarterly"), FALSE);
    ASSERT_NE(icon, 0);
    SIZE s = IconSize(icon);
    oletest::Paper ref(s.cx + 4, s.cy + 4);
    DWORD ext = GetTextExtent(ref.dc, "Quarterly", 9);
    int tw = LOWORD(ext), th = HIWORD(ext);
    // The label must be wider than the 32-pixel glyph; otherwise the picture's width would not be
    // the label's.
    ASSERT_GT(tw, 32);
    EXPECT_EQ(s.cx, tw);
    EXPECT_EQ(s.cy, 32 + 2 + th);
    std::vector<std::string> rows = Played(icon);
    // Centres the glyph: with a label 52 pixels wide it starts at 2 + 10 = 12, and row() fills up
    // the 56 columns with 12 dots on either side.
    int x0 = 2 + (s.cx - 32) / 2;
    auto row = [&](const std::string& glyph) {
        return std::string(size_t(x0), '.') + glyph + std::string(size_t(s.cx + 4 - x0 - 32), '.');
    };
    std::string edge = "#" + std::string(30, '.') + "#";
    for (int y = 0; y < 32; ++y) {
        // Rows 0 to 7 and row 31 are solid. Rows 14 to 25 have a block in the middle, 1 + 9 + 12 +
        // 9 + 1 = 32 pixels across, and the others show just the two sides.
        std::string want = y < 8 || y == 31    ? std::string(32, '#')
                           : y >= 14 && y < 26 ? "#" + std::string(9, '.') + std::string(12, '#') +
                                                     std::string(9, '.') + "#"
                                               : edge;
        EXPECT_EQ(rows[size_t(2 + y)], row(want)) << "row " << y;
    }
    // The label: the same ink as the text drawn there directly.
    SetBkMode(ref.dc, TRANSPARENT);
    TextOut(ref.dc, 2, 2 + 34, "Quarterly", 9);
    std::vector<std::string> text = Ink(ref, s);
    // Makes sure the reference text left ink, or the comparison below could pass with two blank
    // pictures.
    EXPECT_NE(text[size_t(2 + 34 + th / 2)].find('#'), std::string::npos);
    // y counts from the top of the picture, so this runs from the gap under the glyph to the
    // paper's last row, bottom margin included.
    for (int y = 32; y < s.cy + 4 - 2; ++y)
        EXPECT_EQ(rows[size_t(2 + y)], text[size_t(2 + y)]) << "row " << y;
    char label[32];
    EXPECT_EQ(OleUIMetafilePictExtractLabel(icon, label, sizeof label, nullptr), 9u);
    EXPECT_STREQ(label, "Quarterly");
    // The returned length leaves out the terminator: a buffer of 4 holds "Qua" and the zero, so 3.
    EXPECT_EQ(OleUIMetafilePictExtractLabel(icon, label, 4, nullptr), 3u);
    EXPECT_STREQ(label, "Qua");
    GlobalFree(icon);
}

TEST(IconPictures, ADamagedBlockYieldsNoLabel) {
    HGLOBAL icon = OleGetIconOfClass(oletest::kServerClass, const_cast<LPSTR>("Sales"), FALSE);
    DWORD size = GlobalSize(icon);
    std::string good(static_cast<const char*>(GlobalLock(icon)), size);
    GlobalUnlock(icon);
    GlobalFree(icon);
    auto block = [](const std::string& bytes) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        return h;
    };
    size_t text = good.rfind("Sales");
    ASSERT_NE(text, std::string::npos);
    std::string longText = good, hugeRecord = good, headerOnly = good.substr(0, 8);
    // The byte before last ahead of the text is the low byte of its length, which now claims 240
    // characters or more.
    longText[text - 2] = char(0xF0); // the string runs past its record
    // The picture header takes 8 bytes and the metafile header 18, so this changes the size field
    // of the first record.
    hugeRecord[8 + 18] = char(0xFF); // the first record runs past the block
    // The first case ends the block in the middle of the label. The last gives its length because
    // it contains zero bytes, at which a plain C string would stop.
    for (const std::string& bad : {good.substr(0, text + 2), longText, hugeRecord, headerOnly,
                                   std::string("\x08\0\x4F\x03\x4F\x03\0\0ICONSales\0", 18)}) {
        HGLOBAL h = block(bad);
        // Starts as "#", so an empty label afterwards shows that the function wrote the terminator
        // itself.
        char label[32] = "#";
        EXPECT_EQ(OleUIMetafilePictExtractLabel(h, label, sizeof label, nullptr), 0u);
        EXPECT_STREQ(label, "");
        GlobalFree(h);
    }
    char label[32] = "#";
    EXPECT_EQ(OleUIMetafilePictExtractLabel(0, label, sizeof label, nullptr), 0u);
}

TEST_F(Links, ABoundLinkIsDrawnByItsSource) {
    running = ServerObject::OpenDocument(sales);
    OleClientObj* link = PasteLink(Doc(), "Q1");
    ASSERT_EQ(link->m_status, S_OK);
    Log().calls.clear();
    HDC dc = GetDC(docWnd);
    RECT r = {0, 0, 96, 48};
    EXPECT_EQ(link->Draw(dc, &r, FALSE), S_OK);
    ReleaseDC(docWnd, dc);
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "Draw"), 1);
    // 96 pixels are one inch, 2540 units. A pixel is about 26 units, so 30 allows for little more
    // than one pixel of rounding.
    EXPECT_NEAR(Log().drawn.right, 2540, 30);
}

TEST_F(Links, ALinkWithoutItsSourceShowsTheKeptPicture) {
    // Set before the link is made, because the picture kept with it is taken at that time.
    Log().redPictures = true;
    OleClientObj* link = SourcelessLink();
    ASSERT_EQ(link->m_status, S_OK);
    Log().calls.clear();
    // 1 x 0.5 inch: 96 x 48 pixels
    oletest::Paper paper(100, 50);
    RECT r = {0, 0, 96, 48};
    EXPECT_EQ(link->Draw(paper.dc, &r, FALSE), S_OK);
    // The red area must come from the kept picture, since no server object was asked to draw.
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "Draw"), 0);
    std::vector<std::string> rows = paper.Rows(0, 0, 100, 50);
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(rows[size_t(y)], y < 48 ? std::string(96, '#') + "...." : std::string(100, '.'))
            << "row " << y;
}

TEST_F(Links, ALinkShownAsAnIconDrawsTheIcon) {
    OleClientObj* link = SourcelessLink();
    ASSERT_EQ(link->m_status, S_OK);
    ASSERT_EQ(link->SetAspect(DVASPECT_ICON, 0), S_OK);
    // Without a label and with TRUE, the class's type name becomes the label.
    HGLOBAL icon = OleGetIconOfClass(oletest::kServerClass, nullptr, TRUE);
    SIZE s = IconSize(icon);
    std::vector<std::string> want = Played(icon);
    GlobalFree(icon);
    oletest::Paper paper(s.cx + 4, s.cy + 4);
    // Placed at (2, 2), as Played places the expected picture, so the two can be compared row by
    // row.
    RECT r = {2, 2, int16_t(2 + s.cx), int16_t(2 + s.cy)};
    EXPECT_EQ(link->Draw(paper.dc, &r, FALSE), S_OK);
    EXPECT_EQ(Ink(paper, s), want);
    // Paper row 10 is glyph row 8, the first one below the solid band: a side pixel, then white.
    // This rules out that both pictures are merely blank.
    EXPECT_EQ(Ink(paper, s)[10].substr(size_t(2 + (s.cx - 32) / 2), 3), "#..");
}

TEST_F(Links, SaveReopenBindAgainAndLoseTheSource) {
    running = ServerObject::OpenDocument(sales);
    OleClientDoc* doc = Doc();
    OleClientObj* link = PasteLink(doc, "Q2");
    ASSERT_EQ(link->m_status, S_OK);
    // Copied, because the link is destroyed before the name is used to find its storage again.
    std::string name = link->m_storageName;
    std::string path = Dos("REPORT.TAB");
    HFILE hf = _lcreat(path.c_str(), 0);
    ASSERT_EQ(doc->Save(hf), S_OK);
    _lclose(hf);

    if (oletest::HaveOlefile()) {
        std::FILE* f = std::fopen(win16::HostPath(path.c_str()).c_str(), "rb");
        std::string bytes;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, n);
        std::fclose(f);
        // The compound file starts after the first 6 bytes of the document, and olefile needs it
        // at the start of a file.
        win16test::WriteFile("image.stg", bytes.substr(6));
        // Prints a line for each stream: its path, then its content in hex. The control characters
        // 1 and 2 that begin OLE stream names are printed as digits, so "1Ole" and "2OlePres000"
        // can be searched for.
        std::string out = oletest::Python(
            "import sys, olefile\nole = olefile.OleFileIO(sys.argv[1])\n"
            "for e in sorted(ole.listdir()):\n    print('/'.join(e).replace('\\x01', '1')"
            ".replace('\\x02', '2'), ole.openstream(e).read().hex())\n",
            win16test::WindowsDir() + "/image.stg");
        auto hex = [](const std::string& s) {
            std::string h;
            char b[3];
            // Unsigned, because a negative char would be widened and printed with leading f
            // digits.
            for (unsigned char c : s) {
                std::snprintf(b, sizeof b, "%02x", c);
                h += b;
            }
            return h;
        };
        // The link record: version, link flag, automatic, then the file
        // moniker's path and the item inside the composite.
        EXPECT_NE(out.find(name + "/1Ole 010000020100000001000000"), std::string::npos) << out;
        EXPECT_NE(out.find(hex(sales + std::string(1, '\0'))), std::string::npos) << out;
        EXPECT_NE(out.find(hex("Q2")), std::string::npos) << out;
        // The picture kept for showing the link while its source is away.
        EXPECT_NE(out.find(name + "/2OlePres000 ffffffff03000000"), std::string::npos) << out;
        EXPECT_NE(out.find(hex("PIC 200")), std::string::npos) << out;
    }

    // The links of the first document go, while the source keeps running for the reopened one to
    // bind to.
    owned.clear();
    hf = _lopen(path.c_str(), OF_READ);
    OleClientDoc* back = Doc(hf);
    _lclose(hf);
    LPSTORAGE child = back->OpenChildStorage(back->m_pStorage, name.c_str());
    ASSERT_NE(child, nullptr);
    OleClientObj* again = Make(back, child);
    child->Release();
    ASSERT_EQ(again->m_status, S_OK);
    EXPECT_EQ(again->m_type, OT_LINKED);
    // Read before the links are re-established, so this is the picture that was saved with the
    // document.
    EXPECT_EQ(Picture(again), "PIC 200");
    EXPECT_EQ(back->ReestablishLinks(), S_OK);
    LPOLELINK ol = nullptr;
    again->m_pOleObject->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&ol));
    LPUNKNOWN bound = nullptr;
    // GetBoundSource succeeds only while the link is connected, so it shows whether
    // ReestablishLinks did bind it.
    EXPECT_EQ(ol->GetBoundSource(&bound), S_OK) << "the link did not bind again";
    if (bound) bound->Release();

    // The server closes the link and the document; the file goes.
    again->m_pOleObject->Close(OLECLOSE_NOSAVE);
    ol->Release();
    running->CloseDocument();
    running = nullptr;
    // With the document closed and its file deleted, the link can neither find a running source
    // nor open one.
    std::remove(win16::HostPath(sales.c_str()).c_str());
    // Only the messages of the dialog below are to be compared.
    win16test::ClearMessageBoxes();
    EditLinks(back, again, [&](IOleUILinkContainer* lc) {
        DWORD id = lc->GetNextLink(0);
        EXPECT_EQ(lc->UpdateLink(id, TRUE, TRUE), OLE_E_CANT_BINDTOSOURCE);
        Source src;
        ASSERT_EQ(GetSource(lc, id, src), S_OK);
        // A link whose source is gone still knows its name; just the available flag changes.
        EXPECT_EQ(src.display, sales + "!Q2");
        EXPECT_FALSE(src.available);
        EXPECT_TRUE(FAILED(lc->OpenLinkSource(id)));
    });
    std::vector<std::string> texts;
    for (const auto& b : win16test::MessageBoxes())
        texts.push_back(b.text);
    // The full list in order: the failed update and the failed opening put up these three messages
    // and no others.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Update not completed.", "No additional action taken.",
                                        "Source not available."}));
    // What the link showed stays.
    EXPECT_EQ(Picture(again), "PIC 200");
}

} // namespace
