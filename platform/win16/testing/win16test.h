/* The stand-ins' test interface: fresh state, the virtual clock and failure
 * injection.  Tests call these; the libraries never do. */
#pragma once

#include <windows.h>

#include <string>

namespace win16test {

/* Back to a fresh state: handle tables, atoms and memory emptied, the clock
 * at its start, injected failures cleared, and a new, empty Windows
 * directory made and put into WINDIR.  Loaded modules stay loaded. */
void Reset();
/* The Windows directory that Reset made. */
const std::string& WindowsDir();
/* Writes a file into the Windows directory (or at an absolute path). */
void WriteFile(const std::string& name, const std::string& text);
std::string ReadFile(const std::string& name);

/* Virtual clock: GetTickCount starts at 0 after Reset and moves only here. */
void AdvanceClock(DWORD milliseconds);
/* The date and time the stand-ins report as now (local time); after Reset
 * it is 1994-06-15 10:30:00.000000, and it moves with AdvanceClock. */
void SetNow(int year, int month, int day, int hour, int minute, int second, uint32_t micros = 0);

/* Makes the n-th allocation from now fail (1 = the next one); 0 turns it off.
 * Counts GlobalAlloc, GlobalReAlloc and the memory pools. */
void FailAllocation(int n);
/* True when an injected failure is due for this allocation; each call counts
 * as one allocation.  The stand-ins' allocators call it. */
bool AllocationShouldFail();
/* How many allocations the injection refused since Reset or the last
 * FailAllocation(n) with n > 0: 0 after a run means the failure fell beyond
 * its last allocation. */
int InjectedFailures();
/* Blocks of global memory made since Reset and blocks of the memory pools
 * still in use: code that gives back all it took leaves it as it was. */
int LiveBlocks();
/* The memory pools' count of their blocks in use, for LiveBlocks. */
void CountPoolBlocks(int (*count)());

} // namespace win16test

#include <vector>

namespace win16test {

/* Message boxes never block: each one is recorded and answered at once, with
 * the next scripted answer or else its default button.  Reset empties the
 * script and the record. */
struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption; /* "Error" when the caller gave none */
    UINT style;
    int answer;
};
/* Queues the answer (IDOK, IDYES, ...) of the next box shown. */
void AnswerMessageBox(int answer);
/* The boxes shown since Reset or ClearMessageBoxes, oldest first. */
const std::vector<MessageBoxShown>& MessageBoxes();
void ClearMessageBoxes();

} // namespace win16test

namespace win16test {

/* Devices and their capabilities as GetDeviceCaps answers them.  After Reset
 * the display is 640 x 480 pixels, 169 x 127 mm, 96 pixels per logical inch.
 * A printer context answers what its driver says for its device mode (the
 * page printer KJLASER by default a Letter page at 300 dpi, 2550 x 3300
 * pixels, 216 x 279 mm, printable to its edges), except for the printer
 * capabilities set here, which every printer context answers in place of
 * its driver's (as a portrait page; a landscape context turns them).  Every
 * context of a device answers the device's current values, also one made
 * before the change.  Contexts and GDI objects made before the first Reset
 * (the start-up of linked libraries) outlive every Reset; those made later
 * go with the next one. */
enum class Device { Display, Printer };
/* One capability (HORZRES, LOGPIXELSX, RASTERCAPS, ...). */
void SetDeviceCaps(Device device, int index, int value);
/* Size in pixels and millimetres and the pixels per logical inch together. */
void SetDeviceMetrics(Device device, int pixelsX, int pixelsY, int mmX, int mmY, int dpiX,
                      int dpiY);
/* The stock system font's metrics, the same on every device; after Reset a
 * bold proportional font 16 pixels high (ascent 13, average width 7). */
void SetSystemFontMetrics(const TEXTMETRIC& tm);
/* The next CreateDC or CreateIC fails (answers 0). */
void FailNextDC();
/* Contexts made since the last Reset and not yet deleted. */
int OpenDCs();
/* One system colour (COLOR_WINDOW, ...); Reset restores the defaults. */
void SetSysColor(int index, COLORREF color);

} // namespace win16test

namespace win16test {

/* Pixels and journals of the GDI stand-in.  Every context draws into a
 * 32-bit surface: a window's (from the window manager), a memory bitmap,
 * the screen (display contexts) or a printer page.  Colours read back as
 * COLORREF values (palette indexes resolved). */

/* The pixel at device point (x, y) of the surface hdc draws on;
 * CLR_INVALID outside it, for an information context or an unknown hdc. */
COLORREF Pixel(HDC hdc, int x, int y);
/* The same at client point (x, y) of a window. */
COLORREF WindowPixel(HWND hwnd, int x, int y);
/* Rows of text for a w x h area at device point (x, y): '.' where the
 * pixel is paper, '#' where it is ink, '?' for any other colour; outside
 * the surface ' '.  For small drawings checked exactly. */
std::vector<std::string> PixelRows(HDC hdc, int x, int y, int w, int h, COLORREF paper = 0xFFFFFF,
                                   COLORREF ink = 0);
/* Saves the whole surface as an 8-bit RGB PNG (a relative path lands in
 * the Windows directory); false when there is none or it cannot be written. */
bool SavePng(HDC hdc, const std::string& path);
bool SaveWindowPng(HWND hwnd, const std::string& path);

/* Every GDI call that draws on a context or changes its state (queries are
 * not recorded) since it was made, its journal was cleared or, for a context
 * made before the first Reset, since the last Reset: one line per call with
 * coordinates in device units, e.g. "Rectangle(10,10,50,40)",
 * "SelectObject(Pen(PS_DASH,1,RGB(0,0,0)))", "TextOut(5,5,\"Total\")".
 * A journal keeps its latest 65536 lines. */
std::vector<std::string> Journal(HDC hdc);
void ClearJournal(HDC hdc);
/* The lines of every context of a window (GetDC, BeginPaint, ...) since
 * the window was made or its journal cleared. */
std::vector<std::string> WindowJournal(HWND hwnd);
void ClearWindowJournal(HWND hwnd);

/* The next creation of a pen, brush, font, bitmap, region or palette fails. */
void FailNextGdiObject();
/* GDI objects made since the last Reset and still there (a deleted object
 * that is still selected counts until it is deselected). */
int GdiObjectCount();

} // namespace win16test

#include <functional>
#include <stdexcept>

namespace win16test {

/* Windows, the queue and input.  Windows and classes made before the first
 * Reset (the start-up of linked libraries) outlive every Reset, and so do the
 * classes of a library that stays loaded until it is freed; the others are
 * destroyed by the next Reset, without a message, with the menus, timers,
 * the queue, the clipboard, focus, capture and the key state.
 *
 * Input is posted to the queue as the keyboard and mouse would post it: mouse
 * messages to the capture window, else to the window under the cursor (a
 * disabled child leaves it to its parent), in its client coordinates, or as
 * WM_NC... messages outside the client area; keys to the focus window, else
 * as WM_SYSKEYDOWN/WM_SYSKEYUP to the active window (also while Alt is
 * down).  GetKeyState follows the messages taken from the queue,
 * GetAsyncKeyState the input as it is injected. */
void MoveMouse(int x, int y); /* screen coordinates */
/* VK_LBUTTON, VK_RBUTTON or VK_MBUTTON at the cursor. */
void MouseDown(int button = VK_LBUTTON);
void MouseUp(int button = VK_LBUTTON);
/* Move, press and release at a point of a window's client area. */
void Click(HWND hwnd, int x, int y, int button = VK_LBUTTON);
void KeyDown(int vkey);
void KeyUp(int vkey);
/* Down and up. */
void PressKey(int vkey);
/* Each character as the keys of a US keyboard type it (Shift as needed), so
 * TranslateMessage makes the WM_CHAR; a character no key makes is posted as
 * WM_CHAR to the focus window. */
void TypeText(const std::string& text);

/* Dispatches every message that is waiting, WM_PAINT and the timers that are
 * due included, until the queue is empty; answers how many.  A queue that
 * never empties (a window posting to itself for ever) throws QueueStuck. */
int Pump();
/* Moves the clock by milliseconds, stopping at each moment a timer falls due
 * to Pump, so that every timer fires as often as it would in that time. */
void RunClock(DWORD milliseconds);

/* A modal loop (a dialog, a message box, GetMessage, WaitMessage) found the
 * queue empty with nothing scripted or due: the next action of WhenIdle runs,
 * or, when none is left, QueueStuck is thrown, which fails the test with
 * the loop's and the window's names instead of hanging it. */
void ModalLoopIdle(HWND hwnd, const char* loop);
/* An action for the next time a modal loop finds the queue empty (press a
 * key, end a dialog, move the clock); actions run one per idle moment, in
 * order. */
void WhenIdle(std::function<void()> action);
struct QueueStuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/* A system metric (SM_CXSCREEN, SM_CYCAPTION, ...); Reset restores the
 * defaults of a VGA display.  SM_CXSCREEN and SM_CYSCREEN follow the
 * display's size until they are set. */
void SetSystemMetric(int index, int value);

/* The next SetTimer fails (answers 0). */
void FailNextTimer();
/* Timers set and not yet killed. */
int TimerCount();

/* Whether a cursor handle (as GetCursor answers it) is the system cursor
 * IDC_x (IDC_ARROW, IDC_WAIT, ...). */
bool IsSystemCursor(HCURSOR hcur, LPCSTR idc);

/* Help requests and beeps since Reset, oldest first. */
struct HelpCall {
    HWND hwnd;
    std::string file;
    UINT command;
    DWORD_PTR data;
    std::string key; /* the text for HELP_KEY, HELP_PARTIALKEY, HELP_COMMAND */
};
const std::vector<HelpCall>& HelpCalls();
const std::vector<UINT>& Beeps();
void ClearHelpAndBeeps();

/* Windows made since the last Reset and not yet destroyed. */
int WindowCount();

/* The file manager drops files at a point of a window's client area: when
 * the window accepts files, WM_DROPFILES with a new drop handle is posted to
 * it (the receiver frees it with DragFinish). */
bool DropFiles(HWND hwnd, POINT pt, const std::vector<std::string>& files);

} // namespace win16test

namespace win16test {

/* Dialogs made from templates are recorded as they come up.  A modal dialog,
 * once it is up (WM_INITDIALOG done, the dialog shown), takes the next step
 * scripted here before its loop reads a message: an answer ends it at once
 * with that result; a script gets the dialog's window and may set texts,
 * click, type or end it, and what it posts the loop then runs through
 * IsDialogMessage.  With nothing scripted, or once the queue is empty again,
 * the loop turns to WhenIdle's actions and ends the test when none is left.
 * Reset empties the script and the record. */
struct DialogShown {
    std::string name; /* the template's, upper case; "#12" for a number; "" from memory */
    std::string caption;
    HWND hwnd;
    HWND owner;
    bool modal;
    bool ended;
    int result; /* what DialogBox answered; -1 until then */
};
void AnswerDialog(int result);
void ScriptDialog(std::function<void(HWND)> script);
/* The dialogs shown since Reset or ClearDialogs, oldest first. */
const std::vector<DialogShown>& DialogsShown();
void ClearDialogs();
/* Clicks a control of a dialog at its centre, as the mouse would. */
void ClickDlgItem(HWND hwndDlg, int idControl);

} // namespace win16test

namespace win16test {

/* Printing.  Every document a printer context started (STARTDOC) is kept
 * until Reset, with the pages it ended (NEWFRAME), oldest first.  A document
 * that GDI gave up (the abort procedure answered FALSE, an injected failure,
 * or a page that could not be written) is aborted with that code in error.
 * The pages are not kept in memory: each one is written out as it ends, to
 * the job's PDF file (and PNG files when WIN.INI [spooler] has
 * "PngPages=yes"), and read back from the spooler's work file here. */
struct PrintedPage {
    int width, height;
};
struct PrintedDocument {
    std::string title, driver, device, port;
    std::vector<PrintedPage> pages;
    bool ended;                    /* ENDDOC */
    bool aborted;                  /* ABORTDOC, or given up by GDI */
    int error;                     /* SP_x that ended it, 0 */
    std::string file;              /* host path of the PDF; "" while it has no page */
    std::vector<std::string> pngs; /* host paths of the PNG pages written */
};
std::vector<PrintedDocument> PrintedDocuments();
/* A pixel of a printed page; CLR_INVALID outside it or for no such page. */
COLORREF PrintedPixel(size_t document, size_t page, int x, int y);
/* Saves a printed page as PNG (a relative path lands in the Windows
 * directory); false when there is no such page or it cannot be written. */
bool SavePrintedPage(size_t document, size_t page, const std::string& path);
/* The next call of that escape on a printer context answers code (SP_x);
 * a negative code also ends the open document, as the spooler would. */
void FailNextEscape(int escape, int code);
/* The physical page (GETPHYSPAGESIZE) and the offset of the printable area
 * in it (GETPRINTINGOFFSET), in device pixels of a portrait page; a size of 0
 * follows HORZRES and VERTRES.  Until it is called, the driver's paper (or,
 * with printer metrics set, the printable area at offset 0). */
void SetPrinterPage(int physicalWidth, int physicalHeight, int offsetX, int offsetY);
/* Queues the answer to the next print-to-file question (a job on the port
 * "FILE:"): the DOS path of the file; "" cancels, as does no answer, and
 * STARTDOC then answers SP_USERABORT. */
void AnswerPrintToFile(const std::string& name);

} // namespace win16test
