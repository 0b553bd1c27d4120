// The statements of a script: STRINGTABLE blocks, and resources given by a
// file or by a list of data.  Each type keyword has a handler for its body;
// the keywords of the types not handled yet are refused by name.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rc.h"

namespace fs = std::filesystem;

namespace kjrc {

namespace {

// Parses the preprocessed tokens into a list of resources, each with a type, a name and its bytes.
// String tables only fill a map by id; any other statement reads name, type and flags, then calls
// the body handler chosen for the type. When the tokens run out, the strings are packed into
// blocks and appended, and duplicates are looked for last so that the blocks are covered too. The
// statement methods share one position in the tokens, which Evaluate and MenuTemplate also
// advance.
constexpr uint16_t kRtCursor = 1;
constexpr uint16_t kRtBitmap = 2;
constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtMenu = 4;
constexpr uint16_t kRtDialog = 5;
constexpr uint16_t kRtString = 6;
constexpr uint16_t kRtRcdata = 10;

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An empty text means the resource or type goes by number; NameOrId refuses empty names, so the
// two cases cannot be confused.
std::string Describe(const std::string& text, uint16_t id) {
    return text.empty() ? std::to_string(id) : text;
}

class Parser {
public:
    Parser(Preprocessed& script, const std::string& scriptPath)
        : script_(script), t_(script.tokens), folder_(fs::path(scriptPath).parent_path()) {
        end_.kind = Tok::End;
        end_.where = t_.empty() ? Location{scriptPath, 1} : t_.back().where;
    }

    std::vector<Resource> Run() {
        while (Peek().kind != Tok::End) {
            if (IsWord(Peek(), "STRINGTABLE"))
                StringTable();
            else
                ResourceStatement();
        }
        // Tables anywhere in the script may add strings to the same block, so blocks can be built
        // only after the last statement.
        AddStringBlocks();
        CheckDuplicates();
        // Moves the list out, so Run is good for one call per parser.
        return std::move(resources_);
    }

private:
    using Body = void (Parser::*)(Resource&);
    // The handler runs after name, type and flags have been consumed; it must fill the data and
    // leave the position after the body.
    struct TypeKeyword {
        const char* word;
        uint16_t id;
        Body body;
    };

    // Adding a type means adding its row and the handler of its body.
    static const std::vector<TypeKeyword>& TypeKeywords() {
        static const std::vector<TypeKeyword> k = {
            {"RCDATA", kRtRcdata, &Parser::DataBody},   {"BITMAP", kRtBitmap, &Parser::BitmapBody},
            {"CURSOR", kRtCursor, &Parser::FileBody},   {"ICON", kRtIcon, &Parser::FileBody},
            {"DIALOG", kRtDialog, &Parser::DialogBody}, {"MENU", kRtMenu, &Parser::MenuBody},
        };
        return k;
    }

    // Expects a word already in upper case. ResourceStatement asks twice: for the first word, as
    // some statements have no name in front, and for the type.
    static bool NotYetSupported(const std::string& word) {
        static const char* const k[] = {
            "DIALOGEX", "MENUEX",       "ACCELERATORS",    "VERSIONINFO", "FONT",
            "FONTDIR",  "MESSAGETABLE", "DLGINIT",         "TOOLBAR",     "HTML",
            "LANGUAGE", "VERSION",      "CHARACTERISTICS", "ANICURSOR",   "ANIICON",
            "PLUGPLAY", "VXD",          "DLGINCLUDE"};
        for (const char* w : k)
            if (word == w) return true;
        return false;
    }

    // These flags are recognised so they can be skipped; nothing about them is stored in the
    // resource.
    static bool IsMemoryFlag(const Token& t) {
        static const char* const k[] = {"PRELOAD",  "LOADONCALL",  "FIXED",
                                        "MOVEABLE", "DISCARDABLE", "PURE",
                                        "IMPURE",   "SHARED",      "NONSHARED"};
        if (t.kind != Tok::Ident) return false;
        std::string u = Upper(t.text);
        for (const char* w : k)
            if (u == w) return true;
        return false;
    }

    // The token list does not change during parsing, so a reference from here into it stays valid
    // after Take moves on.
    const Token& Peek() const { return pos_ < t_.size() ? t_[pos_] : end_; }
    Token Take() {
        Token t = Peek();
        if (pos_ < t_.size()) ++pos_;
        return t;
    }
    static bool IsWord(const Token& t, const char* word) {
        return t.kind == Tok::Ident && Upper(t.text) == word;
    }
    static bool IsPunct(const Token& t, const char* p) {
        return t.kind == Tok::Punct && t.text == p;
    }
    bool IsOpen() const { return IsWord(Peek(), "BEGIN") || IsPunct(Peek(), "{"); }
    bool IsClose() const { return IsWord(Peek(), "END") || IsPunct(Peek(), "}"); }

    void Open(const char* what) {
        if (!IsOpen()) Fail(Peek().where, std::string("expected BEGIN after ") + what);
        Take();
    }
    void SkipMemoryFlags() {
        while (IsMemoryFlag(Peek()))
            Take();
    }

    // Both limits are inclusive. The location is saved first because Evaluate moves the position.
    int64_t Number(int64_t low, int64_t high, const char* what) {
        Location where = Peek().where;
        Value v = Evaluate(t_, pos_);
        if (v.value < low || v.value > high)
            Fail(where, std::string(what) + " " + std::to_string(v.value) + " is out of range");
        return v.value;
    }

    // ---- STRINGTABLE [flags] BEGIN id [,] "text" ... END ----
    void StringTable() {
        Take();
        SkipMemoryFlags();
        Open("STRINGTABLE");
        while (!IsClose()) {
            if (Peek().kind == Tok::End) Fail(Peek().where, "missing END of STRINGTABLE");
            // Checked ahead of Number so that a stray word is reported as a missing id and not as
            // an unknown name in an expression.
            if (!StartsExpression(Peek())) Fail(Peek().where, "expected a string id");
            Location where = Peek().where;
            auto id = static_cast<uint16_t>(Number(0, 0xFFFF, "string id"));
            if (IsPunct(Peek(), ",")) Take();
            if (Peek().kind != Tok::String) Fail(Peek().where, "expected a string");
            std::string text;
            // Adjacent strings join into one entry: "ab" "cd" is stored as abcd.
            while (Peek().kind == Tok::String)
                text += Take().text;
            // The length is later stored in a single byte, so 255 is the largest that fits.
            if (text.size() > 255)
                Fail(where, "string " + std::to_string(id) + " is longer than 255 characters");
            // The map spans the whole script, so a repeated id is caught even when the two tables
            // stand apart.
            if (strings_.count(id))
                Fail(where, "string " + std::to_string(id) + " is defined twice");
            strings_[id] = {text, where};
        }
        Take();
    }

    // Strings go in blocks of 16, the platform's RT_STRING resources named
    // id / 16 + 1: each string a length byte and its bytes.
    void AddStringBlocks() {
        // Collects the blocks that hold at least one string: ids 5 and 20 give blocks 1 and 2. The
        // map is walked in id order and emplace keeps the first entry, so a block takes the
        // location of its lowest id.
        std::map<uint16_t, Location> blocks;
        for (auto& [id, entry] : strings_)
            blocks.emplace(static_cast<uint16_t>(id / 16 + 1), entry.second);
        for (auto& [block, where] : blocks) {
            Resource r;
            r.typeId = kRtString;
            r.nameId = block;
            r.where = where;
            // Each block writes all 16 slots, since a string is found by its place. Block 2 covers
            // ids 16 to 31, id 20 is its slot 4, and an unused slot is a lone zero length byte.
            for (unsigned k = 0; k < 16; ++k) {
                auto it = strings_.find(static_cast<uint16_t>((block - 1) * 16 + k));
                const std::string text = it == strings_.end() ? std::string() : it->second.first;
                r.data.push_back(static_cast<uint8_t>(text.size()));
                r.data.insert(r.data.end(), text.begin(), text.end());
            }
            resources_.push_back(std::move(r));
        }
    }

    // ---- <name-or-id> <type> [flags] ( "file" | BEGIN data END ) ----
    void ResourceStatement() {
        Resource r;
        r.where = Peek().where;
        const Token& first = Peek();
        // Must come before NameOrId, which would take a word such as LANGUAGE for the resource's
        // name.
        if (first.kind == Tok::Ident && NotYetSupported(Upper(first.text)))
            Fail(first.where, Upper(first.text) + " statements are not supported");
        NameOrId(r.name, r.nameId, "resource");
        const Token& type = Peek();
        // Types without a keyword row of their own are read as plain data.
        Body body = &Parser::DataBody;
        if (type.kind == Tok::Ident) {
            std::string word = Upper(type.text);
            if (NotYetSupported(word)) Fail(type.where, word + " resources are not supported");
            Take();
            bool known = false;
            for (const TypeKeyword& k : TypeKeywords()) {
                if (word == k.word) {
                    r.typeId = k.id;
                    body = k.body;
                    known = true;
                }
            }
            // An identifier that matches no row becomes a named type, stored in upper case.
            if (!known) r.typeName = word;
        } else if (type.kind == Tok::End) {
            Fail(type.where, "expected a resource type");
        } else {
            // A numeric or quoted type keeps DataBody as its handler, whatever number it is.
            NameOrId(r.typeName, r.typeId, "resource type");
            if (r.typeName.empty() && r.typeId == 0)
                Fail(type.where, "resource type 0 is not valid");
        }
        // The handlers expect a file name or BEGIN as their first token, so the flags have to be
        // gone by then.
        SkipMemoryFlags();
        (this->*body)(r);
        resources_.push_back(std::move(r));
    }

    // Sets exactly one of name and id and leaves the other as the caller had it. Quoted names are
    // put in upper case like bare ones.
    void NameOrId(std::string& name, uint16_t& id, const char* what) {
        const Token& t = Peek();
        if (StartsExpression(t)) {
            id = static_cast<uint16_t>(Number(0, 0xFFFF, (std::string(what) + " id").c_str()));
        } else if (t.kind == Tok::Ident || t.kind == Tok::String) {
            if (t.text.empty()) Fail(t.where, std::string("empty ") + what + " name");
            name = Upper(Take().text);
        } else {
            Fail(t.where, std::string("expected a ") + what + " name or id");
        }
    }

    // Uses the raw spelling, where backslashes are not yet escapes: "res\new.bmp" becomes
    // res/new.bmp, while the decoded text would hold a newline. Relative names start from the
    // script's folder.
    std::vector<uint8_t> ReadNamedFile(const Token& t) {
        std::string file = t.raw;
        for (char& c : file)
            if (c == '\\') c = '/';
        fs::path path = fs::path(file).is_absolute() ? fs::path(file) : folder_ / file;
        std::string name = path.lexically_normal().string();
        std::ifstream in(name, std::ios::binary);
        if (!in) Fail(t.where, "cannot open " + name);
        std::ostringstream s;
        s << in.rdbuf();
        // The file list of the script grows here, so the dependency list is complete only after
        // parsing.
        script_.files.insert(name);
        std::string bytes = s.str();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // RCDATA and named types: a file's bytes or a list of strings (as
    // written, not terminated) and numbers (16-bit, 32-bit with L).
    void DataBody(Resource& r) {
        // A string in this place is a file name; inside BEGIN and END a string is data.
        if (Peek().kind == Tok::String) {
            r.data = ReadNamedFile(Take());
            return;
        }
        if (!IsOpen()) Fail(Peek().where, "expected a file name or BEGIN");
        Take();
        while (!IsClose()) {
            const Token& t = Peek();
            if (t.kind == Tok::End) Fail(t.where, "missing END");
            if (t.kind == Tok::String) {
                r.data.insert(r.data.end(), t.text.begin(), t.text.end());
                Take();
            } else if (StartsExpression(t)) {
                Location where = t.where;
                Value v = Evaluate(t_, pos_);
                int bytes = v.isLong ? 4 : 2;
                // The range covers signed and unsigned spellings: -1 and 65535 both pass and both
                // store FF FF. 65536 needs the L suffix.
                int64_t low = v.isLong ? INT32_MIN : INT16_MIN;
                int64_t high = v.isLong ? UINT32_MAX : UINT16_MAX;
                if (v.value < low || v.value > high)
                    Fail(where, std::to_string(v.value) + " does not fit in " +
                                    (v.isLong ? "32 bits" : "16 bits (an L suffix makes it 32)"));
                // Shifting an unsigned value gives the two's complement bytes, low byte first:
                // 0x1234 gives 34 12 and 1L gives 01 00 00 00.
                auto u = static_cast<uint64_t>(v.value);
                for (int k = 0; k < bytes; ++k)
                    r.data.push_back(static_cast<uint8_t>(u >> (8 * k)));
            } else if (t.kind == Tok::Ident) {
                Fail(t.where, "unknown name " + t.text);
            } else {
                Fail(t.where, "expected a string or a number");
            }
            // The comma may be left out, but Evaluate takes as much as it can: "1, -2" is two
            // items, while "1 -2" is the single value -1.
            if (IsPunct(Peek(), ",")) Take();
        }
        Take();
    }

    void DialogBody(Resource& r) { r.data = DialogTemplate(t_, pos_, end_); }

    // The position is passed by reference and comes back just past the menu's END, where Run
    // expects the next statement.
    void MenuBody(Resource& r) { r.data = MenuTemplate(t_, pos_, end_); }

    // Stores the file's bytes unchanged, without looking at their format.
    void FileBody(Resource& r) {
        if (Peek().kind != Tok::String) Fail(Peek().where, "expected a file name");
        r.data = ReadNamedFile(Take());
    }

    // A bitmap resource is the .BMP file without its 14-byte file header.
    void BitmapBody(Resource& r) {
        if (Peek().kind != Tok::String) Fail(Peek().where, "expected a file name");
        Token t = Take();
        std::vector<uint8_t> file = ReadNamedFile(t);
        // The size test comes first so that the two signature bytes and the offset of 14 exist,
        // with at least four bytes left over. A 118-byte file yields 104 bytes.
        if (file.size() < 14 + 4 || file[0] != 'B' || file[1] != 'M')
            Fail(t.where, t.raw + " is not a .BMP file");
        r.data.assign(file.begin() + 14, file.end());
    }

    void CheckDuplicates() {
        std::map<std::string, Location> seen;
        for (const Resource& r : resources_) {
            // Numbers get a # in the key, so id 5 and the quoted name "5" differ. Menu MAIN gives
            // "#4|MAIN". A numeric type 6 in the script can clash with a generated string block
            // here.
            std::string key = (r.typeName.empty() ? "#" + std::to_string(r.typeId) : r.typeName) +
                              "|" + (r.name.empty() ? "#" + std::to_string(r.nameId) : r.name);
            // emplace keeps the first location, which lets the message name both places.
            auto [it, fresh] = seen.emplace(key, r.where);
            if (!fresh)
                Fail(r.where, "resource " + Describe(r.name, r.nameId) + " of type " +
                                  Describe(r.typeName, r.typeId) + " is defined twice (first at " +
                                  it->second.file + ":" + std::to_string(it->second.line) + ")");
        }
    }

    Preprocessed& script_;
    const std::vector<Token>& t_;
    fs::path folder_;
    size_t pos_ = 0;
    Token end_;
    // The text of each string id with the place it was defined, held back until AddStringBlocks.
    std::map<uint16_t, std::pair<std::string, Location>> strings_;
    std::vector<Resource> resources_;
};

} // namespace

std::vector<Resource> Parse(Preprocessed& script, const std::string& scriptPath) {
    return Parser(script, scriptPath).Run();
}

} // namespace kjrc
