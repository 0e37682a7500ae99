#pragma once
// A Luntar device of the older hardware in its boot mode, on a Linux pseudo-terminal, for the
// updater's tests: it answers the download frames (read command, write frame), keeps the
// device memory and can be told to misbehave (protection set, lost acknowledgements, bad
// checksums, short replies, silence). It can pace its line like a real one at a given baud rate
// (10 bit times per character, in both directions).
//
// Replies: a read command gets the 2 * n hex digits of the block and their XOR as two digits
// (nothing after them); a good write frame gets "#02O.K.\r"; a refused frame gets "#02ERR.\r".
// It can also fail chosen blocks, and answer write frames with a text of the test's choosing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Luntar_Device_Sim {
public:
    static constexpr std::uint32_t Memory_Size = 0x40000;

    // Misbehaviour. The "from" fields count the frames of that kind from 0 (since the start or
    // the last Clear_Frames); -1 = never; a
    // count of 0 with a valid "from" means every frame from there on.
    struct Faults {
        std::uint32_t Protection_Word = 0;
        int Lose_Ack_From = -1;   // write frames that get no answer at all
        int Lose_Ack_Count = 1;
        int Bad_Checksum_From = -1; // read replies whose checksum is wrong
        int Bad_Checksum_Count = 1;
        int Short_Reply_From = -1; // read replies cut to Short_Reply_Length characters
        int Short_Reply_Count = 1;
        int Short_Reply_Length = 200;
        int Silent_After = -1; // frames answered before the device falls silent; 0 = silent
        // Blocks chosen by their device address: the first Fail_Block_Times write frames of
        // each get the refusal (their data is not stored) and its first Fail_Block_Times read
        // replies a wrong checksum; writes and reads of a block count apart.
        std::vector<std::uint32_t> Fail_Blocks;
        int Fail_Block_Times = 1;
        // Write frames that get Other_Reply in place of the device's answer (their data is not
        // stored), counted like the other faults.
        int Other_Reply_From = -1;
        int Other_Reply_Count = 1;
        std::string Other_Reply;
        // Every reply (read reply, acknowledgement, refusal) goes out in this many pieces (0 or
        // 1: whole), each piece Piece_Gap_Us after the end of the one before. The last piece is
        // the reply's last two characters (the checksum of a read reply); the rest is shared
        // out evenly among the others.
        int Reply_Pieces = 0;
        int Piece_Gap_Us = 0;
    };

    // The line's settings as the device side sees them (the terminal's settings, read on the
    // master side) when the first frame arrived.
    struct Line_Settings {
        bool Seen = false;
        int Baud = 0;      // bit/s, 0 when not a known rate
        int Data_Bits = 0;
        bool Parity = false;
        int Stop_Bits = 0;
        bool Rts_Cts = false;
        bool Xon_Xoff = false; // IXON or IXOFF
        bool Canonical = false, Echo = false, Signals = false, Output_Processing = false;
    };

    Luntar_Device_Sim();
    ~Luntar_Device_Sim();
    Luntar_Device_Sim(const Luntar_Device_Sim&) = delete;
    Luntar_Device_Sim& operator=(const Luntar_Device_Sim&) = delete;

    // Creates the pseudo-terminal and starts serving. False (with a reason) on failure.
    bool Start(std::string* error = nullptr);
    void Stop();
    // The device path a program opens (the terminal's slave side).
    std::string Slave_Path() const;

    void Set_Faults(const Faults& faults);
    // Puts the line into a state no download would use (9600 bit/s, two stop bits, hardware and
    // software flow control, canonical input with echo and signals, output processing), so
    // that only a program that sets every line setting itself meets Line_Faults. After Start,
    // before the program opens the line.
    bool Set_Foreign_Line();
    Line_Settings Line_At_First_Frame() const;
    // Empty when the first frame came over a line of 115200 bit/s, 8 data bits, no parity, one
    // stop bit, no flow control, raw; otherwise what differed (or that no frame came).
    std::string Line_Faults() const;
    // 0: no pacing (as fast as the terminal goes).
    void Set_Baud(int baud);

    std::vector<std::uint8_t> Memory(std::uint32_t address, std::uint32_t length) const;
    void Load(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    // Every frame received, without its carriage return, in order.
    std::vector<std::string> Frames() const;
    // Called with each frame (without its carriage return) as it is received, in the device's
    // thread, before the device answers it. Set before Start.
    void Set_Frame_Listener(std::function<void(const std::string&)> listener);
    // When each of them had fully arrived at the device (on a paced line: when its last
    // character was through).
    std::vector<std::chrono::steady_clock::time_point> Frame_Times() const;
    int Write_Frames() const; // write frames received
    int Read_Frames() const;  // read commands received
    // Forgets the frames (and the line settings seen at the first) and restarts the counts
    // (also those of the faults, and the failures of chosen blocks).
    void Clear_Frames();
    // Characters the device received and sent.
    std::uint64_t Bytes_In() const;
    std::uint64_t Bytes_Out() const;

private:
    struct Impl;
    std::unique_ptr<Impl> D;
};
