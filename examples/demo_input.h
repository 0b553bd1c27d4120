// The sample host's checks of the SQL script it is given, made before it
// writes anything, and the report's title taken from the script.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "demo_sql.h"

namespace demoinput {

// The script's text in *text, or false with the reason in *why: a name that
// cannot be read, a directory, binary data, or no statement at all.
inline bool ReadScript(const std::string& path, std::string* text, std::string* why) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        *why = "is a directory, not an SQL script";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    *text = all.str();
    size_t control = 0;
    for (unsigned char c : *text) {
        if (c == 0) {
            *why = "holds binary data, not an SQL script";
            return false;
        }
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') ++control;
    }
    if (control > text->size() / 20) {
        *why = "holds binary data, not an SQL script";
        return false;
    }
    if (demosql::SplitScript(*text).empty()) {
        *why = "holds no SQL statement";
        return false;
    }
    return true;
}

// The script's first line when it is a comment, else the file's name
// without its folder and extension.
inline std::string Title(const std::string& text, const std::string& path) {
    std::string first = text.substr(0, text.find('\n'));
    if (first.rfind("--", 0) == 0) {
        first = first.substr(2);
        const size_t b = first.find_first_not_of(" \t-");
        const size_t e = first.find_last_not_of(" \t\r");
        if (b != std::string::npos) return first.substr(b, e - b + 1);
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

} // namespace demoinput
