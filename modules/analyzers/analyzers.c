/* Tavlen's analyzer modules: each finds the first error (not a warning or a note) in the log of
 * one family of tools. The same source builds every module; TAVLEN_ANALYZER names the family.
 * Positions are 1-based; a tool that gives no column gets column 1. */
#define _GNU_SOURCE
#include "tools/sdk/TavlenLogAnalyzer.h"

#include <regex.h>
#include <stdlib.h>
#include <string.h>

#define ANALYZER_GNU 1        /* gcc, g++, clang, gfortran, GNU as */
#define ANALYZER_FPC 2        /* Free Pascal */
#define ANALYZER_JAVAC 3
#define ANALYZER_PYTHON 4     /* traceback: its last File "...", line N */
#define ANALYZER_PERL 5
#define ANALYZER_PHP 6
#define ANALYZER_XMLLINT 7
#define ANALYZER_BASH 8       /* bash -n, sh */
#define ANALYZER_SCRIPT 9     /* node and tavlen-script */

#ifndef TAVLEN_ANALYZER
#error "TAVLEN_ANALYZER names the family of tools"
#endif

typedef struct TLine {
    const char *Text; /* not terminated */
    size_t Length;
} TLine;

typedef struct TLines {
    TLine *Items;
    size_t Count;
} TLines;

static TLines splitLines(const char *log)
{
    TLines lines = {0, 0};
    size_t cap = 0;
    const char *p = log;
    while (*p) {
        const char *end = strchr(p, '\n');
        size_t len = end ? (size_t)(end - p) : strlen(p);
        size_t shown = len;
        if (shown > 0 && p[shown - 1] == '\r') --shown;
        if (lines.Count == cap) {
            cap = cap ? cap * 2 : 256;
            TLine *grown = (TLine *)realloc(lines.Items, cap * sizeof(TLine));
            if (!grown) break;
            lines.Items = grown;
        }
        lines.Items[lines.Count].Text = p;
        lines.Items[lines.Count].Length = shown;
        ++lines.Count;
        if (!end) break;
        p = end + 1;
    }
    return lines;
}

/* A line as a terminated string, in a buffer that grows. */
static const char *lineText(const TLine *line, char **buffer, size_t *size)
{
    if (*size < line->Length + 1) {
        char *grown = (char *)realloc(*buffer, line->Length + 1);
        if (!grown) return "";
        *buffer = grown;
        *size = line->Length + 1;
    }
    memcpy(*buffer, line->Text, line->Length);
    (*buffer)[line->Length] = 0;
    return *buffer;
}

static int group(const char *text, const regmatch_t *m)
{
    if (m->rm_so < 0) return -1;
    return atoi(text + m->rm_so);
}

/* The column of the caret '^' in a line (1-based), -1 without one. */
static int caretColumn(const TLines *lines, size_t index)
{
    if (index >= lines->Count) return -1;
    const TLine *l = &lines->Items[index];
    size_t i = 0;
    while (i < l->Length && (l->Text[i] == ' ' || l->Text[i] == '\t')) ++i;
    if (i < l->Length && l->Text[i] == '^') return (int)i + 1;
    return -1;
}

typedef struct TResult {
    int32_t X, Y, LogX, LogY;
    int Found;
} TResult;

static void found(TResult *r, int x, int y, size_t logLine)
{
    r->X = x > 0 ? x : 1;
    r->Y = y;
    r->LogX = 1;
    r->LogY = (int32_t)logLine + 1;
    r->Found = 1;
}

/* Searches the lines with one pattern whose groups 1 and 2 are line and column (column optional).
 * Last: keep the last match instead of the first. */
__attribute__((unused)) static void searchPattern(const TLines *lines, const char *pattern, int lineGroup, int columnGroup, int last,
                          int caretBelow, TResult *r)
{
    regex_t re;
    if (regcomp(&re, pattern, REG_EXTENDED) != 0) return;
    char *buffer = NULL;
    size_t size = 0;
    regmatch_t m[6];
    for (size_t i = 0; i < lines->Count; ++i) {
        /* A cheap test first: every pattern needs a digit in the line. */
        const TLine *l = &lines->Items[i];
        if (l->Length == 0 || (!memchr(l->Text, ':', l->Length) && !memchr(l->Text, '(', l->Length) &&
                                   !memchr(l->Text, ' ', l->Length)))
            continue;
        const char *text = lineText(l, &buffer, &size);
        if (regexec(&re, text, 6, m, 0) != 0) continue;
        int y = group(text, &m[lineGroup]);
        int x = columnGroup > 0 ? group(text, &m[columnGroup]) : -1;
        if (caretBelow > 0 && x < 0) x = caretColumn(lines, i + (size_t)caretBelow);
        found(r, x, y, i);
        if (!last) break;
    }
    free(buffer);
    regfree(&re);
}

#if TAVLEN_ANALYZER == ANALYZER_GNU
/* gcc/clang "file:L:C: error:", GNU as "file:L: Error:", and gfortran's header "file:L:C:" whose
 * kind ("Error:", "Warning:") follows a few lines below. */
static void analyse(const TLines *lines, TResult *r)
{
    regex_t direct, header;
    regcomp(&direct, "^([^:]*(:[^0-9][^:]*)*):([0-9]+):(([0-9]+):)? *(fatal error|error|Error|Fatal Error):", REG_EXTENDED);
    regcomp(&header, "^([^:]*(:[^0-9][^:]*)*):([0-9]+):([0-9]+):$", REG_EXTENDED);
    char *buffer = NULL;
    size_t size = 0;
    regmatch_t m[7];
    int pendingY = -1, pendingX = -1;
    size_t pendingLine = 0;
    for (size_t i = 0; i < lines->Count && !r->Found; ++i) {
        const TLine *l = &lines->Items[i];
        if (l->Length == 0 || !memchr(l->Text, ':', l->Length)) continue;
        /* Most lines of a long log are warnings and notes: only a line that can be an error, or
         * a gfortran header (ending with ':'), or its kind line, goes through the expressions. */
        const int maybeError = memmem(l->Text, l->Length, "rror", 4) != NULL;
        const int endsWithColon = l->Text[l->Length - 1] == ':';
        if (!maybeError && !endsWithColon && pendingY < 0) continue;
        const char *text = lineText(l, &buffer, &size);
        if (maybeError && regexec(&direct, text, 7, m, 0) == 0) {
            found(r, group(text, &m[5]), group(text, &m[3]), i);
        } else if (endsWithColon && regexec(&header, text, 7, m, 0) == 0) {
            pendingY = group(text, &m[3]);
            pendingX = group(text, &m[4]);
            pendingLine = i;
        } else if (pendingY > 0 && (strncmp(text, "Error:", 6) == 0 || strncmp(text, "Fatal Error:", 12) == 0)) {
            found(r, pendingX, pendingY, pendingLine);
        } else if (strncmp(text, "Warning:", 8) == 0) {
            pendingY = -1;
        }
    }
    free(buffer);
    regfree(&direct);
    regfree(&header);
}
#elif TAVLEN_ANALYZER == ANALYZER_FPC
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^(.+)\\(([0-9]+)(,([0-9]+))?\\) (Error|Fatal):", 2, 4, 0, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_JAVAC
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^(.+):([0-9]+): error:", 2, 0, 0, 2, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_PYTHON
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^ *File \"(.+)\", line ([0-9]+)", 2, 0, 1, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_PERL
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, " at (.+) line ([0-9]+)[.,]", 2, 0, 0, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_PHP
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "(Parse|Fatal|Compile) error: .* in (.+) on line ([0-9]+)", 3, 0, 0, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_XMLLINT
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^(.+):([0-9]+): (parser|validity|namespace) error", 2, 0, 0, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_BASH
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^(.+): line ([0-9]+): ", 2, 0, 0, 0, r);
}
#elif TAVLEN_ANALYZER == ANALYZER_SCRIPT
/* node: "file:L" over the source line and a caret, or the first stack frame "(file:L:C)";
 * tavlen-script: "Line: L" and "Column C" lines. */
static void analyse(const TLines *lines, TResult *r)
{
    searchPattern(lines, "^(/.+|[A-Za-z]:.+|[^ ].*\\.[a-zA-Z]+):([0-9]+)$", 2, 0, 0, 2, r);
    if (r->Found) return;
    searchPattern(lines, "^ +at .*[( ](.+):([0-9]+):([0-9]+)\\)?$", 2, 3, 0, 0, r);
    if (r->Found) return;
    TResult line = {-1, -1, -1, -1, 0}, column = {-1, -1, -1, -1, 0};
    searchPattern(lines, "^Line: ([0-9]+)$", 1, 0, 0, 0, &line);
    searchPattern(lines, "^Column:? ([0-9]+)", 1, 0, 0, 0, &column);
    if (line.Found) {
        found(r, column.Found ? column.Y : 1, line.Y, (size_t)line.LogY - 1);
    }
}
#else
#error "unknown family of tools"
#endif

__attribute__((visibility("default"))) void GetCapability(TCapabilityRecord *capability)
{
    capability->Version = TAVLEN_ANALYZER_VERSION;
    capability->TextMode = 1;
}

__attribute__((visibility("default"))) int32_t GetXYOfFirstError(const char *log, int32_t *x, int32_t *y,
                                                                  int32_t *logX, int32_t *logY)
{
    if (!log) return 1;
    TLines lines = splitLines(log);
    TResult r = {-1, -1, -1, -1, 0};
    analyse(&lines, &r);
    free(lines.Items);
    if (!r.Found) return 1;
    *x = r.X;
    *y = r.Y;
    *logX = r.LogX;
    *logY = r.LogY;
    return 0;
}
