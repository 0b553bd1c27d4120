// The window classes that object streams can hold.
#include "button.h"
#include "combobox.h"
#include "dialog.h"
#include "edit.h"
#include "mdi.h"
#include "scroller.h"

namespace {

// Registers window and scroller classes under their names so that a stream can rebuild objects by
// name. Static registration objects do this at program start, each passing a Build function that
// makes an empty object with the stream constructor. Class names are part of stored data, so a
// renamed entry no longer matches older streams.
template <class T> TStreamable* Build() { return new T(streamableInit); }

template <class T> struct TRegistration {
    TStreamableClass cls;
    explicit TRegistration(const char* name) : cls(name, &Build<T>, StreamableDelta<T>()) {}
};

TRegistration<TWindowsObject> regWindowsObject("TWindowsObject");
TRegistration<TWindow> regWindow("TWindow");
TRegistration<TMDIFrame> regMDIFrame("TMDIFrame");
TRegistration<TMDIClient> regMDIClient("TMDIClient");
TRegistration<TDialog> regDialog("TDialog");
TRegistration<TControl> regControl("TControl");
TRegistration<TButton> regButton("TButton");
TRegistration<TStatic> regStatic("TStatic");
TRegistration<TEdit> regEdit("TEdit");
TRegistration<TListBox> regListBox("TListBox");
TRegistration<TComboBox> regComboBox("TComboBox");
TRegistration<TScroller> regScroller("TScroller");

} // namespace
