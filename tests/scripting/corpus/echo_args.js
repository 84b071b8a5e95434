// Echo joins its arguments with blanks; Arguments lists what follows the script's name.
var args = WScript.Arguments;
WScript.Echo("count", args.Count(), args.length);
for (var i = 0; i < args.Count(); i++)
    WScript.Echo(i, args.Item(i));
function Main() {
    WScript.Echo("Main", WScript.ScriptName, 7 / 2, 1 / 3);
}
