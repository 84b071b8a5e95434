' Echo joins its arguments with blanks; Arguments lists what follows the script's name.
Dim args, i
Set args = WScript.Arguments
WScript.Echo "count", args.Count, args.length
For i = 0 To args.Count - 1
    WScript.Echo i, args.Item(i), args(i)
Next

Sub Main
    WScript.Echo "Main", WScript.ScriptName, 7 / 2, 1 / 3, True
End Sub
