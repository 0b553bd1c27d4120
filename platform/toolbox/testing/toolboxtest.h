/* The toolbox kit stand-in's test interface.  Reset empties it (the kit is
 * then unloaded and its classes gone). */
#pragma once

#include <string>

namespace toolboxtest {

/* Calls of TOOLBOXLOADDLLS and TOOLBOXFREEDLLS since Reset, and the kit's
 * own use count. */
int LoadCalls();
int FreeCalls();
int UseCount();
/* The current directory (host path) at the last load. */
const std::string& LoadDirectory();
/* The next TOOLBOXLOADDLLS fails. */
void FailNextLoad();
/* The names CALSETNAMES was given last, and how often it was called. */
const std::string& CalendarDays();
const std::string& CalendarMonths();
int CalendarNameCalls();
/* The next POPUPCALENDAR picks this date (as the user would); with nothing
 * chosen it is cancelled and answers 0. */
void ChooseInCalendar(int day, int month, int year);

} // namespace toolboxtest
