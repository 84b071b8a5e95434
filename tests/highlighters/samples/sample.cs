using System;
#region Demo
namespace Demo {
    public class Program {
        static void Main(string[] args) {
            var path = @"C:\Temp\""file"".txt";
            var multi = @"first
second";
            int @class = 10; // verbatim identifier
            Console.WriteLine($"{path} {args.Length}");
        }
    }
}
#endregion
