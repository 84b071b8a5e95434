Attribute VB_Name = "Module1"
Option Explicit
' a comment
Public Function Twice(ByVal X As Long) As Long
    Dim s As String
    s = "say ""hi"""
    Twice = X * 2 + &HFF ' hex
    Rem old style comment
End Function
