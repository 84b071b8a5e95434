#pragma once
// Splits VBScript source into tokens: words (keywords are words with a keyword code), numbers,
// strings, date literals, operators and statement ends (new line or ':'). Line continuations
// (" _" at the end of a line) and comments (' and Rem) disappear here. Positions count from 0.
#include "scripting/vbscript/uVbValue.h"

#include <QString>
#include <vector>

enum class TVbTok : uint8_t { Word, Number, String, Date, Op, EndStmt, Eof };

enum class TVbKw : uint8_t {
    None, And, ByRef, ByVal, Call, Case, Class, Const, Default, Dim, Do, Each, Else, ElseIf, Empty, End, Eqv,
    Erase, Error, Exit, Explicit, False, For, Function, Get, GoTo, If, Imp, In, Is, Let, Loop, Me, Mod, New,
    Next, Not, Nothing, Null, On, Option, Or, Preserve, Private, Property, Public, ReDim, Resume, Select,
    Set, Step, Sub, Then, To, True, Until, Wend, While, With, Xor
};

struct TVbToken {
    TVbTok kind = TVbTok::Eof;
    TVbKw kw = TVbKw::None;
    QString text;  // the word as written, the operator, the string's value
    QString key;   // lower-case word
    TVbValue value; // number or date
    int line = 0;
    int col = 0;
    bool spaceBefore = false; // white space precedes the token (tells "a .b" from "a.b")
};

// Tokenises the whole text; throws EVbError (Compile) with the position of a bad character,
// an unterminated string or an invalid number.
std::vector<TVbToken> VbTokenize(const QString &text);
