/* comment /* nested */ still comment */
&SCOPED-DEFINE MAX 10
DEFINE VARIABLE cName AS CHARACTER NO-UNDO INITIAL "a~"b".
FOR EACH customer NO-LOCK WHERE customer.balance > {&MAX}:
    DISPLAY customer.name.
END.
