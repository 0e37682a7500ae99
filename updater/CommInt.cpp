/*
 * Drives a serial terminal through termios and ioctl calls, behind a Windows-style comm interface.
 * TCustomComm opens the device exclusively, applies the line settings and does non-blocking reads
 * and writes. TCommEventThread watches the terminal and reports changes. The thread polls for
 * input, output drain, modem lines and error counters, and builds an event mask. Dispatch_Events
 * runs the handlers on the Qt main thread and waits for them, unless the port is being stopped. A
 * shared Alive block lets queued handler calls find out that the port has been destroyed.
 */
#include "updater/CommInt.h"

#include "updater/comm_baud.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Every failure leaves by an ECommError carrying the text and the errno, or -1 when there is none.
[[noreturn]] void Raise(const char* text, int code) { throw ECommError(text, code); }

// A terminal without modem lines (a pseudo-terminal, for example) answers the modem ioctls so.
bool No_Modem_Lines(int err) { return err == ENOTTY || err == EINVAL; }

} // namespace

int Baud_Value(TBaudrate rate)
{
    // The rate is used directly as an index, so these entries must stay in the order of
    // TBaudrate's enumerators.
    static const int values[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
                                 57600, 115200, 128000, 256000, 1500000, 3000000};
    return values[rate];
}

// what() reads for example "text (Error: 5) ", while Text keeps the bare text.
ECommError::ECommError(const std::string& text, int code)
    : std::runtime_error(text + " (Error: " + std::to_string(code) + ") "), ErrorCode(code), Text(text)
{
}

void TCommEventChars::Assign(const TCommEventChars& source)
{
    XonChar = source.XonChar;
    XoffChar = source.XoffChar;
    ErrorChar = source.ErrorChar;
    EofChar = source.EofChar;
    EvtChar = source.EvtChar;
}

// ---------------------------------------------------------------------------------------------

struct TCustomComm::Alive {
    std::mutex Mutex;
    TCustomComm* Comm = nullptr;
};

TCustomComm::TCustomComm(void*) : FAlive(std::make_shared<Alive>())
{
    FAlive->Comm = this;
}

TCustomComm::~TCustomComm()
{
    // Close joins the event thread before Comm is cleared, so no new dispatch can start after this
    // point.
    Close();
    std::lock_guard lock(FAlive->Mutex);
    FAlive->Comm = nullptr;
}

int TCustomComm::CreateHandle()
{
    // O_NONBLOCK keeps open from waiting for carrier and makes every later read and write return
    // at once. O_NOCTTY keeps the device from becoming the controlling terminal.
    const int fd = ::open(FDeviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Raise(Comm_Texts::Access_Device, errno);
    if (!::isatty(fd)) {
        ::close(fd);
        Raise(Comm_Texts::Invalid_Handle, -1);
    }
    // Not shared: no further opening of the terminal (for users without the privilege to pass
    // it), and an advisory lock that every cooperating program - and the privileged user - sees.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        Raise(Comm_Texts::Access_Device, err);
    }
    ::ioctl(fd, TIOCEXCL);
    return fd;
}

void TCustomComm::Open()
{
    if (IsOpen())
        Raise(Comm_Texts::Already_Open, -1);
    const int fd = CreateHandle();
    // FHandle is set first so that IsOpen holds for Apply_Line_Settings, and so that Close can
    // undo everything if a step below throws.
    FHandle = fd;
    try {
        FEventThread = std::make_unique<TCommEventThread>(this, fd, FMonitorEvents);

        // Raw line; a read returns at once with whatever has arrived.
        termios t{};
        if (::tcgetattr(fd, &t) != 0)
            Raise(Comm_Texts::Timeouts, errno);
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        // VMIN and VTIME of 0 together with O_NONBLOCK make Read return what is queued, possibly
        // nothing.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (::tcsetattr(fd, TCSANOW, &t) != 0)
            Raise(Comm_Texts::Timeouts, errno);

        Apply_Line_Settings();
        // The terminal's queues have fixed sizes: ReadBufSize and WriteBufSize are kept for the
        // XON/XOFF limit only.
    } catch (...) {
        Close();
        throw;
    }
}

void TCustomComm::Close()
{
    if (!IsOpen())
        return;
    // The thread stops before the descriptor is closed, so its poll and ioctls never use a closed
    // or reused descriptor.
    if (FEventThread) {
        FEventThread->Stop();
        FEventThread.reset();
    }
    // Discard both queues (closing must not wait for unsent output), give up the exclusive use.
    ::tcflush(FHandle, TCIOFLUSH);
    ::ioctl(FHandle, TIOCNXCL);
    ::close(FHandle);
    FHandle = -1;
}

int TCustomComm::Write(const void* buffer, int count)
{
    std::lock_guard lock(FCritical);
    if (!IsOpen())
        Raise(Comm_Texts::Write_Error, EBADF);
    // Clearing the purge event first means only a PurgeOutput made during this write can cut it
    // short.
    FPurgeEvent.ResetEvent();
    const auto* p = static_cast<const unsigned char*>(buffer);
    int done = 0;
    // One deadline covers the whole write; with FWriteTimeout 0 the first full queue already
    // returns -1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FWriteTimeout);
    while (done < count) {
        const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            Raise(Comm_Texts::Write_Error, errno);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return -1;
        pollfd fds[2] = {{FHandle, POLLOUT, 0}, {FPurgeEvent.Handle(), POLLIN, 0}};
        const int r = ::poll(fds, 2, static_cast<int>(left));
        // Returns -1 on time-out or when PurgeOutput signals. The count of bytes already written
        // is not returned then.
        if (r == 0 || (fds[1].revents & POLLIN))
            return -1;
        if (r < 0 && errno != EINTR)
            Raise(Comm_Texts::Write_Error, errno);
    }
    return done;
}

int TCustomComm::Read(void* buffer, int count)
{
    std::lock_guard lock(FCritical);
    if (!IsOpen())
        Raise(Comm_Texts::Read_Error, EBADF);
    for (;;) {
        // Never waits: EAGAIN means nothing has arrived and gives 0, and EINTR is retried.
        const ssize_t n = ::read(FHandle, buffer, static_cast<size_t>(count));
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return 0;
        Raise(Comm_Texts::Read_Error, errno);
    }
}

int TCustomComm::InputCount()
{
    if (!IsOpen())
        return -1;
    int n = 0;
    // Returns -1 both when the port is closed and when the ioctl fails, so callers cannot tell the
    // two apart.
    if (::ioctl(FHandle, FIONREAD, &n) != 0)
        return -1;
    return n;
}

void TCustomComm::PurgeInput()
{
    if (IsOpen())
        ::tcflush(FHandle, TCIFLUSH);
}

void TCustomComm::PurgeOutput()
{
    if (!IsOpen())
        return;
    ::tcflush(FHandle, TCOFLUSH);
    // PurgeOutput takes no lock, so it can run while another thread waits inside Write; the event
    // wakes that Write so it returns -1.
    FPurgeEvent.SetEvent();
}

void TCustomComm::Modem_Line(unsigned bits, bool on)
{
    int b = static_cast<int>(bits);
    // Terminals without modem lines are treated as success, so DTR and RTS calls work on
    // pseudo-terminals.
    if (::ioctl(FHandle, on ? TIOCMBIS : TIOCMBIC, &b) != 0 && !No_Modem_Lines(errno))
        Raise(Comm_Texts::Escape_Failure, errno);
}

void TCustomComm::EscapeFunction(TEscapeFunction function)
{
    if (!IsOpen())
        Raise(Comm_Texts::Not_Open, -1);
    int r = 0;
    switch (function) {
    case efSetXOff: r = ::tcflow(FHandle, TCOOFF); break;
    case efSetXOn: r = ::tcflow(FHandle, TCOON); break;
    case efSetRTS: Modem_Line(TIOCM_RTS, true); return;
    case efClrRTS: Modem_Line(TIOCM_RTS, false); return;
    case efSetDTR: Modem_Line(TIOCM_DTR, true); return;
    case efClrDTR: Modem_Line(TIOCM_DTR, false); return;
    case efSetBreak: r = ::ioctl(FHandle, TIOCSBRK); break;
    case efClrBreak: r = ::ioctl(FHandle, TIOCCBRK); break;
    }
    if (r != 0)
        Raise(Comm_Texts::Escape_Failure, errno);
}

void TCustomComm::SetDTR(bool on) { EscapeFunction(on ? efSetDTR : efClrDTR); }
void TCustomComm::SetRTS(bool on) { EscapeFunction(on ? efSetRTS : efClrRTS); }

// ---------------------------------------------------------------------------------------------
// Settings

void TCustomComm::SetDeviceName(const std::string& name)
{
    // Setting the current value again is allowed while the port is open; only a real change raises
    // Already_Open.
    if (name == FDeviceName)
        return;
    if (IsOpen())
        Raise(Comm_Texts::Already_Open, -1);
    FDeviceName = name;
}

void TCustomComm::SetReadBufSize(int size)
{
    if (size == FReadBufSize)
        return;
    if (IsOpen())
        Raise(Comm_Texts::Already_Open, -1);
    FReadBufSize = size;
}

void TCustomComm::SetWriteBufSize(int size)
{
    if (size == FWriteBufSize)
        return;
    if (IsOpen())
        Raise(Comm_Texts::Already_Open, -1);
    FWriteBufSize = size;
}

void TCustomComm::SetMonitorEvents(TCommEventTypes events)
{
    if (events == FMonitorEvents)
        return;
    if (IsOpen())
        Raise(Comm_Texts::Already_Open, -1);
    FMonitorEvents = events;
}

// While the port is closed, Apply_Line_Settings returns at once, so the value is only stored and
// takes effect in Open. If the port refuses the value, the field gets its old value back before
// the error goes on.
#define COMM_LINE_SETTER(Name, Type, Field)                                                   \
    void TCustomComm::Name(Type value)                                                        \
    {                                                                                         \
        if (value == Field)                                                                   \
            return;                                                                           \
        const Type old = Field;                                                               \
        Field = value;                                                                        \
        try {                                                                                 \
            Apply_Line_Settings();                                                            \
        } catch (...) {                                                                       \
            Field = old; /* the port keeps, and the object shows, the last good setting */    \
            throw;                                                                            \
        }                                                                                     \
    }
COMM_LINE_SETTER(SetBaudRate, TBaudrate, FBaudRate)
COMM_LINE_SETTER(SetParity, TParity, FParity)
COMM_LINE_SETTER(SetStopbits, TStopbits, FStopbits)
COMM_LINE_SETTER(SetDatabits, TDatabits, FDatabits)
COMM_LINE_SETTER(SetOptions, TCommOptions, FOptions)
COMM_LINE_SETTER(SetFlowControl, TFlowControl, FFlowControl)
#undef COMM_LINE_SETTER

void TCustomComm::SetEventChars(const TCommEventChars& chars)
{
    FEventChars.Assign(chars);
    Apply_Line_Settings();
}

void TCustomComm::Apply_Line_Settings()
{
    if (!IsOpen())
        return;
    termios t{};
    if (::tcgetattr(FHandle, &t) != 0)
        Raise(Comm_Texts::Control_Block, errno);
    const termios before = t;

    // A rate without a case here is first set to B38400 and replaced by Set_Custom_Baud once the
    // other settings have been accepted.
    speed_t speed = 0;
    bool custom = false;
    switch (FBaudRate) {
    case br110: speed = B110; break;
    case br300: speed = B300; break;
    case br600: speed = B600; break;
    case br1200: speed = B1200; break;
    case br2400: speed = B2400; break;
    case br4800: speed = B4800; break;
    case br9600: speed = B9600; break;
    case br19200: speed = B19200; break;
    case br38400: speed = B38400; break;
    case br57600: speed = B57600; break;
    case br115200: speed = B115200; break;
    case br1500000: speed = B1500000; break;
    case br3000000: speed = B3000000; break;
    default: custom = true; speed = B38400; break;
    }
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);

    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    switch (FDatabits) {
    case da4: Raise(Comm_Texts::Control_Block, EINVAL); // no 4-bit characters on this interface
    case da5: t.c_cflag |= CS5; break;
    case da6: t.c_cflag |= CS6; break;
    case da7: t.c_cflag |= CS7; break;
    case da8: t.c_cflag |= CS8; break;
    }
    switch (FParity) {
    case paNone: break;
    case paOdd: t.c_cflag |= PARENB | PARODD; break;
    case paEven: t.c_cflag |= PARENB; break;
    // On Linux, CMSPAR with PARODD gives mark parity and CMSPAR alone gives space parity.
    case paMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case paSpace: t.c_cflag |= PARENB | CMSPAR; break;
    }
    // One and a half stop bits exist only with 5-bit characters, where the UART gives them for
    // the "two stop bits" setting.
    if (FStopbits != sb10)
        t.c_cflag |= CSTOPB;

    // The XON and XOFF characters are written even when software flow control is off, so they are
    // in place when it is turned on.
    t.c_cc[VSTART] = static_cast<cc_t>(FEventChars.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(FEventChars.XoffChar);

    bool rts_on = false;
    bool lines_controlled = true;
    switch (FFlowControl) {
    case fcNone:
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        break;
    case fcCTS:
        t.c_cflag |= CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        rts_on = true;
        break;
    case fcDTR:
        // DSR/DTR handshaking does not exist on this interface.
        Raise(Comm_Texts::Control_Block, EINVAL);
    case fcSoftware:
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag |= IXON | IXOFF;
        break;
    // fcDefault leaves the terminal's CRTSCTS and IXON/IXOFF flags and its DTR and RTS lines as
    // they are.
    case fcDefault:
        lines_controlled = false;
        break;
    }
    if (FOptions & Bit(coParityCheck))
        t.c_iflag |= INPCK;
    else
        t.c_iflag &= ~INPCK;
    // With coIgnoreXOff any character restarts output. Without it, IXANY is cleared except under
    // fcDefault, which leaves that flag alone too.
    if (FOptions & Bit(coIgnoreXOff))
        t.c_iflag |= IXANY;
    else if (FFlowControl != fcDefault)
        t.c_iflag &= ~IXANY;

    if (::tcsetattr(FHandle, TCSANOW, &t) != 0)
        Raise(Comm_Texts::Control_Block, errno);
    // The driver may silently keep other character settings than asked for (a pseudo-terminal
    // keeps 8 bits without parity): that is a refusal too.
    termios now{};
    const tcflag_t frame_bits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    if (::tcgetattr(FHandle, &now) != 0)
        Raise(Comm_Texts::Control_Block, errno);
    // A mismatch in framing or hardware flow control puts back the settings read at the start and
    // fails with EINVAL.
    if ((now.c_cflag & frame_bits) != (t.c_cflag & frame_bits)) {
        ::tcsetattr(FHandle, TCSANOW, &before);
        Raise(Comm_Texts::Control_Block, EINVAL);
    }
    if (custom) {
        if (const int err = Set_Custom_Baud(FHandle, Baud_Value(FBaudRate)))
            Raise(Comm_Texts::Control_Block, err);
    }
    if (lines_controlled) {
        // Handshake lines not used by the flow control are off until the program sets them.
        int lines = TIOCM_DTR | (rts_on ? 0 : TIOCM_RTS);
        if (::ioctl(FHandle, TIOCMBIC, &lines) != 0 && !No_Modem_Lines(errno))
            Raise(Comm_Texts::Control_Block, errno);
        if (rts_on) {
            int rts = TIOCM_RTS;
            if (::ioctl(FHandle, TIOCMBIS, &rts) != 0 && !No_Modem_Lines(errno))
                Raise(Comm_Texts::Control_Block, errno);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Events

void TCustomComm::Handle_Events(TCommEventTypes mask, int errors)
{
    // The handlers run in a fixed order: break, CTS, DSR, error, ring, RLSD, input, flag, output
    // empty.
    auto call = [&](int ev, const TNotifyEvent& handler) {
        if ((mask & Bit(ev)) && handler)
            handler(this);
    };
    call(evBreak, OnBreak);
    call(evCts, OnCts);
    call(evDsr, OnDsr);
    if ((mask & Bit(evError)) && OnError)
        OnError(this, errors);
    call(evRing, OnRing);
    call(evRlsd, OnRlsd);
    if ((mask & Bit(evRxChar)) && OnRxChar) {
        // Input is counted again at handling time; if it has already been read in the meantime,
        // OnRxChar is not called.
        const int n = InputCount();
        if (n > 0)
            OnRxChar(this, n);
    }
    call(evRxFlag, OnRxFlag);
    call(evTxEmpty, OnTxEmpty);
}

void TCustomComm::Dispatch_Events(TCommEventTypes mask, int errors, TEvent& stop)
{
    // Without a handler for any bit of the mask, nothing is queued and the event thread does not
    // wait.
    const bool any = ((mask & Bit(evBreak)) && OnBreak) || ((mask & Bit(evCts)) && OnCts) ||
                     ((mask & Bit(evDsr)) && OnDsr) || ((mask & Bit(evError)) && OnError) ||
                     ((mask & Bit(evRing)) && OnRing) || ((mask & Bit(evRlsd)) && OnRlsd) ||
                     ((mask & Bit(evRxChar)) && OnRxChar) || ((mask & Bit(evRxFlag)) && OnRxFlag) ||
                     ((mask & Bit(evTxEmpty)) && OnTxEmpty);
    if (!any)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    auto alive = FAlive;
    // Without a Qt application there is no main thread to queue to, so the handlers run on the
    // event thread under the Alive mutex.
    if (!app) {
        std::lock_guard lock(alive->Mutex);
        if (alive->Comm)
            alive->Comm->Handle_Events(mask, errors);
        return;
    }
    // Hand the events to the main thread and wait until they are handled - or until the port is
    // being closed, so that closing from the main thread never waits on itself.
    auto done = std::make_shared<TSimpleEvent>();
    QMetaObject::invokeMethod(
        app,
        [alive, done, mask, errors] {
            {
                std::lock_guard lock(alive->Mutex);
                if (alive->Comm)
                    alive->Comm->Handle_Events(mask, errors);
            }
            done->SetEvent();
        },
        Qt::QueuedConnection);
    // The stop event ends the wait, so Close on the main thread can join this thread while the
    // queued call is still waiting to run.
    pollfd fds[2] = {{done->Handle(), POLLIN, 0}, {stop.Handle(), POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
}

TCommEventThread::TCommEventThread(TCustomComm* comm, int fd, TCommEventTypes events)
    : FComm(comm), FFd(fd), FEvents(events)
{
    // Every member the thread reads is initialised before the thread starts.
    FThread = std::thread([this] { Execute(); });
}

TCommEventThread::~TCommEventThread() { Stop(); }

void TCommEventThread::Stop()
{
    // The stop event ends both the main poll and any dispatch wait; since join runs only while the
    // thread is joinable, Stop may be called again.
    FStopEvent.SetEvent();
    if (FThread.joinable())
        FThread.join();
}

void TCommEventThread::Execute()
{
    const bool want_rx = FEvents & (Bit(evRxChar) | Bit(evRxFlag));
    const bool want_modem = FEvents & (Bit(evCts) | Bit(evDsr) | Bit(evRing) | Bit(evRlsd));
    const bool want_count = FEvents & (Bit(evBreak) | Bit(evError));
    const bool want_tx = FEvents & Bit(evTxEmpty);

    // Start values for the comparisons. If a baseline ioctl fails, its modem or counter events are
    // never reported.
    int modem = 0;
    bool modem_ok = want_modem && ::ioctl(FFd, TIOCMGET, &modem) == 0;
    serial_icounter_struct counts{};
    bool count_ok = want_count && ::ioctl(FFd, TIOCGICOUNT, &counts) == 0;
    int last_in = 0; // input already waiting when the thread starts is reported too
    int last_out = 0;
    bool hung_up = false;

    for (;;) {
        int out = 0;
        if (want_tx)
            ::ioctl(FFd, TIOCOUTQ, &out);
        // Input that nobody has read yet keeps the terminal readable; it is then looked at on
        // the tick instead of by poll, so that the thread does not spin.
        const bool watch_input = want_rx && !hung_up && last_in == 0;
        // Every 20 ms tick re-reads the lines, the counters and the output queue, and input while
        // it is unread. With no reason for a tick, poll waits only for the stop event or new
        // input.
        const bool tick = modem_ok || count_ok || (want_tx && out > 0) || (want_rx && !watch_input && !hung_up);
        pollfd fds[2] = {{FStopEvent.Handle(), POLLIN, 0}, {hung_up ? -1 : FFd, static_cast<short>(watch_input ? POLLIN : 0), 0}};
        const int r = ::poll(fds, 2, tick ? 20 : -1);
        if (r < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        // After a hang-up the descriptor is replaced by -1, which poll ignores.
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))
            hung_up = true; // the other end is gone: only the tick remains

        TCommEventTypes mask = 0;
        int errors = 0;
        if (want_rx) {
            int n = 0;
            ::ioctl(FFd, FIONREAD, &n);
            // Only growth of the input queue counts: 0 to 5 bytes reports input, 5 to 5 does not,
            // and 5 to 3 after a partial read only lowers the mark.
            if (n > last_in)
                mask |= Bit(evRxChar);
            last_in = n;
        }
        if (want_tx) {
            ::ioctl(FFd, TIOCOUTQ, &out);
            // Output empty is reported once, when a non-empty queue reaches 0.
            if (last_out > 0 && out == 0)
                mask |= Bit(evTxEmpty);
            last_out = out;
        }
        if (modem_ok) {
            int now = 0;
            if (::ioctl(FFd, TIOCMGET, &now) == 0) {
                const int changed = now ^ modem;
                if (changed & TIOCM_CTS) mask |= Bit(evCts);
                if (changed & TIOCM_DSR) mask |= Bit(evDsr);
                // Ring is reported only when the ring indicator goes from on to off.
                if ((changed & TIOCM_RNG) && !(now & TIOCM_RNG)) mask |= Bit(evRing);
                if (changed & TIOCM_CD) mask |= Bit(evRlsd);
                modem = now;
            }
        }
        if (count_ok) {
            serial_icounter_struct now{};
            if (::ioctl(FFd, TIOCGICOUNT, &now) == 0) {
                // A break sets both evBreak and ceBreak; framing, overrun and parity errors set
                // evError with their error bits.
                if (now.brk != counts.brk) { mask |= Bit(evBreak); errors |= ceBreak; }
                if (now.frame != counts.frame) errors |= ceFrame;
                if (now.overrun != counts.overrun || now.buf_overrun != counts.buf_overrun) errors |= ceOverrun;
                if (now.parity != counts.parity) errors |= ceParity;
                if (errors & ~ceBreak)
                    mask |= Bit(evError);
                counts = now;
            }
        }
        // A change that was seen but not asked for is dropped here, for example breaks when only
        // evError is monitored.
        mask &= FEvents;
        if (mask)
            FComm->Dispatch_Events(mask, errors, FStopEvent);
    }
}
