// The printer of a host window: the chosen device, driver and port as
// WIN.INI names them, the driver's own setup, print jobs through the
// printing escapes with an abort procedure and a modeless abort dialog, and
// the printing errors reported with the host's texts.
#pragma once

#include <windows.h>

#include <dialog.h>
#include <libpool.h>
#include <listbox.h>
#include <object.h>

#include "classids.h"

class TAbortDlg;
class TGraphSpace;
class TMathRect;
class TPoint;
class TWindow;

// The host's string table: caption and texts of the printing errors, and
// the separator between device and port in the printer list.
#define IDS_PRN_CAPTION 3736
#define IDS_PRN_NODRIVER 3737
#define IDS_PRN_DEVMODE 3738
#define IDS_PRN_OUTOFDISK 3739
#define IDS_PRN_OUTOFMEMORY 3740
#define IDS_PRN_ABORTED 3741
#define IDS_PRN_ERROR 3742
#define IDS_PRN_PORTSEP 3801

// The list of printers in the host's "PRINTSETUP" dialog.
#define IDC_PRN_LIST 101

// What Error reports.
enum : int16_t { peDriver = 1, peDeviceMode = 2, peEscape = 3 };

class TGPrinter : public Object {
public:
    // The printer WIN.INI [windows] device= names.
    explicit TGPrinter(TWindow* parent);
    // A job still open is finished first.
    ~TGPrinter() override;

    classType isA() const override { return gPrinterClass; }
    const char* nameOf() const override { return "TGPrinter"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    // Lets the user pick a printer of WIN.INI [devices], then set it up.
    virtual void Choose();
    // The driver's own setup dialog; answers the driver's result.
    virtual int16_t Configure();
    // The job's context, with the standard spaces switched to it; 0 outside
    // a job.
    virtual HDC AttachPort();
    // The standard spaces describe the display again.
    virtual void DetachPort(HDC dc);
    // Answers the STARTDOC result; 0 when no job could be started.
    virtual int16_t Start(char* doc, int16_t landscape);
    // The printable area in the printer's space; answers 0.
    virtual int16_t GetPrintArea(int16_t landscape, TMathRect* area);
    virtual int16_t NextFrame();
    // Ends the last page and the document and lets everything go.
    virtual int16_t Finish();
    virtual int16_t Flush();
    virtual void Abort();
    // Drops the environment Windows keeps for the port.
    virtual void ClearEnvironment();
    // A negative result is reported and stops the job; -1 without a job.
    virtual int16_t DoEscape(int16_t escape, int16_t inSize, char* in, char* out);
    virtual int16_t IsEscapeSupported(int16_t escape);
    // The physical page in device pixels.
    virtual void GetDisplayRect(TMathRect& r);
    virtual int16_t GetEscapePoint(int16_t escape, char* in, TPoint& point);
    virtual int16_t GetPhysicalOffset(TPoint& point);
    virtual int16_t GetScaleFactor(TPoint& point);
    // Keeps a copy; null is ignored.
    virtual void SetSpace(TGraphSpace* s);
    // The parent window comes back and the abort dialog goes.
    virtual void Cleanup();
    // The abort procedure and dialog of a job; 0 when either fails.
    virtual BOOL Setup();
    // Shows the error's text in a box over the parent window; answers the
    // box's result, 0 when nothing was shown.
    virtual int16_t Error(int16_t type, int16_t code);

    // Reads device, driver and port from WIN.INI; 1 when all three are there.
    int16_t GetProfileStr(const char* section, const char* key);
    // The standard spaces describe the device of dc.
    static void SetDisplayMetrics(HDC dc);

    // A job runs and has not been stopped; one job at a time.
    static BOOL OkToPrint;
    // The open abort dialog, or null.
    static TAbortDlg* AbortDlg;

    char* profile; // 1024 bytes: device, driver and port, split in place
    TWindow* parent;
    char* document; // the job's title; null outside a job
    char* device;
    char* driver;
    char* port;
    TGraphSpace* space;
    int16_t bSpooler;
    HDC hdc; // the job's context, 0 outside a job

    SMARTHEAP_CLASS_NEW

private:
    TGPrinter(const TGPrinter&) = delete;
    TGPrinter& operator=(const TGPrinter&) = delete;
    // The driver library, loaded by its file name; below 32 on failure.
    HINSTANCE LoadDriver();
    // The driver's current settings with the orientation of the job, or
    // null; lib takes the driver library when it was loaded.
    char* MakeDeviceMode(int16_t landscape, HINSTANCE& lib);
};

// The modeless dialog that lets the user stop a job.
class TAbortDlg : public TDialog {
public:
    TAbortDlg(TWindowsObject* AParent, TGPrinter* APrinter);

    void SetupWindow() override;
    // Stops the job and closes the dialog.
    void Cancel(TMessage& Msg) override;

    TGPrinter* printer;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TAbortDlg);
};

// The printer list: the list box carries a TListBoxData in and the
// selection out.
class TPrintSetupDlg : public TDialog {
public:
    TPrintSetupDlg(TWindowsObject* AParent, TListBoxData* AData);

    TListBox* list;
    TListBoxData* transfer; // the transfer buffer

    SMARTHEAP_CLASS_NEW
};

// The abort procedure GDI calls while a page spools: keeps the messages
// flowing and answers whether the job goes on.
extern "C" BOOL WINAPI AbortProc(HDC dc, int code);
