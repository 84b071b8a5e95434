#pragma once
// The VBScript variant: Empty, Null, the numeric subtypes, dates (days since 1899-12-30), strings,
// objects (Nothing is an object value without an object) and arrays. The interpreter works on
// these values directly; QVariant appears only where a value crosses to a host object.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class TVbObject;
struct TVbArray;
class TVbInterpreter;

enum class TVbType : uint8_t { Empty, Null, Integer, Long, Single, Double, Currency, Date, String, Object, Boolean, Byte, Array };

struct TVbValue {
    TVbType type = TVbType::Empty;
    union {
        int32_t i;
        double d;
        bool b;
    };
    QString s;
    std::shared_ptr<TVbObject> obj;
    std::shared_ptr<TVbArray> arr;

    TVbValue() : i(0) {}
    static TVbValue Null()
    {
        TVbValue v;
        v.type = TVbType::Null;
        return v;
    }
    static TVbValue Int(int32_t x) // an Integer when it fits in 16 bits, else a Long
    {
        TVbValue v;
        v.type = (x >= -32768 && x <= 32767) ? TVbType::Integer : TVbType::Long;
        v.i = x;
        return v;
    }
    static TVbValue Integer(int32_t x)
    {
        TVbValue v;
        v.type = TVbType::Integer;
        v.i = x;
        return v;
    }
    static TVbValue Long(int32_t x)
    {
        TVbValue v;
        v.type = TVbType::Long;
        v.i = x;
        return v;
    }
    static TVbValue Byte(int32_t x)
    {
        TVbValue v;
        v.type = TVbType::Byte;
        v.i = x;
        return v;
    }
    static TVbValue Double(double x)
    {
        TVbValue v;
        v.type = TVbType::Double;
        v.d = x;
        return v;
    }
    static TVbValue Single(double x)
    {
        TVbValue v;
        v.type = TVbType::Single;
        v.d = double(float(x));
        return v;
    }
    static TVbValue Currency(double x);
    static TVbValue Date(double x)
    {
        TVbValue v;
        v.type = TVbType::Date;
        v.d = x;
        return v;
    }
    static TVbValue Bool(bool x)
    {
        TVbValue v;
        v.type = TVbType::Boolean;
        v.b = x;
        return v;
    }
    static TVbValue Str(const QString &x)
    {
        TVbValue v;
        v.type = TVbType::String;
        v.s = x;
        return v;
    }
    static TVbValue Obj(std::shared_ptr<TVbObject> o)
    {
        TVbValue v;
        v.type = TVbType::Object;
        v.obj = std::move(o);
        return v;
    }
    static TVbValue Nothing()
    {
        TVbValue v;
        v.type = TVbType::Object;
        return v;
    }
    static TVbValue Arr(std::shared_ptr<TVbArray> a)
    {
        TVbValue v;
        v.type = TVbType::Array;
        v.arr = std::move(a);
        return v;
    }

    bool IsEmpty() const { return type == TVbType::Empty; }
    bool IsNull() const { return type == TVbType::Null; }
    bool IsObject() const { return type == TVbType::Object; }
    bool IsArray() const { return type == TVbType::Array; }
    bool IsString() const { return type == TVbType::String; }
    bool IsIntegral() const
    {
        return type == TVbType::Integer || type == TVbType::Long || type == TVbType::Byte || type == TVbType::Boolean;
    }
    // Numbers, Booleans and dates: what arithmetic takes without parsing text.
    bool IsNumericType() const
    {
        switch (type) {
        case TVbType::Integer: case TVbType::Long: case TVbType::Single: case TVbType::Double:
        case TVbType::Currency: case TVbType::Date: case TVbType::Boolean: case TVbType::Byte:
            return true;
        default:
            return false;
        }
    }
};

// Arrays are values: assigning one copies it (see CopyForAssign). Storage is column-major (the
// first index varies fastest), so ReDim Preserve of the last dimension keeps the elements.
// The largest array a script may create (about half a gigabyte of elements): beyond it "Out of
// memory" rather than a process the system has to kill.
constexpr size_t kVbMaxArrayElements = 8000000;

// The longest string a script may build (in characters): beyond it "Out of string space".
constexpr qsizetype kVbMaxString = qsizetype(1) << 28;
// Raises "Out of stack space" (28) when the calling thread's stack is nearly used up, so that
// deeply nested scripts end with a script error instead of overflowing the stack.
void VbCheckStack();

inline void VbCheckLength(qsizetype length);

struct TVbArray {
    std::vector<int> upper; // upper bound of each dimension; lower bounds are 0
    std::vector<TVbValue> data;
    bool fixed = false; // declared with Dim a(n): cannot be ReDim'd
    int locks = 0;      // held by For Each
    size_t Count() const { return data.size(); }
};

// A script-visible object: script class instances, the built-in objects and host objects.
enum class TVbCall : uint8_t { Get, Let, Set };

struct TVbArg {
    TVbValue *ref = nullptr; // the caller's variable (ByRef) or Tmp
    TVbValue tmp;
    bool missing = false;            // an omitted optional argument
    std::shared_ptr<TVbArray> keep;  // holds the array an element reference points into
};
using TVbArgs = std::vector<TVbArg>;

class TVbObject : public std::enable_shared_from_this<TVbObject> {
public:
    virtual ~TVbObject() = default;
    virtual QString TypeName() const = 0;
    // Reads a property or calls a method (Get), or assigns one (Let/Set, the value last in Args).
    // An empty name is the default member. Throws EVbError.
    // Key is the lower-case name.
    virtual TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) = 0;
    // The elements For Each visits; false when the object is not a collection.
    virtual bool Enumerate(std::vector<TVbValue> &) { return false; }
    // What Is compares: the host wrapper answers with the host object.
    virtual const void *Identity() const { return this; }
    // Whether the object stands for a value of its own where one is needed (a Folder for its
    // path): the default member read without arguments.
    virtual bool HasDefaultValue() const { return false; }
};

// A run-time or compilation error of the script.
struct EVbError {
    int Number = 0;
    QString Description;
    QString Source;
    int Line = -1;
    int Column = -1;
    bool Compile = false;
    bool Fatal = false; // interruption: On Error Resume Next does not swallow it
    QString Name;       // the name the description ends with (": 'Name'"), if any
};

// The VBScript error number of an HRESULT (&h800A0000 + n is n; the common system codes have
// their VBScript counterparts); other numbers are returned unchanged.
int VbErrorFromHResult(int number);

// The standard text of an error number ("Type mismatch"...), empty when unknown.
QString VbErrorText(int number);
// Throws the run-time error Number with its standard text, followed by ": 'Name'" when given.
[[noreturn]] void VbThrow(int number, const QString &name = QString());
[[noreturn]] void VbThrowText(int number, const QString &description);

inline void VbCheckLength(qsizetype length)
{
    if (length > kVbMaxString) VbThrow(14);
}

namespace vbv {
// Conversions with VBScript's rules; they throw EVbError (13 Type mismatch, 94 Invalid use of
// Null, 6 Overflow).
bool ParseNumber(const QString &text, double &out); // VBScript's numeric text (spaces, sign, &H, &O, exponent)
double ToDouble(const TVbValue &v);
int32_t ToLong(const TVbValue &v);    // banker's rounding, Overflow outside 32 bits
int32_t ToInteger(const TVbValue &v); // banker's rounding, Overflow outside 16 bits
bool ToBool(const TVbValue &v);
QString ToString(const TVbValue &v);
double ToDate(const TVbValue &v);
// Makes a number of a string (Double) or returns the numeric value itself; Empty is Integer 0.
TVbValue ToNumeric(const TVbValue &v);

QString FormatDouble(double d, bool single = false);
// Dates: days since 1899-12-30, negative days counting the time forward from midnight.
QString FormatDate(double date);
bool ParseDate(const QString &text, double &out);
double MakeDate(int year, int month, int day); // overflowing months and days roll over
void SplitDate(double date, int &year, int &month, int &day);
void SplitTime(double date, int &hour, int &minute, int &second);
double TimeOf(double date); // fraction of the day, 0..1
int DayNumber(double date); // whole days (the date part)
double JoinDate(int days, double time);

// Operators.
TVbValue Add(const TVbValue &a, const TVbValue &b);
TVbValue Sub(const TVbValue &a, const TVbValue &b);
TVbValue Mul(const TVbValue &a, const TVbValue &b);
TVbValue Div(const TVbValue &a, const TVbValue &b);
TVbValue IntDiv(const TVbValue &a, const TVbValue &b);
TVbValue Mod(const TVbValue &a, const TVbValue &b);
TVbValue Pow(const TVbValue &a, const TVbValue &b);
TVbValue Neg(const TVbValue &a);
TVbValue Concat(const TVbValue &a, const TVbValue &b);
TVbValue Not(const TVbValue &a);
enum class TLogic { And, Or, Xor, Eqv, Imp };
TVbValue Logic(TLogic op, const TVbValue &a, const TVbValue &b);
// -1, 0, 1, or 2 when either side is Null. The literal flags carry VBScript's rule for a number
// compared with a string: a literal decides the comparison's type, otherwise numbers sort first.
int Compare(const TVbValue &a, const TVbValue &b, bool aLiteral = false, bool bLiteral = false, bool text = false);
bool StrictEqual(const TVbValue &a, const TVbValue &b); // Select Case and Dictionary keys

// Copies an array value (arrays are assigned by value); other values are returned as they are.
TVbValue CopyForAssign(const TVbValue &v);

// VBScript's type names and numbers (TypeName, VarType).
QString TypeName(const TVbValue &v);
int VarType(const TVbValue &v);

// Host values (QVariant by the scripting conventions) and back.
QVariant ToVariant(const TVbValue &v);
TVbValue FromVariant(const QVariant &v);

// Banker's rounding to an integer value.
double RoundHalfEven(double d);
} // namespace vbv
