' String concatenation loop (compare with concat.js and concat.py).
Dim s, i
s = ""
For i = 0 To 19999
  s = s & "x" & i
Next
WScript.Echo Len(s)
