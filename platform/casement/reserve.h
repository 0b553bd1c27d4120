// The library's memory reserve, given up when an allocation fails for good
// and refilled by TModule::RestoreMemory.
#pragma once

void RefillReserve();
// At unload: frees the reserve and stops listening for failures.
void GiveUpReserve();
