#pragma once
// The general parameters dialog: one group box per network of the configured model, stacked in
// one column; loads "ParGen.xml" at every show, checks the fields by the model's rules on OK
// and rewrites the file. Controls carry the object names used throughout (E_TO_J1939,
// CB_Baud_J1939, GB_J1939, Btn_J1939_Collapse ...).

#include "editors/common/unread_files.h"
#include "project/ParGen_File.h"
#include "forms/plexar_form.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TDot_Chain;

class TFParGen : public TPlexarDialog {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);

    void Set_Lang() override;

    // The controls are built at the first show, or before it by the first call that needs them
    // (Control, Box, the values, the layout); until then Set_Lang gives only the title.

    // Lays the dialog out for the configured model, the chosen hardware variant and the
    // collapsed boxes.
    void Move_GroupBoxs();
    void RePosition_Objects_Luntar();
    void RePosition_Objects_Heskar();

    // Checks the fields by the model's rules; shows the first failure in an error box.
    bool Controllo_Dati();

    // The values of the model's controls (see ParGen_Values) and their loading.
    ParGen_Values Current_Values() const;
    void Apply_Values(const ParGen_Values& values);

    // A control by object name (nullptr when the dialog has none of that name).
    QWidget* Control(const QString& name) const;
    QGroupBox* Box(const QString& name) const;

    // Expanded (True) or collapsed state of each box; kept from one showing to the next.
    bool GB_J1939_Visible = true;
    bool GB_Modbus_Slave_Visible = true;
    bool GB_Modbus_TCP_Slave_Visible = true;
    bool GB_Select_Device_Visible = true;
    bool GB_Modbus_Master_Visible = true;
    bool GB_Modbus_TCP_Master_Visible = true;
    bool GB_CANopen_Visible = true;
    bool GB_CAN_Visible = true;
    bool GB_Ethernet_Visible = true;
    bool GB_PROFIBUS_Slave_Visible = true;
    bool GB_CustomTrelda_Visible = true;

    // The user changed a field since the dialog was last loaded.
    bool Is_Change = false;

    QComboBox* CB_Select_Device = nullptr;
    QComboBox* CB_Baud_J1939 = nullptr;
    QComboBox* CB_Par_Modbus_Slave = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void Build_Controls() override;
    void closeEvent(QCloseEvent* event) override;
    void Cancel_Requested() override { Btn_CancelClick(); }

private:
    void FormCreate();
    void Move_GroupBoxs(int model);
    void FormShow() override;
    void Collapse_Expand_Creation();
    void Btn_OKClick();
    void Btn_CancelClick();
    void On_Change(QObject* sender);
    void On_Click();
    void Btn_GB_Collapse(const QString& box);
    void Btn_GB_Expande(const QString& box);
    // Shows the box's other button in place of the pressed one (collapse: the collapse button).
    void Swap_Box_Buttons(const QString& box, bool collapse);
    bool* Box_Flag(const QString& box);
    QSet<QString> Collapsed_Boxes() const;
    QString Field_Caption(const QString& control) const;

    // Control factories (inside a box, at the given place).
    QGroupBox* Make_Box(const QString& name);
    QLabel* Lbl(QWidget* box, const QString& name, int left, int top, const QString& text = QString());
    QLineEdit* Edit(QWidget* box, const QString& name, int left, int top, int width, const QString& caption_label = QString());
    QComboBox* List(QWidget* box, const QString& name, int left, int top, int width, const QStringList& items);
    QCheckBox* Check(QWidget* box, const QString& name, int left, int top, const QString& text = QString());
    void Address_Rows(QWidget* box, const QString& label_prefix, const QString& ip, const QString& sm,
                      const QString& gat_check, const QString& gat, const QString& port);

    QMap<QString, QWidget*> controls_;
    QMap<QString, QGroupBox*> boxes_;
    QMap<QString, QString> field_label_;   // edit -> the label object that names it
    QList<TDot_Chain*> octet_chains_;      // one "." chain of octet edits per address box
    bool custom_expanded_again_ = false;
    int created_model_ = 0; // the model the dialog was created for; its lists and first layout follow it
    bool loading_ = false;
    Unread_Files unread_; // the file, when the last show could not read it: OK asks before it replaces it
};
