/*
 * Builds and decodes the protocol's text frames and runs the worker thread that carries them over
 * the port. The window's thread calls a Start_ method, which checks that the worker is idle, opens
 * the transfer file, sets the fields and writes State last. The worker, asleep in Execute while
 * idle, then calls the matching step once per loop until the range is done, the tries run out, or
 * an abort or port error ends it. Finish closes the file, records Op_Failed and only then returns
 * State to idle, so a window that sees idle can use the result and the file. Every state, abort
 * and termination change goes through Wake_Mutex and Wake, so a sleeping worker sees it.
 */
#include "updater/arm_usb.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Luntar {

namespace {
const char Hex_Digits[] = "0123456789ABCDEF";

// Writes width digits, most significant first, and drops bits above width: 0x80 with width 4 gives
// "0080", and 0x12345 with width 2 gives "45".
void Put_Hex(std::string& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out += Hex_Digits[(value >> (4 * i)) & 0xF];
}

// Upper-case digits only: what the reply's data may hold.
int Data_Digit(char c)
{
    // Lower-case letters give -1 here, so Decode_Read_Reply skips them in the data part as it
    // skips separators.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Either case: what the checksum may hold.
int Any_Digit(char c)
{
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return Data_Digit(c);
}
} // namespace

// The fixed widths make every command 15 characters. Mem_code 0, address 0x4000, operation Op_Read
// and length 128 give "00", "004000", "03", "0080" and the carriage return.
std::string Command_Frame(std::uint8_t mem_code, std::uint32_t address, int operation, int length)
{
    std::string f;
    f.reserve(Command_Frame_Len);
    Put_Hex(f, mem_code, 2);
    Put_Hex(f, address, 6);
    Put_Hex(f, static_cast<std::uint32_t>(operation), 2);
    Put_Hex(f, static_cast<std::uint32_t>(length), 4);
    f += '\r';
    return f;
}

// Plain XOR of count bytes, and 0 when count is 0. The same checksum goes out with each write and
// is checked in each read reply.
std::uint8_t Xor_Of(const std::uint8_t* data, int count)
{
    std::uint8_t x = 0;
    for (int i = 0; i < count; ++i)
        x ^= data[i];
    return x;
}

std::string Write_Frame(std::uint8_t mem_code, std::uint32_t address, const std::uint8_t* data)
{
    std::string f = Command_Frame(mem_code, address, Op_Write, Block_Size);
    // Removing the carriage return leaves the 14 header characters. The 256 data digits, 2
    // checksum digits and a final carriage return then make the 273 of Write_Frame_Len.
    f.pop_back(); // the carriage return goes at the very end
    f.reserve(Write_Frame_Len);
    for (int i = 0; i < Block_Size; ++i)
        Put_Hex(f, data[i], 2);
    Put_Hex(f, Xor_Of(data, Block_Size), 2);
    f += '\r';
    return f;
}

bool Decode_Read_Reply(const char* chars, int count, std::uint8_t* block, int* block_len)
{
    // The block and its length are cleared first, so the caller gets zeros and the count of stored
    // bytes even when the reply is refused.
    std::memset(block, 0, Block_Size);
    *block_len = 0;
    if (count < 2)
        return false;
    int bytes = 0;
    bool overflow = false;
    std::uint8_t running = 0;
    int high = -1;
    // The loop stops two characters short because those two are the checksum. Each pair of data
    // digits forms one byte, high nibble first; a lone digit left at the end is dropped.
    for (int i = 0; i < count - 2; ++i) {
        const int d = Data_Digit(chars[i]);
        if (d < 0)
            continue;
        if (high < 0) {
            high = d;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(high << 4 | d);
        high = -1;
        if (bytes < Block_Size) {
            block[bytes++] = byte;
            running ^= byte;
        } else {
            // Extra bytes keep the loop going but make the reply bad. A reply of 129 bytes fails
            // even when its first 128 bytes and the checksum agree.
            overflow = true; // digits beyond one block are never stored
        }
    }
    *block_len = bytes;
    // Example: 256 data digits followed by "7f" is good when the 128 bytes XOR to 0x7F. A reply
    // ending in "7G" returns false, with block_len still set.
    const int c1 = Any_Digit(chars[count - 2]);
    const int c2 = Any_Digit(chars[count - 1]);
    if (c1 < 0 || c2 < 0)
        return false;
    return !overflow && bytes == Block_Size && static_cast<std::uint8_t>(c1 << 4 | c2) == running;
}

bool Is_Acknowledgement(const char* chars, int count)
{
    // The first three characters are not checked: "xyzO.K." is an acknowledgement, while "O.K."
    // alone is too short.
    return count >= 7 && chars[3] == 'O' && chars[4] == '.' && chars[5] == 'K' && chars[6] == '.';
}

} // namespace Luntar

using namespace Luntar;

Tarm_SER::Tarm_SER(const std::string& port_name) : Port_Name(port_name) {}

Tarm_SER::~Tarm_SER()
{
    {
        // Terminated is set under Wake_Mutex, so a worker that has just tested its wait predicate
        // cannot go to sleep and miss the notify.
        std::lock_guard lock(Wake_Mutex);
        Terminated.store(true);
    }
    Wake.notify_all();
    if (Thread.joinable())
        Thread.join();
    // Finish has already closed the file of any operation the worker ran. This close covers a file
    // that is still held after the join.
    if (File) {
        std::fclose(File);
        File = nullptr;
    }
}

void Tarm_SER::Resume()
{
    // The joinable check keeps a second Resume from assigning to a running std::thread, which
    // would call std::terminate.
    if (!Thread.joinable())
        Thread = std::thread([this] { Execute(); });
}

void Tarm_SER::Set_State(int code)
{
    {
        // Storing under the mutex pairs with the predicate waits in Execute and Pause, so a change
        // made just before the worker sleeps is not lost.
        std::lock_guard lock(Wake_Mutex);
        State.store(code);
    }
    Wake.notify_all();
}

bool Tarm_SER::Pause(int ms)
{
    std::unique_lock lock(Wake_Mutex);
    // With a predicate, wait_for returns the predicate's value, which is true when a stop or abort
    // came. Negated, true means the full ms passed.
    return !Wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Stopping(); });
}

// ---------------------------------------------------------------------------------------------
// Start operations (window thread)

void Tarm_SER::Begin_Transfer(std::FILE* file, std::uint32_t first, std::uint32_t length, int state)
{
    File = file;
    Error_Flag = false;
    Op_Failed = false;
    Resend = false;
    Block_Tries = 0;
    Abort_Request.store(false);
    Mem_Code = 0;
    Start_Address = first;
    // End_Address is one past the last byte. The worker stops once Cur_Address reaches or passes
    // it, so a length that is not a multiple of 128 still moves a whole last block.
    End_Address = first + length;
    Cur_Address = first;
    Set_State(state); // last: the worker takes the transfer from here on
}

Start_Code Tarm_SER::Start_Read_Protection()
{
    // A refused start touches nothing, so the running operation goes on as it was.
    if (State.load() != State_Idle)
        return Start_Code::Busy;
    Error_Flag = false;
    Op_Failed = false;
    Abort_Request.store(false);
    Mem_Code = 0;
    // This is one block at Protection_Address with no file. Protection_Step reads it into
    // Protection_Word.
    Start_Address = Protection_Address;
    End_Address = Protection_Address + Block_Size;
    Cur_Address = Protection_Address;
    Set_State(State_Protection);
    return Start_Code::Ok;
}

Start_Code Tarm_SER::Start_Read_Program(int area, std::uint32_t length)
{
    if (State.load() != State_Idle)
        return Start_Code::Busy;
    if (area < 0 || area > 2)
        return Start_Code::File_Error;
    const Memory_Area& a = Areas[area];
    // A length of 0 means the whole area. Area 1 runs from 0x24000 to 0x25FFF, which is 8192 bytes
    // or 64 blocks.
    if (length == 0)
        length = a.Size();
    if (length > a.Size())
        return Start_Code::Too_Large;
    // "wb" creates or truncates File_Name before the first block arrives. A later failure leaves
    // the file holding as much as was read.
    std::FILE* f = std::fopen(File_Name.c_str(), "wb");
    if (!f)
        return Start_Code::File_Error;
    Begin_Transfer(f, a.First, length, State_Read);
    return Start_Code::Ok;
}

Start_Code Tarm_SER::Start_Write_Program(int area, std::int64_t* size)
{
    if (State.load() != State_Idle)
        return Start_Code::Busy;
    if (area < 0 || area > 2)
        return Start_Code::File_Error;
    const Memory_Area& a = Areas[area];
    // Only a regular file with something in it is an image: a FIFO would block the opening (and
    // the window with it), a device has no size, and an empty file leaves nothing to write.
    // The path is looked at before it is opened, and the opened file once more, since the path
    // may have been replaced in between.
    struct stat st {};
    if (::stat(File_Name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return Start_Code::File_Error;
    // O_NONBLOCK makes the open return at once even if the path has become a FIFO since the stat.
    // Once fdopen succeeds, the FILE owns fd, which is why only the failing branches close fd
    // directly.
    const int fd = ::open(File_Name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Start_Code::File_Error;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        ::close(fd);
        return Start_Code::File_Error;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return Start_Code::File_Error;
    }
    // size is filled before the size test, so the caller also learns the length of a file refused
    // as Too_Large. Area 0 holds 0x20000 bytes (131072), so a 131073-byte image is refused.
    if (size)
        *size = st.st_size;
    // A file that does not fit its area would overwrite the next one: refused before any write.
    if (st.st_size > static_cast<std::int64_t>(a.Size())) {
        std::fclose(f);
        return Start_Code::Too_Large;
    }
    Begin_Transfer(f, a.First, static_cast<std::uint32_t>(st.st_size), State_Write);
    return Start_Code::Ok;
}

Start_Code Tarm_SER::Start_Reset()
{
    if (State.load() != State_Idle)
        return Start_Code::Busy;
    // No file or address is set. Execute answers State_Reset with Finish(false) on its next loop.
    Op_Failed = false;
    Abort_Request.store(false);
    Set_State(State_Reset);
    return Start_Code::Ok;
}

void Tarm_SER::Abort()
{
    if (State.load() == State_Idle)
        return;
    {
        // This is set under the mutex for the same reason as in Set_State. The worker sees it in
        // Pause or at the top of the Execute loop, where Finish(true) closes the file.
        std::lock_guard lock(Wake_Mutex);
        Abort_Request.store(true);
    }
    Wake.notify_all();
}

// ---------------------------------------------------------------------------------------------
// Worker thread

void Tarm_SER::Open_Port()
{
    // If any setting or the opening throws, Port_Opened stays 0 and the worker still enters its
    // loop.
    try {
        Comm = std::make_unique<TComm>(nullptr);
        Comm->SetBaudRate(br115200);
        Comm->SetDatabits(da8);
        Comm->SetDeviceName(Port_Name);
        Comm->SetFlowControl(fcNone);
        Comm->SetParity(paNone);
        Comm->SetStopbits(sb10);
        Comm->Open();
        Comm->SetDTR(true);
        Port_Opened.store(1);
    } catch (const ECommError&) {
        Port_Opened.store(0);
        if (Comm)
            Comm->Close();
    }
}

void Tarm_SER::Execute()
{
    Open_Port();
    while (!Terminated.load()) {
        const int state = State.load();
        // The abort is handled before the switch, so a step that returned early on Stopping() is
        // not run again. Finish(true) sets State to idle, so this branch runs once per abort.
        if (state != State_Idle && Abort_Request.load()) {
            Finish(true);
            continue;
        }
        try {
            switch (state) {
            case State_Idle: {
                std::unique_lock lock(Wake_Mutex);
                // The predicate also covers a change made before the wait began and any spurious
                // wake.
                Wake.wait(lock, [this] { return Terminated.load() || State.load() != State_Idle; });
                break;
            }
            case State_Read: Read_Step(); break;
            case State_Write: Write_Step(); break;
            case State_Protection: Protection_Step(); break;
            case State_Reset: // no reset frame exists: the request is answered at once
            default: Finish(false); break;
            }
        } catch (const ECommError&) {
            // The port failed during the operation: the operation fails, the worker goes on.
            Finish(true);
        }
        std::this_thread::yield();
    }
    // An operation still running at termination ends as failed, which closes its file before the
    // port is released.
    if (State.load() != State_Idle)
        Finish(true);
    Comm.reset(); // closes the port and joins its event thread
}

void Tarm_SER::Finish(bool failed)
{
    if (File) {
        // A read-back is done only when the close, which writes out the last buffered bytes,
        // held as well.
        if (std::fclose(File) != 0)
            failed = true;
        File = nullptr;
    }
    // Op_Failed is written before State goes idle, so a window that sees idle also sees the
    // result.
    Op_Failed = failed;
    Set_State(State_Idle); // last: the window may use the file from now on
}

bool Tarm_SER::Send_Frame(const char* frame, int length)
{
    // Purging both directions first keeps leftover bytes of an earlier reply from being taken as
    // the answer to this frame.
    Comm->PurgeOutput();
    Comm->PurgeInput();
    return Comm->Write(frame, length) == length;
}

void Tarm_SER::Discard_Input()
{
    char scratch[512];
    while (Comm->InputCount() > 0 && Comm->Read(scratch, sizeof scratch) > 0) {
    }
}

bool Tarm_SER::Receive_Read_Reply()
{
    std::memset(Block_Buf, 0, sizeof Block_Buf);
    Block_Len = 0;
    bool good = false;
    // The polls are 10 ms apart, so with 50 polls a reply has about half a second to reach 258
    // characters. One Read takes at most 321 characters. Anything after that is discarded, and so
    // is a partial reply on timeout. Pause returning false ends the wait at once on a stop or
    // abort.
    for (int polls = 0; polls < Reply_Wait_Polls; ++polls) {
        const int waiting = Comm->InputCount();
        if (waiting >= Read_Reply_Len) {
            char reply[Max_Reply_Chars];
            const int n = Comm->Read(reply, Max_Reply_Chars);
            int len = 0;
            good = n > 0 && Decode_Read_Reply(reply, n, Block_Buf, &len);
            Block_Len = static_cast<std::uint8_t>(len);
            break;
        }
        if (!Pause(10))
            break;
    }
    Discard_Input();
    return good;
}

bool Tarm_SER::Wait_Acknowledgement()
{
    constexpr int Ack_Chars = 7; // "O.K." at positions 3 to 6
    int last = 0;
    int empty_polls = 0;
    int growing_polls = 0;
    int short_polls = 0;
    for (;;) {
        // The three counters add up over the whole wait, not in a row: 1100 empty polls make about
        // 11 seconds of silence. A reply is read only once its count stands still between two
        // polls and it either holds at least 7 characters or has stayed short for Ack_Settle_Polls
        // polls.
        const int waiting = Comm->InputCount();
        if (waiting <= 0) {
            if (++empty_polls >= Ack_Wait_Polls)
                return false;
        } else if (waiting != last) {
            // Still arriving; a reply that never stops growing is given up like silence.
            last = waiting;
            if (++growing_polls >= Ack_Wait_Polls)
                return false;
        } else if (waiting < Ack_Chars && ++short_polls < Ack_Settle_Polls) {
            // Too short to be judged yet: the rest of a reply in pieces may still come.
        } else {
            char reply[Max_Ack_Chars];
            const int n = Comm->Read(reply, Max_Ack_Chars);
            Discard_Input();
            return Is_Acknowledgement(reply, n);
        }
        if (!Pause(10))
            return false;
    }
}

void Tarm_SER::Read_Step()
{
    if (Cur_Address.load() >= End_Address.load()) {
        Finish(false);
        return;
    }
    const std::string frame = Command_Frame(Mem_Code, Cur_Address.load(), Op_Read, Block_Size);
    std::memcpy(Frame_Buf, frame.data(), frame.size());
    const bool sent = Send_Frame(Frame_Buf, static_cast<int>(frame.size()));
    if (sent && Receive_Read_Reply()) {
        // A good reply always holds the whole block; the file gets it whole.
        if (std::fwrite(Block_Buf, 1, Block_Len, File) != Block_Len) {
            Finish(true);
            return;
        }
        // The address moves by a full block, the last block included. Cur_Address may then end
        // past End_Address, and the test at the top finishes the read.
        Cur_Address.fetch_add(Block_Size);
        Block_Tries = 0;
        return;
    }
    Error_Flag = true;
    // On a stop or abort the step returns without counting the try. Execute's abort check or its
    // termination then ends the operation as failed.
    if (Stopping())
        return;
    // With Max_Block_Tries at 3, a block that fails three times in a row fails the whole transfer.
    // A good block resets the count.
    if (++Block_Tries >= Max_Block_Tries) {
        Finish(true);
        return;
    }
    Pause(10);
}

void Tarm_SER::Write_Step()
{
    if (Cur_Address.load() >= End_Address.load()) {
        Finish(false);
        return;
    }
    // On a resend Block_Buf still holds the failed block, so the file is not read again and its
    // position stays at the next block.
    if (!Resend) {
        // Zeroing first pads a short last block. A 200-byte file sends 128 bytes, then 72 bytes
        // followed by 56 zeros.
        std::memset(Block_Buf, 0, sizeof Block_Buf);
        const size_t n = std::fread(Block_Buf, 1, Block_Size, File);
        if (n == 0 && std::ferror(File)) {
            Finish(true);
            return;
        }
    }
    Resend = false;
    const std::string frame = Write_Frame(Mem_Code, Cur_Address.load(), Block_Buf);
    std::memcpy(Frame_Buf, frame.data(), frame.size());
    if (Send_Frame(Frame_Buf, static_cast<int>(frame.size())) && Wait_Acknowledgement()) {
        Cur_Address.fetch_add(Block_Size);
        Block_Tries = 0;
        return;
    }
    Error_Flag = true;
    Resend = true;
    if (Stopping())
        return;
    if (++Block_Tries >= Max_Block_Tries)
        Finish(true);
}

void Tarm_SER::Protection_Step()
{
    Protection_Word = -1;
    for (int attempt = 0; attempt < Max_Block_Tries; ++attempt) {
        const std::string frame = Command_Frame(Mem_Code, Protection_Address, Op_Read, Block_Size);
        std::memcpy(Frame_Buf, frame.data(), frame.size());
        if (Send_Frame(Frame_Buf, static_cast<int>(frame.size())) && Receive_Read_Reply()) {
            // The first four bytes are taken most significant first, so 12 34 56 78 gives
            // 0x12345678. The other 124 bytes are not used.
            Protection_Word = static_cast<std::int32_t>(std::uint32_t(Block_Buf[0]) << 24 | std::uint32_t(Block_Buf[1]) << 16 |
                                                        std::uint32_t(Block_Buf[2]) << 8 | std::uint32_t(Block_Buf[3]));
            Finish(false);
            return;
        }
        Error_Flag = true;
        // A stop, an abort or an interrupted pause ends the tries early. The Finish(true) below
        // then closes the operation.
        if (Stopping() || !Pause(10))
            break;
    }
    // No good reply: the word stays -1 (unknown) and the read has failed.
    Finish(true);
}
