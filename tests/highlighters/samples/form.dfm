object Form1: TForm1
  Left = 192
  Caption = 'Main '#39'window'#39
  Visible = True
  object Image1: TImage
    Picture.Data = {
      0A544A504547496D616765}
  end
end
