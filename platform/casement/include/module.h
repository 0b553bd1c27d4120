// The window class library's module object: one per library or program that
// builds on the library, with its name, instance and command line.  A
// non-zero Status tells that the object could not be made properly.
#pragma once

#include <windows.h>

#include <object.h>

class TWindowsObject;

// Error codes of the window class library (Status, Error).
#define EM_INVALIDCHILD -1
#define EM_INVALIDCLIENT -2
#define EM_INVALIDMAINWINDOW -3
#define EM_INVALIDMODULE -4
#define EM_INVALIDWINDOW -5
#define EM_OUTOFMEMORY -6

enum : classType {
    moduleClass = 2001,
    applicationClass = 2002,
    windowsObjectClass = 2003,
    mdiFrameClass = 2004,
    windowClass = 2005,
    mdiClientClass = 2006,
    dialogClass = 2007,
    controlClass = 2008,
    buttonClass = 2009,
    staticClass = 2010,
    editClass = 2011,
    listBoxClass = 2012,
    comboBoxClass = 2013,
    scrollerClass = 2014
};

class TModule : public Object {
public:
    TModule(LPCSTR AName, HINSTANCE AnInstance, LPCSTR ACmdLine);
    ~TModule() override;

    classType isA() const override { return moduleClass; }
    const char* nameOf() const override { return "TModule"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    // Creates the object's window and answers the object; null is failure
    // (reported, and the object is deleted).
    virtual TWindowsObject* MakeWindow(TWindowsObject* AWindowsObject);
    // Runs the dialog modally, deletes it and answers its result (IDOK,
    // IDCANCEL, ...; -1 when it could not be shown).
    virtual int16_t ExecDialog(TWindowsObject* ADialog);
    // Reports a failure of the library or the window classes.
    virtual void Error(int16_t ErrorCode);

    // True once the library's 8192-byte memory reserve has been given up
    // because an allocation failed; RestoreMemory takes it back.
    BOOL LowMemory();
    void RestoreMemory();

    LPSTR lpCmdLine;
    HINSTANCE hInstance;
    int16_t Status;
    LPSTR Name;

    SMARTHEAP_CLASS_NEW

private:
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;
};

// Size of the memory reserve.
const DWORD SafetyPoolSize = 8192;
