unit Unit1;
{$MODE DELPHI}
interface
(* a block
   comment *)
const
  Hex = $FF; Ch = #13#$0A; S = 'it''s';
function Twice(X: Integer): Real; // doubles
implementation
{ multi-line
  brace comment }
function Twice(X: Integer): Real;
begin
  Result := X * 2.5e3;
end;
end.
