// Language checks as the Windows script host's JScript answers them. Each check prints nothing
// when it holds and a FAIL line when it does not; the last line counts them.
var passed = 0, total = 0;
function check(name, actual, expected) {
    total++;
    if (typeof actual === typeof expected && String(actual) === String(expected)) { passed++; return; }
    WScript.Echo("FAIL " + name + ": " + typeof actual + " " + String(actual));
}
// What a piece of script gives, or "!" and its error's name.
function run(code) {
    try { return eval(code); } catch (e) { return "!" + (e && e.name); }
}
// types and conversions
check("parseInt", parseInt("12px"), 12);
check("parseFloat", parseFloat("3.5e1x"), 35);
check("Number empty", Number(""), 0);
check("NaN", isNaN(0 / 0), true);
check("typeof null", typeof null, "object");
check("string plus number", "3" + 4, "34");
check("string minus number", "7" - 2, 5);
check("toFixed", (1.005).toFixed(2), "1.00");
check("toString radix", (255).toString(16), "ff");
check("equality", null == undefined, true);
check("strict equality", null === undefined, false);
// strings
check("substr", "abcdef".substr(1, 3), "bcd");
check("substring", "abcdef".substring(4, 1), "bcd");
check("slice", "abcdef".slice(-2), "ef");
check("indexOf", "abcabc".indexOf("c", 3), 5);
check("lastIndexOf", "abcabc".lastIndexOf("b"), 4);
check("split regexp", "a1b2c".split(/\d/).join("|"), "a|b|c");
check("replace function", "a-b".replace(/(\w)/g, function (m) { return m.toUpperCase(); }), "A-B");
check("charCodeAt", "A".charCodeAt(0), 65);
check("fromCharCode", String.fromCharCode(72, 105), "Hi");
check("toUpperCase", "ab".toUpperCase(), "AB");
check("anchor", run('"x".anchor("n")'), '<a name="n">x</a>');
check("bold", run('"x".bold()'), "<b>x</b>");
// arrays
var a = [3, 1, 2];
check("sort", a.sort().join(","), "1,2,3");
check("sort numbers", [10, 9, 1].sort(function (x, y) { return x - y; }).join(","), "1,9,10");
check("reverse", [1, 2, 3].reverse().join(""), "321");
check("splice", (function () { var b = [1, 2, 3, 4]; b.splice(1, 2, "x"); return b.join(""); })(), "1x4");
check("concat", [1].concat([2, 3], 4).length, 4);
check("join default", [1, 2].join(), "1,2");
check("length set", (function () { var b = [1, 2, 3]; b.length = 1; return b.join(); })(), "1");
check("push pop", (function () { var b = []; b.push(1, 2); return b.pop() + b.length; })(), 3);
check("shift unshift", (function () { var b = [2]; b.unshift(1); return b.shift() + b[0]; })(), 3);
// dates
var d = new Date(2020, 1, 29, 13, 5, 0);
check("Date parts", d.getFullYear() + "-" + (d.getMonth() + 1) + "-" + d.getDate(), "2020-2-29");
check("Date day", d.getDay(), 6);
check("Date setMonth overflow", (function () { var e = new Date(2021, 0, 31); e.setMonth(1); return e.getMonth(); })(), 2);
check("Date UTC", Date.UTC(1970, 0, 2), 86400000);
check("Date getTime diff", new Date(2020, 0, 2) - new Date(2020, 0, 1), 86400000);
check("Date getYear", run("new Date(2020, 0, 1).getYear()"), 2020);
// RegExp
var re = /(\d+)-(\d+)/g;
var m = re.exec("1-2 30-40");
check("exec groups", m[2], "2");
check("lastIndex", re.lastIndex, 3);
check("test", /^a.c$/i.test("AbC"), true);
check("RegExp.$1", run('/(b+)/.test("abbc"); RegExp.$1'), "bb");
check("match global", "a1b22".match(/\d+/g).join(","), "1,22");
// control flow, labels and exceptions
var i = 0, out = "";
outer: for (i = 0; i < 3; i++) { for (var j = 0; j < 3; j++) { if (j == 1) continue outer; out += i; } }
check("labelled continue", out, "012");
i = 0;
while (true) { i++; lbl: break; }
check("labelled break leaves the loop", i, 1);
i = 0;
while (true) { i++; lbl: { if (i > 2) break; } }
check("labelled block break", i, 3);
check("switch fallthrough", (function () { var r = ""; switch (2) { case 1: r += "a"; case 2: r += "b"; case 3: r += "c"; break; default: r += "d"; } return r; })(), "bc");
check("try finally", (function () { var r = ""; try { r += "t"; throw new Error("x"); } catch (e) { r += "c" + e.message; } finally { r += "f"; } return r; })(), "tcxf");
check("Error number", run("try { null.x; } catch (e) { e.number }"), -2146823281);
check("Error description", run('try { throw new Error(5, "five"); } catch (e) { e.description }'), "five");
check("TypeError name", run("try { undefined(); } catch (e) { e.name }"), "TypeError");
check("call without this", Object.prototype.toString.call(), "[object Undefined]");
check("arguments", (function () { return arguments.length; })(1, 2, 3), 3);
check("closure", (function () { var n = 0; return function () { return ++n; }; })()(), 1);
check("octal literal", 010 + 0777, 519);
check("not octal", 0.5 + 08 + 0x10, 24.5);
// Conditional compilation is resolved in the script's text (not in text handed to eval).
var cc = "none";
/*@cc_on @*/
/*@if (@_jscript_version >= 5) cc = "jscript"; @else @*/ cc = "other"; /*@end @*/
check("conditional compilation", cc, "jscript");
/*@set @level = 3 @*/
var ccLevel = 0;
/*@if (@level == 2) ccLevel = 2; @elif (@level == 3) ccLevel = @level; @else ccLevel = 9; @end @*/
check("conditional compilation @set and @elif", ccLevel, 3);
check("octal escape", "\101\60\0", "A0\u0000");
// host objects
check("ActiveXObject Dictionary", run('var dd = new ActiveXObject("Scripting.Dictionary"); dd.Add("a", 1); dd.Count'), 1);
var dict = new ActiveXObject("Scripting.Dictionary");
dict.Add("x", 10); dict.Add("y", 20);
check("Dictionary Item and Exists", dict.Item("y") + ":" + dict.Exists("x") + ":" + dict.Exists("z"), "20:true:false");
check("VBArray of Keys", new VBArray(dict.Keys()).toArray().join(","), "x,y");
check("VBArray ubound", new VBArray(dict.Items()).ubound(), 1);
check("Enumerator of a Dictionary", (function () { var s = ""; for (var e = new Enumerator(dict); !e.atEnd(); e.moveNext()) s += e.item(); return s; })(), "xy");
check("Dictionary duplicate key", run('dict.Add("x", 1)'), "!Error");
var rx = new ActiveXObject("VBScript.RegExp");
rx.Pattern = "b+"; rx.Global = true;
check("RegExp object", rx.Replace("abbcb", "-"), "a-c-");
check("RegExp Execute", (function () { var rm = rx.Execute("abbcb"); return rm.Count + ":" + rm.Item(0).Value + ":" + rm.Item(1).FirstIndex; })(), "2:bb:4");
var fso = new ActiveXObject("Scripting.FileSystemObject");
check("FileSystemObject", fso.FileExists(WScript.ScriptFullName) + ":" + fso.GetExtensionName(WScript.ScriptFullName), "true:js");
check("FileSystemObject GetFile", fso.GetFile(WScript.ScriptFullName).Name, "conformance_js.js");
var shell = new ActiveXObject("WScript.Shell");
check("Shell ExpandEnvironmentStrings", shell.ExpandEnvironmentStrings("%TAVLEN_NO_SUCH_VAR%"), "%TAVLEN_NO_SUCH_VAR%");
check("Shell Environment", shell.Environment("PROCESS").Item("TAVLEN_CORPUS_MARK"), "corpus");
// Commands split as QProcess::splitCommand does: double quotes group, no shell in between.
var ex = shell.Exec('printf "%s|%s" "a b" c');
check("Shell Exec", ex.StdOut.ReadAll() + ":" + ex.ExitCode + ":" + ex.Status, "a b|c:0:1");
check("Shell Run waits for the exit code", shell.Run('sh -c "exit 3"', 0, true), 3);
check("Shell Run through cmd /c", shell.Run("cmd /c exit 4", 0, true), 4);
check("Shell CurrentDirectory", typeof shell.CurrentDirectory, "string");
check("unknown ActiveXObject", run('new ActiveXObject("No.Such")'), "!Error");
check("Enumerator", run("var en = new Enumerator([1, 2, 3]), sum = ''; for (; !en.atEnd(); en.moveNext()) sum += en.item(); sum"), "123");
check("Enumerator of arguments", run("var ea = new Enumerator(WScript.Arguments); ea.atEnd()"), true);
check("ScriptEngine", run("ScriptEngine()"), "JScript");
check("ScriptEngine versions", ScriptEngineMajorVersion() + "." + ScriptEngineMinorVersion() + " " + typeof ScriptEngineBuildVersion(), "5.8 number");
// dates as the Windows hosts print them
var jd = new Date(2020, 2, 4, 13, 5, 6);
check("Date toString", /^Wed Mar 4 13:05:06 UTC([+-]\d{4})? 2020$/.test(jd.toString()), true);
check("Date in a string", /^Wed Mar 4 13:05:06 /.test("" + jd), true);
check("Date toDateString", jd.toDateString(), "Wed Mar 4 2020");
check("Date toLocaleString", jd.toLocaleString(), "Wednesday, March 04, 2020 1:05:06 PM");
check("Date toLocaleDateString", jd.toLocaleDateString(), "Wednesday, March 04, 2020");
check("Date toLocaleTimeString", new Date(2020, 0, 1, 9, 7, 0).toLocaleTimeString(), "9:07:00 AM");
check("Date toUTCString", new Date(Date.UTC(2020, 2, 4, 13, 5, 6)).toUTCString(), "Wed, 4 Mar 2020 13:05:06 UTC");
check("invalid Date", String(new Date(NaN)), "NaN");
check("getYear", new Date(1995, 0, 1).getYear() + " " + jd.getYear(), "95 2020");
// eval runs the dialect too
check("eval of an octal literal", eval("010 + 1"), 9);
check("eval of conditional compilation", eval("/*@cc_on @*/ /*@if (@_jscript) 'on' @else 'off' @end @*/"), "on");
check("eval sees local variables", (function () { var lv = 2; return eval("lv * 010"); })(), 16);
check("Function body", new Function("a", "return a + 010")(1) + ":" + (Function("return 1") instanceof Function), "9:true");
check("member named eval", { eval: function (t) { return "m" + t; } }.eval("z"), "mz");
// automation objects through the bridge
var jdict = new ActiveXObject("Scripting.Dictionary");
jdict.Add("a", 1); jdict.Add("b", null);
check("Dictionary members", jdict.Count + ":" + jdict.Exists("a") + ":" + jdict.Item("a") + ":" + (jdict.Item("b") === null), "2:true:1:true");
check("Dictionary duplicate key", run('jdict.Add("a", 2)'), "!Error");
check("unknown member", run("jdict.Nope()"), "!Error");
check("member test with in", ("Exists" in jdict) + ":" + ("exists" in jdict), "true:false");
check("method taken off its object", (function () { var ex = jdict.Exists; return ex("a"); })(), true);
check("Dictionary property set", (function () { var cd = new ActiveXObject("Scripting.Dictionary"); cd.CompareMode = 1; cd.Add("K", 1); return cd.Exists("k"); })(), true);
check("property set refused", run("jdict.CompareMode = 1"), "!Error");
check("Enumerator over Keys", (function () { var en = new Enumerator(jdict.Keys()), k = []; for (; !en.atEnd(); en.moveNext()) k.push(en.item()); return k.join(","); })(), "a,b");
check("VBArray of Items", new VBArray(jdict.Items()).ubound(), 1);
check("Drives", fso.Drives.Count > 0, true);
check("Folder path", fso.GetFolder("/").Path, "/");
// An undefined the script passes is an argument (Empty); one it leaves out is missing.
check("Add with undefined", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Add("u", undefined); return ud.Count + ":" + ud.Exists("u") + ":" + typeof ud.Item("u"); })(), "1:true:undefined");
check("Add without its value", run('new ActiveXObject("Scripting.Dictionary").Add("u")'), "!Error");
check("Exists of undefined", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Add(undefined, 1); return ud.Exists(undefined) + ":" + ud.Exists(""); })(), "true:false");
check("Item adds a missing key", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Item("n"); return ud.Count; })(), 1);
check("Item of a nested Dictionary", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Add("in", new ActiveXObject("Scripting.Dictionary")); ud.Item("in").Add("x", 2); return ud.Item("in").Item("x"); })(), 2);
check("number and string keys differ", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Add(1, "n"); ud.Add("1", "s"); return ud.Item(1) + ud.Item("1") + ud.Count; })(), "ns2");
check("text compare keys", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.CompareMode = 1; ud.Add("Ab", 1); var refused = "no"; try { ud.Add("AB", 2); } catch (e) { refused = e.name; } return ud.Exists("aB") + ":" + refused; })(), "true:Error");
// A Date reaches the objects as its text and comes back as a Date.
check("Date through a Dictionary", (function () { var ud = new ActiveXObject("Scripting.Dictionary"); ud.Add("d", jd); var back = ud.Item("d"); return (back instanceof Date) + ":" + (back.getTime() === jd.getTime()); })(), "true:true");
check("getVarDate", typeof jd.getVarDate() + ":" + (+jd.getVarDate() === jd.getTime()), "object:true");
// GetObject: a new object for an empty path; nothing here opens monikers or files.
check("GetObject of a class", GetObject("", "Scripting.Dictionary").Count, 0);
check("GetObject winmgmts", run('try { GetObject("winmgmts:{impersonationLevel=impersonate}"); } catch (e) { e.number + " " + e.message }'), "-2147221020 Invalid syntax");
check("GetObject of a missing file", run('try { GetObject("/tavlen/no/such.file"); } catch (e) { e.number }'), -2146827856);
check("GetObject of a file", run('try { GetObject(WScript.ScriptFullName); } catch (e) { e.number }'), -2147221018);
check("GetObject of a running object", run('try { GetObject(undefined, "Scripting.Dictionary"); } catch (e) { e.number + " " + e.message }'), "-2146827859 ActiveX component can't create object");
// A plain object shows as its text, as the Windows host echoes it.
WScript.Echo("echo of objects:", { a: 1 }, [1, 2], { toString: function () { return "own"; } });
WScript.Echo("echo of a date:", new Date(2020, 2, 4, 13, 5, 6).toString() === String(jd), jd);
WScript.Echo("passed " + passed + " of " + total);
