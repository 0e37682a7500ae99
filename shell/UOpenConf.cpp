/*
 * Lists the project folders under Projects_Folder so that one can be opened. Each show reloads the
 * list and preselects the open project, comparing names without case, or else the first folder,
 * and sets Name_Conf to it. Selection changes update Name_Conf, which the caller reads after the
 * dialog is accepted. Place_Controls sets the geometry from the window's size at the build and at
 * each resize.
 */
#include "shell/UOpenConf.h"
#include "forms/accessible_names.h"

#include "state/ULanguage.h"
#include "state/UComon.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

TFOpenConf::TFOpenConf(QWidget* parent)
    : TPlexarDialog(parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    // A sizeable window: the list grows with it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMinimumSize(300, 250);
    resize(377, 351);
    Set_Lang(); // the title; the build applies the other texts
}

void TFOpenConf::Build_Controls()
{
    Label1 = Make_Label(this, QStringLiteral("Label1"), 16, 74);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Name_By_Label(Label1, ListBox1);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFOpenConf::ListBox1Click);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Place_Controls();
    Set_Lang();
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    TPlexarDialog::resizeEvent(event);
    Place_Controls();
}

void TFOpenConf::Place_Controls()
{
    if (!Is_Built())
        return; // the build places them at the size of that moment
    const int w = width();
    const int h = height();
    // At the starting 377 by 351 the list is 345 wide and 207 tall from y 92. Cancel is placed at
    // x 276 and OK at x 183, both at y 309.
    ListBox1->setGeometry(16, 92, w - 32, h - 92 - 52);
    Btn_Cancel->setGeometry(w - 16 - 85, h - 42, 85, 28);
    Btn_OK->setGeometry(w - 16 - 85 - 8 - 85, h - 42, 85, 28);
}

// Captions of the open configuration dialog.
const Caption Open_Conf_Captions[] = {
    {"Label1", T_List_Of_Avaliable_Configurations},
    {"Btn_OK", T_OK_35},
    {"Btn_Cancel", T_Cancel_36},
};

void TFOpenConf::Set_Lang()
{
    setWindowTitle(LT(T_Open_Configuration_32));
    if (!Is_Built())
        return;
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Open_An_Existing_Configuration));
        L_SW_Desc->adjustSize();
    }
    Set_Captions(this, Open_Conf_Captions);
}

void TFOpenConf::Load_Existing_Configuration()
{
    Ensure_Built();
    // Hidden is included so folders whose names start with a dot are listed too. NoDotAndDotDot
    // leaves out "." and "..".
    SL = QDir(Projects_Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    ListBox1->clear();
    ListBox1->addItems(SL);
}

int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    // Both sides are upper-cased, so "pump" finds "PUMP". The first of several matches wins.
    const QString key = snc.toUpper();
    for (int i = 0; i < SL.size(); ++i) {
        if (SL.at(i).toUpper() == key)
            return i;
    }
    return -1;
}

void TFOpenConf::FormShow()
{
    if (L_SW_Desc) {
        L_SW_Desc->setText(LT(T_Open_An_Existing_Configuration));
        L_SW_Desc->adjustSize();
    }
    // Cleared first, so that with no folders listed OK opens no leftover project.
    Name_Conf.clear();
    Load_Existing_Configuration();
    // The open project's name: what Project_Folder holds after Projects_Folder + "/".
    const QString prefix = Projects_Folder + QLatin1Char('/');
    // A Project_Folder outside Projects_Folder gives an empty name, and no row is searched for.
    const QString current = Project_Folder.startsWith(prefix) ? Project_Folder.mid(prefix.size()) : QString();
    const int found = current.isEmpty() ? -1 : Search_Open_Conf(current);
    if (found >= 0) {
        ListBox1->setCurrentRow(found);
        // Name_Conf is set here directly and is not left to the selection signal.
        Name_Conf = SL.at(found);
    } else if (!SL.isEmpty()) {
        ListBox1->setCurrentRow(0);
        Name_Conf = SL.at(0);
    }
}

void TFOpenConf::ListBox1Click()
{
    Ensure_Built();
    QListWidgetItem* item = ListBox1->currentItem();
    // A current item can be unselected, for example after a control-click. Name_Conf then keeps
    // the last selected name.
    if (!item || !item->isSelected())
        return; // nothing selected: Name_Conf stays
    Name_Conf = item->text();
}
