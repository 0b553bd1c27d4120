#include "editnum.h"

#include <applicat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "utiltext.h"

SMARTHEAP_CLASS_NEW_IMPL(TEditNum)

namespace {

// GetValue returns these numbers as its fault codes, so 0 has to stay free for success.
constexpr int16_t kNoMemory = 4316;
constexpr int16_t kNotANumber = 4355;
constexpr int16_t kAboveMaximum = 4356;
constexpr int16_t kBelowMinimum = 4357;
constexpr int16_t kNoSign = 4358;
constexpr int16_t kNoDecimals = 4359;
constexpr int16_t kTooManyDecimals = 4360;

const char kLoProp[] = "TENUM_LO";
const char kHiProp[] = "TENUM_HI";

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The buffer has room for the terminator, and the result is cut to the length really copied.
std::string WindowText(HWND h) {
    int n = GetWindowTextLength(h);
    if (n <= 0) return {};
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowText(h, s.data(), n + 1);
    s.resize(size_t(got < 0 ? 0 : got));
    return s;
}

// A number as the platform's run time reads it: digits, a point and an
// exponent, never "inf", "nan" or hexadecimal.
bool PlainNumber(const char* s) {
    for (const char* p = s; *p; ++p)
        if (!(std::strchr("0123456789.+-eE", *p) || IsSpace(*p))) return false;
    return true;
}

} // namespace

DEFINE_RESPONSE_TABLE(TEditNum, TEdit)
RESPONSE(WM_GETDLGCODE, WMGetDlgCode)
END_RESPONSE_TABLE;

TEditNum::TEditNum(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, BOOL ASignAllowed,
                   int16_t ADecimals, BOOL AMinCheck, double AMin, BOOL AMaxCheck, double AMax,
                   BOOL AFullStop, UINT AOwnerMsg, TModule* AModule)
    : TEdit(AParent, ResourceId, ATextLen, AModule), SignAllowed(ASignAllowed), Decimals(ADecimals),
      MinCheck(AMinCheck), Min(AMin), MaxCheck(AMaxCheck), Max(AMax), FullStop(AFullStop),
      OwnerMsg(AOwnerMsg) {
    ReadSeparator();
}

TEditNum::TEditNum(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W,
                   int16_t H, WORD ATextLen, BOOL ASignAllowed, int16_t ADecimals, BOOL AMinCheck,
                   double AMin, BOOL AMaxCheck, double AMax, BOOL AFullStop, UINT AOwnerMsg)
    : TEdit(AParent, AnId, "", X, Y, W, H, ATextLen, FALSE), SignAllowed(ASignAllowed),
      Decimals(ADecimals), MinCheck(AMinCheck), Min(AMin), MaxCheck(AMaxCheck), Max(AMax),
      FullStop(AFullStop), OwnerMsg(AOwnerMsg) {
    ReadSeparator();
}

// The names of the profile section and key come from the host's string table. Just the first
// character of the setting is used, and an empty setting falls back to the point.
void TEditNum::ReadSeparator() {
    TApplication* app = GetApplicationObject();
    HINSTANCE inst = app ? app->hInstance : 0;
    char section[80] = {}, key[80] = {}, value[8] = {};
    LoadString(inst, 5789, section, sizeof section);
    LoadString(inst, 5794, key, sizeof key);
    GetProfileString(section, key, ".", value, sizeof value);
    Separator[0] = value[0] ? value[0] : '.';
    Separator[1] = 0;
}

void TEditNum::SetupWindow() {
    // The previous procedure is saved before it is replaced, because SubProc forwards to it.
    OldProc = reinterpret_cast<WNDPROC>(GetWindowLong(HWindow, GWL_WNDPROC));
    SetWindowLong(HWindow, GWL_WNDPROC, LONG_PTR(TEDITNUMSUBPROC));
    uintptr_t self = reinterpret_cast<uintptr_t>(this);
    // The object's address is stored as two halves of 32 bits, which TEDITNUMSUBPROC joins again
    // to find the object.
    SetProp(HWindow, kLoProp, LONG_PTR(self & 0xFFFFFFFFu));
    SetProp(HWindow, kHiProp, LONG_PTR(uint64_t(self) >> 32));
}

void TEditNum::ChangeValidationSettings(BOOL ASignAllowed, int16_t ADecimals, BOOL AMinCheck,
                                        double AMin, BOOL AMaxCheck, double AMax, BOOL AFullStop) {
    SignAllowed = ASignAllowed;
    Decimals = ADecimals;
    MinCheck = AMinCheck;
    Min = AMin;
    MaxCheck = AMaxCheck;
    Max = AMax;
    FullStop = AFullStop;
}

int16_t TEditNum::GetValue(double FAR* Value) {
    NoSeparator = 0;
    if (Value) *Value = 0;
    int length = HWindow ? GetWindowTextLength(HWindow) : 0;
    if (length <= 0) return 0;
    LPSTR buffer = UtilNewText(size_t(length) + 1);
    if (!buffer) return kNoMemory;
    GetWindowText(HWindow, buffer, length + 1);
    for (size_t n = std::strlen(buffer); n > 0 && buffer[n - 1] == ' '; --n)
        buffer[n - 1] = 0;
    if (char* sep = std::strchr(buffer, Separator[0]))
        *sep = '.';
    else
        NoSeparator = 1;

    int16_t code = 0;
    double value = 0;
    char after = 0;
    if (!PlainNumber(buffer) || std::sscanf(buffer, "%lf%c", &value, &after) != 1 ||
        !std::isfinite(value))
        code = kNotANumber;
    else if (!SignAllowed && std::strpbrk(buffer, "-+"))
        code = kNoSign;
    else if (Decimals >= 0) {
        if (const char* point = std::strchr(buffer, '.')) {
            if (Decimals == 0) {
                code = kNoDecimals;
            } else {
                const char* last = point;
                for (const char* p = point + 1; *p; ++p)
                    if (*p != '0') last = p;
                if (last - point > Decimals) code = kTooManyDecimals;
            }
        }
    }
    if (code == 0) {
        if (MinCheck && value < Min) code = kBelowMinimum;
        if (MaxCheck && value > Max) code = kAboveMaximum;
    }
    UtilFreeText(buffer);
    if (code == 0 && Value) *Value = value;
    return code;
}

void TEditNum::Spin(BOOL Up, BOOL BlankZero) {
    double value = 0;
    if (GetValue(&value) != 0) {
        MessageBeep(0);
        return;
    }
    // Without a sign the field can't go below 0, even if Min is negative or not checked; a Min of
    // 3 still gives 3.
    bool bounded = !SignAllowed || MinCheck;
    double lower = SignAllowed ? Min : (MinCheck && Min > 0 ? Min : 0);
    if ((!Up && bounded && value <= lower) || (Up && MaxCheck && !(value < Max))) {
        MessageBeep(0);
        return;
    }
    // Two decimals give a step of 0.01; zero or unlimited decimals give 1.
    double step = Decimals > 0 ? std::pow(10.0, -Decimals) : 1.0;
    value += Up ? step : -step;
    // A step may overshoot a bound that is not a whole step away: 9.5 plus 1 with a Max of 10 ends
    // at 10.
    if (bounded && value < lower)
        value = lower;
    else if (MaxCheck && value > Max)
        value = Max;

    std::string text;
    // The zero may be left blank because GetValue reads an empty field as 0, so the next spin goes
    // on from there.
    if (!(BlankZero && value == 0)) {
        int precision = Decimals < 0 ? 6 : Decimals;
        int n = std::snprintf(nullptr, 0, "%-1.*lf", precision, value);
        text.resize(size_t(n > 0 ? n : 0) + 1);
        std::snprintf(text.data(), text.size(), "%-1.*lf", precision, value);
        text.resize(text.size() - 1);
        if (!NoSeparator) {
            size_t point = text.find('.');
            if (point != std::string::npos) text[point] = Separator[0];
        }
    }
    SetWindowText(HWindow, text.c_str());
}

// Asking for all keys keeps the dialog from using up Tab, Enter and Escape, which SubProc needs to
// pass on to the owner.
void TEditNum::WMGetDlgCode(TMessage& Msg) {
    if (OwnerMsg)
        Msg.Result = DLGC_WANTALLKEYS;
    else
        DefWndProc(Msg);
}

bool TEditNum::Accepts(char c) {
    bool sign = c == '-' || c == '+';
    bool separator = Decimals != 0 && (c == Separator[0] || (FullStop && c == '.'));
    // The test on c itself is needed because strchr also finds the terminating zero.
    if (!(std::strchr("0123456789", c) && c) && !(sign && SignAllowed) && !separator && c != ' ' &&
        c != '\b')
        return false;
    if (!sign && !separator) return true;

    std::string text = WindowText(HWindow);
    if (text.empty()) return true;
    // The typed character will replace the selection, so the test runs on the text without it.
    // With "-5" and the minus selected, a plus is accepted.
    DWORD sel = DWORD(SendMessage(HWindow, EM_GETSEL, 0, 0));
    size_t start = LOWORD(sel), end = HIWORD(sel);
    if (start > text.size()) start = text.size();
    if (end > text.size() || end < start) end = start < text.size() ? start : text.size();
    std::string rest = text.substr(0, start) + text.substr(end);
    std::string forbidden = sign ? "+-" : std::string(1, Separator[0]) + (FullStop ? "." : "");
    if (rest.find_first_of(forbidden) != std::string::npos) return false;
    // A sign may have nothing but white space before it.
    if (sign)
        for (size_t i = 0; i < start; ++i)
            if (!IsSpace(text[i])) return false;
    return true;
}

LRESULT TEditNum::SubProc(UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND h = HWindow;
    // Kept in a local because WM_DESTROY clears OldProc, and that message must still reach the
    // previous procedure.
    WNDPROC next = OldProc;
    if (Msg == WM_CHAR) {
        char c = char(wParam);
        if (OwnerMsg && (c == '\r' || c == '\t' || c == 27)) {
            PostMessage(GetParent(h), OwnerMsg, wParam, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
            return 0;
        }
        if (Validate && !Accepts(c)) {
            MessageBeep(0);
            return 0;
        }
    } else if (Msg == WM_DESTROY) {
        if (OldProc) SetWindowLong(h, GWL_WNDPROC, LONG_PTR(OldProc));
        OldProc = nullptr;
        RemoveProp(h, kLoProp);
        RemoveProp(h, kHiProp);
    }
    return next ? CallWindowProc(next, h, Msg, wParam, lParam) : 0;
}

extern "C" LRESULT FAR PASCAL TEDITNUMSUBPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LONG_PTR lo = GetProp(hwnd, kLoProp), hi = GetProp(hwnd, kHiProp);
    if (!lo && !hi) return 0;
    // Each half goes through an unsigned 32-bit type, so that a set top bit in the low half can't
    // spread into the high one.
    uintptr_t self = uintptr_t((uint64_t(uint32_t(hi)) << 32) | uint32_t(lo));
    return reinterpret_cast<TEditNum*>(self)->SubProc(msg, wParam, lParam);
}
