' A With whose object could not be made: under On Error Resume Next the body still runs, and
' every use of the missing object fails with "Object required" and is skipped.
Function Thrower()
    Err.Raise 5
End Function

On Error Resume Next
With Thrower()
    WScript.Echo "in body " & Err.Number
    .prop = 1
    WScript.Echo "after .prop " & Err.Number & " " & Err.Description
End With
Err.Clear
With Empty
    .Name = "x"
    WScript.Echo "empty " & Err.Number
End With
WScript.Echo "done"
