#include "editors/core/ParGen_Check.h"

#include "ground/model_codes.h"
#include "ground/text_number.h"
#include "state/ULanguage.h"

#include <optional>

namespace {

class Checker {
public:
    explicit Checker(const ParGen_Values& v) : v_(v) {}

    int Num(const QString& control) const { return Str_To_Int_Def(v_.value(control), -1); }
    bool Ticked(const QString& control) const { return v_.value(control) == QLatin1String("1"); }

    // Fails (keeps the first message) when the field is outside lo..hi.
    void Range(const QString& control, qint64 lo, qint64 hi, const QString& message)
    {
        if (failed())
            return;
        const int n = Num(control);
        if (n < lo || n > hi)
            message_ = message;
    }
    void Range_Text(const QString& control, qint64 lo, qint64 hi, Text_Id text) { Range(control, lo, hi, LT(text)); }
    // Four octet fields prefix1..prefix4, 0..255, with the run of four texts from first_text.
    void Octets(const QString& prefix, Text_Id first_text)
    {
        for (int i = 0; i < 4; ++i)
            Range_Text(prefix + QString::number(i + 1), 0, 255, Text_In_Run(first_text, i));
    }
    // The address, mask and (when gateway) gateway octets: a run of twelve texts from
    // first_text, four per field.
    void Network(const QString& ip, const QString& mask, bool gateway, const QString& gat, Text_Id first_text)
    {
        Octets(ip, first_text);
        Octets(mask, Text_In_Run(first_text, 4));
        if (gateway)
            Octets(gat, Text_In_Run(first_text, 8));
    }
    void Fail_If(bool condition, const QString& message)
    {
        if (!failed() && condition)
            message_ = message;
    }
    bool failed() const { return message_.has_value(); }
    QString message() const { return message_.value_or(QString()); }

private:
    const ParGen_Values& v_;
    std::optional<QString> message_;
};

void Check_Pelmo(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    c.Range_Text("E_J1939_ModReg_TO", 0, 65535, T_Error_J1939_Modbus_Register_For_TimeOut_Must_Be_Between_0);
    if (c.Ticked("CB_En_Remote_Req_J1939")) {
        c.Range_Text("E_J1939_RTR_Pri_Dest", 0, 65535, T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_60);
        c.Range_Text("E_J1939_RTR_PGN1", 0, 65535, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_61);
        c.Range_Text("E_J1939_RTR_PGN2", 0, 65535, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_2_Must_62);
        c.Range_Text("E_J1939_RTR_SA", 0, 65535, T_Error_J1939_Modbus_Register_For_Remote_Request_Source_Address_Must);
        const int to = c.Num("E_J1939_ModReg_TO");
        const int pd = c.Num("E_J1939_RTR_Pri_Dest");
        const int p1 = c.Num("E_J1939_RTR_PGN1");
        const int p2 = c.Num("E_J1939_RTR_PGN2");
        const int sa = c.Num("E_J1939_RTR_SA");
        c.Fail_If(to == pd || to == p1 || to == p2 || to == sa, LT(T_Error_J1939_Modbus_Registers_For_Remote_Request_Must_Be_Different));
        c.Fail_If(pd == p1, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_65));
        c.Fail_If(pd == p2, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_66));
        c.Fail_If(pd == sa, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_67));
        c.Fail_If(p1 == p2, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_68));
        c.Fail_If(p1 == sa, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_69));
        c.Fail_If(p2 == sa, LT(T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_2_Must_70));
    }
    c.Range_Text("E_ID_Modbus_Slave", 1, 247, T_Error_Modbus_Slave_ID_Device_Must_Be_Between_1_And);
}

void Check_Brelix(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    c.Range_Text("E_J1939_ModReg_TO", 0, 65535, T_Error_J1939_Modbus_Register_For_TimeOut_Must_Be_Between_0);
    c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370);
    c.Network("E_IP", "E_SM", c.Ticked("CB_ModTCPs_EN_GAT"), "E_GAT", T_Error_Modbus_TCP_Slave_IP_Address_1_Must_Be_Between);
    c.Range_Text("E_PORT", 0, 65535, T_Error_Modbus_TCP_Slave_PORT_Must_Be_Between_0_And);
}

void Check_Daskel(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    if (c.Ticked("CB_J1939_StopSendFrame"))
        c.Range_Text("E_J1939_SSF_NumFails", 2, 200, T_Error_J1939_Stop_Send_Frames_Number_Of_Fails_Must_Be);
    c.Network("E_MTCPM_IP", "E_MTCPM_SM", c.Ticked("CB_MTCPM_EN_GAT"), "E_MTCPM_GAT", T_Error_Modbus_TCP_Master_IP_Address_1_Must_Be_Between);
    c.Range_Text("E_MTCPM_PORT", 0, 65535, T_Error_Modbus_TCP_Master_PORT_Must_Be_Between_0_And);
    c.Range_Text("E_TO_Modbus_TCP_Master", 0, 100000, T_Error_Modbus_TCP_Master_TimeOut_Must_Be_Between_0_And);
    c.Range_Text("E_CD_Modbus_TCP_Master", 0, 10000, T_Error_Modbus_TCP_Master_Cyclic_Delay_Must_Be_Between_0);
}

// Mirkel and Cobrin (Cobrin has no port).
void Check_Ethernet(Checker& c, bool port)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370);
    c.Network("E_ETH_IP", "E_ETH_SM", c.Ticked("CB_ETH_EN_GAT"), "E_ETH_GAT", T_Error_Ethernet_IP_Address_1_Must_Be_Between_0_And_357);
    if (port)
        c.Range_Text("E_ETH_PORT", 0, 65535, T_Error_Ethernet_PORT_Must_Be_Between_0_And_65535_369);
}

void Check_Vendra(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370);
    c.Range_Text("E_ID_CANopen", 1, 127, T_Error_CANopen_Device_ID_Must_Be_Between_1_And_127);
    if (c.Ticked("CB_Net_Ope_CANopen"))
        c.Range_Text("E_NO_Delay_CANopen", 0, 255, T_Error_CANopen_Delay_Must_Be_Between_0_And_255_Seconds);
    if (c.Ticked("CB_En_SDO_Client_CANopen"))
        c.Range_Text("E_SDO_Client_TO_CANopen", 0, 1000000, T_Error_CANopen_TimeOut_SDO_Must_Be_Between_0_And_1000000);
    if (c.Ticked("CB_En_NodeGuard_CANopen") && c.Ticked("CB_NG_SendFrame_CANopen"))
        c.Range_Text("E_NG_SF_Time_CANopen", 0, 1000000, T_Error_CANopen_Send_Frame_Every_Must_Be_Between_0_And);
}

void Check_Kalvo(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    c.Fail_If(c.Num("CB_StopBit_Modbus_Master") == 1 && c.Num("CB_Par_Modbus_Master") > 0, LT(T_Error_Modbus_Master_Two_Stop_Bits_Can_Be_Selected_Only));
    c.Range_Text("E_TO_Modbus_Master", 0, 100000, T_Error_Modbus_Master_TimeOut_Must_Be_Between_0_And_100000ms);
    c.Range_Text("E_CD_Modbus_Master", 0, 10000, T_Error_Modbus_Master_Cyclic_Delay_Must_Be_Between_0_And);
}

void Check_Sulvo(Checker& c)
{
    c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
    if (c.Ticked("CB_J1939_FilterFECA"))
        c.Range_Text("E_J1939_FilterFECA", 0, 100000, T_Error_J1939_Filter_FECA_Time_Must_Be_Between_0_And);
    c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370);
    c.Range_Text("E_ID_DEV_PROFI_Slave", 1, 125, T_Error_PROFIBUS_Slave_ID_Device_Must_Be_Between_1_And);
}

void Check_Heskar(Checker& c)
{
    const int v = c.Num("CB_Select_Device");
    if (v == 0)
        c.Range_Text("E_TO_J1939", 0, 255, T_Error_J1939_TimeOut_Must_Be_Between_0_And_255_S);
    else
        c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000_S);
    if (v == 0)
        c.Range_Text("E_J1939_FilterFECA", 0, 1000, T_Error_J1939_TimeOut_For_Filter_FECA_Must_Be_Between_0);
    if (v == 1)
        c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_764);
    c.Network("E_ETH_IP", "E_ETH_SM", v == 1 && c.Ticked("CB_ETH_EN_GAT"), "E_ETH_GAT", T_Error_Ethernet_IP_Address_1_Must_Be_Between_0_And_765);
    c.Range_Text("E_ETH_PORT", 0, 65535, T_Error_Ethernet_PORT_Must_Be_Between_0_And_65535_777);
    c.Fail_If(c.Num("E_ETH_PORT") == 10000, LT(T_Error_Ethernet_PORT_Must_Be_Different_To_10000));
}

void Check_Quibbo(Checker& c)
{
    const auto cob_id_11 = [&c](const QString& control, const QString& what) {
        const int n = c.Num(control);
        c.Fail_If(n < 0, QStringLiteral("Error Custom!! %1 must be a valid CobID").arg(what));
        c.Fail_If((n & 0x1FFFFFFF) > 2047, QStringLiteral("Error Custom!! %1 CobID must be between 0 and 2047").arg(what));
    };
    cob_id_11("E_Custom_CAN_RX", "CAN RX");
    cob_id_11("E_Custom_CAN_TX", "CAN TX");
    c.Range("E_Custom_J1939_RX", 0, 0x1FFFFFFF, "Error Custom!! J1939 RX CobID must be between 0x00000000 and 0x1FFFFFFF");
    c.Range("E_Custom_J1939_TX1", 0, 0x1FFFFFFF, "Error Custom!! J1939 TX 1 CobID must be between 0x00000000 and 0x1FFFFFFF");
    c.Range("E_Custom_J1939_TX2", 0, 0x1FFFFFFF, "Error Custom!! J1939 TX 2 CobID must be between 0x00000000 and 0x1FFFFFFF");
    c.Range("E_CAN_Timeout", 0, 1000000, "Error Custom!! CAN TimeOut must be between 0 and 1000000 ms");
    c.Range("E_J1939_Timeout", 0, 1000000, "Error Custom!! J1939 TimeOut must be between 0 and 1000000 ms");
}

} // namespace

QString ParGen_Check(int model, const ParGen_Values& values)
{
    Checker c(values);
    switch (model) {
    case MODEL_PELMO: Check_Pelmo(c); break;
    case MODEL_BRELIX: Check_Brelix(c); break;
    case MODEL_DASKEL: Check_Daskel(c); break;
    case MODEL_MIRKEL: Check_Ethernet(c, true); break;
    case MODEL_VENDRA: Check_Vendra(c); break;
    case MODEL_KALVO: Check_Kalvo(c); break;
    case MODEL_GARVO:
        c.Range_Text("E_TO_J1939", 0, 100000, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s);
        c.Range_Text("E_J1939_DevID", 0, 239, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370);
        break;
    case MODEL_COBRIN: Check_Ethernet(c, false); break;
    case MODEL_LUNTAR: break; // written as they stand; the compiler rejects what is not a number
    case MODEL_SULVO: Check_Sulvo(c); break;
    case MODEL_HESKAR: Check_Heskar(c); break;
    case MODEL_QUIBBO: Check_Quibbo(c); break;
    default: break;
    }
    return c.message();
}
