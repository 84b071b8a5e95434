' WScript.StdOut and StdErr from VBScript, through a variable too.
Dim o
Set o = WScript.StdOut
o.Write "x"
o.WriteLine 2
o.WriteBlankLines 1
WScript.StdErr.WriteLine "e" & 1
On Error Resume Next
WScript.StdIn.ReadLine
o.WriteLine (Err.Number <> 0) & " " & WScript.StdIn.AtEndOfStream
On Error GoTo 0
WScript.StdErr.Write "end"
WScript.StdErr.WriteLine "."
