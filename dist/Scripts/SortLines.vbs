' Sorts the selected lines alphabetically (ignoring case); without a selection, the whole text.
' Run it with Special > Scripts > Run script while another document is current, or bind it to a
' command of your own from InitialScript.vbs (see ExampleMenu.js).
Option Explicit

Sub Main
    Dim edit, lines, items(), i, j, tmp, text
    If Not Editor.IsSomeFileOpened() Then
        Dialogs.ShowMessage "Open a document first."
        Exit Sub
    End If
    Set edit = Editor.ActiveEdit
    If edit.SelText = "" Then edit.SelectAll
    Set lines = edit.SelTextAsLines
    If lines.Count < 2 Then Exit Sub
    ReDim items(lines.Count - 1)
    For i = 1 To lines.Count
        items(i - 1) = lines.Items(i)
    Next
    ' Insertion sort: short and plain.
    For i = 1 To UBound(items)
        tmp = items(i)
        j = i - 1
        Do While j >= 0
            If StrComp(items(j), tmp, vbTextCompare) <= 0 Then Exit Do
            items(j + 1) = items(j)
            j = j - 1
        Loop
        items(j + 1) = tmp
    Next
    text = Join(items, vbCrLf)
    ' A selection that ended with a line break keeps it.
    If Right(edit.SelText, 1) = vbLf Then text = text & vbCrLf
    edit.SelText = text
End Sub
