WScript.Echo("never printed");
function Main() {
    if (true {
    }
}
