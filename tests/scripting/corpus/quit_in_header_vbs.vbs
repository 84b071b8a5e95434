' A Quit inside the test of an If ends the script: On Error Resume Next does not go on into
' the body.
Function Finish()
    WScript.Quit 5
    WScript.Echo "after Quit in Finish"
End Function

On Error Resume Next
WScript.Echo "before"
If Finish() Then
    WScript.Echo "in the If"
End If
WScript.Echo "after the If"
WScript.Quit 6
