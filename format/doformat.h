// The formatting engine: one instance for the whole system.
#pragma once

#include <windows.h>

class TDoFormat {
public:
    TDoFormat();
};

extern TDoFormat* _pGlobalDoFormat;

// Creates the single engine; the library's static initialisers call it first.
void CreateGlobalDoFormat();

extern "C" TDoFormat* FAR PASCAL _GetDoFormatPtr();
