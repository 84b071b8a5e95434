// An example of an initial script: copy it to InitialScript.js in this folder and the editor runs
// its Main at every start. It adds a "Tools" menu before Help with the three example scripts as
// commands of their own, each with a shortcut, and one command that is enabled only while a
// document is open (its update function decides).
function Main() {
    var dir = System.ScriptPath;
    Actions.NewAction("actSortLines", "Sort lines", "Sort the selected lines", "Ctrl+Alt+S", -1,
                      dir + "SortLines.vbs", "Main", dir + "ExampleMenu.js", "NeedsDocument");
    Actions.NewAction("actFileHeader", "Insert file header", "A comment header at the top", "Ctrl+Alt+H", -1,
                      dir + "FileHeader.js", "Main", dir + "ExampleMenu.js", "NeedsDocument");
    Actions.NewAction("actCountWords", "Count words", "Lines, words and characters", "Ctrl+Alt+W", -1,
                      dir + "CountWords.vbs", "Main", "", "");
    Menu.InsertParentItem("miExampleTools", "", "Tools", 9);
    Menu.AddActionItem("miSortLines", "miExampleTools", "actSortLines");
    Menu.AddActionItem("miFileHeader", "miExampleTools", "actFileHeader");
    Menu.AddSeparator("miExampleTools");
    Menu.AddActionItem("miCountWords", "miExampleTools", "actCountWords");
}

// Runs whenever the editor updates its commands: Actions.UpdatedAction names the command asking.
function NeedsDocument() {
    Actions.SetActionEnabled(Actions.UpdatedAction, Editor.IsSomeFileOpened());
}
