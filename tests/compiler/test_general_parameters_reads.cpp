// Every element of every model's general-parameters file that a compile reads, taken from a
// project whose parameters all differ from their defaults: a strict element (the compact images
// of Luntar and Heskar) that is missing, or whose text is not an integer, stops the compile
// with a message that names it, and no image is made; a guarded element falls back to its
// default in every image that stores it, both when it is missing and when its text is no
// number.
#include "ground/model_codes.h"
#include "tests/compiler/support/compile_fixtures.h"
#include "tests/compiler/support/compile_run.h"

#include <gtest/gtest.h>

#include <QMap>

#include <vector>

namespace {

// A guarded element: where an image stores it and what it stores when the element is missing
// and when its text is no number.
struct Guarded {
    // A model code from model_codes.h; it picks both the project that Project builds and the
    // compiler that Compile_Files runs.
    int model;
    // The element's name in ParGen.xml, matched exactly by Files when it drops or rewrites the
    // element.
    const char* element;
    // The name of the image in the compile's output that Value_At reads through Compiled::File.
    const char* file;
    // Byte offset of the value in that image; entries in a header add the header's start (LH, RH
    // or CH) to the offset within the header.
    int offset;
    int width;           // 1, 2 or 4 bytes
    uint32_t missing;    // the value there without the element
    uint32_t bad;        // the value there when the element's text is "abc"
    // Entries that share one word keep only their own bits, so Vendra's five CANopen switches at
    // offset 24 are each checked alone, e.g. mask 0x04 looks only at CANopen_En_SDO_Client.
    uint32_t mask = ~0u; // the bits of the value that the element sets
};

// Builds a row whose missing and bad values are the same fallback, with all 32 bits compared
// unless a mask is given; G(L, "TimeOut_FECA", "bank_pg.bin", 61, 2, 50) expects 50 in the two
// bytes at 61 both without the element and with "abc".
Guarded G(int model, const char* element, const char* file, int offset, int width, uint32_t fallback, uint32_t mask = ~0u)
{
    return {model, element, file, offset, width, fallback, fallback, mask};
}

// A strict element needs no offset or value, because a bad or missing one leaves no image to read.
struct Strict {
    int model;
    const char* element;
};

// Parameters that differ from every default, as the general parameters dialog writes them.
Attrs Ethernet_Parts(const QString& prefix, const QString& ip, const QString& sm, const QString& gat, const QString& en_gat)
{
    // Builds thirteen attributes in the order IP, subnet mask, gateway switch, gateway; the name
    // is prefix plus part plus index, so ("ETHERNET_", "IP") gives ETHERNET_IP1 to ETHERNET_IP4.
    Attrs a;
    const QStringList ip_parts = {"10", "1", "2", "3"};
    const QStringList gat_parts = {"10", "1", "2", "254"};
    for (int i = 0; i < 4; ++i)
        a.append({prefix + ip + QString::number(i + 1), ip_parts[i]});
    // All four mask octets are 128, which matches neither default of 255 nor 0.
    for (int i = 0; i < 4; ++i)
        a.append({prefix + sm + QString::number(i + 1), "128"});
    // The switch is "1", so the guarded table expects the gateway octets in the image rather than
    // ALL_255.
    a.append({prefix + en_gat, "1"});
    for (int i = 0; i < 4; ++i)
        a.append({prefix + gat + QString::number(i + 1), gat_parts[i]});
    return a;
}

// A project: its general parameters and its other files.
struct Parameters_Project {
    // The general parameters in order; Files writes them, less or changed by one element, into
    // ParGen.xml.
    Attrs p;
    // The other files of the project, keyed by file name; only Daskel adds one.
    QMap<QString, QString> files;
};

// Returns, for each model code, a project whose general parameters hold the values that the
// guarded table expects to differ from every fallback; the Luntar and Heskar lists are passed to
// their own builders.
Parameters_Project Project(int model)
{
    Attrs p;
    QMap<QString, QString> files;
    switch (model) {
    case MODEL_LUNTAR:
        p = Luntar_Par_Gen({{"BaudRateCAN", "3"}, {"TimeOut_Data", "2"}, {"TO_ModReg", "4"}, {"Peer_to_Peer", "1"},
                            {"PORT", "10002"}, {"Filter_FECA", "1"}, {"TimeOut_FECA", "70"}, {"Write_J1939", "1"},
                            {"Enable_SFE", "1"}, {"Deley_FE", "200"}, {"Enable_GAT", "1"}, {"GA1", "10"}, {"GA2", "11"},
                            {"GA3", "12"}, {"GA4", "13"}, {"Enable_FUN", "1"}, {"WMR_in_Read", "1"}, {"En_Rem_Req", "1"},
                            {"Pri_Des", "5"}, {"PGN1", "6"}, {"PGN2", "7"}, {"SA", "8"}, {"J1939_Device_ID", "9"}});
        break;
    case MODEL_HESKAR:
        p = Heskar_Par_Gen({{"J1939_Device_ID", "9"}, {"Enable_GAT", "1"}, {"GAT1", "10"}, {"GAT2", "1"}, {"GAT3", "2"},
                            {"GAT4", "254"}});
        break;
    case MODEL_MIRKEL:
        p = {{"J1939_BAUDRATE", "3"}, {"ETHERNET_Port", "10002"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_TIMEOUT", "2"},
             {"J1939_Device_ID", "9"}};
        p += Ethernet_Parts("ETHERNET_", "IP", "SM", "GAT", "EN_GAT");
        break;
    case MODEL_SULVO:
        p = {{"Can_Baud", "3"}, {"Profi_ID", "20"}, {"Profi_Module", "1"}, {"Profi_Send_J1939", "1"}, {"Can_TimeOut", "2"},
             {"Can_Peer", "1"}, {"Filter_FECA", "1"}, {"J1939_Device_ID", "9"}, {"TimeOut_FECA", "250"}};
        break;
    case MODEL_BRELIX:
        p = {{"J1939_BAUDRATE", "3"}, {"J1939_Device_ID", "9"}, {"MODBUS_TCP_SLAVE_Port", "10002"}, {"J1939_PEER_TO_PEER", "1"},
             {"J1939_ModReg_TO", "40000"}, {"J1939_TIMEOUT", "2"}};
        p += Ethernet_Parts("MODBUS_TCP_SLAVE_", "IP", "SM", "GAT", "EN_GAT");
        break;
    case MODEL_DASKEL:
        p = {{"J1939_BAUDRATE", "3"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "9"},
             {"J1939_Send_DM1", "1"}, {"J1939_Stop_Send_Frames", "1"}, {"J1939_SSF_Num_Fails", "3"},
             {"MODBUS_TCP_MASTER_Port", "10002"}, {"MODBUS_TCP_MASTER_TimeOut", "2000"}, {"MODBUS_TCP_MASTER_CyclicDelay", "300"}};
        // The Ethernet parts come after the values above, under Daskel's master prefix.
        p += Ethernet_Parts("MODBUS_TCP_MASTER_", "IP", "SM", "GAT", "EN_GAT");
        // A receive frame that takes the J1939 time-out.
        files["J1939_Receive.xml"] = Table_Xml("ReceiveJ1939", {{{"DataPage", "0"}, {"PGN", "65226"}, {"SourceAddress", "1"},
                                                                 {"TransportProtocol", "N"}, {"CancelData", "Y"}}});
        break;
    case MODEL_KALVO:
        p = {{"J1939_BAUDRATE", "3"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "9"},
             {"MODBUS_MASTER_BAUDRATE", "3"}, {"MODBUS_MASTER_PARITY", "1"}, {"MODBUS_MASTER_STOPBITS", "1"},
             {"MODBUS_MASTER_TimeOut", "2000"}, {"MODBUS_MASTER_CyclicDelay", "300"}};
        break;
    case MODEL_PELMO:
        p = {{"J1939_BAUDRATE", "3"}, {"J1939_TIMEOUT", "7"}, {"J1939_ModReg_TO", "40000"}, {"J1939_PEER_TO_PEER", "1"},
             {"J1939_Remote_Request", "1"}, {"J1939_RTR_Pri_Dest", "5"}, {"J1939_RTR_PGN1", "6"}, {"J1939_RTR_PGN2", "7"},
             {"J1939_RTR_SA", "8"}, {"MODBUS_SLAVE_BAUDRATE", "3"}, {"MODBUS_SLAVE_PARITY", "2"}, {"MODBUS_SLAVE_IDDEVICE", "20"}};
        break;
    case MODEL_VENDRA:
        p = {{"J1939_BAUDRATE", "3"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "9"},
             {"CANopen_ID", "20"}, {"CANopen_Baud", "3"}, {"CANopen_Set_Operational", "1"}, {"CANopen_Net_Operational", "1"},
             {"CANopen_En_SDO_Client", "1"}, {"CANopen_En_NodeGuard", "1"}, {"CANopen_NG_Send_Frames", "1"},
             {"CANopen_Delay", "3"}, {"CANopen_SDO_Client_TimeOut", "500"}, {"CANopen_NG_Time_Send_Frames", "700"}};
        break;
    case MODEL_GARVO:
        p = {{"J1939_BAUDRATE", "9"}, {"J1939_TIMEOUT", "2"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "9"},
             {"CAN_Baudrate", "3"}};
        break;
    case MODEL_QUIBBO:
        // The custom identifiers are given as hexadecimal text.
        p = {{"J1939_BAUDRATE", "3"}, {"CAN_Baudrate", "3"}, {"CUSTOM_CAN_RX", "0x100"}, {"CUSTOM_CAN_TX", "0x200"},
             {"CUSTOM_J1939_RX", "0x18FEF100"}, {"CUSTOM_J1939_TX1", "0x18FEF200"}, {"CUSTOM_J1939_TX2", "0x18FEF300"},
             {"CUSTOM_CAN_TIMEOUT", "500"}, {"CUSTOM_J1939_TIMEOUT", "600"}};
        break;
    case MODEL_COBRIN:
        p = {{"J1939_BAUDRATE", "3"}, {"CAN_Baudrate", "3"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_Device_ID", "9"},
             {"J1939_TIMEOUT", "2"}};
        p += Ethernet_Parts("ETHERNET_", "IP", "SM", "GAT", "EN_GAT");
        break;
    default:
        // ADD_FAILURE records the failure without leaving the function, so an unknown model gets
        // empty parameters and no files.
        ADD_FAILURE() << "no project for model " << model;
    }
    return {p, files};
}

// The project's files with the element as it stands, left out (no text) or holding text.
QMap<QString, QString> Files(int model, const QString& element = QString(), const QString* text = nullptr)
{
    // A fresh project is built on every call, so no change made for one element carries into the
    // next compile.
    Parameters_Project project = Project(model);
    Attrs p;
    // Set when at least one attribute has the element's name; every attribute of that name is
    // dropped or rewritten.
    bool found = false;
    for (const auto& e : project.p) {
        // Every other attribute is copied in its original order.
        if (e.first != element) {
            p.append(e);
            continue;
        }
        found = true;
        // Without text the element is left out; with text it keeps its place and takes the new
        // text.
        if (text)
            p.append({e.first, *text});
    }
    // With no element named, the project is left as it stands; otherwise the element must exist,
    // so a misspelt table row cannot pass by compiling an unchanged project.
    EXPECT_TRUE(element.isEmpty() || found) << element.toStdString() << " is not in the project of model " << model;
    // This assignment replaces any ParGen.xml already among the project's files.
    project.files["ParGen.xml"] = Par_Gen_Xml(p);
    return project.files;
}

// Reads the value that a guarded row describes from the named image of a compile and keeps only
// the row's masked bits.
uint32_t Value_At(const Compiled& c, const Guarded& g)
{
    const QByteArray image = c.File(QString::fromLatin1(g.file));
    // A width of 1 or 2 reads that many bytes; any other width reads four.
    const uint32_t v = g.width == 1 ? U8_At(image, g.offset) : g.width == 2 ? U16_At(image, g.offset) : U32_At(image, g.offset);
    // E.g. Sulvo's Filter_FECA with mask 0x2 reads the word at 168 shared with Can_Peer and keeps
    // only bit 1.
    return v & g.mask;
}

// Lists every guarded row; an element that lands in more than one place, such as J1939_BAUDRATE at
// 0 and 4 in Mirkel's bank.bin, has a row per place. Daskel's J1939_SSF_Num_Fails is written out
// in full because it expects 0 when missing but 1 when its text is "abc". The four-byte
// gateway-switch rows read the same bytes as the four gateway octets and expect ALL_255 there when
// the switch falls back.
std::vector<Guarded> Guarded_Elements()
{
    // One-letter model names keep rows short; Garvo is R because a local G would hide the helper G
    // that builds each row.
    const int L = MODEL_LUNTAR, H = MODEL_HESKAR, M = MODEL_MIRKEL, S = MODEL_SULVO, B = MODEL_BRELIX, D = MODEL_DASKEL,
              K = MODEL_KALVO, P = MODEL_PELMO, V = MODEL_VENDRA, R = MODEL_GARVO, Q = MODEL_QUIBBO, C = MODEL_COBRIN;
    const int LH = 0x14000;   // the header in Luntar's and Brelix's bank.bin
    const int RH = 0x4000;    // the header in Garvo's bank.bin
    const int CH = 0x8000;    // the header in Cobrin's bank.bin
    const uint32_t ALL_255 = 0xFFFFFFFFu; // the gateway when its switch is missing or not "1"
    return {
        // Luntar: bank_pg.bin's guarded parameters, and bank.bin's header.
        G(L, "Filter_FECA", "bank_pg.bin", 60, 1, 0),
        G(L, "TimeOut_FECA", "bank_pg.bin", 61, 2, 50),
        G(L, "Write_J1939", "bank_pg.bin", 67, 1, 0),
        G(L, "Enable_SFE", "bank_pg.bin", 68, 1, 0),
        G(L, "Deley_FE", "bank_pg.bin", 69, 2, 100),
        G(L, "GA1", "bank_pg.bin", 71, 1, 255),
        G(L, "GA2", "bank_pg.bin", 72, 1, 255),
        G(L, "GA3", "bank_pg.bin", 73, 1, 255),
        G(L, "GA4", "bank_pg.bin", 74, 1, 255),
        G(L, "Enable_GAT", "bank_pg.bin", 75, 1, 0),
        G(L, "Enable_FUN", "bank_pg.bin", 76, 1, 0),
        G(L, "WMR_in_Read", "bank_pg.bin", 77, 1, 0),
        G(L, "En_Rem_Req", "bank_pg.bin", 78, 1, 0),
        G(L, "Pri_Des", "bank_pg.bin", 79, 2, 0),
        G(L, "PGN1", "bank_pg.bin", 81, 2, 0),
        G(L, "PGN2", "bank_pg.bin", 83, 2, 0),
        G(L, "SA", "bank_pg.bin", 85, 2, 0),
        G(L, "J1939_Device_ID", "bank.bin", LH + 28, 4, 1),
        G(L, "GA1", "bank.bin", LH + 48, 1, 192),
        G(L, "GA2", "bank.bin", LH + 49, 1, 168),
        G(L, "GA3", "bank.bin", LH + 50, 1, 0),
        G(L, "GA4", "bank.bin", LH + 51, 1, 1),
        G(L, "Enable_GAT", "bank.bin", LH + 48, 4, ALL_255),
        G(L, "Filter_FECA", "bank.bin", LH + 152, 4, 0, 0x2),
        G(L, "TimeOut_FECA", "bank.bin", LH + 256, 4, 50),

        // Heskar: bank_k.bin reads what the compact bank.bin does not.
        G(H, "J1939_Device_ID", "bank_k.bin", 424, 4, 1),
        G(H, "GAT1", "bank_k.bin", 48, 1, 192),
        G(H, "GAT2", "bank_k.bin", 49, 1, 168),
        G(H, "GAT3", "bank_k.bin", 50, 1, 0),
        G(H, "GAT4", "bank_k.bin", 51, 1, 1),
        G(H, "Enable_GAT", "bank_k.bin", 48, 4, ALL_255),

        // Mirkel.
        G(M, "J1939_BAUDRATE", "bank.bin", 0, 4, 250000),
        G(M, "J1939_BAUDRATE", "bank.bin", 4, 4, 250000),
        G(M, "ETHERNET_IP1", "bank.bin", 40, 1, 192),
        G(M, "ETHERNET_IP2", "bank.bin", 41, 1, 168),
        G(M, "ETHERNET_IP3", "bank.bin", 42, 1, 0),
        G(M, "ETHERNET_IP4", "bank.bin", 43, 1, 10),
        G(M, "ETHERNET_SM1", "bank.bin", 44, 1, 255),
        G(M, "ETHERNET_SM2", "bank.bin", 45, 1, 255),
        G(M, "ETHERNET_SM3", "bank.bin", 46, 1, 255),
        G(M, "ETHERNET_SM4", "bank.bin", 47, 1, 0),
        G(M, "ETHERNET_GAT1", "bank.bin", 48, 1, 192),
        G(M, "ETHERNET_GAT2", "bank.bin", 49, 1, 168),
        G(M, "ETHERNET_GAT3", "bank.bin", 50, 1, 0),
        G(M, "ETHERNET_GAT4", "bank.bin", 51, 1, 1),
        G(M, "ETHERNET_EN_GAT", "bank.bin", 48, 4, ALL_255),
        G(M, "ETHERNET_Port", "bank.bin", 54, 2, 502),
        G(M, "ETHERNET_Port", "bank.bin", 56, 2, 502),
        G(M, "J1939_PEER_TO_PEER", "bank.bin", 416, 4, 0, 0x1),
        G(M, "J1939_TIMEOUT", "bank.bin", 420, 4, 5000),
        G(M, "J1939_Device_ID", "bank.bin", 424, 4, 1),

        // Sulvo.
        G(S, "Can_Baud", "bank.bin", 0, 4, 250000),
        G(S, "Can_Baud", "bank.bin", 4, 4, 250000),
        G(S, "Profi_ID", "bank.bin", 40, 4, 10),
        G(S, "Profi_Module", "bank.bin", 156, 4, 0),
        G(S, "Profi_Send_J1939", "bank.bin", 160, 4, 0),
        G(S, "Can_TimeOut", "bank.bin", 164, 4, 5000),
        G(S, "Can_Peer", "bank.bin", 168, 4, 0, 0x1),
        G(S, "Filter_FECA", "bank.bin", 168, 4, 0, 0x2),
        G(S, "J1939_Device_ID", "bank.bin", 172, 4, 1),
        G(S, "TimeOut_FECA", "bank.bin", 176, 4, 100),

        // Brelix: bank.bin's header.
        G(B, "J1939_BAUDRATE", "bank.bin", LH + 0, 4, 250000),
        G(B, "J1939_Device_ID", "bank.bin", LH + 28, 4, 1),
        G(B, "MODBUS_TCP_SLAVE_IP1", "bank.bin", LH + 40, 1, 192),
        G(B, "MODBUS_TCP_SLAVE_IP2", "bank.bin", LH + 41, 1, 168),
        G(B, "MODBUS_TCP_SLAVE_IP3", "bank.bin", LH + 42, 1, 0),
        G(B, "MODBUS_TCP_SLAVE_IP4", "bank.bin", LH + 43, 1, 10),
        G(B, "MODBUS_TCP_SLAVE_SM1", "bank.bin", LH + 44, 1, 255),
        G(B, "MODBUS_TCP_SLAVE_SM2", "bank.bin", LH + 45, 1, 255),
        G(B, "MODBUS_TCP_SLAVE_SM3", "bank.bin", LH + 46, 1, 255),
        G(B, "MODBUS_TCP_SLAVE_SM4", "bank.bin", LH + 47, 1, 0),
        G(B, "MODBUS_TCP_SLAVE_GAT1", "bank.bin", LH + 48, 1, 192),
        G(B, "MODBUS_TCP_SLAVE_GAT2", "bank.bin", LH + 49, 1, 168),
        G(B, "MODBUS_TCP_SLAVE_GAT3", "bank.bin", LH + 50, 1, 0),
        G(B, "MODBUS_TCP_SLAVE_GAT4", "bank.bin", LH + 51, 1, 1),
        G(B, "MODBUS_TCP_SLAVE_EN_GAT", "bank.bin", LH + 48, 4, ALL_255),
        G(B, "MODBUS_TCP_SLAVE_Port", "bank.bin", LH + 54, 2, 502),
        G(B, "MODBUS_TCP_SLAVE_Port", "bank.bin", LH + 56, 2, 502),
        G(B, "J1939_PEER_TO_PEER", "bank.bin", LH + 152, 4, 0, 0x1),
        G(B, "J1939_ModReg_TO", "bank.bin", LH + 252, 4, 0),
        G(B, "J1939_TIMEOUT", "bank.bin", LH + 276, 4, 5000),

        // Daskel: bank1.bin's header; the J1939 time-out goes to the receive frames of bank2.bin.
        G(D, "J1939_BAUDRATE", "bank1.bin", 0, 4, 250000),
        G(D, "J1939_Device_ID", "bank1.bin", 28, 4, 1),
        G(D, "MODBUS_TCP_MASTER_TimeOut", "bank1.bin", 32, 4, 1000),
        G(D, "MODBUS_TCP_MASTER_CyclicDelay", "bank1.bin", 36, 4, 100),
        G(D, "MODBUS_TCP_MASTER_IP1", "bank1.bin", 40, 1, 192),
        G(D, "MODBUS_TCP_MASTER_IP2", "bank1.bin", 41, 1, 168),
        G(D, "MODBUS_TCP_MASTER_IP3", "bank1.bin", 42, 1, 0),
        G(D, "MODBUS_TCP_MASTER_IP4", "bank1.bin", 43, 1, 10),
        G(D, "MODBUS_TCP_MASTER_SM1", "bank1.bin", 44, 1, 255),
        G(D, "MODBUS_TCP_MASTER_SM2", "bank1.bin", 45, 1, 255),
        G(D, "MODBUS_TCP_MASTER_SM3", "bank1.bin", 46, 1, 255),
        G(D, "MODBUS_TCP_MASTER_SM4", "bank1.bin", 47, 1, 0),
        G(D, "MODBUS_TCP_MASTER_GAT1", "bank1.bin", 48, 1, 192),
        G(D, "MODBUS_TCP_MASTER_GAT2", "bank1.bin", 49, 1, 168),
        G(D, "MODBUS_TCP_MASTER_GAT3", "bank1.bin", 50, 1, 0),
        G(D, "MODBUS_TCP_MASTER_GAT4", "bank1.bin", 51, 1, 1),
        G(D, "MODBUS_TCP_MASTER_EN_GAT", "bank1.bin", 48, 4, ALL_255),
        G(D, "MODBUS_TCP_MASTER_Port", "bank1.bin", 54, 2, 502),
        G(D, "MODBUS_TCP_MASTER_Port", "bank1.bin", 56, 2, 502),
        G(D, "J1939_PEER_TO_PEER", "bank1.bin", 152, 4, 0, 0x1),
        G(D, "J1939_Send_DM1", "bank1.bin", 152, 4, 0, 0x4),
        G(D, "J1939_Stop_Send_Frames", "bank1.bin", 288, 4, 0),
        {D, "J1939_SSF_Num_Fails", "bank1.bin", 288, 4, 0, 1},
        G(D, "J1939_TIMEOUT", "bank2.bin", 8, 4, 5000),

        // Kalvo: bank1.bin's header.
        G(K, "J1939_BAUDRATE", "bank1.bin", 0, 4, 250000),
        G(K, "J1939_BAUDRATE", "bank1.bin", 84, 4, 250000),
        G(K, "J1939_TIMEOUT", "bank1.bin", 4, 4, 5000),
        G(K, "J1939_PEER_TO_PEER", "bank1.bin", 8, 4, 0, 0x1),
        G(K, "J1939_Device_ID", "bank1.bin", 12, 4, 1),
        G(K, "MODBUS_MASTER_BAUDRATE", "bank1.bin", 16, 4, 115200),
        G(K, "MODBUS_MASTER_PARITY", "bank1.bin", 20, 4, 0),
        G(K, "MODBUS_MASTER_TimeOut", "bank1.bin", 24, 4, 1000),
        G(K, "MODBUS_MASTER_CyclicDelay", "bank1.bin", 28, 4, 100),
        G(K, "MODBUS_MASTER_STOPBITS", "bank1.bin", 32, 4, 0),

        // Pelmo.
        G(P, "J1939_BAUDRATE", "bank.bin", 0, 4, 250000),
        G(P, "J1939_BAUDRATE", "bank.bin", 4, 4, 250000),
        G(P, "MODBUS_SLAVE_BAUDRATE", "bank.bin", 8, 4, 115200),
        G(P, "MODBUS_SLAVE_PARITY", "bank.bin", 12, 4, 0),
        G(P, "MODBUS_SLAVE_IDDEVICE", "bank.bin", 20, 4, 10),
        G(P, "J1939_TIMEOUT", "bank.bin", 116, 4, 0),
        G(P, "J1939_ModReg_TO", "bank.bin", 120, 4, 0),
        G(P, "J1939_PEER_TO_PEER", "bank.bin", 124, 4, 0, 0x1),
        G(P, "J1939_Remote_Request", "bank.bin", 124, 4, 0, 0x2),
        G(P, "J1939_RTR_Pri_Dest", "bank.bin", 128, 4, 0),
        G(P, "J1939_RTR_PGN1", "bank.bin", 132, 4, 0),
        G(P, "J1939_RTR_PGN2", "bank.bin", 136, 4, 0),
        G(P, "J1939_RTR_SA", "bank.bin", 140, 4, 0),

        // Vendra.
        G(V, "J1939_BAUDRATE", "bank.bin", 0, 4, 250000),
        G(V, "J1939_TIMEOUT", "bank.bin", 4, 4, 0),
        G(V, "J1939_PEER_TO_PEER", "bank.bin", 8, 4, 0),
        G(V, "J1939_Device_ID", "bank.bin", 12, 4, 0),
        G(V, "CANopen_ID", "bank.bin", 16, 4, 5),
        G(V, "CANopen_Baud", "bank.bin", 20, 4, 1000000),
        G(V, "CANopen_Set_Operational", "bank.bin", 24, 4, 0, 0x01),
        G(V, "CANopen_Net_Operational", "bank.bin", 24, 4, 0, 0x02),
        G(V, "CANopen_En_SDO_Client", "bank.bin", 24, 4, 0, 0x04),
        G(V, "CANopen_En_NodeGuard", "bank.bin", 24, 4, 0, 0x08),
        G(V, "CANopen_NG_Send_Frames", "bank.bin", 24, 4, 0, 0x10),
        G(V, "CANopen_Delay", "bank.bin", 28, 4, 10000),
        G(V, "CANopen_SDO_Client_TimeOut", "bank.bin", 32, 4, 10000),
        G(V, "CANopen_NG_Time_Send_Frames", "bank.bin", 36, 4, 1000),

        // Garvo: the header after the CAN frame table.
        G(R, "J1939_BAUDRATE", "bank.bin", RH + 0, 4, 250000),
        G(R, "J1939_TIMEOUT", "bank.bin", RH + 4, 4, 0),
        G(R, "J1939_PEER_TO_PEER", "bank.bin", RH + 8, 4, 0),
        G(R, "J1939_Device_ID", "bank.bin", RH + 12, 4, 0),
        G(R, "CAN_Baudrate", "bank.bin", RH + 20, 4, 1000000),

        // Quibbo: the custom J1939 identifiers get bit 31 also when they fall back.
        G(Q, "J1939_BAUDRATE", "bank.bin", 0, 4, 250000),
        G(Q, "CAN_Baudrate", "bank.bin", 20, 4, 1000000),
        G(Q, "CUSTOM_CAN_RX", "bank.bin", 152, 4, 0x5A2),
        G(Q, "CUSTOM_CAN_TX", "bank.bin", 156, 4, 0x4A0),
        G(Q, "CUSTOM_J1939_RX", "bank.bin", 160, 4, 0x8CFFC400u),
        G(Q, "CUSTOM_J1939_TX1", "bank.bin", 164, 4, 0x8CFFB9C6u),
        G(Q, "CUSTOM_J1939_TX2", "bank.bin", 168, 4, 0x98FFC7C6u),
        G(Q, "CUSTOM_CAN_TIMEOUT", "bank.bin", 172, 4, 1000),
        G(Q, "CUSTOM_J1939_TIMEOUT", "bank.bin", 176, 4, 1000),

        // Cobrin: the header after the four tables.
        G(C, "J1939_BAUDRATE", "bank.bin", CH + 0, 4, 250000),
        G(C, "CAN_Baudrate", "bank.bin", CH + 4, 4, 1000000),
        G(C, "ETHERNET_IP1", "bank.bin", CH + 40, 1, 192),
        G(C, "ETHERNET_IP2", "bank.bin", CH + 41, 1, 168),
        G(C, "ETHERNET_IP3", "bank.bin", CH + 42, 1, 0),
        G(C, "ETHERNET_IP4", "bank.bin", CH + 43, 1, 10),
        G(C, "ETHERNET_SM1", "bank.bin", CH + 44, 1, 255),
        G(C, "ETHERNET_SM2", "bank.bin", CH + 45, 1, 255),
        G(C, "ETHERNET_SM3", "bank.bin", CH + 46, 1, 255),
        G(C, "ETHERNET_SM4", "bank.bin", CH + 47, 1, 0),
        G(C, "ETHERNET_GAT1", "bank.bin", CH + 48, 1, 192),
        G(C, "ETHERNET_GAT2", "bank.bin", CH + 49, 1, 168),
        G(C, "ETHERNET_GAT3", "bank.bin", CH + 50, 1, 0),
        G(C, "ETHERNET_GAT4", "bank.bin", CH + 51, 1, 1),
        G(C, "ETHERNET_EN_GAT", "bank.bin", CH + 48, 4, ALL_255),
        G(C, "J1939_PEER_TO_PEER", "bank.bin", CH + 152, 4, 0),
        G(C, "J1939_Device_ID", "bank.bin", CH + 352, 4, 0),
        G(C, "J1939_TIMEOUT", "bank.bin", CH + 356, 4, 0),
    };
}

// The Luntar and Heskar elements that must stop the compile; Filter_FECA and TimeOut_FECA are
// strict in Heskar's list yet guarded for Luntar.
const Strict Strict_Elements[] = {
    // Luntar's bank_pg.bin.
    {MODEL_LUNTAR, "BaudRateCAN"}, {MODEL_LUNTAR, "TimeOut_Data"}, {MODEL_LUNTAR, "TO_ModReg"}, {MODEL_LUNTAR, "Peer_to_Peer"},
    {MODEL_LUNTAR, "IP1"}, {MODEL_LUNTAR, "IP2"}, {MODEL_LUNTAR, "IP3"}, {MODEL_LUNTAR, "IP4"},
    {MODEL_LUNTAR, "SN1"}, {MODEL_LUNTAR, "SN2"}, {MODEL_LUNTAR, "SN3"}, {MODEL_LUNTAR, "SN4"}, {MODEL_LUNTAR, "PORT"},
    // Heskar's bank.bin: every value of its parameter block.
    {MODEL_HESKAR, "BaudRateCAN"}, {MODEL_HESKAR, "TimeOut_Data"}, {MODEL_HESKAR, "Peer_to_Peer"},
    {MODEL_HESKAR, "Filter_FECA"}, {MODEL_HESKAR, "TimeOut_FECA"},
    {MODEL_HESKAR, "IP1"}, {MODEL_HESKAR, "IP2"}, {MODEL_HESKAR, "IP3"}, {MODEL_HESKAR, "IP4"},
    {MODEL_HESKAR, "SN1"}, {MODEL_HESKAR, "SN2"}, {MODEL_HESKAR, "SN3"}, {MODEL_HESKAR, "SN4"},
    {MODEL_HESKAR, "PORT"}, {MODEL_HESKAR, "Protocol"},
};

// For every strict element, compiles the whole project, then the project without the element, then
// the project with non-numeric text, and checks each message and that no files are made.
TEST(GeneralParametersReads, StrictElementsStopTheCompileNamingThem)
{
    for (const Strict& s : Strict_Elements) {
        const QString element = QString::fromLatin1(s.element);
        // The trace names model and element, so a failure inside the loop shows which row caused
        // it.
        SCOPED_TRACE("model " + std::to_string(s.model) + ": " + s.element);
        // The whole project must compile first, so a failure below comes from the changed element
        // alone; the ASSERT ends the whole test, not just this row.
        const Compiled whole = Compile_Files(s.model, Files(s.model));
        ASSERT_TRUE(whole.out.ok) << whole.out.error.toStdString();

        const Compiled missing = Compile_Files(s.model, Files(s.model, element, nullptr));
        EXPECT_FALSE(missing.out.ok);
        // For PORT the expected text is: The element "PORT" is missing in the file "ParGen.xml".
        EXPECT_EQ(missing.out.error.toStdString(), ("The element \"" + element + "\" is missing in the file \"ParGen.xml\"").toStdString());
        // A failed compile must leave its file map empty, so no image is made.
        EXPECT_TRUE(missing.out.files.isEmpty());

        // Appending "?" gives text that is never an integer and differs for each element, e.g.
        // "PORT?".
        const QString text = element + "?";
        const Compiled no_number = Compile_Files(s.model, Files(s.model, element, &text));
        EXPECT_FALSE(no_number.out.ok);
        // For PORT the expected text is: 'PORT?' is not a valid integer value.
        EXPECT_EQ(no_number.out.error.toStdString(), ("'" + text + "' is not a valid integer value").toStdString());
        EXPECT_TRUE(no_number.out.files.isEmpty());
    }
}

// For every guarded row, checks the value read from the project's own text, then the fallback with
// the element missing and with "abc" as its text.
TEST(GeneralParametersReads, GuardedElementsFallBackToTheirDefaults)
{
    // The check is a lambda, so its ASSERTs return only from the lambda and the loop goes on to
    // the next row.
    const auto check = [](const Guarded& g) {
        const QString element = QString::fromLatin1(g.element);
        // The trace adds file and offset, because one element can have rows in several places.
        SCOPED_TRACE("model " + std::to_string(g.model) + ": " + g.element + " in " + g.file + " at " + std::to_string(g.offset));
        const Compiled whole = Compile_Files(g.model, Files(g.model));
        ASSERT_TRUE(whole.out.ok) << whole.out.error.toStdString();
        // The project's own value shows that the image takes the element from the file.
        const uint32_t own = Value_At(whole, g);
        // The project's value must differ from both fallbacks, else reading the file and falling
        // back would give the same image; e.g. Heskar's GAT4 of 254 against the fallback 1.
        EXPECT_NE(own, g.missing);
        EXPECT_NE(own, g.bad);

        const Compiled missing = Compile_Files(g.model, Files(g.model, element, nullptr));
        // A missing guarded element must still compile; the ASSERT skips the value check when it
        // does not.
        ASSERT_TRUE(missing.out.ok) << missing.out.error.toStdString();
        // E.g. Kalvo's MODBUS_MASTER_BAUDRATE must read 115200 at offset 16 of bank1.bin.
        EXPECT_EQ(Value_At(missing, g), g.missing);

        // "abc" is the text that the bad field of Guarded describes.
        const QString abc = QStringLiteral("abc");
        const Compiled no_number = Compile_Files(g.model, Files(g.model, element, &abc));
        ASSERT_TRUE(no_number.out.ok) << no_number.out.error.toStdString();
        // For most rows bad equals missing; Daskel's J1939_SSF_Num_Fails expects 1 here against 0
        // when the element is missing.
        EXPECT_EQ(Value_At(no_number, g), g.bad);
    };
    // The range-for builds the vector once and runs every row, even after an earlier row fails.
    for (const Guarded& g : Guarded_Elements())
        check(g);
}

} // namespace
