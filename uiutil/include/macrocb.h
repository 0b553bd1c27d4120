// The callbacks the host hands its macro engine: errors recorded in the
// application object's collection, the implicit-name and general callbacks,
// and serial dates (days from 30 December 1899, the fraction the time of
// day) to and from their parts.
#pragma once

#include <windows.h>

#include <objcoll.h>
#include <strng.h>
#include <umberobj.h>

class TMacroError : public TUmberObject {
public:
    TMacroError(uint16_t code, int16_t value1, int16_t value2, LPCSTR text1, LPCSTR text2);
    ~TMacroError() override;

    uint16_t wCode;
    int16_t nValue1;
    int16_t nValue2;
    String* pText1;
    String* pText2;

private:
    TMacroError(const TMacroError&) = delete;
    TMacroError& operator=(const TMacroError&) = delete;
};

// Owns its records.
class TMacroErrorCollection : public TObjectCollection {
public:
    TMacroErrorCollection() : TObjectCollection(30, 10) {}
    virtual int16_t Reserved() { return 0; }
    ~TMacroErrorCollection() override {}
};

// The code the implicit-name callback answers; the only one recorded.
const uint16_t kImplicitNameCode = 30;

extern "C" {
int16_t FAR PASCAL SBLERRORPROC(uint16_t code, int16_t value1, int16_t value2, LPCSTR text1,
                                LPCSTR text2);
int16_t FAR PASCAL SBLIMPLICITPROC(LPCSTR name);
void FAR PASCAL SBLCALLBACK();
// 0 for valid parts, 1 otherwise; the serial is stored in both cases.
int16_t FAR PASCAL SBLBUILDDATE(int16_t year, int16_t month, int16_t day, int16_t hour,
                                int16_t minute, int16_t second, double* serial);
// Each result pointer may be null.
int16_t FAR PASCAL SBLDISSECTDATE(double serial, int16_t* year, int16_t* month, int16_t* day,
                                  int16_t* weekday, int16_t* dayOfYear, int16_t* week,
                                  int16_t* hour, int16_t* minute, int16_t* second);
}
