/*
 * Assigns frame bytes to a run of Modbus points, starting at STR_Address. A register gets a high
 * byte and a low byte number, and a status point gets a byte and a bit number. FormShow reads the
 * J1939 frames of the direction in Show_Type and fills the frame and byte pickers. It then sizes
 * the grid to STR_NPoint rows, and Decode_String_Setting loads the saved assignments from
 * STR_Conf_Points. Byte numbers count across all frames from each frame's Offset_Start. Import
 * turns a picked byte into such a number, a double-click maps a number back to its frame, and
 * Map_Text formats the rows back into the setting string.
 */
#include "editors/modbus_rtu/conf_regs_kalvo.h"
#include "forms/accessible_names.h"

#include "ground/text_number.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QHeaderView>

#include <climits>

namespace {
constexpr int Form_Width = 568;
constexpr int Form_Height = 337;

// Makes a grid column that is edited through a drop-down list, 80 pixels wide and keyed by the
// given attribute name.
Grid_Column Map_List_Col(const char* name)
{
    Grid_Column c;
    c.attribute = QLatin1String(name);
    c.kind = Cell_Kind::List;
    c.width = 80;
    return c;
}

// The choices of a map cell: the none item first, then the items of Number_Items(1, last).
QStringList Map_Items(int last)
{
    QStringList items = Number_Items(1, last);
    items.prepend(Map_None_Item);
    return items;
}
} // namespace

TFConf_Regs_Kalvo::TFConf_Regs_Kalvo(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FConf_Regs_Kalvo"));
    Set_Client_Size(Form_Width, Form_Height);
    // The captions keep the language of program start.
    Keep_Creation_Texts();
    Set_Lang();
}

void TFConf_Regs_Kalvo::Build_Controls()
{
    P_Points = new QWidget(this);
    P_Points->setObjectName(QStringLiteral("P_Points"));
    P_Points->setGeometry(0, 64, Form_Width, 38);
    L_Slave_ID = Make_Label(P_Points, QStringLiteral("L_Slave_ID"), 16, 2);
    L_Address = Make_Label(P_Points, QStringLiteral("L_Address"), 16, 20);
    L_Type = Make_Label(P_Points, QStringLiteral("L_Type"), 276, 2);
    L_NPoint = Make_Label(P_Points, QStringLiteral("L_NPoint"), 276, 20);

    ACG_Modbus_Regs = new TPlexarGrid(this);
    ACG_Modbus_Regs->setObjectName(QStringLiteral("ACG_Modbus_Regs"));
    ACG_Modbus_Regs->setGeometry(8, 106, 260, 222);
    // The two list columns are 1 (Hi) and 2 (Lo); column 0 holds the point address that FormShow
    // writes.
    ACG_Modbus_Regs->Configure({Map_List_Col("Hi"), Map_List_Col("Lo")}, 260);
    ACG_Modbus_Regs->setColumnWidth(0, 70);
    // The grid has a single data row until FormShow sizes it from STR_NPoint.
    ACG_Modbus_Regs->Set_Data_Rows(1);
    ACG_Modbus_Regs->Double_Click_Hook = [this](int row, int col) {
        ACG_Modbus_RegsDblClickCell(row, col);
        return false; // the cell's list still opens
    };

    P_Compile = new QWidget(this);
    P_Compile->setObjectName(QStringLiteral("P_Compile"));
    P_Compile->setGeometry(276, 106, 284, 150);
    L_J1939Frame = Make_Label(P_Compile, QStringLiteral("L_J1939Frame"), 8, 6);
    CB_Sel_FrameJ1939 = new QComboBox(P_Compile);
    CB_Sel_FrameJ1939->setObjectName(QStringLiteral("CB_Sel_FrameJ1939"));
    CB_Sel_FrameJ1939->setGeometry(8, 24, 268, 22);
    L_SelByte = Make_Label(P_Compile, QStringLiteral("L_SelByte"), 8, 56);
    CB_Available_Byte = new QComboBox(P_Compile);
    CB_Available_Byte->setObjectName(QStringLiteral("CB_Available_Byte"));
    CB_Available_Byte->setGeometry(8, 74, 100, 22);
    CB_Available_Byte->setMaxVisibleItems(16);
    Name_By_Label(L_J1939Frame, CB_Sel_FrameJ1939);
    Name_By_Label(L_SelByte, CB_Available_Byte);
    Btn_Import = new QPushButton(P_Compile);
    Btn_Import->setObjectName(QStringLiteral("Btn_Import"));
    Btn_Import->setGeometry(8, 112, 100, 27);
    // activated fires only on a user choice. FormShow and the double-click handler therefore
    // refill the byte list themselves after setCurrentIndex.
    connect(CB_Sel_FrameJ1939, &QComboBox::activated, this, &TFConf_Regs_Kalvo::CB_Sel_FrameJ1939Change);
    connect(Btn_Import, &QPushButton::clicked, this, &TFConf_Regs_Kalvo::Btn_ImportClick);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(352, 300, 100, 27);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(460, 300, 100, 27);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // L_SW_Code may be absent, so it is checked before use.
    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    Set_Lang();
}

// Captions of the register configuration dialog.
const Caption Conf_Regs_Captions[] = {
    {"L_J1939Frame", T_Select_J1939_Frame},
    {"L_SelByte", T_Select_Byte},
    {"Btn_Import", T_Import},
    {"Btn_OK", T_OK_589},
    {"Btn_Cancel", T_Cancel_590},
};

void TFConf_Regs_Kalvo::Set_Lang()
{
    setWindowTitle(LT(T_Configure_Registers));
    desc_ = LT(T_Configure_Of_Registers);
    // The build applies the captions.
    if (!Is_Built())
        return;
    if (L_SW_Desc) {
        L_SW_Desc->setText(desc_);
        L_SW_Desc->adjustSize();
    }
    ACG_Modbus_Regs->Set_Header(0, LT(T_Register));
    ACG_Modbus_Regs->Set_Header(1, LT(T_Hi_Byte));
    ACG_Modbus_Regs->Set_Header(2, LT(T_Lo_Byte));
    ACG_Modbus_Regs->setAccessibleName(desc_);
    Set_Captions(this, Conf_Regs_Captions);
}

void TFConf_Regs_Kalvo::Set_Type_Texts()
{
    // Type_Points 1 means registers (Hi/Lo byte) and 0 means status points (byte/bit); it also
    // decides which cells Import and a double-click accept.
    const bool registers = Type_Points == 1;
    ACG_Modbus_Regs->Set_Header(0, LT(registers ? T_Register : T_Status));
    ACG_Modbus_Regs->Set_Header(1, LT(registers ? T_Hi_Byte : T_Byte_584));
    ACG_Modbus_Regs->Set_Header(2, LT(registers ? T_Lo_Byte : T_Bit_585));
    setWindowTitle(LT(registers ? T_Configure_Registers : T_Configure_Status));
    desc_ = LT(registers ? T_Configure_Of_Registers : T_Configure_Of_Status);
    ACG_Modbus_Regs->setAccessibleName(desc_);
    if (L_SW_Desc) {
        L_SW_Desc->setText(desc_);
        L_SW_Desc->adjustSize();
    }
}

void TFConf_Regs_Kalvo::Fill_Bytes(int frame)
{
    CB_Available_Byte->clear();
    // A frame of -1, as with an empty frame combo, leaves the byte list empty.
    if (frame < 0 || frame >= Def_J1939.size())
        return;
    // A hand-edited byte count can be huge; no byte past the map's range is of use.
    const int count = qBound(0, Def_J1939[frame].NumByte, 2000);
    CB_Available_Byte->addItems(Number_Items(1, count));
    if (count > 0)
        CB_Available_Byte->setCurrentIndex(0);
}

void TFConf_Regs_Kalvo::FormShow()
{
    Ensure_Built();
    auto set_label = [](QLabel* label, Text_Id text, const QString& value) {
        label->setText(LT(text) + QStringLiteral(" : ") + value);
        label->adjustSize();
    };
    set_label(L_Slave_ID, T_Slave_ID_576, STR_SlaveID);
    set_label(L_Address, T_Address_577, STR_Address);
    set_label(L_Type, T_Type_578, STR_Type);
    set_label(L_NPoint, T_Num_Point, STR_NPoint);

    // Show_Type 1 reads the transmit frames; any other value reads the receive frames.
    Def_J1939 = Read_Map_Frames(Show_Type == 1 ? Project_Path(Project_File::J1939_Transmit) : Project_Path(Project_File::J1939_Receive), Show_Type == 1);
    // Hand-edited byte counts can overflow int, so the sum runs in 64 bits and is clamped.
    // Num_MAX_Byte then bounds the numbers a double-click accepts.
    qint64 total = 0;
    for (const TFrame_J1939& f : Def_J1939)
        total += f.NumByte;
    Num_MAX_Byte = static_cast<int>(qBound(qint64(INT_MIN), total, qint64(INT_MAX)));

    CB_Sel_FrameJ1939->clear();
    for (const TFrame_J1939& f : Def_J1939)
        CB_Sel_FrameJ1939->addItem(f.Description);
    if (!Def_J1939.isEmpty())
        CB_Sel_FrameJ1939->setCurrentIndex(0);
    // With no frames this passes -1, which leaves the byte list empty.
    Fill_Bytes(Def_J1939.isEmpty() ? -1 : 0);

    Type_Points = Is_Status_Type(STR_Type) ? 0 : 1;
    Set_Type_Texts();

    ACG_Modbus_Regs->Set_List_Items(1, Map_Items(2000));
    // A status point picks a bit from 1 to 8 in the Lo column; a register allows 1 to 2000 like
    // the Hi column.
    ACG_Modbus_Regs->Set_List_Items(2, Map_Items(Type_Points == 1 ? 2000 : 8));

    // NB is capped at Max_Points. A missing or zero count gives one row with an empty address.
    NB = qMin(Str_To_Int_Def(STR_NPoint, 0), Max_Points);
    const qint64 base = Str_To_Int_Def(STR_Address, 0);
    // Repaints stop while the cells are filled, then the previous state is restored.
    const bool updates = ACG_Modbus_Regs->updatesEnabled();
    ACG_Modbus_Regs->setUpdatesEnabled(false);
    if (NB < 1) {
        ACG_Modbus_Regs->Set_Data_Rows(1);
        ACG_Modbus_Regs->Set_Cell(0, 1, QString());
    } else {
        ACG_Modbus_Regs->Set_Data_Rows(NB);
        for (int k = 1; k <= NB; ++k) {
            // Rows are numbered from 1, and each address follows the last; for example, address
            // 100 with 3 points gives 100, 101 and 102.
            ACG_Modbus_Regs->Set_Cell(0, k, QString::number(base + k - 1));
            ACG_Modbus_Regs->Set_Cell(1, k, Map_None_Item);
            ACG_Modbus_Regs->Set_Cell(2, k, Map_None_Item);
        }
    }
    ACG_Modbus_Regs->setUpdatesEnabled(updates);
    ACG_Modbus_Regs->Start_View();
    // Runs after the rows exist, so the saved assignments overwrite the none items.
    Decode_String_Setting();
}

void TFConf_Regs_Kalvo::Decode_String_Setting()
{
    Ensure_Built();
    const Map_Walk walk = Walk_Regs_Status_Map(STR_Conf_Points, Type_Points == 1);
    auto cell_text = [](int v) { return v == 0 ? Map_None_Item : QString::number(v); };
    // Group k fills row k+1. Groups beyond NB are dropped, and rows beyond the groups keep the
    // none item; a 0 value shows as the none item.
    for (int k = 0; k < walk.groups.size() && k < NB; ++k) {
        ACG_Modbus_Regs->Set_Cell(1, k + 1, cell_text(walk.groups[k].a));
        ACG_Modbus_Regs->Set_Cell(2, k + 1, cell_text(walk.groups[k].b));
    }
}

void TFConf_Regs_Kalvo::CB_Sel_FrameJ1939Change(int index)
{
    Ensure_Built();
    Fill_Bytes(index);
}

void TFConf_Regs_Kalvo::Btn_ImportClick()
{
    Ensure_Built();
    const int frame = CB_Sel_FrameJ1939->currentIndex();
    const int byte = CB_Available_Byte->currentIndex();
    if (frame < 0 || frame >= Def_J1939.size() || byte < 0)
        return;
    // Offset_Start plus the 1-based position of the byte; for example, offset 16 with the third
    // byte (index 2) gives 19.
    const qint64 value = qint64(Def_J1939[frame].Offset_Start) + byte + 1;
    const int row = ACG_Modbus_Regs->Current_Row();
    const int col = ACG_Modbus_Regs->currentColumn();
    if (row < 1)
        return;
    // Status points take a number only in column 1, because column 2 holds a bit, not a frame
    // byte.
    const bool target = Type_Points == 1 ? (col == 1 || col == 2) : col == 1;
    if (target)
        ACG_Modbus_Regs->Set_Cell(col, row, QString::number(value));
}

void TFConf_Regs_Kalvo::ACG_Modbus_RegsDblClickCell(int ARow, int ACol)
{
    Ensure_Built();
    if (ARow < 1 || ARow > ACG_Modbus_Regs->Data_Rows() || (ACol != 1 && ACol != 2))
        return;
    // In a status row, column 2 holds a bit number, so there is no frame to look up.
    if (ACol == 2 && Type_Points == 0)
        return;
    const QString cell = Trim(ACG_Modbus_Regs->Cell(ACol, ARow));
    if (cell.isEmpty() || cell == Map_None_Item)
        return;
    const int b = Str_To_Int_Def(cell, -1);
    if (b < 1 || b > Num_MAX_Byte)
        return;
    const int frame = Frame_Of_Byte(Def_J1939, b);
    if (frame < 0)
        return;
    CB_Sel_FrameJ1939->setCurrentIndex(frame);
    Fill_Bytes(frame);
    // This inverts the import; for example, 19 in a frame with offset 16 selects index 2, the
    // third byte.
    CB_Available_Byte->setCurrentIndex(b - Def_J1939[frame].Offset_Start - 1);
}

QString TFConf_Regs_Kalvo::Map_Text() const
{
    // The const method still needs the grid, so it builds the controls first.
    const_cast<TFConf_Regs_Kalvo*>(this)->Ensure_Built();
    return Format_Regs_Status_Map(ACG_Modbus_Regs->Rows());
}
