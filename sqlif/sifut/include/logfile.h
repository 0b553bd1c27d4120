// The trace log: one text file of trace lines for the whole system, set up
// from tabulon.ini in the Windows directory:
//
//     [Tabulon]
//     TraceFileName=C:\TABULON\TRACE.LOG   ; empty or missing: no log
//     TraceLevel=2                         ; lines up to this level; 99: off
//
// Each line is "<indentation><text>", the indentation being one blank per
// level from 1 to 79.  Every open truncates the file, and every line closes
// the file and opens it again for appending, so that each line is on the
// disk before the next call.
#pragma once

#include <windows.h>

#include <cstdio>

#include <libpool.h>
#include <umberobj.h>

#define LOG_LEVEL_OFF 99

class TLogFile : public TUmberObject {
public:
    // Reads the settings and opens the file when tracing is on; status 1
    // when the name cannot be stored or the file cannot be opened.
    TLogFile(int16_t FAR& status);
    ~TLogFile() override;
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    int16_t OpenLogFile();
    int16_t CloseLogFile();

    BOOL IsActive() const { return bActive; }
    int16_t IsActive(BOOL FAR& active);
    int16_t IsActive(BOOL FAR& active, int16_t FAR& level);
    int16_t IsActive(BOOL FAR* pActive, int16_t FAR* pLevel);

    // Switches tracing on; a level of -1 keeps the level, a name starts a
    // new file.  1 when there is no file to trace to, or it cannot be opened.
    int16_t Activate(int16_t level, LPCSTR lpszFileName);
    int16_t DeActivate();
    int16_t ChangeLoggingLevel(int16_t level);
    int16_t ChangeLoggingLevel(int16_t level, int16_t FAR& newLevel);

    // One line at a level; 0, or 1 when the file could not be reopened.
    int16_t LogString(LPCSTR lpszText, int16_t level);
    int16_t Flush();

    // The single log, created on the first call (its status is the result).
    static int16_t GetLogFile(TLogFile FAR* FAR* ppLog);
    static int16_t TermLogFile();

    SMARTHEAP_CLASS_NEW

    LPSTR lpszFileName; // null when there is no log file
    BOOL bActive;
    int16_t nLevel;
    FILE* fpLog; // null while no file is open

private:
    FILE* Open(const char* mode);
};

extern "C" {
int16_t FAR PASCAL _GetLogFileC(TLogFile FAR* FAR* ppLog);
int16_t FAR PASCAL _LogString(TLogFile FAR* pLog, LPCSTR lpszText, int16_t level);
int16_t FAR PASCAL _IsActive(TLogFile FAR* pLog, BOOL FAR* pActive, int16_t FAR* pLevel);
}
