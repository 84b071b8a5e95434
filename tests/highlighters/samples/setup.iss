; Inno Setup script
[Setup]
AppName=My Program
DefaultDirName={pf}\My Program
Compression=lzma

[Files]
Source: "MyProg.exe"; DestDir: "{app}"; Flags: ignoreversion

[Code]
{ Pascal comment }
function InitializeSetup(): Boolean;
begin
  Result := True; // go on
end;
