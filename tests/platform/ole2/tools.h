// Running the independent readers of compound files.
#pragma once

#include <cstdio>
#include <string>

namespace oletest {

// Output of a shell command, or "" when it could not run; *rc gets its status.
inline std::string Run(const std::string& cmd, int* rc = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    if (rc) *rc = status;
    return out;
}

inline bool HaveOlefile() {
    int rc = -1;
    Run("/usr/bin/python3 -c 'import olefile' 2>/dev/null", &rc);
    return rc == 0;
}

inline bool HaveGsf() {
    int rc = -1;
    Run("command -v gsf >/dev/null 2>&1", &rc);
    return rc == 0;
}

// Runs a Python script with the file as its argument.
inline std::string Python(const std::string& script, const std::string& path) {
    std::string file = path + ".py";
    if (FILE* f = fopen(file.c_str(), "w")) {
        fputs(script.c_str(), f);
        fclose(f);
    }
    return Run("/usr/bin/python3 '" + file + "' '" + path + "' 2>&1");
}

} // namespace oletest
