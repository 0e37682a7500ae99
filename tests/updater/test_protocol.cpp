// The download protocol: frame texts, reply decoding and acknowledgements, and the worker
// against the simulated device on a pseudo-terminal (exact frames, block bounds, retries).
#include "updater/arm_usb.h"
#include "support/luntar_device_sim.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Luntar;

namespace {

std::vector<std::uint8_t> Random_Bytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(gen());
    return v;
}

QByteArray To_Bytes(const std::vector<std::uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size())); }

std::string Hex(const std::vector<std::uint8_t>& v)
{
    static const char d[] = "0123456789ABCDEF";
    std::string s;
    for (auto b : v) {
        s += d[b >> 4];
        s += d[b & 15];
    }
    return s;
}

// The block checksum as the device computes it, written here on its own so that no expected
// frame or reply takes its checksum from the code under test: every byte XORed in turn.
std::uint8_t Block_Xor(const std::vector<std::uint8_t>& block)
{
    unsigned x = 0;
    for (auto b : block)
        x ^= b;
    return static_cast<std::uint8_t>(x);
}

std::string Reply_For(const std::vector<std::uint8_t>& block) { return Hex(block) + Hex({Block_Xor(block)}); }

// A write frame as the device receives it, without its carriage return.
std::string Expected_Write_Frame(std::uint32_t address, const std::vector<std::uint8_t>& block)
{
    char head[16];
    std::snprintf(head, sizeof head, "00%06X020080", address);
    return head + Hex(block) + Hex({Block_Xor(block)});
}

// Blocks whose checksums are written out: each differs from the byte sum (in brackets).
struct Known_Block {
    const char* name;
    std::vector<std::uint8_t> data;
    const char* xor_digits;
    const char* sum_digits;
};

std::vector<Known_Block> Known_Blocks()
{
    std::vector<std::uint8_t> ascending(128), ff(128, 0xFF), two(128, 0), four(128, 0);
    for (int i = 0; i < 128; ++i)
        ascending[i] = static_cast<std::uint8_t>(i);
    two[0] = 0x03;
    two[1] = 0x01;
    four[0] = 0xA5;
    four[1] = 0x5A;
    four[2] = 0x0F;
    four[127] = 0x80;
    return {
        {"bytes 00 to 7F", ascending, "00", "C0"},
        {"128 bytes FF", ff, "00", "80"},
        {"03 01 and zeros", two, "02", "04"},
        {"A5 5A 0F ... 80", four, "70", "8E"},
    };
}

// Worker on a simulated device with a temporary folder.
struct Bench {
    Luntar_Device_Sim Sim;
    QTemporaryDir Dir;
    std::unique_ptr<Tarm_SER> Worker;

    explicit Bench(bool open = true)
    {
        std::string error;
        EXPECT_TRUE(Sim.Start(&error)) << error;
        Worker = std::make_unique<Tarm_SER>(Sim.Slave_Path());
        Worker->Ack_Wait_Polls = 30; // a lost acknowledgement costs 0.3 s here, not 11 s
        if (open)
            Open();
    }
    void Open()
    {
        Worker->Resume();
        for (int i = 0; i < 200 && Worker->Port_Opened.load() != 1; ++i)
            QThread::msleep(5);
        EXPECT_EQ(Worker->Port_Opened.load(), 1);
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    bool Wait_Idle(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (Worker->State.load() != State_Idle) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(2);
        }
        return true;
    }
    void Write_File(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(To_Bytes(bytes));
    }
    Start_Code Start_Write(int area, const char* name, std::int64_t* size = nullptr)
    {
        Worker->File_Name = Path(name).toStdString();
        std::int64_t s = 0;
        const Start_Code r = Worker->Start_Write_Program(area, &s);
        if (size)
            *size = s;
        return r;
    }
    Start_Code Start_Read(int area, std::uint32_t length, const char* name)
    {
        Worker->File_Name = Path(name).toStdString();
        return Worker->Start_Read_Program(area, length);
    }
    QByteArray File(const char* name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST(Frames, CommandAndWriteFramesAreExact)
{
    EXPECT_EQ(Command_Frame(0, Protection_Address, Op_Read, 128), "0003F000030080\r");
    EXPECT_EQ(Command_Frame(0, 0x26000, Op_Read, 128), "00026000030080\r");
    EXPECT_EQ(Command_Frame(0x1F, 0xABCDEF, Op_Write, 0x1234), "1FABCDEF021234\r");

    std::vector<std::uint8_t> block(128);
    for (int i = 0; i < 128; ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::string f = Write_Frame(0, 0x24B80, block.data());
    ASSERT_EQ(f.size(), 273u);
    EXPECT_EQ(f.substr(0, 14), "00024B80020080");
    EXPECT_EQ(f.substr(14, 256), Hex(block));
    EXPECT_EQ(f.substr(270, 2), Hex({Block_Xor(block)}));
    EXPECT_EQ(f.back(), '\r');
    std::vector<std::uint8_t> zeros(128, 0);
    EXPECT_EQ(Write_Frame(0, 0x4000, zeros.data()), "00004000020080" + std::string(256, '0') + "00\r");

    // Checksums written out, where the XOR and the byte sum differ.
    for (const Known_Block& k : Known_Blocks()) {
        const std::string want = "00004000020080" + Hex(k.data) + k.xor_digits + "\r";
        EXPECT_EQ(Write_Frame(0, 0x4000, k.data.data()), want) << k.name;
        EXPECT_NE(std::string(k.xor_digits), k.sum_digits) << k.name;
    }
    std::vector<std::uint8_t> ascending(128);
    for (int i = 0; i < 128; ++i)
        ascending[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Write_Frame(0, 0x4000, ascending.data()),
              "00004000020080"
              "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
              "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
              "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
              "606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F"
              "00\r");
}

TEST(Frames, ReadRepliesWithWrittenOutChecksums)
{
    for (const Known_Block& k : Known_Blocks()) {
        std::uint8_t buf[128];
        int len = 0;
        const std::string good = Hex(k.data) + k.xor_digits;
        EXPECT_TRUE(Decode_Read_Reply(good.data(), 258, buf, &len)) << k.name;
        EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 128), k.data) << k.name;
        const std::string summed = Hex(k.data) + k.sum_digits;
        EXPECT_FALSE(Decode_Read_Reply(summed.data(), 258, buf, &len)) << k.name;
    }
}

TEST(Frames, ReadRepliesAreGoodOnlyWholeAndWithTheirChecksum)
{
    const auto block = Random_Bytes(128, 1);
    const std::string good = Reply_For(block);
    std::string lower = good;
    lower[256] = static_cast<char>(std::tolower(lower[256]));
    lower[257] = static_cast<char>(std::tolower(lower[257]));
    std::string bad_sum = good;
    bad_sum[257] = bad_sum[257] == '0' ? '1' : '0';
    std::string junk_inside = good; // a skipped character: one digit short, 127 bytes
    junk_inside[10] = 'x';
    std::string extra = good.substr(0, 256) + "AB" + good.substr(256); // 129 bytes
    std::string not_hex_sum = good.substr(0, 256) + "G0";
    std::string lower_data = good; // data digits must be upper case
    for (int i = 0; i < 256; ++i)
        lower_data[i] = static_cast<char>(std::tolower(lower_data[i]));

    struct Case {
        const char* name;
        std::string reply;
        bool good;
        int len;
    } cases[] = {
        {"good", good, true, 128},
        {"checksum in lower case", lower, true, 128},
        {"wrong checksum", bad_sum, false, 128},
        {"a non-digit inside", junk_inside, false, 127},
        {"more than one block", extra, false, 128},
        {"checksum not hex", not_hex_sum, false, 128},
        {"257 characters", good.substr(1), false, 127},
    };
    for (const Case& c : cases) {
        std::uint8_t buf[128];
        int len = -1;
        EXPECT_EQ(Decode_Read_Reply(c.reply.data(), static_cast<int>(c.reply.size()), buf, &len), c.good) << c.name;
        EXPECT_EQ(len, c.len) << c.name;
    }
    std::uint8_t buf[128];
    int len = 0;
    ASSERT_TRUE(Decode_Read_Reply(good.data(), 258, buf, &len));
    EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + 128), block);
    EXPECT_FALSE(Decode_Read_Reply(lower_data.data(), 258, buf, &len));
}

TEST(Frames, AcknowledgementIsOkAtPositionsThreeToSix)
{
    struct Case {
        std::string reply;
        bool ack;
    } cases[] = {
        {"#02O.K.\r", true}, {"xyzO.K.", true}, {"   O.K.trailing", true}, {"O.K.", false},
        {"O.K.O.K.", false}, {"#02O.K", false}, {"#02ERR.\r", false}, {"", false},
        // Seven characters, but not "O.K." at 3 to 6.
        {"#02ERR.", false}, {"#02O.K\r", false}, {"1234567", false}, {"#02o.k.", false}, {"#02OK..", false},
        {"#02O,K.", false}, {"O.K.xyz", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_Acknowledgement(c.reply.data(), static_cast<int>(c.reply.size())), c.ack) << c.reply;
}

TEST(Worker, ProtectionReadSendsOneFrameAndTakesTheFirstFourBytes)
{
    Bench b;
    for (std::uint32_t word : {0u, 2u, 0x12345678u, 0xFFFFFFFFu}) {
        Luntar_Device_Sim::Faults f;
        f.Protection_Word = word;
        b.Sim.Set_Faults(f);
        b.Sim.Clear_Frames();
        ASSERT_EQ(b.Worker->Start_Read_Protection(), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_FALSE(b.Worker->Op_Failed);
        EXPECT_EQ(static_cast<std::uint32_t>(b.Worker->Protection_Word), word);
        EXPECT_EQ(b.Sim.Frames(), std::vector<std::string>{"0003F000030080"});
    }
}

TEST(Worker, WritesCoverTheFileInBlocksAndNothingPastIt)
{
    Bench b;
    // bank_pg.bin's size: 24 blocks from 0x24000, the last with 56 file bytes and 72 zeros.
    const auto pg = Random_Bytes(3000, 2);
    b.Write_File("bank_pg.bin", pg);
    std::int64_t size = 0;
    ASSERT_EQ(b.Start_Write(1, "bank_pg.bin", &size), Start_Code::Ok);
    EXPECT_EQ(size, 3000);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
    EXPECT_FALSE(b.Worker->Error_Flag);
    const auto frames = b.Sim.Frames();
    ASSERT_EQ(frames.size(), 24u);
    for (int k = 0; k < 24; ++k) {
        std::vector<std::uint8_t> block(128, 0);
        std::copy(pg.begin() + k * 128, pg.begin() + std::min(3000, (k + 1) * 128), block.begin());
        EXPECT_EQ(frames[k], Expected_Write_Frame(0x24000 + 128 * k, block)) << k;
    }
    auto mem = b.Sim.Memory(0x24000, 3072 + 128);
    EXPECT_TRUE(std::equal(pg.begin(), pg.end(), mem.begin()));
    EXPECT_TRUE(std::all_of(mem.begin() + 3000, mem.begin() + 3072, [](auto x) { return x == 0; }));
    EXPECT_TRUE(std::all_of(mem.begin() + 3072, mem.end(), [](auto x) { return x == 0xFF; })); // untouched

    // 255 bytes (like bank_data.bin's 65535): the last block holds 127 file bytes and one zero.
    // 256 bytes: exactly two blocks, nothing at the address just past the file.
    for (int n : {255, 256}) {
        b.Sim.Clear_Frames();
        const auto data = Random_Bytes(static_cast<size_t>(n), static_cast<unsigned>(n));
        b.Write_File("d.bin", data);
        ASSERT_EQ(b.Start_Write(2, "d.bin"), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        ASSERT_EQ(b.Sim.Frames().size(), 2u) << n;
        EXPECT_EQ(b.Sim.Frames()[1].substr(0, 14), "00026080020080");
        mem = b.Sim.Memory(0x26000, 512);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), mem.begin())) << n;
        if (n == 255) {
            EXPECT_EQ(mem[255], 0);
        }
        EXPECT_EQ(mem[256], 0xFF) << n;
    }

    // An empty file sends nothing: it is refused.
    b.Sim.Clear_Frames();
    b.Write_File("empty.bin", {});
    ASSERT_EQ(b.Start_Write(0, "empty.bin"), Start_Code::File_Error);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_TRUE(b.Sim.Frames().empty());

    // Blocks with written-out checksums reach the device as such and are stored.
    for (const Known_Block& k : Known_Blocks()) {
        b.Sim.Clear_Frames();
        b.Write_File("k.bin", k.data);
        ASSERT_EQ(b.Start_Write(2, "k.bin"), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_FALSE(b.Worker->Op_Failed) << k.name;
        EXPECT_EQ(b.Sim.Frames(), std::vector<std::string>{"00026000020080" + Hex(k.data) + k.xor_digits}) << k.name;
        EXPECT_EQ(b.Sim.Memory(0x26000, 128), k.data) << k.name;
    }
}

TEST(Worker, ImagesThatAreNotRegularFilesWithBytesAreRefusedUnopened)
{
    Bench b;
    ASSERT_EQ(::mkfifo(b.Path("fifo.bin").toLocal8Bit().constData(), 0600), 0);
    b.Write_File("empty.bin", {});
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"FIFO", b.Path("fifo.bin")},
        {"device", QStringLiteral("/dev/null")},
        {"empty file", b.Path("empty.bin")},
        {"missing file", b.Path("missing.bin")},
    };
    for (const Case& c : cases) {
        // Whoever opens the FIFO for reading is seen here: a writer can open it without
        // blocking only while a reader has it open (or waits in opening it). A reader that is
        // stuck in opening it is let go so that the test ends.
        std::atomic<bool> done{false};
        std::atomic<bool> reader_seen{false};
        std::thread watch([&] {
            while (!done.load()) {
                const int fd = ::open(b.Path("fifo.bin").toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    reader_seen.store(true);
                    ::close(fd);
                }
                QThread::msleep(5);
            }
        });
        QElapsedTimer t;
        t.start();
        for (int area = 0; area < 3; ++area) {
            b.Worker->File_Name = c.path.toStdString();
            std::int64_t size = -1;
            EXPECT_EQ(b.Worker->Start_Write_Program(area, &size), Start_Code::File_Error) << c.name << " area " << area;
            EXPECT_EQ(b.Worker->State.load(), State_Idle) << c.name;
        }
        EXPECT_LT(t.elapsed(), 1000) << c.name;
        QThread::msleep(30);
        done.store(true);
        watch.join();
        EXPECT_FALSE(reader_seen.load()) << c.name << " was opened for reading";
    }
    QThread::msleep(50);
    EXPECT_TRUE(b.Sim.Frames().empty());
}

TEST(Worker, ReadBackThatCannotBeWrittenFails)
{
    Bench b;
    b.Sim.Load(0x26000, Random_Bytes(90112, 8));
    // Two blocks: the bytes stay in the file's buffer until it is closed, where the full device
    // refuses them. The whole area: the writes themselves fail, and the read stops there.
    for (std::uint32_t length : {256u, 0u}) {
        b.Sim.Clear_Frames();
        b.Worker->File_Name = "/dev/full";
        ASSERT_EQ(b.Worker->Start_Read_Program(2, length), Start_Code::Ok) << length;
        ASSERT_TRUE(b.Wait_Idle(30000));
        EXPECT_TRUE(b.Worker->Op_Failed) << length;
        if (length == 0) {
            EXPECT_LT(b.Sim.Read_Frames(), 704);
        }
    }
    // The worker goes on.
    ASSERT_EQ(b.Start_Read(2, 256, "r.b79"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
    EXPECT_EQ(b.File("r.b79").size(), 256);
}

TEST(Worker, RepliesInPiecesAreTakenWhole)
{
    Bench b;
    const auto data = Random_Bytes(640, 9);
    b.Write_File("d.bin", data);
    // Gaps well inside one poll interval, then gaps longer than it: a reply is taken only when
    // it is all there (the read reply's last piece is its checksum), so no block goes twice.
    for (int gap_us : {3000, 25000}) {
        SCOPED_TRACE(gap_us);
        Luntar_Device_Sim::Faults f;
        f.Reply_Pieces = 4;
        f.Piece_Gap_Us = gap_us;
        b.Sim.Set_Faults(f);
        b.Sim.Clear_Frames();
        ASSERT_EQ(b.Start_Write(0, "d.bin"), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_FALSE(b.Worker->Op_Failed);
        EXPECT_FALSE(b.Worker->Error_Flag);
        EXPECT_EQ(b.Sim.Write_Frames(), 5);
        EXPECT_EQ(b.Sim.Memory(0x4000, 640), data);

        b.Sim.Clear_Frames();
        ASSERT_EQ(b.Start_Read(0, 640, "r.b79"), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_FALSE(b.Worker->Op_Failed);
        EXPECT_FALSE(b.Worker->Error_Flag);
        EXPECT_EQ(b.Sim.Read_Frames(), 5);
        EXPECT_EQ(b.File("r.b79"), To_Bytes(data));
    }
}

TEST(Worker, StartOperationsRefuseWithoutTouchingTheDevice)
{
    Bench b;
    // A file larger than its area is refused before anything is written.
    b.Write_File("big.bin", std::vector<std::uint8_t>(8193, 0x55));
    EXPECT_EQ(b.Start_Write(1, "big.bin"), Start_Code::Too_Large);
    b.Write_File("fits.bin", std::vector<std::uint8_t>(8192, 0x55));
    EXPECT_EQ(b.Start_Read(1, 8193, "r.bin"), Start_Code::Too_Large);
    EXPECT_EQ(b.Start_Write(0, "missing.bin"), Start_Code::File_Error);
    EXPECT_EQ(b.Start_Read(1, 0, "no-folder/r.bin"), Start_Code::File_Error);
    EXPECT_EQ(b.Worker->State.load(), State_Idle);
    QThread::msleep(50);
    EXPECT_TRUE(b.Sim.Frames().empty());

    // Busy: a second start changes nothing.
    ASSERT_EQ(b.Start_Write(1, "fits.bin"), Start_Code::Ok);
    EXPECT_EQ(b.Worker->Start_Read_Protection(), Start_Code::Busy);
    EXPECT_EQ(b.Start_Read(2, 0, "r.bin"), Start_Code::Busy);
    EXPECT_EQ(b.Worker->Start_Reset(), Start_Code::Busy);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
    EXPECT_EQ(b.Sim.Write_Frames(), 64);
    EXPECT_EQ(b.Sim.Read_Frames(), 0);

    // The reset request sends nothing and is done at once.
    b.Sim.Clear_Frames();
    ASSERT_EQ(b.Worker->Start_Reset(), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle(500));
    EXPECT_TRUE(b.Sim.Frames().empty());
}

TEST(Worker, ReadOfAWholeAreaAsksForEveryBlockOnce)
{
    Bench b;
    const auto content = Random_Bytes(90112, 3);
    b.Sim.Load(0x26000, content);
    ASSERT_EQ(b.Start_Read(2, 0, "all.b79"), Start_Code::Ok);
    EXPECT_EQ(b.Worker->Start_Address.load(), 0x26000u);
    EXPECT_EQ(b.Worker->End_Address.load(), 0x3C000u);
    ASSERT_TRUE(b.Wait_Idle(30000));
    EXPECT_FALSE(b.Worker->Op_Failed);
    const auto frames = b.Sim.Frames();
    ASSERT_EQ(frames.size(), 704u);
    for (size_t k = 0; k < frames.size(); ++k) {
        std::string want = Command_Frame(0, static_cast<std::uint32_t>(0x26000 + 128 * k), Op_Read, 128);
        want.pop_back();
        ASSERT_EQ(frames[k], want) << k;
    }
    EXPECT_EQ(frames.back(), "0003BF80030080");
    EXPECT_EQ(b.File("all.b79"), To_Bytes(content));

    // A read of a length that is not a whole number of blocks reads the last block whole.
    b.Sim.Clear_Frames();
    ASSERT_EQ(b.Start_Read(2, 200, "part.b79"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_EQ(b.Sim.Frames().size(), 2u);
    EXPECT_EQ(b.File("part.b79"), To_Bytes(std::vector<std::uint8_t>(content.begin(), content.begin() + 256)));
}

TEST(Worker, LostAcknowledgementSendsTheSameFrameAgain)
{
    Bench b;
    Luntar_Device_Sim::Faults f;
    f.Lose_Ack_From = 1; // the second block's first frame gets no answer
    b.Sim.Set_Faults(f);
    const auto data = Random_Bytes(384, 4);
    b.Write_File("d.bin", data);
    ASSERT_EQ(b.Start_Write(1, "d.bin"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
    EXPECT_TRUE(b.Worker->Error_Flag);
    const auto frames = b.Sim.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1], frames[2]);
    EXPECT_EQ(frames[2].substr(0, 14), "00024080020080");
    EXPECT_EQ(frames[3].substr(0, 14), "00024100020080");
    auto mem = b.Sim.Memory(0x24000, 384);
    EXPECT_EQ(mem, data);
}

TEST(Worker, BlocksThatNeverSucceedEndTheOperationAfterBoundedTries)
{
    Bench b;
    const auto data = Random_Bytes(300, 5);
    b.Write_File("d.bin", data);

    // Every acknowledgement lost from the second block on: three identical frames, then failure.
    Luntar_Device_Sim::Faults f;
    f.Lose_Ack_From = 1;
    f.Lose_Ack_Count = 0;
    b.Sim.Set_Faults(f);
    ASSERT_EQ(b.Start_Write(1, "d.bin"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_TRUE(b.Worker->Op_Failed);
    auto frames = b.Sim.Frames();
    ASSERT_EQ(frames.size(), 1u + 3u);
    EXPECT_EQ(frames[1], frames[3]);
    EXPECT_EQ(b.Worker->Cur_Address.load(), 0x24080u);

    // A reply with a wrong checksum, then good: the block is asked for again, the file holds
    // every block once.
    const auto content = Random_Bytes(384, 6);
    b.Sim.Load(0x4000, content);
    f = {};
    f.Bad_Checksum_From = 1;
    b.Sim.Set_Faults(f);
    b.Sim.Clear_Frames();
    ASSERT_EQ(b.Start_Read(0, 384, "r.b79"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
    EXPECT_TRUE(b.Worker->Error_Flag);
    frames = b.Sim.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1], frames[2]);
    EXPECT_EQ(b.File("r.b79"), To_Bytes(content));

    // Short replies (257 characters) on every try of the second block: the read fails and the
    // file holds the first block only - a short block is never appended.
    f = {};
    f.Short_Reply_From = 1;
    f.Short_Reply_Count = 0;
    f.Short_Reply_Length = 257;
    b.Sim.Set_Faults(f);
    b.Sim.Clear_Frames();
    ASSERT_EQ(b.Start_Read(0, 384, "s.b79"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_TRUE(b.Worker->Op_Failed);
    EXPECT_EQ(b.Sim.Read_Frames(), 1 + 3); // the good first block, three tries of the second
    EXPECT_EQ(b.File("s.b79"), To_Bytes(std::vector<std::uint8_t>(content.begin(), content.begin() + 128)));

    // A silent device: the protection read fails after its tries and the word stays -1.
    f = {};
    f.Silent_After = 0;
    b.Sim.Set_Faults(f);
    b.Sim.Clear_Frames();
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(b.Worker->Start_Read_Protection(), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_TRUE(b.Worker->Op_Failed);
    EXPECT_EQ(b.Worker->Protection_Word, -1);
    EXPECT_EQ(b.Sim.Frames().size(), 3u);
    EXPECT_GE(t.elapsed(), 3 * 450); // 50 polls of 10 ms per try
}

TEST(Worker, AbortEndsATransferAndTheWorkerGoesOn)
{
    Bench b;
    b.Sim.Set_Baud(9600); // slow enough to be caught mid-transfer
    b.Write_File("d.bin", Random_Bytes(8192, 7));
    ASSERT_EQ(b.Start_Write(1, "d.bin"), Start_Code::Ok);
    QThread::msleep(400);
    QElapsedTimer t;
    t.start();
    b.Worker->Abort();
    ASSERT_TRUE(b.Wait_Idle(2000));
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_TRUE(b.Worker->Op_Failed);
    EXPECT_LT(b.Sim.Write_Frames(), 64);
    b.Sim.Set_Baud(0);
    ASSERT_EQ(b.Worker->Start_Read_Protection(), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle());
    EXPECT_FALSE(b.Worker->Op_Failed);
}

TEST(Worker, IdleWorkerSleepsAndAPortThatDoesNotOpenFailsOperations)
{
    {
        Bench b;
        QThread::msleep(50);
        timespec t0{}, t1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
        QThread::msleep(400);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
        const double cpu_ms = (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6;
        EXPECT_LT(cpu_ms, 40.0) << "idle worker uses the processor";
    }
    Tarm_SER w("/dev/no-such-serial-device");
    w.Resume();
    QThread::msleep(100);
    EXPECT_EQ(w.Port_Opened.load(), 0);
    ASSERT_EQ(w.Start_Read_Protection(), Start_Code::Ok);
    for (int i = 0; i < 200 && w.State.load() != State_Idle; ++i)
        QThread::msleep(5);
    EXPECT_EQ(w.State.load(), State_Idle);
    EXPECT_TRUE(w.Op_Failed);
}

TEST(Worker, EveryBlockHasItsOwnTries)
{
    Bench b;
    // 20 blocks; the first, a middle and the last one fail. However many blocks fail, each
    // may fail up to twice and the transfer is still whole; a block that fails all three
    // tries ends it there.
    const auto image = Random_Bytes(20 * 128, 10);
    b.Write_File("image.bin", image);
    b.Sim.Load(0x26000, image);
    const std::vector<std::uint32_t> chosen = {0x26000, 0x26000 + 9 * 128, 0x26000 + 19 * 128};
    struct Case {
        const char* name;
        bool write;
        int times;
        bool whole;
        int frames;
    } cases[] = {
        {"write, three blocks refused once", true, 1, true, 20 + 3},
        {"write, three blocks refused twice", true, 2, true, 20 + 6},
        {"write, the first block refused on every try", true, 3, false, 3},
        {"read, three replies with a bad checksum once", false, 1, true, 20 + 3},
        {"read, three replies with a bad checksum twice", false, 2, true, 20 + 6},
        {"read, the first block bad on every try", false, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.Sim.Load(0x26000, c.write ? std::vector<std::uint8_t>(image.size(), 0xFF) : image);
        Luntar_Device_Sim::Faults f;
        f.Fail_Blocks = chosen;
        f.Fail_Block_Times = c.times;
        b.Sim.Set_Faults(f);
        b.Sim.Clear_Frames();
        ASSERT_EQ(c.write ? b.Start_Write(2, "image.bin") : b.Start_Read(2, static_cast<std::uint32_t>(image.size()), "back.b79"),
                  Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_EQ(b.Worker->Op_Failed, !c.whole);
        EXPECT_TRUE(b.Worker->Error_Flag);
        EXPECT_EQ(static_cast<int>(b.Sim.Frames().size()), c.frames);
        if (!c.whole)
            continue;
        if (c.write) {
            EXPECT_EQ(b.Sim.Memory(0x26000, static_cast<std::uint32_t>(image.size())), image);
        } else {
            EXPECT_EQ(b.File("back.b79"), To_Bytes(image));
        }
    }
}

TEST(Worker, SilentDeviceIsAskedAgainOnlyAfterTheWholeAcknowledgementWait)
{
    // The worker's own wait, not the shortened one of the other tests: 1100 empty polls 10 ms
    // apart (about 11 s) before the unanswered block goes again.
    Bench b(false);
    b.Worker = std::make_unique<Tarm_SER>(b.Sim.Slave_Path());
    b.Open();
    Luntar_Device_Sim::Faults f;
    f.Lose_Ack_From = 0;
    b.Sim.Set_Faults(f);
    const auto data = Random_Bytes(256, 11);
    b.Write_File("d.bin", data);
    ASSERT_EQ(b.Start_Write(1, "d.bin"), Start_Code::Ok);
    ASSERT_TRUE(b.Wait_Idle(60000));
    EXPECT_FALSE(b.Worker->Op_Failed);
    const auto frames = b.Sim.Frames();
    const auto times = b.Sim.Frame_Times();
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(frames[1], frames[0]);
    const double retry_s = std::chrono::duration<double>(times[1] - times[0]).count();
    EXPECT_GE(retry_s, 10.0);
    EXPECT_LE(retry_s, 30.0);
    // The answered block after it goes at once.
    EXPECT_LT(std::chrono::duration<double>(times[2] - times[1]).count(), 2.0);
    EXPECT_EQ(b.Sim.Memory(0x24000, 256), data);
}

TEST(Worker, SevenCharacterRepliesAcknowledgeOnlyWithOKAtThreeToSix)
{
    Bench b;
    const auto data = Random_Bytes(256, 12);
    b.Write_File("d.bin", data);
    // The first write frame gets this reply (its data is not stored), every other one the
    // device's own answer.
    struct Case {
        const char* reply;
        bool ack;
    } cases[] = {
        {"#02ERR.", false}, {"#02O.K\r", false}, {"1234567", false}, {"#02o.k.", false},
        {"O.K.", false},    {"xyzO.K.", true},    {"#02O.K.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        b.Sim.Load(0x24000, std::vector<std::uint8_t>(256, 0xFF));
        Luntar_Device_Sim::Faults f;
        f.Other_Reply_From = 0;
        f.Other_Reply = c.reply;
        b.Sim.Set_Faults(f);
        b.Sim.Clear_Frames();
        ASSERT_EQ(b.Start_Write(1, "d.bin"), Start_Code::Ok);
        ASSERT_TRUE(b.Wait_Idle());
        EXPECT_FALSE(b.Worker->Op_Failed);
        EXPECT_EQ(b.Worker->Error_Flag, !c.ack);
        const auto frames = b.Sim.Frames();
        ASSERT_EQ(frames.size(), c.ack ? 2u : 3u);
        EXPECT_EQ(frames.back().substr(0, 14), "00024080020080");
        if (c.ack) {
            // Taken as acknowledged: the block the device did not store is not sent again.
            EXPECT_EQ(b.Sim.Memory(0x24000, 128), std::vector<std::uint8_t>(128, 0xFF));
        } else {
            EXPECT_EQ(frames[1], frames[0]);
            EXPECT_EQ(b.Sim.Memory(0x24000, 256), data);
        }
    }
}
