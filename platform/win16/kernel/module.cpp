// The loader: LoadLibrary and its kin over dlopen, with the library-entry
// protocol (static initialisers and LIBMAIN at load, WEP and the exit
// procedures at unload).
//
// Every module is a loaded ELF object: the program itself (the application
// instance), the libraries it links and the plug-ins loaded here.  A module
// handle stands for the object's link map; the object's own dlopen reference
// is kept until the last FreeLibrary.
#include <windows.h>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module.h"

namespace fs = std::filesystem;

extern "C" int __cxa_atexit(void (*fn)(void*), void* arg, void* dsoHandle);

namespace {

constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kNotLoadable = 11;
constexpr HINSTANCE kLibMainFailed = 20;

constexpr HINSTANCE kFirstHandle = 0x0400;
constexpr HINSTANCE kLastHandle = 0xFFF8;
constexpr HINSTANCE kHandleStep = 8;
constexpr HTASK kTheTask = 0x0300;

// A library's declaration, kept while its object stays loaded.
struct Declaration {
    const Win16LibraryEntry* entry;
    void* dso; // the library's handle of the exit list
    const void* object;
    std::string path;
    bool linked; // made while the program started, not inside LoadLibrary
};

struct Module {
    HINSTANCE hinst = 0;
    std::string name;
    std::string path;
    const void* object = nullptr;
    void* dl = nullptr; // our reference; null for the program and what it links
    void (*staticInit)() = nullptr;
    LIBMAINPROC libMain = nullptr;
    WEPPROC wep = nullptr;
    void (*exitProcs)() = nullptr;
    void* dso = nullptr;
    int usage = 0;
    bool permanent = false; // the program and the libraries it links
    bool running = false;   // LIBMAIN answered and WEP has not yet run
    unsigned serial = 0;
    std::vector<HINSTANCE> holds; // references this module's load took on others
};

struct Loader {
    std::map<HINSTANCE, std::unique_ptr<Module>> modules;
    std::vector<Declaration> declarations;
    HINSTANCE nextHandle = kFirstHandle;
    unsigned nextSerial = 1;
    int loading = 0; // inside dlopen of LoadLibrary
    HINSTANCE application = 0;
};

Loader& TheLoader();

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::canonical(path, ec);
    return ec ? path : p.string();
}

// The file name without folder and extension: "C:\\X\\KJ_ODBC.DLL" -> "KJ_ODBC".
std::string Stem(const std::string& name) {
    size_t slash = name.find_last_of("/\\");
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (slash == std::string::npos && file.size() >= 2 && file[1] == ':') file.erase(0, 2);
    size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) file.erase(dot);
    return file;
}

const link_map* MapOf(const void* object) { return static_cast<const link_map*>(object); }

const void* ObjectOfHandle(void* dl) {
    link_map* map = nullptr;
    if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
    return map;
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string ObjectPath(const void* object) {
    const char* name = MapOf(object)->l_name;
    if (!name || !*name) return ProgramPath();
    return Canonical(name);
}

// ---- the dynamic section ----

ElfW(Addr) Rebase(ElfW(Addr) p, ElfW(Addr) base) { return p < base ? p + base : p; }

struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    size_t count = 0;
    const char* strings = nullptr;
    size_t stringSize = 0;
    std::vector<ElfW(Xword)> needed; // offsets of DT_NEEDED names
};

size_t CountFromGnuHash(const uint32_t* h) {
    uint32_t nbuckets = h[0], symoffset = h[1], bloomSize = h[2];
    const ElfW(Addr)* bloom = reinterpret_cast<const ElfW(Addr)*>(h + 4);
    const uint32_t* buckets = reinterpret_cast<const uint32_t*>(bloom + bloomSize);
    const uint32_t* chain = buckets + nbuckets;
    uint32_t last = 0;
    for (uint32_t b = 0; b < nbuckets; ++b)
        if (buckets[b] > last) last = buckets[b];
    if (last < symoffset) return symoffset;
    while (!(chain[last - symoffset] & 1))
        ++last;
    return static_cast<size_t>(last) + 1;
}

DynamicTables ReadDynamic(const void* object) {
    const link_map* map = MapOf(object);
    DynamicTables t;
    const ElfW(Word)* hash = nullptr;
    const uint32_t* gnuHash = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d && d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            t.symbols = reinterpret_cast<const ElfW(Sym)*>(Rebase(d->d_un.d_ptr, map->l_addr));
            break;
        case DT_STRTAB:
            t.strings = reinterpret_cast<const char*>(Rebase(d->d_un.d_ptr, map->l_addr));
            break;
        case DT_STRSZ:
            t.stringSize = d->d_un.d_val;
            break;
        case DT_HASH:
            hash = reinterpret_cast<const ElfW(Word)*>(Rebase(d->d_un.d_ptr, map->l_addr));
            break;
        case DT_GNU_HASH:
            gnuHash = reinterpret_cast<const uint32_t*>(Rebase(d->d_un.d_ptr, map->l_addr));
            break;
        case DT_NEEDED:
            t.needed.push_back(d->d_un.d_val);
            break;
        default:
            break;
        }
    }
    if (hash)
        t.count = hash[1];
    else if (gnuHash)
        t.count = CountFromGnuHash(gnuHash);
    if (!t.symbols || !t.strings) t.count = 0;
    return t;
}

// A symbol the object defines and exports: exact spelling first, then any
// spelling, as the platform's lookup ignores case.
void* FindExport(const Module& m, const char* name) {
    DynamicTables t = ReadDynamic(m.object);
    const ElfW(Sym)* exact = nullptr;
    const ElfW(Sym)* folded = nullptr;
    for (size_t i = 1; i < t.count && !exact; ++i) {
        const ElfW(Sym)& s = t.symbols[i];
        unsigned type = s.st_info & 0xF, bind = s.st_info >> 4;
        if (s.st_shndx == SHN_UNDEF || s.st_name >= t.stringSize) continue;
        if (type != STT_FUNC && type != STT_OBJECT && type != STT_GNU_IFUNC) continue;
        if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
        const char* symbol = t.strings + s.st_name;
        if (std::strcmp(symbol, name) == 0)
            exact = &s;
        else if (!folded && strcasecmp(symbol, name) == 0)
            folded = &s;
    }
    const ElfW(Sym)* s = exact ? exact : folded;
    if (!s) return nullptr;
    if ((s->st_info & 0xF) == STT_GNU_IFUNC)
        return m.dl ? dlsym(m.dl, t.strings + s->st_name) : nullptr;
    return reinterpret_cast<void*>(MapOf(m.object)->l_addr + s->st_value);
}

// The objects an object links, each after the ones it links in turn.
void NeededClosure(const void* object, std::set<const void*>& seen,
                   std::vector<const void*>& order) {
    DynamicTables t = ReadDynamic(object);
    for (ElfW(Xword) offset : t.needed) {
        if (offset >= t.stringSize) continue;
        void* dl = dlopen(t.strings + offset, RTLD_NOW | RTLD_NOLOAD);
        if (!dl) continue;
        const void* dep = ObjectOfHandle(dl);
        dlclose(dl);
        if (!dep || !seen.insert(dep).second) continue;
        NeededClosure(dep, seen, order);
        order.push_back(dep);
    }
}

// ---- the module table ----

Module* Find(HINSTANCE h) {
    auto& modules = TheLoader().modules;
    auto it = modules.find(h);
    return it == modules.end() ? nullptr : it->second.get();
}

Module* FindByObject(const void* object) {
    for (auto& [h, m] : TheLoader().modules)
        if (m->object == object) return m.get();
    return nullptr;
}

Module* FindByPath(const std::string& path) {
    for (auto& [h, m] : TheLoader().modules)
        if (m->path == path) return m.get();
    return nullptr;
}

const Declaration* FindDeclaration(const void* object) {
    for (const Declaration& d : TheLoader().declarations)
        if (d.object == object) return &d;
    return nullptr;
}

HINSTANCE NewHandle(Loader& l) {
    for (unsigned tries = 0; tries <= (kLastHandle - kFirstHandle) / kHandleStep; ++tries) {
        HINSTANCE h = l.nextHandle;
        l.nextHandle = h >= kLastHandle ? kFirstHandle : static_cast<HINSTANCE>(h + kHandleStep);
        if (!l.modules.count(h)) return h;
    }
    return 0;
}

Module* AddModule(Loader& l, const void* object, const std::string& path) {
    HINSTANCE h = NewHandle(l);
    if (!h) return nullptr;
    auto m = std::make_unique<Module>();
    m->hinst = h;
    m->object = object;
    m->path = path;
    m->name = Upper(Stem(path));
    m->usage = 1;
    Module* raw = m.get();
    l.modules.emplace(h, std::move(m));
    return raw;
}

void TakeEntry(Module& m, const Declaration& decl) {
    const Win16LibraryEntry* entry = decl.entry;
    m.dso = decl.dso;
    if (entry->name && *entry->name) m.name = entry->name;
    m.staticInit = entry->staticInit;
    m.libMain = entry->libMain;
    m.wep = entry->wep;
    m.exitProcs = entry->exitProcs;
}

void TakeExports(Module& m) {
    m.libMain = reinterpret_cast<LIBMAINPROC>(FindExport(m, "LIBMAIN"));
    m.wep = reinterpret_cast<WEPPROC>(FindExport(m, "WEP"));
}

void Stop(HINSTANCE h, int exitType) {
    Module* m = Find(h);
    if (!m || !m->running) return;
    m->running = false;
    WEPPROC wep = m->wep;
    void (*exitProcs)() = m->exitProcs;
    if (wep) wep(exitType);
    if (exitProcs) exitProcs();
}

// A module still running when the program ends gets WEP from its own
// library's exit list, so before its static objects are destroyed and in the
// reverse order of start-up.  At FreeLibrary it has stopped already.
void StopAtExit(void* serial) {
    for (auto& [h, m] : TheLoader().modules) {
        if (m->serial == reinterpret_cast<uintptr_t>(serial)) {
            Stop(h, WEP_SYSTEM_EXIT);
            return;
        }
    }
}

// A refused start: no WEP, but the exit procedures undo what the static
// initialisers did, which may reach beyond the library.
void Undo(HINSTANCE h) {
    Module* m = Find(h);
    if (m && m->exitProcs) m->exitProcs();
}

char emptyCommandLine[1] = "";

bool Start(HINSTANCE h) {
    Module* m = Find(h);
    if (!m) return false;
    void (*staticInit)() = m->staticInit;
    LIBMAINPROC libMain = m->libMain;
    if (staticInit) staticInit();
    int ok = libMain ? libMain(h, 0, 0, emptyCommandLine) : 1;
    m = Find(h);
    if (!m) return false;
    if (!ok) {
        Undo(h);
        return false;
    }
    m->running = true;
    m->serial = TheLoader().nextSerial++;
    __cxa_atexit(StopAtExit, reinterpret_cast<void*>(static_cast<uintptr_t>(m->serial)),
                 m->dso ? m->dso : &__dso_handle);
    return true;
}

// Declarations of objects that are gone no longer count.
void PruneDeclarations() {
    auto& decls = TheLoader().declarations;
    for (size_t i = 0; i < decls.size();) {
        if (decls[i].linked) {
            ++i;
            continue;
        }
        void* dl = dlopen(decls[i].path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        bool alive = dl && ObjectOfHandle(dl) == decls[i].object;
        if (dl) dlclose(dl);
        if (alive)
            ++i;
        else
            decls.erase(decls.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Release(HINSTANCE h);

// Takes a module out of the table without running its WEP (its start-up
// failed or it is stopped already), then lets go of what its load held.
void Drop(HINSTANCE h) {
    Loader& l = TheLoader();
    auto it = l.modules.find(h);
    if (it == l.modules.end()) return;
    std::unique_ptr<Module> m = std::move(it->second);
    l.modules.erase(it);
    for (auto dep = m->holds.rbegin(); dep != m->holds.rend(); ++dep)
        Release(*dep);
    if (m->dl) {
        dlclose(m->dl);
        PruneDeclarations();
    }
}

void Release(HINSTANCE h) {
    Module* m = Find(h);
    if (!m) return;
    if (m->permanent) {
        if (m->usage > 1) --m->usage;
        return;
    }
    if (--m->usage > 0) return;
    Stop(h, WEP_FREE_DLL);
    Drop(h);
}

Loader* MakeLoader() {
    auto* l = new Loader; // outlives the exit handlers
    void* self = dlopen(nullptr, RTLD_NOW);
    const void* object = self ? ObjectOfHandle(self) : nullptr;
    if (object) {
        Module* app = AddModule(*l, object, ProgramPath());
        if (app) {
            app->permanent = true;
            l->application = app->hinst;
        }
    }
    return l;
}

Loader& TheLoader() {
    static Loader* l = MakeLoader();
    return *l;
}

// ---- finding the file ----

bool IsKind(const std::string& path, mode_t kind) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// An entry of a folder, the exact spelling first, then any spelling.
std::string FindEntry(const std::string& dir, const std::string& name, mode_t kind) {
    std::string exact = dir + "/" + name;
    if (IsKind(exact, kind)) return exact;
    std::string found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
            std::string candidate = dir + "/" + e->d_name;
            if (IsKind(candidate, kind)) {
                found = candidate;
                break;
            }
        }
        closedir(d);
    }
    return found;
}

std::string ApplicationDirectory() {
    Module* app = Find(TheLoader().application);
    if (!app) return {};
    return fs::path(app->path).parent_path().string();
}

bool IsDosPath(const std::string& s) {
    return s.find('\\') != std::string::npos ||
           (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0])));
}

// "KJ_ODBC.DLL", "kj_odbc", "HPPCL.DRV", "C:\\TAB\\KJ_ODBC.DLL" or a host
// path: the module file "<base>.so", searched without a folder in the
// application's directory, then the Windows directory and its SYSTEM folder.
std::string FindLibraryFile(const std::string& name) {
    size_t slash = name.find_last_of("/\\");
    size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    if (slash == std::string::npos && name.size() >= 2 && name[1] == ':') fileStart = 2;
    std::string file = name.substr(fileStart);
    size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) file.erase(dot);
    if (file.empty() || file == "." || file == "..") return {};
    file += ".so";

    std::vector<std::string> dirs;
    if (fileStart > 0) {
        std::string dir = name.substr(0, fileStart);
        if (IsDosPath(name)) {
            dir = win16::HostPath(dir.c_str());
        }
        while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
            dir.pop_back();
        if (dir.empty()) dir = ".";
        dirs.push_back(dir);
    } else {
        dirs.push_back(ApplicationDirectory());
        std::string windows = win16::WindowsDirectory();
        dirs.push_back(windows);
        std::string system = FindEntry(windows, "SYSTEM", S_IFDIR);
        if (!system.empty()) dirs.push_back(system);
    }
    for (const std::string& dir : dirs) {
        if (dir.empty()) continue;
        std::string found = FindEntry(dir, file, S_IFREG);
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace

namespace win16::detail {

const void* ModuleObject(HINSTANCE hinst) {
    Module* m = Find(hinst);
    return m ? m->object : nullptr;
}

const void* ObjectAt(const void* address) {
    Dl_info info;
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return nullptr;
    return map;
}

} // namespace win16::detail

extern "C" void Win16DeclareLibraryIn(const Win16LibraryEntry* entry, void* dsoHandle) {
    if (!entry) return;
    const void* object = win16::detail::ObjectAt(entry);
    if (!object) return;
    Loader& l = TheLoader();
    auto& decls = l.declarations;
    for (size_t i = 0; i < decls.size(); ++i)
        if (decls[i].object == object)
            decls.erase(decls.begin() + static_cast<std::ptrdiff_t>(i--));
    bool linked = l.loading == 0;
    decls.push_back({entry, dsoHandle, object, ObjectPath(object), linked});
    if (!linked) return; // LoadLibrary starts it once dlopen is done

    // A library the program links starts at once.
    Module* m = FindByObject(object);
    if (m && m->running) return;
    if (!m) m = AddModule(l, object, ObjectPath(object));
    if (!m) return;
    m->permanent = true;
    TakeEntry(*m, decls.back());
    std::string name = m->name;
    if (!Start(m->hinst)) {
        std::fprintf(stderr, "%s: the library failed to start (LIBMAIN answered 0)\n",
                     name.c_str());
        std::exit(1);
    }
}

extern "C" HINSTANCE WINAPI LoadLibrary(LPCSTR lpszLibFileName) {
    if (!lpszLibFileName || IS_INTRESOURCE(lpszLibFileName) || !*lpszLibFileName)
        return kFileNotFound;
    Loader& l = TheLoader();
    std::string path = FindLibraryFile(lpszLibFileName);
    if (path.empty()) return kFileNotFound;
    path = Canonical(path);
    if (Module* m = FindByPath(path)) {
        ++m->usage;
        return m->hinst;
    }

    ++l.loading;
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    --l.loading;
    const void* object = dl ? ObjectOfHandle(dl) : nullptr;
    if (!object) {
        if (dl) dlclose(dl);
        PruneDeclarations();
        return kNotLoadable;
    }
    if (Module* m = FindByObject(object)) {
        dlclose(dl);
        ++m->usage;
        return m->hinst;
    }

    // The libraries it links start first, each after the ones it links; a
    // running one is only referenced once more.
    std::set<const void*> seen{object};
    std::vector<const void*> needed;
    NeededClosure(object, seen, needed);
    std::vector<HINSTANCE> holds;
    auto fail = [&](HINSTANCE code) {
        for (auto h = holds.rbegin(); h != holds.rend(); ++h)
            Release(*h);
        dlclose(dl);
        PruneDeclarations();
        return code;
    };
    for (const void* dep : needed) {
        if (Module* d = FindByObject(dep)) {
            ++d->usage;
            holds.push_back(d->hinst);
            continue;
        }
        const Declaration* decl = FindDeclaration(dep);
        if (!decl) continue;
        Declaration copy = *decl;
        Module* d = AddModule(l, dep, copy.path);
        if (!d) return fail(kNotLoadable);
        TakeEntry(*d, copy);
        d->dl = dlopen(d->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        HINSTANCE dh = d->hinst;
        if (!Start(dh)) {
            Drop(dh);
            return fail(kLibMainFailed);
        }
        holds.push_back(dh);
    }

    Module* m = AddModule(l, object, path);
    if (!m) return fail(kNotLoadable);
    if (const Declaration* decl = FindDeclaration(object))
        TakeEntry(*m, *decl);
    else
        TakeExports(*m);
    m->dl = dl;
    m->holds = std::move(holds);
    HINSTANCE h = m->hinst;
    if (!Start(h)) {
        Drop(h); // lets go of its references and of the object
        return kLibMainFailed;
    }
    return h;
}

extern "C" void WINAPI FreeLibrary(HINSTANCE hinst) { Release(hinst); }

extern "C" FARPROC WINAPI GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
    if (!lpszProcName || IS_INTRESOURCE(lpszProcName)) return nullptr; // no ordinals here
    Module* m = Find(hinst);
    if (!m) return nullptr;
    return reinterpret_cast<FARPROC>(FindExport(*m, lpszProcName));
}

extern "C" HMODULE WINAPI GetModuleHandle(LPCSTR lpszModuleName) {
    Loader& l = TheLoader();
    if (!lpszModuleName) return l.application;
    if (IS_INTRESOURCE(lpszModuleName)) { // an instance handle in the low word
        HINSTANCE h = static_cast<HINSTANCE>(reinterpret_cast<uintptr_t>(lpszModuleName));
        return Find(h) ? h : 0;
    }
    std::string name = lpszModuleName;
    std::string stem = Stem(name);
    for (auto& [h, m] : l.modules) {
        if (strcasecmp(m->name.c_str(), name.c_str()) == 0 ||
            strcasecmp(m->name.c_str(), stem.c_str()) == 0 ||
            strcasecmp(Stem(m->path).c_str(), stem.c_str()) == 0)
            return h;
    }
    return 0;
}

extern "C" int WINAPI GetModuleFileName(HINSTANCE hinst, LPSTR lpszFilename, int cbFileName) {
    if (!lpszFilename || cbFileName <= 0) return 0;
    Module* m = Find(hinst);
    if (!m) {
        lpszFilename[0] = 0;
        return 0;
    }
    size_t n = m->path.size();
    if (n > static_cast<size_t>(cbFileName - 1)) n = static_cast<size_t>(cbFileName - 1);
    std::memcpy(lpszFilename, m->path.data(), n);
    lpszFilename[n] = 0;
    return static_cast<int>(n);
}

extern "C" int WINAPI GetModuleUsage(HINSTANCE hinst) {
    Module* m = Find(hinst);
    return m ? m->usage : 0;
}

extern "C" HTASK WINAPI GetCurrentTask(void) { return kTheTask; }
