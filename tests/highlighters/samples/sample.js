// comment
/* block
   comment */
function twice(x) {
    var s = "a\"b", t = 'c';
    let tpl = `line one
line two`;
    return x * 2 + 0xFF + 1.5e3;
}
document.write(Math.max(1, 2));
var re = /ab+[/]c/gi, half = total / 2;
