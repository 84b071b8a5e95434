; 8051 sample
        ORG 0000h
START:  MOV A, #55h
        MOV R0, #10
LOOP:   DJNZ R0, LOOP
        SETB P1.0
        DB "text", 0
        END
