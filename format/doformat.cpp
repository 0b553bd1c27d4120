#include "doformat.h"

TDoFormat* _pGlobalDoFormat = nullptr;

TDoFormat::TDoFormat() {}

void CreateGlobalDoFormat() {
    if (!_pGlobalDoFormat) _pGlobalDoFormat = new TDoFormat;
}

extern "C" TDoFormat* FAR PASCAL _GetDoFormatPtr() { return _pGlobalDoFormat; }
