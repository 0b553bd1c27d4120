// The formats an engine used last, kept compiled so that columns of
// different formats in turn are not tokenised afresh for every value.
#pragma once

#include "doformat.h"

struct TFormatCache {
    enum { kSlots = 8 };
    struct TSlot {
        bool bUsed = false;
        uint32_t dwStamp = 0;
        char szFormat[256] = "";
        TObjectCollection* pTokens = nullptr;
        TFormatInfo aSections[3] = {};
        uint16_t bDateMode = 0;
        uint16_t b12Hour = 0;
        std::vector<TDoFormat::TPlanToken> vPlan;
        std::string sPlanText;
    };

    TFormatCache() = default;
    ~TFormatCache();
    TFormatCache(const TFormatCache&) = delete;
    TFormatCache& operator=(const TFormatCache&) = delete;

    // Exchanges the engine's current format with the slot's.
    static void Swap(TDoFormat& e, TSlot& s);

    TSlot aSlots[kSlots];
    uint32_t dwClock = 0;
};
