#pragma once
// The project folder's files in one place: each file's name for a model, and the root element
// and attribute names of the J1939 frame tables (in both naming schemes), the raw CAN frame
// tables, the CANopen PDO and node-guarding tables, the Modbus TCP request tables, the DM1
// alarm table, the Modbus RTU request tables, the frame-to-register maps, the CANopen SDO
// tables and the general parameters file. The editors write with these names, the compiler
// and the description writers read with them and the shared state's paths are made from
// them, so that a name is spelled once.
//
// Two naming schemes exist. Luntar and Heskar, the models built in two hardware variants, use
// the variant scheme (RCobDef.xml, ID_DEV, MultiFrame ...); every other model uses the common
// one (J1939_Receive.xml, SourceAddress, TransportProtocol ...).

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

enum class Naming {
    Common,
    Variant,
};

// True for the models that exist in two hardware variants and use the variant scheme.
bool Has_Hardware_Variants(int model);
// The naming scheme of a model's project files.
Naming Naming_For(int model);
// True when device_type (the general parameters' Device_Type read as an integer) selects the
// newer device of a model with two hardware variants: only the value 1 does.
bool Is_Newer_Variant(int model, int device_type);

// The files of a project folder.
enum class Project_File {
    ParGen,
    J1939_Receive,
    Define_J1939_Rec,
    J1939_Transmit,
    Define_J1939_Tra,
    Modbus_Write_Req,
    Modbus_Read_Req,
    Modbus_Read_Req_DM1,
    Define_Alarms_DM1,
    CANopen_TPDO,
    CANopen_RPDO,
    SDO_Server_Read,
    SDO_Server_Write,
    SDO_Client,
    NodeGuard,
    NodeGuard_J1939,
    CAN_Receive,
    CAN_Transmit,
};
constexpr int Project_File_Count = 18;

// The file's name (without folder) in a model's projects.
QString Project_File_Name(int model, Project_File file);

// The bank files: the configuration images that the compiler writes into a project's "bin"
// folder and that the update dialogs name to the updaters. Which of them a model has, and in
// which order they are written, is the compiler's model layout.
enum class Bank_Image {
    Bank,      // "bank.bin"
    Bank1,     // "bank1.bin"
    Bank2,     // "bank2.bin"
    Bank_K,    // "bank_k.bin"
    Pg,        // "bank_pg.bin"
    Data,      // "bank_data.bin"
    ESP32_1,   // "bank_ESP32_1.bin"
    ESP32_2,   // "bank_ESP32_2.bin"
};
// The bank file's name (without folder).
QString Bank_File_Name(Bank_Image image);

// A project folder of a model: the one lookup of its files' paths, for the editors (through the
// shared state's open project), the compiler, the description writers and the update dialogs.
struct Project_Files {
    int model = 0;
    QString folder;

    // folder + "/" + the file's name.
    QString Path(Project_File file) const;
    // folder + "/bin": the folder of the bank files.
    QString Bin_Folder() const;
    // Bin_Folder() + "/" + the bank file's name.
    QString Bank_Path(Bank_Image image) const;
};

// A table file's root element and its row attributes, in the editor's column order.
struct Table_Schema {
    QString root;
    QStringList attributes;
};

// A row's values in the table's column order, each value at its column (given by the table's
// column enum below); columns not given are empty.
QStringList Schema_Row(const Table_Schema& schema, std::initializer_list<std::pair<int, QString>> cells);

// The J1939 frame tables, one per editor form.
enum class Frame_Table {
    Receive,         // data page .. cancel data, mnemonic (the Pelmo form; Daskel and Kalvo; the older Luntar and Heskar)
    Receive_Vendra,  // the receive columns with on request and its time before the mnemonic
    Transmit,        // the Pelmo transmit form (transmission type and send timer)
    Transmit_Daskel, // the Daskel and Kalvo transmit form (byte count, flags, default values)
    Transmit_Vendra, // byte count, the three flags and the timer time
    Transmit_Luntar, // the older Luntar device's transmit form (identifier and mnemonic only)
};

const Table_Schema& Frame_Table_Schema(Frame_Table table, Naming naming);

// Column positions (0-based) in the Receive_Vendra table; the Receive table has the first
// seven, then the mnemonic.
enum J1939_Rx_Column {
    RX_COL_DATA_PAGE,
    RX_COL_PGN,
    RX_COL_SOURCE,
    RX_COL_MULTI_FRAME,
    RX_COL_START_BYTE,
    RX_COL_NUM_BYTES,
    RX_COL_DELETE,
    RX_COL_ON_REQUEST,
    RX_COL_ON_REQ_TIME,
    RX_COL_MNEMONIC,
};

// Column positions (0-based) in the Transmit_Vendra table.
enum J1939_Tx_Column {
    TX_COL_PRIORITY,
    TX_COL_DATA_PAGE,
    TX_COL_PGN,
    TX_COL_SOURCE,
    TX_COL_NUM_BYTE,
    TX_COL_ON_REQUEST,
    TX_COL_DATA_CHANGE,
    TX_COL_ON_TIMER,
    TX_COL_ON_TIMER_TIME,
    TX_COL_MNEMONIC,
};

// Column positions (0-based) in the Transmit table (the Pelmo form).
enum J1939_Pelmo_Tx_Column {
    PELMO_TX_COL_PRIORITY,
    PELMO_TX_COL_DATA_PAGE,
    PELMO_TX_COL_PGN,
    PELMO_TX_COL_SOURCE,
    PELMO_TX_COL_TYPE,
    PELMO_TX_COL_SEND_TIMER,
    PELMO_TX_COL_MNEMONIC,
};
// Column positions (0-based) in the Transmit_Daskel table.
enum J1939_Master_Tx_Column {
    MASTER_TX_COL_PRIORITY,
    MASTER_TX_COL_DATA_PAGE,
    MASTER_TX_COL_PGN,
    MASTER_TX_COL_SOURCE,
    MASTER_TX_COL_NUM_BYTE,
    MASTER_TX_COL_REQUEST,
    MASTER_TX_COL_DATA_CHANGE,
    MASTER_TX_COL_ON_TIMER,
    MASTER_TX_COL_SEND_TIMER,
    MASTER_TX_COL_DEFAULT_VALUES,
    MASTER_TX_COL_MNEMONIC,
};
// Column positions (0-based) in the Transmit_Luntar table.
enum J1939_Luntar_Tx_Column {
    LUNTAR_TX_COL_PRIORITY,
    LUNTAR_TX_COL_DATA_PAGE,
    LUNTAR_TX_COL_PGN,
    LUNTAR_TX_COL_SOURCE,
    LUNTAR_TX_COL_MNEMONIC,
};

// The raw CAN frame tables (one naming for every model).
enum class CAN_Table {
    Receive,
    Transmit,
};
const Table_Schema& CAN_Table_Schema(CAN_Table table);

// Column positions (0-based) in the CAN tables: both begin with the identifier, its type, the
// data length and the eight byte positions.
enum CAN_Column {
    CAN_COL_COB_ID,
    CAN_COL_TYPE,
    CAN_COL_DIMENSION,
    CAN_COL_BYTE1,
    CAN_COL_RX_TIMEOUT = CAN_COL_BYTE1 + 8,
    CAN_COL_RX_MNEMONIC,
    CAN_COL_TX_DATA_CHANGE = CAN_COL_BYTE1 + 8,
    CAN_COL_TX_TIME,
    CAN_COL_TX_TIME_MS,
    CAN_COL_TX_MNEMONIC,
};
// The attribute of byte position k (1..8).
QString CAN_Byte_Attribute(int k);

// The CANopen PDO, node-guarding, server SDO and SDO-client tables (one naming for every
// model).
enum class CANopen_Table {
    TPDO,
    RPDO,
    Node_Guard,
    SDO_Server_Read,  // the SDOs a master reads, each on a byte of a receive frame
    SDO_Server_Write, // the SDOs a master writes, each into a byte of a transmit frame
    SDO_Client,       // the five J1939 frames of the SDO client
    Node_Guard_J1939, // the five J1939 frames of node guarding
};
const Table_Schema& CANopen_Table_Schema(CANopen_Table table);

// Column positions (0-based) in the PDO tables: both begin with identifier, length, offset and
// frame.
enum CANopen_PDO_Column {
    PDO_COL_COB_ID,
    PDO_COL_DIMENSION,
    PDO_COL_OFFSET,
    PDO_COL_FRAME,
    TPDO_COL_DATA_CHANGE = PDO_COL_FRAME + 1,
    TPDO_COL_ON_CAN,
    TPDO_COL_ON_TIMER,
    TPDO_COL_SEND_TIMER,
    TPDO_COL_MNEMONIC,
    RPDO_COL_MNEMONIC = PDO_COL_FRAME + 1,
};
// Column positions (0-based) in the node-guarding table.
enum Node_Guard_Column {
    NG_COL_NODE_ID,
    NG_COL_GUARD_TIME,
    NG_COL_LIFE_TIME_FACTOR,
    NG_COL_MNEMONIC,
};
// Column positions (0-based) in the server SDO tables.
enum Server_SDO_Column {
    SDO_COL_NR_PDO, // the frame's row in its J1939 table, from 1
    SDO_COL_INDEX,
    SDO_COL_SUB_INDEX,
    SDO_COL_DIMENSION,
    SDO_COL_B1, // B1 .. B4: SDO_COL_B1 + 0 .. 3
    SDO_COL_SEND_SDO = SDO_COL_B1 + 4, // the write table only
};
// The values a server SDO's Index (the manufacturer's objects) and SubIndex (one byte) may take.
constexpr int SDO_Index_Min = 0x2000;
constexpr int SDO_Index_Max = 0x5FFF;
constexpr int SDO_Sub_Index_Max = 255;
// Column positions (0-based) in the SDO-client and node-guarding frame tables.
enum Five_Frames_Column {
    FRAMES_COL_PRIORITY,
    FRAMES_COL_DATA_PAGE,
    FRAMES_COL_PGN,
    FRAMES_COL_SA,
    FRAMES_COL_MNEMONIC,
};

// The Modbus TCP master request tables and the DM1 alarm table (Daskel; one naming).
enum class Modbus_TCP_Table {
    Write_Request,
    Read_Request,
    Read_Request_DM1,
    DM1_Alarms,
};
const Table_Schema& Modbus_TCP_Table_Schema(Modbus_TCP_Table table);

// Column positions (0-based) in the write request table.
enum Modbus_TCP_Write_Column {
    MBW_COL_IP,
    MBW_COL_PORT,
    MBW_COL_SLAVE,
    MBW_COL_TYPE,
    MBW_COL_ADDRESS,
    MBW_COL_NPOINT,
    MBW_COL_POLL,
    MBW_COL_ON_CHANGE,
    MBW_COL_MAX_ERROR,
    MBW_COL_POSITION,
    MBW_COL_START_BIT,
    MBW_COL_SWAP,
    MBW_COL_MNEMONIC,
};
// Column positions (0-based) in the read and DM1 read request tables: the write columns
// without the on-change flag.
enum Modbus_TCP_Read_Column {
    MBR_COL_IP,
    MBR_COL_PORT,
    MBR_COL_SLAVE,
    MBR_COL_TYPE,
    MBR_COL_ADDRESS,
    MBR_COL_NPOINT,
    MBR_COL_POLL,
    MBR_COL_MAX_ERROR,
    MBR_COL_POSITION,
    MBR_COL_START_BIT,
    MBR_COL_SWAP,
    MBR_COL_MNEMONIC,
};
// Column positions (0-based) in the DM1 alarm table.
enum DM1_Alarm_Column {
    DM1_COL_POSITION,
    DM1_COL_BIT,
    DM1_COL_SPN,
    DM1_COL_FMI,
    DM1_COL_CM,
    DM1_COL_VER_CM,
    DM1_COL_MIL,
    DM1_COL_RSL,
    DM1_COL_AWL,
    DM1_COL_PL,
    DM1_COL_FMIL,
    DM1_COL_FRSL,
    DM1_COL_FAWL,
    DM1_COL_FPL,
    DM1_COL_MNEMONIC,
};

// The Modbus RTU master request tables (Kalvo; one naming). Both files have the root
// of the write requests.
enum class Modbus_RTU_Table {
    Read_Request,
    Write_Request,
};
const Table_Schema& Modbus_RTU_Table_Schema(Modbus_RTU_Table table);

// Column positions (0-based) in the write request table; RTUW_COL_MAP holds the
// register/status map text.
enum Modbus_RTU_Write_Column {
    RTUW_COL_SLAVE,
    RTUW_COL_TYPE,
    RTUW_COL_ADDRESS,
    RTUW_COL_NPOINT,
    RTUW_COL_POLL,
    RTUW_COL_ON_CHANGE,
    RTUW_COL_ON_CMD,
    RTUW_COL_MAX_ERROR,
    RTUW_COL_MAP,
    RTUW_COL_MNEMONIC,
};
// Column positions (0-based) in the read request table: the write columns without the two
// flags.
enum Modbus_RTU_Read_Column {
    RTUR_COL_SLAVE,
    RTUR_COL_TYPE,
    RTUR_COL_ADDRESS,
    RTUR_COL_NPOINT,
    RTUR_COL_POLL,
    RTUR_COL_MAX_ERROR,
    RTUR_COL_MAP,
    RTUR_COL_MNEMONIC,
};

// The frame-to-register map tables: one pair in the common scheme (Pelmo, Brelix) and
// Luntar's own pair in the variant scheme.
enum class Map_Table {
    Define_Rec,   // Define_J1939_Rec.xml
    Define_Trans, // Define_J1939_Tra.xml
    RInfoCob,     // RInfoCob.xml: the positions packed as Hi * 65536 + Lo
    TInfoCob,     // TInfoCob.xml: the positions packed as Hi * 16 + Lo, and as bytes
};
const Table_Schema& Map_Table_Schema(Map_Table table);

// Column positions (0-based) in the Define_Rec and Define_Trans tables (the send-on-write
// flag only in Define_Trans).
enum Define_Map_Column {
    DMAP_COL_NUM_FRAME,
    DMAP_COL_MOD_INDEX,
    DMAP_COL_HI_PART,
    DMAP_COL_LO_PART,
    DMAP_COL_SEND_ON_WRITE,
};
// Column positions (0-based) in the RInfoCob and TInfoCob tables (RInfoCob has the first
// three).
enum Info_Map_Column {
    IMAP_COL_INDEX,
    IMAP_COL_NR_PDO,
    IMAP_COL_POS_COMP,
    IMAP_COL_WRITE,
    IMAP_COL_HI_PART,
    IMAP_COL_LO_PART,
};

// The attribute of a column, by naming scheme.
QString J1939_Rx_Attribute(Naming naming, J1939_Rx_Column column);
QString J1939_Tx_Attribute(Naming naming, J1939_Tx_Column column);

// The general parameters file (ParGen.xml): its root element and its element names in the
// three naming schemes: the common one, the variant one (Luntar, Heskar) and the PROFIBUS one
// (Sulvo). J1939_Device_ID is written by all three, Filter_FECA and TimeOut_FECA by the variant
// and the PROFIBUS ones. A name marked "group" stands for four numbered elements, the name
// followed by 1 .. 4 (ParGen_Group_Element).
namespace ParGen_Name {
inline constexpr char Root[] = "Par_Gen";
// The common scheme.
inline constexpr char J1939_BAUDRATE[] = "J1939_BAUDRATE";
inline constexpr char J1939_TIMEOUT[] = "J1939_TIMEOUT";
inline constexpr char J1939_ModReg_TO[] = "J1939_ModReg_TO";
inline constexpr char J1939_PEER_TO_PEER[] = "J1939_PEER_TO_PEER";
inline constexpr char J1939_Remote_Request[] = "J1939_Remote_Request";
inline constexpr char J1939_RTR_Pri_Dest[] = "J1939_RTR_Pri_Dest";
inline constexpr char J1939_RTR_PGN1[] = "J1939_RTR_PGN1";
inline constexpr char J1939_RTR_PGN2[] = "J1939_RTR_PGN2";
inline constexpr char J1939_RTR_SA[] = "J1939_RTR_SA";
inline constexpr char J1939_Device_ID[] = "J1939_Device_ID";
inline constexpr char J1939_Send_DM1[] = "J1939_Send_DM1";
inline constexpr char J1939_Stop_Send_Frames[] = "J1939_Stop_Send_Frames";
inline constexpr char J1939_SSF_Num_Fails[] = "J1939_SSF_Num_Fails";
inline constexpr char MODBUS_SLAVE_BAUDRATE[] = "MODBUS_SLAVE_BAUDRATE";
inline constexpr char MODBUS_SLAVE_PARITY[] = "MODBUS_SLAVE_PARITY";
inline constexpr char MODBUS_SLAVE_IDDEVICE[] = "MODBUS_SLAVE_IDDEVICE";
inline constexpr char MODBUS_TCP_SLAVE_IP[] = "MODBUS_TCP_SLAVE_IP"; // group
inline constexpr char MODBUS_TCP_SLAVE_SM[] = "MODBUS_TCP_SLAVE_SM"; // group
inline constexpr char MODBUS_TCP_SLAVE_EN_GAT[] = "MODBUS_TCP_SLAVE_EN_GAT";
inline constexpr char MODBUS_TCP_SLAVE_GAT[] = "MODBUS_TCP_SLAVE_GAT"; // group
inline constexpr char MODBUS_TCP_SLAVE_Port[] = "MODBUS_TCP_SLAVE_Port";
inline constexpr char MODBUS_TCP_MASTER_IP[] = "MODBUS_TCP_MASTER_IP"; // group
inline constexpr char MODBUS_TCP_MASTER_SM[] = "MODBUS_TCP_MASTER_SM"; // group
inline constexpr char MODBUS_TCP_MASTER_EN_GAT[] = "MODBUS_TCP_MASTER_EN_GAT";
inline constexpr char MODBUS_TCP_MASTER_GAT[] = "MODBUS_TCP_MASTER_GAT"; // group
inline constexpr char MODBUS_TCP_MASTER_Port[] = "MODBUS_TCP_MASTER_Port";
inline constexpr char MODBUS_TCP_MASTER_TimeOut[] = "MODBUS_TCP_MASTER_TimeOut";
inline constexpr char MODBUS_TCP_MASTER_CyclicDelay[] = "MODBUS_TCP_MASTER_CyclicDelay";
inline constexpr char ETHERNET_IP[] = "ETHERNET_IP"; // group
inline constexpr char ETHERNET_SM[] = "ETHERNET_SM"; // group
inline constexpr char ETHERNET_EN_GAT[] = "ETHERNET_EN_GAT";
inline constexpr char ETHERNET_GAT[] = "ETHERNET_GAT"; // group
inline constexpr char ETHERNET_Port[] = "ETHERNET_Port";
inline constexpr char CAN_Baudrate[] = "CAN_Baudrate";
inline constexpr char CANopen_ID[] = "CANopen_ID";
inline constexpr char CANopen_Baud[] = "CANopen_Baud";
inline constexpr char CANopen_Set_Operational[] = "CANopen_Set_Operational";
inline constexpr char CANopen_Net_Operational[] = "CANopen_Net_Operational";
inline constexpr char CANopen_Delay[] = "CANopen_Delay";
inline constexpr char CANopen_En_SDO_Client[] = "CANopen_En_SDO_Client";
inline constexpr char CANopen_SDO_Client_TimeOut[] = "CANopen_SDO_Client_TimeOut";
inline constexpr char CANopen_En_NodeGuard[] = "CANopen_En_NodeGuard";
inline constexpr char CANopen_NG_Send_Frames[] = "CANopen_NG_Send_Frames";
inline constexpr char CANopen_NG_Time_Send_Frames[] = "CANopen_NG_Time_Send_Frames";
inline constexpr char MODBUS_MASTER_BAUDRATE[] = "MODBUS_MASTER_BAUDRATE";
inline constexpr char MODBUS_MASTER_PARITY[] = "MODBUS_MASTER_PARITY";
inline constexpr char MODBUS_MASTER_STOPBITS[] = "MODBUS_MASTER_STOPBITS";
inline constexpr char MODBUS_MASTER_TimeOut[] = "MODBUS_MASTER_TimeOut";
inline constexpr char MODBUS_MASTER_CyclicDelay[] = "MODBUS_MASTER_CyclicDelay";
inline constexpr char CUSTOM_CAN_RX[] = "CUSTOM_CAN_RX";
inline constexpr char CUSTOM_CAN_TX[] = "CUSTOM_CAN_TX";
inline constexpr char CUSTOM_J1939_RX[] = "CUSTOM_J1939_RX";
inline constexpr char CUSTOM_J1939_TX1[] = "CUSTOM_J1939_TX1";
inline constexpr char CUSTOM_J1939_TX2[] = "CUSTOM_J1939_TX2";
inline constexpr char CUSTOM_CAN_TIMEOUT[] = "CUSTOM_CAN_TIMEOUT";
inline constexpr char CUSTOM_J1939_TIMEOUT[] = "CUSTOM_J1939_TIMEOUT";
// The variant scheme.
inline constexpr char Device_Type[] = "Device_Type";
inline constexpr char BaudRateCAN[] = "BaudRateCAN";
inline constexpr char CANType[] = "CANType";
inline constexpr char TimeOut_Data[] = "TimeOut_Data";
inline constexpr char TO_ModReg[] = "TO_ModReg";
inline constexpr char Peer_to_Peer[] = "Peer_to_Peer";
inline constexpr char Filter_FECA[] = "Filter_FECA";
inline constexpr char TimeOut_FECA[] = "TimeOut_FECA";
inline constexpr char En_Rem_Req[] = "En_Rem_Req";
inline constexpr char Pri_Des[] = "Pri_Des";
inline constexpr char PGN1[] = "PGN1";
inline constexpr char PGN2[] = "PGN2";
inline constexpr char SA[] = "SA";
inline constexpr char Enable_SFE[] = "Enable_SFE";
inline constexpr char Deley_FE[] = "Deley_FE";
inline constexpr char IP[] = "IP"; // group
inline constexpr char SN[] = "SN"; // group
inline constexpr char Enable_GAT[] = "Enable_GAT";
inline constexpr char GA[] = "GA"; // group
inline constexpr char GAT[] = "GAT"; // group
inline constexpr char PORT[] = "PORT";
inline constexpr char Write_J1939[] = "Write_J1939";
inline constexpr char Enable_FUN[] = "Enable_FUN";
inline constexpr char WMR_in_Read[] = "WMR_in_Read";
inline constexpr char Protocol[] = "Protocol";
// The PROFIBUS scheme.
inline constexpr char Can_Baud[] = "Can_Baud";
inline constexpr char Can_TimeOut[] = "Can_TimeOut";
inline constexpr char Can_Peer[] = "Can_Peer";
inline constexpr char Profi_ID[] = "Profi_ID";
inline constexpr char Profi_Baud[] = "Profi_Baud";
inline constexpr char Profi_Module[] = "Profi_Module";
inline constexpr char Profi_Send_J1939[] = "Profi_Send_J1939";
} // namespace ParGen_Name

// Element k (1..4) of a group of four numbered elements: group + k.
QString ParGen_Group_Element(const char* group, int k);
