// A standard edit control subclassed to take numbers only: an optional
// sign, a limited number of decimals with the local separator, a minimum,
// a maximum and spinning by one unit of the last decimal.
#pragma once

#include <windows.h>

#include <edit.h>
#include <libpool.h>

class TEditNum : public TEdit {
public:
    TEditNum(TWindowsObject* AParent, int16_t ResourceId, WORD ATextLen, BOOL ASignAllowed,
             int16_t ADecimals, BOOL AMinCheck, double AMin, BOOL AMaxCheck, double AMax,
             BOOL AFullStop, UINT AOwnerMsg, TModule* AModule = nullptr);
    TEditNum(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W, int16_t H,
             WORD ATextLen, BOOL ASignAllowed, int16_t ADecimals, BOOL AMinCheck, double AMin,
             BOOL AMaxCheck, double AMax, BOOL AFullStop, UINT AOwnerMsg);

    // Subclasses the control; the text length is not imposed.
    void SetupWindow() override;

    void EnableNumericValidation(BOOL Flag) { Validate = Flag; }
    void ChangeValidationSettings(BOOL ASignAllowed, int16_t ADecimals, BOOL AMinCheck, double AMin,
                                  BOOL AMaxCheck, double AMax, BOOL AFullStop);
    // 0 and the value, or the host's message for the fault.
    int16_t GetValue(double FAR* Value);
    void Spin(BOOL Up, BOOL BlankZero);

    void WMGetDlgCode(TMessage& Msg);
    LRESULT SubProc(UINT Msg, WPARAM wParam, LPARAM lParam);

    WNDPROC OldProc = nullptr;
    BOOL SignAllowed;
    int16_t Decimals;
    BOOL MinCheck;
    double Min;
    BOOL MaxCheck;
    double Max;
    char Separator[2] = {'.', 0};
    BOOL FullStop;
    BOOL NoSeparator = 0;
    BOOL Validate = 1;
    UINT OwnerMsg;

    SMARTHEAP_CLASS_NEW

private:
    void ReadSeparator();
    // Whether a typed character may go on to the control.
    bool Accepts(char c);

    DECLARE_RESPONSE_TABLE(TEditNum);
};

extern "C" LRESULT FAR PASCAL TEDITNUMSUBPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
