// The calendar popup: the names it shows, and the date the user picks.
#include <toolbox.h>
#include <toolboxtest.h>
#include <windows.h>

#include <string>

#include "../../win16/kernel/state.h"

namespace {

// Gives a date field the day chosen beforehand through ChooseInCalendar, and records the names the
// calendar was given. One Calendar object holds all of this, and Forget puts it back to its
// initial state. A choice serves one popup: POPUPCALENDAR uses it up and passes it to DATESETDMY.
struct Calendar {
    std::string days, months;
    int nameCalls = 0;
    bool chosen = false;
    TBDATE pick = {};
};

Calendar& TheCalendar() {
    static Calendar calendar;
    return calendar;
}

void Forget() { TheCalendar() = Calendar{}; }

win16::detail::ResetHook resetCalendar(Forget);

} // namespace

extern "C" int16_t FAR PASCAL CALSETNAMES(LPCSTR days, LPCSTR months) {
    Calendar& c = TheCalendar();
    c.days = days ? days : "";
    c.months = months ? months : "";
    ++c.nameCalls;
    return 1;
}

extern "C" int16_t FAR PASCAL POPUPCALENDAR(HWND hwnd) {
    Calendar& c = TheCalendar();
    // A bad window handle leaves the choice waiting for the next call.
    if (!IsWindow(hwnd) || !c.chosen) return 0;
    // Cleared before the date is checked, so a choice that DATESETDMY refuses, such as 31
    // February, is spent too.
    c.chosen = false;
    return DATESETDMY(hwnd, &c.pick);
}

namespace toolboxtest {

const std::string& CalendarDays() { return TheCalendar().days; }
const std::string& CalendarMonths() { return TheCalendar().months; }
int CalendarNameCalls() { return TheCalendar().nameCalls; }
void ChooseInCalendar(int day, int month, int year) {
    TheCalendar().chosen = true;
    TheCalendar().pick = TBDATE{int16_t(day), int16_t(month), int16_t(year)};
}

} // namespace toolboxtest
