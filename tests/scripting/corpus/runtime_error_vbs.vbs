WScript.Echo "global code"
Sub Main
    Dim n
    n = "abc" * 2
    WScript.Echo "never printed"
End Sub
