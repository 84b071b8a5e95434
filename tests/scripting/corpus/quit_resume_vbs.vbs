' WScript.Quit ends the script at once, even under On Error Resume Next.
On Error Resume Next
WScript.Echo "before"
WScript.Quit 5
WScript.Echo "after Quit"
WScript.Quit 6
