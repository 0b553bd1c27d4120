// Window objects: each may own a window, and the objects form a tree.  A
// parent keeps its children in a ring: ChildList is the last child, and each
// child's SiblingPtr is the next one (the last child's is the first).
//
// A window made for an object (Create) is tied to it: every message of the
// window goes through the object's DispatchAMessage, which looks the key up
// in the class's response table and otherwise runs the default response.
// Windows of the platform's own classes (controls) are subclassed for it.
#pragma once

#include <win16/controls.h>
#include <win16/dialog.h>
#include <windows.h>

#include <objstrm.h>

#include "dispatch.h"
#include "module.h"

// Flags of a window object.
#define WB_ALIAS 0x0001        // the window was made elsewhere and is only borrowed
#define WB_AUTOCREATE 0x0002   // made (or bound) with its parent
#define WB_FROMRESOURCE 0x0004 // a control of the parent's dialog template
#define WB_KBHANDLER 0x0008    // the dialog keys work in the window while it is active
#define WB_MDICHILD 0x0010
#define WB_MDIFRAME 0x0020
#define WB_TRANSFER 0x0040 // takes part in its parent's data transfer

// Directions of a data transfer.
#define TF_GETDATA 0
#define TF_SETDATA 1
#define TF_SIZEDATA 2

class TWindowsObject : public Object, public TStreamable {
public:
    TWindowsObject(TWindowsObject* AParent, TModule* AModule = nullptr);
    // An empty object for a stream to fill.
    explicit TWindowsObject(StreamableInit);
    // Destroys the window, deletes the children and leaves the parent's list.
    ~TWindowsObject() override;

    classType isA() const override { return windowsObjectClass; }
    const char* nameOf() const override { return "TWindowsObject"; }
    hashValueType hashValue() const override { return 0; }
    int isEqual(const Object& test) const override { return &test == this; }
    void printOn(std::ostream&) const override {}

    // Virtual operations, in their slot order.
    virtual void SetParent(TWindowsObject* NewParent);
    // Makes the window (registering its class first); FALSE on failure,
    // with Status set.
    virtual BOOL Create();
    virtual void Destroy();
    // Destroys the window and deletes the object.
    virtual void ShutDownWindow();
    // Whether the window may close: every child that has a window agrees.
    virtual BOOL CanClose();
    // Runs once the window exists: makes (or binds) the children marked for
    // it and transfers the data in.
    virtual void SetupWindow();
    virtual LPSTR GetClassName();
    virtual void GetWindowClass(WNDCLASS& AWndClass);
    // Registers the window class unless it exists.
    virtual BOOL Register();
    virtual void DefWndProc(TMessage& Msg);
    virtual void DefCommandProc(TMessage& Msg);
    virtual void DefChildProc(TMessage& Msg);
    // A control object's own notification: passed on to the parent as a
    // child notification.
    virtual void DefNotificationProc(TMessage& Msg);
    virtual void DrawItem(DRAWITEMSTRUCT& DrawInfo);
    virtual void ActivationResponse(WORD Activated, BOOL IsIconified);
    // Runs the response for the key, or DefaultProc when the class has none.
    virtual void DispatchAMessage(WORD AMsg, TMessage& AMessage, TActionFunc DefaultProc);
    // The control identifier (0 for windows that are no controls).
    virtual int16_t GetId();
    // Moves the object's part of a transfer buffer in or out, or tells its
    // size; answers the size.
    virtual WORD Transfer(void* DataPtr, WORD TransferFlag);
    // Moves the whole transfer buffer in or out through the children.
    virtual void TransferData(WORD Direction);
    // The dialog keys of a modeless window; TRUE when the message was used.
    virtual BOOL PreProcessMsg(MSG& Msg);
    virtual const TResponseTable* GetResponseTable() const;

    const char* StreamClassName() const override { return "TWindowsObject"; }

    static const TResponseTable ResponseTable_;

    void AddChild(TWindowsObject* AChild);
    void RemoveChild(TWindowsObject* AChild);
    TWindowsObject* GetFirstChild() const { return ChildList ? ChildList->SiblingPtr : nullptr; }
    TWindowsObject* GetLastChild() const { return ChildList; }
    // The next sibling, or null after the last child.
    TWindowsObject* Next() const;
    // The child with that control identifier, or null.
    TWindowsObject* ChildWithId(int16_t Id) const;

    void SetFlags(WORD Mask, BOOL OnOff);
    BOOL IsFlagSet(WORD Mask) const { return (Flags & Mask) == Mask; }
    void EnableAutoCreate() { SetFlags(WB_AUTOCREATE, TRUE); }
    void DisableAutoCreate() { SetFlags(WB_AUTOCREATE, FALSE); }
    void EnableTransfer() { SetFlags(WB_TRANSFER, TRUE); }
    void DisableTransfer() { SetFlags(WB_TRANSFER, FALSE); }
    void EnableKBHandler() { SetFlags(WB_KBHANDLER, TRUE); }

    // Makes or binds every child marked for it; FALSE when one failed.
    BOOL CreateChildren();
    // Asks CanClose and, when it agrees, shuts the window down.
    void CloseWindow();
    void SetCaption(LPCSTR ATitle);
    void Show(int16_t ShowCmd);
    // The module whose instance owns the window class and the resources:
    // the object's own, else its parent's, else the application.
    TModule* GetModule() const;
    // Runs one message through the tables; answers its result.
    LRESULT HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
    void HandleMessage(TMessage& Msg);

    // Responses of every window object.
    void WMCommand(TMessage& Msg);
    void WMDrawItem(TMessage& Msg);
    void WMHScroll(TMessage& Msg);
    void WMVScroll(TMessage& Msg);
    void WMClose(TMessage& Msg);
    void WMDestroy(TMessage& Msg);
    void WMNCDestroy(TMessage& Msg);
    void WMActivate(TMessage& Msg);
    void WMQueryEndSession(TMessage& Msg);
    void CMExit(TMessage& Msg);

    int16_t Status;
    HWND HWindow;
    TWindowsObject* Parent;
    TWindowsObject* ChildList;
    TWindowsObject* SiblingPtr;
    TModule* Module;
    LPSTR Title;
    void* TransferBuffer;
    WORD Flags;
    // The window procedure the window had before it was subclassed.
    WNDPROC DefaultProc;

    SMARTHEAP_CLASS_NEW

protected:
    void* read(ipstream& is) override;
    void write(opstream& os) override;

private:
    static const TResponseEntry ResponseEntries_[];
    typedef TWindowsObject TThisClass_;
    friend struct TWindowsObjectAccess;

    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;
};

// The object tied to a window, or null.
TWindowsObject* GetObjectPtr(HWND hWnd);

// The window procedure of the library's window classes.
LRESULT CALLBACK StdWndProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Keeps a copy of the text in the library's pool (null for null); the old
// text is freed.
void ReplaceText(LPSTR& Slot, LPCSTR Text);
// The same for a resource name, which may be a number (MAKEINTRESOURCE).
void ReplaceResourceName(LPSTR& Slot, LPCSTR Name);
void FreeResourceName(LPSTR& Slot);
