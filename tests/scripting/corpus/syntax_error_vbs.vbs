WScript.Echo "never printed"
Sub Main
    If x Then
End Sub
