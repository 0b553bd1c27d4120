// The spooler.  A job's destination follows the printer's port: a port
// that names a file (a DOS path) receives the job there; "FILE:" takes the
// name the print-to-file question is answered with; a printer port such as
// "LPT1:" spools into a folder of our own, WIN.INI [spooler] "Directory"
// (by default SPOOL in the Windows directory), as JOBnnnnn.PDF.  With
// [spooler] "PngPages=yes" each page also comes out as <job>-nnn.PNG beside
// the PDF.
//
// Every page is written out when it ends: into the PDF (cairo), into the
// PNG files, and run-length coded into a work file ~SPLnnnn.TMP of the
// spool folder, from which the test interface reads pages back.  Work
// files go at Reset and at exit.
#include <win16test.h>
#include <windows.h>

#include <print.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "../kernel/state.h"
#include "spooler.h"

namespace fs = std::filesystem;

namespace {

using namespace win16::detail;

struct PageRecord {
    int width, height;
    long offset;
    size_t size;
};

// What stays open while pages come.
struct OpenJob {
    FILE* out = nullptr;   // the PDF
    FILE* store = nullptr; // the work file
    cairo_surface_t* pdf = nullptr;
    bool failed = false;
    ~OpenJob() {
        if (pdf) cairo_surface_destroy(pdf);
        if (out) std::fclose(out);
        if (store) std::fclose(store);
    }
};

struct Document {
    std::string title, driver, device, port;
    std::string file;              // the PDF, a host path
    std::string pngStem;           // host path of the PNG pages without "-nnn.PNG"; "" for none
    std::vector<std::string> pngs; // written so far
    std::string store;
    std::vector<PageRecord> pages;
    bool ended = false, aborted = false;
    int error = 0;
    std::unique_ptr<OpenJob> open;
};

struct Spooler {
    std::vector<Document> documents;
    std::deque<std::string> fileAnswers; // the print-to-file question's
    long storeNumber = 0;
    // the page last read back
    int cachedDoc = -1, cachedPage = -1;
    SurfacePtr cached;
};

Spooler& TheSpooler() {
    static Spooler* spooler = new Spooler; // contexts may end jobs from exit handlers
    return *spooler;
}

// Completes the job's files; false when they could not all be written.
bool Close(Document& d) {
    if (!d.open) return true;
    OpenJob& j = *d.open;
    if (j.pdf) {
        cairo_surface_finish(j.pdf);
        if (cairo_surface_status(j.pdf) != CAIRO_STATUS_SUCCESS) j.failed = true;
        cairo_surface_destroy(j.pdf);
        j.pdf = nullptr;
    }
    if (j.out) {
        bool empty = std::ftell(j.out) == 0;
        if (std::fclose(j.out) != 0) j.failed = true;
        j.out = nullptr;
        std::error_code ec;
        if (empty) fs::remove(d.file, ec); // a job without pages prints nothing
        if (empty) d.file.clear();
    }
    if (j.store) std::fclose(j.store);
    j.store = nullptr;
    bool ok = !j.failed;
    d.open.reset();
    return ok;
}

void Forget() {
    Spooler& sp = TheSpooler();
    std::error_code ec;
    for (Document& d : sp.documents) {
        Close(d);
        if (!d.store.empty()) fs::remove(d.store, ec);
    }
    sp.documents.clear();
    sp.cached.reset();
    sp.cachedDoc = sp.cachedPage = -1;
}

void ResetSpooler() {
    Forget();
    TheSpooler().fileAnswers.clear();
}

const ResetHook resetSpooler(ResetSpooler);

// Jobs still open at exit are given up; the work files go.
struct AtExit {
    ~AtExit() {
        for (Document& d : TheSpooler().documents)
            if (d.open) {
                d.aborted = true;
                Close(d);
            }
        Forget();
    }
} atExit;

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Yes(const char* text) {
    std::string t = Upper(text);
    return t == "YES" || t == "1" || t == "TRUE" || t == "ON";
}

std::string Profile(const char* section, const char* key, const char* def) {
    char buf[260] = "";
    GetProfileString(section, key, def, buf, sizeof buf);
    return buf;
}

std::string SpoolFolder() {
    std::string dir = Profile("spooler", "Directory", "");
    std::string host =
        dir.empty() ? win16::WindowsDirectory() + "/SPOOL" : win16::HostPath(dir.c_str());
    std::error_code ec;
    if (fs::is_directory(host, ec)) return host;
    // a folder of another case may be there already
    std::string found = win16::HostPath(host.c_str());
    if (fs::is_directory(found, ec)) return found;
    fs::create_directories(host, ec);
    return fs::is_directory(host, ec) ? host : std::string();
}

enum class PortKind { Printer, File, Ask };

// DOS sends its device names to the device whatever the extension.
bool DeviceName(const std::string& upper) {
    std::string base = upper.substr(0, upper.find_first_of(".:"));
    if (base == "PRN" || base == "AUX" || base == "NUL" || base == "EPT") return true;
    return base.size() == 4 && (base.starts_with("LPT") || base.starts_with("COM")) &&
           base[3] >= '1' && base[3] <= '9';
}

PortKind Classify(const std::string& port) {
    std::string u = Upper(port);
    if (u == "FILE:" || u == "FILE") return PortKind::Ask;
    if (u.find_first_of("\\/") != std::string::npos) return PortKind::File;
    if (DeviceName(u) || (u.size() > 1 && u.back() == ':')) return PortKind::Printer;
    return PortKind::File;
}

// The port WIN.INI gives the device when the context has none.
std::string PortOfDevice(const std::string& device) {
    for (const char* section : {"PrinterPorts", "devices"}) {
        std::string v = Profile(section, device.c_str(), "");
        size_t c1 = v.find(',');
        if (c1 == std::string::npos) continue;
        std::string port = v.substr(c1 + 1, v.find(',', c1 + 1) - c1 - 1);
        if (!port.empty()) return port;
    }
    return {};
}

FILE* CreateNew(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }

cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// Runs of equal pixels, row by row: a 16-bit count and the pixel.
bool StorePage(FILE* f, const Surface& s, PageRecord& rec) {
    rec.width = s.width;
    rec.height = s.height;
    rec.offset = std::ftell(f);
    std::vector<unsigned char> out;
    out.reserve(size_t(s.width) * 6);
    size_t total = 0;
    for (int y = 0; y < s.height; ++y) {
        out.clear();
        const uint32_t* row = s.Row(y);
        for (int x = 0; x < s.width;) {
            int n = 1;
            while (x + n < s.width && n < 0xFFFF && row[x + n] == row[x])
                ++n;
            unsigned char run[6];
            uint16_t count = uint16_t(n);
            std::memcpy(run, &count, 2);
            std::memcpy(run + 2, &row[x], 4);
            out.insert(out.end(), run, run + 6);
            x += n;
        }
        if (std::fwrite(out.data(), 1, out.size(), f) != out.size()) return false;
        total += out.size();
    }
    rec.size = total;
    return rec.offset >= 0 && std::fflush(f) == 0;
}

SurfacePtr LoadPage(const Document& d, const PageRecord& rec) {
    FILE* f = std::fopen(d.store.c_str(), "rb");
    if (!f) return nullptr;
    std::vector<unsigned char> in(rec.size);
    bool ok = std::fseek(f, rec.offset, SEEK_SET) == 0 &&
              std::fread(in.data(), 1, in.size(), f) == in.size();
    std::fclose(f);
    if (!ok) return nullptr;
    SurfacePtr s = NewSurface(rec.width, rec.height);
    size_t at = 0;
    for (int y = 0; y < rec.height; ++y) {
        uint32_t* row = s->Row(y);
        for (int x = 0; x < rec.width;) {
            if (at + 6 > in.size()) return nullptr;
            uint16_t n;
            uint32_t px;
            std::memcpy(&n, &in[at], 2);
            std::memcpy(&px, &in[at + 2], 4);
            at += 6;
            if (n == 0 || x + n > rec.width) return nullptr;
            std::fill(row + x, row + x + n, px);
            x += n;
        }
    }
    return s;
}

// The page into the PDF: an image of its pixels at the device's
// resolution, on paper of the device's size.
bool PdfPage(OpenJob& j, const Surface& page, const PageGeometry& g) {
    double sx = 72.0 / (g.dpiX > 0 ? g.dpiX : 300), sy = 72.0 / (g.dpiY > 0 ? g.dpiY : 300);
    int paperW = std::max(g.paperWidth, 1), paperH = std::max(g.paperHeight, 1);
    double w = paperW * sx, h = paperH * sy;
    if (!j.pdf) {
        j.pdf = cairo_pdf_surface_create_for_stream(WriteOut, j.out, w, h);
        if (cairo_surface_status(j.pdf) != CAIRO_STATUS_SUCCESS) return false;
    } else {
        cairo_pdf_surface_set_size(j.pdf, w, h);
    }
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < page.height; ++y) {
        const uint32_t* src = page.Row(y);
        auto* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < page.width; ++x) {
            uint32_t c = src[x]; // 0x00BBGGRR to cairo's 0x00RRGGBB
            dst[x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_t* cr = cairo_create(j.pdf);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, image, g.offsetX, g.offsetY);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr); // the image alone, which a reader draws as such
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    // the page is on disk, or the disk is full now
    return cairo_surface_status(j.pdf) == CAIRO_STATUS_SUCCESS && std::fflush(j.out) == 0;
}

std::string Numbered(const std::string& stem, size_t page) {
    char n[16];
    std::snprintf(n, sizeof n, "-%03zu.PNG", page);
    return stem + n;
}

Document* Find(int job) {
    auto& docs = TheSpooler().documents;
    return job >= 0 && size_t(job) < docs.size() ? &docs[size_t(job)] : nullptr;
}

} // namespace

namespace win16::detail {

int SpoolStartDoc(const std::string& title, const Dc& dc, const char* output) {
    Spooler& sp = TheSpooler();
    Document d;
    d.title = title;
    d.driver = dc.driver;
    d.device = dc.name;
    d.port = dc.port;
    std::string port = output && *output ? output : dc.port;
    if (port.empty()) port = PortOfDevice(dc.name);
    if (port.empty()) return SP_ERROR;
    std::string folder = SpoolFolder();
    if (folder.empty()) return SP_ERROR;
    auto job = std::make_unique<OpenJob>();
    PortKind kind = Classify(port);
    if (kind == PortKind::Ask) {
        // the user names the file, or cancels
        if (sp.fileAnswers.empty()) return SP_USERABORT;
        port = sp.fileAnswers.front();
        sp.fileAnswers.pop_front();
        if (port.empty()) return SP_USERABORT;
        kind = Classify(port) == PortKind::Printer ? PortKind::Printer : PortKind::File;
    }
    if (kind == PortKind::File) {
        d.file = win16::HostPath(port.c_str());
        job->out = std::fopen(d.file.c_str(), "wb");
    } else {
        for (int n = 1; n <= 99999 && !job->out; ++n) {
            char name[24];
            std::snprintf(name, sizeof name, "/JOB%05d.PDF", n);
            d.file = folder + name;
            job->out = CreateNew(d.file);
            if (!job->out && errno != EEXIST) break;
        }
    }
    if (!job->out) return SP_ERROR;
    if (Yes(Profile("spooler", "PngPages", "no").c_str())) {
        d.pngStem = d.file;
        size_t slash = d.pngStem.rfind('/');
        size_t dot = d.pngStem.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            d.pngStem.erase(dot);
    }
    for (int tries = 0; tries < 100000 && !job->store; ++tries) {
        char name[24];
        std::snprintf(name, sizeof name, "/~SPL%04ld.TMP", ++sp.storeNumber % 10000);
        d.store = folder + name;
        job->store = CreateNew(d.store);
        if (!job->store && errno != EEXIST) break;
    }
    if (!job->store) {
        std::error_code ec;
        std::fclose(job->out);
        job->out = nullptr;
        if (kind != PortKind::File) fs::remove(d.file, ec);
        return SP_OUTOFDISK;
    }
    d.open = std::move(job);
    sp.documents.push_back(std::move(d));
    return int(sp.documents.size() - 1);
}

int SpoolPage(int job, SurfacePtr page, const PageGeometry& g) {
    Document* d = Find(job);
    if (!d || !d->open || !page) return SP_ERROR;
    OpenJob& j = *d->open;
    PageRecord rec{};
    bool ok = StorePage(j.store, *page, rec);
    if (ok && !d->pngStem.empty()) {
        std::string png = Numbered(d->pngStem, d->pages.size() + 1);
        ok = WritePng(*page, png);
        if (ok) d->pngs.push_back(png);
    }
    if (ok) ok = PdfPage(j, *page, g);
    if (!ok) {
        SpoolEndDoc(job, true, SP_OUTOFDISK);
        return SP_OUTOFDISK;
    }
    d->pages.push_back(rec);
    return 1;
}

int SpoolEndDoc(int job, bool aborted, int error) {
    Document* d = Find(job);
    if (!d || !d->open) return SP_ERROR;
    if (!Close(*d) && !aborted) {
        aborted = true;
        error = SP_OUTOFDISK;
    }
    if (aborted) {
        d->aborted = true;
        d->error = error;
    } else {
        d->ended = true;
    }
    return aborted ? error : 1;
}

bool SpoolOpen(int job) {
    Document* d = Find(job);
    return d && d->open;
}

} // namespace win16::detail

namespace win16test {

std::vector<PrintedDocument> PrintedDocuments() {
    std::vector<PrintedDocument> out;
    for (const Document& d : TheSpooler().documents) {
        PrintedDocument p{d.title, d.driver,  d.device, d.port, {},
                          d.ended, d.aborted, d.error,  d.file, d.pngs};
        for (const PageRecord& r : d.pages)
            p.pages.push_back({r.width, r.height});
        out.push_back(std::move(p));
    }
    return out;
}

namespace {

const Surface* PageOf(size_t document, size_t page) {
    Spooler& sp = TheSpooler();
    if (document >= sp.documents.size() || page >= sp.documents[document].pages.size())
        return nullptr;
    if (sp.cached && sp.cachedDoc == int(document) && sp.cachedPage == int(page))
        return sp.cached.get();
    sp.cached.reset(); // one page at a time
    const Document& d = sp.documents[document];
    sp.cached = LoadPage(d, d.pages[page]);
    sp.cachedDoc = int(document);
    sp.cachedPage = int(page);
    return sp.cached.get();
}

} // namespace

COLORREF PrintedPixel(size_t document, size_t page, int x, int y) {
    const Surface* s = PageOf(document, page);
    return s && s->Inside(x, y) ? s->Row(y)[x] : CLR_INVALID;
}

bool SavePrintedPage(size_t document, size_t page, const std::string& path) {
    const Surface* s = PageOf(document, page);
    if (!s) return false;
    return WritePng(*s, !path.empty() && path[0] == '/' ? path : WindowsDir() + "/" + path);
}

void AnswerPrintToFile(const std::string& name) { TheSpooler().fileAnswers.push_back(name); }

} // namespace win16test
