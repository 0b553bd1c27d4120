// The preprocessor: comments, #define, #undef, #include, conditionals, and
// the tokens of the script with object-like macros expanded.  Included C and
// C++ headers contribute only their directives, so a header of identifiers
// can be shared with the code.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rc.h"

namespace fs = std::filesystem;

namespace kjrc {

// Reads a script and its includes into one flat token list with macros expanded, and records the
// files read. ReadFile gives each file its own Scanner and stack of conditionals; lines starting
// with # go to Directive, and other lines are expanded into the output or skipped. Directive
// changes the shared macro table and calls ReadFile for an include, so definitions in an included
// file hold for the lines that follow it. #if expressions are lexed, expanded and passed to
// Evaluate. Errors throw from Fail and end the whole run.
void Fail(const Location& where, const std::string& message) { throw CompileError{where, message}; }

namespace {

// The script is depth 0 and an include that would reach depth 32 is refused, which also stops a
// file that includes itself.
constexpr int kMaxIncludeDepth = 32;
// A macro cannot expand inside itself, so this limit is for long chains of different macros.
constexpr int kMaxExpansionDepth = 64;

// Function-like macros and unreadable bodies are recorded too, so that #ifdef sees them; using one
// is what raises the error.
struct Macro {
    std::vector<Token> body;
    bool functionLike = false;
    std::string unusable; // why the body could not be read
};

// active speaks for this #if alone. A line is read when every conditional on the stack is active,
// which the function Active decides.
struct Conditional {
    bool active; // this branch is being read
    bool taken;  // some branch of this #if has been read (or none may be)
    bool sawElse;
    Location where;
};

// A cursor over the text of one file. The text is held by reference and must outlive the scanner.
class Scanner {
public:
    Scanner(const std::string& text, const std::string& file) : s_(text) { file_ = file; }

    bool AtEnd() const { return i_ >= s_.size(); }
    // Reading past the end gives a zero character, so looking ahead needs no bounds test. A zero
    // byte in the file looks the same, which is why loops also ask AtEnd.
    char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
    // The scanner moves through here alone, which keeps the line count in step with the position.
    void Advance() {
        if (Peek() == '\n') ++line_;
        ++i_;
    }
    Location Here() const { return {file_, line_}; }

    // Blanks, comments and escaped newlines; stops before a newline.
    void SkipBlanks() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                Advance();
            } else if (c == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
                // Passes the backslash and a possible carriage return, then the newline, so the
                // logical line goes on while the line number still rises.
                while (Peek() != '\n')
                    Advance();
                Advance();
            } else if (c == '/' && Peek(1) == '/') {
                while (!AtEnd() && Peek() != '\n')
                    Advance();
            } else if (c == '/' && Peek(1) == '*') {
                // Kept so that an unterminated comment is reported where it opens and not at the
                // end of the file.
                Location start = Here();
                Advance();
                Advance();
                while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/'))
                    Advance();
                if (AtEnd()) Fail(start, "unterminated comment");
                Advance();
                Advance();
            } else {
                return;
            }
        }
    }

    // The rest of the line unread, as text the preprocessor ignores: comments
    // and quoted literals are passed over so that nothing in them counts.
    void SkipLine() {
        while (!AtEnd() && Peek() != '\n') {
            char c = Peek();
            if (c == '/' && (Peek(1) == '/' || Peek(1) == '*')) {
                SkipBlanks();
            } else if (c == '\\' && (Peek(1) == '\n' || Peek(1) == '\r')) {
                // SkipBlanks does not move on a backslash whose carriage return has no newline
                // after it; the step below then keeps this loop from standing still.
                SkipBlanks();
                if (Peek() == '\\') Advance();
            } else if (c == '"' || c == '\'') {
                Advance();
                // An unclosed quote ends at the newline, so an apostrophe in skipped prose affects
                // its own line only.
                while (!AtEnd() && Peek() != c && Peek() != '\n') {
                    if (Peek() == '\\') Advance();
                    if (!AtEnd() && Peek() != '\n') Advance();
                }
                if (Peek() == c) Advance();
            } else {
                Advance();
            }
        }
    }

    // Skips blanks as a side effect. The loops around Lex depend on this, since Lex rejects a
    // space as an unexpected character.
    bool AtLineEnd() {
        SkipBlanks();
        return AtEnd() || Peek() == '\n';
    }

    // Returns an empty string and stays put when no name stands here. A leading digit is accepted,
    // so Lex checks the first character itself.
    std::string Identifier() {
        std::string id;
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
            id += Peek();
            Advance();
        }
        return id;
    }

    // Text up to the closing character, as written (an include's file name).
    std::string Delimited(char close) {
        // Expects to stand on the opening delimiter. Backslashes are kept as they are, not treated
        // as escapes.
        Location start = Here();
        Advance();
        std::string text;
        while (!AtEnd() && Peek() != close && Peek() != '\n') {
            text += Peek();
            Advance();
        }
        if (Peek() != close) Fail(start, "unterminated file name");
        Advance();
        return text;
    }

    // The caller must have skipped blanks and must not be at a line end. A failure leaves the
    // scanner partway through the line.
    Token Lex() {
        Token t;
        t.where = Here();
        char c = Peek();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // Without this, L"x" would be read as the name L followed by an ordinary string.
            if ((c == 'L' || c == 'l') && Peek(1) == '"')
                Fail(t.where, "wide strings are not supported");
            t.kind = Tok::Ident;
            t.text = Identifier();
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            LexNumber(t);
        } else if (c == '"') {
            LexString(t);
        } else {
            static const char* const kTwo[] = {"<<", ">>"};
            t.kind = Tok::Punct;
            // Shifts are tried before single characters; otherwise << would come out as two
            // tokens.
            for (const char* two : kTwo)
                if (c == two[0] && Peek(1) == two[1]) t.text = two;
            if (t.text.empty()) {
                // The zero test is needed because strchr also matches the terminator and would
                // accept a zero byte.
                if (c == '\0' || !std::strchr(",()+-*/%&|^~!{}<>=;", c)) {
                    char shown[16];
                    if (std::isprint(static_cast<unsigned char>(c)))
                        std::snprintf(shown, sizeof shown, "'%c'", c);
                    else
                        std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
                    Fail(t.where, std::string("unexpected character ") + shown);
                }
                t.text = std::string(1, c);
            }
            for (size_t k = 0; k < t.text.size(); ++k)
                Advance();
        }
        return t;
    }

private:
    void LexNumber(Token& t) {
        t.kind = Tok::Number;
        std::string word;
        // Takes the whole run of letters and digits first, so 12ab is one bad number and not 12
        // followed by a name.
        while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
            word += Peek();
            Advance();
        }
        // Peels the suffix from the end: 0x10UL splits into 0x10 and UL and is long. Neither u nor
        // l is a hexadecimal digit, so no digit is lost.
        size_t end = word.size();
        while (end > 0 && std::strchr("uUlL", word[end - 1]))
            --end;
        std::string suffix = word.substr(end);
        std::string digits = word.substr(0, end);
        t.isLong = suffix.find_first_of("lL") != std::string::npos;
        unsigned base = 10;
        size_t start = 0;
        // A bare 0x is too short for this branch and fails as octal, because x is no digit. A lone
        // 0 stays decimal, and 017 gives 1 * 8 + 7 = 15.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            start = 2;
        } else if (digits.size() > 1 && digits[0] == '0') {
            base = 8;
            start = 1;
        }
        uint64_t v = 0;
        bool ok = suffix.size() <= 3 && start < digits.size();
        for (size_t k = start; ok && k < digits.size(); ++k) {
            int d = std::isdigit(static_cast<unsigned char>(digits[k])) ? digits[k] - '0'
                    : std::isxdigit(static_cast<unsigned char>(digits[k]))
                        ? std::tolower(static_cast<unsigned char>(digits[k])) - 'a' + 10
                        : 99;
            if (d >= static_cast<int>(base)) ok = false;
            // Rearranged so the test itself cannot overflow. 9223372036854775807 is accepted and
            // the next higher number is refused, so the value fits a signed 64-bit field.
            if (v > (uint64_t(INT64_MAX) - static_cast<uint64_t>(d)) / base)
                Fail(t.where, "number too large: " + word);
            v = v * base + static_cast<uint64_t>(d);
        }
        if (!ok) Fail(t.where, "bad number: " + word);
        t.value = static_cast<int64_t>(v);
    }

    // Builds two versions: text with escapes decoded, for data, and raw as written between the
    // quotes, for file names. Expects to stand on the opening quote.
    void LexString(Token& t) {
        t.kind = Tok::String;
        Advance();
        for (;;) {
            if (AtEnd() || Peek() == '\n') Fail(t.where, "unterminated string");
            char c = Peek();
            if (c == '"') {
                // A quote ends the string unless a second one follows directly.
                if (Peek(1) != '"') break;
                t.text += '"'; // "" stands for a quote
                t.raw += "\"\"";
                Advance();
                Advance();
                continue;
            }
            Advance();
            t.raw += c;
            if (c != '\\') {
                t.text += c;
                continue;
            }
            char e = Peek();
            if (AtEnd() || e == '\n') Fail(t.where, "unterminated string");
            Advance();
            t.raw += e;
            switch (e) {
            case 'n':
                t.text += '\n';
                break;
            case 't':
                t.text += '\t';
                break;
            case 'r':
                t.text += '\r';
                break;
            case 'a':
                t.text += '\a';
                break;
            case 'b':
                t.text += '\b';
                break;
            case 'f':
                t.text += '\f';
                break;
            case 'v':
                t.text += '\v';
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                t.text += e;
                break;
            case 'x':
            case 'X': {
                unsigned v = 0, n = 0;
                // Stops after two digits, so \x41B is the byte 0x41 followed by the letter B.
                while (n < 2 && std::isxdigit(static_cast<unsigned char>(Peek()))) {
                    char h = Peek();
                    t.raw += h;
                    Advance();
                    v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h))
                                                           ? h - '0'
                                                           : std::tolower(h) - 'a' + 10);
                    ++n;
                }
                if (n == 0) Fail(t.where, "\\x without hexadecimal digits");
                t.text += static_cast<char>(v);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    unsigned v = static_cast<unsigned>(e - '0'), n = 1;
                    // Reads up to three octal digits: \101 gives (1 * 8 + 0) * 8 + 1 = 65. Three
                    // digits can reach 511, hence the range check after the loop.
                    while (n < 3 && Peek() >= '0' && Peek() <= '7') {
                        t.raw += Peek();
                        v = v * 8 + static_cast<unsigned>(Peek() - '0');
                        Advance();
                        ++n;
                    }
                    if (v > 0xFF) Fail(t.where, "octal escape out of range");
                    t.text += static_cast<char>(v);
                } else {
                    Fail(t.where, std::string("unknown escape \\") + e);
                }
            }
        }
        // The loop breaks while still on the closing quote, which is passed here.
        Advance();
    }

    const std::string& s_;
    size_t i_ = 0;
    int line_ = 1;
    std::string file_;
};

// Goes by the extension alone, in any letter case. A quoted include with another extension, such
// as .dlg, adds its tokens to the script unless a header includes it.
bool IsHeader(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".hxx" || ext == ".c" ||
           ext == ".cpp" || ext == ".inc";
}

// The macro table and the output belong to the whole run, while conditionals belong to one
// ReadFile call, so an #if must close in the file that opened it.
class Preprocessor {
public:
    explicit Preprocessor(const std::vector<std::string>& systemDirs) : systemDirs_(systemDirs) {
        Macro invoked; // as the platform's compiler, so headers can tell
        Token one;
        one.kind = Tok::Number;
        one.value = 1;
        invoked.body.push_back(one);
        macros_["RC_INVOKED"] = invoked;
    }

    Preprocessed out;

    // from is the place of the #include, or null for the script itself, and decides which error a
    // missing file gives. directivesOnly drops everything except # lines.
    void ReadFile(const std::string& path, bool directivesOnly, int depth, const Location* from) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (from) Fail(*from, "cannot open include file " + path);
            Fail({path, 0}, "cannot open the script");
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        out.files.insert(path);

        Scanner sc(content, path);
        std::vector<Conditional> conds;
        while (!sc.AtEnd()) {
            // Blanks and comments may stand before the #. A # later in a line is not a directive
            // and fails in Lex.
            sc.SkipBlanks();
            if (sc.AtEnd()) break;
            if (sc.Peek() == '\n') {
                sc.Advance();
                continue;
            }
            if (sc.Peek() == '#') {
                Location where = sc.Here();
                sc.Advance();
                Directive(sc, conds, where, path, directivesOnly, depth);
                continue;
            }
            // Skipped text is not lexed, so C code with characters Lex does not know causes no
            // error.
            if (!Active(conds) || directivesOnly) {
                sc.SkipLine();
                continue;
            }
            while (!sc.AtLineEnd()) {
                // A fresh set for each token, as the block on repeated names applies within one
                // expansion only.
                std::set<std::string> expanding;
                Expand(sc.Lex(), out.tokens, expanding, 0);
            }
        }
        if (!conds.empty()) Fail(conds.back().where, "#if without #endif");
    }

private:
    // Looks at the outermost n conditionals, or at all of them by default. #elif and #else leave
    // out the last one to ask about their surroundings.
    static bool Active(const std::vector<Conditional>& conds, size_t n = SIZE_MAX) {
        if (n > conds.size()) n = conds.size();
        for (size_t k = 0; k < n; ++k)
            if (!conds[k].active) return false;
        return true;
    }

    std::vector<Token> RestOfLine(Scanner& sc) {
        std::vector<Token> tokens;
        while (!sc.AtLineEnd())
            tokens.push_back(sc.Lex());
        return tokens;
    }

    void Expand(const Token& t, std::vector<Token>& into, std::set<std::string>& expanding,
                int depth) {
        auto it = t.kind == Tok::Ident ? macros_.find(t.text) : macros_.end();
        // Script keywords such as BEGIN pass through here unless a macro has that name. A name
        // already being expanded is also left alone, so #define A A + 1 gives A + 1 instead of
        // recursing without end.
        if (it == macros_.end() || expanding.count(t.text)) {
            into.push_back(t);
            return;
        }
        const Macro& m = it->second;
        if (m.functionLike) Fail(t.where, "function-like macro " + t.text + " cannot be used here");
        if (!m.unusable.empty()) Fail(t.where, "macro " + t.text + ": " + m.unusable);
        if (depth >= kMaxExpansionDepth) Fail(t.where, "macro " + t.text + " expands too deeply");
        expanding.insert(t.text);
        std::vector<Token> body = m.body;
        for (Token b : body) {
            // Body tokens take the place of the use, so later errors point at the line in the
            // script and not at the #define.
            b.where = t.where;
            Expand(b, into, expanding, depth + 1);
        }
        // Lets the same macro expand again beside this use, as in (X + X).
        expanding.erase(t.text);
    }

    bool Condition(std::vector<Token> line, const Location& where) {
        std::vector<Token> resolved;
        for (size_t k = 0; k < line.size(); ++k) {
            // Handled before expansion, because the operand must stay a name: with FOO defined as
            // 5, expanding first would leave "defined 5".
            if (line[k].kind == Tok::Ident && line[k].text == "defined") {
                size_t n = k + 1;
                bool paren = n < line.size() && line[n].kind == Tok::Punct && line[n].text == "(";
                if (paren) ++n;
                if (n >= line.size() || line[n].kind != Tok::Ident)
                    Fail(where, "defined needs a macro name");
                Token one;
                one.kind = Tok::Number;
                one.value = macros_.count(line[n].text) ? 1 : 0;
                one.where = line[k].where;
                if (paren && (n + 1 >= line.size() || line[n + 1].text != ")"))
                    Fail(where, "missing ) after defined");
                // Leaves k on the last token used, and the loop steps past it. For "defined ( FOO
                // )" at k = 0, n is 2 and k becomes 3.
                k = paren ? n + 1 : n;
                resolved.push_back(one);
                continue;
            }
            std::set<std::string> expanding;
            Expand(line[k], resolved, expanding, 0);
        }
        for (Token& t : resolved) { // names left over count as 0
            if (t.kind == Tok::Ident) {
                t.kind = Tok::Number;
                t.value = 0;
            }
        }
        if (resolved.empty()) Fail(where, "#if without an expression");
        size_t pos = 0;
        Value v = Evaluate(resolved, pos);
        // Evaluate stops quietly at the first token it cannot use: "1 2" leaves the position at 1
        // of 2 tokens.
        if (pos != resolved.size()) Fail(where, "unexpected text after the #if expression");
        return v.value != 0;
    }

    void Directive(Scanner& sc, std::vector<Conditional>& conds, const Location& where,
                   const std::string& path, bool directivesOnly, int depth) {
        sc.SkipBlanks();
        std::string name = sc.Identifier();
        // Taken before the stack changes. Conditional directives are handled even in skipped text,
        // so that nested #if and #endif stay paired.
        bool active = Active(conds);
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            if (!active) {
                // Marked as taken so that no #elif or #else of this #if can turn it on. Its
                // condition is not evaluated.
                conds.push_back({false, true, false, where});
                sc.SkipLine();
                return;
            }
            bool v;
            if (name == "if") {
                v = Condition(RestOfLine(sc), where);
            } else {
                sc.SkipBlanks();
                std::string macro = sc.Identifier();
                if (macro.empty()) Fail(where, "#" + name + " needs a macro name");
                // Being in the table is enough; the body may be empty or unusable.
                v = macros_.count(macro) != 0;
                if (name == "ifndef") v = !v;
                sc.SkipLine();
            }
            conds.push_back({v, v, false, where});
        } else if (name == "elif" || name == "else") {
            if (conds.empty()) Fail(where, "#" + name + " without #if");
            Conditional& c = conds.back();
            if (c.sawElse) Fail(where, "#" + name + " after #else");
            bool parent = Active(conds, conds.size() - 1);
            // After a taken branch, or inside skipped text, an #elif expression is not even lexed.
            // With #if 0, #elif 1, #else, the second branch sets taken and the #else is skipped.
            if (!parent || c.taken) {
                c.active = false;
                sc.SkipLine();
            } else if (name == "elif") {
                c.active = Condition(RestOfLine(sc), where);
                c.taken = c.active;
            } else {
                c.active = true;
                c.taken = true;
                sc.SkipLine();
            }
            // Set in skipped text too, so a second #else or a late #elif is still reported.
            if (name == "else") c.sawElse = true;
        } else if (name == "endif") {
            if (conds.empty()) Fail(where, "#endif without #if");
            conds.pop_back();
            sc.SkipLine();
        } else if (!active || name.empty() || name == "pragma" || name == "line") {
            // Directives below this point act in active text only, so a skipped #error or #include
            // has no effect. A lone # is ignored as well.
            sc.SkipLine();
        } else if (name == "define") {
            sc.SkipBlanks();
            std::string macro = sc.Identifier();
            if (macro.empty()) Fail(where, "#define needs a macro name");
            Macro m;
            // The parenthesis must touch the name: F(x) is function-like, while F (x) defines F
            // with a body that starts with a parenthesis.
            if (sc.Peek() == '(') {
                m.functionLike = true;
                sc.SkipLine();
            } else {
                try {
                    m.body = RestOfLine(sc);
                } catch (const CompileError& e) {
                    // In the script a bad body is an error at once. In a header it is kept as a
                    // message for Expand to report if the macro is used.
                    if (!directivesOnly) throw;
                    m.unusable = e.message; // C text the script does not use
                    // Lexing stopped partway through the line, and the rest must not be read as a
                    // new line.
                    sc.SkipLine();
                }
            }
            // A second definition replaces the first without complaint.
            macros_[macro] = std::move(m);
        } else if (name == "undef") {
            sc.SkipBlanks();
            macros_.erase(sc.Identifier());
            sc.SkipLine();
        } else if (name == "include") {
            sc.SkipBlanks();
            if (sc.Peek() == '<') { // the platform's own headers, for their constants
                std::string file = sc.Delimited('>');
                sc.SkipLine();
                if (depth + 1 >= kMaxIncludeDepth) Fail(where, "includes nested too deeply");
                // Folders are tried in the order given and the first match wins. If none has the
                // file, the directive has no effect.
                for (const std::string& dir : systemDirs_) {
                    fs::path target = (fs::path(dir) / file).lexically_normal();
                    std::error_code ec;
                    // The error-code form returns false for a missing folder where the other form
                    // could throw.
                    if (fs::is_regular_file(target, ec)) {
                        ReadFile(target.string(), true, depth + 1, &where);
                        return;
                    }
                }
                return; // other system headers add nothing a script uses
            }
            if (sc.Peek() != '"') Fail(where, "#include needs a quoted file name");
            std::string file = sc.Delimited('"');
            sc.SkipLine();
            for (char& c : file)
                if (c == '\\') c = '/';
            if (depth + 1 >= kMaxIncludeDepth) Fail(where, "includes nested too deeply");
            // Relative names start from the folder of the file holding the #include, not from the
            // main script's.
            fs::path target =
                fs::path(file).is_absolute() ? fs::path(file) : fs::path(path).parent_path() / file;
            // Once inside a header, nested includes stay directives-only whatever their extension.
            ReadFile(target.lexically_normal().string(), directivesOnly || IsHeader(file),
                     depth + 1, &where);
        } else if (name == "error") {
            std::string text;
            // Copies the text unlexed, so an apostrophe or another character Lex refuses can stand
            // in the message.
            while (!sc.AtEnd() && sc.Peek() != '\n') {
                text += sc.Peek();
                sc.Advance();
            }
            Fail(where, "#error" + (text.empty() ? "" : " " + text));
        } else {
            Fail(where, "unknown directive #" + name);
        }
    }

    std::vector<std::string> systemDirs_;
    std::map<std::string, Macro> macros_;
};

} // namespace

// Starts with the script at depth 0, its tokens kept and no including location. The result is
// moved out of the preprocessor, which ends here.
Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& systemDirs) {
    Preprocessor p(systemDirs);
    p.ReadFile(path, false, 0, nullptr);
    return std::move(p.out);
}

} // namespace kjrc
