#pragma once
// Source-level repairs applied to JScript text before Qt's engine compiles it, for what the
// Windows script hosts run and Qt's engine gets wrong.
#include <QString>

// Qt's engine sends an unlabelled `break` inside a labelled statement that is not a loop
// (`lbl: break;`, `lbl: { ... break; }`) to the end of that statement instead of out of the
// enclosing loop or switch, so `while (true) { lbl: break; }` never ends. Such breaks are given
// the label of their loop or switch (which gets one when it has none). Everything else, the line
// breaks included, is left as it stands.
QString RepairLabelledBreaks(const QString &source);

// Legacy octal number literals (010 is 8) and decimal ones with a leading zero (08), which
// Qt's engine refuses, become plain decimal ones.
QString RepairLegacyOctal(const QString &source);

// Conditional compilation (/*@cc_on ... @*/, @if / @elif / @else / @end, @set and the
// predefined @_jscript... variables) is resolved in the text: the markers go, the branches not
// taken become blanks, line breaks stay.
QString RepairConditionalCompilation(const QString &source);

// Text given to a direct `eval(...)` passes through `repair` (a global function of the host that
// applies the repairs above) before it is evaluated: `eval(x)` becomes `eval(repair(x))`, which
// stays a direct eval and so keeps the caller's variables in reach.
QString RepairEvalCalls(const QString &source, const QString &repair);
