// The general parameters' validation: per model, the first failing check and its message.
#include "editors/core/ParGen_Check.h"
#include "ground/model_codes.h"
#include "project/ParGen_File.h"
#include "state/ULanguage.h"

#include <gtest/gtest.h>

namespace {

// What the check returns: the failing check's interface text or fixed text; none: every check
// passes.
struct Expected_Message {
    // std::nullopt means every check passes; the converting constructors let a case write
    // std::nullopt, a Text_Id or a string literal straight into its expected slot.
    Expected_Message(std::nullopt_t) {}
    Expected_Message(Text_Id id) : text(id) {}
    Expected_Message(const char* fixed) : fixed(QString::fromUtf8(fixed)) {}
    // Message is compared with what ParGen_Check returns, so for a nullopt case it has to come out
    // as the empty QString that passing checks give.
    QString Message() const { return Text_Or(text, fixed); }
    // Set for messages from the interface text list; left unset for the fixed texts of the Quibbo
    // checks.
    std::optional<Text_Id> text;
    QString fixed;
};

struct Case {
    int model;
    QMap<QString, QString> set; // fields changed from the no-file defaults
    Expected_Message expected;
    // Printed with the model when a case fails.
    const char* why;
};

class ParGenCheck : public ::testing::Test {
protected:
    // LT must hold the built-in English texts, since the expected messages are looked up through
    // it.
    void SetUp() override { Build_English_Texts(); }
};

} // namespace

// ParGen_Check returns an empty string when every check passes; the no-file defaults of each model
// in All_Models must pass with either value of the second argument.
TEST_F(ParGenCheck, DefaultsPassForEveryModel)
{
    for (const int model : All_Models) {
        EXPECT_EQ(ParGen_Check(model, ParGen_Defaults(model, false)), QString()) << model;
        EXPECT_EQ(ParGen_Check(model, ParGen_Defaults(model, true)), QString()) << model;
    }
}

// Pins the English wording of a few messages, so the cases below that name a Text_Id also check
// the text the user sees.
TEST_F(ParGenCheck, MessageTextsAreTheSystemsOwn)
{
    EXPECT_EQ(LT(T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s), "Error J1939!! TimeOut must be between 0 and 100000s");
    EXPECT_EQ(LT(T_Error_Modbus_Slave_ID_Device_Must_Be_Between_1_And), "Error Modbus Slave!! ID Device must be between 1 and 247");
    EXPECT_EQ(LT(T_Error_Modbus_TCP_Slave_IP_Address_1_Must_Be_Between), "Error Modbus TCP Slave!! IP Address 1 must be between 0 and 255");
    EXPECT_EQ(LT(T_Error_Modbus_Master_Two_Stop_Bits_Can_Be_Selected_Only), "Error Modbus Master!! Two Stop Bits can be selected only if the Parity is NONE");
    EXPECT_EQ(LT(T_Error_Ethernet_PORT_Must_Be_Different_To_10000), "Error Ethernet!! PORT must be different to 10000");
}

// Each case starts from the no-file defaults, changes a few fields and expects the message of the
// first failing check, or none. Numbers are read by the integer reader, so $ and 0x hexadecimal
// and a leading blank pass, while a trailing blank, letters and empty text fail; ranges include
// both ends. A check behind a box runs only once its field holds 1. The order is fixed, so a range
// failure comes before a failing difference and the first equal pair wins.
TEST_F(ParGenCheck, FirstFailingRulePerModel)
{
    // Pelmo: with remote requests ticked, the four request registers are range-checked before the
    // five registers are compared. The time-out register is compared first, then
    // Priority/Destination with PGN 1, PGN 2 and SA, then PGN 1 with PGN 2 and SA, then PGN 2 with
    // SA, each pair with its own message. The slave address, 1 to 247, is checked whether or not
    // remote requests are on. Luntar checks nothing.
    const QList<Case> cases = {
        // Pelmo
        {MODEL_PELMO, {{"E_TO_J1939", "100001"}}, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s, "time-out above range"},
        {MODEL_PELMO, {{"E_TO_J1939", "100000"}, {"E_J1939_ModReg_TO", "65536"}}, T_Error_J1939_Modbus_Register_For_TimeOut_Must_Be_Between_0, "ranges include both ends"},
        {MODEL_PELMO, {{"E_J1939_RTR_Pri_Dest", "abc"}, {"E_J1939_RTR_SA", "x"}}, std::nullopt, "remote requests off: registers not checked"},
        {MODEL_PELMO, {{"E_J1939_RTR_Pri_Dest", "abc"}, {"E_ID_Modbus_Slave", "0"}}, T_Error_Modbus_Slave_ID_Device_Must_Be_Between_1_And, "slave address still checked"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}}, T_Error_J1939_Modbus_Registers_For_Remote_Request_Must_Be_Different, "all registers 0: time-out register equal"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "70000"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_60, "range before difference"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "-1"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_61, "PGN 1 range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "x"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_2_Must_62, "PGN 2 range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "65536"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_Source_Address_Must, "SA range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "5"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "5"}, {"E_J1939_RTR_SA", "2"}}, T_Error_J1939_Modbus_Registers_For_Remote_Request_Must_Be_Different, "time-out = PGN 2 wins over PGN 1 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "1"}, {"E_J1939_RTR_PGN2", "1"}, {"E_J1939_RTR_SA", "1"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_65, "P/D = PGN 1"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "1"}, {"E_J1939_RTR_SA", "1"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_66, "P/D = PGN 2"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "1"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_Priority_And_Destination_67, "P/D = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "2"}, {"E_J1939_RTR_SA", "2"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_68, "PGN 1 = PGN 2"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "2"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_1_Must_69, "PGN 1 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "3"}}, T_Error_J1939_Modbus_Register_For_Remote_Request_PGN_2_Must_70, "PGN 2 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "0x1"}, {"E_J1939_RTR_PGN1", "$2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", " 4"}}, std::nullopt, "all different, hex and leading blank"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", "248"}}, T_Error_Modbus_Slave_ID_Device_Must_Be_Between_1_And, "slave address"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", "12 "}}, T_Error_Modbus_Slave_ID_Device_Must_Be_Between_1_And, "trailing blank is not a number"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", " 12"}}, std::nullopt, "leading blank is fine"},
        // Brelix
        {MODEL_BRELIX, {{"E_J1939_DevID", "240"}}, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370, "device address"},
        {MODEL_BRELIX, {{"E_IP3", "256"}}, T_Error_Modbus_TCP_Slave_IP_Address_3_Must_Be_Between, "third address octet"},
        {MODEL_BRELIX, {{"E_SM4", ""}}, T_Error_Modbus_TCP_Slave_SUBNET_Mask_4_Must_Be_Between, "empty mask octet"},
        {MODEL_BRELIX, {{"E_GAT2", "300"}}, std::nullopt, "gateway off: not checked"},
        {MODEL_BRELIX, {{"E_GAT2", "300"}, {"CB_ModTCPs_EN_GAT", "1"}}, T_Error_Modbus_TCP_Slave_GATEWAY_IP_2_Must_Be_Between, "gateway on"},
        {MODEL_BRELIX, {{"E_PORT", "65536"}}, T_Error_Modbus_TCP_Slave_PORT_Must_Be_Between_0_And, "port"},
        // Daskel
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "1"}}, std::nullopt, "fails not checked while the stop box is cleared"},
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "1"}, {"CB_J1939_StopSendFrame", "1"}}, T_Error_J1939_Stop_Send_Frames_Number_Of_Fails_Must_Be, "fails checked once ticked"},
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "200"}, {"CB_J1939_StopSendFrame", "1"}}, std::nullopt, "upper end"},
        {MODEL_DASKEL, {{"E_J1939_DevID", "999"}}, std::nullopt, "device address not checked"},
        {MODEL_DASKEL, {{"E_MTCPM_IP1", "-1"}}, T_Error_Modbus_TCP_Master_IP_Address_1_Must_Be_Between, "address octet"},
        {MODEL_DASKEL, {{"E_MTCPM_SM2", "256"}}, T_Error_Modbus_TCP_Master_SUBNET_Mask_2_Must_Be_Between, "mask octet"},
        {MODEL_DASKEL, {{"E_MTCPM_GAT4", "256"}, {"CB_MTCPM_EN_GAT", "1"}}, T_Error_Modbus_TCP_Master_GATEWAY_IP_4_Must_Be_Between, "gateway octet"},
        {MODEL_DASKEL, {{"E_MTCPM_PORT", "x"}}, T_Error_Modbus_TCP_Master_PORT_Must_Be_Between_0_And, "port"},
        {MODEL_DASKEL, {{"E_TO_Modbus_TCP_Master", "100001"}}, T_Error_Modbus_TCP_Master_TimeOut_Must_Be_Between_0_And, "time-out"},
        {MODEL_DASKEL, {{"E_CD_Modbus_TCP_Master", "10001"}}, T_Error_Modbus_TCP_Master_Cyclic_Delay_Must_Be_Between_0, "cyclic delay"},
        // Mirkel and Cobrin
        {MODEL_MIRKEL, {{"E_J1939_DevID", "-5"}}, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370, "device address"},
        {MODEL_MIRKEL, {{"E_ETH_IP4", "256"}}, T_Error_Ethernet_IP_Address_4_Must_Be_Between_0_And_360, "address octet"},
        {MODEL_MIRKEL, {{"E_ETH_SM1", "256"}}, T_Error_Ethernet_SUBNET_Mask_1_Must_Be_Between_0_And_361, "mask octet"},
        {MODEL_MIRKEL, {{"E_ETH_GAT3", "256"}, {"CB_ETH_EN_GAT", "1"}}, T_Error_Ethernet_GATEWAY_IP_3_Must_Be_Between_0_And_367, "gateway octet"},
        {MODEL_MIRKEL, {{"E_ETH_PORT", "70000"}}, T_Error_Ethernet_PORT_Must_Be_Between_0_And_65535_369, "port"},
        {MODEL_COBRIN, {{"E_ETH_SM3", "256"}}, T_Error_Ethernet_SUBNET_Mask_3_Must_Be_Between_0_And_363, "mask octet"},
        {MODEL_COBRIN, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}}, T_Error_Ethernet_GATEWAY_IP_1_Must_Be_Between_0_And_365, "gateway octet"},
        // Vendra
        {MODEL_VENDRA, {{"E_ID_CANopen", "0"}}, T_Error_CANopen_Device_ID_Must_Be_Between_1_And_127, "node ID"},
        {MODEL_VENDRA, {{"E_ID_CANopen", "128"}}, T_Error_CANopen_Device_ID_Must_Be_Between_1_And_127, "node ID"},
        {MODEL_VENDRA, {{"E_NO_Delay_CANopen", "256"}}, std::nullopt, "network start off"},
        {MODEL_VENDRA, {{"E_NO_Delay_CANopen", "256"}, {"CB_Net_Ope_CANopen", "1"}}, T_Error_CANopen_Delay_Must_Be_Between_0_And_255_Seconds, "network start delay"},
        {MODEL_VENDRA, {{"E_SDO_Client_TO_CANopen", "1000001"}, {"CB_En_SDO_Client_CANopen", "1"}}, T_Error_CANopen_TimeOut_SDO_Must_Be_Between_0_And_1000000, "SDO time-out"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_En_NodeGuard_CANopen", "1"}}, std::nullopt, "node state sending off"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_NG_SendFrame_CANopen", "1"}}, std::nullopt, "node guarding off"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_En_NodeGuard_CANopen", "1"}, {"CB_NG_SendFrame_CANopen", "1"}}, T_Error_CANopen_Send_Frame_Every_Must_Be_Between_0_And, "both on"},
        // Kalvo
        {MODEL_KALVO, {{"CB_StopBit_Modbus_Master", "1"}, {"CB_Par_Modbus_Master", "1"}}, T_Error_Modbus_Master_Two_Stop_Bits_Can_Be_Selected_Only, "two stop bits, parity ODD"},
        {MODEL_KALVO, {{"CB_StopBit_Modbus_Master", "1"}, {"CB_Par_Modbus_Master", "0"}}, std::nullopt, "two stop bits, parity NONE"},
        {MODEL_KALVO, {{"E_TO_Modbus_Master", "100001"}}, T_Error_Modbus_Master_TimeOut_Must_Be_Between_0_And_100000ms, "time-out"},
        {MODEL_KALVO, {{"E_CD_Modbus_Master", "10001"}}, T_Error_Modbus_Master_Cyclic_Delay_Must_Be_Between_0_And, "cyclic delay"},
        {MODEL_KALVO, {{"E_J1939_DevID", "x"}}, std::nullopt, "device address not checked"},
        // Garvo
        {MODEL_GARVO, {{"E_TO_J1939", ""}}, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000s, "empty time-out"},
        {MODEL_GARVO, {{"E_J1939_DevID", "0xF0"}}, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370, "device address 240"},
        // Luntar: nothing is checked
        {MODEL_LUNTAR, {{"E_TO_J1939", "abc"}, {"E_IP1", "999"}, {"E_PORT", ""}, {"CB_En_Remote_Req_J1939", "1"}}, std::nullopt, "Luntar writes unchecked"},
        // Sulvo
        {MODEL_SULVO, {{"E_J1939_FilterFECA", "100001"}}, std::nullopt, "FECA off"},
        {MODEL_SULVO, {{"E_J1939_FilterFECA", "100001"}, {"CB_J1939_FilterFECA", "1"}}, T_Error_J1939_Filter_FECA_Time_Must_Be_Between_0_And, "FECA on"},
        {MODEL_SULVO, {{"E_J1939_DevID", "240"}}, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_370, "device address"},
        {MODEL_SULVO, {{"E_ID_DEV_PROFI_Slave", "126"}}, T_Error_PROFIBUS_Slave_ID_Device_Must_Be_Between_1_And, "PROFIBUS address"},
        // Heskar, by variant
        {MODEL_HESKAR, {{"E_TO_J1939", "300"}}, T_Error_J1939_TimeOut_Must_Be_Between_0_And_255_S, "older: time-out 0..255"},
        {MODEL_HESKAR, {{"E_TO_J1939", "300"}, {"CB_Select_Device", "1"}}, std::nullopt, "newer: time-out 300 accepted"},
        {MODEL_HESKAR, {{"E_TO_J1939", "100001"}, {"CB_Select_Device", "1"}}, T_Error_J1939_TimeOut_Must_Be_Between_0_And_100000_S, "newer: time-out 0..100000"},
        {MODEL_HESKAR, {{"E_J1939_FilterFECA", "1001"}}, T_Error_J1939_TimeOut_For_Filter_FECA_Must_Be_Between_0, "older: FECA checked even when not ticked"},
        {MODEL_HESKAR, {{"E_J1939_FilterFECA", "1001"}, {"CB_Select_Device", "1"}}, std::nullopt, "newer: FECA not checked"},
        {MODEL_HESKAR, {{"E_J1939_DevID", "240"}}, std::nullopt, "older: device address not checked"},
        {MODEL_HESKAR, {{"E_J1939_DevID", "240"}, {"CB_Select_Device", "1"}}, T_Error_J1939_Device_ID_J1939_Must_Be_Between_0_And_764, "newer: device address"},
        {MODEL_HESKAR, {{"E_ETH_IP2", "256"}}, T_Error_Ethernet_IP_Address_2_Must_Be_Between_0_And_766, "address octet"},
        {MODEL_HESKAR, {{"E_ETH_SM4", "256"}}, T_Error_Ethernet_SUBNET_Mask_4_Must_Be_Between_0_And_772, "mask octet"},
        {MODEL_HESKAR, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}}, std::nullopt, "older: gateway never checked"},
        {MODEL_HESKAR, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}, {"CB_Select_Device", "1"}}, T_Error_Ethernet_GATEWAY_IP_1_Must_Be_Between_0_And_773, "newer: gateway checked"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "65536"}}, T_Error_Ethernet_PORT_Must_Be_Between_0_And_65535_777, "port range"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "10000"}}, T_Error_Ethernet_PORT_Must_Be_Different_To_10000, "port 10000, older"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "0x2710"}, {"CB_Select_Device", "1"}}, T_Error_Ethernet_PORT_Must_Be_Different_To_10000, "port 10000, newer"},
        // Quibbo: fixed texts
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x7FF"}}, std::nullopt, "CobID 2047"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x800"}}, "Error Custom!! CAN RX CobID must be between 0 and 2047", "CobID 2048"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "-3"}}, "Error Custom!! CAN RX must be a valid CobID", "negative"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "abc"}}, "Error Custom!! CAN RX must be a valid CobID", "not a number"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x200007FF"}}, std::nullopt, "only the low 29 bits count"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_TX", "2048"}}, "Error Custom!! CAN TX CobID must be between 0 and 2047", "TX 2048"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_TX", "$FFFFFFFF"}}, "Error Custom!! CAN TX must be a valid CobID", "TX -1"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_RX", "0x20000000"}}, "Error Custom!! J1939 RX CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 RX"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_RX", "0x1FFFFFFF"}}, std::nullopt, "J1939 RX upper end"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_TX1", "-1"}}, "Error Custom!! J1939 TX 1 CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 TX 1"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_TX2", ""}}, "Error Custom!! J1939 TX 2 CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 TX 2"},
        {MODEL_QUIBBO, {{"E_CAN_Timeout", "1000001"}}, "Error Custom!! CAN TimeOut must be between 0 and 1000000 ms", "CAN time-out"},
        {MODEL_QUIBBO, {{"E_J1939_Timeout", "x"}}, "Error Custom!! J1939 TimeOut must be between 0 and 1000000 ms", "J1939 time-out"},
        {MODEL_QUIBBO, {{"E_TO_J1939", "x"}}, std::nullopt, "Quibbo has no J1939 data time-out"},
    };
    // The Heskar cases pin two variants chosen by CB_Select_Device. With 1, the time-out runs to
    // 100000 and the device address and gateway are checked, but FECA is not. Without it, the
    // time-out stops at 255, FECA is checked even unticked and the gateway never is. Port 10000
    // fails in both, also when written as 0x2710. Quibbo CAN CobIDs keep their low 29 bits and
    // must then be 0 to 2047, and a negative or unreadable one is not a valid CobID. J1939 CobIDs
    // run to 0x1FFFFFFF, and negative or empty text gets that range message.
    for (const Case& c : cases) {
        // Starting from the false-variant defaults, which DefaultsPassForEveryModel shows pass,
        // makes the changed fields the only cause of a message; for Heskar this is the older
        // variant unless a case sets CB_Select_Device to 1.
        ParGen_Values v = ParGen_Defaults(c.model, false);
        for (auto it = c.set.cbegin(); it != c.set.cend(); ++it) {
            // A key must already be a default field, so a misspelt field name fails the test at
            // once; Quibbo is exempt, so its fields may be absent from the defaults.
            ASSERT_TRUE(v.contains(it.key()) || c.model == MODEL_QUIBBO) << it.key().toStdString();
            v[it.key()] = it.value();
        }
        // Compared as std::string so both texts show on failure; a passing case expects the empty
        // string.
        EXPECT_EQ(ParGen_Check(c.model, v).toStdString(), c.expected.Message().toStdString())
            << "model " << c.model << ": " << c.why;
    }
}
