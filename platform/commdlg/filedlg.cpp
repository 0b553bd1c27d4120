// The open and save dialogs: the files of the current directory that the
// chosen filter lets through fill the file list (lst1), the directory's
// path from the drive's root and its subdirectories the directory list
// (lst2), the one drive the drive box (cmb2); names show in lower case.  The
// file name comes from the edit control, where a wildcard or a directory
// changes the listing instead; names that must exist are checked with the
// platform's message boxes.  The read-only state comes from its check box,
// the file types fill their combo box.
#include <cstring>
#include <dlgs.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cdstate.h"
#include <win16test.h>

using namespace commdlg::detail;

namespace fs = std::filesystem;

extern HINSTANCE g_hInstCommdlg;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// DOS matching: '?' one character, '*' any run; "*.*" also takes names
// without an extension.
bool Match(const char* p, const char* n) {
    if (!*p) return !*n;
    if (*p == '*') return Match(p + 1, n) || (*n && Match(p, n + 1));
    if (!*n) return std::strcmp(p, ".*") == 0 || (*p == '.' && Match(p + 1, n));
    if (*p == '?' || std::tolower(static_cast<unsigned char>(*p)) ==
                         std::tolower(static_cast<unsigned char>(*n)))
        return Match(p + 1, n + 1);
    return false;
}

bool MatchAny(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        p.erase(0, p.find_first_not_of(' '));
        if (!p.empty() && Match(p.c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

bool Wild(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The DOS form of a host directory: every drive is the one root.
std::string DosOf(const std::string& host) {
    std::string d = "c:" + Lower(host);
    for (char& c : d)
        if (c == '/') c = '\\';
    if (d == "c:") d = "c:\\";
    return d;
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

bool IsAbsolute(const std::string& name) {
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
}

std::string Cwd() {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    return ec ? "/" : cwd;
}

std::vector<std::string> Entries(const std::string& dir, bool directories,
                                 const std::string& patterns) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue; // hidden
        std::error_code e2;
        bool isDir = it->is_directory(e2);
        if (isDir != directories) continue;
        if (!directories && !(it->is_regular_file(e2) && MatchAny(patterns, name))) continue;
        out.push_back(Lower(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Reset(HWND list, UINT reset) {
    if (list) SendMessage(list, reset, 0, 0);
}

struct FileRun : Run {
    OPENFILENAME* ofn;
    bool save;
    std::string dir;      // host path of the directory listed
    std::string patterns; // the filter's
    int levels = 0;       // entries of lst2 that are the directory's path
    FileRun(OPENFILENAME* o, bool s) : ofn(o), save(s) {}

    std::string Filter(int index) const {
        LPCSTR p = ofn->lpstrFilter;
        for (int i = 0; p && *p; ++i) {
            p += std::strlen(p) + 1; // the description
            if (!*p) break;
            if (i == index) return p;
            p += std::strlen(p) + 1;
        }
        return "*.*";
    }

    void List(HWND dlg) {
        if (HWND files = GetDlgItem(dlg, lst1)) {
            Reset(files, LB_RESETCONTENT);
            for (const std::string& f : Entries(dir, false, patterns))
                SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        }
        std::vector<std::string> path;
        for (const fs::path& part : fs::path(dir).relative_path())
            if (!part.empty()) path.push_back(Lower(part.string()));
        levels = int(path.size()) + 1;
        if (HWND dirs = GetDlgItem(dlg, lst2)) {
            Reset(dirs, LB_RESETCONTENT);
            SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c:\\"));
            for (const std::string& p : path)
                SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.c_str()));
            for (const std::string& d : Entries(dir, true, ""))
                SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.c_str()));
            SendMessage(dirs, LB_SETCURSEL, WPARAM(levels - 1), 0);
        }
        if (HWND drives = GetDlgItem(dlg, cmb2)) {
            Reset(drives, CB_RESETCONTENT);
            SendMessage(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c:"));
            SendMessage(drives, CB_SETCURSEL, 0, 0);
        }
        SetDlgItemText(dlg, stc1, DosOf(dir).c_str());
    }

    void Init(HWND dlg) override {
        if (ofn->lpstrTitle) SetWindowText(dlg, ofn->lpstrTitle);
        std::string file = ofn->lpstrFile ? ofn->lpstrFile : "";
        int index = ofn->nFilterIndex ? int(ofn->nFilterIndex) - 1 : 0;
        if (HWND types = GetDlgItem(dlg, cmb1); types && ofn->lpstrFilter) {
            // Pairs of description and pattern, ended by an empty text.
            for (LPCSTR p = ofn->lpstrFilter; *p;) {
                SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
                p += std::strlen(p) + 1;
                if (!*p) break;
                p += std::strlen(p) + 1;
            }
            SendMessage(types, CB_SETCURSEL, WPARAM(index), 0);
        }
        patterns = Filter(index);
        dir = Cwd();
        std::error_code ec;
        std::string initial = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
        if (!initial.empty() && fs::is_directory(win16::HostPath(initial.c_str()), ec))
            dir = fs::absolute(win16::HostPath(initial.c_str()), ec).lexically_normal().string();
        if (Wild(file) && file.find_first_of("\\:") == std::string::npos) patterns = file;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        SetDlgItemText(dlg, edt1, file.empty() ? patterns.c_str() : file.c_str());
        List(dlg);
        CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? 1 : 0);
        if (ofn->Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
        if (!(ofn->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
    }

    // The name typed, as a DOS path the caller can open from here.
    std::string Qualified(const std::string& name) const {
        if (IsAbsolute(name)) return name;
        std::error_code ec;
        if (fs::equivalent(dir, Cwd(), ec)) return name;
        return Join(DosOf(dir), name);
    }

    bool Ask(HWND dlg, const std::string& text, UINT style) {
        char caption[80] = "";
        GetWindowText(dlg, caption, sizeof caption);
        return MessageBox(dlg, text.c_str(), caption, style | MB_ICONEXCLAMATION) == IDYES;
    }

    void ChangeTo(HWND dlg, const std::string& host) {
        std::error_code ec;
        dir = fs::absolute(host, ec).lexically_normal().string();
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        List(dlg);
    }

    BOOL Command(HWND dlg, WPARAM id, LPARAM lParam) override {
        UINT code = HIWORD(lParam);
        if (id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            HWND files = GetDlgItem(dlg, lst1);
            int sel = int(SendMessage(files, LB_GETCURSEL, 0, 0));
            char name[260] = "";
            if (sel >= 0 &&
                SendMessage(files, LB_GETTEXTLEN, WPARAM(sel), 0) < LRESULT(sizeof name))
                SendMessage(files, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(name));
            SetDlgItemText(dlg, edt1, name);
            if (code == LBN_DBLCLK) return Command(dlg, IDOK, 0);
            return TRUE;
        }
        if (id == lst2 && code == LBN_DBLCLK) {
            HWND dirs = GetDlgItem(dlg, lst2);
            int sel = int(SendMessage(dirs, LB_GETCURSEL, 0, 0));
            if (sel < 0) return TRUE;
            fs::path target = "/";
            fs::path current(dir);
            int level = 0;
            for (const fs::path& part : current.relative_path()) {
                if (++level >= levels || level > sel) break;
                target /= part;
            }
            if (sel >= levels) {
                char name[260] = "";
                if (SendMessage(dirs, LB_GETTEXTLEN, WPARAM(sel), 0) < LRESULT(sizeof name))
                    SendMessage(dirs, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(name));
                target = win16::HostPath((DosOf(dir) + "\\" + name).c_str());
            }
            ChangeTo(dlg, target.string());
            return TRUE;
        }
        if (id == cmb1 && code == CBN_SELCHANGE) {
            int sel = int(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
            patterns = Filter(sel < 0 ? 0 : sel);
            char typed[260] = "";
            GetDlgItemText(dlg, edt1, typed, sizeof typed);
            if (!typed[0] || Wild(typed)) SetDlgItemText(dlg, edt1, patterns.c_str());
            List(dlg);
            return TRUE;
        }
        if (id != IDOK) return FALSE;
        char typed[260] = "";
        GetDlgItemText(dlg, edt1, typed, sizeof typed);
        std::string name = typed;
        name.erase(0, name.find_first_not_of(' '));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty()) return TRUE; // nothing to take yet
        std::string dos = IsAbsolute(name) ? name : Join(DosOf(dir), name);
        std::string host = win16::HostPath(dos.c_str());
        std::error_code ec;
        size_t cut = dos.find_last_of("\\:");
        std::string folder = cut == std::string::npos ? "" : dos.substr(0, cut + 1);
        std::string leaf = cut == std::string::npos ? dos : dos.substr(cut + 1);
        if (Wild(leaf)) {
            // a new filter, perhaps in another directory
            std::string where = folder.empty() ? dir : win16::HostPath(folder.c_str());
            if (fs::is_directory(where, ec)) {
                patterns = leaf;
                SetDlgItemText(dlg, edt1, leaf.c_str());
                ChangeTo(dlg, where);
            } else {
                Ask(dlg, dos + "\nPath does not exist.\nPlease verify the correct path was given.",
                    MB_OK);
            }
            return TRUE;
        }
        if (fs::is_directory(host, ec)) {
            SetDlgItemText(dlg, edt1, patterns.c_str());
            ChangeTo(dlg, host);
            return TRUE;
        }
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt && leaf.find('.') == std::string::npos) {
            std::string ext = std::string(ofn->lpstrDefExt).substr(0, 3);
            name += "." + ext;
            dos += "." + ext;
            host = win16::HostPath(dos.c_str());
        }
        std::string parent = folder.empty() ? dir : win16::HostPath(folder.c_str());
        bool mustExist = (ofn->Flags & OFN_FILEMUSTEXIST) != 0;
        if ((mustExist || (ofn->Flags & OFN_PATHMUSTEXIST)) && !fs::is_directory(parent, ec)) {
            Ask(dlg, dos + "\nPath does not exist.\nPlease verify the correct path was given.",
                MB_OK);
            return TRUE;
        }
        bool exists = fs::is_regular_file(host, ec);
        if (mustExist && !exists) {
            Ask(dlg, dos + "\nFile not found.\nPlease verify the correct filename was given.",
                MB_OK);
            return TRUE;
        }
        if (!exists && !save && (ofn->Flags & OFN_CREATEPROMPT) &&
            !Ask(dlg, dos + "\nThis file does not exist.\n\nCreate the file?", MB_YESNO))
            return TRUE;
        if (exists && save && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
            !Ask(dlg, dos + "\nThis file already exists.\n\nReplace existing file?", MB_YESNO))
            return TRUE;

        std::string result = Qualified(name);
        size_t len = result.size();
        if (!ofn->lpstrFile || len + 1 > ofn->nMaxFile) {
            // The caller learns the size it needs in the first two bytes.
            if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
                ofn->lpstrFile[0] = char((len + 1) & 0xFF);
                ofn->lpstrFile[1] = char((len + 1) >> 8);
            }
            SetError(FNERR_BUFFERTOOSMALL);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        std::memcpy(ofn->lpstrFile, result.c_str(), len + 1);
        size_t file = 0;
        for (size_t i = 0; i < len; ++i)
            if (result[i] == '\\' || result[i] == ':') file = i + 1;
        const char* dot = std::strrchr(result.c_str() + file, '.');
        ofn->nFileOffset = UINT(file);
        ofn->nFileExtension = UINT(dot ? dot - result.c_str() + 1 : len);
        if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
            lstrcpyn(ofn->lpstrFileTitle, result.c_str() + file, int(ofn->nMaxFileTitle));
        ofn->Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
        if (ofn->lpstrDefExt && *ofn->lpstrDefExt &&
            (!dot || strncasecmp(dot + 1, ofn->lpstrDefExt, 3) != 0))
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
        // The file type the user chose, counted from 1.
        if (HWND types = GetDlgItem(dlg, cmb1); types && ofn->lpstrFilter) {
            LRESULT sel = SendMessage(types, CB_GETCURSEL, 0, 0);
            if (sel >= 0) ofn->nFilterIndex = DWORD(sel + 1);
        }
        if (IsWindowVisible(GetDlgItem(dlg, chx1))) {
            if (IsDlgButtonChecked(dlg, chx1))
                ofn->Flags |= OFN_READONLY;
            else
                ofn->Flags &= ~DWORD(OFN_READONLY);
        }
        EndDialog(dlg, IDOK);
        return TRUE;
    }
};

BOOL FileDialog(OPENFILENAME* ofn, commdlgtest::Kind kind) {
    SetError(0);
    commdlgtest::CommonDialogCall call{kind, 0, 0, "", false, "", "", "", FALSE, 0};
    DWORD code = 0;
    BOOL result = FALSE;
    if (TakeFailure(code)) {
        SetError(code);
    } else if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        SetError(CDERR_STRUCTSIZE);
    } else {
        call.flags = ofn->Flags;
        call.instance = ofn->hInstance;
        FileRun run(ofn, kind == commdlgtest::Kind::Save);
        if (ofn->Flags & OFN_ENABLEHOOK) {
            if (!ofn->lpfnHook) {
                SetError(CDERR_NOHOOK);
                goto done;
            }
            run.hook = ofn->lpfnHook;
            call.hooked = true;
        }
        run.record = reinterpret_cast<LPARAM>(ofn);
        // Without the caller's template, the library's own.
        if (!(ofn->Flags & OFN_ENABLETEMPLATE)) {
            call.templateName = "#1536";
            result = RunDialog(g_hInstCommdlg, MAKEINTRESOURCE(FILEOPENORD), ofn->hwndOwner, run);
            goto done;
        }
        call.templateName = TemplateText(ofn->lpTemplateName);
        result = RunDialog(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner, run);
    }
done:
    call.result = result;
    call.error = CommDlgExtendedError();
    Record(call);
    return result;
}

} // namespace

extern "C" BOOL WINAPI GetOpenFileName(OPENFILENAME FAR* lpofn) {
    return FileDialog(lpofn, commdlgtest::Kind::Open);
}

extern "C" BOOL WINAPI GetSaveFileName(OPENFILENAME FAR* lpofn) {
    return FileDialog(lpofn, commdlgtest::Kind::Save);
}

namespace commdlgtest {

std::vector<std::string> ListItems(HWND dlg, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dlg, id);
    int n = list ? int(SendMessage(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        std::string text(size_t(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        out.push_back(text);
    }
    return out;
}

bool PickFile(HWND dlg, const std::string& name) {
    HWND files = GetDlgItem(dlg, lst1);
    if (!files) return false;
    LRESULT at =
        SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name.c_str()));
    if (at < 0) return false;
    SendMessage(files, LB_SETCURSEL, WPARAM(at), 0);
    // as the list tells its dialog of the user's choice
    SendMessage(dlg, WM_COMMAND, lst1, MAKELPARAM(files, LBN_SELCHANGE));
    win16test::ClickDlgItem(dlg, IDOK);
    return true;
}

} // namespace commdlgtest
