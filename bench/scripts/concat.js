// String concatenation loop (compare with concat.vbs and concat.py).
var s = "";
for (var i = 0; i < 20000; i++) s += "x" + i;
WScript.Echo(s.length);
