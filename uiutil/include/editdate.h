// Date and time fields of the toolbox kit, in the display formats of the
// international settings, moving values as TDateTimeInfo; and the kit's
// loading with a use count.
#pragma once

#include <windows.h>

#include <doformat.h>
#include <edit.h>
#include <libpool.h>

extern "C" {
// 1 when the kit is loaded (again), 0 when it cannot be.
int16_t FAR PASCAL LoadFarPointDLLs();
void FAR PASCAL UnLoadFarPointDLLs();
}

// The kit's edit fields; these only name their window classes.
class TTBEdit : public TEdit {
public:
    using TEdit::TEdit;
    LPSTR GetClassName() override { return const_cast<LPSTR>("tbEdit"); }
};

class TTBDate : public TTBEdit {
public:
    using TTBEdit::TTBEdit;
    LPSTR GetClassName() override { return const_cast<LPSTR>("tbDate"); }
};

class TTBTime : public TTBEdit {
public:
    using TTBEdit::TTBEdit;
    LPSTR GetClassName() override { return const_cast<LPSTR>("tbTime"); }
};

class TEditDate : public TTBDate {
public:
    TEditDate(TWindowsObject* AParent, int16_t ResourceId, UINT AOwnerMsg, WORD ATextLen,
              TModule* AModule = nullptr);
    TEditDate(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W, int16_t H,
              UINT AOwnerMsg, WORD ATextLen, TModule* AModule = nullptr);

    // The order of [intl] iDate with four-digit years; the calendar gets
    // the host's names once.
    void SetupWindow() override;
    int16_t SetFromKJDateTimeInfo(const TDateTimeInfo& Info);
    // 1 and the date (the rest cleared), or 0 and all of it cleared.
    int16_t GetKJDateTimeInfo(TDateTimeInfo& Info);
    void SetToCurrentDate();
    int16_t PopupCalendar();

    void WMChar(TMessage& Msg);
    void WMGetDlgCode(TMessage& Msg);

    UINT OwnerMsg;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TEditDate);
};

class TEditTime : public TTBTime {
public:
    TEditTime(TWindowsObject* AParent, int16_t ResourceId, UINT AOwnerMsg, WORD ATextLen,
              TModule* AModule = nullptr);
    TEditTime(TWindowsObject* AParent, int16_t AnId, int16_t X, int16_t Y, int16_t W, int16_t H,
              UINT AOwnerMsg, WORD ATextLen, TModule* AModule = nullptr);

    // A 24-hour clock when [intl] iTime is set.
    void SetupWindow() override;
    int16_t SetFromKJDateTimeInfo(const TDateTimeInfo& Info);
    // 1 and the time, or 0 and the time zeroed; the date stays.
    int16_t GetKJDateTimeInfo(TDateTimeInfo& Info);
    void SetToCurrentTime();

    void WMChar(TMessage& Msg);
    void WMGetDlgCode(TMessage& Msg);

    UINT OwnerMsg;

    SMARTHEAP_CLASS_NEW

    DECLARE_RESPONSE_TABLE(TEditTime);
};
