Option Explicit
' comment
Dim fso, s
Set fso = CreateObject("Scripting.FileSystemObject")
s = "quote "" inside"
If s <> "" Then WScript.Echo s & &H10
REM classic comment
