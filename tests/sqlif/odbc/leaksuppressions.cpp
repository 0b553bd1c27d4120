// Blocks that the drivers' libraries keep to the end of the process: the
// PostgreSQL client library and its ODBC driver the settings of each
// connection, the ODBC configuration library its cache of data-source
// settings.  The leak checker of the sanitizer build is told so.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpq.so\n"
           "leak:psqlodbca.so\n"
           "leak:libodbcinst.so\n";
}

namespace {

// The SQLite driver loads the configuration library for each connection and
// lets it go again; held here, it stays loaded and the checker can name it.
[[maybe_unused]] void* const configurationLibrary =
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);

} // namespace
