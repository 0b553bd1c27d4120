// MENU statements, written in the platform's menu-template layout:
//
//   header:  WORD version (0), WORD header size (0)
//   item:    WORD flags, WORD id (not for a pop-up), text NUL
//
// A pop-up's items follow it; the last item of each level carries MF_END.
//
//   menu     := open {entry} close
//   entry    := MENUITEM string, expr {[","] option} | MENUITEM SEPARATOR
//             | POPUP string {[","] option} open entry {entry} close
//   option   := CHECKED | GRAYED | INACTIVE | MENUBREAK | MENUBARBREAK | HELP
#include <cctype>

#include "rc.h"

namespace kjrc {

namespace {

// Turns the tokens of one MENU body into the bytes of a menu template. Run writes the header and
// opens the block, then Level appends the entries to one byte vector and calls itself for a
// pop-up, so nested items land right behind their parent. Item ids go through Evaluate, which
// advances the same caller-owned position as the reader's own methods. When MenuTemplate returns,
// that position is just past the closing END.
constexpr uint16_t kMfGrayed = 0x0001, kMfDisabled = 0x0002, kMfChecked = 0x0008, kMfPopup = 0x0010,
                   kMfMenuBarBreak = 0x0020, kMfMenuBreak = 0x0040, kMfEnd = 0x0080,
                   kMfHelp = 0x4000;

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void PutWord(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(static_cast<uint8_t>(v));
    d.push_back(static_cast<uint8_t>(v >> 8));
}

class MenuReader {
public:
    // Keeps references only, so the tokens, the position and the end token must outlive the
    // reader.
    MenuReader(const std::vector<Token>& t, size_t& pos, const Token& end)
        : t_(t), pos_(pos), end_(end) {}

    std::vector<uint8_t> Run() {
        std::vector<uint8_t> d;
        PutWord(d, 0);
        PutWord(d, 0);
        Open("MENU");
        // An empty block is accepted at the top only. Level refuses one, so this test has to come
        // first; the result is then just the four header bytes.
        if (IsClose()) {
            Take();
            return d; // a menu without items
        }
        Level(d);
        return d;
    }

private:
    const std::vector<Token>& t_;
    size_t& pos_;
    const Token& end_;

    // Past the last token this gives end_, so the keyword tests need no bounds check of their own.
    const Token& Peek() const { return pos_ < t_.size() ? t_[pos_] : end_; }
    Token Take() {
        Token t = Peek();
        if (pos_ < t_.size()) ++pos_;
        return t;
    }
    bool IsWord(const char* w) const {
        return Peek().kind == Tok::Ident && Upper(Peek().text) == w;
    }
    bool IsPunct(const char* p) const { return Peek().kind == Tok::Punct && Peek().text == p; }
    bool IsOpen() const { return IsWord("BEGIN") || IsPunct("{"); }
    bool IsClose() const { return IsWord("END") || IsPunct("}"); }
    void Open(const char* what) {
        if (!IsOpen()) Fail(Peek().where, std::string("expected BEGIN after ") + what);
        Take();
    }

    // Commas are skipped wherever they stand, and the first token that is neither a comma nor an
    // option is left for Level to judge. ", CHECKED, GRAYED" gives 0x0008 | 0x0001 = 0x0009.
    uint16_t Options() {
        uint16_t flags = 0;
        for (;;) {
            if (IsPunct(",")) {
                Take();
                continue;
            }
            if (IsWord("CHECKED"))
                flags |= kMfChecked;
            else if (IsWord("GRAYED"))
                flags |= kMfGrayed;
            else if (IsWord("INACTIVE"))
                flags |= kMfDisabled;
            else if (IsWord("MENUBREAK"))
                flags |= kMfMenuBreak;
            else if (IsWord("MENUBARBREAK"))
                flags |= kMfMenuBarBreak;
            else if (IsWord("HELP"))
                flags |= kMfHelp;
            else
                return flags;
            Take();
        }
    }

    std::string Text(const char* what) {
        if (Peek().kind != Tok::String)
            Fail(Peek().where, std::string("expected the text of ") + what);
        return Take().text;
    }

    // The entries up to the level's END; the last one gets MF_END.
    void Level(std::vector<uint8_t>& d) {
        if (IsClose()) Fail(Peek().where, "a POPUP needs at least one item");
        for (;;) {
            // An index and not a pointer, because the vector may reallocate while the entry, or a
            // pop-up's whole subtree, is appended.
            size_t at = d.size();
            if (IsWord("MENUITEM")) {
                Take();
                if (IsWord("SEPARATOR")) {
                    Take();
                    // A separator is an item with zero flags, zero id and empty text: five zero
                    // bytes.
                    PutWord(d, 0);
                    PutWord(d, 0);
                    d.push_back(0);
                } else {
                    std::string text = Text("a MENUITEM");
                    if (IsPunct(",")) Take();
                    // Taken before Evaluate moves the position, so a range error points at the id.
                    Location where = Peek().where;
                    Value id = Evaluate(t_, pos_);
                    if (id.value < 0 || id.value > 0xFFFF)
                        Fail(where,
                             "menu item id " + std::to_string(id.value) + " is out of range");
                    uint16_t flags = Options();
                    // MENUITEM "Hi", 258 as the last entry of its level ends up as 80 00 02 01 48
                    // 69 00; the 80 is added once END is seen.
                    PutWord(d, flags);
                    PutWord(d, static_cast<uint16_t>(id.value));
                    d.insert(d.end(), text.begin(), text.end());
                    d.push_back(0);
                }
            } else if (IsWord("POPUP")) {
                Take();
                std::string text = Text("a POPUP");
                uint16_t flags = Options() | kMfPopup;
                PutWord(d, flags);
                d.insert(d.end(), text.begin(), text.end());
                d.push_back(0);
                Open("POPUP");
                // The inner call consumes the pop-up's own END, so the close test below looks at
                // the enclosing level again.
                Level(d);
            } else if (Peek().kind == Tok::End) {
                Fail(Peek().where, "missing END of MENU");
            } else {
                Fail(Peek().where, "expected MENUITEM, POPUP or END in a MENU");
            }
            if (IsClose()) {
                Take();
                // MF_END fits in the low byte of the flags, which PutWord stored first, so
                // changing one byte is enough. A closing pop-up goes from 0x10 to 0x90.
                d[at] |= kMfEnd;
                return;
            }
        }
    }
};

} // namespace

std::vector<uint8_t> MenuTemplate(const std::vector<Token>& tokens, size_t& pos, const Token& end) {
    return MenuReader(tokens, pos, end).Run();
}

} // namespace kjrc
