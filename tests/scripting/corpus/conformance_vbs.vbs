' Language checks as the Windows script host's VBScript answers them. Each check prints nothing
' when it holds and a FAIL line when it does not; the last line counts them.
Dim passed, total, last
passed = 0 : total = 0 : last = "(start)"
' A check whose arguments raised an error never runs: the next one reports it.
On Error Resume Next
Sub Check(name, actual, expected)
  If Err.Number <> 0 Then WScript.Echo "FAIL after " & last & ": error " & Err.Number : Err.Clear
  last = name
  total = total + 1
  ' Numbers compare by value; the type counts where the check names it.
  If IsNumeric(expected) And Not IsEmpty(actual) And VarType(expected) <> vbString And VarType(expected) <> vbBoolean Then
    If IsNumeric(actual) And VarType(actual) <> vbString And VarType(actual) <> vbBoolean Then
      If actual = expected Then passed = passed + 1 : Exit Sub
    End If
  ElseIf TypeName(actual) = TypeName(expected) Then
    If CStr(actual) = CStr(expected) Then passed = passed + 1 : Exit Sub
  End If
  WScript.Echo "FAIL " & name & ": " & TypeName(actual) & " " & CStr(actual)
End Sub
' The error number a statement raises (0 for none).
' What a piece of script leaves in r, or "!" and the error number.
Dim r
Function Run(code)
  On Error Resume Next
  r = Empty
  ExecuteGlobal code
  If Err.Number <> 0 Then Run = "!" & Err.Number Else Run = r
  Err.Clear
End Function
Function ErrOf(code)
  On Error Resume Next
  Execute code
  ErrOf = Err.Number
  Err.Clear
End Function

' types and conversions
Check "CInt round half even", CInt(2.5), 2
Check "CInt 3.5", CInt(3.5), 4
Check "CLng string", CLng("12"), CLng(12)
Check "CBool string", CBool("True"), True
Check "CBool #TRUE#", CBool("#TRUE#"), True
Check "CInt TRUE string", ErrOf("x = CInt(""TRUE"")"), 13
Check "CDbl TRUE string", ErrOf("x = CDbl(""TRUE"")"), 13
Check "CSng precision", CSng(1.1) = 1.1, False
Check "CSng type", TypeName(CSng(1.1)), "Single"
Check "Round(True) type", TypeName(Round(True)), "Integer"
Check "Hex literal type", TypeName(&h10&), "Integer"
Check "Hex long literal", TypeName(&hFFFF&) & &hFFFF&, "Long65535"
Check "-3^2", -3^2, 9
Check "2^-1", 2^-1, 0.5
Check "Hex short literal", TypeName(&h10), "Integer"
Check "><", Run("r = (1 >< 2)"), True
Check "CStr Null", ErrOf("x = CStr(Null)"), 94
Check "Empty + 1", Empty + 1, 1
Check "string + number", "3" + 4, 7
Check "string & number", "3" & 4, "34"
Check "IsNumeric", IsNumeric("1e3"), True
Check "Int negative", Int(-2.5), -3
Check "Fix negative", Fix(-2.5), -2
Check "Mod", 7 Mod 3, 1
Check "integer div", 7 \ 2, 3
Check "VarType", VarType("a"), 8
Check "TypeName Nothing", TypeName(Nothing), "Nothing"
Check "CByte overflow", ErrOf("x = CByte(300)"), 6
' strings
Check "Mid", Mid("abcdef", 2, 3), "bcd"
Check "Mid Null length", ErrOf("x = Mid(""test"", 0, Null)"), 94
Check "Mid bad start", ErrOf("x = Mid(""test"", 0, 1)"), 5
Check "Mid statement", Run("Dim mt : mt = ""abcdef"" : Mid(mt, 2, 2) = ""XYZ"" : r = mt"), "aXYdef"
Check "Mid statement to the end", Run("Dim mu : mu = ""abc"" : Mid(mu, 2) = ""XYZ"" : r = mu"), "aXY"
Check "FormatCurrency Null", ErrOf("x = FormatCurrency(Null)"), 13
Check "FormatPercent Null", ErrOf("x = FormatPercent(Null)"), 13
Check "Right Null length", ErrOf("x = Right(""ab"", Null)"), 94
Check "MonthName Null", ErrOf("x = MonthName(Null)"), 94
Check "Weekday Null first day", ErrOf("x = Weekday(Date, Null)"), 94
Check "DateAdd Null number", ErrOf("x = DateAdd(""d"", Null, Date)"), 94
Check "InStr", InStr(1, "abcabc", "c"), 3
Check "InStrRev", InStrRev("abcabc", "c"), 6
Check "Replace with count", Replace("aaaa", "a", "b", 1, 2), "bbaa"
Check "Replace text compare", Replace("AbA", "a", "x", 1, -1, vbTextCompare), "xbx"
Check "Split", Join(Split("a,b,,c", ","), "|"), "a|b||c"
Check "StrReverse", StrReverse("abc"), "cba"
Check "LCase/UCase", LCase("AbC") & UCase("aBc"), "abcABC"
Check "Trim", "[" & Trim("  a  ") & "]", "[a]"
Check "String()", String(3, "xy"), "xxx"
Check "Space", Len(Space(4)), 4
Check "StrComp", StrComp("a", "B", vbTextCompare), -1
Check "Asc/Chr", Chr(Asc("A") + 1), "B"
Check "Left/Right", Left("abc", 2) & Right("abc", 2), "abbc"
Check "FormatNumber", FormatNumber(1234.567, 2), "1,234.57"
Check "LenB", LenB("abc"), 6
Check "MidB", MidB("abcd", 3, 4), "bc"
Check "LeftB/RightB", LeftB("abcd", 2) & RightB("abcd", 2), "ad"
Check "AscB", AscB("A"), 65
Check "AscB type", TypeName(AscB("A")), "Byte"
Check "ChrB", ChrB(66), "B"
Check "GetLocale", GetLocale(), 1033
Check "SetLocale returns the previous one", SetLocale(1031) & GetLocale() & SetLocale(1033), "103310311031"
Check "Escape", Escape("a b&c"), "a%20b%26c"
Check "Unescape", Unescape("a%20b%u0041"), "a bA"
' dates
Check "DateSerial", DateSerial(2020, 2, 30), #3/1/2020#
Check "Year/Month/Day", Year(#2/29/2024#) & Month(#2/29/2024#) & Day(#2/29/2024#), "2024229"
Check "DateAdd month end", DateAdd("m", 1, #1/31/2023#), #2/28/2023#
Check "DateDiff days", DateDiff("d", #1/1/2023#, #3/1/2023#), 59
Check "Weekday", Weekday(#1/1/2023#), 1
Check "DateValue huge", ErrOf("x = DateValue(1e300)"), 6
Check "DateValue huge string", ErrOf("x = DateValue(""1e300"")"), 6
Check "CDate string", CDate("2023-05-06"), #5/6/2023#
Check "TimeSerial", TimeSerial(25, 0, 0), #12/31/1899 1:00:00 AM#
Check "MonthName", MonthName(2), "February"
' math
Check "Abs", Abs(-3), 3
Check "Sgn", Sgn(-0.5), -1
Check "Sqr", Sqr(16), 4
Check "Round banker", Round(2.5), 2
Check "Round digits", Round(1.2345, 2), 1.23
Check "Hex", Hex(255), "FF"
Check "Oct", Oct(8), "10"
Check "division by zero", ErrOf("x = 1 / 0"), 11
Check "overflow", ErrOf("x = CInt(40000)"), 6
' errors and On Error
Check "Err.Raise &h10000&", ErrOf("Err.Raise &h10000&"), 5
Check "HRESULT out of memory", ErrOf("Err.Raise &h8007000E&"), 7
Sub KeepSource
  On Error Resume Next
  Err.Raise 1000, "src", "desc"
  Err.Raise 1001
  Dim src, desc
  src = Err.Source : desc = Err.Description
  Err.Clear
  Check "Raise keeps source", src, "src"
  Check "Raise keeps description", desc, "desc"
  Err.Clear
End Sub
KeepSource
Sub HeaderError
  Dim r
  r = ""
  On Error Resume Next
  If 1 / 0 Then
    r = r & "if-body "
  End If
  Select Case 1 / 0
    Case 5: r = r & "case-body "
  End Select
  With CreateObject("No.Such")
    r = r & "with-body "
  End With
  Err.Clear
  Check "error in an If, Select or With header continues into the body", r, "if-body case-body with-body "
  r = ""
  For i = 1 To CInt("x")
    r = r & "for-body "
  Next
  Err.Clear
  Check "error in a For header continues into the body", r, "for-body "
  r = ""
  For Each i In 5
    r = r & "each-body "
  Next
  Do While 1 / 0
    r = r & "do-body "
  Loop
  Err.Clear
  Check "error in a For Each or Do While header continues into the body", r, "each-body do-body "
End Sub
HeaderError
Sub Description
  On Error Resume Next
  x = undefinedthing(1)
  Dim text
  text = Err.Description
  Err.Clear
  Check "description without name", text, "Type mismatch"
  Err.Clear
End Sub
Description
' control flow
Dim sel
Select Case 5
  Case "five": sel = "string"
  Case 5: sel = "number"
End Select
Check "Select Case numeric subject string case", sel, "number"
Dim w : w = 0
With Nothing
End With
Check "With Nothing empty body", w, 0
Check "one-line If with End If", Run("If True Then r = 1 Else r = 2 End If"), 1
Check "If Then colon", Run("If True Then :" & vbLf & "  r = 3" & vbLf & "End If"), 3
Check "Sub inside If", Run("If True Then" & vbLf & "Sub InIf : r = 4 : End Sub" & vbLf & "End If" & vbLf & "InIf"), 4
Check "Const in one-line If", Run("If True Then Const K = 5 : r = K"), 5
Check "y = (f)(x)", Run("Function G(a) : G = a + 1 : End Function : r = (G)(1)"), 2
Dim lp : lp = 0
Do While lp < 5 : lp = lp + 1 : Loop
Check "Do While", lp, 5
For lp = 10 To 1 Step -3 : Next
Check "For Step", lp, -2
' procedures, ByRef, classes
Sub Inc(ByRef n) : n = n + 1 : End Sub
Sub IncVal(ByVal n) : n = n + 1 : End Sub
Dim br : br = 1 : Inc br : IncVal br
Check "ByRef/ByVal", br, 2
Function Twice(x)
  Twice = x * 2
End Function
Check "End Function on the statement line", Run("Function T3(x)" & vbLf & "  T3 = x * 3 : End Function" & vbLf & "r = T3(2)"), 6
Class V
  Public Value
  Public Default Property Get Item
    Item = Value
  End Property
End Class
Dim dv : Set dv = New V : dv.Value = 5
Check "default property in +", dv + 1, 6
Check "default property in CInt", CInt(dv), 5
Check "default property in =", dv = 5, True
Check "default property in Hex", Hex(dv), "5"
Check "default property in IsNumeric", IsNumeric(dv), True
Check "default property of a new object in Hex", Hex(New V), "0"
Check "Err.Clear resets HelpFile and HelpContext", Run("On Error Resume Next : Err.Raise 5, ""s"", ""d"", ""help.chm"", 7 : r = Err.HelpFile & Err.HelpContext : Err.Clear : r = r & ""["" & Err.HelpFile & Err.HelpContext & ""]"""), "help.chm7[0]"
Check "ScriptEngine", ScriptEngine & ScriptEngineMajorVersion & "." & ScriptEngineMinorVersion, "VBScript5.8"
Class H
  Public D
  Private Sub Class_Initialize : Set D = CreateObject("Scripting.Dictionary") : End Sub
End Class
Dim hh : Set hh = New H
hh.D("k") = 7
Check "field default member assignment", hh.D("k"), 7
Dim dd : Set dd = CreateObject("Scripting.Dictionary")
dd.Add "a", CreateObject("Scripting.Dictionary")
dd("a")("b") = 3
Check "nested default member assignment", dd("a")("b"), 3
Check "Call (New C).M()", ErrOf("Class C1 : Sub M : End Sub : End Class : Call (New C1).M()"), 0
Check "call (((f))) (x)", Run("Sub S2(a) : r = a : End Sub : call (((S2))) (7)"), 7
Check "y = ((x))(0)", Run("Dim ax : ax = Array(4, 5) : r = ((ax))(1)"), 5
Check "GetRef", ErrOf("Set f = GetRef(""Twice"")"), 0
' arrays
Dim arr(2)
arr(0) = 1
Check "UBound", UBound(arr), 2
Check "ReDim fixed", ErrOf("Dim fa(2) : ReDim fa(3)"), 10
Dim dyn() : ReDim dyn(1) : dyn(1) = "x" : ReDim Preserve dyn(3)
Check "ReDim Preserve", dyn(1) & UBound(dyn), "x3"
Erase dyn
Check "Array()", Join(Array(1, "b", 3), "-"), "1-b-3"
Check "Filter", Join(Filter(Array("ab", "cd", "ae"), "a"), ","), "ab,ae"
Check "subscript", ErrOf("Dim sa(1) : x = sa(5)"), 9
' Dictionary and RegExp
Dim dic : Set dic = CreateObject("Scripting.Dictionary")
dic.Add "x", 1 : dic("y") = 2
Check "Dictionary Count", dic.Count, 2
Check "Dictionary Exists", dic.Exists("x"), True
Check "Dictionary Keys", Join(dic.Keys, ","), "x,y"
Check "Dictionary duplicate", ErrOf("Set d2 = CreateObject(""Scripting.Dictionary"") : d2.Add 1, 1 : d2.Add 1, 2"), 457
Dim re : Set re = New RegExp
re.Pattern = "(\d+)-(\d+)" : re.Global = True
Dim ms : Set ms = re.Execute("1-2 and 30-40")
Check "RegExp matches", ms.Count, 2
Check "RegExp SubMatches", ms(1).SubMatches(1), "40"
Check "RegExp Replace", re.Replace("1-2", "$2-$1"), "2-1"
Check "CreateObject VBScript.RegExp", ErrOf("Set r2 = CreateObject(""VBScript.RegExp"")"), 0
Check "vbMsgBoxSetForeground", vbMsgBoxSetForeground, 65536
' WScript.Shell
Dim sh : Set sh = CreateObject("WScript.Shell")
Check "Shell ExpandEnvironmentStrings", sh.ExpandEnvironmentStrings("<%TAVLEN_CORPUS_MARK%>"), "<corpus>"
Check "Shell Environment", sh.Environment("PROCESS")("TAVLEN_CORPUS_MARK"), "corpus"
Dim ex : Set ex = sh.Exec("echo ""a  b"" c")
Check "Shell Exec without a shell", ex.StdOut.ReadAll, "a  b c" & vbLf
Check "Shell Exec exit code", ex.ExitCode & ex.Status, "01"
Check "Shell Exec output of cmd /c", sh.Exec("cmd /c echo x | tr x y").StdOut.ReadLine, "y"
Check "Shell Run wait", sh.Run("sh -c ""exit 5""", 0, True), 5
Check "Shell Run missing program", ErrOf("sh.Run ""tavlen-no-such-program"", 0, True"), 53
Dim cwd : cwd = sh.CurrentDirectory
sh.CurrentDirectory = "/"
Check "Shell CurrentDirectory", sh.CurrentDirectory, "/"
sh.CurrentDirectory = cwd
' FileSystemObject folders
Dim fs, base
Set fs = CreateObject("Scripting.FileSystemObject")
base = fs.BuildPath(fs.GetSpecialFolder(2).Path, fs.GetTempName)
fs.CreateFolder base
fs.CreateFolder base & "/a"
fs.CreateFolder base & "/a/sub"
fs.CreateTextFile(base & "/a/sub/f.txt").Write "x"
fs.CopyFolder base & "/a", base & "/b"
Check "CopyFolder copies the tree", fs.FileExists(base & "/b/sub/f.txt"), True
Check "CopyFolder without overwrite", ErrOf("fs.CopyFolder base & ""/a"", base & ""/b"", False"), 58
fs.MoveFolder base & "/b", base & "/c"
Check "MoveFolder", fs.FolderExists(base & "/b") & fs.FileExists(base & "/c/sub/f.txt"), "FalseTrue"
Check "MoveFolder missing source", ErrOf("fs.MoveFolder base & ""/none"", base & ""/d"""), 76
Dim ts : Set ts = fs.CreateTextFile(base & "/col.txt")
ts.Write "ab" : ts.WriteLine "c" : ts.Write "de"
Check "TextStream Column", ts.Column & ts.Line, "32"
ts.Close
Set ts = fs.OpenTextFile(base & "/col.txt")
ts.Read 2
Check "TextStream Column reading", ts.Column, 3
ts.Close
Check "GetDriveName", "[" & fs.GetDriveName("c:\x\y") & fs.GetDriveName("/tmp/x") & "]", "[c:]"
fs.DeleteFolder base
Check "user class named like a built-in one", Run("Class RegExp : Public P : End Class : Set r = New RegExp : r = TypeName(r)"), "RegExp"
' conversions refused by Call, objects standing for their value
Check "Call of a conversion", ErrOf("Call CInt(""1"")"), 458
Check "Call of another built-in", ErrOf("Call Len(""x"")"), 0
Set fs = CreateObject("Scripting.FileSystemObject")
Check "Folder default value", "[" & fs.GetFolder("/") & "]", "[/]"
Check "Folder compared with its path", fs.GetFolder("/") = "/", True
Check "Drives", fs.Drives.Count > 0, True
Check "GetDrive", TypeName(fs.GetDrive("/")) & " " & fs.GetDrive("/").Path & " " & fs.GetDrive("/"), "Drive / /"
Check "DriveExists", fs.DriveExists("/") & fs.DriveExists("/tavlen/no/such"), "TrueFalse"
Check "Drive members", fs.GetDrive("/").TotalSize > 0 And fs.GetDrive("/").IsReady, True

' GetObject: a new object for an empty path; nothing here opens monikers or files
Check "GetObject of a class", TypeName(GetObject("", "Scripting.Dictionary")), "Dictionary"
Check "GetObject winmgmts", ErrOf("Set o = GetObject(""winmgmts:{impersonationLevel=impersonate}!\\.\root\cimv2"")"), -2147221020
Check "GetObject of a missing file", ErrOf("Set o = GetObject(""/tavlen/no/such.file"")"), 432
Check "GetObject of a file", ErrOf("Set o = GetObject(WScript.ScriptFullName)"), -2147221018
Check "GetObject of a running object", ErrOf("Set o = GetObject(, ""Scripting.Dictionary"")"), 429
Check "Dictionary Add of Empty", Run("Set de = CreateObject(""Scripting.Dictionary"") : de.Add ""e"", Empty : r = de.Count & IsEmpty(de(""e""))"), "1True"
Check "Dictionary number and string keys", Run("Set de = CreateObject(""Scripting.Dictionary"") : de.Add 1, ""n"" : de.Add ""1"", ""s"" : r = de(1) & de(""1"") & de.Count"), "ns2"
Check "Dictionary text compare", Run("Set de = CreateObject(""Scripting.Dictionary"") : de.CompareMode = 1 : de.Add ""Ab"", 1 : r = de.Exists(""aB"") & de.Exists(""x"")"), "TrueFalse"
Check "Dictionary Key rename", Run("Set de = CreateObject(""Scripting.Dictionary"") : de.Add ""a"", 1 : de.Key(""a"") = ""b"" : r = de.Exists(""a"") & de(""b"")"), "False1"
Check "Dictionary Remove", Run("Set de = CreateObject(""Scripting.Dictionary"") : de.Add ""a"", 1 : de.Add 2, 2 : de.Remove ""a"" : r = de.Count & de.Exists(2) & de.Exists(""a"")"), "1TrueFalse"

' locales
Check "SetLocale answers the previous one", SetLocale(1031), 1033
Check "GetLocale", GetLocale, 1031
Check "German CStr of a number", CStr(1.5), "1,5"
Check "German CDbl", CDbl("1,5") * 2, 3
Check "German FormatNumber", FormatNumber(1234.5), "1.234,50"
Check "German FormatCurrency", FormatCurrency(-1234.5), "-1.234,50 " & ChrW(8364)
Check "German long date", FormatDateTime(#3/4/2020#, 1), "Mittwoch, 4. M" & ChrW(228) & "rz 2020"
Check "German CStr of a date", CStr(#3/4/2020 13:05:06#), "04.03.2020 13:05:06"
Check "German CDate", Month(CDate("4.3.2020")) & "/" & Day(DateValue("4.3.2020")), "3/4"
Check "German short time", FormatDateTime(#1:05:06 PM#, 4), "13:05"
Check "SetLocale by name", SetLocale("en-gb"), 1031
Check "British short date", CStr(#3/4/2020#), "04/03/2020"
Check "British currency", FormatCurrency(-1.5), "-" & ChrW(163) & "1.50"
Check "unknown locale name", ErrOf("SetLocale ""xx-yy"""), 5
SetLocale 1033
Check "US currency", FormatCurrency(-1234.5), "($1,234.50)"
Check "US FormatNumber options", FormatNumber(-0.5, 2, 0) & " " & FormatNumber(1234.5, 1, , , 0), "-.50 1234.5"
Check "US FormatPercent", FormatPercent(0.256), "25.60%"
Check "US long date", FormatDateTime(#3/4/2020#, 1), "Wednesday, March 4, 2020"
Check "US long time", FormatDateTime(#1:05:06 PM#, 3), "1:05:06 PM"
Check "group separators in numbers", CDbl("1,000.5"), 1000.5
Check "IsNumeric with group separators", IsNumeric("1,000"), True

' built-in edge cases
Check "Mid from 0", ErrOf("x = Mid(""abc"", 0)"), 5
Check "Mid negative length", ErrOf("x = Mid(""abc"", 1, -1)"), 5
Check "Mid past the end", "[" & Mid("abc", 5) & "]", "[]"
Check "InStr from 0", ErrOf("x = InStr(0, ""a"", ""a"")"), 5
Check "InStr of nothing", InStr("abc", ""), 1
Check "InStr text compare", InStr(1, "ABC", "b", vbTextCompare), 2
Check "Replace from a start", Replace("aaa", "a", "b", 2), "bb"
Check "Replace count", Replace("aaa", "a", "b", 1, 2), "bba"
Check "Replace text compare", Replace("AbA", "a", "x", 1, -1, vbTextCompare), "xbx"
Check "CInt halves to even", CInt(1.5) & CInt(-2.5) & CInt(0.5), "2-20"
Check "Int and Fix of negatives", Int(-2.5) & " " & Fix(-2.5) & " " & Int(-0.5), "-3 -2 -1"
Check "Hex of negatives", Hex(-1) & " " & Hex(-32769), "FFFF FFFF7FFF"
Check "Oct", Oct(-1) & " " & Oct(8), "177777 10"
Check "StrComp", StrComp("a", "A", vbTextCompare) & StrComp("a", "B") & StrComp("A", "b", 1), "01-1"
Check "Split", UBound(Split("a,b,,c", ",")) & UBound(Split("")) & Split("a b c", " ", 2)(1), "3-1b c"
Check "Join of an empty array", "[" & Join(Array()) & "]", "[]"
Check "Filter", Join(Filter(Array("ab", "cd", "AB2"), "ab"), ",") & "|" & Join(Filter(Array("ab", "cd", "AB2"), "ab", True, vbTextCompare), ",") & "|" & Join(Filter(Array("ab", "cd"), "ab", False), ","), "ab|ab,AB2|cd"
Check "ReDim Preserve", Run("Dim pa() : ReDim pa(2) : pa(2) = 5 : ReDim Preserve pa(4) : r = pa(2) & UBound(pa) & LBound(pa)"), "540"
Check "UBound of a dimension", Run("Dim m(2, 3) : r = UBound(m, 2) & UBound(m, 1)"), "32"
Check "UBound past the dimensions", Run("Dim m(2, 3) : r = UBound(m, 3)"), "!9"
Check "Erase of a dynamic array", Run("Dim ea() : ReDim ea(2) : Erase ea : r = UBound(ea)"), "!9"
Check "Erase of a fixed array", Run("Dim fa(2) : fa(1) = 7 : Erase fa : r = UBound(fa) & ""["" & fa(1) & ""]"""), "2[]"
Check "For Each over arrays of arrays", Run("Dim x, y : r = 0 : For Each x In Array(Array(1, 2), Array(3)) : For Each y In x : r = r + y : Next : Next"), 6
Check "Select Case Is and To", Run("Select Case 5 : Case 1 To 4 : r = ""low"" : Case Is > 4 : r = ""high"" : End Select"), "high"
Check "date arithmetic", DateAdd("m", 1, #1/31/2020#) = #2/29/2020#, True
Check "DateDiff", DateDiff("d", #1/1/2020#, #3/1/2020#), 60
Check "DateSerial rolls over", DateSerial(2020, 13, 1) = #1/1/2021#, True
Check "date minus a day", #3/1/2020# - 1 = #2/29/2020#, True
Check "Weekday", Weekday(#3/4/2020#), 4
Check "Err.Raise with source and description", Run("On Error Resume Next : Err.Raise 1000, ""src"", ""desc"" : r = Err.Number & Err.Source & Err.Description : Err.Clear"), "1000srcdesc"
Check "class Initialize and Terminate order", Run("Class CIT : Private Sub Class_Initialize : r = r & ""I"" : End Sub : Private Sub Class_Terminate : r = r & ""T"" : End Sub : End Class : Dim o : Set o = New CIT : r = r & ""-"" : Set o = Nothing : r = r & ""."""), "I-T."
Check "Is", Run("Set a1 = CreateObject(""Scripting.Dictionary"") : Set a2 = a1 : r = (a1 Is a2) & (a1 Is CreateObject(""Scripting.Dictionary"")) & (Nothing Is Nothing)"), "TrueFalseTrue"
Check "With", Run("Set wd = CreateObject(""Scripting.Dictionary"") : With wd : .Add ""k"", 1 : r = .Count & .Item(""k"") : End With"), "11"
Check "error in a called procedure ends it", Run("Sub SE : r = ""in"" : x = 1 / 0 : r = ""after"" : End Sub : On Error Resume Next : SE : Err.Clear"), "in"
Check "(end)", 0, 0
Dim checks, line
checks = 0
For Each line In Split(CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.ScriptFullName).ReadAll, vbLf)
  If Left(LTrim(line), 6) = "Check " Then checks = checks + 1
Next
WScript.Echo "passed " & passed & " of " & checks
