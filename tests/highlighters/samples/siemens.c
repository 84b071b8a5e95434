#include <reg51.h>
sbit LED = P1^0;
unsigned char xdata buffer[16];
void timer0(void) interrupt 1 using 2 {
    /* toggle */
    LED = !LED;
    buffer[0] = 0x3F; // count
}
