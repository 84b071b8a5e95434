function Main() {
    for (var i = 0; ; i++) {
        WScript.Echo(i);
        if (i == 2) WScript.Quit(7);
    }
}
