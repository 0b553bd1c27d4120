// The resource-script compiler's pieces: the preprocessor that turns a script
// and its includes into tokens, the parser that builds the resources, and the
// writer of the C++ file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kjrc {

struct Location {
    std::string file;
    int line = 0;
};

// Thrown on the first error; the compiler reports it as file:line: message.
struct CompileError {
    Location where;
    std::string message;
};

[[noreturn]] void Fail(const Location& where, const std::string& message);

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text; // identifier or punctuator; a string's bytes after escapes
    std::string raw;  // a string as written between the quotes (file names)
    int64_t value = 0;
    bool isLong = false; // a number with an L suffix
    Location where;
};

// The script's tokens with the directives done and the macros expanded, and
// every file that was read.  #include <name> is looked for in systemDirs
// (the platform's headers, read for their directives); a name not found
// there is passed over.
struct Preprocessed {
    std::vector<Token> tokens;
    std::set<std::string> files;
};
Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& systemDirs);

// A constant expression of numbers, ( ), unary - ~ ! + and the binary
// operators * / % + - << >> & ^ | over the tokens from pos; it is long when
// one of its numbers is.
struct Value {
    int64_t value;
    bool isLong;
};
Value Evaluate(const std::vector<Token>& tokens, size_t& pos);
bool StartsExpression(const Token& t);

struct Resource {
    std::string typeName; // upper case; empty for a numbered type
    uint16_t typeId = 0;
    std::string name; // upper case; empty for a numbered resource
    uint16_t nameId = 0;
    std::vector<uint8_t> data;
    Location where;
};

// Files named by the script are read relative to its folder and added to
// script.files.
std::vector<Resource> Parse(Preprocessed& script, const std::string& scriptPath);

// The bytes of a dialog template: a DIALOG statement from its rectangle to
// its END.
std::vector<uint8_t> DialogTemplate(const std::vector<Token>& tokens, size_t& pos,
                                    const Token& end);

// The bytes of a menu template: a MENU statement from its BEGIN to its END.
std::vector<uint8_t> MenuTemplate(const std::vector<Token>& tokens, size_t& pos, const Token& end);

std::string Generate(const std::string& scriptPath, const std::vector<Resource>& resources);

} // namespace kjrc
