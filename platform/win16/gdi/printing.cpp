// Printing: the escapes of a printer context (documents, pages, the abort
// procedure, the page's geometry) and the port environments.  The pages
// themselves go to the spooler as they end.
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
#include "spooler.h"

namespace win16::detail {

// Carries out the printer escapes for a context and stores the port environments. A document runs
// from STARTDOC, which gets a job number from the spooler, through a NEWFRAME for each page, to
// ENDDOC or ABORTDOC; the job number in the context's PrintState ties these calls together. Page
// sizes, offsets and capabilities come from the test's settings, the driver's information or the
// device defaults, in that order of preference. If a page fails or the abort procedure refuses,
// the document is closed early and the state remembers it for the closing escape that follows.
struct PrintState {
    // Stays set across documents: STARTDOC and ENDDOC don't touch it, so it may be installed
    // before the document starts.
    ABORTPROC abortProc = nullptr;
    int job = -1; // the open document, the spooler's number
    // GDI ended the document itself (an abort or a failure): the ENDDOC or
    // ABORTDOC that follows has nothing left to do.
    bool ended = false;
    // A context deleted in the middle of a document abandons it.
    ~PrintState();
};

} // namespace win16::detail

namespace {

using namespace win16::detail;

struct Printing {
    // One entry for each escape; arming the same escape again replaces the code.
    std::map<int, int> failures; // escape -> the code its next call answers
    std::map<std::string, std::vector<BYTE>> environments; // by port, upper case
    // the test's page: sizes of 0 follow the driver
    bool pageSet = false;
    int physWidth = 0, physHeight = 0, offsetX = 0, offsetY = 0;
};

Printing& ThePrinting() {
    static Printing* printing = new Printing;
    return *printing;
}

// Assigning a fresh value drops armed failures, environments and page settings together, so a new
// field is reset without extra code.
void ResetPrinting() { ThePrinting() = Printing{}; }

const ResetHook resetPrinting(ResetPrinting);

} // namespace

// The job is -1 after a normal end, so just an open document is given up here.
win16::detail::PrintState::~PrintState() {
    if (job >= 0) SpoolEndDoc(job, true, 0);
}

namespace {

bool Landscape(const Dc& dc) {
    return dc.device == win16test::Device::Printer && dc.orientation == DMORIENT_LANDSCAPE;
}

// Made on first use, so a context that never prints has no state. OpenJob therefore tests for null
// itself.
PrintState& StateOf(Dc& dc) {
    if (!dc.print) dc.print = std::make_shared<PrintState>();
    return *dc.print;
}

// Answers -1 also when the context still has a number but the spooler has closed that job. Job
// number 0 is valid, so callers test for >= 0.
int OpenJob(Dc& dc) {
    if (!dc.print || dc.print->job < 0 || !SpoolOpen(dc.print->job)) return -1;
    return dc.print->job;
}

// GDI gives the document up: its pages stay as far as they came.
void EndByGdi(Dc& dc, int job, int error) {
    SpoolEndDoc(job, true, error);
    // Without the -1, the PrintState destructor would end the job a second time. The ended flag
    // lets the application's ENDDOC or ABORTDOC answer 0 once instead of SP_ERROR. dc.print must
    // exist already.
    dc.print->job = -1;
    dc.print->ended = true;
}

// Coordinates are narrowed to 16 bits. The copy by bytes puts no demand on the alignment of out.
void PutPoint(void* out, int x, int y) {
    POINT p{int16_t(x), int16_t(y)};
    std::memcpy(out, &p, sizeof p);
}

// Must agree with the cases in Escape: it answers QUERYESCSUPPORT and also decides between
// SP_ERROR and 0 for contexts that can't draw.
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

std::string Upper(const char* s) {
    std::string u = s ? s : "";
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Makes "lpt1:" and "LPT1" the same key, LPT1. A null name becomes the empty string.
    while (!u.empty() && u.back() == ':')
        u.pop_back();
    return u;
}

// A capability read on the page as the context has it turned.
int Turned(const Dc& dc, int index) {
    // Horizontal and vertical partners change places in landscape: a question for HORZRES reads
    // VERTRES. Other indices pass through.
    if (!Landscape(dc)) return index;
    switch (index) {
    case HORZRES:
        return VERTRES;
    case VERTRES:
        return HORZRES;
    case HORZSIZE:
        return VERTSIZE;
    case VERTSIZE:
        return HORZSIZE;
    case LOGPIXELSX:
        return LOGPIXELSY;
    case LOGPIXELSY:
        return LOGPIXELSX;
    case ASPECTX:
        return ASPECTY;
    case ASPECTY:
        return ASPECTX;
    default:
        return index;
    }
}

bool MetricsSet() { return PrinterCapSet(HORZRES) || PrinterCapSet(VERTRES); }

// The paper and the printable area's place on it, in device pixels.
void Paper(const Dc& dc, int& width, int& height, int& offsetX, int& offsetY) {
    const Printing& pr = ThePrinting();
    const DriverInfo* info = dc.driverInfo.get();
    bool turned = Landscape(dc);
    // The test's size counts when both sides are nonzero, and is turned here: 2400 by 3000 becomes
    // 3000 by 2400 in landscape. ContextCap does its own turning, and the driver's sizes are taken
    // as they are.
    if (pr.physWidth && pr.physHeight) {
        width = turned ? pr.physHeight : pr.physWidth;
        height = turned ? pr.physWidth : pr.physHeight;
    } else if (MetricsSet() || !info) {
        width = ContextCap(dc, HORZRES);
        height = ContextCap(dc, VERTRES);
    } else {
        width = info->physWidth;
        height = info->physHeight;
    }
    // Decided apart from the size: SetPrinterPage(0, 0, 30, 40) may keep the driver's paper and
    // still use offsets 30 and 40. If metrics are set without a page, the offsets are 0.
    if (pr.pageSet || MetricsSet() || !info) {
        offsetX = turned ? pr.offsetY : pr.offsetX;
        offsetY = turned ? pr.offsetX : pr.offsetY;
    } else {
        offsetX = info->offsetX;
        offsetY = info->offsetY;
    }
}

// A document ends its page: what was drawn goes to the spooler, and the
// next drawing starts on a blank page.
int NewFrame(Dc& dc, HDC hdc, int job) {
    // The page is taken off the context before the abort procedure runs, so whatever that draws
    // belongs to the next page. A page with no drawing still goes out, as a blank surface of the
    // printable size.
    SurfacePtr page = dc.surface;
    if (!page) page = NewSurface(ContextCap(dc, HORZRES), ContextCap(dc, VERTRES));
    dc.surface.reset();
    dc.drawableStale = true;
    ABORTPROC proc = dc.print->abortProc;
    PageGeometry g{ContextCap(dc, LOGPIXELSX), ContextCap(dc, LOGPIXELSY), 0, 0, 0, 0};
    Paper(dc, g.paperWidth, g.paperHeight, g.offsetX, g.offsetY);
    // The spooler lets the application's messages through while it works.
    if (proc && !proc(hdc, 0)) {
        // The abort procedure is application code and may have deleted the context or ended the
        // document. The context is therefore looked up again, and dc is not used after the call.
        // The job is ended just if this same document is still open.
        Dc* again = FindDc(hdc);
        if (again && again->print && again->print->job == job && SpoolOpen(job))
            EndByGdi(*again, job, SP_APPABORT);
        return SP_APPABORT;
    }
    int result = SpoolPage(job, std::move(page), g);
    // The failed document is marked as ended without a call to SpoolEndDoc, so a following ENDDOC
    // answers 0.
    if (result < 0) {
        Dc* again = FindDc(hdc);
        if (again && again->print && again->print->job == job) {
            again->print->job = -1;
            again->print->ended = true;
        }
    }
    return result;
}

} // namespace

namespace win16::detail {

// For printers, a capability set by the test wins and is looked up by the turned index. The
// driver's table is read with the index as asked, without turning, and an index outside its slots
// answers 0.
int ContextCap(const Dc& dc, int index) {
    if (dc.device != win16test::Device::Printer) return DeviceCap(dc.device, index);
    int turned = Turned(dc, index);
    if (PrinterCapSet(turned) || !dc.driverInfo) return DeviceCap(dc.device, turned);
    return index >= 0 && index < kCapSlots ? dc.driverInfo->caps[index] : 0;
}

} // namespace win16::detail

extern "C" int WINAPI Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpszInData,
                             void FAR* lpvOutData) {
    Dc* dc = FindDc(hdc);
    if (!dc) return SP_ERROR;
    if (dc->device != win16test::Device::Printer) return 0;
    // Other contexts on a printer device can ask questions but can't run a document.
    bool drawing = dc->kind == DcKind::Printer;
    Journal(*dc, "Escape(" + std::to_string(nEscape) + ")");
    Printing& pr = ThePrinting();
    auto fail = pr.failures.find(nEscape);
    if (fail != pr.failures.end()) {
        int code = fail->second;
        pr.failures.erase(fail);
        // An injected failure is used up by one call and comes before argument checks. A negative
        // code also closes the open document, as a real failure would; zero or a positive code is
        // just returned.
        if (code < 0)
            if (int job = OpenJob(*dc); job >= 0) EndByGdi(*dc, job, code);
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
        int w = 0, h = 0, x = 0, y = 0;
        Paper(*dc, w, h, x, y);
        if (nEscape == GETPHYSPAGESIZE) PutPoint(lpvOutData, w, h);
        if (nEscape == GETPRINTINGOFFSET) PutPoint(lpvOutData, x, y);
        if (nEscape == GETSCALINGFACTOR) PutPoint(lpvOutData, 0, 0);
        return 1;
    }
    default:
        break;
    }
    // Without a drawing context, a known escape is an error and an unknown one is merely
    // unsupported.
    if (!drawing) return Supported(nEscape) ? SP_ERROR : 0;
    PrintState& ps = StateOf(*dc);
    int job = OpenJob(*dc);
    switch (nEscape) {
    case SETABORTPROC:
        // The procedure arrives in the input data pointer itself. Null removes it, and NewFrame
        // then asks nobody.
        ps.abortProc = reinterpret_cast<ABORTPROC>(const_cast<char*>(lpszInData));
        return 1;
    case STARTDOC: {
        if (job >= 0) return SP_ERROR;
        std::string title;
        // The title ends at the first null or after cbInput characters: "Report" with a count of 5
        // gives "Repor".
        if (lpszInData && cbInput > 0)
            title.assign(lpszInData, strnlen(lpszInData, size_t(cbInput)));
        // the output block may name another port or a file
        const char* output = nullptr;
        if (lpvOutData) {
            DOCINFO info;
            std::memcpy(&info, lpvOutData, sizeof info);
            if (info.cbSize >= int16_t(sizeof info)) output = info.lpszOutput;
        }
        int started = SpoolStartDoc(title, *dc, output);
        // On failure the state is left alone, so an ended flag from an earlier document survives.
        if (started < 0) return started;
        ps.job = started;
        ps.ended = false;
        // Drawing made before STARTDOC must not appear on the first page.
        dc->surface.reset();
        dc->drawableStale = true;
        return 1;
    }
    case NEWFRAME:
        return job >= 0 ? NewFrame(*dc, hdc, job) : SP_ERROR;
    case ENDDOC:
    case ABORTDOC:
        // After a document that GDI ended, the first closing escape answers 0 and clears the flag;
        // a second one gets SP_ERROR.
        if (job < 0) {
            if (!ps.ended) return SP_ERROR;
            ps.ended = false;
            return 0;
        }
        {
            int ended = SpoolEndDoc(job, nEscape == ABORTDOC, 0);
            ps.job = -1;
            dc->surface.reset();
            // ABORTDOC answers 1 whatever the spooler says; ENDDOC passes on a negative result.
            return nEscape == ENDDOC && ended < 0 ? ended : 1;
        }
    case FLUSHOUTPUT:
        if (job < 0) return SP_ERROR;
        dc->surface.reset(); // the page's output so far goes
        dc->drawableStale = true;
        return 1;
    case DRAFTMODE:
        return 1;
    default:
        return 0;
    }
}

// Copies the block under the normalised port name, replacing an earlier one. A count of 0 deletes
// it and answers -1, or 0 if there was none.
extern "C" int WINAPI SetEnvironment(LPCSTR lpszPortName, const void FAR* lpvEnviron,
                                     UINT cbMaxCopy) {
    if (!lpszPortName) return 0;
    auto& envs = ThePrinting().environments;
    std::string port = Upper(lpszPortName);
    if (cbMaxCopy == 0) return envs.erase(port) ? -1 : 0;
    if (!lpvEnviron) return 0;
    const BYTE* b = static_cast<const BYTE*>(lpvEnviron);
    envs[port].assign(b, b + cbMaxCopy);
    return cbMaxCopy;
}

extern "C" int WINAPI GetEnvironment(LPCSTR lpszPortName, void FAR* lpvEnviron, UINT cbMaxCopy) {
    if (!lpszPortName) return 0;
    auto& envs = ThePrinting().environments;
    auto it = envs.find(Upper(lpszPortName));
    if (it == envs.end()) return 0;
    // A null buffer asks for the stored size; otherwise the copy is cut to the smaller of the two
    // sizes.
    if (!lpvEnviron) return int(it->second.size());
    size_t n = std::min<size_t>(cbMaxCopy, it->second.size());
    std::memcpy(lpvEnviron, it->second.data(), n);
    return int(n);
}

namespace win16test {

void FailNextEscape(int escape, int code) { ThePrinting().failures[escape] = code; }

// A size takes effect when both sides are nonzero, whereas the offsets count from this call on,
// even as zeros.
void SetPrinterPage(int physicalWidth, int physicalHeight, int offsetX, int offsetY) {
    Printing& pr = ThePrinting();
    pr.pageSet = true;
    pr.physWidth = physicalWidth;
    pr.physHeight = physicalHeight;
    pr.offsetX = offsetX;
    pr.offsetY = offsetY;
}

} // namespace win16test
