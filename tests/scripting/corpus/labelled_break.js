// A break inside a labelled statement that is not a loop leaves the enclosing loop or switch.
var out = [];
var i = 0;
while (true) { lbl: break; }
out.push("a");
i = 0; while (true) { i++; lbl: { if (i > 2) break; } } out.push("b" + i);
i = 0; outer: for (;;) { i++; lbl: { break; } } out.push("c" + i);
i = 0; do { i++; L: if (i > 3) break; } while (true); out.push("d" + i);
i = 0; for (var k = 0; k < 10; k++) L: if (k == 4) break; else i++; out.push("e" + i);
switch (2) { case 2: L: { out.push("f"); break; } default: out.push("wrong"); }
i = 0; while (i < 5) { i++; L: { var o = { a: 1, b: function () { while (true) break; return 2; } }; if (o.b() == 2 && i == 3) break; } } out.push("g" + i);
var s = "x: break; // not code"; var r = /a:{break}/; out.push("h" + s.length);
i = 0; while (true) { i++; M: { N: { if (i < 2) break N; break; } } } out.push("i" + i);
i = 0; while (true) { i++; L: for (var j = 0; j < 3; j++) { if (j == 1) break; } if (i == 2) break; } out.push("j" + i);
i = 0; while (true) { i++; L: { switch (i) { case 1: break; default: break; } if (i == 3) break; } } out.push("k" + i);
i = 0; while (true) { i++; L: { try { if (i == 2) break; } finally { out.push("fin" + i); } } } out.push("l" + i);
WScript.Echo(out.join(" "));
