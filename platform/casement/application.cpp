// Application objects, one per task.
#include "applicat.h"

#include <map>

#include "casementtest.h"
#include "windobj.h"

namespace {

// Records which application object belongs to which task, so that GetApplicationObject can answer
// for the calling task. The constructor registers the object under the current task, replacing an
// earlier entry, and the destructor takes it out again.
std::map<HTASK, TApplication*>& Applications() {
    static auto* apps = new std::map<HTASK, TApplication*>; // outlives the exit handlers
    return *apps;
}

} // namespace

void casementtest::SetApplicationObject(HTASK task, TApplication* app) {
    if (app)
        Applications()[task] = app;
    else
        Applications().erase(task);
}

SMARTHEAP_CLASS_NEW_IMPL(TApplication)

TApplication::TApplication(LPCSTR AName, HINSTANCE AnInstance, HINSTANCE APrevInstance,
                           LPCSTR ACmdLine, int16_t ACmdShow)
    : TModule(AName, AnInstance, ACmdLine), hPrevInstance(APrevInstance), nCmdShow(ACmdShow),
      MainWindow(nullptr), KBHandlerWnd(nullptr) {
    Applications()[GetCurrentTask()] = this;
}

TApplication::~TApplication() {
    // The window goes while the application is still registered, so code run by its destruction
    // can still find the application.
    delete MainWindow;
    MainWindow = nullptr;
    // Entries are matched by object, since SetApplicationObject can file one object under several
    // tasks.
    for (auto it = Applications().begin(); it != Applications().end();) {
        if (it->second == this)
            it = Applications().erase(it);
        else
            ++it;
    }
}

TApplication* GetApplicationObject() {
    auto& apps = Applications();
    auto it = apps.find(GetCurrentTask());
    return it == apps.end() ? nullptr : it->second;
}

BOOL TApplication::ProcessAppMsg(MSG& Msg) {
    return KBHandlerWnd && KBHandlerWnd->HWindow && KBHandlerWnd->PreProcessMsg(Msg);
}
