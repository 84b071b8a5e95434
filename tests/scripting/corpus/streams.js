// WScript.StdOut and StdErr write text as it is, lines and blank lines; StdIn is the console's
// input (empty here). The rest of a line is written when the script ends.
WScript.StdOut.Write("a");
WScript.Echo("b");
WScript.StdOut.WriteLine("c" + 1);
WScript.StdOut.WriteBlankLines(2);
WScript.StdOut.WriteLine();
WScript.StdErr.WriteLine("to stderr");
WScript.StdErr.Write("no line break,");
WScript.StdErr.WriteLine(" then one");
WScript.StdOut.Write(WScript.StdIn.AtEndOfStream + " " + WScript.StdIn.ReadAll().length);
try { WScript.StdIn.ReadLine(); } catch (e) { WScript.StdOut.WriteLine(" " + e.message); }
