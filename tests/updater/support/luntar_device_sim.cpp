/*
 * Serves the simulated device on a pseudo-terminal. Start opens both sides, makes the line raw and
 * runs Impl::Run in a thread of its own. Run sends queued replies when they fall due and cuts the
 * input into frames at each carriage return. Handle_Frame decodes each frame's header. It answers
 * read commands from Mem and stores write frames that pass their checks, and the faults in F
 * decide which frames are lost, spoiled or refused. The serving thread and the public accessors
 * share the memory, counters and queues under one mutex. Stop sets a flag and wakes the thread
 * through an eventfd before joining it.
 */
#include "luntar_device_sim.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Gives the value of one hex digit in either case, and -1 for any other character.
int Hex_Value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads width digits starting at pos, most significant first. For example, "0A1F" from 0 with
// width 4 gives 0x0A1F. It returns false when the string is too short or a character is not a
// digit, and *value is then left untouched.
bool Parse_Hex(const std::string& s, size_t pos, size_t width, std::uint32_t* value)
{
    if (pos + width > s.size())
        return false;
    std::uint32_t v = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        const int d = Hex_Value(s[i]);
        if (d < 0)
            return false;
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    *value = v;
    return true;
}

// Appends the low width digits in upper case, so higher digits are dropped. For example, 0x1AB
// with width 2 gives "AB".
void Put_Hex(std::string& out, std::uint32_t value, int width)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = width - 1; i >= 0; --i)
        out += digits[(value >> (4 * i)) & 0xF];
}

// A negative from never matches, and a count of 0 or less has no end. For example, from 3 with
// count 2 matches indexes 3 and 4 only.
bool In_Fault(int index, int from, int count) { return from >= 0 && index >= from && (count <= 0 || index < from + count); }

// A speed code missing from the table gives 0, which Line_Faults reports as a wrong rate.
int Bits_Per_Second(speed_t speed)
{
    static const struct {
        speed_t code;
        int value;
    } rates[] = {{B110, 110},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B2400, 2400},
                 {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
                 {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}, {B1500000, 1500000},
                 {B3000000, 3000000}};
    for (const auto& r : rates)
        if (r.code == speed)
            return r.value;
    return 0;
}

Luntar_Device_Sim::Line_Settings Read_Line(int fd)
{
    Luntar_Device_Sim::Line_Settings l;
    termios t{};
    // If tcgetattr fails, Seen stays false, so Handle_Frame tries again at the next frame.
    if (::tcgetattr(fd, &t) != 0)
        return l;
    l.Seen = true;
    // Differing input and output speeds also give 0.
    l.Baud = ::cfgetospeed(&t) == ::cfgetispeed(&t) ? Bits_Per_Second(::cfgetospeed(&t)) : 0;
    switch (t.c_cflag & CSIZE) {
    case CS5: l.Data_Bits = 5; break;
    case CS6: l.Data_Bits = 6; break;
    case CS7: l.Data_Bits = 7; break;
    // CS8, and any size not listed, count as 8 data bits.
    default: l.Data_Bits = 8; break;
    }
    l.Parity = (t.c_cflag & PARENB) != 0;
    l.Stop_Bits = (t.c_cflag & CSTOPB) ? 2 : 1;
    l.Rts_Cts = (t.c_cflag & CRTSCTS) != 0;
    l.Xon_Xoff = (t.c_iflag & (IXON | IXOFF)) != 0;
    l.Canonical = (t.c_lflag & ICANON) != 0;
    l.Echo = (t.c_lflag & ECHO) != 0;
    l.Signals = (t.c_lflag & ISIG) != 0;
    l.Output_Processing = (t.c_oflag & OPOST) != 0;
    return l;
}

} // namespace

// Mutex guards the memory, faults, counters, queues and line state that the serving thread and the
// public methods share.
struct Luntar_Device_Sim::Impl {
    mutable std::mutex Mutex;
    int Master = -1;
    int Slave = -1; // held open so that the terminal lives while no program has it open
    // Stop writes to this eventfd so that the poll in Run returns at once instead of waiting for
    // input or a timeout.
    int Wake = -1;
    std::string Slave_Path;
    std::thread Thread;
    bool Stop_Requested = false;

    Faults F;
    int Baud = 0;
    // Memory starts erased, every byte 0xFF; the constructor then writes the protection block.
    std::vector<std::uint8_t> Mem = std::vector<std::uint8_t>(Memory_Size, 0xFF);
    std::vector<std::string> Frames;
    std::function<void(const std::string&)> Listener;
    // Holds one time per entry of Frames, in the same order.
    std::vector<Clock::time_point> Frame_Times;
    std::map<std::uint32_t, int> Block_Writes; // write frames seen per chosen block
    std::map<std::uint32_t, int> Block_Reads;
    // Writes and Reads count frames of their kind and serve as the indexes of the fault ranges;
    // Frame_Count counts every frame and is checked against Silent_After.
    int Writes = 0;
    int Reads = 0;
    int Frame_Count = 0;
    // Characters received and written; Clear_Frames leaves them as they are.
    std::uint64_t In = 0;
    std::uint64_t Out = 0;

    std::string In_Buf;
    Clock::time_point Line_In_Free{};  // when the last received character has fully arrived
    // A reply, or one piece of it, waiting to go out. Start is the earliest time it may begin, and
    // Sent is how many of its bytes are already written.
    struct Pending {
        std::string Bytes;
        Clock::time_point Start;
        size_t Sent = 0;
        Clock::duration Gap{}; // after the end of the piece before
    };
    std::deque<Pending> Out_Queue;
    Clock::time_point Line_Out_Free{}; // when the last character sent has fully left
    Line_Settings Line;

    // Zeros the 0x80 bytes from 0x3F000, then writes the word most significant byte first, so
    // 0x12345678 becomes 12 34 56 78. Set_Faults runs this again, so the block is rewritten from
    // the new word.
    void Set_Protection_Block()
    {
        const std::uint32_t w = F.Protection_Word;
        std::fill(Mem.begin() + 0x3F000, Mem.begin() + 0x3F080, std::uint8_t(0));
        Mem[0x3F000] = static_cast<std::uint8_t>(w >> 24);
        Mem[0x3F001] = static_cast<std::uint8_t>(w >> 16);
        Mem[0x3F002] = static_cast<std::uint8_t>(w >> 8);
        Mem[0x3F003] = static_cast<std::uint8_t>(w);
    }

    Clock::duration Char_Time() const
    {
        // One character takes 10 bit times: 10^10 ns divided by the baud rate. At 115200 bit/s
        // this is 86805 ns.
        return Baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / Baud) : Clock::duration::zero();
    }

    void Reply(const std::string& bytes, Clock::time_point at)
    {
        // An empty reply, such as an empty Other_Reply or a reply cut to length 0, queues nothing.
        if (bytes.empty())
            return;
        const int pieces = std::min<int>(F.Reply_Pieces, static_cast<int>(bytes.size()));
        // A reply shorter than three characters always goes whole.
        if (pieces <= 1 || bytes.size() < 3) {
            Out_Queue.push_back({bytes, at, 0, {}});
            return;
        }
        // The last two characters alone, the rest shared out among the other pieces.
        const size_t body = bytes.size() - 2;
        // Makes up to pieces - 1 body parts, never more than the body has characters. For example,
        // a 10-character reply in 4 pieces has a body of 8, sent as 3, 3 and 2, and then the last
        // 2.
        const size_t parts = std::min<size_t>(static_cast<size_t>(pieces - 1), body);
        // A negative gap counts as none.
        const auto gap = std::chrono::microseconds(std::max(0, F.Piece_Gap_Us));
        size_t pos = 0;
        for (size_t k = 0; k < parts; ++k) {
            const size_t len = body / parts + (k < body % parts ? 1 : 0);
            // The first piece has no gap of its own, so it may follow the previous reply at once;
            // each later piece waits the gap after the end of the one before.
            Out_Queue.push_back({bytes.substr(pos, len), at, 0, k == 0 ? Clock::duration{} : Clock::duration(gap)});
            pos += len;
        }
        Out_Queue.push_back({bytes.substr(pos), at, 0, gap});
    }

    // Under the mutex. Counts one frame for a chosen block: true while it is to fail.
    bool Chosen_Block_Fails(std::map<std::uint32_t, int>& seen, std::uint32_t address)
    {
        // A block that is not listed never fails and is not counted.
        if (std::find(F.Fail_Blocks.begin(), F.Fail_Blocks.end(), address) == F.Fail_Blocks.end())
            return false;
        // Compares the count before incrementing it: with Fail_Block_Times 1, the first frame sees
        // 0 and fails, and the second sees 1 and passes.
        return seen[address]++ < F.Fail_Block_Times;
    }

    // Under the mutex.
    void Handle_Frame(const std::string& frame, Clock::time_point arrived)
    {
        // The settings are taken at the first frame only, until Clear_Frames resets Line.
        if (!Line.Seen)
            Line = Read_Line(Master);
        Frames.push_back(frame);
        // The listener runs while the mutex is held, so it must not call the simulator's own
        // methods, which take the same mutex.
        if (Listener)
            Listener(frame);
        Frame_Times.push_back(arrived);
        const int index = Frame_Count++;
        // Frame_Count counts every frame, so Silent_After counts frames of any kind. With -1 the
        // device never falls silent; with 0 it is silent from the first frame.
        const bool silent = F.Silent_After >= 0 && index >= F.Silent_After;
        std::uint32_t mem = 0, address = 0, op = 0, length = 0;
        // The header is 14 characters: two for the memory, six for the address, two for the
        // operation and four for the length. For example, "00004000030040" reads 0x40 bytes at
        // 0x4000.
        const bool header = frame.size() >= 14 && Parse_Hex(frame, 0, 2, &mem) && Parse_Hex(frame, 2, 6, &address) &&
                            Parse_Hex(frame, 8, 2, &op) && Parse_Hex(frame, 10, 4, &length);
        const std::string refused = "#02ERR.\r";
        if (header && op == 3 && frame.size() == 14) {
            // The read index advances even when the device is silent or refuses, so the fault
            // indexes follow the frames as received.
            const int read_index = Reads++;
            if (silent)
                return;
            // Refuses any memory other than 0, an empty read, or a read that runs past
            // Memory_Size.
            if (mem != 0 || length == 0 || address + length > Memory_Size) {
                Reply(refused, arrived);
                return;
            }
            std::string r;
            std::uint8_t x = 0;
            // Two hex digits per byte, with the XOR of all the bytes appended as the checksum.
            for (std::uint32_t i = 0; i < length; ++i) {
                Put_Hex(r, Mem[address + i], 2);
                x ^= Mem[address + i];
            }
            const bool chosen_fails = Chosen_Block_Fails(Block_Reads, address);
            // XOR with a nonzero constant always changes the checksum, so the reply never checks.
            if (chosen_fails || In_Fault(read_index, F.Bad_Checksum_From, F.Bad_Checksum_Count))
                x ^= 0x5A;
            Put_Hex(r, x, 2);
            // The reply is cut after the checksum is appended, so a short reply loses its checksum
            // and possibly data. A negative length gives an empty reply, and nothing is sent.
            if (In_Fault(read_index, F.Short_Reply_From, F.Short_Reply_Count))
                r.resize(std::min<size_t>(r.size(), static_cast<size_t>(std::max(0, F.Short_Reply_Length))));
            Reply(r, arrived);
            return;
        }
        if (header && op == 2) {
            // The write index is taken before any fault is applied, so lost acknowledgements are
            // counted too.
            const int write_index = Writes++;
            if (silent || In_Fault(write_index, F.Lose_Ack_From, F.Lose_Ack_Count))
                return;
            if (In_Fault(write_index, F.Other_Reply_From, F.Other_Reply_Count)) {
                Reply(F.Other_Reply, arrived);
                return;
            }
            if (Chosen_Block_Fails(Block_Writes, address)) {
                Reply(refused, arrived);
                return;
            }
            // Only protection words 0 and 2 allow writing.
            const bool writable = F.Protection_Word == 0 || F.Protection_Word == 2;
            // A write frame is the header, then 2 * length data digits, then two checksum digits;
            // 16 bytes make 14 + 32 + 2 = 48 characters. The address range covers areas 0 to 2 and
            // leaves out the protection block.
            bool ok = writable && mem == 0 && length > 0 && frame.size() == 14 + 2 * size_t(length) + 2 &&
                      address >= 0x4000 && address + length <= 0x3C000;
            std::vector<std::uint8_t> data;
            std::uint8_t x = 0;
            // The loop stops at the first bad digit, and ok then stays false.
            for (std::uint32_t i = 0; ok && i < length; ++i) {
                std::uint32_t b = 0;
                ok = Parse_Hex(frame, 14 + 2 * i, 2, &b);
                data.push_back(static_cast<std::uint8_t>(b));
                x ^= static_cast<std::uint8_t>(b);
            }
            std::uint32_t sum = 0;
            // The checksum is the XOR of the data bytes, as in read replies. Any mismatch refuses
            // the frame, and nothing is stored.
            ok = ok && Parse_Hex(frame, 14 + 2 * size_t(length), 2, &sum) && sum == x;
            if (ok)
                std::copy(data.begin(), data.end(), Mem.begin() + address);
            Reply(ok ? "#02O.K.\r" : refused, arrived);
            return;
        }
        // A frame that does not decode, or has any other operation, is refused unless the device
        // is silent.
        if (!silent)
            Reply(refused, arrived);
    }

    // Each round first sends the queued output that is due and works out the poll timeout, under
    // the mutex. It then polls without the mutex and handles what arrived under the mutex again.
    void Run()
    {
        char buf[4096];
        for (;;) {
            int timeout = -1;
            {
                std::lock_guard lock(Mutex);
                if (Stop_Requested)
                    return;
                const auto now = Clock::now();
                // Send what is due.
                while (!Out_Queue.empty()) {
                    Pending& p = Out_Queue.front();
                    // A piece begins no earlier than its own time, and no earlier than the end of
                    // the previous output plus its gap.
                    const auto start = std::max(p.Start, Line_Out_Free + p.Gap);
                    if (now < start) {
                        // The wait is rounded up, and made at least 1 ms, so that poll does not
                        // wake before the piece is due.
                        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(start - now).count();
                        timeout = static_cast<int>(std::max<long long>(1, wait));
                        break;
                    }
                    size_t due = p.Bytes.size();
                    // On a paced line only the characters whose time has passed are due. At 115200
                    // bit/s, 1 ms after the start 11 characters are due.
                    if (Baud > 0)
                        due = std::min(p.Bytes.size(), static_cast<size_t>((now - start) / Char_Time()));
                    if (due > p.Sent) {
                        // The master is non-blocking, so a full terminal takes fewer bytes or
                        // none; the rest goes in a later round.
                        const ssize_t n = ::write(Master, p.Bytes.data() + p.Sent, due - p.Sent);
                        if (n > 0) {
                            p.Sent += static_cast<size_t>(n);
                            Out += static_cast<std::uint64_t>(n);
                        }
                    }
                    if (p.Sent >= p.Bytes.size()) {
                        // On a paced line the line is free when the last character's time ends,
                        // counted from start rather than now, so the pacing does not drift with
                        // how late poll returned.
                        Line_Out_Free = Baud > 0 ? start + Char_Time() * static_cast<long>(p.Bytes.size()) : now;
                        Out_Queue.pop_front();
                        continue;
                    }
                    // A piece left only partly sent is tried again within 1 ms.
                    timeout = 1;
                    break;
                }
            }
            pollfd fds[2] = {{Master, POLLIN, 0}, {Wake, POLLIN, 0}};
            // An interrupted poll just starts another round; any other poll error ends the thread.
            if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
                return;
            if (fds[1].revents & POLLIN) {
                std::uint64_t v;
                // Draining the eventfd stops it from waking every later poll.
                [[maybe_unused]] ssize_t r = ::read(Wake, &v, sizeof v);
            }
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(Master, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard lock(Mutex);
                    In += static_cast<std::uint64_t>(n);
                    const auto now = Clock::now();
                    In_Buf.append(buf, static_cast<size_t>(n));
                    // Each character takes its time on the line; a frame is there when its last one is.
                    Line_In_Free = std::max(Line_In_Free, now);
                    size_t pos;
                    size_t consumed = 0;
                    while ((pos = In_Buf.find('\r', consumed)) != std::string::npos) {
                        if (Baud > 0)
                            Line_In_Free += Char_Time() * static_cast<long>(pos + 1 - consumed);
                        Handle_Frame(In_Buf.substr(consumed, pos - consumed), Baud > 0 ? Line_In_Free : now);
                        consumed = pos + 1;
                    }
                    if (Baud > 0)
                        Line_In_Free += Char_Time() * static_cast<long>(In_Buf.size() - consumed);
                    // Keeps the characters of an unfinished frame for the next read.
                    In_Buf.erase(0, consumed);
                }
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                // Not expected while the slave is held open; do not spin.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
};

// Writes the protection block for the default word 0.
Luntar_Device_Sim::Luntar_Device_Sim() : D(std::make_unique<Impl>()) { D->Set_Protection_Block(); }

Luntar_Device_Sim::~Luntar_Device_Sim()
{
    // Stops the thread before closing the descriptors, because Run still uses Master and Wake.
    Stop();
    if (D->Slave >= 0)
        ::close(D->Slave);
    if (D->Master >= 0)
        ::close(D->Master);
    if (D->Wake >= 0)
        ::close(D->Wake);
}

bool Luntar_Device_Sim::Start(std::string* error)
{
    // Each failure reports the step and the errno text.
    auto fail = [&](const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        return false;
    };
    D->Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (D->Master < 0)
        return fail("posix_openpt");
    if (::grantpt(D->Master) != 0 || ::unlockpt(D->Master) != 0)
        return fail("grantpt/unlockpt");
    char name[256];
    if (::ptsname_r(D->Master, name, sizeof name) != 0)
        return fail("ptsname_r");
    D->Slave_Path = name;
    D->Slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (D->Slave < 0)
        return fail("open slave");
    // Makes the line raw, so that bytes pass unchanged until a program sets the line itself.
    termios t{};
    ::tcgetattr(D->Slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(D->Slave, TCSANOW, &t);
    ::fcntl(D->Master, F_SETFL, ::fcntl(D->Master, F_GETFL) | O_NONBLOCK);
    D->Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (D->Wake < 0)
        return fail("eventfd");
    // The thread starts last, once every descriptor is ready.
    D->Thread = std::thread([this] { D->Run(); });
    return true;
}

void Luntar_Device_Sim::Stop()
{
    // Returns at once if Start never ran or the thread has already been joined.
    if (!D->Thread.joinable())
        return;
    {
        std::lock_guard lock(D->Mutex);
        // The flag is set under the mutex, and the eventfd write then wakes poll, so the thread
        // sees the flag in its next round.
        D->Stop_Requested = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(D->Wake, &one, sizeof one);
    D->Thread.join();
}

std::string Luntar_Device_Sim::Slave_Path() const { return D->Slave_Path; }

void Luntar_Device_Sim::Set_Faults(const Faults& faults)
{
    std::lock_guard lock(D->Mutex);
    D->F = faults;
    D->Set_Protection_Block();
}

bool Luntar_Device_Sim::Set_Foreign_Line()
{
    std::lock_guard lock(D->Mutex);
    termios t{};
    if (D->Slave < 0 || ::tcgetattr(D->Slave, &t) != 0)
        return false;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    // Leaves the character size and parity that cfmakeraw set.
    t.c_cflag |= CSTOPB | CRTSCTS;
    t.c_iflag |= IXON | IXOFF;
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_oflag |= OPOST;
    return ::tcsetattr(D->Slave, TCSANOW, &t) == 0;
}

Luntar_Device_Sim::Line_Settings Luntar_Device_Sim::Line_At_First_Frame() const
{
    std::lock_guard lock(D->Mutex);
    return D->Line;
}

std::string Luntar_Device_Sim::Line_Faults() const
{
    // Line_At_First_Frame takes the lock itself, so this method needs none.
    const Line_Settings l = Line_At_First_Frame();
    if (!l.Seen)
        return "no frame";
    std::string f;
    auto add = [&](bool bad, const std::string& what) {
        if (bad)
            f += (f.empty() ? "" : ", ") + what;
    };
    // Faults are joined with commas, so a line at 9600 bit/s with echo gives "9600 bit/s, echo".
    add(l.Baud != 115200, std::to_string(l.Baud) + " bit/s");
    add(l.Data_Bits != 8, std::to_string(l.Data_Bits) + " data bits");
    add(l.Parity, "parity");
    add(l.Stop_Bits != 1, std::to_string(l.Stop_Bits) + " stop bits");
    add(l.Rts_Cts, "RTS/CTS flow control");
    add(l.Xon_Xoff, "XON/XOFF flow control");
    add(l.Canonical, "canonical input");
    add(l.Echo, "echo");
    add(l.Signals, "signal characters");
    add(l.Output_Processing, "output processing");
    return f;
}

void Luntar_Device_Sim::Set_Baud(int baud)
{
    std::lock_guard lock(D->Mutex);
    D->Baud = baud;
}

std::vector<std::uint8_t> Luntar_Device_Sim::Memory(std::uint32_t address, std::uint32_t length) const
{
    std::lock_guard lock(D->Mutex);
    if (address >= Memory_Size)
        return {};
    // A read that runs past the end is cut off there, and an address past the end gives an empty
    // vector.
    length = std::min(length, Memory_Size - address);
    return std::vector<std::uint8_t>(D->Mem.begin() + address, D->Mem.begin() + address + length);
}

void Luntar_Device_Sim::Load(std::uint32_t address, const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard lock(D->Mutex);
    // Bytes past the end of memory are dropped.
    for (size_t i = 0; i < bytes.size() && address + i < Memory_Size; ++i)
        D->Mem[address + i] = bytes[i];
}

std::vector<std::string> Luntar_Device_Sim::Frames() const
{
    std::lock_guard lock(D->Mutex);
    return D->Frames;
}

void Luntar_Device_Sim::Set_Frame_Listener(std::function<void(const std::string&)> listener)
{
    std::lock_guard lock(D->Mutex);
    D->Listener = std::move(listener);
}

std::vector<std::chrono::steady_clock::time_point> Luntar_Device_Sim::Frame_Times() const
{
    std::lock_guard lock(D->Mutex);
    return D->Frame_Times;
}

int Luntar_Device_Sim::Write_Frames() const
{
    std::lock_guard lock(D->Mutex);
    return D->Writes;
}

int Luntar_Device_Sim::Read_Frames() const
{
    std::lock_guard lock(D->Mutex);
    return D->Reads;
}

void Luntar_Device_Sim::Clear_Frames()
{
    // Leaves the memory, the faults, the pacing and the byte counts as they are.
    std::lock_guard lock(D->Mutex);
    D->Frames.clear();
    D->Frame_Times.clear();
    D->Block_Writes.clear();
    D->Block_Reads.clear();
    D->Line = {};
    D->Writes = 0;
    D->Reads = 0;
    D->Frame_Count = 0;
}

std::uint64_t Luntar_Device_Sim::Bytes_In() const
{
    std::lock_guard lock(D->Mutex);
    return D->In;
}

std::uint64_t Luntar_Device_Sim::Bytes_Out() const
{
    std::lock_guard lock(D->Mutex);
    return D->Out;
}
