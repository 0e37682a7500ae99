#include "editors/core/ParGen_Layout.h"

#include "ground/model_codes.h"
#include "project/schema/project_schema.h"

#include <algorithm>

namespace {

constexpr int Edit_Height = 21;
constexpr int List_Height = 22;
constexpr int Check_Height = 17;

// One control of a row: left, and whether it is the row's field (placed at the field's top).
struct Row_Control {
    const char* name;
    int left;
    bool field;
    int height;
};

struct Row {
    const char* key;
    QList<Row_Control> controls;
};

// The rows of GB_J1939: the first control of a row is its label or check box, the others its
// fields.
const QList<Row>& J1939_Rows()
{
    static const QList<Row> rows = {
        {"baud", {{"L_J1939_Baud", 16, false, 0}, {"CB_Baud_J1939", 85, true, List_Height}}},
        {"to", {{"L_J1939_TO", 16, false, 0}, {"E_TO_J1939", 148, true, Edit_Height}}},
        {"mrto", {{"L_J1939_MR_TO", 16, false, 0}, {"E_J1939_ModReg_TO", 148, true, Edit_Height}}},
        {"peer", {{"CB_En_Peer_J1939", 16, false, Check_Height}}},
        {"rtr", {{"CB_En_Remote_Req_J1939", 16, false, Check_Height}}},
        {"rtr_pd", {{"L_J1939_RTR_Pri_Dest", 16, false, 0}, {"E_J1939_RTR_Pri_Dest", 198, true, Edit_Height}}},
        {"rtr_pgn", {{"L_J1939_RTR_PGN", 16, false, 0}, {"E_J1939_RTR_PGN1", 114, true, Edit_Height}, {"E_J1939_RTR_PGN2", 198, true, Edit_Height}}},
        {"rtr_sa", {{"L_J1939_RTR_SA", 16, false, 0}, {"E_J1939_RTR_SA", 198, true, Edit_Height}}},
        {"devid", {{"L_J1939_DevID", 16, false, 0}, {"E_J1939_DevID", 148, true, Edit_Height}}},
        {"feca", {{"CB_J1939_FilterFECA", 16, false, Check_Height}, {"E_J1939_FilterFECA", 148, true, Edit_Height}}},
        {"send", {{"CB_J1939_SendFrame", 16, false, Check_Height}, {"E_J1939_SendFrame", 197, true, Edit_Height}}},
        {"dm1", {{"CB_J1939_Send_DM1", 16, false, Check_Height}}},
        {"stop", {{"CB_J1939_StopSendFrame", 16, false, Check_Height}}},
        {"fails", {{"L_J1939_SSF_NumFails", 32, false, 0}, {"E_J1939_SSF_NumFails", 148, true, Edit_Height}}},
    };
    return rows;
}

// A shown row: its key, the top of its label or check box, the top of its fields.
struct Shown_Row {
    const char* key;
    int top;
    int field_top;
};

QList<Shown_Row> J1939_Shown_Rows(int model, bool older)
{
    const QList<Shown_Row> base = {{"baud", 24, 21}, {"to", 58, 55}};
    QList<Shown_Row> r = base;
    switch (model) {
    case MODEL_PELMO:
        r << Shown_Row{"mrto", 92, 89} << Shown_Row{"peer", 126, 0} << Shown_Row{"rtr", 160, 0}
          << Shown_Row{"rtr_pd", 194, 191} << Shown_Row{"rtr_pgn", 228, 225} << Shown_Row{"rtr_sa", 262, 259};
        break;
    case MODEL_BRELIX:
        r << Shown_Row{"mrto", 92, 89} << Shown_Row{"peer", 126, 0} << Shown_Row{"devid", 160, 157};
        break;
    case MODEL_DASKEL:
        r << Shown_Row{"peer", 92, 0} << Shown_Row{"devid", 126, 123} << Shown_Row{"dm1", 160, 0}
          << Shown_Row{"stop", 194, 0} << Shown_Row{"fails", 228, 225};
        break;
    case MODEL_MIRKEL:
    case MODEL_VENDRA:
    case MODEL_KALVO:
    case MODEL_GARVO:
    case MODEL_COBRIN:
        r << Shown_Row{"peer", 92, 0} << Shown_Row{"devid", 126, 123};
        break;
    case MODEL_SULVO:
        r << Shown_Row{"peer", 92, 0} << Shown_Row{"feca", 126, 123} << Shown_Row{"devid", 160, 157};
        break;
    case MODEL_QUIBBO:
        r = {{"baud", 24, 21}};
        break;
    case MODEL_LUNTAR:
        r << Shown_Row{"mrto", 92, 89} << Shown_Row{"peer", 126, 0};
        if (older)
            r << Shown_Row{"rtr", 160, 0} << Shown_Row{"rtr_pd", 194, 191} << Shown_Row{"rtr_pgn", 228, 225}
              << Shown_Row{"rtr_sa", 262, 259} << Shown_Row{"feca", 296, 294} << Shown_Row{"send", 330, 328};
        else
            r << Shown_Row{"devid", 160, 157} << Shown_Row{"feca", 194, 192};
        break;
    case MODEL_HESKAR:
        r << Shown_Row{"peer", 92, 0};
        if (older)
            r << Shown_Row{"feca", 126, 124};
        else
            r << Shown_Row{"devid", 126, 123};
        break;
    default:
        break;
    }
    return r;
}

// Places the J1939 rows; returns the bottom of the lowest shown row.
int Place_J1939(int model, bool older, QMap<QString, ParGen_Control_Place>& out)
{
    const QList<Shown_Row> shown = J1939_Shown_Rows(model, older);
    int bottom = 0;
    for (const Row& row : J1939_Rows()) {
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const Shown_Row& s) { return qstrcmp(s.key, row.key) == 0; });
        for (const Row_Control& c : row.controls) {
            ParGen_Control_Place p;
            p.shown = it != shown.end();
            p.left = c.left;
            if (p.shown) {
                p.top = c.field ? it->field_top : it->top;
                if (c.height > 0)
                    bottom = std::max(bottom, p.top + c.height);
            }
            out.insert(QString::fromLatin1(c.name), p);
        }
    }
    return bottom;
}

void Show(QMap<QString, ParGen_Control_Place>& out, const QStringList& names, bool shown, int top = -1, int left = -1)
{
    for (const QString& n : names)
        out.insert(n, ParGen_Control_Place{shown, left, top});
}

QStringList Gateway_Row(const QString& check, const QString& edit_prefix, const QString& dot_prefix)
{
    QStringList names{check};
    for (int i = 1; i <= 4; ++i)
        names << edit_prefix + QString::number(i);
    for (int i = 1; i <= 3; ++i)
        names << dot_prefix + QString::number(i);
    return names;
}

} // namespace

const ParGen_Box_Place* ParGen_Layout::Box(const QString& name) const
{
    for (const ParGen_Box_Place& b : boxes)
        if (b.box == name)
            return &b;
    return nullptr;
}

QStringList ParGen_All_Boxes()
{
    return {"GB_select_Device", "GB_J1939", "GB_Modbus_Slave", "GB_Modbus_TCP_Slave", "GB_Modbus_TCP_Master", "GB_Ethernet",
            "GB_CANopen", "GB_Modbus_Master", "GB_CAN", "GB_PROFIBUS_Slave", "GB_CustomTrelda"};
}

QStringList ParGen_Boxes(int model)
{
    switch (model) {
    case MODEL_PELMO: return {"GB_J1939", "GB_Modbus_Slave"};
    case MODEL_BRELIX: return {"GB_J1939", "GB_Modbus_TCP_Slave"};
    case MODEL_DASKEL: return {"GB_J1939", "GB_Modbus_TCP_Master"};
    case MODEL_MIRKEL: return {"GB_J1939", "GB_Ethernet"};
    case MODEL_VENDRA: return {"GB_J1939", "GB_CANopen"};
    case MODEL_KALVO: return {"GB_J1939", "GB_Modbus_Master"};
    case MODEL_GARVO: return {"GB_J1939", "GB_CAN"};
    case MODEL_COBRIN: return {"GB_J1939", "GB_CAN", "GB_Ethernet"};
    case MODEL_LUNTAR: return {"GB_select_Device", "GB_J1939", "GB_Modbus_TCP_Slave"};
    case MODEL_SULVO: return {"GB_J1939", "GB_PROFIBUS_Slave"};
    case MODEL_HESKAR: return {"GB_select_Device", "GB_J1939", "GB_Ethernet"};
    case MODEL_QUIBBO: return {"GB_J1939", "GB_CAN", "GB_CustomTrelda"};
    default: return {};
    }
}

QStringList ParGen_First_Row(const QString& box)
{
    if (box == QLatin1String("GB_J1939")) return {"L_J1939_Baud", "CB_Baud_J1939"};
    if (box == QLatin1String("GB_Modbus_Slave")) return {"L_MS_Baud", "CB_Baud_Modbus_Slave"};
    if (box == QLatin1String("GB_Modbus_Master")) return {"L_MM_Baud", "CB_Baud_Modbus_Master"};
    if (box == QLatin1String("GB_CAN")) return {"L_CAN_Baud", "CAN_Baud"};
    if (box == QLatin1String("GB_Modbus_TCP_Slave")) return {"L_TCPS_IP"};
    if (box == QLatin1String("GB_Modbus_TCP_Master")) return {"L_MTCPM_IP"};
    if (box == QLatin1String("GB_Ethernet")) return {"L_ETH_IP"};
    if (box == QLatin1String("GB_select_Device")) return {"CB_Select_Device"};
    if (box == QLatin1String("GB_CANopen")) return {"L_CANopen_ID", "E_ID_CANopen"};
    if (box == QLatin1String("GB_PROFIBUS_Slave")) return {"L_PROFI_ID", "E_ID_DEV_PROFI_Slave"};
    if (box == QLatin1String("GB_CustomTrelda")) return {"L_Custom_CAN_RX", "E_Custom_CAN_RX"};
    return {};
}

ParGen_Layout Compute_ParGen_Layout(int model, int variant, const QSet<QString>& collapsed, bool custom_expanded_again)
{
    ParGen_Layout L;
    const bool older = variant == 0;
    const bool variant_model = Has_Hardware_Variants(model);

    // 1. J1939 rows.
    QMap<QString, int> expanded_height;
    expanded_height["GB_J1939"] = Place_J1939(model, variant_model && older, L.controls) + 15;

    // 2. The second networks' boxes.
    expanded_height["GB_select_Device"] = 58;
    expanded_height["GB_Modbus_Slave"] = 125;
    expanded_height["GB_Modbus_TCP_Master"] = 292;
    expanded_height["GB_CANopen"] = 329;
    expanded_height["GB_Modbus_Master"] = 193;
    expanded_height["GB_CAN"] = 58;
    expanded_height["GB_PROFIBUS_Slave"] = 158;
    expanded_height["GB_CustomTrelda"] = custom_expanded_again ? 278 : 260;

    // Modbus TCP slave box: Luntar's older device has three more check boxes under the port.
    const QStringList luntar_checks{"CB_ModTCPs_EnWriteOnReq", "CB_ModTCPs_EnFunStatus", "CB_ModTCPs_WriteModRegInRead"};
    const bool luntar_checks_shown = model == MODEL_LUNTAR && older;
    for (int i = 0; i < luntar_checks.size(); ++i)
        Show(L.controls, {luntar_checks[i]}, luntar_checks_shown, 225 + 34 * i, 16);
    expanded_height["GB_Modbus_TCP_Slave"] = luntar_checks_shown ? 293 + Check_Height + 15 : 188 + Edit_Height + 15;

    // Ethernet box: gateway row at 135 / 154, port row at 191 / 188, protocol row (Heskar).
    const QStringList gateway = Gateway_Row("CB_ETH_EN_GAT", "E_ETH_GAT", "L_ETH_Dot_GAT");
    const bool heskar_older = model == MODEL_HESKAR && older;
    Show(L.controls, gateway, !heskar_older);
    if (model == MODEL_COBRIN) {
        Show(L.controls, {"L_ETH_Port", "E_ETH_PORT", "L_ETH_Protocol", "CB_Ethernet_Protocol"}, false);
        expanded_height["GB_Ethernet"] = 154 + Edit_Height + 15;
    } else if (heskar_older) {
        Show(L.controls, {"L_ETH_Port"}, true, 135, 16);
        Show(L.controls, {"E_ETH_PORT"}, true, 132, 82);
        Show(L.controls, {"L_ETH_Protocol"}, true, 169, 16);
        Show(L.controls, {"CB_Ethernet_Protocol"}, true, 166, 82);
        expanded_height["GB_Ethernet"] = 166 + List_Height + 15;
    } else {
        Show(L.controls, {"L_ETH_Port"}, true, 191, 16);
        Show(L.controls, {"E_ETH_PORT"}, true, 188, 82);
        Show(L.controls, {"L_ETH_Protocol", "CB_Ethernet_Protocol"}, false);
        expanded_height["GB_Ethernet"] = 188 + Edit_Height + 15;
    }

    // Collapsed boxes show their caption line only.
    for (const QString& box : ParGen_All_Boxes()) {
        const bool is_collapsed = collapsed.contains(box);
        for (const QString& c : ParGen_First_Row(box)) {
            ParGen_Control_Place p = L.controls.value(c);
            p.shown = !is_collapsed;
            L.controls.insert(c, p);
        }
    }

    // 3. Stacking.
    int top = 70;
    int bottom = top;
    for (const QString& box : ParGen_Boxes(model)) {
        const int h = collapsed.contains(box) ? ParGen_Collapsed_Height : expanded_height.value(box);
        L.boxes.append({box, top, h});
        bottom = top + h;
        top = bottom + 6;
    }
    L.buttons_top = bottom + 13;
    L.client_height = bottom + 54;
    return L;
}
