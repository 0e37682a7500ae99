/*
 * Runs the dialog that maps bytes of J1939 frames to Modbus registers, for the receive or the
 * transmit direction fixed at construction. The frame list editor base drives it through the
 * overrides here. Load_Lists fills Lista_J1939_Frame from the frame file and the map file. The
 * text methods feed the base's two lists. The panel methods move one register entry between the
 * panel controls and the selected frame's Lista_Mod_Reg. Save_Lists writes the list back to the
 * map file. Only the transmit direction creates the send-on-write combo, and each use of it either
 * checks it for null or runs only for transmit.
 */
#include "editors/maps/define_j1939_map.h"

#include "forms/accessible_names.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The base gets the object names of the entry list and its two caption labels. Set_Lang runs here
// before any control exists, so it sets only the window title and Desc_Text and leaves the
// captions to the build.
TDefine_J1939_Map::TDefine_J1939_Map(Map_Direction direction, QWidget* parent)
    : TFrame_List_Editor({"LB_Modbus_Regs", "L_Mod_Reg_Desc1", "L_Mod_Reg_Desc2"}, parent)
    , Dir(direction)
{
    setObjectName(Dir == Map_Direction::Transmit ? QStringLiteral("FDefineTransJ1939") : QStringLiteral("FDefineRecJ1939"));
    Set_Client_Size(629, 496);
    Set_Lang();
}

void TDefine_J1939_Map::Build_Controls()
{
    // The base creates the frame list, the entry list and the buttons; below they are only moved
    // and sized.
    TFrame_List_Editor::Build_Controls();
    const bool transmit = Dir == Map_Direction::Transmit;
    // LB_Modbus_Regs points at the base's entry list; it is not a second widget.
    LB_Modbus_Regs = LB_Entries;

    // Frame list, entry list, and the panel on the right.
    constexpr int frames_x = 16, frames_w = 214;
    constexpr int regs_x = 242, regs_w = 156;
    constexpr int panel_x = 412, panel_w = 201, field_w = 140;
    // Both lists span from 108 to 444, so each is 336 pixels high.
    constexpr int lists_top = 108, lists_bottom = 444;

    L_J1939_Frame_Desc1->move(frames_x, 72);
    L_J1939_Frame_Desc2->move(frames_x + 4, 90);
    LB_J1939_Frames->setGeometry(frames_x, lists_top, frames_w, lists_bottom - lists_top);
    L_List_Desc1->move(regs_x, 72);
    L_List_Desc2->move(regs_x, 88);
    LB_Modbus_Regs->setGeometry(regs_x, lists_top, regs_w, lists_bottom - lists_top);

    L_Index_Desc1 = Make_Label(this, QStringLiteral("L_Index_Desc1"), panel_x, 72);
    L_Index_Desc1->setFont(Plexar_Font(8, true));
    L_Index_Desc2 = Make_Label(this, QStringLiteral("L_Index_Desc2"), panel_x, 100);
    E_Index_Modbus = new QLineEdit(this);
    E_Index_Modbus->setObjectName(QStringLiteral("E_Index_Modbus"));
    E_Index_Modbus->setGeometry(panel_x, 116, field_w, 21);

    L_Byte_High_Desc1 = Make_Label(this, QStringLiteral("L_Byte_High_Desc1"), panel_x, 148);
    L_Byte_High_Desc2 = Make_Label(this, QStringLiteral("L_Byte_High_Desc2"), panel_x, 162);
    CB_Byte_High_Part = new QComboBox(this);
    CB_Byte_High_Part->setObjectName(QStringLiteral("CB_Byte_High_Part"));
    CB_Byte_High_Part->setGeometry(panel_x, 178, field_w, 22);

    L_Byte_Low_Desc1 = Make_Label(this, QStringLiteral("L_Byte_Low_Desc1"), panel_x, 210);
    L_Byte_Low_Desc2 = Make_Label(this, QStringLiteral("L_Byte_Low_Desc2"), panel_x, 224);
    CB_Byte_Low_Part = new QComboBox(this);
    CB_Byte_Low_Part->setObjectName(QStringLiteral("CB_Byte_Low_Part"));
    CB_Byte_Low_Part->setGeometry(panel_x, 240, field_w, 22);
    Add_Byte_List(CB_Byte_High_Part);
    Add_Byte_List(CB_Byte_Low_Part);
    Name_By_Label(L_Index_Desc2, E_Index_Modbus);
    Name_By_Label(L_Byte_High_Desc1, CB_Byte_High_Part, L_Byte_High_Desc2);
    Name_By_Label(L_Byte_Low_Desc1, CB_Byte_Low_Part, L_Byte_Low_Desc2);

    // Without the send-on-write row the buttons start at 282. The transmit row takes 272 to 310,
    // so the buttons move down to 328.
    int buttons_top = 282;
    if (transmit) {
        L_Send_Desc = Make_Label(this, QStringLiteral("L_Send_Desc"), panel_x, 272);
        CB_SendJ1939_OnModWrite = new QComboBox(this);
        CB_SendJ1939_OnModWrite->setObjectName(QStringLiteral("CB_SendJ1939_OnModWrite"));
        CB_SendJ1939_OnModWrite->setGeometry(panel_x, 288, field_w, 22);
        Add_Choice_List(CB_SendJ1939_OnModWrite);
        Name_By_Label(L_Send_Desc, CB_SendJ1939_OnModWrite);
        buttons_top = 328;
    }

    constexpr int button_w = 96, button_h = 25, gap = 9;
    Btn_Create->setGeometry(panel_x, buttons_top, button_w, button_h);
    Btn_Modify->setGeometry(panel_x + button_w + gap, buttons_top, button_w, button_h);
    Btn_Delete->setGeometry(panel_x, buttons_top + 32, button_w, button_h);
    Btn_Copy->setGeometry(panel_x + button_w + gap, buttons_top + 32, button_w, button_h);
    Btn_Paste->setGeometry(panel_x, buttons_top + 64, button_w, button_h);
    // OK and Cancel are right-aligned to the panel edge at 613. Cancel spans 517 to 613, and OK
    // spans 412 to 508, with a 9-pixel gap between them.
    Btn_OK->setGeometry(panel_x + panel_w - 2 * button_w - gap, 456, button_w, 27);
    Btn_Cancel->setGeometry(panel_x + panel_w - button_w, 456, button_w, 27);

    // Runs Set_Lang again so the captions, the frame header and the flag items get their texts now
    // that the controls exist.
    Set_Lang();
    Aggiorna_Lista_Byte();
}

namespace {
// Captions of the dialog's controls: the receive editor first, the transmit editor second.
const Paired_Caption J1939_Map_Captions[] = {
    {"L_SW_Desc", T_Define_Modbus_Registers_For_Receive_J1939_Frames, T_Define_Modbus_Registers_For_Transmit_J1939_Frames},
    {"L_J1939_Frame_Desc1", T_List_Of_Receive_J1939_Frames_116, T_List_Of_Transmit_J1939_Frames_139},
    {"L_Mod_Reg_Desc1", T_List_Of_Modbus_Registers_118, T_List_Of_Modbus_Registers_141},
    {"L_Mod_Reg_Desc2", T_Relative_To_The_PGN_Selected_119, T_Relative_To_The_PGN_Selected_142},
    {"L_Index_Desc1", T_Create_Modify_A_Modbus_Register_120, T_Create_Modify_A_Modbus_Register_143},
    {"L_Index_Desc2", T_Index_Of_Modbus_Register_121, T_Index_Of_Modbus_Register_144},
    {"L_Byte_High_Desc1", T_Select_The_Byte_To_Put_In_The_High_122, T_Select_The_Byte_To_Put_In_The_High_145},
    {"L_Byte_High_Desc2", T_Part_Of_The_Modbus_Register_123, T_Part_Of_The_Modbus_Register_146},
    {"L_Byte_Low_Desc1", T_Select_The_Byte_To_Put_In_The_Low_124, T_Select_The_Byte_To_Put_In_The_Low_147},
    {"L_Byte_Low_Desc2", T_Part_Of_The_Modbus_Register_125, T_Part_Of_The_Modbus_Register_148},
    {"Btn_Create", T_Create_126, T_Create_152},
    {"Btn_Modify", T_Modify_127, T_Modify_153},
    {"Btn_Delete", T_Delete_128, T_Delete_154},
    {"Btn_Copy", T_Copy_129, T_Copy_155},
    {"Btn_Paste", T_Paste_130, T_Paste_156},
    {"Btn_OK", T_OK_131, T_OK_157},
    {"Btn_Cancel", T_Cancel_132, T_Cancel_158},
};

} // namespace

void TDefine_J1939_Map::Set_Lang()
{
    const bool receive = Dir == Map_Direction::Receive;
    // Picks the receive or the transmit id of a pair, then translates it through LT.
    auto text = [receive](Text_Id receive_text, Text_Id transmit_text) { return LT(receive ? receive_text : transmit_text); };
    auto set = [](QLabel* label, const QString& t) {
        label->setText(t);
        Fit_Label(label);
    };
    setWindowTitle(text(T_Define_Receive_J1939, T_Define_Transmit_J1939));
    Desc_Text = text(T_Define_Modbus_Registers_For_Receive_J1939_Frames, T_Define_Modbus_Registers_For_Transmit_J1939_Frames);
    // The build applies the captions.
    if (!Is_Built())
        return;
    // Passing !receive makes Set_Captions take the second text of each pair, the transmit one.
    Set_Captions(this, J1939_Map_Captions, !receive);
    Set_Frame_Header(text(T_DP_PGN_SA_117, T_PRIOR_DP_PGN_SA));
    if (!receive) {
        set(L_Send_Desc, LT(T_Send_J1939_Frame_On_Modbus_Write));
        // Refilling the False/True items resets the flag to False at index 0, so a language change
        // drops a flag being edited on the panel.
        CB_SendJ1939_OnModWrite->clear();
        CB_SendJ1939_OnModWrite->addItems({LT(T_False), LT(T_True)});
        CB_SendJ1939_OnModWrite->setCurrentIndex(0);
    }
}

QString TDefine_J1939_Map::Frame_File() const
{
    // The frame definitions file of the direction; Load_Lists reads it but Save_Lists never writes
    // it.
    return Dir == Map_Direction::Receive ? Project_Path(Project_File::J1939_Receive) : Project_Path(Project_File::J1939_Transmit);
}

QString TDefine_J1939_Map::Map_File() const
{
    return Dir == Map_Direction::Receive ? Project_Path(Project_File::Define_J1939_Rec) : Project_Path(Project_File::Define_J1939_Tra);
}

QString TDefine_J1939_Map::Frame_Text(int frame) const
{
    // frame is not range-checked here, so it must be below Frame_Count.
    return Frame_Item_Text(Dir, Lista_J1939_Frame[frame]);
}

int TDefine_J1939_Map::Frame_Byte_Count(int frame) const
{
    // The number of bytes the frame offers for mapping, as Offered_Bytes computes it from the
    // frame.
    return Offered_Bytes(Lista_J1939_Frame[frame]);
}

QString TDefine_J1939_Map::Entry_Text(int frame, int entry) const
{
    // The text uses the direction's none and byte texts for the two byte numbers of the register.
    return Mod_Reg_Item_Text(Lista_J1939_Frame[frame].Lista_Mod_Reg[entry], None_Text(), Byte_Text());
}

QString TDefine_J1939_Map::None_Text() const
{
    return Map_None_Text(Dir);
}

QString TDefine_J1939_Map::Byte_Text() const
{
    return Map_Byte_Text(Dir);
}

TFrame_List_Editor::Load_Report TDefine_J1939_Map::Load_Lists()
{
    Load_Report report;
    report.frame_file = Frame_File();
    report.entry_file = Map_File();
    // One call reads both files into Lista_J1939_Frame. The report hands the two file names and
    // both read results back to the base.
    const Map_Show_Read r = Load_Frames_And_Map(Dir, Device_Model, report.frame_file, report.entry_file, Lista_J1939_Frame);
    report.frames = r.frames;
    report.entries = r.map;
    return report;
}

Op_Result TDefine_J1939_Map::Save_Lists()
{
    // Only the map file path is passed, so the frames' own definitions are not rewritten.
    return Save_Register_Map(Dir, Device_Model, Map_File(), Lista_J1939_Frame);
}

void TDefine_J1939_Map::Show_Entry(int frame, int entry)
{
    const TMod_Reg& reg = Lista_J1939_Frame[frame].Lista_Mod_Reg[entry];
    E_Index_Modbus->setText(reg.Ind_Mod);
    // A byte number the frame does not offer leaves its list without a choice.
    CB_Byte_High_Part->setCurrentIndex(reg.HiPart);
    CB_Byte_Low_Part->setCurrentIndex(reg.LoPart);
    // reg.Write is shown only in the transmit dialog; the receive dialog ignores it.
    if (CB_SendJ1939_OnModWrite)
        CB_SendJ1939_OnModWrite->setCurrentIndex(reg.Write);
}

void TDefine_J1939_Map::Clear_Panel()
{
    E_Index_Modbus->clear();
    // Index 0 is the first item of each byte list.
    CB_Byte_High_Part->setCurrentIndex(0);
    CB_Byte_Low_Part->setCurrentIndex(0);
    if (CB_SendJ1939_OnModWrite)
        CB_SendJ1939_OnModWrite->setCurrentIndex(0);
}

QString TDefine_J1939_Map::Check_Panel(int frame, int entry) const
{
    // Only the index text is validated; the byte choices are stored as they stand.
    return Check_Mod_Reg_Index(Dir, Lista_J1939_Frame, E_Index_Modbus->text(), frame, entry);
}

void TDefine_J1939_Map::Store_Panel(int frame, int entry)
{
    TMod_Reg reg;
    reg.Ind_Mod = E_Index_Modbus->text();
    // Byte choices are stored as combo indices, so a list with no choice stores -1.
    reg.HiPart = CB_Byte_High_Part->currentIndex();
    reg.LoPart = CB_Byte_Low_Part->currentIndex();
    // The receive dialog leaves Write at the TMod_Reg default.
    if (CB_SendJ1939_OnModWrite)
        reg.Write = CB_SendJ1939_OnModWrite->currentIndex();
    QList<TMod_Reg>& regs = Lista_J1939_Frame[frame].Lista_Mod_Reg;
    // A negative entry appends a new register, as Create does; any other value overwrites the
    // register at entry, as Modify does.
    if (entry < 0)
        regs.append(reg);
    else
        regs[entry] = reg;
}

void TDefine_J1939_Map::Remove_Entry(int frame, int entry)
{
    // entry must be a valid index, because removeAt is given no bounds check here.
    Lista_J1939_Frame[frame].Lista_Mod_Reg.removeAt(entry);
}

void TDefine_J1939_Map::Copy_Entry(int frame, int entry)
{
    // Fills the copy buffer, which outlives this list, so a copy from one frame can be pasted
    // under another.
    const TMod_Reg& reg = Lista_J1939_Frame[frame].Lista_Mod_Reg[entry];
    ACopy_Ind_Mod = reg.Ind_Mod;
    ACopy_HiPort = reg.HiPart;
    ACopy_LoPort = reg.LoPart;
    ACopy_Write = reg.Write;
}

void TDefine_J1939_Map::Paste_Buffer()
{
    // Paste only fills the panel; nothing reaches the list until Create or Modify stores it.
    E_Index_Modbus->setText(ACopy_Ind_Mod);
    // A copied byte index past the current frame's list leaves that list without a choice, as
    // setCurrentIndex does for an out-of-range index.
    CB_Byte_High_Part->setCurrentIndex(ACopy_HiPort);
    CB_Byte_Low_Part->setCurrentIndex(ACopy_LoPort);
    if (CB_SendJ1939_OnModWrite)
        CB_SendJ1939_OnModWrite->setCurrentIndex(ACopy_Write);
}

void TDefine_J1939_Map::After_Byte_Refill()
{
    // Resets the send-on-write flag to its first item, False, in the transmit dialog.
    if (CB_SendJ1939_OnModWrite)
        CB_SendJ1939_OnModWrite->setCurrentIndex(0);
}

// The receive dialog never builds the send-on-write controls.
TFDefineRecJ1939::TFDefineRecJ1939(QWidget* parent)
    : TDefine_J1939_Map(Map_Direction::Receive, parent)
{
}

// Only this direction creates CB_SendJ1939_OnModWrite and L_Send_Desc.
TFDefineTransJ1939::TFDefineTransJ1939(QWidget* parent)
    : TDefine_J1939_Map(Map_Direction::Transmit, parent)
{
}
