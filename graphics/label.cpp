/*
 * Puts text and resource icons into pictures as graphics that draw through a port. A label's
 * rectangle is measured late: changing its text or text pen collapses the corner onto the origin,
 * IsModified reports this, and CalcCorner measures the text on an information context and passes
 * the result to FixSize. That context is shared by all labels, the printer's while one is set and
 * open, otherwise the screen's. An icon needs no measuring, as it takes its size when built, and
 * it holds either a resource number or its own copy of a name.
 */
#include "label.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ic.h"
#include "picture.h"
#include "port.h"
#include "space.h"

SMARTHEAP_CLASS_NEW_IMPL(TLabel)
SMARTHEAP_CLASS_NEW_IMPL(TIcon)

static TStreamableClass RegTLabel("TLabel", TLabel::build, StreamableDelta<TLabel>());
static TStreamableClass RegTIcon("TIcon", TIcon::build, StreamableDelta<TIcon>());

TPrinterIC* TLabel::PrinterIC = nullptr;
// Borrowed from the library, so nothing here deletes it, unlike PrinterIC, which ReleasePrinterIC
// deletes.
TPortIC* TLabel::pScreenIC = nullptr;
TPoint* TIcon::StdSize = nullptr;

namespace {

// An own copy of s, or null for null (and when there is no memory).
char* CopyOf(const char* s, size_t n) {
    if (!s) return nullptr;
    char* c = new (std::nothrow) char[n + 1];
    if (!c) return nullptr;
    // Exactly n characters are taken, so s may be a piece of a longer text, as when
    // AsMultilineText cuts out a line.
    std::memcpy(c, s, n);
    c[n] = '\0';
    return c;
}

char* CopyOf(const char* s) { return s ? CopyOf(s, std::strlen(s)) : nullptr; }

} // namespace

// ---- TLabel ----

// The screen's context is made by the library's start-up, which may come
// after the first labels are built.
void TLabel::FetchScreenIC() {
    if (!pScreenIC) pScreenIC = _GetScreenICPtr();
}

// The rectangle starts empty at (x, y), which marks the label as unmeasured. Only a tc of 0 makes
// an own text pen; Copy passes 1 because CopyFrom deals with the pen.
TLabel::TLabel(int16_t x, int16_t y, const char* s, TToolConstruct tc)
    : TGraphic(x, y, x, y), text(CopyOf(s)) {
    FetchScreenIC();
    if (tc == 0)
        if (TTextPen* t = new TTextPen(nullptr, nullptr)) textPen = t;
}

TLabel::TLabel(StreamableInit) : TGraphic(streamableInit), text(nullptr) { FetchScreenIC(); }

TStreamable* TLabel::build() { return new TLabel(streamableInit); }

TLabel::~TLabel() { delete[] text; }

TLabel* TLabel::Copy() {
    TLabel* l = new TLabel(0, 0, "", 1);
    if (l) l->CopyFrom(this);
    return l;
}

// The copy is measured as the original was.
void TLabel::CopyFrom(TLabel* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    SetText(other->text);
    // This must follow SetText, which has just collapsed the corner.
    if (corner && other->corner) corner->CopyFrom(other->corner);
}

// An empty rectangle is the mark of an unmeasured label. A label with no text measures 0 by 0 and
// so keeps looking unmeasured.
void TLabel::Unmeasure() {
    if (origin && corner) corner->SetXY(origin->x, origin->y);
}

void TLabel::SetText(const char* s) {
    if (s != text) {
        // The copy is made before the old text is deleted, so s may point into the old text.
        // Passing the very same pointer keeps the text and only drops the measurement.
        char* next = CopyOf(s);
        if (s && !next) return; // no memory: the old text stays
        delete[] text;
        text = next;
    }
    Unmeasure();
}

// As shapes set their pen: with copies sharing the text pen, the shared pen
// takes the new values itself.
void TLabel::SetTextPen(TTextPen* t) {
    KeepTextPen(t);
    Unmeasure();
}

uint16_t TLabel::TextLength() {
    // The length is capped at 65535 to fit the 16-bit result.
    return text ? uint16_t(std::min<size_t>(std::strlen(text), 0xFFFF)) : 0;
}

// The terminator is written only if there is room: "abc" fills a buffer of 3 without one and gets
// one in a buffer of 4.
void TLabel::AsText(char* buffer, uint16_t size) {
    if (!buffer || size == 0) return;
    size_t n = std::min<size_t>(TextLength(), size);
    if (n) std::memcpy(buffer, text, n);
    if (n < size) buffer[n] = '\0';
}

// Asks for measuring when the label has no pen of its own, has an empty rectangle, or has a pen
// changed since FixSize last cleared the flag.
BOOL TLabel::IsModified() {
    if (textPen == NullTextPen || !textPen) return 1;
    if (Left() == Right() && Top() == Bottom()) return 1;
    return textPen->bChanged ? 1 : 0;
}

void TLabel::FixSize(TPoint* size) {
    if (!size || !origin || !corner) return;
    if (textPen && textPen != NullTextPen) textPen->bChanged = 0;
    corner->SetXY(int16_t(origin->x + size->x), int16_t(origin->y + size->y));
}

// During a print job the printer's context carries the job's mapping; the
// screen's is given the label's space.
void TLabel::CalcCorner(TGraphSpace* space) {
    TPortIC* ic = nullptr;
    if (PrinterIC && PrinterIC->hdc) {
        ic = PrinterIC;
        ic->SetTextPen(textPen);
    } else if (pScreenIC && pScreenIC->hdc) {
        ic = pScreenIC;
        // The mapping must be set before measuring, because GDI reports text extents in logical
        // units.
        ic->SetMapping(space);
        ic->SetTextPen(textPen);
    } else {
        // With no context to measure on, the corner stays as it was.
        return;
    }
    DWORD extent = 0;
    if (uint16_t n = TextLength()) {
        // GetTextExtent does not expand tabs, so text with a tab needs the tabbed call, here with
        // default tab stops.
        if (std::memchr(text, '\t', n))
            extent = GetTabbedTextExtent(ic->hdc, text, n, 0, nullptr);
        else
            extent = GetTextExtent(ic->hdc, text, n);
    }
    // The low word of the extent is the width, the high word the height. Directions give them
    // signs: 80 by 16 from origin (10, 100) with a YDir of -1 puts the corner at (90, 84). Without
    // a space both directions are 1.
    int16_t xDir = space ? space->XDir() : 1, yDir = space ? space->YDir() : 1;
    TPoint size(int16_t(int16_t(LOWORD(extent)) * xDir), int16_t(int16_t(HIWORD(extent)) * yDir));
    FixSize(&size);
}

void TLabel::GetNextLinePos(TPoint& p) {
    int16_t h = textPen ? textPen->height : 0;
    // The gap between lines is a sixth of the height, rounded down: a top of 100 and a height of
    // 12 give 100 + 12 + 2 = 114.
    p.SetXY(Left(), int16_t(Top() + h + h / 6));
}

// Each line draws with the picture's text pen; the label's own serves only
// to space the lines.
void TLabel::AsMultilineText(TPicture& picture) {
    TPoint p(Left(), Top());
    picture.SetTextPen(textPen);
    const char* s = text ? text : "";
    for (;;) {
        // Only the pair "\r\n" splits. An empty line still becomes a label, so a text that ends in
        // the pair adds an empty one last.
        const char* end = std::strstr(s, "\r\n");
        size_t n = end ? size_t(end - s) : std::strlen(s);
        char* line = CopyOf(s, n);
        TLabel* l = line ? new TLabel(p.x, p.y, line, 1) : nullptr;
        delete[] line;
        if (!l) return;
        // The pen is lent just long enough for GetNextLinePos to read its height; p then holds the
        // place of the next line, while l already stands at the old one.
        l->SetTextPen(textPen);
        l->GetNextLinePos(p);
        l->SetTextPen(NullTextPen);
        // A label the picture did not take is still owned here. Lines added before it stay in the
        // picture.
        if (picture.Add(l) != 0) {
            delete l;
            return;
        }
        if (!end) return;
        s = end + 2;
    }
}

void TLabel::Draw(TPort* port) {
    if (!port) return;
    // The empty rectangle of an unmeasured label says nothing about where its text reaches, so
    // such a label is drawn whatever ShouldDraw answers.
    bool unmeasured = Left() == Right() && Top() == Bottom();
    if (port->ShouldDraw(this) != 1 && !unmeasured) return;
    port->SetTextPen(textPen);
    port->DrawText(this);
}

void TLabel::FastDraw(TPort* port) {
    // Neither visibility is tested nor the text pen selected; the caller must have set the pen on
    // the port.
    if (port) port->DrawText(this);
}

void TLabel::Invalidate(TPort* port) {
    if (port) port->InvalidateText(this, 1);
}

void TLabel::Redraw(TPort* port) {
    if (port) port->InvalidateText(this, 0);
}

void TLabel::Scale(int16_t sx, int16_t sy) {
    TMathRect::Scale(sx, sy);
    if (!textPen || textPen == NullTextPen) return;
    // The factors are percentages: height 12 with sy 150 becomes 18. The font follows sy alone.
    // The null text pen is skipped above because it is shared.
    int32_t h = int32_t(textPen->height) * sy / 100;
    textPen->SetHeight(int16_t(std::clamp<int32_t>(h, INT16_MIN, INT16_MAX)));
}

void TLabel::write(opstream& os) {
    TGraphic::write(os);
    // Saving can change the label: a shared text pen is first replaced by an own copy, and the
    // sharing flag must go with it. The null text pen is written as a null pointer.
    if ((wShare & gsSharedTextPen) && textPen != NullTextPen) {
        if (TTextPen* own = new TTextPen(nullptr, nullptr)) {
            own->CopyFrom(textPen);
            textPen = own;
            wShare &= uint16_t(~gsSharedTextPen);
        }
    }
    os << static_cast<TStreamable*>(textPen == NullTextPen ? nullptr : textPen);
    os.writeString(text ? text : "");
}

void* TLabel::read(ipstream& is) {
    TGraphic::read(is);
    TTextPen* t = nullptr;
    is.readOwned(t);
    // A null in the stream leaves the pen the label already has. The fields must be read in the
    // order write puts them.
    if (t) textPen = t;
    delete[] text;
    text = is.readString();
    Unmeasure();
    return this;
}

int16_t TLabel::GetPrinterIC() {
    ReleasePrinterIC();
    // This context has no hdc until the print job stores one; until then CalcCorner goes on using
    // the screen's.
    PrinterIC = new TPrinterIC();
    return 0;
}

int16_t TLabel::GetPrinterIC(char* device, char* driver, char* port) {
    ReleasePrinterIC();
    PrinterIC = new TPrinterIC(device, driver, port);
    return 0;
}

int16_t TLabel::ReleasePrinterIC() {
    delete PrinterIC;
    PrinterIC = nullptr;
    return 0;
}

// ---- TIcon ----

namespace {

// Before the library's start-up has set the standard size, the system's.
TPoint IconSize() {
    if (TIcon::StdSize) return TPoint(TIcon::StdSize->x, TIcon::StdSize->y);
    return TPoint(int16_t(GetSystemMetrics(SM_CXICON)), int16_t(GetSystemMetrics(SM_CYICON)));
}

} // namespace

TIcon::TIcon(int16_t x, int16_t y, const char* name)
    : TGraphic(x, y, int16_t(x + IconSize().x), int16_t(y + IconSize().y)), resource(nullptr) {
    SetResourceId(name);
}

TIcon::TIcon(int16_t x, int16_t y, int id)
    : TGraphic(x, y, int16_t(x + IconSize().x), int16_t(y + IconSize().y)), resource(nullptr) {
    SetResourceId(id);
}

TIcon::TIcon(StreamableInit) : TGraphic(streamableInit), resource(nullptr) {}

TStreamable* TIcon::build() { return new TIcon(streamableInit); }

TIcon::~TIcon() { ReleaseName(); }

void TIcon::ReleaseName() {
    // Resource numbers, null among them, are disguised as pointers and own no memory; only a real
    // name is freed.
    if (!IS_INTRESOURCE(resource)) delete[] const_cast<char*>(resource);
    resource = nullptr;
}

TIcon* TIcon::Copy() {
    // The literal 0 chooses the constructor taking a number, so no name is allocated before
    // CopyFrom.
    TIcon* i = new TIcon(0, 0, 0);
    if (i) i->CopyFrom(this);
    return i;
}

void TIcon::CopyFrom(TIcon* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    SetResourceId(other->resource);
}

void TIcon::SetResourceId(const char* r) {
    if (r == resource) return;
    if (IS_INTRESOURCE(r)) {
        ReleaseName();
        resource = r;
        return;
    }
    // Copying before the release keeps the old name when memory runs out, and lets r point into
    // that name.
    char* name = CopyOf(r);
    if (!name) return; // no memory: the old resource stays
    ReleaseName();
    resource = name;
}

// The number is cut to 16 bits, so 65537 becomes 1.
void TIcon::SetResourceId(int id) { SetResourceId(MAKEINTRESOURCE(uint16_t(id))); }

void TIcon::SetOrigin(TPoint* p) {
    if (p) PositionAt(p);
}

void TIcon::Draw(TPort* port) {
    if (port && port->ShouldDraw(this) == 1) port->DrawGIcon(this);
}

void TIcon::write(opstream& os) {
    TGraphic::write(os);
    // A leading 1 announces a number, a 0 a name. An icon with no resource goes out as number 0.
    if (IS_INTRESOURCE(resource)) {
        os << int16_t(1) << uint16_t(uintptr_t(resource));
    } else {
        os << int16_t(0);
        os.writeString(resource);
    }
}

void* TIcon::read(ipstream& is) {
    TGraphic::read(is);
    ReleaseName();
    int16_t kind = 0;
    is >> kind;
    if (kind != 0) {
        uint16_t id = 0;
        is >> id;
        resource = MAKEINTRESOURCE(id);
    } else {
        // The string read becomes the icon's own and is later freed by ReleaseName.
        resource = is.readString();
    }
    return this;
}
