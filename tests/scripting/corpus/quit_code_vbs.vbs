Sub Main
    Dim i
    On Error Resume Next
    For i = 0 To 10
        WScript.Echo i
        If i = 2 Then WScript.Quit 7
    Next
End Sub
