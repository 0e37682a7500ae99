#pragma once
// The two frame-to-register map dialogs: FDefineRecJ1939 (receive frames -> Modbus registers)
// and FDefineTransJ1939 (Modbus registers -> transmit frames, with the send-on-write flag).
// Both are the frame list editor configured with the register map of editors/core.

#include "editors/common/frame_list_editor.h"
#include "editors/core/register_map.h"

class QComboBox;
class QLineEdit;

class TDefine_J1939_Map : public TFrame_List_Editor {
    Q_OBJECT
public:
    TDefine_J1939_Map(Map_Direction direction, QWidget* parent);

    void Set_Lang() override;

    // The frames of the last show with their entries.
    Frame_List Lista_J1939_Frame;

    // Copy buffer: lives as long as the dialog and survives shows, Cancel and OK.
    QString ACopy_Ind_Mod;
    int ACopy_HiPort = 0;
    int ACopy_LoPort = 0;
    int ACopy_Write = 0; // transmit dialog only

    QListWidget* LB_Modbus_Regs = nullptr;
    QLineEdit* E_Index_Modbus = nullptr;
    QComboBox* CB_Byte_High_Part = nullptr;
    QComboBox* CB_Byte_Low_Part = nullptr;
    QComboBox* CB_SendJ1939_OnModWrite = nullptr; // transmit dialog only

    QLabel* L_Index_Desc1 = nullptr;
    QLabel* L_Index_Desc2 = nullptr;
    QLabel* L_Byte_High_Desc1 = nullptr;
    QLabel* L_Byte_High_Desc2 = nullptr;
    QLabel* L_Byte_Low_Desc1 = nullptr;
    QLabel* L_Byte_Low_Desc2 = nullptr;
    QLabel* L_Send_Desc = nullptr; // transmit dialog only

    Map_Direction Direction() const { return Dir; }

    void Aggiorna_Lista_ModReg() { Aggiorna_Lista_Entries(); }
    void Add_Mod_Reg() { Press(&TFrame_List_Editor::Btn_Create); }
    void Modify_Mod_Reg() { Press(&TFrame_List_Editor::Btn_Modify); }
    void Delete_Mod_Reg() { Press(&TFrame_List_Editor::Btn_Delete); }
    void Copy_Mod_Reg() { Press(&TFrame_List_Editor::Btn_Copy); }
    void Paste_Mod_Reg() { Press(&TFrame_List_Editor::Btn_Paste); }

protected:
    void Build_Controls() override;
    int Frame_Count() const override { return Lista_J1939_Frame.size(); }
    QString Frame_Text(int frame) const override;
    int Frame_Byte_Count(int frame) const override;
    int Entry_Count(int frame) const override { return Lista_J1939_Frame[frame].Lista_Mod_Reg.size(); }
    QString Entry_Text(int frame, int entry) const override;
    QString None_Text() const override;
    QString Byte_Text() const override;
    QString Entries_File() const override { return Map_File(); }
    Load_Report Load_Lists() override;
    Op_Result Save_Lists() override;
    void Show_Entry(int frame, int entry) override;
    void Clear_Panel() override;
    QString Check_Panel(int frame, int entry) const override;
    void Store_Panel(int frame, int entry) override;
    void Remove_Entry(int frame, int entry) override;
    void Copy_Entry(int frame, int entry) override;
    void Paste_Buffer() override;
    void After_Byte_Refill() override;

private:
    QString Frame_File() const;
    QString Map_File() const;

    Map_Direction Dir;
};

// "Define Receive J1939": the Modbus registers filled from bytes of the received frames.
class TFDefineRecJ1939 : public TDefine_J1939_Map {
    Q_OBJECT
public:
    explicit TFDefineRecJ1939(QWidget* parent = nullptr);
};

// "Define Transmit J1939": the Modbus registers whose bytes go into the transmitted frames.
class TFDefineTransJ1939 : public TDefine_J1939_Map {
    Q_OBJECT
public:
    explicit TFDefineTransJ1939(QWidget* parent = nullptr);
};
