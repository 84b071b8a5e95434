// Built-in functions called through call or apply without any argument.
WScript.Echo(Object.prototype.toString.call(), Object.prototype.toString.apply());
WScript.Echo(Object.prototype.toString.call([]), Math.max.apply(null, [1, 5, 2]), Array.prototype.slice.call([1, 2, 3], 1).join("-"));
function f(a, b) { return this.x + a + b; }
WScript.Echo(f.call({x: 1}, 2, 3), f.apply({x: 1}, [2, 3]), f.call.length, f.apply.length, f.call.name);
var names = [];
var calls = [String.prototype.trim, Array.prototype.slice, Object.prototype.valueOf, Object.prototype.hasOwnProperty];
for (var i = 0; i < calls.length; i++) {
    try { calls[i].call(); names.push("no error"); } catch (e) { names.push(e.name); }
}
WScript.Echo(names.join(" "));
