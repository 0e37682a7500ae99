/*
 * Describes, for each device model, the general parameters as an ordered list of elements, each
 * with its XML name, form, control and defaults, and derives everything else from it: the items of
 * the list controls, the starting values, reading the file into control values, the check that
 * values can be stored, and building and saving the document. Every function calls Build again
 * rather than keeping a list. Build's order is the order the elements are written in, and it is
 * what the index returned by ParGen_Unstorable counts. Values travel as text keyed by control name
 * in both directions.
 */
#include "project/ParGen_File.h"

#include "ground/project_xml.h"
#include "ground/text_number.h"
#include "state/UComon.h"
#include "ground/file_save.h"
#include "project/schema/project_schema.h"
#include "project/table_file.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace {

namespace N = ParGen_Name;

// Collects elements in call order; each method returns *this so that a model's list reads as one
// chain.
struct Builder {
    QList<ParGen_Element> list;
    Builder& text(const QString& name, const QString& control, const QString& def, const QString& def_no_file = QString())
    {
        // A null def_no_file means "same as def". An empty but non-null string is kept as an empty
        // default for the no-file case.
        list.append({name, Par_Form::Text, control, def, def_no_file.isNull() ? def : def_no_file});
        return *this;
    }
    Builder& index(const QString& name, const QString& control, int def)
    {
        // The default is stored as its decimal text, the same with or without a file; e.g. 5
        // becomes "5".
        list.append({name, Par_Form::Index, control, QString::number(def), QString::number(def)});
        return *this;
    }
    Builder& flag(const QString& name, const QString& control)
    {
        // A flag always starts as "0", whether or not the file exists.
        list.append({name, Par_Form::Flag, control, QStringLiteral("0"), QStringLiteral("0")});
        return *this;
    }
    Builder& fixed(const QString& name, const QString& value)
    {
        // A fixed element has no control: its value is always written but never shown or read
        // back.
        list.append({name, Par_Form::Fixed, QString(), value, value});
        return *this;
    }
    // Four octet elements group1..group4 shown by control1..control4.
    Builder& octets(const char* group, const QString& control, const QStringList& defs)
    {
        // defs must hold at least four entries. The control gets the octet number appended, so
        // "E_IP" gives E_IP1 to E_IP4.
        for (int i = 0; i < 4; ++i)
            text(ParGen_Group_Element(group, i + 1), control + QString::number(i + 1), defs[i]);
        return *this;
    }
    // Address, mask, gateway flag and gateway: elements <ip>1..4, <sm>1..4, en_gat,
    // <gat>1..4 shown by <control>IP1..4, <control>SM1..4, gat_flag, <control>GAT1..4.
    struct Network_Names {
        const char* ip;
        const char* sm;
        const char* en_gat;
        const char* gat;
    };
    Builder& network(const Network_Names& names, const QString& control, const QString& gat_flag);
};

// Each default list has exactly the four entries that octets indexes.
const QStringList Ip_Defaults = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")};
const QStringList Mask_Defaults = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0")};
const QStringList Gateway_Defaults = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("1")};

// The order is address, mask, flag, gateway, which is also the document order. For control
// "E_MTCPM_" the controls are E_MTCPM_IP1..4, E_MTCPM_SM1..4 and E_MTCPM_GAT1..4, while the flag
// uses gat_flag unchanged.
Builder& Builder::network(const Network_Names& names, const QString& control, const QString& gat_flag)
{
    return octets(names.ip, control + QLatin1String("IP"), Ip_Defaults)
        .octets(names.sm, control + QLatin1String("SM"), Mask_Defaults)
        .flag(names.en_gat, gat_flag)
        .octets(names.gat, control + QLatin1String("GAT"), Gateway_Defaults);
}

// An unknown model falls to the default case and gives an empty list. Its document is then a bare
// root and its defaults are empty.
QList<ParGen_Element> Build(int model)
{
    Builder b;
    switch (model) {
    case MODEL_PELMO:
        b.index(N::J1939_BAUDRATE, "CB_Baud_J1939", 5)
            .text(N::J1939_TIMEOUT, "E_TO_J1939", "0")
            .text(N::J1939_ModReg_TO, "E_J1939_ModReg_TO", "0")
            .flag(N::J1939_PEER_TO_PEER, "CB_En_Peer_J1939")
            .flag(N::J1939_Remote_Request, "CB_En_Remote_Req_J1939")
            .text(N::J1939_RTR_Pri_Dest, "E_J1939_RTR_Pri_Dest", "0")
            .text(N::J1939_RTR_PGN1, "E_J1939_RTR_PGN1", "0")
            .text(N::J1939_RTR_PGN2, "E_J1939_RTR_PGN2", "0")
            .text(N::J1939_RTR_SA, "E_J1939_RTR_SA", "0")
            .index(N::MODBUS_SLAVE_BAUDRATE, "CB_Baud_Modbus_Slave", 7)
            .index(N::MODBUS_SLAVE_PARITY, "CB_Par_Modbus_Slave", 0)
            .text(N::MODBUS_SLAVE_IDDEVICE, "E_ID_Modbus_Slave", "10");
        break;
    case MODEL_BRELIX:
        // Brelix spells out its gateway one octet at a time, so that the fourth octet can have its
        // own no-file default.
        b.index(N::J1939_BAUDRATE, "CB_Baud_J1939", 5)
            .text(N::J1939_TIMEOUT, "E_TO_J1939", "0")
            .text(N::J1939_ModReg_TO, "E_J1939_ModReg_TO", "0")
            .flag(N::J1939_PEER_TO_PEER, "CB_En_Peer_J1939")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1")
            .octets(N::MODBUS_TCP_SLAVE_IP, "E_IP", Ip_Defaults)
            .octets(N::MODBUS_TCP_SLAVE_SM, "E_SM", Mask_Defaults)
            .flag(N::MODBUS_TCP_SLAVE_EN_GAT, "CB_ModTCPs_EN_GAT")
            .text(ParGen_Group_Element(N::MODBUS_TCP_SLAVE_GAT, 1), "E_GAT1", "192")
            .text(ParGen_Group_Element(N::MODBUS_TCP_SLAVE_GAT, 2), "E_GAT2", "168")
            .text(ParGen_Group_Element(N::MODBUS_TCP_SLAVE_GAT, 3), "E_GAT3", "0")
            // Without a file the fourth gateway octet starts as the address's, "10".
            .text(ParGen_Group_Element(N::MODBUS_TCP_SLAVE_GAT, 4), "E_GAT4", "1", "10")
            .text(N::MODBUS_TCP_SLAVE_Port, "E_PORT", "502");
        break;
    case MODEL_DASKEL:
        b.index(N::J1939_BAUDRATE, "CB_Baud_J1939", 5)
            .text(N::J1939_TIMEOUT, "E_TO_J1939", "0")
            .flag(N::J1939_PEER_TO_PEER, "CB_En_Peer_J1939")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1")
            .flag(N::J1939_Send_DM1, "CB_J1939_Send_DM1")
            .flag(N::J1939_Stop_Send_Frames, "CB_J1939_StopSendFrame")
            .text(N::J1939_SSF_Num_Fails, "E_J1939_SSF_NumFails", "1")
            .network({N::MODBUS_TCP_MASTER_IP, N::MODBUS_TCP_MASTER_SM, N::MODBUS_TCP_MASTER_EN_GAT, N::MODBUS_TCP_MASTER_GAT}, "E_MTCPM_", "CB_MTCPM_EN_GAT")
            .text(N::MODBUS_TCP_MASTER_Port, "E_MTCPM_PORT", "502")
            .text(N::MODBUS_TCP_MASTER_TimeOut, "E_TO_Modbus_TCP_Master", "1000")
            .text(N::MODBUS_TCP_MASTER_CyclicDelay, "E_CD_Modbus_TCP_Master", "100");
        break;
    case MODEL_MIRKEL:
    case MODEL_COBRIN:
    case MODEL_VENDRA:
    case MODEL_KALVO:
    case MODEL_GARVO:
        // The five models share this J1939 head, and the branches below add each one's tail.
        b.index(N::J1939_BAUDRATE, "CB_Baud_J1939", 5)
            .text(N::J1939_TIMEOUT, "E_TO_J1939", "0")
            .flag(N::J1939_PEER_TO_PEER, "CB_En_Peer_J1939")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1");
        if (model == MODEL_MIRKEL) {
            b.network({N::ETHERNET_IP, N::ETHERNET_SM, N::ETHERNET_EN_GAT, N::ETHERNET_GAT}, "E_ETH_", "CB_ETH_EN_GAT")
                .text(N::ETHERNET_Port, "E_ETH_PORT", "502");
        } else if (model == MODEL_COBRIN) {
            // Cobrin puts its CAN baud rate before the network block and has no port element.
            b.index(N::CAN_Baudrate, "CAN_Baud", 9).network({N::ETHERNET_IP, N::ETHERNET_SM, N::ETHERNET_EN_GAT, N::ETHERNET_GAT}, "E_ETH_", "CB_ETH_EN_GAT");
        } else if (model == MODEL_VENDRA) {
            b.text(N::CANopen_ID, "E_ID_CANopen", "5")
                .index(N::CANopen_Baud, "CB_Baud_CANopen", 8)
                .flag(N::CANopen_Set_Operational, "CB_Set_Ope_CANopen")
                .flag(N::CANopen_Net_Operational, "CB_Net_Ope_CANopen")
                .text(N::CANopen_Delay, "E_NO_Delay_CANopen", "10")
                .flag(N::CANopen_En_SDO_Client, "CB_En_SDO_Client_CANopen")
                .text(N::CANopen_SDO_Client_TimeOut, "E_SDO_Client_TO_CANopen", "10000")
                .flag(N::CANopen_En_NodeGuard, "CB_En_NodeGuard_CANopen")
                .flag(N::CANopen_NG_Send_Frames, "CB_NG_SendFrame_CANopen")
                .text(N::CANopen_NG_Time_Send_Frames, "E_NG_SF_Time_CANopen", "1000");
        } else if (model == MODEL_KALVO) {
            b.index(N::MODBUS_MASTER_BAUDRATE, "CB_Baud_Modbus_Master", 7)
                .index(N::MODBUS_MASTER_PARITY, "CB_Par_Modbus_Master", 0)
                .index(N::MODBUS_MASTER_STOPBITS, "CB_StopBit_Modbus_Master", 0)
                .text(N::MODBUS_MASTER_TimeOut, "E_TO_Modbus_Master", "1000")
                .text(N::MODBUS_MASTER_CyclicDelay, "E_CD_Modbus_Master", "100");
        } else { // Garvo
            b.index(N::CAN_Baudrate, "CAN_Baud", 9);
        }
        break;
    case MODEL_QUIBBO:
        b.index(N::J1939_BAUDRATE, "CB_Baud_J1939", 5)
            .index(N::CAN_Baudrate, "CAN_Baud", 9)
            .text(N::CUSTOM_CAN_RX, "E_Custom_CAN_RX", "0x5A2")
            .text(N::CUSTOM_CAN_TX, "E_Custom_CAN_TX", "0x4A0")
            .text(N::CUSTOM_J1939_RX, "E_Custom_J1939_RX", "0xCFFC400")
            .text(N::CUSTOM_J1939_TX1, "E_Custom_J1939_TX1", "0xCFFB9C6")
            .text(N::CUSTOM_J1939_TX2, "E_Custom_J1939_TX2", "0x18FFC7C6")
            .text(N::CUSTOM_CAN_TIMEOUT, "E_CAN_Timeout", "1000")
            .text(N::CUSTOM_J1939_TIMEOUT, "E_J1939_Timeout", "1000");
        break;
    case MODEL_LUNTAR:
        // Luntar's baud element is shown by the J1939 baud control. CANType is fixed to "1" and is
        // only ever written.
        b.index(N::Device_Type, "CB_Select_Device", 0)
            .index(N::BaudRateCAN, "CB_Baud_J1939", 5)
            .fixed(N::CANType, "1")
            .text(N::TimeOut_Data, "E_TO_J1939", "0")
            .text(N::TO_ModReg, "E_J1939_ModReg_TO", "0")
            .flag(N::Peer_to_Peer, "CB_En_Peer_J1939")
            .flag(N::Filter_FECA, "CB_J1939_FilterFECA")
            .text(N::TimeOut_FECA, "E_J1939_FilterFECA", "0")
            .flag(N::En_Rem_Req, "CB_En_Remote_Req_J1939")
            .text(N::Pri_Des, "E_J1939_RTR_Pri_Dest", "0")
            .text(N::PGN1, "E_J1939_RTR_PGN1", "0")
            .text(N::PGN2, "E_J1939_RTR_PGN2", "0")
            .text(N::SA, "E_J1939_RTR_SA", "0")
            .flag(N::Enable_SFE, "CB_J1939_SendFrame")
            .text(N::Deley_FE, "E_J1939_SendFrame", "100")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1")
            .octets(N::IP, "E_IP", Ip_Defaults)
            .octets(N::SN, "E_SM", Mask_Defaults)
            .flag(N::Enable_GAT, "CB_ModTCPs_EN_GAT")
            .octets(N::GA, "E_GAT", Gateway_Defaults)
            .text(N::PORT, "E_PORT", "502")
            .flag(N::Write_J1939, "CB_ModTCPs_EnWriteOnReq")
            .flag(N::Enable_FUN, "CB_ModTCPs_EnFunStatus")
            .flag(N::WMR_in_Read, "CB_ModTCPs_WriteModRegInRead");
        break;
    case MODEL_HESKAR:
        b.index(N::Device_Type, "CB_Select_Device", 0)
            .index(N::BaudRateCAN, "CB_Baud_J1939", 5)
            .fixed(N::CANType, "1")
            .text(N::TimeOut_Data, "E_TO_J1939", "0")
            .flag(N::Peer_to_Peer, "CB_En_Peer_J1939")
            .flag(N::Filter_FECA, "CB_J1939_FilterFECA")
            .text(N::TimeOut_FECA, "E_J1939_FilterFECA", "50")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1")
            .octets(N::IP, "E_ETH_IP", Ip_Defaults)
            .octets(N::SN, "E_ETH_SM", Mask_Defaults)
            .flag(N::Enable_GAT, "CB_ETH_EN_GAT")
            .octets(N::GAT, "E_ETH_GAT", Gateway_Defaults)
            .text(N::PORT, "E_ETH_PORT", "502")
            .index(N::Protocol, "CB_Ethernet_Protocol", 1);
        break;
    case MODEL_SULVO:
        // Sulvo's Profi_Baud is fixed to "0" and has no control.
        b.index(N::Can_Baud, "CB_Baud_J1939", 5)
            .text(N::Can_TimeOut, "E_TO_J1939", "0")
            .flag(N::Can_Peer, "CB_En_Peer_J1939")
            .flag(N::Filter_FECA, "CB_J1939_FilterFECA")
            .text(N::TimeOut_FECA, "E_J1939_FilterFECA", "0")
            .text(N::J1939_Device_ID, "E_J1939_DevID", "1")
            .text(N::Profi_ID, "E_ID_DEV_PROFI_Slave", "10")
            .fixed(N::Profi_Baud, "0")
            .flag(N::Profi_Module, "CB_PROFIS_Module_for_J1939")
            .flag(N::Profi_Send_J1939, "CB_PROFIS_Send_J1939_by_PROFIBUS");
        break;
    default:
        break;
    }
    return b.list;
}

// These nine rates are shared by the J1939 and CANopen baud lists.
const QStringList Baud_CAN_9 = {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};

} // namespace

QList<ParGen_Element> ParGen_Elements(int model)
{
    return Build(model);
}

// The number of items here bounds every Index value read back in Read_ParGen. A control not named
// here gets an empty list, so any index read for it becomes -1. For Garvo the J1939 list grows to
// eleven items.
QStringList ParGen_List_Items(const QString& control, int model)
{
    if (control == QLatin1String("CB_Baud_J1939")) {
        QStringList items = Baud_CAN_9;
        if (model == MODEL_GARVO)
            items << QStringLiteral("667K") << QStringLiteral("750K");
        return items;
    }
    if (control == QLatin1String("CB_Baud_CANopen"))
        return Baud_CAN_9;
    if (control == QLatin1String("CAN_Baud"))
        return {"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K", "1000K"};
    if (control == QLatin1String("CB_Baud_Modbus_Slave") || control == QLatin1String("CB_Baud_Modbus_Master"))
        return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    if (control == QLatin1String("CB_Par_Modbus_Slave") || control == QLatin1String("CB_Par_Modbus_Master"))
        return {"NONE", "ODD", "EVEN"};
    if (control == QLatin1String("CB_StopBit_Modbus_Master"))
        return {"1", "2"};
    if (control == QLatin1String("CB_Select_Device")) {
        if (model == MODEL_HESKAR)
            return {"Device with Jumper", "Device with Dip-Switch"};
        return {"Device till April 2014 (with Jumper)", "Device from May 2014 (with Dip-Switch)"};
    }
    if (control == QLatin1String("CB_Ethernet_Protocol"))
        return {"UDP", "TCP"};
    return {};
}

// Fixed elements are left out because they have no control. For Brelix, E_GAT4 starts as "1" when
// the file exists and as "10" when it does not.
ParGen_Values ParGen_Defaults(int model, bool file_exists)
{
    ParGen_Values v;
    for (const ParGen_Element& e : Build(model)) {
        if (e.form != Par_Form::Fixed)
            v.insert(e.control, file_exists ? e.def : e.def_no_file);
    }
    return v;
}

// Reading a file that exists never uses def_no_file. Missing elements take def, as if the file had
// been written before they existed.
ParGen_Read Read_ParGen(const QString& path, int model)
{
    ParGen_Read r;
    const Xml_File file = Read_Project_Xml(path);
    const ParGen_Texts x(file);
    r.file_exists = x.Exists();
    r.well_formed = x.Well_Formed();
    // The error stays empty here, and every control takes its no-file default.
    if (!x.Exists()) {
        r.well_formed = true; // nothing to parse: no error
        r.values = ParGen_Defaults(model, false);
        return r;
    }
    r.error = x.Error();
    const QList<ParGen_Element> elements = Build(model);
    // A file counts as foreign only if it parsed, has at least one row, and none of its row names
    // is an element of this model. A file whose root has no children is not foreign, and all its
    // values are defaults.
    const bool foreign = r.well_formed && !file.rows.empty()
        && std::none_of(file.rows.cbegin(), file.rows.cend(), [&elements](const Xml_Row& row) {
               return std::any_of(elements.cbegin(), elements.cend(), [&row](const ParGen_Element& e) { return e.name == row.name; });
           });
    if (foreign) {
        // Another file in this one's place (a table file copied over it): it cannot be read as the
        // general parameters, and every value below is its default.
        r.well_formed = false;
        r.error = QStringLiteral("it holds no general parameter: not one of its elements is a general parameter of this "
                                 "model (its root element is \"%1\")")
                      .arg(file.root_name);
    }
    // Every non-fixed element gets a value, so the result always has the same controls as
    // ParGen_Defaults.
    for (const ParGen_Element& e : elements) {
        if (e.form == Par_Form::Fixed)
            continue;
        const QString* el = x.Find(e.name);
        if (!el) {
            r.values.insert(e.control, e.def);
            continue;
        }
        // An element that is present but has a null text is taken as an empty, non-null string, so
        // a Text control receives "" rather than a null.
        const QString text = el->isNull() ? QStringLiteral("") : *el;
        switch (e.form) {
        case Par_Form::Text:
            r.values.insert(e.control, text);
            break;
        case Par_Form::Flag:
            // Only the exact text "1" sets a flag; "true", " 1" or "2" all read as "0".
            r.values.insert(e.control, text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Par_Form::Index: {
            int n = 0;
            // If the text does not convert to an integer, the element's default is used instead of
            // -1.
            if (!Try_Str_To_Int(text, n)) {
                r.values.insert(e.control, e.def);
                break;
            }
            const int count = int(ParGen_List_Items(e.control, model).size());
            // An integer outside the list becomes -1. With CAN_Baud's ten items, "9" stays 9,
            // while "10" and "-3" both become -1.
            r.values.insert(e.control, QString::number(n >= 0 && n < count ? n : -1));
            break;
        }
        case Par_Form::Fixed:
            break;
        }
    }
    return r;
}

// Returns the position in Build's list of the first Text element whose value Xml_Can_Hold refuses,
// or -1 if none is refused. A control missing from values is checked as an empty string. Flag and
// Index values are not checked, because Element_Value reduces them to digits before writing.
int ParGen_Unstorable(int model, const ParGen_Values& values)
{
    const QList<ParGen_Element> list = Build(model);
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].form == Par_Form::Text && !Xml_Can_Hold(values.value(list[i].control)))
            return i;
    }
    return -1;
}

namespace {

// Element text; a carriage return is written as a character reference so that it reads back
// as typed (a raw one would come back as a line feed).
void Write_Text_Element(QXmlStreamWriter& w, const QString& name, const QString& text)
{
    // "a\rb" is written as a, then &#13;, then b. An empty piece is skipped, so a lone "\r" gives
    // only the reference.
    w.writeStartElement(name);
    const QStringList parts = text.split(QChar(u'\r'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            w.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            w.writeCharacters(parts[i]);
    }
    w.writeEndElement();
}

// A control missing from values takes the element's def. An Index value that is not a number is
// written as -1, and a Fixed element always writes its def, whatever values holds.
QString Element_Value(const ParGen_Element& e, const ParGen_Values& values)
{
    const QString v = values.value(e.control, e.def);
    switch (e.form) {
    case Par_Form::Text:
        return v;
    case Par_Form::Index:
        return QString::number(Str_To_Int_Def(v, -1));
    case Par_Form::Flag:
        return v == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case Par_Form::Fixed:
        return e.def;
    }
    return v;
}

} // namespace

QByteArray ParGen_Document(int model, const ParGen_Values& values)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    // No XML declaration is started, so the document begins directly with the root.
    w.writeStartElement(QLatin1String(N::Root));
    // The elements are written in Build's order, all as text elements, whatever their form.
    for (const ParGen_Element& e : Build(model))
        Write_Text_Element(w, e.name, Element_Value(e, values));
    w.writeEndElement();
    // The version comment follows the root's end tag, outside the root element.
    w.writeComment(QStringLiteral("SW_VERSION = ") + SW_Version(model));
    w.writeEndDocument();
    // The writer puts a line break in front of the root when there is no declaration.
    while (out.startsWith('\n'))
        out.remove(0, 1);
    return out;
}

Op_Result Write_ParGen(const QString& path, int model, const ParGen_Values& values)
{
    // The values are checked before anything is written, so a refused value leaves the file as it
    // was.
    const int bad = ParGen_Unstorable(model, values);
    if (bad >= 0)
        return Op_Result::Failure(QStringLiteral("The value of %1 holds a control character that the file cannot hold.")
                                      .arg(ParGen_Elements(model)[bad].name));
    return Save_File_Atomic(path, ParGen_Document(model, values));
}
