' Without an answer on standard input a question is answered No and an input box is cancelled.
WScript.Echo MsgBox("Go on?", vbYesNo + vbQuestion)
WScript.Echo "[" & InputBox("Name?", "", "anon") & "]"
WScript.Echo MsgBox("Done.")
