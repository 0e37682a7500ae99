// The general parameters' validation: per model, the first failing check and its message.
#include "editors/core/ParGen_Check.h"
#include "project/ParGen_File.h"
#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int model;
    QMap<QString, QString> set; // fields changed from the no-file defaults
    QString expected;           // "" = every check passes; "#n" = interface text n
    const char* why;
};

QString Expected(const QString& e)
{
    return e.startsWith('#') ? LT(e.mid(1).toInt()) : e;
}

class ParGenCheck : public ::testing::Test {
protected:
    void SetUp() override { Build_English_Texts(); }
};

} // namespace

TEST_F(ParGenCheck, DefaultsPassForEveryModel)
{
    for (const int model : All_Models) {
        EXPECT_EQ(ParGen_Check(model, ParGen_Defaults(model, false)), QString()) << model;
        EXPECT_EQ(ParGen_Check(model, ParGen_Defaults(model, true)), QString()) << model;
    }
}

TEST_F(ParGenCheck, MessageTextsAreTheSystemsOwn)
{
    EXPECT_EQ(LT(58), "Error J1939!! TimeOut must be between 0 and 100000s");
    EXPECT_EQ(LT(71), "Error Modbus Slave!! ID Device must be between 1 and 247");
    EXPECT_EQ(LT(213), "Error Modbus TCP Slave!! IP Address 1 must be between 0 and 255");
    EXPECT_EQ(LT(706), "Error Modbus Master!! Two Stop Bits can be selected only if the Parity is NONE");
    EXPECT_EQ(LT(778), "Error Ethernet!! PORT must be different to 10000");
}

TEST_F(ParGenCheck, FirstFailingRulePerModel)
{
    const QList<Case> cases = {
        // Pelmo
        {MODEL_PELMO, {{"E_TO_J1939", "100001"}}, "#58", "time-out above range"},
        {MODEL_PELMO, {{"E_TO_J1939", "100000"}, {"E_J1939_ModReg_TO", "65536"}}, "#59", "ranges include both ends"},
        {MODEL_PELMO, {{"E_J1939_RTR_Pri_Dest", "abc"}, {"E_J1939_RTR_SA", "x"}}, "", "remote requests off: registers not checked"},
        {MODEL_PELMO, {{"E_J1939_RTR_Pri_Dest", "abc"}, {"E_ID_Modbus_Slave", "0"}}, "#71", "slave address still checked"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}}, "#64", "all registers 0: time-out register equal"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "70000"}}, "#60", "range before difference"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "-1"}}, "#61", "PGN 1 range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "x"}}, "#62", "PGN 2 range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "65536"}}, "#63", "SA range"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "5"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "5"}, {"E_J1939_RTR_SA", "2"}}, "#64", "time-out = PGN 2 wins over PGN 1 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "1"}, {"E_J1939_RTR_PGN2", "1"}, {"E_J1939_RTR_SA", "1"}}, "#65", "P/D = PGN 1"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "1"}, {"E_J1939_RTR_SA", "1"}}, "#66", "P/D = PGN 2"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "1"}}, "#67", "P/D = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "2"}, {"E_J1939_RTR_SA", "2"}}, "#68", "PGN 1 = PGN 2"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "2"}}, "#69", "PGN 1 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "1"}, {"E_J1939_RTR_PGN1", "2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", "3"}}, "#70", "PGN 2 = SA"},
        {MODEL_PELMO, {{"CB_En_Remote_Req_J1939", "1"}, {"E_J1939_ModReg_TO", "9"}, {"E_J1939_RTR_Pri_Dest", "0x1"}, {"E_J1939_RTR_PGN1", "$2"}, {"E_J1939_RTR_PGN2", "3"}, {"E_J1939_RTR_SA", " 4"}}, "", "all different, hex and leading blank"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", "248"}}, "#71", "slave address"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", "12 "}}, "#71", "trailing blank is not a number"},
        {MODEL_PELMO, {{"E_ID_Modbus_Slave", " 12"}}, "", "leading blank is fine"},
        // Brelix
        {MODEL_BRELIX, {{"E_J1939_DevID", "240"}}, "#370", "device address"},
        {MODEL_BRELIX, {{"E_IP3", "256"}}, "#215", "third address octet"},
        {MODEL_BRELIX, {{"E_SM4", ""}}, "#220", "empty mask octet"},
        {MODEL_BRELIX, {{"E_GAT2", "300"}}, "", "gateway off: not checked"},
        {MODEL_BRELIX, {{"E_GAT2", "300"}, {"CB_ModTCPs_EN_GAT", "1"}}, "#222", "gateway on"},
        {MODEL_BRELIX, {{"E_PORT", "65536"}}, "#225", "port"},
        // Daskel
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "1"}}, "", "fails not checked while the stop box is cleared"},
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "1"}, {"CB_J1939_StopSendFrame", "1"}}, "#826", "fails checked once ticked"},
        {MODEL_DASKEL, {{"E_J1939_SSF_NumFails", "200"}, {"CB_J1939_StopSendFrame", "1"}}, "", "upper end"},
        {MODEL_DASKEL, {{"E_J1939_DevID", "999"}}, "", "device address not checked"},
        {MODEL_DASKEL, {{"E_MTCPM_IP1", "-1"}}, "#234", "address octet"},
        {MODEL_DASKEL, {{"E_MTCPM_SM2", "256"}}, "#239", "mask octet"},
        {MODEL_DASKEL, {{"E_MTCPM_GAT4", "256"}, {"CB_MTCPM_EN_GAT", "1"}}, "#245", "gateway octet"},
        {MODEL_DASKEL, {{"E_MTCPM_PORT", "x"}}, "#246", "port"},
        {MODEL_DASKEL, {{"E_TO_Modbus_TCP_Master", "100001"}}, "#247", "time-out"},
        {MODEL_DASKEL, {{"E_CD_Modbus_TCP_Master", "10001"}}, "#248", "cyclic delay"},
        // Mirkel and Cobrin
        {MODEL_MIRKEL, {{"E_J1939_DevID", "-5"}}, "#370", "device address"},
        {MODEL_MIRKEL, {{"E_ETH_IP4", "256"}}, "#360", "address octet"},
        {MODEL_MIRKEL, {{"E_ETH_SM1", "256"}}, "#361", "mask octet"},
        {MODEL_MIRKEL, {{"E_ETH_GAT3", "256"}, {"CB_ETH_EN_GAT", "1"}}, "#367", "gateway octet"},
        {MODEL_MIRKEL, {{"E_ETH_PORT", "70000"}}, "#369", "port"},
        {MODEL_COBRIN, {{"E_ETH_SM3", "256"}}, "#363", "mask octet"},
        {MODEL_COBRIN, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}}, "#365", "gateway octet"},
        // Vendra
        {MODEL_VENDRA, {{"E_ID_CANopen", "0"}}, "#371", "node ID"},
        {MODEL_VENDRA, {{"E_ID_CANopen", "128"}}, "#371", "node ID"},
        {MODEL_VENDRA, {{"E_NO_Delay_CANopen", "256"}}, "", "network start off"},
        {MODEL_VENDRA, {{"E_NO_Delay_CANopen", "256"}, {"CB_Net_Ope_CANopen", "1"}}, "#372", "network start delay"},
        {MODEL_VENDRA, {{"E_SDO_Client_TO_CANopen", "1000001"}, {"CB_En_SDO_Client_CANopen", "1"}}, "#373", "SDO time-out"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_En_NodeGuard_CANopen", "1"}}, "", "node state sending off"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_NG_SendFrame_CANopen", "1"}}, "", "node guarding off"},
        {MODEL_VENDRA, {{"E_NG_SF_Time_CANopen", "x"}, {"CB_En_NodeGuard_CANopen", "1"}, {"CB_NG_SendFrame_CANopen", "1"}}, "#374", "both on"},
        // Kalvo
        {MODEL_KALVO, {{"CB_StopBit_Modbus_Master", "1"}, {"CB_Par_Modbus_Master", "1"}}, "#706", "two stop bits, parity ODD"},
        {MODEL_KALVO, {{"CB_StopBit_Modbus_Master", "1"}, {"CB_Par_Modbus_Master", "0"}}, "", "two stop bits, parity NONE"},
        {MODEL_KALVO, {{"E_TO_Modbus_Master", "100001"}}, "#375", "time-out"},
        {MODEL_KALVO, {{"E_CD_Modbus_Master", "10001"}}, "#376", "cyclic delay"},
        {MODEL_KALVO, {{"E_J1939_DevID", "x"}}, "", "device address not checked"},
        // Garvo
        {MODEL_GARVO, {{"E_TO_J1939", ""}}, "#58", "empty time-out"},
        {MODEL_GARVO, {{"E_J1939_DevID", "0xF0"}}, "#370", "device address 240"},
        // Luntar: nothing is checked
        {MODEL_LUNTAR, {{"E_TO_J1939", "abc"}, {"E_IP1", "999"}, {"E_PORT", ""}, {"CB_En_Remote_Req_J1939", "1"}}, "", "Luntar writes unchecked"},
        // Sulvo
        {MODEL_SULVO, {{"E_J1939_FilterFECA", "100001"}}, "", "FECA off"},
        {MODEL_SULVO, {{"E_J1939_FilterFECA", "100001"}, {"CB_J1939_FilterFECA", "1"}}, "#715", "FECA on"},
        {MODEL_SULVO, {{"E_J1939_DevID", "240"}}, "#370", "device address"},
        {MODEL_SULVO, {{"E_ID_DEV_PROFI_Slave", "126"}}, "#716", "PROFIBUS address"},
        // Heskar, by variant
        {MODEL_HESKAR, {{"E_TO_J1939", "300"}}, "#761", "older: time-out 0..255"},
        {MODEL_HESKAR, {{"E_TO_J1939", "300"}, {"CB_Select_Device", "1"}}, "", "newer: time-out 300 accepted"},
        {MODEL_HESKAR, {{"E_TO_J1939", "100001"}, {"CB_Select_Device", "1"}}, "#762", "newer: time-out 0..100000"},
        {MODEL_HESKAR, {{"E_J1939_FilterFECA", "1001"}}, "#763", "older: FECA checked even when not ticked"},
        {MODEL_HESKAR, {{"E_J1939_FilterFECA", "1001"}, {"CB_Select_Device", "1"}}, "", "newer: FECA not checked"},
        {MODEL_HESKAR, {{"E_J1939_DevID", "240"}}, "", "older: device address not checked"},
        {MODEL_HESKAR, {{"E_J1939_DevID", "240"}, {"CB_Select_Device", "1"}}, "#764", "newer: device address"},
        {MODEL_HESKAR, {{"E_ETH_IP2", "256"}}, "#766", "address octet"},
        {MODEL_HESKAR, {{"E_ETH_SM4", "256"}}, "#772", "mask octet"},
        {MODEL_HESKAR, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}}, "", "older: gateway never checked"},
        {MODEL_HESKAR, {{"E_ETH_GAT1", "256"}, {"CB_ETH_EN_GAT", "1"}, {"CB_Select_Device", "1"}}, "#773", "newer: gateway checked"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "65536"}}, "#777", "port range"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "10000"}}, "#778", "port 10000, older"},
        {MODEL_HESKAR, {{"E_ETH_PORT", "0x2710"}, {"CB_Select_Device", "1"}}, "#778", "port 10000, newer"},
        // Quibbo: fixed texts
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x7FF"}}, "", "CobID 2047"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x800"}}, "Error Custom!! CAN RX CobID must be between 0 and 2047", "CobID 2048"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "-3"}}, "Error Custom!! CAN RX must be a valid CobID", "negative"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "abc"}}, "Error Custom!! CAN RX must be a valid CobID", "not a number"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_RX", "0x200007FF"}}, "", "only the low 29 bits count"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_TX", "2048"}}, "Error Custom!! CAN TX CobID must be between 0 and 2047", "TX 2048"},
        {MODEL_QUIBBO, {{"E_Custom_CAN_TX", "$FFFFFFFF"}}, "Error Custom!! CAN TX must be a valid CobID", "TX -1"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_RX", "0x20000000"}}, "Error Custom!! J1939 RX CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 RX"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_RX", "0x1FFFFFFF"}}, "", "J1939 RX upper end"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_TX1", "-1"}}, "Error Custom!! J1939 TX 1 CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 TX 1"},
        {MODEL_QUIBBO, {{"E_Custom_J1939_TX2", ""}}, "Error Custom!! J1939 TX 2 CobID must be between 0x00000000 and 0x1FFFFFFF", "J1939 TX 2"},
        {MODEL_QUIBBO, {{"E_CAN_Timeout", "1000001"}}, "Error Custom!! CAN TimeOut must be between 0 and 1000000 ms", "CAN time-out"},
        {MODEL_QUIBBO, {{"E_J1939_Timeout", "x"}}, "Error Custom!! J1939 TimeOut must be between 0 and 1000000 ms", "J1939 time-out"},
        {MODEL_QUIBBO, {{"E_TO_J1939", "x"}}, "", "Quibbo has no J1939 data time-out"},
    };
    for (const Case& c : cases) {
        ParGen_Values v = ParGen_Defaults(c.model, false);
        for (auto it = c.set.cbegin(); it != c.set.cend(); ++it) {
            ASSERT_TRUE(v.contains(it.key()) || c.model == MODEL_QUIBBO) << it.key().toStdString();
            v[it.key()] = it.value();
        }
        EXPECT_EQ(ParGen_Check(c.model, v).toStdString(), Expected(c.expected).toStdString())
            << "model " << c.model << ": " << c.why;
    }
}
