#pragma once
// Start-up timing for measurements: with TAVLEN_STARTUP_TIMING set in the environment, each mark
// prints its phase and the milliseconds since the process started to standard error, and the
// program ends once its main window has first been painted and its start sequence (which opens
// the files named on the command line) has run. Without the variable every call
// costs one flag test.
#include <QString>

namespace startuptiming {

// True when TAVLEN_STARTUP_TIMING is set (read once).
bool Enabled();
// Starts the clock of the marks; the entry point calls it first thing.
void Start();
// Prints "tavlen-startup: <phase> <ms since main> ms" when enabled.
void Mark(const char *phase);
// The main window's start sequence (settings, the documents of the command line, scripts) ran to
// its end; with timing on the program ends once this and the first paint happened.
void SetStartSequenceDone();
bool StartSequenceDone();
// Milliseconds since Start().
double ElapsedMs();
// Milliseconds since the kernel started the process (in clock ticks, so about 10 ms coarse), or
// -1 when the process table cannot be read.
double MsSinceProcessStart();

} // namespace startuptiming
