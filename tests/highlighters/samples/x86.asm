; x86 sample
        .model small
        .code
start:  mov ax, 0FFh        ; load
        mov ds, ax
        lea si, msg
        int 21h
msg     db 'Hello', 0Dh, 0Ah, '$'
        end start
