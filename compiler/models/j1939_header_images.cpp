// Mirkel, Heskar (bank_k.bin) and Sulvo images: a parameter header, then the frame entries.

#include "compiler/models/models.h"

#include "compiler/core/conversions.h"
#include "compiler/core/param_header.h"
#include "compiler/records/j1939_frame_rec.h"
#include "compiler/records/j1939_frame_rows.h"
#include "compiler/records/par_mirkel.h"
#include "compiler/records/par_sulvo.h"
#include "ground/model_codes.h"
#include "project/schema/project_schema.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {
constexpr int MIRKEL_RX_CAPACITY = 256;
constexpr int SULVO_FRAMES = 30;
// The receive table starts right after the 2048-byte header; 30 entries of 32 bytes take 960
// bytes, which puts the transmit table at 3008 and the end at 3968.
constexpr int SULVO_RX_TABLE = PARAM_HEADER_SIZE;                                  // 2048
constexpr int SULVO_TX_TABLE = SULVO_RX_TABLE + SULVO_FRAMES * J1939_FRAME_REC_SIZE; // 3008
constexpr int SULVO_BANK_SIZE = SULVO_TX_TABLE + SULVO_FRAMES * J1939_FRAME_REC_SIZE; // 3968

using Image_Word::U;

// General-parameters element names of Mirkel (common scheme) and Heskar (variant scheme).
struct Mirkel_Names {
    // Mirkel reads the ETHERNET_ names of the common scheme, while Heskar reads the variant names.
    QString baud, timeout, peer, en_gat, port, ip_prefix, sm_prefix, gat_prefix;
};

Mirkel_Names Mirkel_Names_For(bool heskar)
{
    const auto pick = [heskar](const char* mirkel, const char* heskar_name) {
        return QString::fromLatin1(heskar ? heskar_name : mirkel);
    };
    Mirkel_Names n;
    n.baud = pick(ParGen_Name::J1939_BAUDRATE, ParGen_Name::BaudRateCAN);
    n.timeout = pick(ParGen_Name::J1939_TIMEOUT, ParGen_Name::TimeOut_Data);
    n.peer = pick(ParGen_Name::J1939_PEER_TO_PEER, ParGen_Name::Peer_to_Peer);
    n.en_gat = pick(ParGen_Name::ETHERNET_EN_GAT, ParGen_Name::Enable_GAT);
    n.port = pick(ParGen_Name::ETHERNET_Port, ParGen_Name::PORT);
    n.ip_prefix = pick(ParGen_Name::ETHERNET_IP, ParGen_Name::IP);
    n.sm_prefix = pick(ParGen_Name::ETHERNET_SM, ParGen_Name::SN);
    n.gat_prefix = pick(ParGen_Name::ETHERNET_GAT, ParGen_Name::GAT);
    return n;
}

void Set_Parts(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d, const std::array<int, 4>& parts)
{
    *a = U(parts[0]), *b = U(parts[1]), *c = U(parts[2]), *d = U(parts[3]);
}

void Read_ParGen_Mirkel(Par_Mirkel& par, const Par_Gen_File& f, const Mirkel_Names& n)
{
    if (!f.Exists())
        return;
    // The rate is stored in both header fields; the file gives an index, default 5.
    par.J1939_Baud_Rate = par.J1939_Baud_Rate_Again = J1939_Rate_Table(f.Guarded(n.baud, 5));
    Set_Parts(&par.IP1, &par.IP2, &par.IP3, &par.IP4, f.Guarded_Parts(n.ip_prefix, {192, 168, 0, 10}));
    Set_Parts(&par.SM1, &par.SM2, &par.SM3, &par.SM4, f.Guarded_Parts(n.sm_prefix, {255, 255, 255, 0}));
    Set_Parts(&par.GW1, &par.GW2, &par.GW3, &par.GW4,
              f.Switch(n.en_gat) ? f.Guarded_Parts(n.gat_prefix, {192, 168, 0, 1}) : std::array<int, 4>{255, 255, 255, 255});
    par.Port = par.Port_Again = U(f.Guarded(n.port, 502));
    // The peer-to-peer bit is the only switch that is set; every other bit ends up cleared.
    par.Switches = f.Switch(n.peer) ? PAR_MIRKEL_PEER_TO_PEER : 0u;
    // The timeout is given in seconds and stored in milliseconds: the default 5 becomes 5000.
    par.J1939_TimeOut_ms = U(f.Guarded(n.timeout, 5)) * 1000u;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 1));
}

// The first rows of a frame file, at most limit; later rows are not read.
QList<J1939_Frame_Rec> Read_Rx_Frames(const Table_File& file, int limit, Start_Byte_Rule rule, const J1939_Frame_Names& n,
                                      uint32_t& data_total)
{
    QList<J1939_Frame_Rec> frames;
    // The total is reset and then advanced through the reference that each Read_J1939_Rx_Row call
    // receives.
    data_total = 0;
    // Extra rows are ignored: a file with 40 rows and a limit of 30 yields 30 frames.
    const int rows = std::min(file.Row_Count(), limit);
    for (int i = 0; i < rows; ++i)
        frames.append(Read_J1939_Rx_Row(file.Row(i), n, rule, data_total));
    return frames;
}

void Read_ParGen_Sulvo(Par_Sulvo& par, const Par_Gen_File& f)
{
    if (!f.Exists())
        return;
    par.J1939_Baud_Rate = par.J1939_Baud_Rate_Again = J1939_Rate_Table(f.Guarded(ParGen_Name::Can_Baud, 5));
    par.Profi_Station_Address = U(f.Guarded(ParGen_Name::Profi_ID, 10));
    par.Profi_Module = f.Switch(ParGen_Name::Profi_Module) ? 1u : 0u;
    par.Profi_Send_J1939 = f.Switch(ParGen_Name::Profi_Send_J1939) ? 1u : 0u;
    par.J1939_TimeOut_ms = U(f.Guarded(ParGen_Name::Can_TimeOut, 5)) * 1000u;
    par.Switches = 0;
    if (f.Switch(ParGen_Name::Can_Peer))
        par.Switches |= PAR_SULVO_PEER_TO_PEER;
    if (f.Switch(ParGen_Name::Filter_FECA))
        par.Switches |= PAR_SULVO_FILTER_FECA;
    par.J1939_Device_Address = U(f.Guarded(ParGen_Name::J1939_Device_ID, 1));
    par.FECA_TimeOut = U(f.Guarded(ParGen_Name::TimeOut_FECA, 100));
    // The adjustment uses Num_Tx_Frames, so the caller must set the frame counts before this runs.
    if (par.Profi_Send_J1939 == 1) {
        // One bit per transmit frame, for the master's send requests.
        const uint32_t request_bytes = (par.Num_Tx_Frames + 7u) / 8u;
        par.Profi_Input_Size += request_bytes;
        par.Profi_Output_Size += request_bytes;
    }
}

// Mirkel's bank.bin and Heskar's bank_k.bin: the header and the used receive entries,
// 2048 + 32 x entries bytes.
QByteArray Mirkel_Image(const Project_Files& paths)
{
    const int model = paths.model;
    // Heskar differs from Mirkel only in its names and in its start-byte rule.
    const bool heskar = model == MODEL_HESKAR;
    Par_Mirkel par = Init_Par_Mirkel();
    Read_ParGen_Mirkel(par, Par_Gen_File::Load(paths.Path(Project_File::ParGen)), Mirkel_Names_For(Naming_For(model) == Naming::Variant));

    const Table_File rx = Table_File::Load(paths.Path(Project_File::J1939_Receive));
    // The header can describe at most 256 receive frames.
    rx.Check_Capacity(MIRKEL_RX_CAPACITY);
    uint32_t total = 0;
    const QList<J1939_Frame_Rec> frames =
        Read_Rx_Frames(rx, MIRKEL_RX_CAPACITY, heskar ? Start_Byte_Rule::Minus_One_Keep_Zero : Start_Byte_Rule::As_Read,
                       J1939_Frame_Names_For(Naming_For(model)), total);
    par.Num_Rx_Frames = U(static_cast<int>(frames.size()));
    par.Rx_Data_Total = total;

    // The image is exactly as long as the header plus the used entries: 3 frames give 2048 + 3 ×
    // 32 = 2144 bytes.
    Byte_Image image(PARAM_HEADER_SIZE + J1939_FRAME_REC_SIZE * static_cast<int>(frames.size()));
    int pos = Write_Param_Header_Mirkel(image, 0, par);
    for (const J1939_Frame_Rec& e : frames)
        pos = Write_J1939_Frame_Rec(image, pos, e);
    return image.Bytes();
}

} // namespace

QList<Bank_File> Compile_Bank_Mirkel(const Project_Files& paths)
{
    return {{Bank_File_Name(Bank_Image::Bank), Mirkel_Image(paths)}};
}

QList<Bank_File> Compile_Bank_Heskar(const Project_Files& paths)
{
    // The compact image first; it becomes bank.bin, written after bank_k.bin.
    const QByteArray compact = Compile_Bank_Heskar_Compact(paths);
    return {{Bank_File_Name(Bank_Image::Bank_K), Mirkel_Image(paths)}, {Bank_File_Name(Bank_Image::Bank), compact}};
}

QList<Bank_File> Compile_Bank_Sulvo(const Project_Files& paths)
{
    Par_Sulvo par = Init_Par_Sulvo();
    const J1939_Frame_Names names = J1939_Frame_Names_For(Naming_For(MODEL_SULVO));

    // Frames first: the general parameters adjust the data sizes by the transmit count.
    uint32_t rx_total = 0;
    // At most 30 receive and 30 transmit rows are read; any further rows are ignored.
    const QList<J1939_Frame_Rec> rx = Read_Rx_Frames(Table_File::Load(paths.Path(Project_File::J1939_Receive)),
                                                     SULVO_FRAMES, Start_Byte_Rule::As_Read, names, rx_total);
    const Table_File tx_file = Table_File::Load(paths.Path(Project_File::J1939_Transmit));
    QList<J1939_Frame_Rec> tx;
    for (int i = 0; i < std::min(tx_file.Row_Count(), SULVO_FRAMES); ++i) {
        J1939_Frame_Rec e = Read_J1939_Tx_Row(tx_file.Row(i), names);
        // Each transmit frame gets a fixed 8-byte slot, so row 2 starts at byte 16.
        e.Data_Offset = 8u * U(i);
        tx.append(e);
    }
    par.Num_Rx_Frames = U(static_cast<int>(rx.size()));
    par.Num_Tx_Frames = U(static_cast<int>(tx.size()));
    // The Profibus input size is the receive data total and the output size is 8 bytes per
    // transmit frame, before Read_ParGen_Sulvo adds the request bits.
    par.Profi_Input_Size = rx_total;
    par.Profi_Output_Size = 8u * par.Num_Tx_Frames;
    // This must run after the counts are set, because it reads Num_Tx_Frames; without a file, the
    // sizes above stay as they are.
    Read_ParGen_Sulvo(par, Par_Gen_File::Load(paths.Path(Project_File::ParGen)));

    Byte_Image image(SULVO_BANK_SIZE);
    Write_Param_Header_Sulvo(image, 0, par);
    // The entries are placed at fixed table offsets rather than one after another, so 5 receive
    // frames still leave the transmit table at 3008.
    for (int i = 0; i < rx.size(); ++i)
        Write_J1939_Frame_Rec(image, SULVO_RX_TABLE + J1939_FRAME_REC_SIZE * i, rx[i]);
    for (int i = 0; i < tx.size(); ++i)
        Write_J1939_Frame_Rec(image, SULVO_TX_TABLE + J1939_FRAME_REC_SIZE * i, tx[i]);
    return {{Bank_File_Name(Bank_Image::Bank), image.Bytes()}};
}
