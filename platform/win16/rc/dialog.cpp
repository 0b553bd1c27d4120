// DIALOG statements, written in the platform's 16-bit dialog-template layout:
//
//   header:  DWORD style, BYTE item count, WORD x, y, cx, cy,
//            menu (0 | 0xFF WORD | name NUL), class (0 | name NUL),
//            caption NUL, and with DS_SETFONT: WORD point size, face NUL
//   item:    WORD x, y, cx, cy, WORD id, DWORD style,
//            class (0x80 button, 0x81 edit, 0x82 static, 0x83 list box,
//            0x84 scroll bar, 0x85 combo box | name NUL),
//            text (0xFF WORD | text NUL), BYTE size of creation data (0)
//
// Styles are lists of terms joined by |; a term led by NOT takes its bits
// away from the statement's default style.
#include <cctype>

#include "rc.h"

namespace kjrc {

namespace {

// The platform's style bits that the statements add by themselves.
constexpr uint32_t kWsPopup = 0x80000000u;
constexpr uint32_t kWsChild = 0x40000000u;
constexpr uint32_t kWsVisible = 0x10000000u;
// Contains the bit of kWsBorder, so a NOT of the caption bits takes the border away too.
constexpr uint32_t kWsCaption = 0x00C00000u;
constexpr uint32_t kWsBorder = 0x00800000u;
constexpr uint32_t kWsSysMenu = 0x00080000u;
constexpr uint32_t kWsVScroll = 0x00200000u;
constexpr uint32_t kWsGroup = 0x00020000u;
constexpr uint32_t kWsTabStop = 0x00010000u;
constexpr uint32_t kDsSetFont = 0x0040u;

// None of these is 0, which leaves 0 free to mean a named class in Item::predefined.
constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84,
                  kComboBox = 0x85;

constexpr size_t kMaxItems = 255; // the item count is one byte

// The step through unsigned char is needed because toupper is undefined for negative values, which
// a plain char above 0x7F can be.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Low byte first: 0x1234 is stored as 34 12. PutDword builds on this, so 0x12345678 becomes 78 56
// 34 12.
void PutWord(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(static_cast<uint8_t>(v));
    d.push_back(static_cast<uint8_t>(v >> 8));
}

void PutDword(std::vector<uint8_t>& d, uint32_t v) {
    PutWord(d, static_cast<uint16_t>(v));
    PutWord(d, static_cast<uint16_t>(v >> 16));
}

// The NUL is the only end mark, so an empty string still takes one byte.
void PutText(std::vector<uint8_t>& d, const std::string& s) {
    d.insert(d.end(), s.begin(), s.end());
    d.push_back(0);
}

// A name or a number, as the menu of a dialog or the text of an icon.
struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    // Holds the value only while isOrdinal is false.
    std::string name;
};

// Fields a statement leaves out keep these defaults: an ICON without a size has cx and cy 0, and a
// control without text writes an empty name.
struct Item {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    uint8_t predefined = 0; // 0: the class is named
    std::string className;
    NameOrOrdinal text;
};

// One control statement: how its operands read and what it gets by default.
struct ControlKind {
    const char* word;
    bool hasText;
    uint8_t cls;
    uint32_t style;     // default, without WS_CHILD | WS_VISIBLE
    bool styleReplaces; // a given style replaces the default's own bits
};

// The low bits of each style pick the variant within the class. Words must be in upper case,
// because Control compares them with an upper-cased token.
const ControlKind kKinds[] = {
    {"PUSHBUTTON", true, kButton, 0x00 | kWsTabStop, false},
    {"DEFPUSHBUTTON", true, kButton, 0x01 | kWsTabStop, false},
    {"CHECKBOX", true, kButton, 0x02 | kWsTabStop, false},
    {"AUTOCHECKBOX", true, kButton, 0x03 | kWsTabStop, false},
    {"RADIOBUTTON", true, kButton, 0x04 | kWsTabStop, false},
    {"STATE3", true, kButton, 0x05 | kWsTabStop, false},
    {"AUTO3STATE", true, kButton, 0x06 | kWsTabStop, false},
    {"GROUPBOX", true, kButton, 0x07, false},
    {"AUTORADIOBUTTON", true, kButton, 0x09 | kWsTabStop, false},
    {"LTEXT", true, kStatic, 0x00 | kWsGroup, false},
    {"CTEXT", true, kStatic, 0x01 | kWsGroup, false},
    {"RTEXT", true, kStatic, 0x02 | kWsGroup, false},
    {"EDITTEXT", false, kEdit, kWsBorder | kWsTabStop, false},
    {"LISTBOX", false, kListBox, 0x0001 | kWsBorder | kWsVScroll, false},
    {"COMBOBOX", false, kComboBox, 0x0001 | kWsTabStop, true},
    {"SCROLLBAR", false, kScrollBar, 0x0000, false},
};

// Ignores case. The 0 for an unlisted name goes straight into Item::predefined, where it means
// that the class is written by name.
uint8_t PredefinedClass(const std::string& name) {
    static const std::pair<const char*, uint8_t> k[] = {
        {"BUTTON", kButton},   {"EDIT", kEdit},           {"STATIC", kStatic},
        {"LISTBOX", kListBox}, {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox},
    };
    std::string u = Upper(name);
    for (const auto& [n, c] : k)
        if (u == n) return c;
    return 0;
}

// Reads one DIALOG statement by recursive descent: Run takes the position, the options and the
// controls in source order, gathers them in the members, and Write turns them into bytes at the
// end. It has to wait that long because the header holds the item count and a style that depends
// on later options. The code after each Fail counts on it not returning.
class DialogParser {
public:
    // Keeps references only, so the tokens and end must outlive the parser, and pos moves on for
    // the caller as tokens are taken.
    DialogParser(const std::vector<Token>& t, size_t& pos, const Token& end)
        : t_(t), pos_(pos), end_(end) {}

    std::vector<uint8_t> Run() {
        // Kept for the error about too many controls, which is found only after END has been read.
        Location start = Peek().where;
        x_ = Coordinate("x");
        Comma();
        y_ = Coordinate("y");
        Comma();
        cx_ = Coordinate("width");
        Comma();
        cy_ = Coordinate("height");
        Options();
        if (!IsOpen()) Fail(Peek().where, "expected BEGIN after the DIALOG statement");
        Take();
        while (!IsClose()) {
            // Without this test a file that stops early would be reported as a bad control
            // statement.
            if (Peek().kind == Tok::End) Fail(Peek().where, "missing END of DIALOG");
            Control();
        }
        Take();
        // Must come before Write, which stores the count in one byte: 256 controls would be
        // written as 0.
        if (items_.size() > kMaxItems)
            Fail(start,
                 "a dialog holds at most 255 controls, not " + std::to_string(items_.size()));
        return Write();
    }

private:
    // Past the last token this gives end_, so looking ahead needs no bounds check. The reference
    // stays valid after Take, which moves pos_ but leaves the tokens alone.
    const Token& Peek() const { return pos_ < t_.size() ? t_[pos_] : end_; }
    // At the end it returns end_ again without moving, so a loop that takes tokens must itself
    // stop at Tok::End.
    Token Take() {
        Token t = Peek();
        if (pos_ < t_.size()) ++pos_;
        return t;
    }
    // w must be in upper case. A quoted "END" is a string token and so never closes the dialog.
    static bool IsWord(const Token& t, const char* w) {
        return t.kind == Tok::Ident && Upper(t.text) == w;
    }
    static bool IsPunct(const Token& t, const char* p) {
        return t.kind == Tok::Punct && t.text == p;
    }
    bool IsOpen() const { return IsWord(Peek(), "BEGIN") || IsPunct(Peek(), "{"); }
    bool IsClose() const { return IsWord(Peek(), "END") || IsPunct(Peek(), "}"); }

    void Comma() {
        if (!IsPunct(Peek(), ",")) Fail(Peek().where, "expected ,");
        Take();
    }
    bool OptionalComma() {
        if (!IsPunct(Peek(), ",")) return false;
        Take();
        return true;
    }

    // Evaluates an expression at pos_ and checks it against low and high, both included, while it
    // is still 64 bits wide; callers can then narrow the result without losing bits. A leftover
    // identifier is tested first to give the clearer message.
    int64_t Number(int64_t low, int64_t high, const std::string& what) {
        const Token& t = Peek();
        if (t.kind == Tok::Ident) Fail(t.where, "unknown name " + t.text);
        if (!StartsExpression(t)) Fail(t.where, "expected " + what);
        Location where = t.where;
        Value v = Evaluate(t_, pos_);
        if (v.value < low || v.value > high)
            Fail(where, what + " " + std::to_string(v.value) + " is out of range");
        return v.value;
    }
    int16_t Coordinate(const char* what) {
        return static_cast<int16_t>(Number(INT16_MIN, INT16_MAX, what));
    }
    // Signed and unsigned spellings are both accepted: -1 and 65535 give the same id, 0xFFFF.
    uint16_t Id() { return static_cast<uint16_t>(Number(INT16_MIN, UINT16_MAX, "control id")); }

    std::string Text(const char* what) {
        if (Peek().kind != Tok::String) Fail(Peek().where, std::string("expected ") + what);
        std::string s;
        // Neighbouring strings are joined, so "Save " "As" reads as "Save As".
        while (Peek().kind == Tok::String)
            s += Take().text;
        // The template ends a text at its first NUL, so one inside would make the rest read as the
        // next field.
        if (s.find('\0') != std::string::npos)
            Fail(Peek().where, std::string("a NUL in the ") + what);
        return s;
    }

    // A number becomes an ordinal, a quoted string keeps its case, and a bare word is turned to
    // upper case. So 5 is an ordinal, but "5" is a name.
    NameOrOrdinal NameOrNumber(const char* what) {
        NameOrOrdinal n;
        const Token& t = Peek();
        if (StartsExpression(t)) {
            n.isOrdinal = true;
            n.ordinal = static_cast<uint16_t>(Number(0, UINT16_MAX, what));
        } else if (t.kind == Tok::String) {
            n.name = Text(what);
        } else if (t.kind == Tok::Ident) {
            n.name = Upper(Take().text);
        } else {
            Fail(t.where, std::string("expected ") + what);
        }
        return n;
    }

    // A style: terms joined by |, each an expression or NOT and one.
    uint32_t Style(uint32_t style) {
        // Terms are applied from left to right to the style passed in. From 0x50010000, NOT
        // 0x10000 | 2 first clears the tab stop and then sets 2, giving 0x50000002.
        for (;;) {
            bool clear = false;
            if (IsWord(Peek(), "NOT")) {
                Take();
                clear = true;
            }
            const Token& first = Peek();
            if (first.kind == Tok::Ident) Fail(first.where, "unknown name " + first.text);
            if (!StartsExpression(first)) Fail(first.where, "expected a style");
            // Each term is cut out and evaluated by itself, so that a NOT reaches only as far as
            // the next | outside brackets.
            std::vector<Token> term;
            int depth = 0;
            while (Peek().kind != Tok::End) {
                const Token& t = Peek();
                // Inside brackets these marks belong to the term. Outside them a word ends it too,
                // because STYLE has no closing mark and the next option or BEGIN follows directly.
                if (depth == 0 &&
                    (IsPunct(t, "|") || IsPunct(t, ",") || IsPunct(t, "{") || IsPunct(t, "}") ||
                     t.kind == Tok::Ident || t.kind == Tok::String))
                    break;
                if (IsPunct(t, "(")) ++depth;
                if (IsPunct(t, ")")) --depth;
                term.push_back(Take());
            }
            size_t at = 0;
            Value v = Evaluate(term, at);
            // Tokens left over mean the term was not one whole expression.
            if (at != term.size()) Fail(term[at].where, "unexpected " + term[at].text);
            // The range covers signed and unsigned spellings, so -1 is accepted and sets all 32
            // bits.
            if (v.value < INT32_MIN || v.value > UINT32_MAX)
                Fail(first.where, "style " + std::to_string(v.value) + " does not fit in 32 bits");
            auto bits = static_cast<uint32_t>(v.value);
            style = clear ? (style & ~bits) : (style | bits);
            if (!IsPunct(Peek(), "|")) return style;
            Take();
        }
    }

    // Options may come in any order, and a repeated one replaces the earlier value. The first
    // token that is no option word ends the list and is left for Run to check.
    void Options() {
        for (;;) {
            const Token& t = Peek();
            if (IsWord(t, "STYLE")) {
                Take();
                // Starts from 0, so a given STYLE replaces the defaults that Write would use.
                style_ = Style(0);
                hasStyle_ = true;
            } else if (IsWord(t, "CAPTION")) {
                Take();
                caption_ = Text("a caption");
                // Set even for an empty caption, which still gets the caption style bits.
                hasCaption_ = true;
            } else if (IsWord(t, "MENU")) {
                Take();
                menu_ = NameOrNumber("a menu name");
                hasMenu_ = true;
            } else if (IsWord(t, "CLASS")) {
                Take();
                NameOrOrdinal c = NameOrNumber("a class name");
                // t still refers to the CLASS word, so the error points there and not behind the
                // operand.
                if (c.isOrdinal) Fail(t.where, "a dialog class is a name");
                class_ = c.name;
            } else if (IsWord(t, "FONT")) {
                Take();
                pointSize_ = static_cast<uint16_t>(Number(0, UINT16_MAX, "a point size"));
                Comma();
                face_ = Text("a face name");
                hasFont_ = true;
            } else {
                return;
            }
        }
    }

    // Reads one statement in one of three forms: CONTROL, which spells out everything, ICON, whose
    // size is optional, and the words in kKinds, which bring their class and default style.
    void Control() {
        const Token& head = Peek();
        if (head.kind != Tok::Ident) Fail(head.where, "expected a control statement");
        std::string word = Upper(head.text);
        Location where = head.where;
        Take();
        Item it;
        if (word == "CONTROL") {
            it.text = NameOrNumber("the control's text");
            Comma();
            it.id = Id();
            Comma();
            NameOrOrdinal cls = NameOrNumber("a class name");
            if (cls.isOrdinal) Fail(where, "a control class is a name");
            // One of the six known names is stored as its class byte; any other is kept as text.
            it.predefined = PredefinedClass(cls.name);
            if (!it.predefined) it.className = cls.name;
            Comma();
            // In CONTROL the style comes before the rectangle and is required. No class default is
            // added, only child and visible.
            it.style = Style(kWsChild | kWsVisible);
            Comma();
            Rect(it);
        } else if (word == "ICON") {
            it.text = NameOrNumber("an icon name");
            Comma();
            it.id = Id();
            Comma();
            it.x = Coordinate("x");
            Comma();
            it.y = Coordinate("y");
            it.predefined = kStatic;
            it.style = kWsChild | kWsVisible | 0x03; // SS_ICON
            if (OptionalComma()) {
                it.cx = Coordinate("width");
                Comma();
                it.cy = Coordinate("height");
                // A style can follow only after a size. It adds to the icon style, and NOT can
                // take bits from it.
                if (OptionalComma()) it.style = Style(it.style);
            }
        } else {
            const ControlKind* kind = nullptr;
            for (const ControlKind& k : kKinds)
                if (word == k.word) kind = &k;
            if (!kind) Fail(where, "unknown control statement " + word);
            // Kinds without text go straight to the id, and their text stays empty.
            if (kind->hasText) {
                it.text.name = Text("the control's text");
                Comma();
            }
            it.id = Id();
            Comma();
            Rect(it);
            it.predefined = kind->cls;
            // Used as it stands when no style is given: a DEFPUSHBUTTON gets 0x50010001.
            it.style = kWsChild | kWsVisible | kind->style;
            if (OptionalComma()) {
                uint32_t base = kWsChild | kWsVisible;
                // A LISTBOX starts from 0x50A00001, and the given style adds to it. A COMBOBOX
                // drops its low default 1 and starts from 0x50010000, so a given 2 yields
                // 0x50010002; if the 1 stayed, the result would be 3, another kind of combo box.
                if (!kind->styleReplaces)
                    base |= kind->style;
                else
                    base |= kind->style & 0xFFFF0000u; // the window bits stay
                it.style = Style(base);
            }
        }
        items_.push_back(std::move(it));
    }

    // The order x, y, width, height is that of the source and also of the template.
    void Rect(Item& it) {
        it.x = Coordinate("x");
        Comma();
        it.y = Coordinate("y");
        Comma();
        it.cx = Coordinate("width");
        Comma();
        it.cy = Coordinate("height");
    }

    std::vector<uint8_t> Write() {
        // hasStyle_ tells STYLE 0 from no STYLE at all. Without one the style is 0x80880000; a
        // caption makes it 0x80C80000, and a font as well 0x80C80040.
        uint32_t style = hasStyle_ ? style_ : (kWsPopup | kWsBorder | kWsSysMenu);
        if (hasCaption_) style |= kWsCaption;
        if (hasFont_) style |= kDsSetFont;
        std::vector<uint8_t> d;
        PutDword(d, style);
        d.push_back(static_cast<uint8_t>(items_.size()));
        // Negative coordinates keep their bits: -1 is written as FF FF.
        PutWord(d, static_cast<uint16_t>(x_));
        PutWord(d, static_cast<uint16_t>(y_));
        PutWord(d, static_cast<uint16_t>(cx_));
        PutWord(d, static_cast<uint16_t>(cy_));
        if (!hasMenu_) {
            d.push_back(0);
        } else if (menu_.isOrdinal) {
            // The leading 0xFF marks a number, so menu 5 is written as FF 05 00.
            d.push_back(0xFF);
            PutWord(d, menu_.ordinal);
        } else {
            PutText(d, menu_.name);
        }
        // Without a CLASS or CAPTION these are empty and write a single 0 byte each, which keeps
        // the later fields in place.
        PutText(d, class_);
        PutText(d, caption_);
        // Tests the style bit rather than hasFont_, because the bit tells a reader that the font
        // fields follow. A STYLE that sets 0x40 without a FONT therefore still writes size 0 and
        // an empty face.
        if (style & kDsSetFont) {
            PutWord(d, pointSize_);
            PutText(d, face_);
        }
        // Items follow in source order with no padding between them; each one starts where the
        // last ended.
        for (const Item& it : items_) {
            PutWord(d, static_cast<uint16_t>(it.x));
            PutWord(d, static_cast<uint16_t>(it.y));
            PutWord(d, static_cast<uint16_t>(it.cx));
            PutWord(d, static_cast<uint16_t>(it.cy));
            PutWord(d, it.id);
            PutDword(d, it.style);
            // A class byte stands alone, without a NUL after it; only a named class is ended by
            // one.
            if (it.predefined)
                d.push_back(it.predefined);
            else
                PutText(d, it.className);
            if (it.text.isOrdinal) {
                d.push_back(0xFF);
                PutWord(d, it.text.ordinal);
            } else {
                PutText(d, it.text.name);
            }
            d.push_back(0);
        }
        return d;
    }

    const std::vector<Token>& t_;
    size_t& pos_;
    const Token& end_;
    int16_t x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    uint32_t style_ = 0;
    // These record that an option was given, which its value alone cannot show.
    bool hasStyle_ = false, hasCaption_ = false, hasMenu_ = false, hasFont_ = false;
    std::string caption_, class_, face_;
    NameOrOrdinal menu_;
    uint16_t pointSize_ = 0;
    std::vector<Item> items_;
};

} // namespace

// Expects pos at the first coordinate, after the DIALOG word, and leaves it just behind the
// closing END or }.
std::vector<uint8_t> DialogTemplate(const std::vector<Token>& tokens, size_t& pos,
                                    const Token& end) {
    return DialogParser(tokens, pos, end).Run();
}

} // namespace kjrc
