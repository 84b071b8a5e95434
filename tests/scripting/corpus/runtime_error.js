WScript.Echo("global code");
function Main() {
    WScript.Echo("in Main");
    WScript.Arguments.Item(0);
    WScript.Echo("never printed");
}
