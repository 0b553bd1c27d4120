// kjrc: the resource-script compiler.  kjrc [-I dir]... <script.rc> <out.cpp>
// writes the module's resources as C++ data that registers itself when the
// module loads (see win16/resources.h), and <out.cpp>.d, the files it read,
// for the build.
//
// The script language, a subset of the platform's:
//
//   script     := { directive | statement }
//   directive  := #define NAME tokens | #undef NAME | #include "file" | #include <file>
//               | #if expr | #ifdef NAME | #ifndef NAME | #elif expr | #else | #endif
//               | #pragma ... | #error text
//   statement  := STRINGTABLE {flag} open { expr [","] string {string} } close
//               | name-or-id DIALOG {flag} x, y, cx, cy {option} open {control} close
//               | name-or-id MENU {flag} open {menuitem} close
//               | name-or-id type {flag} ( "file" | open [item {[","] item}] close )
//   open/close := BEGIN | "{"  /  END | "}"
//   type       := RCDATA | BITMAP | CURSOR | ICON | NAME | expr
//   item       := string | expr              (16-bit; 32-bit when a number has L)
//   flag       := PRELOAD | LOADONCALL | FIXED | MOVEABLE | DISCARDABLE | PURE | IMPURE
//   expr       := C constant expression of numbers and macros
//   option     := STYLE style | CAPTION string | MENU name-or-id | CLASS name
//               | FONT expr, string
//   control    := CONTROL text, id, class, style, x, y, cx, cy
//               | kind string, id, x, y, cx, cy [, style]
//               | kind2 id, x, y, cx, cy [, style]
//               | ICON name-or-id, id, x, y [, cx, cy [, style]]
//   kind       := PUSHBUTTON | DEFPUSHBUTTON | CHECKBOX | AUTOCHECKBOX | RADIOBUTTON
//               | AUTORADIOBUTTON | STATE3 | AUTO3STATE | GROUPBOX | LTEXT | CTEXT | RTEXT
//   kind2      := EDITTEXT | LISTBOX | COMBOBOX | SCROLLBAR
//   style      := [NOT] expr { "|" [NOT] expr }    (NOT takes bits from the default)
//   menuitem   := MENUITEM string, expr {[","] mflag} | MENUITEM SEPARATOR
//               | POPUP string {[","] mflag} open menuitem {menuitem} close
//   mflag      := CHECKED | GRAYED | INACTIVE | MENUBREAK | MENUBARBREAK | HELP
//
// #include <file> reads the platform's headers (the stand-in's include folder,
// and each -I folder first) for their constants, as the platform's compiler
// reads windows.h; RC_INVOKED is defined.  A dialog without STYLE is
// WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION and FONT adds
// DS_SETFONT; every control is WS_CHILD | WS_VISIBLE.
//
// Comments are // and /* */.  Strings take the escapes \n \t \r \a \b \f \v
// \\ \" \' \? \ooo \xhh and "" for a quote; in a list a string's bytes are
// stored as written, without a terminator.  Names and named types are stored
// in upper case.  A file named in a statement is read relative to the
// script's folder; a bitmap file loses its 14-byte file header.  An included
// C or C++ header (.h, .c, .cpp ...) contributes only its directives.  The
// first error stops the compiler with file:line: message and status 1.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "rc.h"

namespace fs = std::filesystem;

namespace {

std::string DepfileEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> systemDirs;
    int arg = 1;
    while (arg + 1 < argc && std::string(argv[arg]) == "-I") {
        systemDirs.push_back(argv[arg + 1]);
        arg += 2;
    }
#ifdef KJRC_SYSTEM_INCLUDE
    systemDirs.push_back(KJRC_SYSTEM_INCLUDE);
#endif
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: kjrc [-I dir]... <script.rc> <out.cpp>\n");
        return 2;
    }
    const std::string script = argv[arg], output = argv[arg + 1];
    try {
        kjrc::Preprocessed p = kjrc::Preprocess(script, systemDirs);
        std::vector<kjrc::Resource> resources = kjrc::Parse(p, script);
        std::string deps = DepfileEscape(output) + ":";
        for (const std::string& f : p.files)
            deps += " " + DepfileEscape(f);
        if (!WriteWhole(output, kjrc::Generate(script, resources)) ||
            !WriteWhole(output + ".d", deps + "\n")) {
            std::fprintf(stderr, "kjrc: cannot write %s\n", output.c_str());
            return 1;
        }
    } catch (const kjrc::CompileError& e) {
        std::error_code ec;
        fs::remove(output, ec);
        if (e.where.line > 0)
            std::fprintf(stderr, "%s:%d: error: %s\n", e.where.file.c_str(), e.where.line,
                         e.message.c_str());
        else
            std::fprintf(stderr, "%s: error: %s\n", e.where.file.c_str(), e.message.c_str());
        return 1;
    }
    return 0;
}
