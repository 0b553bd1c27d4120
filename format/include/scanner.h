// The format-string scanner: a longest-match engine over the format
// language's rules, and TScanner, which feeds it from a copy of a text.
#pragma once

#include <windows.h>

#include <string>

// The scanning engine. It reads characters through yygetc, takes the longest
// text that a rule matches (the lower rule number on equal lengths) and
// answers that rule's number from yylex; characters that match no rule go to
// output and are skipped.
class TScanBase {
public:
    enum { YYLMAX = 100 }; // longest token

    TScanBase();
    int yylex();

    char yytext[YYLMAX + 1];
    int16_t yyleng;

protected:
    // The next character (0 to 255), or -1 at the end of the input.
    virtual int yygetc() = 0;
    virtual int yywrap() { return 1; }
    virtual void yyerror(const char*) {}
    virtual void output(int) {}
    virtual void YY_FATAL(const char*) {}
    virtual void ECHO() {}

public:
    virtual ~TScanBase();

protected:
    // Forgets what was read ahead, for a new input.
    void yyreset();

private:
    int Peek(size_t i);
    int Match(int16_t& type);

    std::string ahead; // characters read but not yet taken
    size_t aheadPos;
    bool inputEnded;
    bool failed; // a token ran past YYLMAX: the scan is over
};

class TScanner : public TScanBase {
public:
    TScanner();
    explicit TScanner(LPCSTR lpszText);
    ~TScanner() override;

    void SetInputBuffer(LPCSTR lpszText);

protected:
    int yygetc() override;

private:
    char* pszInput;
    size_t nPos;
};
