#pragma once
// The download worker: a thread that owns the serial port and speaks the device's download
// protocol. Every command is one line of upper-case hexadecimal digits ended by a carriage
// return; every transfer moves one 128-byte block of device memory per frame.
//
// The window starts one operation at a time: it fills the worker's fields while the worker is
// idle and then, last, writes the operation code (State). State is the one field that both
// threads write; it is one atomic value, and the worker sets it back to idle only after its last
// use of the transfer's file. While idle the worker sleeps on a condition variable.

#include "updater/CommInt.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Luntar {

constexpr int Block_Size = 128;
constexpr int Command_Frame_Len = 15;
constexpr int Write_Frame_Len = 2 * Block_Size + 17; // 273
constexpr int Read_Reply_Len = 2 * Block_Size + 2;   // 258
constexpr int Max_Reply_Chars = 321;
constexpr int Max_Ack_Chars = 256;

constexpr int Op_Read = 3;
constexpr int Op_Write = 2;

struct Memory_Area {
    std::uint32_t First;
    std::uint32_t Last;
    std::uint32_t Size() const { return Last - First + 1; }
};
// 0: firmware, 1: "bank_pg.bin", 2: "bank_data.bin".
constexpr Memory_Area Areas[3] = {{0x4000, 0x23FFF}, {0x24000, 0x25FFF}, {0x26000, 0x3BFFF}};
constexpr std::uint32_t Protection_Address = 0x3F000;

// State codes.
constexpr int State_Idle = 0;
constexpr int State_Read = 5;
constexpr int State_Write = 6;
constexpr int State_Reset = 7;
constexpr int State_Protection = 10;

// Result of starting an operation.
enum class Start_Code {
    Ok = 1,          // started
    Busy = -1,       // the worker is not idle; nothing changed
    File_Error = -2, // no such area, or the transfer file cannot be opened or created
    Too_Large = -3,  // the file (or length) does not fit its memory area
};

// Memory code (2 digits), address (6), operation (2), length (4), carriage return.
std::string Command_Frame(std::uint8_t mem_code, std::uint32_t address, int operation, int length);
// The first 14 characters of a write command, the 128 bytes as 256 digits, their XOR as two
// digits, a carriage return.
std::string Write_Frame(std::uint8_t mem_code, std::uint32_t address, const std::uint8_t* data);
std::uint8_t Xor_Of(const std::uint8_t* data, int count);

// Decodes a read reply: the last two characters are the checksum; before them every hex digit
// ("0"-"9", "A"-"F") counts and every other character is skipped. At most 128 bytes are stored
// in block. The reply is good only with exactly 128 bytes and a checksum (hex digits, either
// case) equal to their XOR.
bool Decode_Read_Reply(const char* chars, int count, std::uint8_t* block, int* block_len);

// A write is acknowledged by a reply of at least 7 characters holding "O.K." at 3..6.
bool Is_Acknowledgement(const char* chars, int count);

} // namespace Luntar

class Tarm_SER {
public:
    explicit Tarm_SER(const std::string& port_name = std::string());
    // Stops the worker (ending a running operation as failed) and joins it; the port closes.
    ~Tarm_SER();
    Tarm_SER(const Tarm_SER&) = delete;
    Tarm_SER& operator=(const Tarm_SER&) = delete;

    // Lets the thread run: its first act is Open_Port.
    void Resume();
    bool Running() const { return Thread.joinable(); }

    // Operations of the window's thread. Each refuses unless idle.
    Luntar::Start_Code Start_Read_Protection();
    Luntar::Start_Code Start_Read_Program(int area, std::uint32_t length);
    // The file must be a regular file of at least one byte; anything else (missing, a FIFO, a
    // device, empty) is refused with File_Error before anything is opened for reading.
    Luntar::Start_Code Start_Write_Program(int area, std::int64_t* size);
    Luntar::Start_Code Start_Reset();
    // Ends the running operation as failed (the transfer file is closed first) and keeps the
    // worker alive. Does nothing when idle.
    void Abort();

    std::string Port_Name;
    std::atomic<int> Port_Opened{0};
    std::unique_ptr<TComm> Comm;
    std::atomic<int> State{Luntar::State_Idle};
    std::uint8_t Mem_Code = 0;
    std::atomic<std::uint32_t> Start_Address{0};
    std::atomic<std::uint32_t> End_Address{0};
    std::atomic<std::uint32_t> Cur_Address{0};
    std::string File_Name;
    std::uint8_t Block_Buf[Luntar::Block_Size] = {};
    std::uint8_t Block_Len = 0;
    char Frame_Buf[Luntar::Write_Frame_Len + 1] = {};
    std::int32_t Protection_Word = 0;
    bool Error_Flag = false; // a block of the current operation failed at least once
    bool Resend = false;
    // Set when the worker gave the last operation up (a block failed on every try, the port or
    // the file failed, or it was aborted); read by the window once State is idle again.
    bool Op_Failed = false;

    // Tries of one block (and of the protection read) before the operation is given up.
    int Max_Block_Tries = 3;
    // Empty polls before an acknowledgement wait ends (10 ms apart).
    int Ack_Wait_Polls = 1100;
    // Polls before a read reply is given up.
    int Reply_Wait_Polls = 50;
    // Polls that a reply too short to hold "O.K." may stand still before it is taken as complete
    // (a line that delivers in pieces pauses between them).
    int Ack_Settle_Polls = 50;

private:
    void Execute();
    void Open_Port();
    void Read_Step();
    void Write_Step();
    void Protection_Step();
    bool Send_Frame(const char* frame, int length);
    bool Receive_Read_Reply();
    bool Wait_Acknowledgement();
    void Discard_Input();
    // Hands a transfer of length bytes from address first, with its opened file, to the idle
    // worker: every field of the last transfer starts afresh, and the state code comes last.
    void Begin_Transfer(std::FILE* file, std::uint32_t first, std::uint32_t length, int state);
    void Finish(bool failed);
    void Set_State(int code);
    // Waits ms milliseconds or until the worker is told to stop or abort; false then.
    bool Pause(int ms);
    bool Stopping() const { return Terminated.load() || Abort_Request.load(); }

    std::FILE* File = nullptr;
    int Block_Tries = 0;
    std::thread Thread;
    std::mutex Wake_Mutex;
    std::condition_variable Wake;
    std::atomic<bool> Terminated{false};
    std::atomic<bool> Abort_Request{false};
};
