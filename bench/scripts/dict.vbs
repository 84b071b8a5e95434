' Dictionary loop (compare with dict.js and dict.py).
Dim d, i, k, sum
Set d = CreateObject("Scripting.Dictionary")
sum = 0
For i = 0 To 99999
  k = "k" & (i Mod 1000)
  If d.Exists(k) Then sum = sum + d.Item(k) Else d.Add k, i
Next
WScript.Echo d.Count & " " & sum
