#pragma once
// Bit rates that the classic termios speed constants do not cover (for example 14400 or
// 56000 bit/s) are set through the Linux termios2 interface.

// Sets input and output speed of the open terminal fd to rate bit/s. Returns 0 or an errno.
int Set_Custom_Baud(int fd, int rate);
// Output speed in bit/s as the driver reports it; -1 on failure.
int Get_Actual_Baud(int fd);
