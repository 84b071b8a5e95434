* full line comment
NOTE another comment
LOCAL lnCount
lnCount = 10 && inline comment
IF lnCount > 5
   ? "big", 'quoted'
ENDIF
