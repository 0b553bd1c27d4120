// The compiled form of the current format's tokens, and the cache of the
// formats used last.
#include "fmtcache.h"

#include "fmttoken.h"
#include "objcoll.h"

#include <cstring>
#include <new>
#include <utility>

// Each slot owns its collection. Swap only exchanges pointers, so a collection belongs to either
// the engine or one slot and is deleted once.
TFormatCache::~TFormatCache() {
    for (TSlot& s : aSlots)
        delete s.pTokens;
}

// Leaves bUsed, dwStamp and the engine's validity flags alone; the callers must set them to match
// the exchanged contents.
void TFormatCache::Swap(TDoFormat& e, TSlot& s) {
    char text[sizeof s.szFormat];
    std::strcpy(text, s.szFormat);
    std::strcpy(s.szFormat, e.szFormat);
    std::strcpy(e.szFormat, text);
    std::swap(e.pTokens, s.pTokens);
    std::swap(e.aSections, s.aSections);
    std::swap(e.bDateMode, s.bDateMode);
    std::swap(e.b12Hour, s.b12Hour);
    e.vPlan.swap(s.vPlan);
    e.sPlanText.swap(s.sPlanText);
}

// Makes one entry per token, even for a missing one, so the token indexes in aSections also fit
// vPlan. Offsets are kept because sPlanText may move as it grows. A lone "%" is stored as "%", a
// zero, then "%": text 0, lit 2, litLen 1.
void TDoFormat::BuildPlan() {
    vPlan.clear();
    sPlanText.clear();
    const int16_t n = TokenCount();
    vPlan.reserve(static_cast<size_t>(n));
    for (int16_t i = 0; i < n; ++i) {
        TPlanToken p = {};
        TFormatToken* t = TokenAt(i);
        const char* text = t ? t->GetText() : "";
        p.type = t ? t->GetType() : 0;
        p.len = static_cast<uint16_t>(t ? t->GetLength() : 0);
        p.text = static_cast<uint32_t>(sPlanText.size());
        sPlanText.append(text, p.len);
        sPlanText += '\0';
        // What the token writes where a section shows literals.
        p.lit = static_cast<uint32_t>(sPlanText.size());
        switch (p.type) {
        case ttPercent:
            sPlanText += '%';
            break;
        case ttCurrency:
            sPlanText += szCurrency;
            break;
        case ttEscaped:
            if (text[0] && text[1]) sPlanText += text[1];
            break;
        case ttDateSep:
            sPlanText += szDate;
            break;
        case ttTimeSep:
            sPlanText += szTime;
            break;
        case ttLiteral:
        case ttQuoted:
            for (const char* c = text; *c; ++c)
                if (*c != '"') sPlanText += *c;
            break;
        default:
            break;
        }
        // The literal has no closing zero, as the next token's characters follow directly, so
        // readers need this length.
        p.litLen = static_cast<uint32_t>(sPlanText.size()) - p.lit;
        vPlan.push_back(p);
    }
    bPlanValid = true;
}

// Literal texts contain the currency and separators, so changed settings outdate every plan. The
// slots keep their collections for StashCompiled to reuse.
void TDoFormat::ForgetCompiled() {
    bPlanValid = false;
    bCacheable = false;
    if (pCache)
        for (TFormatCache::TSlot& s : pCache->aSlots)
            s.bUsed = false;
}

BOOL TDoFormat::RestoreCompiled(LPCSTR lpszFormat) {
    if (!pCache) return FALSE;
    for (TFormatCache::TSlot& s : pCache->aSlots) {
        if (!s.bUsed || std::strcmp(s.szFormat, lpszFormat) != 0) continue;
        // Must be read before the swap, while the flags still describe the outgoing format. That
        // format takes over the slot, which counts as used only if it was complete.
        const bool keep = bCacheable && bFormatSet && bPlanValid;
        TFormatCache::Swap(*this, s);
        s.bUsed = keep;
        s.dwStamp = ++pCache->dwClock;
        bPlanValid = true;
        bCacheable = true;
        bFormatSet = true;
        wOutputFlags = 0;
        return TRUE;
    }
    return FALSE;
}

void TDoFormat::StashCompiled() {
    if (!pTokens || !bCacheable || !bFormatSet || !bPlanValid) return;
    if (!pCache) pCache = new (std::nothrow) TFormatCache;
    if (!pCache) return;
    TFormatCache::TSlot* victim = &pCache->aSlots[0];
    for (TFormatCache::TSlot& s : pCache->aSlots) {
        // A free slot wins at once; otherwise the lowest stamp marks the format used longest ago.
        if (!s.bUsed) {
            victim = &s;
            break;
        }
        if (s.dwStamp < victim->dwStamp) victim = &s;
    }
    // The engine receives this collection in the swap; without one, PerformLex could store no
    // tokens.
    if (!victim->pTokens) victim->pTokens = new (std::nothrow) TObjectCollection(100, 50);
    if (!victim->pTokens) return;
    TFormatCache::Swap(*this, *victim);
    victim->bUsed = true;
    victim->dwStamp = ++pCache->dwClock;
    // The engine now holds the slot's former contents, which must not pass for a compiled format.
    bPlanValid = false;
    bCacheable = false;
}
