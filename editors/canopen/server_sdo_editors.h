#pragma once
// The server SDO editors of Vendra projects: FDefine_Server_SDO_Read (SDOs a CANopen master
// reads, their bytes taken from received J1939 frames) and FDefine_Server_SDO_Write (SDOs a
// master writes, their bytes going into transmitted J1939 frames, with the send flag). Both
// are the frame list editor configured with the server SDOs of editors/core.

#include "editors/common/frame_list_editor.h"
#include "editors/core/canopen_server_sdo.h"

class QComboBox;
class QLineEdit;

class TDefine_Server_SDO : public TFrame_List_Editor {
    Q_OBJECT
public:
    TDefine_Server_SDO(Server_SDO::SDO_Direction direction, QWidget* parent);

    void Set_Lang() override;

    // The frames of the last show with their SDOs.
    Server_SDO::SDO_Frame_List Lista_J1939_Frame;

    // Copy buffer: lives as long as the dialog and survives shows, Cancel and OK.
    QString ACopy_Index;
    QString ACopy_SubIndex;
    int ACopy_Dimension = 0;
    int ACopy_Byte1 = 0;
    int ACopy_Byte2 = 0;
    int ACopy_Byte3 = 0;
    int ACopy_Byte4 = 0;
    int ACopy_Send_on_Write = 0; // write editor only

    QListWidget* LB_SDOs = nullptr;
    QLineEdit* E_Index_SDO = nullptr;
    QLineEdit* E_Sub_SDO = nullptr;
    QComboBox* CB_Dim_SDO = nullptr;
    QComboBox* CB_Byte1_SDO = nullptr;
    QComboBox* CB_Byte2_SDO = nullptr;
    QComboBox* CB_Byte3_SDO = nullptr;
    QComboBox* CB_Byte4_SDO = nullptr;
    QComboBox* CB_SDO_Send_on_Write = nullptr; // write editor only

    QLabel* L_SDO_List_Desc1 = nullptr;
    QLabel* L_SDO_List_Desc2 = nullptr;
    QLabel* L_SDO_Ind_Desc1 = nullptr;
    QLabel* L_SDO_Ind_Desc2 = nullptr;
    QLabel* L_SDO_SubInd_Desc = nullptr;
    QLabel* L_SDO_DIm_Desc = nullptr;
    QLabel* L_SDO_Byte1 = nullptr;
    QLabel* L_SDO_Byte2 = nullptr;
    QLabel* L_SDO_Byte3 = nullptr;
    QLabel* L_SDO_Byte4 = nullptr;
    QLabel* L_SDO_Send_on_Write = nullptr; // write editor only

    Server_SDO::SDO_Direction Direction() const { return Dir; }

    void Aggiorna_Lista_SDOs() { Aggiorna_Lista_Entries(); }
    // Enables the byte lists by the size chosen; lists it disables show "None".
    void Aggiorna_Byte_SDO();
    void CB_Dim_SDOChange() { Aggiorna_Byte_SDO(); }
    void LB_SDOsClick() { LB_EntriesClick(); }
    void Add_SDO() { Press(&TFrame_List_Editor::Btn_Create); }
    void Modify_SDO() { Press(&TFrame_List_Editor::Btn_Modify); }
    void Delete_SDO() { Press(&TFrame_List_Editor::Btn_Delete); }
    void Copy_SDO() { Press(&TFrame_List_Editor::Btn_Copy); }
    void Paste_SDO() { Press(&TFrame_List_Editor::Btn_Paste); }

protected:
    void Build_Controls() override;
    int Frame_Count() const override { return Lista_J1939_Frame.size(); }
    QString Frame_Text(int frame) const override;
    int Frame_Byte_Count(int frame) const override;
    int Entry_Count(int frame) const override { return Lista_J1939_Frame[frame].Lista_SDOs.size(); }
    QString Entry_Text(int frame, int entry) const override;
    QString None_Text() const override { return QStringLiteral("None"); }
    QString Byte_Text() const override { return QStringLiteral("Byte "); }
    QString Entries_File() const override { return SDO_File(); }
    Load_Report Load_Lists() override;
    Op_Result Save_Lists() override;
    void Show_Entry(int frame, int entry) override;
    void Clear_Panel() override;
    QString Check_Panel(int frame, int entry) const override;
    void Store_Panel(int frame, int entry) override;
    void Remove_Entry(int frame, int entry) override;
    void Copy_Entry(int frame, int entry) override;
    void Paste_Buffer() override;
    void After_Byte_Refill() override { Aggiorna_Byte_SDO(); }
    void After_Entry_Click() override { Aggiorna_Byte_SDO(); }

private:
    QString Frame_File() const;
    QString SDO_File() const;
    QList<QComboBox*> Byte_Combos() const;

    Server_SDO::SDO_Direction Dir;
};

// "Define SDO Server in Read": SDO bytes taken from the received J1939 frames.
class TFDefine_Server_SDO_Read : public TDefine_Server_SDO {
    Q_OBJECT
public:
    explicit TFDefine_Server_SDO_Read(QWidget* parent = nullptr);
};

// "Define SDO Server in Write": SDO bytes going into the transmitted J1939 frames.
class TFDefine_Server_SDO_Write : public TDefine_Server_SDO {
    Q_OBJECT
public:
    explicit TFDefine_Server_SDO_Write(QWidget* parent = nullptr);
};
