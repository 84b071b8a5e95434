// Dictionary loop (compare with dict.vbs and dict.py).
var d = new ActiveXObject("Scripting.Dictionary"), sum = 0;
for (var i = 0; i < 100000; i++) {
    var k = "k" + (i % 1000);
    if (d.Exists(k)) sum += d.Item(k); else d.Add(k, i);
}
WScript.Echo(d.Count + " " + sum);
