/*
 * Builds the options dialog's controls on first use and moves settings between the shared state
 * and those controls. FormShow copies Language_Name, Internet_Enabled and Update_Check_Enabled
 * into the dialog, then lists the language folder into SL_Languages. Update_Lang_Page shows that
 * list six to a page at Show_Page. A click or key on a slot reaches LangClick, which loads the
 * chosen language's texts at once but leaves Language_Name as stored. Only Btn_OKClick writes the
 * choices back and switches the update timer, and each method that touches controls calls
 * Ensure_Built first.
 */
#include "shell/USoftOptions.h"

#include "state/UComon.h"
#include "state/ULanguage.h"
#include "shell/version_check.h"
#include "forms/accessible_names.h"
#include "forms/dialog_registry.h"
#include "forms/key_link.h"
#include "forms/message_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

QStringList List_Language_Files(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // An empty folder text is refused before listing, since a QDir on an empty path names the
    // current directory.
    if (folder.isEmpty() || !dir.exists())
        return names;
    // Hidden files count like any other; special files, folders and read-only files do not.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        // The suffix test is case-sensitive, so "French.LNG" is skipped while "French.lng" is
        // kept.
        if (!fi.isFile() || !fi.fileName().endsWith(QLatin1String(".lng"), Qt::CaseSensitive))
            continue;
        // Only the owner's write permission bit decides; without it the file is left out.
        if (!(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        names.append(fi.fileName());
    }
    // "b.lng", "A.lng" become "A.lng", "b.lng"; names equal but for case keep the order the
    // unsorted directory listing gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString Flag_Picture_Path(const QString& folder, const QString& language_name)
{
    const QString own = folder + QLatin1Char('/') + language_name + QStringLiteral(".bmp");
    if (QFileInfo(own).isFile())
        return own;
    const QString standard = folder + QStringLiteral("/DefaultFlag.bmp");
    if (QFileInfo(standard).isFile())
        return standard;
    return QString();
}

namespace {
// Left edges of the six slots' pictures and names, and the tops of a row's picture and name.
constexpr int Picture_Left[6] = {24, 26, 24, 254, 254, 254};
constexpr int Name_Left[6] = {80, 80, 80, 310, 310, 310};
// Slot k uses row k % 3, so slots 1–3 form the left column and 4–6 the right: k = 4 (slot 5) puts
// its picture at (254, 94) and its name at (310, 110), 16 below the picture's top.
constexpr int Picture_Top[3] = {40, 94, 148};
constexpr int Name_Top[3] = {56, 110, 164};
} // namespace

TFSoftOptions::TFSoftOptions(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    Set_Client_Size(509, 373);
    Set_Lang(); // the title; the build applies the other texts
}

void TFSoftOptions::Build_Controls()
{
    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 68, 493, 262);
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    // Set_Lang names the tabs by index, so the language page must stay at 0 and the connection
    // page at 1.
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());

    // Language page.
    L_Sel_Lang = Make_Label(TS_Language, QStringLiteral("L_Sel_Lang"), 24, 12);
    L_Sel_Lang->setFixedWidth(440);
    for (int k = 0; k < 6; ++k) {
        const int row = k % 3;
        I_L[k] = new QLabel(TS_Language);
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(Picture_Left[k], Picture_Top[row], 48, 48);
        I_L[k]->setScaledContents(true);
        // Both the picture and the name of a slot are watched, so eventFilter can map a left click
        // on either back to slot k + 1.
        I_L[k]->installEventFilter(this);
        L_L[k] = Make_Label(TS_Language, QStringLiteral("L_L%1").arg(k + 1), Name_Left[k], Name_Top[row]);
        L_L[k]->setFixedWidth(150);
        L_L[k]->installEventFilter(this);
        // A language is chosen from the keyboard on its name as by a click.
        Make_Key_Link(L_L[k], [this, k] { LangClick(k + 1); });
    }
    Btn_Prev = new QPushButton(TS_Language);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setGeometry(24, 200, 90, 25);
    Btn_Next = new QPushButton(TS_Language);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setGeometry(374, 200, 90, 25);
    L_Page_Lang = Make_Label(TS_Language, QStringLiteral("L_Page_Lang"), 124, 205);
    L_Page_Lang->setFixedWidth(240);
    L_Page_Lang->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Connection page.
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->setGeometry(24, 24, 440, 20);
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->setGeometry(24, 56, 440, 20);
    Btn_Check_Update = new QPushButton(TS_Con_Options);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setGeometry(24, 96, 200, 28);
    LL_Check_Update = Make_Label(TS_Con_Options, QStringLiteral("LL_Check_Update"), 24, 140);
    LL_Check_Update->setFixedWidth(440);
    // The label opens no link itself; activation goes to LL_Check_UpdateLinkClick, which opens
    // only LL_Check_Update_Link.
    LL_Check_Update->setOpenExternalLinks(false);
    Mark_As_Link(LL_Check_Update, [this] { LL_Check_UpdateLinkClick(); });
    LL_Check_Update->hide();
    Make_Key_Link(LL_Check_Update, [this] { LL_Check_UpdateLinkClick(); });
    Tab_Focus_Link(LL_Check_Update, false);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(318, 338, 85, 28);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(414, 338, 85, 28);

    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });
    connect(CB_En_Con, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(CB_Update, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, [this] { LL_Check_UpdateLinkClick(); });
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    // Cancel goes to reject; no field of the shared state is written on this path.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

// Captions of the options dialog (buttons and check boxes keep their sizes).
const Caption Soft_Options_Captions[] = {
    {"Btn_Prev", T_Previous},
    {"Btn_Next", T_Next_197},
    {"CB_En_Con", T_Enable_Internet_Connection},
    {"CB_Update", T_Check_Software_Update_At_Start_Of_Program},
    {"Btn_Check_Update", T_Check_Available_Update},
    {"Btn_OK", T_OK_201},
    {"Btn_Cancel", T_Cancel_202},
};

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(LT(T_Software_Options_189));
    if (!Is_Built())
        return;
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Software_Options_190));
        L_SW_Desc->adjustSize();
    }
    PC_Options->setTabText(0, LT(T_Language));
    PC_Options->setTabText(1, LT(T_Connection_Options));
    L_Sel_Lang->setText(LT(T_Selected_Language));
    L_Page_Lang->setText(LT(T_Page) + QStringLiteral("1") + LT(T_Slash) + QStringLiteral("1"));
    // The keys of Soft_Options_Captions are the object names given in Build_Controls.
    Set_Captions(this, Soft_Options_Captions);
}

void TFSoftOptions::FormShow()
{
    Ensure_Built();
    // The title shows this dialog's own description, not the model's.
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Software_Options_190));
        L_SW_Desc->adjustSize();
    }
    // Language_In_Use must be set before Create_Lang_List, whose page shows it as the selected
    // language.
    Language_In_Use = Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    // The result of an earlier check is hidden and its link dropped at each show.
    LL_Check_Update->hide();
    LL_Check_Update_Link.clear();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(Internet_Enabled);
    CB_Update->setChecked(Update_Check_Enabled);
    // setChecked emits toggled only on a change, so this call sets the enables when the stored
    // values equal the boxes' current state.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    Ensure_Built();
    SL_Languages = List_Language_Files(Language_Folder);
    Show_Page = 1;
    Update_Lang_Page(1);
}

// Rounds up: 0 files give 0 pages, 6 give 1, 7 give 2.
int TFSoftOptions::Page_Count() const { return (static_cast<int>(SL_Languages.size()) + 5) / 6; }

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    Ensure_Built();
    const int pages = Page_Count();
    L_Sel_Lang->setText(LT(T_Selected_Language) + Language_In_Use);
    L_Page_Lang->setText(LT(T_Page) + QString::number(Num_Page) + LT(T_Slash) + QString::number(pages));
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);

    const int first = 6 * (Num_Page - 1);
    // For 8 files on page 2, first is 6 and shown is 2, so slots 3 to 6 are hidden; clamp keeps
    // shown within 0..6 for any page.
    const int shown = std::clamp(static_cast<int>(SL_Languages.size()) - first, 0, 6);
    for (int k = 0; k < 6; ++k) {
        if (k >= shown) {
            I_L[k]->hide();
            L_L[k]->hide();
            // A slot without a language is no stop of the Tab chain.
            Tab_Focus_Link(L_L[k], false);
            continue;
        }
        // chopped(4) removes ".lng", so "French.lng" shows as "French" and its own flag is
        // "French.bmp".
        const QString name = SL_Languages.at(first + k).chopped(4);
        L_L[k]->setText(name);
        L_L[k]->show();
        Tab_Focus_Link(L_L[k], true);
        // The language's own flag, else the default flag; a picture that cannot be read counts
        // as missing.
        QPixmap flag;
        const QString own = Language_Folder + QLatin1Char('/') + name + QStringLiteral(".bmp");
        const QString standard = Language_Folder + QStringLiteral("/DefaultFlag.bmp");
        if (!(QFileInfo(own).isFile() && flag.load(own)))
            if (!(QFileInfo(standard).isFile() && flag.load(standard)))
                flag = QPixmap();
        I_L[k]->setPixmap(flag);
        I_L[k]->setVisible(!flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick(bool next)
{
    Ensure_Built();
    // Page moves stop at 1 and at Page_Count; on page 2 of 2, Next leaves Show_Page at 2 and only
    // redraws.
    if (next) {
        if (Page_Count() >= Show_Page + 1)
            ++Show_Page;
    } else if (Show_Page - 1 > 0) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot)
{
    Ensure_Built();
    // Page 2, slot 3 gives index 6 + 3 - 1 = 8; a slot outside 1..6 or past the list's end is
    // ignored.
    const int index = 6 * (Show_Page - 1) + slot - 1;
    if (slot < 1 || slot > 6 || index < 0 || index >= SL_Languages.size())
        return;
    const QString name = SL_Languages.at(index).chopped(4);
    if (!Question_Box(this, LT(T_Do_You_Want_To_Change_The_Language_From) + Language_In_Use + LT(T_To) + name + LT(T_Question_Mark_207)))
        return;
    Language_In_Use = name;
    // The file is loaded under the new name; the stored language changes only with OK.
    const QString stored = Language_Name;
    // Load_Language reads Language_Name, so the new name is swapped in just for this call and put
    // back right after it.
    Language_Name = name;
    Load_Language();
    Language_Name = stored;
    // Change_Language reapplies the loaded texts; the page is then redrawn on the same Show_Page
    // so its labels take them too.
    Change_Language();
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts, and it is consumed; other buttons and events go to the
    // base filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < 6; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    return TPlexarDialog::eventFilter(watched, event);
}

void TFSoftOptions::Update_CheckBox()
{
    Ensure_Built();
    // With the internet option off the update option is disabled, and the button needs that option
    // both enabled and checked: internet off with update checked leaves the button disabled.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    Ensure_Built();
    // A newer version shows a clickable, focusable link to Download_Link(false); otherwise plain
    // text with the link cleared, so a later link click does nothing.
    if (Check_Version()) {
        LL_Check_Update_Link = Download_Link(false);
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        LL_Check_Update->setCursor(Qt::PointingHandCursor);
        LL_Check_Update->setText(Link_Html(LL_Check_Update_Link, LT(T_New_Version_Available_Click_Here_For_More_Details_203)));
        Tab_Focus_Link(LL_Check_Update, true);
    } else {
        LL_Check_Update_Link.clear();
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setTextInteractionFlags(Qt::NoTextInteraction);
        LL_Check_Update->unsetCursor();
        LL_Check_Update->setText(LT(T_No_Update_Available));
        Tab_Focus_Link(LL_Check_Update, false);
    }
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick()
{
    if (!LL_Check_Update_Link.isEmpty())
        Open_Web_Link(LL_Check_Update_Link);
}

void TFSoftOptions::Btn_OKClick()
{
    Ensure_Built();
    Language_Name = Language_In_Use;
    Internet_Enabled = CB_En_Con->isChecked();
    Update_Check_Enabled = CB_Update->isChecked();
    QTimer* timer = Timer_Update;
    if (!timer && parentWidget())
        timer = parentWidget()->findChild<QTimer*>(QStringLiteral("Timer_Update"));
    // The update timer is switched on only when both the internet and the update options are
    // checked.
    Enable_Update_Timer(timer, Internet_Enabled && Update_Check_Enabled);
    accept();
}
