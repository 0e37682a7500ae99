#include "compiler/records/j1939_frame_rows.h"

#include "compiler/core/conversions.h"

J1939_Frame_Names J1939_Frame_Names_For(bool variant)
{
    J1939_Frame_Names n;
    const auto pick = [variant](const char* common, const char* variant_name) {
        return QString::fromLatin1(variant ? variant_name : common);
    };
    n.rx_source = pick("SourceAddress", "ID_DEV");
    n.rx_multi = pick("TransportProtocol", "MultiFrame");
    n.rx_nbytes = pick("NumBytes", "NByte");
    n.rx_delete = pick("CancelData", "Delete");
    n.tx_dp = pick("DataPage", "DP");
    n.tx_source = pick("SourceAddress", "ID_DEV");
    return n;
}

namespace {
using Image_Word::U;

uint32_t Stored_Start_Byte(int start, Start_Byte_Rule rule)
{
    switch (rule) {
    case Start_Byte_Rule::Minus_One:
        return U(start - 1) & 0xFFFFu;
    case Start_Byte_Rule::Minus_One_Keep_Zero:
        return start == 0 ? 0u : U(start - 1) & 0xFFFFu;
    case Start_Byte_Rule::As_Read:
        break;
    }
    return U(start) & 0xFFFFu;
}
} // namespace

J1939_Frame_Rec Read_J1939_Rx_Row(const Table_Row& row, const J1939_Frame_Names& n, Start_Byte_Rule rule, uint32_t& data_sum)
{
    J1939_Frame_Rec e;
    e.Identifier = J1939_Receive_Id(row.Tolerant_Required(QStringLiteral("DataPage"), 0),
                                    row.Tolerant_Required(QStringLiteral("PGN"), 0),
                                    row.Tolerant_Required(n.rx_source, 0));
    const bool multi = row.Flag_Required(n.rx_multi);
    e.Flags = multi ? RX_FLAG_MULTI_FRAME : 0;
    if (row.Flag_Required(n.rx_delete))
        e.Flags |= RX_FLAG_DELETE_DATA;
    if (row.Flag(QStringLiteral("OnRequest")))
        e.Flags |= RX_FLAG_ON_REQUEST;
    if (multi) {
        e.Start_Byte = Stored_Start_Byte(row.Tolerant_Required(QStringLiteral("StartByte"), 0), rule);
        e.Byte_Count = U(row.Tolerant_Required(n.rx_nbytes, 0)) & 0xFFFFu;
    } else {
        e.Start_Byte = 0;
        e.Byte_Count = 8;
    }
    e.Data_Offset = data_sum & 0xFFFFu;
    data_sum += e.Byte_Count;
    e.On_Req_Time = U(row.Tolerant(QStringLiteral("OnReq_Time"), 0));
    return e;
}

J1939_Frame_Rec Read_J1939_Tx_Row(const Table_Row& row, const J1939_Frame_Names& n)
{
    J1939_Frame_Rec e;
    e.Identifier = J1939_Transmit_Id(row.Tolerant_Required(QStringLiteral("Priority"), 0),
                                     row.Tolerant_Required(n.tx_dp, 0),
                                     row.Tolerant_Required(QStringLiteral("PGN"), 0),
                                     row.Tolerant_Required(n.tx_source, 0));
    if (row.Flag(QStringLiteral("OnRequest")))
        e.Flags |= TX_FLAG_ON_REQUEST;
    if (row.Flag(QStringLiteral("DataChange")))
        e.Flags |= TX_FLAG_DATA_CHANGE;
    if (row.Flag(QStringLiteral("OnTimer")))
        e.Flags |= TX_FLAG_ON_TIMER;
    e.Timer_Period = U(row.Tolerant(QStringLiteral("OnTimer_Time"), 1000));
    e.Byte_Count = U(row.Tolerant(QStringLiteral("NumByte"), 8)) & 0xFFFFu;
    return e;
}
