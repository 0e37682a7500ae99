// The images of the three J1939 / CAN models, one bank.bin each:
// - Garvo: the CAN frame table at 0 (device 0x64000 and 0x66000), the Par_CAN_Family header at
//   0x4000 (device 0x68000), the packed J1939 receive and transmit entries from 0x4800;
// - Quibbo: the Par_CAN_Family header alone;
// - Cobrin (34816 bytes): the CAN frame table, 256 + 256 J1939 entries of 32 bytes, and the
//   Par_Cobrin header at 0x8000 (laid out for device address 0x60000).

#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/models/models.h"
#include "compiler/records/can_family_input.h"
#include "compiler/records/can_family_j1939.h"
#include "compiler/records/can_frame_rec.h"
#include "compiler/records/par_can_family.h"
#include "compiler/records/par_cobrin.h"
#include "ground/model_codes.h"
#include "project/schema/project_schema.h"

#include <vector>

namespace {
// Builds the one bank.bin of each of the three models from the project's table files and
// general-parameters file. Each Compile_Bank_ function starts from the model's initial header
// record and reads the CAN and J1939 tables into that record and into the image. The general
// parameters overwrite header fields only when that file exists, and the header is written last,
// once every count and table address is known. Garvo's image is cut where its packed entries end,
// while Quibbo's and Cobrin's have fixed sizes. In Garvo's image the header sits right after the
// frame table, so its J1939 entries follow the header.
constexpr int GARVO_HEADER_POS = CAN_FRAME_TABLE_SIZE;                       // 0x4000
constexpr int GARVO_J1939_POS = GARVO_HEADER_POS + PARAM_HEADER_SIZE;        // 0x4800
constexpr int COBRIN_J1939_FRAMES = 256;                                     // a direction
constexpr int COBRIN_J1939_POS = CAN_FRAME_TABLE_SIZE;                       // 0x4000
// Two full directions of fixed entries come before the header: 0x4000 + 2 × 256 × 32 bytes =
// 0x8000.
constexpr int COBRIN_HEADER_POS = COBRIN_J1939_POS + 2 * COBRIN_J1939_FRAMES * J1939_FRAME_REC_SIZE; // 0x8000
constexpr int COBRIN_BANK_SIZE = COBRIN_HEADER_POS + PARAM_HEADER_SIZE;      // 34816

using Image_Word::U;

// Loads the receive and transmit CAN tables and hands both to the overload that builds the frame
// table; Garvo and Cobrin both use it.
CAN_Frame_Table Read_CAN_Frames(const Project_Files& paths)
{
    return Read_CAN_Frames(Table_File::Load(paths.Path(Project_File::CAN_Receive)),
                           Table_File::Load(paths.Path(Project_File::CAN_Transmit)));
}

// Garvo's J1939 entries from 0x4800; returns the end of the transmit entries (Bank_Len).
int Read_J1939_Frames_Garvo(Par_CAN_Family& par, Byte_Image& bank, const Project_Files& paths)
{
    // Entries are packed, so each position comes from the previous write; the first receive entry
    // sits 0x800 past the header, and that is Table1_Address until Compile_Bank_Garvo adds the
    // device address.
    int pos = GARVO_J1939_POS;
    // Addresses count from the header.
    par.Table1_Address = U(pos - GARVO_HEADER_POS);
    const Table_File rx = Table_File::Load(paths.Path(Project_File::J1939_Receive));
    // Running sum of the Byte_Count of the receive rows before this one, handed to the row reader:
    // rows of 8, 4 and 2 bytes get 0, 8 and 12.
    uint32_t running = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const J1939_Frame_Rec e = Read_CAN_Family_Rx_Row(rx.Row(i), running);
        // Room is checked before every write, not once per file, and the file name, row count and
        // row index are passed for Check_Room's message.
        Check_Room(bank, pos, PACKED_RX_ENTRY_SIZE, rx.Name(), rx.Row_Count(), i);
        pos = Write_Packed_Rx_Entry(bank, pos, e);
        running += e.Byte_Count;
        ++par.Table1_Count;
    }
    // The transmit table starts where the last packed receive entry ended, so its address depends
    // on how many receive rows there are.
    par.Table2_Address = U(pos - GARVO_HEADER_POS);
    const Table_File tx = Table_File::Load(paths.Path(Project_File::J1939_Transmit));
    for (int i = 0; i < tx.Row_Count(); ++i) {
        J1939_Frame_Rec e = Read_CAN_Family_Tx_Row(tx.Row(i));
        // Each transmit row gets a fixed 8-byte data slot by index, whatever its byte count: row 3
        // gets 24, and the 16-bit mask wraps row 8192 (65536) to 0.
        e.Data_Offset = (8u * U(i)) & 0xFFFFu;
        Check_Room(bank, pos, PACKED_TX_ENTRY_SIZE, tx.Name(), tx.Row_Count(), i);
        pos = Write_Packed_Tx_Entry(bank, pos, e);
        ++par.Table2_Count;
    }
    // The end of the transmit entries becomes the image length; with no J1939 rows it is 0x4800,
    // which still covers the header.
    return pos;
}

// Overwrites only the fields the file governs, and the rest keep Init_Par_CAN_Family's values; the
// baud rate goes through the extended rate table, unlike Quibbo's and Cobrin's.
void Read_ParGen_Garvo(Par_CAN_Family& par, const Par_Gen_File& f)
{
    par.J1939_Baud_Rate = J1939_Rate_Table_Ext(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    // J1939_TIMEOUT is read in seconds and stored in milliseconds, so 3 becomes 3000.
    par.J1939_TimeOut_ms = U(f.Guarded(ParGen_Name::J1939_TIMEOUT, 0)) * 1000u;
    par.Peer_To_Peer = f.Switch(ParGen_Name::J1939_PEER_TO_PEER) ? 1u : 0u;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 0));
    par.Second_Bus_Baud_Rate = CAN_Rate_Table(f.Guarded(ParGen_Name::CAN_Baudrate, 9));
}

// Quibbo zeroes the J1939 timeout, peer-to-peer and device address even when those elements are
// present; the custom identifiers and timeouts fall back to the defaults given here when an
// element is missing or not an integer.
void Read_ParGen_Quibbo(Par_CAN_Family& par, const Par_Gen_File& f)
{
    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    par.J1939_TimeOut_ms = 0;
    par.Peer_To_Peer = 0;
    par.J1939_Device_Address = 0;
    par.Second_Bus_Baud_Rate = CAN_Rate_Table(f.Guarded(ParGen_Name::CAN_Baudrate, 9));
    par.Custom_CAN_Rx = U(f.Guarded(ParGen_Name::CUSTOM_CAN_RX, 0x5A2));
    par.Custom_CAN_Tx = U(f.Guarded(ParGen_Name::CUSTOM_CAN_TX, 0x4A0));
    par.Custom_J1939_Rx = U(f.Guarded(ParGen_Name::CUSTOM_J1939_RX, 0x0CFFC400));
    par.Custom_J1939_Tx1 = U(f.Guarded(ParGen_Name::CUSTOM_J1939_TX1, 0x0CFFB9C6));
    par.Custom_J1939_Tx2 = U(f.Guarded(ParGen_Name::CUSTOM_J1939_TX2, 0x18FFC7C6));
    par.Custom_CAN_TimeOut = U(f.Guarded(ParGen_Name::CUSTOM_CAN_TIMEOUT, 1000));
    par.Custom_J1939_TimeOut = U(f.Guarded(ParGen_Name::CUSTOM_J1939_TIMEOUT, 1000));
}

struct Cobrin_J1939_Tables {
    // Both directions always hold COBRIN_J1939_FRAMES value-initialised entries, so unused slots
    // are written too and the image layout does not depend on the row counts.
    std::vector<J1939_Frame_Rec> rx = std::vector<J1939_Frame_Rec>(COBRIN_J1939_FRAMES);
    std::vector<J1939_Frame_Rec> tx = std::vector<J1939_Frame_Rec>(COBRIN_J1939_FRAMES);
    int rx_count = 0, tx_count = 0;
};

Cobrin_J1939_Tables Read_J1939_Frames_Cobrin(const Project_Files& paths)
{
    Cobrin_J1939_Tables t;
    const Table_File rx = Table_File::Load(paths.Path(Project_File::J1939_Receive));
    // Stops the compile before any row is read when the file has more than 256 rows, which keeps
    // t.rx[i] within the vector.
    rx.Check_Capacity(COBRIN_J1939_FRAMES);
    uint32_t running = 0;
    for (int i = 0; i < rx.Row_Count(); ++i) {
        const J1939_Frame_Rec e = Read_CAN_Family_Rx_Row(rx.Row(i), running);
        t.rx[static_cast<std::size_t>(i)] = e;
        running += e.Byte_Count;
        ++t.rx_count;
    }
    const Table_File tx = Table_File::Load(paths.Path(Project_File::J1939_Transmit));
    tx.Check_Capacity(COBRIN_J1939_FRAMES);
    // Transmit offsets restart from 0 and do not follow on from the receive sum.
    running = 0;
    for (int i = 0; i < tx.Row_Count(); ++i) {
        const Table_Row row = tx.Row(i);
        J1939_Frame_Rec e = Read_CAN_Family_Tx_Row(row);
        // The byte count comes from the NumByte cell (8 when missing), overriding whatever the row
        // reader set, and data is packed by running sum instead of Garvo's 8-byte slots: NumByte
        // 8, 2, 8 gives offsets 0, 8, 10.
        e.Byte_Count = U(row.Tolerant(QStringLiteral("NumByte"), 8)) & 0xFFFFu;
        e.Data_Offset = running & 0xFFFFu;
        running += e.Byte_Count;
        t.tx[static_cast<std::size_t>(i)] = e;
        ++t.tx_count;
    }
    return t;
}

int Write_J1939_Frames_Cobrin(Byte_Image& image, int pos, const Cobrin_J1939_Tables& t)
{
    // Writes all 256 receive entries and then all 256 transmit entries in the Cobrin transmit
    // layout, used or not.
    for (const J1939_Frame_Rec& e : t.rx)
        pos = Write_J1939_Frame_Rec(image, pos, e);
    for (const J1939_Frame_Rec& e : t.tx)
        pos = Write_Cobrin_Tx_Entry(image, pos, e);
    return pos;
}

void Read_ParGen_Cobrin(Par_Cobrin& par, const Par_Gen_File& f)
{
    // Table addresses are set before the existence check, so they reach the header even without a
    // general-parameters file; every other field then keeps Init_Par_Cobrin's value.
    Set_Cobrin_Table_Addresses(par);
    if (!f.Exists())
        return;
    par.J1939_Baud_Rate = J1939_Rate_Table(f.Guarded(ParGen_Name::J1939_BAUDRATE, 5));
    par.J1939_TimeOut_ms = U(f.Guarded(ParGen_Name::J1939_TIMEOUT, 0)) * 1000u;
    par.Peer_To_Peer = f.Switch(ParGen_Name::J1939_PEER_TO_PEER) ? 1u : 0u;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 0));
    par.CAN_Baud_Rate = CAN_Rate_Table(f.Guarded(ParGen_Name::CAN_Baudrate, 9));
    // Member pointers let each four-part address be filled in one loop.
    uint32_t Par_Cobrin::* const ip[4] = {&Par_Cobrin::IP1, &Par_Cobrin::IP2, &Par_Cobrin::IP3, &Par_Cobrin::IP4};
    uint32_t Par_Cobrin::* const sm[4] = {&Par_Cobrin::SM1, &Par_Cobrin::SM2, &Par_Cobrin::SM3, &Par_Cobrin::SM4};
    uint32_t Par_Cobrin::* const gw[4] = {&Par_Cobrin::GW1, &Par_Cobrin::GW2, &Par_Cobrin::GW3, &Par_Cobrin::GW4};
    const int ip_def[4] = {192, 168, 0, 10};
    const int sm_def[4] = {255, 255, 255, 0};
    const int gw_def[4] = {192, 168, 0, 1};
    for (int i = 0; i < 4; ++i)
        par.*ip[i] = U(f.Guarded(QStringLiteral("ETHERNET_IP%1").arg(i + 1), ip_def[i])) & 0xFFu;
    for (int i = 0; i < 4; ++i)
        par.*sm[i] = U(f.Guarded(QStringLiteral("ETHERNET_SM%1").arg(i + 1), sm_def[i])) & 0xFFu;
    for (int i = 0; i < 4; ++i)
        par.*gw[i] = U(f.Guarded(QStringLiteral("ETHERNET_GAT%1").arg(i + 1), gw_def[i])) & 0xFFu;
    // Without the gateway switch all four gateway parts become 255, replacing the values just
    // read.
    if (!f.Switch(ParGen_Name::ETHERNET_EN_GAT)) {
        for (auto m : gw)
            par.*m = 255;
    }
}
} // namespace

QList<Bank_File> Compile_Bank_Garvo(const Project_Files& paths)
{
    Par_CAN_Family par = Init_Par_CAN_Family();
    const CAN_Frame_Table can = Read_CAN_Frames(paths);
    par.CAN_Rx_Count = U(can.rx_count);
    par.CAN_Tx_Count = U(can.tx_count);

    Byte_Image bank(BANK_BUF_CAPACITY);
    Write_CAN_Frames(bank, 0, can);
    // Fills the J1939 counts and header-relative table addresses, so it must run before the shift
    // to device addresses below.
    const int bank_len = Read_J1939_Frames_Garvo(par, bank, paths);

    // The two J1939 table addresses are device addresses, with or without a general-parameters
    // file.
    par.Table1_Address += CAN_FAMILY_HEADER_ADDRESS;
    par.Table2_Address += CAN_FAMILY_HEADER_ADDRESS;
    // Read after the J1939 tables; without the file the header keeps its initial J1939 and baud
    // settings.
    const Par_Gen_File pargen = Par_Gen_File::Load(paths.Path(Project_File::ParGen));
    if (pargen.Exists())
        Read_ParGen_Garvo(par, pargen);

    // The header goes into the buffer last, and bank.Left(bank_len) keeps everything up to the
    // last transmit entry, header included.
    Write_Param_Header_CAN_Family(bank, GARVO_HEADER_POS, par);
    return {{Bank_File_Name(Bank_Image::Bank), bank.Left(bank_len)}};
}

QList<Bank_File> Compile_Bank_Quibbo(const Project_Files& paths)
{
    Par_CAN_Family par = Init_Par_CAN_Family();
    const Par_Gen_File pargen = Par_Gen_File::Load(paths.Path(Project_File::ParGen));
    if (pargen.Exists())
        Read_ParGen_Quibbo(par, pargen);
    // The custom J1939 identifiers are 29-bit frames, whether read or at their defaults.
    par.Custom_J1939_Rx |= CUSTOM_J1939_EXTENDED;
    par.Custom_J1939_Tx1 |= CUSTOM_J1939_EXTENDED;
    par.Custom_J1939_Tx2 |= CUSTOM_J1939_EXTENDED;

    // Quibbo's image is the header alone, PARAM_HEADER_SIZE bytes.
    Byte_Image bank(PARAM_HEADER_SIZE);
    Write_Param_Header_CAN_Family(bank, 0, par);
    return {{Bank_File_Name(Bank_Image::Bank), bank.Bytes()}};
}

QList<Bank_File> Compile_Bank_Cobrin(const Project_Files& paths)
{
    Par_Cobrin par = Init_Par_Cobrin();
    const CAN_Frame_Table can = Read_CAN_Frames(paths);
    par.Num_CAN_Rx = U(can.rx_count);
    par.Num_CAN_Tx = U(can.tx_count);
    const Cobrin_J1939_Tables j1939 = Read_J1939_Frames_Cobrin(paths);
    par.Num_J1939_Rx = U(j1939.rx_count);
    par.Num_J1939_Tx = U(j1939.tx_count);
    // Called whether or not the file exists, because Read_ParGen_Cobrin sets the table addresses
    // either way.
    Read_ParGen_Cobrin(par, Par_Gen_File::Load(paths.Path(Project_File::ParGen)));

    Byte_Image bank(COBRIN_BANK_SIZE);
    int pos = Write_CAN_Frames(bank, 0, can);
    pos = Write_J1939_Frames_Cobrin(bank, pos, j1939);
    // The header is written where the J1939 entries end.
    Write_Param_Header_Cobrin(bank, pos, par);
    return {{Bank_File_Name(Bank_Image::Bank), bank.Bytes()}};
}
