/*
 * Main window of the configurator. Hooks set from outside supply the creation of EDS and GSD
 * files, the module check and the compile and save steps; when the steps are unset, Update_Device
 * falls back to Compile_Bank and Save_Bank_Files. The constructor lays out the step buttons for
 * Device_Model, creates the program folders, reads the settings, sets the captions and interface
 * texts and restores the remembered project. Btn_Click dispatches every button: New, Open, Close,
 * Information and Options work without a project, and every other button needs Project_Folder and
 * opens a dialog chosen by model. A timer runs the version check and shows a link when an update
 * is found, and closing the window writes the settings.
 */
#include "shell/UPlexareFirmWare.h"

#include "shell/bank_steps.h"
#include "ground/file_save.h"
#include "ground/project_xml.h"
#include "project/schema/project_schema.h"
#include "ground/text_number.h"
#include "shell/UOpenConf.h"
#include "state/ULanguage.h"
#include "state/UComon.h"
#include "state/project_names.h"
#include "state/settings_file.h"
#include "shell/version_check.h"
#include "forms/accessible_names.h"
#include "forms/dialog_registry.h"
#include "forms/key_link.h"
#include "forms/message_box.h"
#include "forms/plexar_form.h"
#include "forms/standard_icons.h"

#include <algorithm>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// Hooks

namespace {
// An empty hook makes its button do nothing. Sulvo's module check is skipped when unset.
std::function<void()> create_eds;
std::function<void()> check_create_gsd;
std::function<bool()> check_modules_creation;
// Empty steps make Update_Device use Compile_Bank and Save_Bank_Files.
Bank_Step_Fn compile_step;
Bank_Step_Fn save_step;
} // namespace

void Set_Bank_Steps(Bank_Step_Fn compile, Bank_Step_Fn save)
{
    // Both steps are replaced together, and passing empty functions brings back the built-in ones.
    compile_step = std::move(compile);
    save_step = std::move(save);
}

void Set_Create_EDS(std::function<void()> fn) { create_eds = std::move(fn); }
void Set_Check_Create_GSD(std::function<void()> fn) { check_create_gsd = std::move(fn); }
void Set_Check_Modules_Creation(std::function<bool()> fn) { check_modules_creation = std::move(fn); }

QString Main_Window_Caption(int model)
{
    // An unknown model gives an empty caption.
    const Model_Row* row = Find_Model(model);
    if (!row)
        return QString();
    // Quibbo's caption names the model without the "SW" prefix.
    const QString code = QLatin1String(model == MODEL_QUIBBO ? row->name : row->sw_code);
    // The result is Maker_Web_Name, " - Configurator ", the code, " - J1939 / " and the bus
    // caption, ending with a space.
    return Maker_Web_Name + QStringLiteral(" - Configurator ") + code + QStringLiteral(" - J1939 / ")
        + QLatin1String(row->caption_bus) + QLatin1Char(' ');
}

// ---------------------------------------------------------------------------------------------
// Link label

TLinkLabel::TLinkLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text keeps a host name or message from being read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    Set_Text_Colour(this, QColor(0x00, 0x00, 0xEE));
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // Tab focus only: a mouse click does not take the focus away from the buttons.
    setFocusPolicy(Qt::TabFocus);
    Mark_As_Link(this, [this] { emit clicked(); });
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The link opens only when the release is inside the label, so a press dragged off the label
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Keys other than the link keys keep QLabel's handling.
    if (!Is_Link_Key(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down opens the page once.
    if (!event->isAutoRepeat())
        emit clicked();
}

void TLinkLabel::paintEvent(QPaintEvent* event)
{
    // The focus mark is painted after the text, so it stands over it.
    QLabel::paintEvent(event);
    Paint_Link_Focus(this);
}

// ---------------------------------------------------------------------------------------------
// Main window

namespace {

// A step button: the arrow icon and the caption from the left edge, 8 px in.
class TStep_Button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Draws the bevel of the style, then the icon and the caption from the left, in place of
        // the style's centred contents.
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        p.drawControl(QStyle::CE_PushButtonBevel, opt);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        int left = 8;
        if (!opt.icon.isNull()) {
            const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
            const QPixmap pm = opt.icon.pixmap(opt.iconSize, devicePixelRatio(), mode);
            // The icon is centred on the contents area and nudged down by one pixel.
            p.drawPixmap(left, area.center().y() - opt.iconSize.height() / 2 + 1, pm);
            // With an icon 16 px wide, the text starts at 8 + 16 + 4 = 28.
            left += opt.iconSize.width() + 4;
        }
        // qMax keeps the width from going negative when the icon fills the area.
        const QRect text_rect(left, area.top(), qMax(0, area.right() - left), area.height());
        // TextShowMnemonic underlines an '&' shortcut in the caption.
        p.drawItemText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, opt.palette, isEnabled(), opt.text,
                       QPalette::ButtonText);
    }
};

// Initializers list the top before the left: {Btn_Receive_J1939, 200, 80} puts the button at x 80,
// y 200.
struct Placed_Button {
    QPushButton* button;
    int top;
    int left;
};

// steps is the number of step labels shown from 1, and create_bin_top is the y of Btn_CreateBin.
struct Model_Layout {
    int steps = 0;
    std::vector<Placed_Button> buttons;
    int create_bin_top = 0;
    int usb_top = -1; // -1: no "Update Device USB"
    int usb_left = 0;
};

} // namespace

// Step buttons start hidden and 170 by 36. Lay_Out shows the ones the model uses, and each click
// reaches Btn_Click with its button.
QPushButton* TFPlexareFirmWare::Make_Step_Button(const char* name, const QString& caption)
{
    auto* b = new TStep_Button(caption, this);
    b->setObjectName(QLatin1String(name));
    b->resize(170, 36);
    b->setIcon(Window_Icon(Window_Picture::Step_Arrow));
    b->setFocusPolicy(Qt::TabFocus);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
}

// Picture buttons stand at y 8, at the given x, and are shown for every model.
QPushButton* TFPlexareFirmWare::Make_Picture_Button(const char* name, int left, Window_Picture picture)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 8, 50, 50);
    b->setIcon(Window_Icon(picture));
    b->setIconSize(QSize(32, 32));
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    return b;
}

TFPlexareFirmWare::TFPlexareFirmWare(const QString& exe_folder, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FPlexareFirmWare"));
    // Fixed border and no title-bar buttons: the user leaves through the Close button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    Apply_Form_Style(this);

    // 1. The interface-text list starts empty.
    Lang_Texts.clear();

    // 2. Layout.
    Lay_Out();

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // The first check comes after Update_First_Interval. Timer_UpdateTimer switches to
    // Update_Later_Interval afterwards.
    Timer_Update->setInterval(Update_First_Interval);
    connect(Timer_Update, &QTimer::timeout, this, &TFPlexareFirmWare::Timer_UpdateTimer);

    // 3. Program folders; a folder that cannot be made is not reported.
    Exe_Folder = exe_folder.isEmpty() ? QCoreApplication::applicationDirPath() : exe_folder;
    // Trailing slashes are removed but a lone "/" is kept, so "/opt/app//" becomes "/opt/app".
    while (Exe_Folder.size() > 1 && Exe_Folder.endsWith(QLatin1Char('/')))
        Exe_Folder.chop(1);
    Master_Folder = Exe_Folder + QStringLiteral("/MASTER");
    Projects_Folder = Exe_Folder + QStringLiteral("/PROJECTS");
    Language_Folder = Exe_Folder + QStringLiteral("/LANGUAGE");
    // Each missing folder is made with a single-level mkdir, and its result is ignored.
    for (const QString& folder : {Master_Folder, Projects_Folder, Language_Folder}) {
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
    }

    // 4. Settings (defaults for a missing or unreadable file).
    Project_Name.clear();
    // Project_Name was cleared just before, so only a name read from the settings file remains.
    const Settings_Read_Result settings = Read_Settings(Settings_File_Path());
    // A missing file falls back to the defaults silently. Only an unreadable file is reported, and
    // only as a warning.
    if (settings.status == Settings_Read::Not_Readable)
        qWarning("Settings file %s is not readable (%s); the defaults are used.",
                 qPrintable(Settings_File_Path()), qPrintable(settings.error));

    // 5. The version check runs only with both options on.
    Set_Timer_Update(Internet_Enabled && Update_Check_Enabled);

    // 6. Captions of the model.
    const int mi = Model_Index(Device_Model);
    Window_Caption = Main_Window_Caption(Device_Model);
    // An unknown model leaves the code and description empty.
    SW_Code_Text = mi < 0 ? QString() : SW_Codes[mi];
    SW_Desc_Text = mi < 0 ? QString() : SW_Descriptions[mi];
    setWindowTitle(Window_Caption);
    L_SW_Code->setText(SW_Code_Text);
    Fit_Label(L_SW_Code);
    L_SW_Desc->setText(SW_Desc_Text);
    Fit_Label(L_SW_Desc);

    // 7. Interface texts: English overlaid by the chosen language.
    Load_Language();

    // 8. The remembered project, when its folder still exists. The name stays remembered
    //    either way, so the settings file keeps it.
    Project_Folder = Remembered_Project_Folder(Projects_Folder, Project_Name);

    // 9.
    Set_Lang();
    // Set_Files follows the restoring of Project_Folder, so the file paths are those of the
    // remembered project.
    Set_Files();

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred using the size fixed by Lay_Out.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TFPlexareFirmWare::~TFPlexareFirmWare() = default;

void TFPlexareFirmWare::Lay_Out()
{
    const Title_Area title = Add_Title_Area(this, 16, 8, 42);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    L_Begin = Make_Label(this, QStringLiteral("L_Begin"), 16, 84, QStringLiteral("Begin"));
    L_Begin->setFont(Plexar_Font(8, true));

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setGeometry(80, 70, 600, 36);
    L_Name_Conf = Make_Label(this, QStringLiteral("L_Name_Conf"), 87, 75);
    L_Name_Conf->setFont(Plexar_Font(8, true));
    L_Name_Conf_L2 = Make_Label(this, QStringLiteral("L_Name_Conf_L2"), 87, 88);

    // L_Step is indexed 1 to 8. Step n stands at y 128 + 44 (n - 1), so step 1 is at 128 and step
    // 8 at 436.
    for (int n = 1; n <= 8; ++n) {
        L_Step[n] = Make_Label(this, QStringLiteral("L_Step_%1").arg(n), 16, 128 + 44 * (n - 1),
                               QStringLiteral("Step %1").arg(n));
        L_Step[n]->setFont(Plexar_Font(8, true));
        L_Step[n]->hide();
    }

    L_Korvel = new TLinkLabel(this);
    L_Korvel->setObjectName(QStringLiteral("L_Korvel"));
    L_Korvel->setText(Web_Host);
    L_Korvel->adjustSize();
    L_Korvel->hide();
    connect(L_Korvel, &TLinkLabel::clicked, this, [] { Open_Web_Link(Maker_Page_Link()); });

    Btn_Info = Make_Picture_Button("Btn_Info", 516, Window_Picture::Information);
    Btn_Opz = Make_Picture_Button("Btn_Opz", 574, Window_Picture::Options);
    Btn_Close = Make_Picture_Button("Btn_Close", 632, Window_Picture::Close);

    // Every step button is made, and all stay hidden unless this model's layout shows them.
    Btn_New = Make_Step_Button("Btn_New", QStringLiteral("New Configuration"));
    Btn_Open = Make_Step_Button("Btn_Open", QStringLiteral("Open Configuration"));
    Btn_Prm_Gen = Make_Step_Button("Btn_Prm_Gen", QStringLiteral("Set Communication"));
    Btn_Receive_J1939 = Make_Step_Button("Btn_Receive_J1939", QStringLiteral("Receive J1939"));
    Btn_Transmit_J1939 = Make_Step_Button("Btn_Transmit_J1939", QStringLiteral("Transmit J1939"));
    Btn_Define_Receive_J1939 = Make_Step_Button("Btn_Define_Receive_J1939", QStringLiteral("Define J1939"));
    Btn_Define_Transmit_J1939 = Make_Step_Button("Btn_Define_Transmit_J1939", QStringLiteral("Define J1939"));
    Btn_CreateBin = Make_Step_Button("Btn_CreateBin", QStringLiteral("Update Device"));
    Btn_Modbus_Write_Request = Make_Step_Button("Btn_Modbus_Write_Request", QStringLiteral("Modbus Write"));
    Btn_Modbus_Read_Request = Make_Step_Button("Btn_Modbus_Read_Request", QStringLiteral("Modbus Read"));
    Btn_Define_Receive_SDO = Make_Step_Button("Btn_Define_Receive_SDO", QStringLiteral("Define SDO"));
    Btn_Define_Transmit_SDO = Make_Step_Button("Btn_Define_Transmit_SDO", QStringLiteral("Define SDO"));
    Btn_Define_Receive_TPDO = Make_Step_Button("Btn_Define_Receive_TPDO", QStringLiteral("Define TPDO"));
    Btn_Define_Transmit_RPDO = Make_Step_Button("Btn_Define_Transmit_RPDO", QStringLiteral("Define RPDO"));
    Btn_Set_SDO_Client = Make_Step_Button("Btn_Set_SDO_Client", QStringLiteral("Set SDO Client"));
    Btn_Set_NodeGuard = Make_Step_Button("Btn_Set_NodeGuard", QStringLiteral("Set NodeGuarding"));
    Btn_CANopen_EDSFile = Make_Step_Button("Btn_CANopen_EDSFile", QStringLiteral("EDS File"));
    Btn_Receive_CAN = Make_Step_Button("Btn_Receive_CAN", QStringLiteral("Receive CAN "));
    Btn_Transmit_CAN = Make_Step_Button("Btn_Transmit_CAN", QStringLiteral("Transmit CAN "));
    Btn_CreateBin_USB = Make_Step_Button("Btn_CreateBin_USB", QStringLiteral("Update Device USB"));
    Btn_GSD_File = Make_Step_Button("Btn_GSD_File", QStringLiteral("GSD File"));
    Btn_Modbus_Read_DM1 = Make_Step_Button("Btn_Modbus_Read_DM1", QStringLiteral("Modbus Read DM1"));
    Btn_Define_Alarms_DM1 = Make_Step_Button("Btn_Define_Alarms_DM1", QStringLiteral("Define Alarms DM1"));

    Btn_New->move(80, 112);
    Btn_Open->move(258, 112);
    Btn_Prm_Gen->move(80, 156);
    // These four are shown for every model. Btn_CreateBin is moved to its row below, once the
    // model's layout is known.
    for (QPushButton* b : {Btn_New, Btn_Open, Btn_Prm_Gen, Btn_CreateBin})
        b->show();

    // The model's steps and buttons.
    Model_Layout m;
    // Any model not listed takes the Quibbo layout: 3 steps and Update Device at y 200.
    switch (Device_Model) {
    case MODEL_PELMO:
    case MODEL_BRELIX:
    case MODEL_LUNTAR:
        m.steps = 5;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Define_Receive_J1939, 200, 258},
                     {Btn_Transmit_J1939, 244, 80}, {Btn_Define_Transmit_J1939, 244, 258}};
        m.create_bin_top = 288;
        if (Device_Model == MODEL_PELMO) {
            m.usb_top = 288;
            m.usb_left = 258;
        }
        break;
    case MODEL_DASKEL:
        m.steps = 6;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Modbus_Write_Request, 200, 258},
                     {Btn_Transmit_J1939, 244, 80}, {Btn_Modbus_Read_Request, 244, 258},
                     {Btn_Define_Alarms_DM1, 288, 80}, {Btn_Modbus_Read_DM1, 288, 258}};
        m.create_bin_top = 332;
        break;
    case MODEL_MIRKEL:
    case MODEL_HESKAR:
        m.steps = 4;
        m.buttons = {{Btn_Receive_J1939, 200, 80}};
        m.create_bin_top = 244;
        break;
    case MODEL_VENDRA:
        m.steps = 8;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Define_Receive_SDO, 200, 258},
                     {Btn_Define_Receive_TPDO, 200, 436}, {Btn_Transmit_J1939, 244, 80},
                     {Btn_Define_Transmit_SDO, 244, 258}, {Btn_Define_Transmit_RPDO, 244, 436},
                     {Btn_Set_SDO_Client, 288, 80}, {Btn_Set_NodeGuard, 332, 80},
                     {Btn_CANopen_EDSFile, 376, 80}};
        // For example, Vendra puts Update Device at 420, which places the grey line at 471, the
        // update link at 483 and sets the window height to 572.
        m.create_bin_top = 420;
        m.usb_top = 420;
        m.usb_left = 258;
        break;
    case MODEL_KALVO:
        m.steps = 5;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Modbus_Write_Request, 200, 258},
                     {Btn_Transmit_J1939, 244, 80}, {Btn_Modbus_Read_Request, 244, 258}};
        m.create_bin_top = 288;
        m.usb_top = 288;
        m.usb_left = 258;
        break;
    case MODEL_GARVO:
    case MODEL_COBRIN:
        m.steps = 7;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Transmit_J1939, 244, 80},
                     {Btn_Receive_CAN, 288, 80}, {Btn_Transmit_CAN, 332, 80}};
        m.create_bin_top = 376;
        if (Device_Model == MODEL_GARVO) {
            m.usb_top = 376;
            m.usb_left = 258;
        }
        break;
    case MODEL_SULVO:
        m.steps = 6;
        m.buttons = {{Btn_Receive_J1939, 200, 80}, {Btn_Transmit_J1939, 244, 80}, {Btn_GSD_File, 288, 80}};
        m.create_bin_top = 332;
        break;
    case MODEL_QUIBBO:
    default:
        m.steps = 3;
        m.create_bin_top = 200;
        break;
    }
    // Placed at x = left and y = top, as listed in the model's entry.
    for (const Placed_Button& p : m.buttons) {
        p.button->move(p.left, p.top);
        p.button->show();
    }
    Btn_CreateBin->move(80, m.create_bin_top);
    if (m.usb_top >= 0) {
        Btn_CreateBin_USB->move(m.usb_left, m.usb_top);
        Btn_CreateBin_USB->show();
    }
    // The host link is placed on the row of the last step shown.
    for (int n = 1; n <= m.steps; ++n)
        L_Step[n]->show();
    // A host name too long for the space right of left 565 moves left so that it stays whole.
    L_Korvel->move(std::min(565, 684 - L_Korvel->width()), L_Step[m.steps]->y());
    L_Korvel->show();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::NoFrame);
    Shape1->setAutoFillBackground(true);
    QPalette pal = Shape1->palette();
    pal.setColor(QPalette::Window, QColor(160, 160, 160));
    Shape1->setPalette(pal);
    // The 1 px grey line lies 51 px below the top of Update Device, which is 36 px tall.
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);

    LL_Update = new TLinkLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(16, Shape1->y() + 12);
    LL_Update->hide();
    // LL_Update opens whatever Url the version check last stored.
    connect(LL_Update, &TLinkLabel::clicked, this, [this] { Open_Web_Link(LL_Update->Url); });

    // The height follows the model: it is the y of Update Device plus 152.
    setFixedSize(694, Btn_CreateBin->y() + 152);
    // Order_Tab has to come after the buttons are shown, because it leaves out hidden ones.
    Order_Tab();
}

void TFPlexareFirmWare::Order_Tab()
{
    QList<QWidget*> controls;
    // Only the window's own buttons are taken, and the ones this model leaves hidden are skipped.
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->isHidden())
            controls.append(b);
    }
    // Both link labels are added even while hidden; LL_Update stays hidden until an update is
    // found.
    controls << L_Korvel << LL_Update;
    Order_Tab_By_Place(controls);
}

void TFPlexareFirmWare::Set_Project_Labels()
{
    // The project counts as open when Project_Folder is set. The second line then shows
    // Project_Name.
    if (!Project_Folder.isEmpty()) {
        L_Name_Conf->setText(LT(T_Opened_Configuration_Of_The_Converter));
        L_Name_Conf_L2->setText(Project_Name);
    } else {
        L_Name_Conf->setText(LT(T_None_Configuration_Opened));
        L_Name_Conf_L2->setText(LT(T_Use_Step1_To_Open_Or_Create_New_Configuration));
    }
    Fit_Label(L_Name_Conf);
    Fit_Label(L_Name_Conf_L2);
}

// Captions of the main window: the step titles and the step buttons.
const Caption Main_Captions[] = {
    {"L_Begin", T_Begin},
    {"L_Step_1", T_Step_1},
    {"L_Step_2", T_Step_2},
    {"L_Step_3", T_Step_3},
    {"L_Step_4", T_Step_4},
    {"L_Step_5", T_Step_5},
    {"L_Step_6", T_Step_6},
    {"L_Step_7", T_Step_7},
    {"L_Step_8", T_Step_8},
    {"Btn_New", T_New_Configuration},
    {"Btn_Open", T_Open_Configuration_12},
    {"Btn_Prm_Gen", T_Set_Communication_13},
    {"Btn_Receive_J1939", T_Receive_J1939_14},
    {"Btn_Transmit_J1939", T_Transmit_J1939_15},
    {"Btn_Define_Receive_J1939", T_Define_J1939_16},
    {"Btn_Define_Transmit_J1939", T_Define_J1939_17},
    {"Btn_CreateBin", T_Update_Device},
    {"Btn_Modbus_Write_Request", T_Modbus_Write_334},
    {"Btn_Modbus_Read_Request", T_Modbus_Read_335},
    {"Btn_Define_Receive_SDO", T_Define_SDO_337},
    {"Btn_Define_Transmit_SDO", T_Define_SDO_338},
    {"Btn_Define_Receive_TPDO", T_Define_TPDO},
    {"Btn_Define_Transmit_RPDO", T_Define_RPDO},
    {"Btn_Set_SDO_Client", T_Set_SDO_Client},
    {"Btn_Set_NodeGuard", T_Set_NodeGuarding},
    {"Btn_CANopen_EDSFile", T_EDS_File},
    {"Btn_Receive_CAN", T_Receive_CAN},
    {"Btn_Transmit_CAN", T_Transmit_CAN},
    {"Btn_CreateBin_USB", T_Update_Device_USB},
};

void TFPlexareFirmWare::Set_Lang()
{
    Set_Captions(this, Main_Captions);
    // The picture buttons are named by their hints, also to a screen reader.
    const std::pair<QPushButton*, Text_Id> hints[] = {
        {Btn_Info, T_Information}, {Btn_Opz, T_Options}, {Btn_Close, T_Close_Configurator}};
    for (const auto& [button, text] : hints) {
        button->setToolTip(LT(text));
        button->setAccessibleName(LT(text));
    }
    // The two buttons of one caption are told apart by their hints, also to a screen reader.
    const std::pair<QPushButton*, Text_Id> described[] = {
        {Btn_Define_Receive_J1939, T_Define_Modbus_Registers_For_Receive_J1939_Frames},
        {Btn_Define_Transmit_J1939, T_Define_Modbus_Registers_For_Transmit_J1939_Frames},
        {Btn_Define_Receive_SDO, T_Define_Read_Server_SDOs_For_Receive_J1939_Frames},
        {Btn_Define_Transmit_SDO, T_Define_Write_Server_SDOs_For_Transmit_J1939_Frames}};
    for (const auto& [button, text] : described) {
        button->setToolTip(LT(text));
        button->setAccessibleDescription(LT(text));
    }
    // Btn_GSD_File, Btn_Modbus_Read_DM1 and Btn_Define_Alarms_DM1 keep their English captions.
    Set_Project_Labels();
    // The window is fitted again because the new texts may change the label widths.
    Fit_Window(this);
}

// Forwards to the global Set_Files, which sets the paths from the open project.
void TFPlexareFirmWare::Set_Files() { ::Set_Files(); }

bool TFPlexareFirmWare::Save_Setting()
{
    // Returns false after an error box names the settings file and the system's reason.
    const Op_Result written = Write_Settings(Settings_File_Path());
    if (written)
        return true;
    Error_Box(this, Write_Failed_Message(QFileInfo(Settings_File_Path()).fileName(), written.error));
    return false;
}

void TFPlexareFirmWare::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events that come from the window system are skipped, so only shows started by the
    // program run the checks below.
    if (event->spontaneous())
        return;
    // The DM1 buttons follow the parameter file each time the window is shown.
    if (Device_Model == MODEL_DASKEL)
        Check_DM1_Enable();
    // The steps stand where the model and the project put them.
    Fit_Window(this);
    // The style draws the focused button's frame once the focus has moved by the keyboard; the
    // window is used from the keyboard from its show on.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TFPlexareFirmWare::keyPressEvent(QKeyEvent* event)
{
    // A key that presses the focused button is consumed here. Any other key goes to QWidget.
    if (Press_Focused_Button(this, event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFPlexareFirmWare::closeEvent(QCloseEvent* event)
{
    // Also when the window manager closes the window: the settings are written, then the
    // window closes whatever the outcome.
    Save_Setting();
    // The timer is stopped, so no version check runs while the window closes.
    Timer_Update->stop();
    event->accept();
}

void TFPlexareFirmWare::Set_Timer_Update(bool enabled)
{
    Enable_Update_Timer(Timer_Update, enabled);
}

void TFPlexareFirmWare::Timer_UpdateTimer()
{
    // Stopped during the check and restarted after it, so the following checks come
    // Update_Later_Interval apart.
    Timer_Update->stop();
    if (Check_Version()) {
        LL_Update->Url = Download_Link(true);
        LL_Update->setText(LT(T_New_Version_Available_Click_Here_For_More_Details_23));
        LL_Update->adjustSize();
        LL_Update->show();
    } else {
        // No newer version hides a link that an earlier check showed.
        LL_Update->hide();
    }
    Timer_Update->setInterval(Update_Later_Interval);
    Timer_Update->start();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TFPlexareFirmWare::Create_New_Project()
{
    // Only an accepted dialog changes the project labels.
    if (Show_Dialog(Dialog_Id::FNew_Project) == QDialog::Accepted) {
        // The dialog has set the project state and the file paths.
        L_Name_Conf->setText(LT(T_Opened_Configuration_Of_The_Converter));
        L_Name_Conf_L2->setText(Project_Name);
        Fit_Label(L_Name_Conf);
        Fit_Label(L_Name_Conf_L2);
    }
}

void TFPlexareFirmWare::Open_Project()
{
    if (Show_Dialog(Dialog_Id::FOpenConf) != QDialog::Accepted)
        return;
    // If the dialog is not a TFOpenConf the name is empty, and no project is open afterwards.
    auto* open = qobject_cast<TFOpenConf*>(Dialog(Dialog_Id::FOpenConf));
    Project_Name = open ? open->Name_Conf : QString();
    // An empty name clears Project_Folder, and the labels then show that no configuration is open.
    Project_Folder = Project_Name.isEmpty() ? QString() : Projects_Folder + QLatin1Char('/') + Project_Name;
    Set_Project_Labels();
    Set_Files();
}

void TFPlexareFirmWare::Show_ParGen_Form()
{
    // Parameters changed in the dialog may turn DM1 on or off, so the DM1 buttons are checked
    // again.
    Show_Dialog(Dialog_Id::FParGen);
    if (Device_Model == MODEL_DASKEL)
        Check_DM1_Enable();
}

void TFPlexareFirmWare::Check_DM1_Enable()
{
    if (Device_Model != MODEL_DASKEL)
        return;
    bool on = false;
    if (!Project_Folder.isEmpty()) {
        bool found = false;
        // DM1 is on only when the parameter file holds exactly "1" for J1939_Send_DM1. With no
        // project open it stays off.
        const QString text = ParGen_Texts::Read(Project_Path(Project_File::ParGen)).Text(ParGen_Name::J1939_Send_DM1, &found);
        on = found && text == QLatin1String("1");
    }
    Btn_Modbus_Read_DM1->setEnabled(on);
    Btn_Define_Alarms_DM1->setEnabled(on);
}

// Returns 0 for a model without hardware variants, for a missing parameter file, and for a device
// type that is missing or not a number.
int TFPlexareFirmWare::Select_Type_Luntar()
{
    if (!Has_Hardware_Variants(Device_Model))
        return 0;
    if (!QFileInfo(Project_Path(Project_File::ParGen)).isFile())
        return 0;
    bool found = false;
    const QString text = ParGen_Texts::Read(Project_Path(Project_File::ParGen)).Text(ParGen_Name::Device_Type, &found);
    return found ? Str_To_Int_Def(text, 0) : 0;
}

void TFPlexareFirmWare::Update_Device(int Type_Board)
{
    // 1. Sulvo's PROFIBUS modules must fit the device.
    if (Device_Model == MODEL_SULVO && check_modules_creation && !check_modules_creation())
        return;
    // 2. Compile and write the bank files; an error ends the road.
    Op_Result step = compile_step ? compile_step() : Compile_Bank();
    if (step)
        step = save_step ? save_step() : Save_Bank_Files();
    if (!step) {
        Error_Box(this, step.error);
        return;
    }
    // 3. The model's update dialog; its result is not used.
    switch (Device_Model) {
    case MODEL_PELMO:
    case MODEL_VENDRA:
    case MODEL_KALVO:
    case MODEL_GARVO:
    case MODEL_SULVO:
    case MODEL_QUIBBO:
        // Type_Board is 1 for the USB button and 0 for Update Device.
        if (Type_Board == 1)
            Show_Dialog(Dialog_Id::FBoot, 2);
        else
            Show_Dialog(Dialog_Id::FBootCAN);
        break;
    case MODEL_LUNTAR:
    case MODEL_HESKAR:
        // Luntar and Heskar choose the TCP dialog for the newer variant and the serial dialog
        // otherwise.
        Show_Dialog(Is_Newer_Variant(Device_Model, Select_Type_Luntar()) ? Dialog_Id::FBootTCP : Dialog_Id::FBootSer);
        break;
    case MODEL_COBRIN:
        Show_Dialog(Dialog_Id::FBoot, 1);
        break;
    case MODEL_BRELIX:
    case MODEL_DASKEL:
    case MODEL_MIRKEL:
        Show_Dialog(Dialog_Id::FBootTCP);
        break;
    default:
        break;
    }
}

void TFPlexareFirmWare::Btn_Click(QObject* Sender)
{
    if (Sender == Btn_New) {
        Create_New_Project();
        return;
    }
    if (Sender == Btn_Open) {
        Open_Project();
        return;
    }
    if (Sender == Btn_Close) {
        close();
        return;
    }
    if (Sender == Btn_Info) {
        Show_Dialog(Dialog_Id::FAbout);
        return;
    }
    if (Sender == Btn_Opz) {
        if (Show_Dialog(Dialog_Id::FSoftOptions) == QDialog::Accepted) {
            Save_Setting();
            Set_Timer_Update(Internet_Enabled && Update_Check_Enabled);
        }
        return;
    }
    // Every button below needs an open project.
    if (Project_Folder.isEmpty()) {
        Error_Box(this, LT(T_Project_Not_Valid));
        return;
    }

    const int m = Device_Model;
    // The dialog's result is not used by any of these commands.
    auto show = [](Dialog_Id id) { Show_Dialog(id); };

    if (Sender == Btn_Prm_Gen) {
        Show_ParGen_Form();
    } else if (Sender == Btn_Receive_J1939) {
        // The first matching branch wins. Daskel and Kalvo are tested before the variant models,
        // and a model with no branch does nothing.
        if (m == MODEL_DASKEL || m == MODEL_KALVO)
            show(Dialog_Id::FReceive_J1939_Daskel);
        else if (Has_Hardware_Variants(m))
            show(Is_Newer_Variant(m, Select_Type_Luntar()) ? Dialog_Id::FReceive_J1939_Frame_Vendra : Dialog_Id::FReceiveJ1939);
        else if (m == MODEL_PELMO)
            show(Dialog_Id::FReceiveJ1939);
        else if (m == MODEL_BRELIX || m == MODEL_MIRKEL || m == MODEL_VENDRA || m == MODEL_GARVO
                 || m == MODEL_SULVO || m == MODEL_COBRIN)
            show(Dialog_Id::FReceive_J1939_Frame_Vendra);
    } else if (Sender == Btn_Transmit_J1939) {
        if (m == MODEL_DASKEL || m == MODEL_KALVO)
            show(Dialog_Id::FTransmit_J1939_Daskel);
        else if (m == MODEL_LUNTAR)
            show(Is_Newer_Variant(m, Select_Type_Luntar()) ? Dialog_Id::FTransmit_J1939_Frame_Vendra
                                           : Dialog_Id::FTransmit_J1939_Frame_Atmel_Luntar);
        else if (m == MODEL_PELMO)
            show(Dialog_Id::FTransmitJ1939);
        else if (m == MODEL_BRELIX || m == MODEL_VENDRA || m == MODEL_GARVO || m == MODEL_SULVO
                 || m == MODEL_COBRIN)
            show(Dialog_Id::FTransmit_J1939_Frame_Vendra);
    } else if (Sender == Btn_Define_Receive_J1939) {
        show(Dialog_Id::FDefineRecJ1939);
    } else if (Sender == Btn_Define_Transmit_J1939) {
        show(Dialog_Id::FDefineTransJ1939);
    } else if (Sender == Btn_Modbus_Write_Request) {
        if (m == MODEL_DASKEL)
            show(Dialog_Id::FModbusWriteRequest);
        else if (m == MODEL_KALVO)
            show(Dialog_Id::FModbusWriteReq_Kalvo);
    } else if (Sender == Btn_Modbus_Read_Request) {
        if (m == MODEL_DASKEL)
            show(Dialog_Id::FModbusReadRequest);
        else if (m == MODEL_KALVO)
            show(Dialog_Id::FModbusReadReq_Kalvo);
    } else if (Sender == Btn_Modbus_Read_DM1) {
        show(Dialog_Id::FModbusReadRequest_DM1_J1939);
    } else if (Sender == Btn_Define_Alarms_DM1) {
        show(Dialog_Id::FDefineDM1_J1939);
    } else if (Sender == Btn_Define_Receive_SDO) {
        show(Dialog_Id::FDefine_Server_SDO_Read);
    } else if (Sender == Btn_Define_Transmit_SDO) {
        show(Dialog_Id::FDefine_Server_SDO_Write);
    } else if (Sender == Btn_Define_Receive_TPDO) {
        show(Dialog_Id::FDefine_TPDO);
    } else if (Sender == Btn_Define_Transmit_RPDO) {
        show(Dialog_Id::FDefine_RPDO);
    } else if (Sender == Btn_Set_SDO_Client) {
        show(Dialog_Id::FDefine_Client_SDO);
    } else if (Sender == Btn_Set_NodeGuard) {
        show(Dialog_Id::FDefine_NodeGuard);
    } else if (Sender == Btn_CANopen_EDSFile) {
        // EDS and GSD files are made through hooks, and an unset hook leaves the button without
        // effect.
        if (create_eds)
            create_eds();
    } else if (Sender == Btn_Receive_CAN) {
        show(Dialog_Id::FReceive_CAN_Frames);
    } else if (Sender == Btn_Transmit_CAN) {
        show(Dialog_Id::FTransmit_CAN_Frames);
    } else if (Sender == Btn_GSD_File) {
        if (check_create_gsd)
            check_create_gsd();
    } else if (Sender == Btn_CreateBin_USB) {
        // The USB button passes board type 1, and the FBoot dialog is chosen with mode 2 for the
        // models that have it.
        Update_Device(1);
    } else if (Sender == Btn_CreateBin) {
        Update_Device(0);
    }
}
