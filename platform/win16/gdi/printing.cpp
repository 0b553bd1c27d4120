// Printing: the escapes of a printer context (documents, pages, the abort
// procedure, the page's geometry), the port environments, and the printed
// documents as the spooler keeps them for the test interface.
#include <win16test.h>
#include <windows.h>

#include <print.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "../kernel/state.h"
#include "gdistate.h"

namespace win16::detail {

// Plays the printer for tests: Escape leads a printer context from STARTDOC through drawing and
// NEWFRAME to ENDDOC or ABORTDOC, and the spooler collects the pages. The context's print state
// holds the abort procedure and the document's index, while the document itself belongs to the
// spooler and so outlives the context. Failures planned by a test are answered before an escape
// does its normal work. The functions at the end read the documents back.
struct PrintState {
    ABORTPROC abortProc = nullptr;
    int job = -1; // the open document, an index into the spooler's list
    // GDI ended the document itself (an abort or a failure): the ENDDOC or
    // ABORTDOC that follows has nothing left to do.
    bool ended = false;
    // A context deleted in the middle of a document abandons it.
    ~PrintState();
};

} // namespace win16::detail

namespace {

using namespace win16::detail;

// A document is open while neither ended nor aborted is set. Pages are added in the order of the
// NEWFRAME calls.
struct Document {
    std::string title, driver, device, port;
    std::vector<SurfacePtr> pages;
    bool ended = false, aborted = false;
    int error = 0;
};

struct Spooler {
    std::vector<Document> documents;
    std::map<int, int> failures; // escape -> the code its next call answers
    std::map<std::string, std::vector<BYTE>> environments; // by port, upper case
    // In portrait orientation. A physical size of 0 means the device's own resolution is reported.
    int physWidth = 0, physHeight = 0, offsetX = 0, offsetY = 0;
};

// Never destroyed, because a context that goes away during exit still reaches it through
// PrintState's destructor.
Spooler& TheSpooler() {
    static Spooler* spooler = new Spooler;
    return *spooler;
}

// Contexts that survive a reset may keep a job index with no document behind it, so users of the
// index compare it with the list's size first.
void ResetSpooler() { TheSpooler() = Spooler{}; }

const ResetHook resetSpooler(ResetSpooler);

} // namespace

// After ENDDOC or ABORTDOC the job is -1 and nothing happens here. The state is held by shared
// pointer, so this runs when its last owner lets go.
win16::detail::PrintState::~PrintState() {
    auto& docs = TheSpooler().documents;
    if (job >= 0 && size_t(job) < docs.size() && !docs[size_t(job)].ended)
        docs[size_t(job)].aborted = true;
}

namespace {

// Tests the device and not the kind of context, so contexts that cannot draw report turned
// measurements as well.
bool Landscape(const Dc& dc) {
    return dc.device == win16test::Device::Printer && dc.orientation == DMORIENT_LANDSCAPE;
}

PrintState& StateOf(Dc& dc) {
    if (!dc.print) dc.print = std::make_shared<PrintState>();
    return *dc.print;
}

// The pointer leads into the spooler's vector and is good only until a document is added or the
// spooler is reset.
Document* OpenDocument(Dc& dc) {
    if (!dc.print || dc.print->job < 0) return nullptr;
    auto& docs = TheSpooler().documents;
    if (size_t(dc.print->job) >= docs.size()) return nullptr;
    Document& d = docs[size_t(dc.print->job)];
    return d.ended || d.aborted ? nullptr : &d;
}

// GDI gives the document up: its pages stay as far as they came.
void EndByGdi(Dc& dc, Document& d, int error) {
    d.aborted = true;
    d.error = error;
    dc.print->job = -1;
    dc.print->ended = true;
}

// Goes through memcpy because the program's buffer need not be aligned for a POINT.
void PutPoint(void* out, int x, int y) {
    POINT p{int16_t(x), int16_t(y)};
    std::memcpy(out, &p, sizeof p);
}

// Answers QUERYESCSUPPORT and also decides how a context that cannot draw is refused, so it has to
// be kept in step with the cases in Escape.
bool Supported(int escape) {
    switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case FLUSHOUTPUT:
    case DRAFTMODE:
    case QUERYESCSUPPORT:
    case SETABORTPROC:
    case STARTDOC:
    case ENDDOC:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR:
        return true;
    default:
        return false;
    }
}

// Makes port names comparable: lpt1: and LPT1 both become LPT1. The cast matters because toupper
// is undefined for negative char values.
std::string Upper(const char* s) {
    std::string u = s ? s : "";
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    while (!u.empty() && u.back() == ':')
        u.pop_back();
    return u;
}

// A document ends its page: what was drawn goes to the spooler, and the
// next drawing starts on a blank page.
int NewFrame(Dc& dc, HDC hdc) {
    SurfacePtr page = dc.surface;
    // A page on which nothing was drawn still counts and is stored blank, in the context's
    // orientation.
    if (!page) page = NewSurface(ContextCap(dc, HORZRES), ContextCap(dc, VERTRES));
    dc.surface.reset();
    dc.drawableStale = true;
    // Copied before the call, since the abort procedure runs program code that may delete the
    // context. From here on dc is not used again.
    ABORTPROC proc = dc.print->abortProc;
    int job = dc.print->job;
    // The spooler lets the application's messages through while it works.
    if (proc && !proc(hdc, 0)) {
        // The context is looked up afresh, and the document is given up only if the same job is
        // still open there. The page just finished is not stored.
        Dc* again = FindDc(hdc);
        auto& docs = TheSpooler().documents;
        if (again && again->print && again->print->job == job && size_t(job) < docs.size())
            EndByGdi(*again, docs[size_t(job)], SP_APPABORT);
        return SP_APPABORT;
    }
    auto& docs = TheSpooler().documents;
    if (size_t(job) < docs.size()) docs[size_t(job)].pages.push_back(std::move(page));
    return 1;
}

} // namespace

namespace win16::detail {

// For a landscape printer the horizontal and vertical measurements change places: HORZRES answers
// the device's VERTRES. Other indexes pass through unchanged.
int ContextCap(const Dc& dc, int index) {
    if (Landscape(dc)) {
        switch (index) {
        case HORZRES:
            index = VERTRES;
            break;
        case VERTRES:
            index = HORZRES;
            break;
        case HORZSIZE:
            index = VERTSIZE;
            break;
        case VERTSIZE:
            index = HORZSIZE;
            break;
        case LOGPIXELSX:
            index = LOGPIXELSY;
            break;
        case LOGPIXELSY:
            index = LOGPIXELSX;
            break;
        case ASPECTX:
            index = ASPECTY;
            break;
        case ASPECTY:
            index = ASPECTX;
            break;
        default:
            break;
        }
    }
    return DeviceCap(dc.device, index);
}

} // namespace win16::detail

// The checks go from general to specific: an unknown context is an error, another device answers
// 0, then a planned failure is used up. Queries about support and page geometry work on any
// printer context; the remaining escapes need one that can draw.
extern "C" int WINAPI Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpszInData,
                             void FAR* lpvOutData) {
    Dc* dc = FindDc(hdc);
    if (!dc) return SP_ERROR;
    if (dc->device != win16test::Device::Printer) return 0;
    bool drawing = dc->kind == DcKind::Printer;
    Journal(*dc, "Escape(" + std::to_string(nEscape) + ")");
    Spooler& sp = TheSpooler();
    auto fail = sp.failures.find(nEscape);
    if (fail != sp.failures.end()) {
        int code = fail->second;
        sp.failures.erase(fail);
        // A negative code also ends the open document, as a real failure would. Zero or a positive
        // code is just returned and the document stays open.
        if (code < 0)
            if (Document* d = OpenDocument(*dc)) EndByGdi(*dc, *d, code);
        return code;
    }
    switch (nEscape) {
    case QUERYESCSUPPORT: {
        if (!lpszInData || cbInput < 2) return 0;
        int16_t which;
        std::memcpy(&which, lpszInData, sizeof which);
        return Supported(which) ? 1 : 0;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: {
        if (!lpvOutData) return SP_ERROR;
        // GETSCALINGFACTOR keeps these zeros: its values are exponents of two, so 0 means no
        // scaling.
        int x = 0, y = 0;
        if (nEscape == GETPHYSPAGESIZE) {
            x = sp.physWidth ? sp.physWidth : DeviceCap(dc->device, HORZRES);
            y = sp.physHeight ? sp.physHeight : DeviceCap(dc->device, VERTRES);
        } else if (nEscape == GETPRINTINGOFFSET) {
            x = sp.offsetX;
            y = sp.offsetY;
        }
        // The values above are portrait ones, taken with DeviceCap. ContextCap has already swapped
        // them for landscape, so using it here would turn them back.
        if (Landscape(*dc)) std::swap(x, y);
        PutPoint(lpvOutData, x, y);
        return 1;
    }
    default:
        break;
    }
    // A printer context that cannot draw gets an error for escapes the printer knows and 0 for
    // those it doesn't.
    if (!drawing) return Supported(nEscape) ? SP_ERROR : 0;
    PrintState& ps = StateOf(*dc);
    Document* doc = OpenDocument(*dc);
    switch (nEscape) {
    case SETABORTPROC:
        // The input pointer is itself the procedure's address, not a pointer to data. Null removes
        // the procedure, and NewFrame then asks nobody.
        ps.abortProc = reinterpret_cast<ABORTPROC>(const_cast<char*>(lpszInData));
        return 1;
    case STARTDOC: {
        if (doc) return SP_ERROR;
        Document d;
        // The title ends at cbInput characters or at the first zero, whichever comes first, so it
        // need not be terminated.
        if (lpszInData && cbInput > 0)
            d.title.assign(lpszInData, strnlen(lpszInData, size_t(cbInput)));
        d.driver = dc->driver;
        d.device = dc->name;
        d.port = dc->port;
        sp.documents.push_back(std::move(d));
        ps.job = int(sp.documents.size() - 1);
        ps.ended = false;
        // Whatever was drawn before the document began is dropped, so the first page starts blank.
        dc->surface.reset();
        dc->drawableStale = true;
        return 1;
    }
    case NEWFRAME:
        return doc ? NewFrame(*dc, hdc) : SP_ERROR;
    case ENDDOC:
    case ABORTDOC:
        if (!doc) {
            // After GDI has ended a document itself, the first ENDDOC or ABORTDOC answers 0; a
            // second one is an error.
            if (!ps.ended) return SP_ERROR;
            ps.ended = false;
            return 0;
        }
        if (nEscape == ENDDOC)
            doc->ended = true;
        else
            doc->aborted = true;
        ps.job = -1;
        // Drawing since the last NEWFRAME is discarded; only NEWFRAME turns it into a page.
        dc->surface.reset();
        return 1;
    case FLUSHOUTPUT:
        if (!doc) return SP_ERROR;
        dc->surface.reset(); // the page's output so far goes
        dc->drawableStale = true;
        return 1;
    case DRAFTMODE:
        return 1;
    default:
        return 0;
    }
}

extern "C" int WINAPI SetEnvironment(LPCSTR lpszPortName, const void FAR* lpvEnviron,
                                     UINT cbMaxCopy) {
    if (!lpszPortName) return 0;
    auto& envs = TheSpooler().environments;
    std::string port = Upper(lpszPortName);
    // A size of 0 deletes the port's environment, answering -1 if there was one and 0 if not. It
    // is tested before the null check, so the data pointer may be null here.
    if (cbMaxCopy == 0) return envs.erase(port) ? -1 : 0;
    if (!lpvEnviron) return 0;
    const BYTE* b = static_cast<const BYTE*>(lpvEnviron);
    envs[port].assign(b, b + cbMaxCopy);
    return cbMaxCopy;
}

// Null asks for the stored size. Otherwise the smaller of the two sizes is copied: 100 stored
// bytes and room for 40 give 40.
extern "C" int WINAPI GetEnvironment(LPCSTR lpszPortName, void FAR* lpvEnviron, UINT cbMaxCopy) {
    if (!lpszPortName) return 0;
    auto& envs = TheSpooler().environments;
    auto it = envs.find(Upper(lpszPortName));
    if (it == envs.end()) return 0;
    if (!lpvEnviron) return int(it->second.size());
    size_t n = std::min<size_t>(cbMaxCopy, it->second.size());
    std::memcpy(lpvEnviron, it->second.data(), n);
    return int(n);
}

namespace win16test {

// Builds a copy that later printing does not change. Pages are given by size only; PrintedPixel
// and SavePrintedPage look at their contents.
std::vector<PrintedDocument> PrintedDocuments() {
    std::vector<PrintedDocument> out;
    for (const Document& d : TheSpooler().documents) {
        PrintedDocument p{d.title, d.driver, d.device, d.port, {}, d.ended, d.aborted, d.error};
        for (const SurfacePtr& s : d.pages)
            p.pages.push_back({s->width, s->height});
        out.push_back(std::move(p));
    }
    return out;
}

namespace {

// Null for a document or page that does not exist. The surface belongs to the spooler and must not
// be kept across a reset.
const Surface* PageOf(size_t document, size_t page) {
    auto& docs = TheSpooler().documents;
    if (document >= docs.size() || page >= docs[document].pages.size()) return nullptr;
    return docs[document].pages[page].get();
}

} // namespace

COLORREF PrintedPixel(size_t document, size_t page, int x, int y) {
    const Surface* s = PageOf(document, page);
    return s && s->Inside(x, y) ? s->Row(y)[x] : CLR_INVALID;
}

bool SavePrintedPage(size_t document, size_t page, const std::string& path) {
    const Surface* s = PageOf(document, page);
    if (!s) return false;
    // A path that does not start with a slash is taken as relative to the Windows directory.
    return WritePng(*s, !path.empty() && path[0] == '/' ? path : WindowsDir() + "/" + path);
}

// One code is kept per escape, so a second call for the same escape replaces the first.
void FailNextEscape(int escape, int code) { TheSpooler().failures[escape] = code; }

void SetPrinterPage(int physicalWidth, int physicalHeight, int offsetX, int offsetY) {
    Spooler& sp = TheSpooler();
    sp.physWidth = physicalWidth;
    sp.physHeight = physicalHeight;
    sp.offsetX = offsetX;
    sp.offsetY = offsetY;
}

} // namespace win16test
