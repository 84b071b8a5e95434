// Inserts a comment header at the top of the current document: the file's name, the date and a
// line for a description, written in the comment style of the document's highlighter.
function commentPrefix(highlighter) {
    switch (highlighter) {
    case "vbscript": return "' ";
    case "sql": return "-- ";
    case "python": case "perl": case "unixshell": case "tcltk": return "# ";
    case "ini": return "; ";
    default: return "// ";
    }
}

function Main() {
    if (!Editor.IsSomeFileOpened()) {
        Dialogs.ShowMessage("Open a document first.");
        return;
    }
    var edit = Editor.ActiveEdit;
    var name = edit.FileName;
    name = name ? name.replace(/^.*[\/\\]/, "") : "(untitled)";
    var p = commentPrefix(edit.GetHighlighter());
    var today = new Date();
    var date = today.getFullYear() + "-" + ("0" + (today.getMonth() + 1)).slice(-2) + "-" + ("0" + today.getDate()).slice(-2);
    edit.SetCaretXY(1, 1);
    edit.SelText = p + "File: " + name + "\r\n" + p + "Date: " + date + "\r\n" + p + "Description: \r\n\r\n";
    // The caret waits at the end of the description line.
    edit.SetCaretXY(p.length + 14, 3);
}
