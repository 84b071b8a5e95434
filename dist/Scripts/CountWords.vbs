' Counts the lines, words and characters of the current document (of the selection when there is
' one) and shows them. The counts are also kept in the script variable "LastWordCount", which
' other scripts can read with Variables.GetValue.
Option Explicit

Sub Main
    Dim edit, lines, i, line, words, chars, re, scope
    If Not Editor.IsSomeFileOpened() Then
        Dialogs.ShowMessage "Open a document first."
        Exit Sub
    End If
    Set edit = Editor.ActiveEdit
    If edit.SelText <> "" Then
        Set lines = edit.SelTextAsLines
        scope = "Selection"
    Else
        Set lines = edit.Lines
        scope = "Document"
    End If
    Set re = New RegExp
    re.Pattern = "\S+"
    re.Global = True
    words = 0
    chars = 0
    For i = 1 To lines.Count
        line = lines.Items(i)
        words = words + re.Execute(line).Count
        chars = chars + Len(line)
    Next
    If Variables.IsDefined("LastWordCount") Then Variables.Delete "LastWordCount"
    Variables.Define "LastWordCount", CStr(words)
    Dialogs.ShowMessage scope & ": " & lines.Count & " lines, " & words & " words, " & chars & " characters."
End Sub
