/*
 * Implements the read and write server SDO editors on top of TFrame_List_Editor. There is a list
 * of J1939 frames, taken from the receive or transmit frame file according to Dir, a list of the
 * selected frame's SDOs, and a panel that edits one TSDO. The methods here reach the data by frame
 * and entry position in Lista_J1939_Frame: Load_Lists fills it, Show_Entry, Store_Panel,
 * Remove_Entry, Copy_Entry and Paste_Buffer move single TSDO values between the list and the
 * panel, Check_Panel validates, and Save_Lists writes the SDO file. Only the write editor builds
 * CB_SDO_Send_on_Write; the read editor leaves it null.
 */
#include "editors/canopen/server_sdo_editors.h"

#include "forms/accessible_names.h"
#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Server_SDO;

// The base class is given this dialog's names for the entry list and its two description labels.
TDefine_Server_SDO::TDefine_Server_SDO(SDO_Direction direction, QWidget* parent)
    : TFrame_List_Editor({"LB_SDOs", "L_SDO_List_Desc1", "L_SDO_List_Desc2"}, parent)
    , Dir(direction)
{
    setObjectName(Dir == SDO_Direction::Write ? QStringLiteral("FDefine_Server_SDO_Write") : QStringLiteral("FDefine_Server_SDO_Read"));
    Set_Client_Size(629, 572);
    Set_Lang();
}

void TDefine_Server_SDO::Build_Controls()
{
    // The base build creates the shared lists, labels and buttons. The aliases below take the
    // base's entry list and descriptions under this dialog's own names.
    TFrame_List_Editor::Build_Controls();
    const bool write = Dir == SDO_Direction::Write;
    LB_SDOs = LB_Entries;
    L_SDO_List_Desc1 = L_List_Desc1;
    L_SDO_List_Desc2 = L_List_Desc2;

    // Frame list, SDO list, and the panel on the right.
    constexpr int frames_x = 16, frames_w = 214;
    constexpr int sdos_x = 242, sdos_w = 156;
    constexpr int panel_x = 412, panel_w = 201, field_w = 140;
    // Both lists run from y 108 to 520, which makes them 412 pixels tall.
    constexpr int lists_top = 108, lists_bottom = 520;

    L_J1939_Frame_Desc1->move(frames_x, 72);
    L_J1939_Frame_Desc2->move(frames_x + 4, 90);
    LB_J1939_Frames->setGeometry(frames_x, lists_top, frames_w, lists_bottom - lists_top);
    L_SDO_List_Desc1->move(sdos_x, 72);
    L_SDO_List_Desc2->move(sdos_x, 88);
    LB_SDOs->setGeometry(sdos_x, lists_top, sdos_w, lists_bottom - lists_top);

    L_SDO_Ind_Desc1 = Make_Label(this, QStringLiteral("L_SDO_Ind_Desc1"), panel_x, 72);
    L_SDO_Ind_Desc1->setFont(Plexar_Font(8, true));

    // Each panel field takes 40 pixels, with its label at y and its control at y + 15. After the
    // seven fields of the read editor, y is 92 + 7 × 40 = 372; the write editor adds an eighth
    // field, giving 412.
    int y = 92;
    auto edit = [&](const char* label_name, QLabel*& label, const char* name) {
        label = Make_Label(this, QLatin1String(label_name), panel_x, y);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(panel_x, y + 15, field_w, 21);
        Name_By_Label(label, e);
        y += 40;
        return e;
    };
    auto list = [&](const char* label_name, QLabel*& label, const char* name) {
        label = Make_Label(this, QLatin1String(label_name), panel_x, y);
        auto* cb = new QComboBox(this);
        cb->setObjectName(QLatin1String(name));
        cb->setGeometry(panel_x, y + 15, field_w, 22);
        Name_By_Label(label, cb);
        y += 40;
        return cb;
    };
    E_Index_SDO = edit("L_SDO_Ind_Desc2", L_SDO_Ind_Desc2, "E_Index_SDO");
    E_Sub_SDO = edit("L_SDO_SubInd_Desc", L_SDO_SubInd_Desc, "E_Sub_SDO");
    CB_Dim_SDO = list("L_SDO_DIm_Desc", L_SDO_DIm_Desc, "CB_Dim_SDO");
    // The position of the dimension item is what Aggiorna_Byte_SDO maps to the number of byte
    // lists in use.
    CB_Dim_SDO->addItems(SDO_Dimension_Items());
    Add_Choice_List(CB_Dim_SDO);
    CB_Byte1_SDO = list("L_SDO_Byte1", L_SDO_Byte1, "CB_Byte1_SDO");
    CB_Byte2_SDO = list("L_SDO_Byte2", L_SDO_Byte2, "CB_Byte2_SDO");
    CB_Byte3_SDO = list("L_SDO_Byte3", L_SDO_Byte3, "CB_Byte3_SDO");
    CB_Byte4_SDO = list("L_SDO_Byte4", L_SDO_Byte4, "CB_Byte4_SDO");
    for (QComboBox* cb : Byte_Combos())
        Add_Byte_List(cb);
    // Only the write editor gets the send list and its label. In the read editor both stay null,
    // and later code tests the list before use.
    if (write) {
        CB_SDO_Send_on_Write = list("L_SDO_Send_on_Write", L_SDO_Send_on_Write, "CB_SDO_Send_on_Write");
        // Index 0 is "False" and index 1 is "True". The index itself is stored in Send_on_Write.
        CB_SDO_Send_on_Write->addItems({QStringLiteral("False"), QStringLiteral("True")});
        Add_Choice_List(CB_SDO_Send_on_Write);
    }
    // Only a choice of the user changes the enabling (not a value put in by the program).
    connect(CB_Dim_SDO, &QComboBox::activated, this, [this] { CB_Dim_SDOChange(); });

    // The buttons start 8 pixels below the last field. For the read editor that is 380, and Paste
    // then ends at 380 + 64 + 25 = 469, above OK at 532.
    const int buttons_top = y + 8;
    constexpr int button_w = 96, button_h = 25, gap = 9;
    Btn_Create->setGeometry(panel_x, buttons_top, button_w, button_h);
    Btn_Modify->setGeometry(panel_x + button_w + gap, buttons_top, button_w, button_h);
    Btn_Delete->setGeometry(panel_x, buttons_top + 32, button_w, button_h);
    Btn_Copy->setGeometry(panel_x + button_w + gap, buttons_top + 32, button_w, button_h);
    Btn_Paste->setGeometry(panel_x, buttons_top + 64, button_w, button_h);
    // OK and Cancel are right-aligned to the panel's edge at 412 + 201 = 613, 16 pixels from the
    // 629-pixel width.
    Btn_OK->setGeometry(panel_x + panel_w - 2 * button_w - gap, 532, button_w, 27);
    Btn_Cancel->setGeometry(panel_x + panel_w - button_w, 532, button_w, 27);

    if (L_SW_Code)
        L_SW_Code->setText(SW_Code_Text);
    // This Set_Lang call applies the captions that the constructor's call skipped. Clear_Panel
    // then starts the panel at the first item of every list.
    Set_Lang();
    Aggiorna_Lista_Byte();
    Clear_Panel();
}

QList<QComboBox*> TDefine_Server_SDO::Byte_Combos() const
{
    // The order is byte 1 to byte 4. Aggiorna_Byte_SDO enables the lists by position in this list.
    return {CB_Byte1_SDO, CB_Byte2_SDO, CB_Byte3_SDO, CB_Byte4_SDO};
}

namespace {
// Captions of the dialog's controls: the read editor first, the write editor second.
const Paired_Caption Server_SDO_Captions[] = {
    {"L_SW_Desc", T_Define_Read_Server_SDOs_For_Receive_J1939_Frames, T_Define_Write_Server_SDOs_For_Transmit_J1939_Frames},
    {"L_J1939_Frame_Desc1", T_List_Of_Receive_J1939_Frames_453, T_List_Of_Transmit_J1939_Frames_477},
    {"L_SDO_List_Desc1", T_List_Of_Server_SDO_In_Read, T_List_Of_Server_SDO_In_Write},
    {"L_SDO_List_Desc2", T_Relative_To_The_PGN_Selected_456, T_Relative_To_The_PGN_Selected_480},
    {"L_SDO_Ind_Desc1", T_Create_Modify_A_Server_SDO_457, T_Create_Modify_A_Server_SDO_481},
    {"L_SDO_Ind_Desc2", T_Index_SDO_458, T_Index_SDO_482},
    {"L_SDO_SubInd_Desc", T_SubIndex_SDO_459, T_SubIndex_SDO_483},
    {"L_SDO_DIm_Desc", T_Dimension_SDO_460, T_Dimension_SDO_484},
    {"L_SDO_Byte1", T_SDO_Byte_1_MSB_461, T_SDO_Byte_1_MSB_485},
    {"L_SDO_Byte2", T_SDO_Byte_2_462, T_SDO_Byte_2_486},
    {"L_SDO_Byte3", T_SDO_Byte_3_463, T_SDO_Byte_3_487},
    {"L_SDO_Byte4", T_SDO_Byte_4_LSB_464, T_SDO_Byte_4_LSB_488},
    {"Btn_Create", T_Create_465, T_Create_490},
    {"Btn_Modify", T_Modify_466, T_Modify_491},
    {"Btn_Delete", T_Delete_467, T_Delete_492},
    {"Btn_Copy", T_Copy_468, T_Copy_493},
    {"Btn_Paste", T_Paste_469, T_Paste_494},
    {"Btn_OK", T_OK_470, T_OK_495},
    {"Btn_Cancel", T_Cancel_471, T_Cancel_496},
};

} // namespace

void TDefine_Server_SDO::Set_Lang()
{
    // read chooses the first text of each pair and write the second.
    const bool read = Dir == SDO_Direction::Read;
    // The write editor's block has one text more than the read editor's: its send label, after
    // the byte labels.
    auto text = [read](Text_Id read_text, Text_Id write_text) { return LT(read ? read_text : write_text); };
    auto set = [](QLabel* label, const QString& t) {
        label->setText(t);
        Fit_Label(label);
    };
    setWindowTitle(SDO_Editor_Caption(Dir));
    Desc_Text = text(T_Define_Read_Server_SDOs_For_Receive_J1939_Frames, T_Define_Write_Server_SDOs_For_Transmit_J1939_Frames);
    // The build applies the captions.
    if (!Is_Built())
        return;
    // !read selects the write column of Server_SDO_Captions.
    Set_Captions(this, Server_SDO_Captions, !read);
    Set_Frame_Header(text(T_DP_PGN_SA_454, T_DP_PGN_SA_478));
    if (!read)
        set(L_SDO_Send_on_Write, LT(T_Send_Frame_J1939_When_Write_SDO));
}

void TDefine_Server_SDO::Aggiorna_Byte_SDO()
{
    Ensure_Built();
    // 0 "4 Bytes": all four; 1 "2 Bytes": bytes 1 and 2; 2 "1 Bytes": byte 1.
    const int dim = CB_Dim_SDO->currentIndex();
    // Dimension 1 uses 2 bytes and dimension 2 uses 1. Any other index, including 0 or -1 for no
    // choice, uses all 4.
    const int used = dim == 1 ? 2 : dim == 2 ? 1 : 4;
    const QList<QComboBox*> lists = Byte_Combos();
    // For example, with dim 1, bytes 1 and 2 stay enabled, while bytes 3 and 4 are disabled and
    // reset to index 0.
    for (int i = 0; i < lists.size(); ++i) {
        const bool on = i < used;
        lists[i]->setEnabled(on);
        if (!on)
            lists[i]->setCurrentIndex(0);
    }
}

QString TDefine_Server_SDO::Frame_File() const
{
    // The read editor lists the receive frames and the write editor the transmit frames.
    return Dir == SDO_Direction::Read ? Project_Path(Project_File::J1939_Receive) : Project_Path(Project_File::J1939_Transmit);
}

QString TDefine_Server_SDO::SDO_File() const
{
    return Dir == SDO_Direction::Read ? Project_Path(Project_File::SDO_Server_Read) : Project_Path(Project_File::SDO_Server_Write);
}

QString TDefine_Server_SDO::Frame_Text(int frame) const
{
    return SDO_Frame_Text(Lista_J1939_Frame[frame]);
}

int TDefine_Server_SDO::Frame_Byte_Count(int frame) const
{
    return SDO_Offered_Bytes(Lista_J1939_Frame[frame]);
}

QString TDefine_Server_SDO::Entry_Text(int frame, int entry) const
{
    return SDO_Item_Text(Lista_J1939_Frame[frame].Lista_SDOs[entry]);
}

TFrame_List_Editor::Load_Report TDefine_Server_SDO::Load_Lists()
{
    Load_Report report;
    report.frame_file = Frame_File();
    report.entry_file = SDO_File();
    // Load_Frames_And_SDOs fills Lista_J1939_Frame in place. The report carries both paths with
    // their read results.
    const SDO_Show_Read r = Load_Frames_And_SDOs(Dir, report.frame_file, report.entry_file, Lista_J1939_Frame);
    report.frames = r.frames;
    report.entries = r.sdos;
    return report;
}

Op_Result TDefine_Server_SDO::Save_Lists()
{
    // Only the SDO file is written. The frame file is read but never saved here.
    return Save_SDO_File(Dir, SDO_File(), Lista_J1939_Frame);
}

void TDefine_Server_SDO::Show_Entry(int frame, int entry)
{
    const TSDO& s = Lista_J1939_Frame[frame].Lista_SDOs[entry];
    E_Index_SDO->setText(s.Index);
    E_Sub_SDO->setText(s.SubIndex);
    // A position a list does not offer leaves it without a choice.
    CB_Dim_SDO->setCurrentIndex(s.Dimension);
    CB_Byte1_SDO->setCurrentIndex(s.Byte1);
    CB_Byte2_SDO->setCurrentIndex(s.Byte2);
    CB_Byte3_SDO->setCurrentIndex(s.Byte3);
    CB_Byte4_SDO->setCurrentIndex(s.Byte4);
    if (CB_SDO_Send_on_Write)
        CB_SDO_Send_on_Write->setCurrentIndex(s.Send_on_Write);
}

void TDefine_Server_SDO::Clear_Panel()
{
    // Every list goes back to its first item, including the send list where it exists. The
    // enabling of the byte lists is not changed.
    E_Index_SDO->clear();
    E_Sub_SDO->clear();
    CB_Dim_SDO->setCurrentIndex(0);
    for (QComboBox* cb : Byte_Combos())
        cb->setCurrentIndex(0);
    if (CB_SDO_Send_on_Write)
        CB_SDO_Send_on_Write->setCurrentIndex(0);
}

QString TDefine_Server_SDO::Check_Panel(int frame, int entry) const
{
    // Only the index and subindex texts are passed, along with the frame list and the positions.
    // The list fields are not part of this check.
    return Check_SDO_Entry(Dir, Lista_J1939_Frame, E_Index_SDO->text(), E_Sub_SDO->text(), frame, entry);
}

void TDefine_Server_SDO::Store_Panel(int frame, int entry)
{
    TSDO s;
    s.Index = E_Index_SDO->text();
    s.SubIndex = E_Sub_SDO->text();
    s.Dimension = CB_Dim_SDO->currentIndex();
    s.Byte1 = CB_Byte1_SDO->currentIndex();
    s.Byte2 = CB_Byte2_SDO->currentIndex();
    s.Byte3 = CB_Byte3_SDO->currentIndex();
    s.Byte4 = CB_Byte4_SDO->currentIndex();
    if (CB_SDO_Send_on_Write)
        s.Send_on_Write = CB_SDO_Send_on_Write->currentIndex();
    QList<TSDO>& sdos = Lista_J1939_Frame[frame].Lista_SDOs;
    // An entry below zero appends a new SDO at the end of the frame's list; otherwise the SDO at
    // entry is replaced.
    if (entry < 0)
        sdos.append(s);
    else
        sdos[entry] = s;
}

void TDefine_Server_SDO::Remove_Entry(int frame, int entry)
{
    // Later entries move down one position.
    Lista_J1939_Frame[frame].Lista_SDOs.removeAt(entry);
}

void TDefine_Server_SDO::Copy_Entry(int frame, int entry)
{
    // The copy is kept in the ACopy_ fields until the next copy, so it can be pasted under another
    // frame.
    const TSDO& s = Lista_J1939_Frame[frame].Lista_SDOs[entry];
    ACopy_Index = s.Index;
    ACopy_SubIndex = s.SubIndex;
    ACopy_Dimension = s.Dimension;
    ACopy_Byte1 = s.Byte1;
    ACopy_Byte2 = s.Byte2;
    ACopy_Byte3 = s.Byte3;
    ACopy_Byte4 = s.Byte4;
    ACopy_Send_on_Write = s.Send_on_Write;
}

void TDefine_Server_SDO::Paste_Buffer()
{
    // The enabling of the byte lists stays as it is.
    E_Index_SDO->setText(ACopy_Index);
    E_Sub_SDO->setText(ACopy_SubIndex);
    CB_Dim_SDO->setCurrentIndex(ACopy_Dimension);
    CB_Byte1_SDO->setCurrentIndex(ACopy_Byte1);
    CB_Byte2_SDO->setCurrentIndex(ACopy_Byte2);
    CB_Byte3_SDO->setCurrentIndex(ACopy_Byte3);
    CB_Byte4_SDO->setCurrentIndex(ACopy_Byte4);
    // The read editor has no send list, so a copied Send_on_Write value is not shown there.
    if (CB_SDO_Send_on_Write)
        CB_SDO_Send_on_Write->setCurrentIndex(ACopy_Send_on_Write);
}

TFDefine_Server_SDO_Read::TFDefine_Server_SDO_Read(QWidget* parent)
    : TDefine_Server_SDO(SDO_Direction::Read, parent)
{
}

TFDefine_Server_SDO_Write::TFDefine_Server_SDO_Write(QWidget* parent)
    : TDefine_Server_SDO(SDO_Direction::Write, parent)
{
}
