// Window objects: the tree, their windows and the responses every window
// object has.
#include "windobj.h"

#include <cstring>

#include "applicat.h"
#include "association.h"

// Implements the tree of window objects and the life of the windows tied to them. Create registers
// the class, makes the window and runs SetupWindow, which creates the children and then fills them
// from the transfer buffer. Closing asks CanClose through the tree before ShutDownWindow destroys
// the window and deletes the object. Object and window have separate lives: a window can go first
// and leave its object behind, and the association functions keep the link between them correct.
SMARTHEAP_CLASS_NEW_IMPL(TWindowsObject)

void ReplaceText(LPSTR& Slot, LPCSTR Text) {
    LPSTR copy = nullptr;
    if (Text) {
        size_t n = std::strlen(Text) + 1;
        // The copy is made before the old text is freed, so Text may point into Slot. When Text is
        // null or the pool has no room, Slot ends up null.
        copy = static_cast<LPSTR>(LibraryPool().New(n));
        if (copy) std::memcpy(copy, Text, n);
    }
    LibraryPool().Delete(Slot);
    Slot = copy;
}

void FreeResourceName(LPSTR& Slot) {
    // A resource name may be a small number held in the pointer; that is not pool memory and must
    // not be freed.
    if (!IS_INTRESOURCE(Slot)) LibraryPool().Delete(Slot);
    Slot = nullptr;
}

void ReplaceResourceName(LPSTR& Slot, LPCSTR Name) {
    // Without this test the name would be freed before it could be copied onto itself.
    if (Name == Slot) return;
    FreeResourceName(Slot);
    if (IS_INTRESOURCE(Name))
        Slot = const_cast<LPSTR>(Name);
    else
        ReplaceText(Slot, Name);
}

TWindowsObject::TWindowsObject(TWindowsObject* AParent, TModule* AModule)
    : Status(0), HWindow(0), Parent(nullptr), ChildList(nullptr), SiblingPtr(nullptr),
      Module(AModule), Title(nullptr), TransferBuffer(nullptr), Flags(0), DefaultProc(nullptr) {
    if (AParent) AParent->AddChild(this);
}

TWindowsObject::TWindowsObject(StreamableInit) : TWindowsObject(nullptr, nullptr) {}

TWindowsObject::~TWindowsObject() {
    // Untied first, so that the window's last messages reach no half-gone
    // object.  Only a window made for this object goes with it: a borrowed
    // handle (an alias, a page's copy of its dialog's) stays.
    HWND h = HWindow;
    bool own = h && GetObjectPtr(h) == this && !IsFlagSet(WB_ALIAS);
    casement::Dissociate(this);
    if (own && IsWindow(h)) DestroyWindow(h);
    // Ends because a child's destructor calls RemoveChild on this object, which moves ChildList on
    // and finally clears it.
    while (ChildList)
        delete ChildList; // each child leaves the ring as it goes
    if (Parent) Parent->RemoveChild(this);
    TApplication* app = GetApplicationObject();
    // The application must not keep a pointer to a deleted keyboard handler.
    if (app && app->KBHandlerWnd == this) app->KBHandlerWnd = nullptr;
    LibraryPool().Delete(Title);
}

// Children form a ring, and ChildList names the last one, whose SiblingPtr is the first. After
// adding A, B and C, ChildList is C and the links run C to A to B to C. An object that already has
// a parent is refused.
void TWindowsObject::AddChild(TWindowsObject* AChild) {
    if (!AChild || AChild == this || AChild->Parent) return;
    if (!ChildList) {
        AChild->SiblingPtr = AChild;
    } else {
        AChild->SiblingPtr = ChildList->SiblingPtr;
        ChildList->SiblingPtr = AChild;
    }
    ChildList = AChild;
    AChild->Parent = this;
}

void TWindowsObject::RemoveChild(TWindowsObject* AChild) {
    if (!AChild || AChild->Parent != this || !ChildList) return;
    // The search needs the predecessor, because the ring links one way. Removing C from A, B, C
    // makes B the last child and links it to A.
    TWindowsObject* prev = ChildList;
    while (prev->SiblingPtr != AChild) {
        prev = prev->SiblingPtr;
        if (prev == ChildList) return; // not in the ring
    }
    if (prev == AChild) {
        ChildList = nullptr; // the only child
    } else {
        prev->SiblingPtr = AChild->SiblingPtr;
        if (ChildList == AChild) ChildList = prev;
    }
    AChild->SiblingPtr = nullptr;
    AChild->Parent = nullptr;
}

TWindowsObject* TWindowsObject::Next() const {
    // The last child is the one ChildList names; stopping there keeps a walk from going round the
    // ring again.
    if (!Parent || Parent->ChildList == this) return nullptr;
    return SiblingPtr;
}

TWindowsObject* TWindowsObject::ChildWithId(int16_t Id) const {
    for (TWindowsObject* c = GetFirstChild(); c; c = c->Next())
        if (c->GetId() == Id) return c;
    return nullptr;
}

void TWindowsObject::SetParent(TWindowsObject* NewParent) {
    if (NewParent == Parent || NewParent == this) return;
    // Must come first, since AddChild ignores an object that still has a parent.
    if (Parent) Parent->RemoveChild(this);
    if (NewParent) NewParent->AddChild(this);
    if (HWindow) ::SetParent(HWindow, NewParent ? NewParent->HWindow : 0);
}

void TWindowsObject::SetFlags(WORD Mask, BOOL OnOff) {
    if (OnOff)
        Flags |= Mask;
    else
        Flags &= WORD(~Mask);
}

TModule* TWindowsObject::GetModule() const {
    // The nearest module wins: the object's own, then an ancestor's, then the application object,
    // which can be null.
    if (Module) return Module;
    if (Parent) return Parent->GetModule();
    return GetApplicationObject();
}

static HINSTANCE InstanceOf(const TWindowsObject* object) {
    TModule* module = object->GetModule();
    return module ? module->hInstance : 0;
}

LPSTR TWindowsObject::GetClassName() { return const_cast<LPSTR>("CSMWindow31"); }

void TWindowsObject::GetWindowClass(WNDCLASS& AWndClass) {
    AWndClass.style = CS_HREDRAW | CS_VREDRAW;
    AWndClass.lpfnWndProc = StdWndProc;
    AWndClass.cbClsExtra = 0;
    AWndClass.cbWndExtra = 0;
    AWndClass.hInstance = InstanceOf(this);
    AWndClass.hIcon = LoadIcon(0, IDI_APPLICATION);
    AWndClass.hCursor = LoadCursor(0, IDC_ARROW);
    AWndClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    AWndClass.lpszMenuName = nullptr;
    AWndClass.lpszClassName = GetClassName();
}

BOOL TWindowsObject::Register() {
    WNDCLASS wc;
    // A class already known is reused without calling GetWindowClass, so a derived class that
    // changes the description also needs its own class name.
    if (GetClassInfo(InstanceOf(this), GetClassName(), &wc)) return TRUE;
    std::memset(&wc, 0, sizeof wc);
    GetWindowClass(wc);
    return RegisterClass(&wc) != 0;
}

BOOL TWindowsObject::Create() {
    if (HWindow) return TRUE;
    if (!Register()) {
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    HWND h;
    {
        casement::TCreating creating(this);
        h = CreateWindow(GetClassName(), Title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, Parent ? Parent->HWindow : 0, 0,
                         InstanceOf(this), nullptr);
    }
    if (!h) {
        // The window can be tied to the object while it is still being created, so a failed
        // creation may leave a link to undo.
        if (HWindow) casement::Dissociate(this);
        Status = EM_INVALIDWINDOW;
        return FALSE;
    }
    if (GetObjectPtr(h) != this) casement::Attach(this, h);
    // A child that fails here sets Status, but Create still returns TRUE because this object's own
    // window exists.
    SetupWindow();
    return TRUE;
}

void TWindowsObject::Destroy() {
    HWND h = HWindow;
    if (!h || GetObjectPtr(h) != this) return; // not this object's window
    // An alias does not own its window, so just the link is cut.
    if (IsFlagSet(WB_ALIAS)) {
        casement::Dissociate(this);
        return;
    }
    DestroyWindow(h);
    // Normally WMNCDestroy has already cut the link during DestroyWindow.
    if (HWindow == h) casement::Dissociate(this); // destroyed without its last message
}

void TWindowsObject::ShutDownWindow() {
    // The window goes while MainWindow still names this object, because WMDestroy makes that
    // comparison to decide whether to post the quit message. The object must come from new and
    // cannot be used after this call.
    Destroy();
    TApplication* app = GetApplicationObject();
    if (app && app->MainWindow == this) app->MainWindow = nullptr;
    delete this;
}

BOOL TWindowsObject::CanClose() {
    // Children without a window are not asked; the first refusal ends the search.
    for (TWindowsObject* c = GetFirstChild(); c; c = c->Next())
        if (c->HWindow && !c->CanClose()) return FALSE;
    return TRUE;
}

void TWindowsObject::CloseWindow() {
    if (CanClose()) ShutDownWindow();
}

BOOL TWindowsObject::CreateChildren() {
    BOOL ok = TRUE;
    for (TWindowsObject* c = GetFirstChild(); c; c = c->Next()) {
        // Children that already have a window are skipped, so a repeated call makes just the
        // missing ones. A failure is remembered but does not stop the rest.
        if (!c->IsFlagSet(WB_AUTOCREATE) || c->HWindow) continue;
        if (c->IsFlagSet(WB_FROMRESOURCE)) {
            // Controls from a dialog template already exist as windows, so they are found by id
            // and attached instead of created.
            HWND h = HWindow ? GetDlgItem(HWindow, c->GetId()) : 0;
            if (!h) {
                c->Status = EM_INVALIDCHILD;
                ok = FALSE;
                continue;
            }
            casement::Attach(c, h);
            c->SetupWindow();
        } else if (!c->Create()) {
            ok = FALSE;
        }
    }
    return ok;
}

void TWindowsObject::SetupWindow() {
    // Children need their windows before the transfer, which otherwise counts their size without
    // setting their data.
    if (!CreateChildren()) Status = EM_INVALIDCHILD;
    TransferData(TF_SETDATA);
}

void TWindowsObject::SetCaption(LPCSTR ATitle) {
    if (ATitle != Title) ReplaceText(Title, ATitle);
    if (HWindow) SetWindowText(HWindow, Title ? Title : "");
}

void TWindowsObject::Show(int16_t ShowCmd) {
    if (HWindow) ShowWindow(HWindow, ShowCmd);
}

int16_t TWindowsObject::GetId() { return 0; }

WORD TWindowsObject::Transfer(void*, WORD) { return 0; }

void TWindowsObject::TransferData(WORD Direction) {
    if (!TransferBuffer) return;
    // The buffer holds the fields in child order with no gaps, and p moves on by the size each
    // Transfer returns. A static text of 20 bytes puts the next control's data at offset 20.
    auto* p = static_cast<char*>(TransferBuffer);
    for (TWindowsObject* c = GetFirstChild(); c; c = c->Next()) {
        if (!c->IsFlagSet(WB_TRANSFER)) continue;
        // A control without a window keeps its place in the buffer.
        p += c->Transfer(p, c->HWindow ? Direction : WORD(TF_SIZEDATA));
    }
}

BOOL TWindowsObject::PreProcessMsg(MSG&) { return FALSE; }

void TWindowsObject::DefWndProc(TMessage& Msg) {
    HWND h = Msg.Receiver;
    // A window whose procedure was replaced still gets its original handling here.
    if (DefaultProc)
        Msg.Result = CallWindowProc(DefaultProc, h, Msg.Message, Msg.WParam, Msg.LParam);
    else
        Msg.Result = DefWindowProc(h, Msg.Message, Msg.WParam, Msg.LParam);
}

void TWindowsObject::DefCommandProc(TMessage& Msg) { DefWndProc(Msg); }

void TWindowsObject::DefChildProc(TMessage& Msg) { DefWndProc(Msg); }

void TWindowsObject::DrawItem(DRAWITEMSTRUCT&) {}

void TWindowsObject::ActivationResponse(WORD Activated, BOOL IsIconified) {
    if (!IsFlagSet(WB_KBHANDLER)) return;
    TApplication* app = GetApplicationObject();
    if (!app) return;
    if (Activated && !IsIconified)
        app->KBHandlerWnd = this;
    else if (app->KBHandlerWnd == this)
        app->KBHandlerWnd = nullptr;
}

static BOOL IsMainWindow(const TWindowsObject* object) {
    TApplication* app = GetApplicationObject();
    return app && app->MainWindow == object;
}

void TWindowsObject::WMClose(TMessage&) { CloseWindow(); }

void TWindowsObject::WMDestroy(TMessage& Msg) {
    // The end of the main window ends the message loop; other windows just disappear.
    if (IsMainWindow(this)) PostQuitMessage(0);
    DefWndProc(Msg);
}

void TWindowsObject::WMNCDestroy(TMessage& Msg) {
    // The default handling runs before the link is cut, because this is the window's last message.
    // The object remains and can create a window again.
    DefWndProc(Msg);
    casement::Dissociate(this);
}

void TWindowsObject::WMActivate(TMessage& Msg) {
    ActivationResponse(Msg.WParam, Msg.LParamHi() != 0);
    DefWndProc(Msg);
}

// A nonzero answer lets the session end, so one refusing child holds it back.
void TWindowsObject::WMQueryEndSession(TMessage& Msg) { Msg.Result = CanClose(); }

void TWindowsObject::CMExit(TMessage& Msg) {
    if (IsMainWindow(this))
        CloseWindow();
    else
        DefCommandProc(Msg);
}

void TWindowsObject::write(opstream& os) {
    os.writeString(Title);
    // The alias flag describes a link to a live window, which a stored object does not have.
    os << uint16_t(Flags & ~WB_ALIAS);
}

void* TWindowsObject::read(ipstream& is) {
    char* title = is.readString();
    ReplaceText(Title, title);
    // The stream's string was allocated with new[], while Title must be a pool copy, so it is
    // copied and then freed here.
    delete[] title;
    uint16_t flags = 0;
    is >> flags;
    Flags = flags;
    return this;
}
