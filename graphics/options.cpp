/*
 * Carries option values between the fields of a TOptionsFile record and a private INI file.
 * ReadInt, ReadText and WriteText turn string-table ids into section and key names and go to the
 * file in szIniFile, which all records share, so it must be set before values are read or saved. A
 * record is constructed with initial values, filled by the Get methods, edited in place and
 * written back by the Save methods, which mostly delete their old keys first. The static readers
 * need no record and look up the host's instance on each call.
 */
#include "options.h"

#include <applicat.h>

#include <cstring>
#include <string>

#include "color.h"
#include "tools.h"

SMARTHEAP_CLASS_NEW_IMPL(TOptionsFile)

char TOptionsFile::szIniFile[80] = "";
int16_t TOptionsFile::bUndoEnabled = 0;
int16_t TOptionsFile::nBitmapDisplayMode = 0;
int16_t TOptionsFile::nBitmapPrintMode = 0;

namespace {

// The host's strings that name the sections and keys, and its defaults.
enum : UINT {
    idsGeneral = 19400,
    idsTools = 19401,
    idsPage = 19402,
    idsDraft = 19457,

    // Clear walks the ids from here to idsFontEnumMode, 19403 to 19412, so a new id placed in that
    // range is treated as a key and deleted from the file.
    idsGeneralValue = 19403,
    idsChoice = 19404,
    idsChoice1 = 19405,
    idsChoice2 = 19406,
    idsGeneral2 = 19407,
    idsGeneral5 = 19408,
    idsFontEnumMode = 19412,
    idsUnits = 19413,
    idsSubdivisions = 19414,
    idsDefaultPath = 19415,
    // The text of this id is a file name used to build a default, not a key, which is why Clear
    // lists the keys around it one by one instead of running through the range.
    idsDefaultFile = 19417,
    idsPicSearchPath = 19418,
    idsOptionFlag = 19447,
    idsGeneral3 = 19448,
    idsGeneral4 = 19449,
    idsUndoEnabled = 19450,
    idsGeneral6 = 19451,
    idsBitmapDisplayMode = 3842,
    idsBitmapPrintMode = 3843,

    // The eight ids from here to idsTransparent are consecutive because ClearDrawToolData loops
    // over them. The two default colours that follow are values, not keys, and must stay outside
    // that range.
    idsPenShown = 19419,
    idsPenStyle = 19420,
    idsPenColor = 19421,
    idsPenWidth = 19422,
    idsBrushShown = 19423,
    idsBrushPattern = 19424,
    idsBrushColor = 19425,
    idsTransparent = 19426,
    idsDefaultPenColor = 19427,
    idsDefaultBrushColor = 19428,

    idsPageText = 19429,
    idsPageUnits = 19434,
    idsPageSubdivisions = 19435,
    idsPageLastCleared = 19446,

    // First of four consecutive ids, 19458 to 19461; the draft methods reach the other three by
    // adding 1 to 3.
    idsDraftFirst = 19458,
};

constexpr int kNameSize = 80;

HINSTANCE HostInstance() {
    TApplication* app = GetApplicationObject();
    return app ? app->hInstance : 0;
}

// A section or key name from the host's string table.
struct Name {
    Name(HINSTANCE hinst, UINT id) { LoadString(hinst, id, text, kNameSize); }
    bool Loaded() const { return text[0] != '\0'; }
    char text[kNameSize];
};

// A name the host does not have is never used: an empty one would put keys
// without names into the user's file.
int16_t ReadInt(HINSTANCE hinst, UINT section, UINT key, int16_t def) {
    // The profile call answers a wider integer that is cut to 16 bits here, so a stored 70000
    // comes back as 4464. A missing key gives def.
    Name s(hinst, section), k(hinst, key);
    if (!s.Loaded() || !k.Loaded()) return def;
    return int16_t(GetPrivateProfileInt(s.text, k.text, def, TOptionsFile::szIniFile));
}

// Answers the number of characters put in buffer, without the terminator. The size must be at
// least 1, since size - 1 is the room left for text. When a name is missing the default is clipped
// by hand: with size 6 and a default of 8 characters, 5 are copied and 5 is answered.
int16_t ReadText(HINSTANCE hinst, UINT section, UINT key, const char* def, char* buffer, int size) {
    Name s(hinst, section), k(hinst, key);
    if (!s.Loaded() || !k.Loaded()) {
        size_t n = std::strlen(def);
        if (n > size_t(size - 1)) n = size_t(size - 1);
        std::memcpy(buffer, def, n);
        buffer[n] = '\0';
        return int16_t(n);
    }
    return int16_t(
        GetPrivateProfileString(s.text, k.text, def, buffer, size, TOptionsFile::szIniFile));
}

// Null deletes the key.
BOOL WriteText(HINSTANCE hinst, UINT section, UINT key, const char* text) {
    Name s(hinst, section), k(hinst, key);
    // Nothing is written when either name is missing, and the caller learns it only from the
    // FALSE.
    if (!s.Loaded() || !k.Loaded()) return FALSE;
    return WritePrivateProfileString(s.text, k.text, text, TOptionsFile::szIniFile);
}

BOOL WriteInt(HINSTANCE hinst, UINT section, UINT key, int16_t value) {
    // The longest 16-bit value, -32768, takes 6 characters and a terminator, so 8 bytes hold them
    // all.
    char text[8];
    wsprintf(text, "%d", value);
    return WriteText(hinst, section, key, text);
}

// The host's dialogs fill the text fields, so one may lack its terminator.
template <size_t N> std::string Field(const char (&field)[N]) {
    // Reads at most N characters, so a six-byte field filled to its last byte gives a string of
    // six characters and the copy supplies the terminator.
    return std::string(field, strnlen(field, N));
}

// The text copy the dialogs edit.  Below -9999 the text would not fit, so it
// shows the nearest value that does.
void TextCopy(char (&copy)[6], int16_t value) {
    // Only the text is limited: for -12345 the field shows -9999 while the number keeps -12345.
    // Since Save writes the text copy, -9999 is what reaches the file. At the other end 32767
    // fills the six bytes exactly.
    wsprintf(copy, "%d", value < -9999 ? -9999 : value);
}

// Tokens end at any of ";", "," and " "; runs of them count as one.
const char kColorSeparators[] = ";, ";

// The run time's atoi; only the low byte is kept, so the digits may wrap.
uint8_t TokenByte(const char* p, const char* end) {
    // A space is missing from this list because it is a separator and cannot occur inside a token.
    while (p < end && (*p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    // Unsigned arithmetic wraps without undefined behaviour, and the low byte stays right because
    // 256 divides the range. So "300" gives 44, "-1" gives 255, and a token without digits gives
    // 0.
    uint32_t v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        v = v * 10u + uint32_t(*p - '0');
    if (negative) v = 0u - v;
    return uint8_t(v & 0xFF);
}

// The page set-up fields in key order; the lengths are in the world units
// of the recorded space.
struct PageKey {
    UINT key;
    int16_t def;
    bool length;
};
// Entry i belongs to PageFields::at[i], so both lists must change together. The defaults fit the
// default space of 300 units to the inch: 3300 by 2550 is 11 by 8.5 inches, and a margin of 75 is
// a quarter of an inch.
constexpr PageKey kPageKeys[] = {
    {19430, 0, false},  {19431, 0, false}, {19432, 0, false},   {19433, 0, false},
    {19436, 75, true},  {19437, 75, true}, {19438, 75, true},   {19439, 75, true},
    {19440, 0, true},   {19441, 0, false}, {19442, 3300, true}, {19443, 2550, true},
    {19444, 1, false},  {19445, 0, false}, {19446, 0, false},   {19452, 300, true},
    {19453, 300, true}, {19454, 30, true}, {19455, 30, true},   {19456, 0, false},
};
constexpr size_t kPageFields = sizeof kPageKeys / sizeof kPageKeys[0];

// The field of each entry of kPageKeys.
struct PageFields {
    // The order follows the keys, not the class: lengths 4 and 5 (keys 19452 and 19453) come
    // before lengths 2 and 3. The pointers lead into o and are good only while o lives.
    explicit PageFields(TOptionsFile& o)
        : at{&o.nPageValues[0], &o.nPageValues[1], &o.nPageValues[2], &o.nPageValues[3],
             &o.nMargins[0],    &o.nMargins[1],    &o.nMargins[2],    &o.nMargins[3],
             &o.nPageLength1,   &o.nPageValue5,    &o.nPageHeight,    &o.nPageWidth,
             &o.nPageValue6,    &o.nPageValue7,    &o.nPageValue8,    &o.nPageLength4,
             &o.nPageLength5,   &o.nPageLength2,   &o.nPageLength3,   &o.nPageValue9} {}
    int16_t* at[kPageFields];
};

// Defaults for entries 1 to 4 of the draft block, so index i here belongs to lpDraft[i + 1].
constexpr int16_t kDraftDefaults[4] = {1, 100, 1, 1};

} // namespace

// Some initial values differ from the defaults used on reading; nGeneral is 0 here but 3 after Get
// finds no key. The text copies start empty even where the number is set, and Save writes the
// texts, so Get or a dialog has to fill them before a save.
TOptionsFile::TOptionsFile()
    : nGeneral(0), nChoice(1), szChoice1(""), nChoice1(0), szChoice2(""), nChoice2(0),
      szGeneral2(""), nGeneral2(0), nGeneral3(3), szGeneral4(""), nGeneral4(0), nGeneral5(0),
      nGeneral6(0), nReserved(0), nFontEnumMode(1), nUnits(0), nOptionFlag(1), szSubdivisions(""),
      nSubdivisions(300), szDefaultPath(""), szPicSearchPath(""), bPenShown(1), nPenStyle(1),
      crPenColor(0), szReserved(""), nPenWidth(1), bBrushShown(1), nBrushPattern(1),
      crBrushColor(0x00FFFFFF), bTransparent(0), szPageText(""), lpDraft(nullptr),
      hInstance(HostInstance()) {
    PageFields fields(*this);
    for (size_t i = 0; i < kPageFields; ++i)
        *fields.at[i] = kPageKeys[i].def;
    // The block may fail to arrive. The record stays usable then, and only the draft methods
    // answer -1.
    lpDraft = static_cast<int16_t*>(LibraryPool().New(5 * sizeof(int16_t)));
    if (lpDraft) std::memset(lpDraft, 0, 5 * sizeof(int16_t));
}

TOptionsFile::~TOptionsFile() {
    if (lpDraft) LibraryPool().Delete(lpDraft);
}

// ---- general options ----

int16_t TOptionsFile::Get() {
    nGeneral = ReadInt(hInstance, idsGeneral, idsGeneralValue, 3);
    nChoice = ReadInt(hInstance, idsGeneral, idsChoice, 1);
    // Only the value in use is read. The other number and its text keep what they held before the
    // call.
    if (nChoice == 1) {
        nChoice1 = ReadInt(hInstance, idsGeneral, idsChoice1, 50);
        TextCopy(szChoice1, nChoice1);
    } else if (nChoice == 2) {
        nChoice2 = ReadInt(hInstance, idsGeneral, idsChoice2, 4);
        TextCopy(szChoice2, nChoice2);
    }
    nGeneral2 = ReadInt(hInstance, idsGeneral, idsGeneral2, 100);
    TextCopy(szGeneral2, nGeneral2);
    nGeneral3 = ReadInt(hInstance, idsGeneral, idsGeneral3, 3);
    nGeneral4 = ReadInt(hInstance, idsGeneral, idsGeneral4, 100);
    TextCopy(szGeneral4, nGeneral4);
    nGeneral5 = ReadInt(hInstance, idsGeneral, idsGeneral5, 1);
    nGeneral6 = ReadInt(hInstance, idsGeneral, idsGeneral6, 0);
    nFontEnumMode = ReadInt(hInstance, idsGeneral, idsFontEnumMode, 1);
    nOptionFlag = ReadInt(hInstance, idsGeneral, idsOptionFlag, 1);
    nUnits = ReadInt(hInstance, idsGeneral, idsUnits, 0);
    nSubdivisions = ReadInt(hInstance, idsGeneral, idsSubdivisions, 300);
    TextCopy(szSubdivisions, nSubdivisions);

    // The default path is the Windows directory and the host's file name,
    // when the whole of it fits the field.
    char dir[260], file[kNameSize], def[sizeof szDefaultPath] = "";
    // The call answers the length it needs when the buffer is too small, so a result below the
    // buffer size is what shows that dir holds the whole path.
    UINT dirLength = GetWindowsDirectory(dir, sizeof dir);
    LoadString(hInstance, idsDefaultFile, file, sizeof file);
    // The 1 is for the backslash, and the strict comparison leaves room for the terminator: 10
    // characters of directory and 12 of file name make 23, well under 80. If the path does not
    // fit, def stays empty.
    if (dirLength < sizeof dir && dirLength + 1 + std::strlen(file) < sizeof def)
        wsprintf(def, "%s\\%s", dir, file);
    ReadText(hInstance, idsGeneral, idsDefaultPath, def, szDefaultPath, sizeof szDefaultPath);
    ReadText(hInstance, idsGeneral, idsPicSearchPath, "", szPicSearchPath, sizeof szPicSearchPath);
    return 0;
}

int16_t TOptionsFile::Save() {
    // Deleting first keeps the value of the choice not in use from lingering: with nChoice 1, the
    // key of choice 2 is gone after the save. The undo and bitmap mode keys are not touched by
    // either method.
    Clear();
    WriteInt(hInstance, idsGeneral, idsGeneralValue, nGeneral);
    WriteInt(hInstance, idsGeneral, idsChoice, nChoice);
    // The edited text is stored, not nChoice1, so changing the number alone has no effect on the
    // file. The temporary string lasts until the call returns.
    if (nChoice == 1) WriteText(hInstance, idsGeneral, idsChoice1, Field(szChoice1).c_str());
    if (nChoice == 2) WriteText(hInstance, idsGeneral, idsChoice2, Field(szChoice2).c_str());
    WriteText(hInstance, idsGeneral, idsGeneral2, Field(szGeneral2).c_str());
    WriteInt(hInstance, idsGeneral, idsGeneral3, nGeneral3);
    WriteText(hInstance, idsGeneral, idsGeneral4, Field(szGeneral4).c_str());
    WriteInt(hInstance, idsGeneral, idsGeneral5, nGeneral5);
    WriteInt(hInstance, idsGeneral, idsGeneral6, nGeneral6);
    WriteInt(hInstance, idsGeneral, idsFontEnumMode, nFontEnumMode);
    WriteInt(hInstance, idsGeneral, idsOptionFlag, nOptionFlag);
    WriteInt(hInstance, idsGeneral, idsUnits, nUnits);
    WriteText(hInstance, idsGeneral, idsSubdivisions, Field(szSubdivisions).c_str());
    WriteText(hInstance, idsGeneral, idsDefaultPath, Field(szDefaultPath).c_str());
    WriteText(hInstance, idsGeneral, idsPicSearchPath, Field(szPicSearchPath).c_str());
    return 0;
}

// The answer reflects only the last deletion; earlier failures are overwritten in result.
int16_t TOptionsFile::Clear() {
    BOOL result = FALSE;
    // The keys up to the font mode include three of the host's own.
    for (UINT key = idsGeneralValue; key <= idsFontEnumMode; ++key)
        result = WriteText(hInstance, idsGeneral, key, nullptr);
    for (UINT key : {UINT(idsOptionFlag), UINT(idsUnits), UINT(idsSubdivisions),
                     UINT(idsDefaultPath), UINT(idsPicSearchPath)})
        result = WriteText(hInstance, idsGeneral, key, nullptr);
    return int16_t(result);
}

// ---- default drawing tools ----

int16_t TOptionsFile::ParseColorString(char* text, uint32_t* colour) {
    if (!text || !colour) return -1;
    // The bytes gather here first, so that *colour is written only once three numbers are found.
    uint8_t rgb[3];
    int found = 0;
    // Stops after the third number and ignores the rest. The text "255, 128;0" yields 255, 128 and
    // 0, which pack into 0x000080FF with red in the low byte.
    for (const char* p = text; *p && found < 3;) {
        p += std::strspn(p, kColorSeparators);
        // Separators at the end of the text leave no token behind them.
        if (!*p) break;
        const char* end = p + std::strcspn(p, kColorSeparators);
        rgb[found++] = TokenByte(p, end);
        p = end;
    }
    if (found < 3) return -1;
    *colour = uint32_t(rgb[2]) << 16 | uint32_t(rgb[1]) << 8 | rgb[0];
    return 0;
}

// The reverse of ParseColorString: 0x000080FF becomes "255,128,0" and 9 is answered. The top byte
// of colour is ignored.
int16_t TOptionsFile::ColorRefToString(uint32_t colour, char* text) {
    if (!text) return 0;
    return int16_t(wsprintf(text, "%d,%d,%d", int(colour & 0xFF), int((colour >> 8) & 0xFF),
                            int((colour >> 16) & 0xFF)));
}

int16_t TOptionsFile::GetDrawToolData() {
    // A stored colour that cannot be read takes the host's default.
    auto readColor = [this](UINT key, UINT defaultId, uint32_t& field) {
        char def[kNameSize], text[kNameSize];
        LoadString(hInstance, defaultId, def, sizeof def);
        ReadText(hInstance, idsTools, key, def, text, sizeof text);
        // If the default does not parse either, the field keeps the value it had.
        if (ParseColorString(text, &field) != 0) ParseColorString(def, &field);
    };
    bPenShown = ReadInt(hInstance, idsTools, idsPenShown, 1);
    nPenStyle = ReadInt(hInstance, idsTools, idsPenStyle, 1);
    readColor(idsPenColor, idsDefaultPenColor, crPenColor);
    nPenWidth = ReadInt(hInstance, idsTools, idsPenWidth, 1);
    bBrushShown = ReadInt(hInstance, idsTools, idsBrushShown, 1);
    nBrushPattern = ReadInt(hInstance, idsTools, idsBrushPattern, 1);
    readColor(idsBrushColor, idsDefaultBrushColor, crBrushColor);
    bTransparent = ReadInt(hInstance, idsTools, idsTransparent, 0);
    return 0;
}

int16_t TOptionsFile::SaveDrawToolData() {
    // The keys are removed and then written afresh, so the section holds only values from this
    // record for them.
    ClearDrawToolData();
    char text[16];
    WriteInt(hInstance, idsTools, idsPenShown, bPenShown);
    WriteInt(hInstance, idsTools, idsPenStyle, nPenStyle);
    ColorRefToString(crPenColor, text);
    WriteText(hInstance, idsTools, idsPenColor, text);
    WriteInt(hInstance, idsTools, idsPenWidth, nPenWidth);
    WriteInt(hInstance, idsTools, idsBrushShown, bBrushShown);
    WriteInt(hInstance, idsTools, idsBrushPattern, nBrushPattern);
    ColorRefToString(crBrushColor, text);
    WriteText(hInstance, idsTools, idsBrushColor, text);
    WriteInt(hInstance, idsTools, idsTransparent, bTransparent);
    return 0;
}

int16_t TOptionsFile::ClearDrawToolData() {
    BOOL result = FALSE;
    for (UINT key = idsPenShown; key <= idsTransparent; ++key)
        result = WriteText(hInstance, idsTools, key, nullptr);
    return int16_t(result);
}

int16_t TOptionsFile::GetDrawPenAndBrush(TPen** pen, TBrush** brush, TGraphSpace* space) {
    // On this path the caller's pointers are left alone; past it both are null until the pair is
    // complete.
    if (!pen || !brush) return -1;
    *pen = nullptr;
    *brush = nullptr;
    auto colorOf = [](uint32_t c) {
        return TColor(int16_t(c & 0xFF), int16_t((c >> 8) & 0xFF), int16_t((c >> 16) & 0xFF));
    };
    TPen* p = new TPen(nullptr);
    if (!p) return -1;
    if (bPenShown) {
        TColor c = colorOf(crPenColor);
        p->SetColor(&c);
        p->style = nPenStyle;
        // The stored width is in hundredths of an inch. Without a space it is passed on
        // unconverted.
        p->width = space ? HITOSPACE(space, nPenWidth) : nPenWidth;
    } else {
        p->style = 6;
    }
    // The caller would have half a pair: neither is handed back.
    TBrush* b = new TBrush(nullptr);
    if (!b) {
        delete p;
        return -1;
    }
    if (bBrushShown) {
        TColor c = colorOf(crBrushColor);
        b->SetColor(&c);
        b->pattern = nBrushPattern;
        // Transparency is kept in the pen although it is decided with the brush: nonzero
        // bTransparent gives 1, zero gives 2. With the brush hidden, trans keeps the value the pen
        // was built with.
        p->trans = bTransparent ? 1 : 2;
    } else {
        b->pattern = 2;
    }
    *pen = p;
    *brush = b;
    return 0;
}

// ---- page set-up ----

int16_t TOptionsFile::SavePageSetupData(TGraphSpace* space) {
    int16_t units, n;
    // The recorded space must be read before ClearPageSetupData, which deletes both of its keys.
    // With no space given, the same units and subdivisions are put back, as the lengths in the
    // fields are taken to be in them.
    if (space) {
        units = int16_t(space->units);
        n = space->n;
    } else {
        units = ReadInt(hInstance, idsPage, idsPageUnits, 1);
        n = ReadInt(hInstance, idsPage, idsPageSubdivisions, 300);
    }
    ClearPageSetupData();
    WriteText(hInstance, idsPage, idsPageText, Field(szPageText).c_str());
    PageFields fields(*this);
    bool spaceWritten = false;
    for (size_t i = 0; i < kPageFields; ++i) {
        // The recorded space goes between the values and the lengths.
        if (!spaceWritten && kPageKeys[i].key > idsPageSubdivisions) {
            // Reached at i = 4: the first four keys end at 19433, and 19436 is the first one above
            // 19435.
            WriteInt(hInstance, idsPage, idsPageUnits, units);
            WriteInt(hInstance, idsPage, idsPageSubdivisions, n);
            spaceWritten = true;
        }
        WriteInt(hInstance, idsPage, kPageKeys[i].key, *fields.at[i]);
    }
    return 0;
}

int16_t TOptionsFile::GetPageSetupData(TGraphSpace* space) {
    ReadText(hInstance, idsPage, idsPageText, "", szPageText, sizeof szPageText);
    PageFields fields(*this);
    for (size_t i = 0; i < kPageFields; ++i)
        *fields.at[i] = ReadInt(hInstance, idsPage, kPageKeys[i].key, kPageKeys[i].def);
    int16_t units = ReadInt(hInstance, idsPage, idsPageUnits, 1);
    int16_t n = ReadInt(hInstance, idsPage, idsPageSubdivisions, 300);
    // Lengths are converted only when the recorded space differs in units or subdivisions. Eleven
    // of the twenty fields are lengths; the plain values stay as read.
    if (space && (TUnits(units) != space->units || n != space->n)) {
        if (TGraphSpace* recorded = new TGraphSpace(TUnits(units), n)) {
            for (size_t i = 0; i < kPageFields; ++i)
                if (kPageKeys[i].length)
                    *fields.at[i] = SPACETOSPACE(recorded, space, *fields.at[i]);
            delete recorded;
        }
    }
    return 0;
}

int16_t TOptionsFile::ClearPageSetupData() {
    BOOL result = FALSE;
    // The range also covers the units and subdivisions. It ends at 19446, so keys 19452 to 19456
    // keep their stored values until a save overwrites them.
    for (UINT key = idsPageText; key <= idsPageLastCleared; ++key)
        result = WriteText(hInstance, idsPage, key, nullptr);
    return int16_t(result);
}

// ---- draft settings ----

int16_t TOptionsFile::GetDraftData() {
    if (!lpDraft) return -1;
    // Entry 0 marks the block as read and has no key of its own. The constructor leaves it 0.
    lpDraft[0] = 1;
    for (UINT i = 0; i < 4; ++i)
        lpDraft[i + 1] = ReadInt(hInstance, idsDraft, idsDraftFirst + i, kDraftDefaults[i]);
    return 0;
}

int16_t TOptionsFile::SaveDraftData() {
    if (!lpDraft) return -1;
    // No clearing is needed beforehand, because all four keys are overwritten.
    for (UINT i = 0; i < 4; ++i)
        WriteInt(hInstance, idsDraft, idsDraftFirst + i, lpDraft[i + 1]);
    return 0;
}

// ---- options read without a record ----

int16_t TOptionsFile::GetFontEnumMode() {
    return ReadInt(HostInstance(), idsGeneral, idsFontEnumMode, 1);
}

int16_t TOptionsFile::GetSpaceInfo(TUnits* units, int16_t* n) {
    HINSTANCE hinst = HostInstance();
    // Any nonzero stored value means centimetres; a missing key means inches.
    TUnits u = ReadInt(hinst, idsGeneral, idsUnits, 0) ? uCentimeters : uInches;
    int16_t subdivisions = ReadInt(hinst, idsGeneral, idsSubdivisions, 300);
    // Either pointer may be null; the subdivisions are answered in any case.
    if (units) *units = u;
    if (n) *n = subdivisions;
    return subdivisions;
}

void TOptionsFile::StartupLoad() {
    HINSTANCE hinst = HostInstance();
    // Undo is on when the key is missing, although the static starts at 0 before this call.
    bUndoEnabled = ReadInt(hinst, idsGeneral, idsUndoEnabled, 1);
    nBitmapDisplayMode = ReadInt(hinst, idsGeneral, idsBitmapDisplayMode, 0);
    nBitmapPrintMode = ReadInt(hinst, idsGeneral, idsBitmapPrintMode, 0);
}

int16_t TOptionsFile::GetPicSearchPath(char* buffer, int16_t size) {
    // This check also meets ReadText's need for a size of at least 1. A null buffer or a size of 0
    // or less answers 0 with nothing written.
    if (!buffer || size <= 0) return 0;
    return ReadText(HostInstance(), idsGeneral, idsPicSearchPath, "", buffer, size);
}
