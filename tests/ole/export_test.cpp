// Exporting an object's data to a file the user names: through the server's
// own file, which the server reads back, or as a format the object offers.
#include <commdlg.h>
#include <commdlgtest.h>
#include <dlgs.h>

#include <algorithm>

#include "fixture.h"
#include "testserver.h"

namespace {

using oletest::Log;
using oletest::OleTest;
using oletest::ServerObject;

class Export : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        factory.Register();
        doc = NewDoc();
    }
    void TearDown() override {
        owned.clear();
        OleTest::TearDown();
        EXPECT_EQ(Log().live, 0);
    }
    OleClientObj* Insert() {
        POINT pos = {0, 0};
        OLEOBJINFO info = {doc, &pos};
        owned.push_back(std::make_unique<OleClientObj>(&info, oletest::kServerClass, HGLOBAL(0)));
        OleClientObj* obj = owned.back().get();
        static_cast<ServerObject*>(obj->m_pOleObject)->text = "Q1=42\n";
        return obj;
    }
    std::string Dos(const std::string& name) {
        std::string p = "C:" + win16test::WindowsDir() + "\\" + name;
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }
    // The user picks the file type at index (from 0) and types the name.
    void Answer(const std::string& file, int type, std::vector<std::string>* types) {
        win16test::ScriptDialog([=](HWND dlg) {
            char caption[32] = "";
            GetWindowText(dlg, caption, sizeof caption);
            EXPECT_STREQ(caption, "Export File...");
            if (types) {
                types->clear();
                LRESULT n = SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < n; ++i) {
                    char t[80] = "";
                    SendDlgItemMessage(dlg, cmb1, CB_GETLBTEXT, WPARAM(i),
                                       reinterpret_cast<LPARAM>(t));
                    types->push_back(t);
                }
            }
            SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, WPARAM(type), 0);
            SetDlgItemText(dlg, edt1, file.c_str());
            win16test::ClickDlgItem(dlg, file.empty() ? IDCANCEL : IDOK);
        });
    }
    oletest::ServerFactory factory;
    OleClientDoc* doc = nullptr;
    std::vector<std::unique_ptr<OleClientObj>> owned;
};

TEST_F(Export, ThroughTheServersFileWhichItReadsBack) {
    OleClientObj* obj = Insert();
    std::vector<std::string> types;
    Answer(Dos("OUT.TSD"), 0, &types);
    EXPECT_EQ(obj->ExportAsFile(), S_OK);
    // The class name: its short type has more than 15 characters, so the
    // application name.
    EXPECT_EQ(types, std::vector<std::string>{"Server (*.*)"});
    EXPECT_EQ(commdlgtest::Calls().back().flags, DWORD(OFN_PATHMUSTEXIST));
    // The server opens what it exported as a document of its own.
    POINT pos = {0, 0};
    OLEOBJINFO info = {doc, &pos};
    owned.push_back(
        std::make_unique<OleClientObj>(&info, Dos("OUT.TSD").c_str(), HGLOBAL(0), BOOL(FALSE)));
    ASSERT_EQ(owned.back()->m_status, S_OK);
    EXPECT_EQ(static_cast<ServerObject*>(owned.back()->m_pOleObject)->text, "Q1=42\n");

    Answer("", 0, nullptr); // cancelled
    EXPECT_EQ(obj->ExportAsFile(), S_FALSE);
}

TEST_F(Export, AsAFormatTheObjectOffers) {
    Log().noFiles = true;
    Log().picture = "METAFILE";
    OleClientObj* obj = Insert();
    // The picture is not in global memory: only the text is offered.
    std::vector<std::string> types;
    Answer(Dos("OUT.TXT"), 0, &types);
    EXPECT_EQ(obj->ExportAsFile(), S_OK);
    EXPECT_EQ(types, std::vector<std::string>{"CF_TEXT (*.*)"});
    EXPECT_EQ(win16test::ReadFile("OUT.TXT"), std::string("Q1=42\n\0", 7));

    // A folder that does not exist: the dialog refuses it and stays, the
    // user cancels, and nothing is written.
    win16test::ClearMessageBoxes();
    win16test::AnswerMessageBox(IDOK);
    win16test::ScriptDialog([&](HWND dlg) {
        SetDlgItemText(dlg, edt1, Dos("NOSUCH\\OUT.TXT").c_str());
        win16test::ClickDlgItem(dlg, IDOK);
        win16test::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(obj->ExportAsFile(), S_FALSE);
    EXPECT_EQ(win16test::MessageBoxes().size(), 1u);
    EXPECT_EQ(win16test::ReadFile("NOSUCH/OUT.TXT"), "");
}

TEST_F(Export, APackageNamedByItsProgramAndWrittenWithoutItsHeader) {
    Log().noFiles = true;
    std::string head = std::string("\2\0", 2) +
                       std::string("Label\0PBRUSH.EXE\0C:\\PIC.BMP\0", 28) +
                       std::string("abcdefg", 7) + std::string("C:\\PIC.BMP\0", 11) + "hijk";
    Log().package = head + "BMDATA";
    OleClientObj* obj = Insert();
    std::vector<std::string> types;
    Answer(Dos("PIC.BMP"), 1, &types);
    EXPECT_EQ(obj->ExportAsFile(), S_OK);
    EXPECT_EQ(types, (std::vector<std::string>{"CF_TEXT (*.*)", "Pbrush File (*.*)"}));
    EXPECT_EQ(win16test::ReadFile("PIC.BMP"), "BMDATA");

    // A header cut short leaves nothing to write past the block.
    Log().package = std::string("\2\0Label\0PB", 10);
    Answer(Dos("CUT.BMP"), 1, &types);
    EXPECT_EQ(obj->ExportAsFile(), S_OK);
    EXPECT_EQ(types[1], "Package (*.*)");
    EXPECT_EQ(win16test::ReadFile("CUT.BMP"), "");
}

} // namespace
