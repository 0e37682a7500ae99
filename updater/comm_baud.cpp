// Kept apart from the rest of the component: <asm/termbits.h> cannot be included together
// with <termios.h>.
#include "updater/comm_baud.h"

#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

int Set_Custom_Baud(int fd, int rate)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_cflag &= ~(CBAUD << IBSHIFT);
    t.c_cflag |= BOTHER << IBSHIFT;
    t.c_ispeed = static_cast<speed_t>(rate);
    t.c_ospeed = static_cast<speed_t>(rate);
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    return 0;
}

int Get_Actual_Baud(int fd)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return static_cast<int>(t.c_ospeed);
}
