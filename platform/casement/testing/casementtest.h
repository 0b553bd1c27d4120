// The window class library's test interface.
#pragma once

#include <applicat.h>

namespace casementtest {

// The next TModule made gets this Status (once), as if it had failed.
void ForceNextModuleStatus(int16_t status);
// Makes an application object the given task's (null: none).
void SetApplicationObject(HTASK task, TApplication* app);

} // namespace casementtest
