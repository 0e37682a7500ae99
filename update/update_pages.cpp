/*
 * Builds the controls the update dialogs share: the options page's heading and four check boxes,
 * the bottom button panel and a port refresh button. It also turns the boxes into updater
 * arguments and switches between the dialog's two pages. Every control is created with fixed
 * geometry on the given parent, which owns it.
 */
#include "update/update_pages.h"

#include "forms/plexar_form.h"
#include "forms/standard_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QToolButton>

namespace {
// The position arguments come top before left, unlike QWidget::setGeometry. Each box starts
// ticked.
QCheckBox* Make_Check(QWidget* parent, const char* name, int top, int left)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, top, 290, 17);
    box->setChecked(true);
    return box;
}

// Takes left before top; every button is 25 pixels high.
QPushButton* Make_Button(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, top, width, 25);
    return b;
}

// A ticked box gives its code and an unticked one gives "NO", so the updater always receives all
// four arguments in a fixed order.
QString Choice(const QCheckBox* box, const char* code)
{
    return box->isChecked() ? QLatin1String(code) : QStringLiteral("NO");
}
} // namespace

Update_Options_Page Make_Update_Options(QWidget* parent)
{
    Update_Options_Page page;
    page.L_Options = Make_Label(parent, QStringLiteral("L_Options"), 16, 75);
    page.L_Options->setFont(Plexar_Font(8, true));
    // The read-back boxes are indented 20 pixels below the write box they belong to.
    page.CB_Firmware = Make_Check(parent, "CB_Firmware", 96, 36);
    page.CB_Read_Firm = Make_Check(parent, "CB_Read_Firm", 119, 56);
    page.CB_Conf = Make_Check(parent, "CB_Conf", 142, 36);
    page.CB_Read_Conf = Make_Check(parent, "CB_Read_Conf", 165, 56);
    return page;
}

QStringList Update_Option_Arguments(const QCheckBox* firmware, const QCheckBox* read_firm, const QCheckBox* conf,
                                    const QCheckBox* read_conf)
{
    return {Choice(firmware, "FW"), Choice(read_firm, "FR"), Choice(conf, "PW"), Choice(read_conf, "PR")};
}

Update_Buttons Make_Update_Buttons(QWidget* parent)
{
    auto* panel_line = new QFrame(parent);
    panel_line->setFrameShape(QFrame::HLine);
    panel_line->setFrameShadow(QFrame::Sunken);
    panel_line->setGeometry(0, 194, 350, 2);
    Update_Buttons b;
    b.Btn_Cancel = Make_Button(parent, "Btn_Cancel", 176, 200, 80);
    b.Btn_Next = Make_Button(parent, "Btn_Next", 262, 200, 80);
    // The Update button takes the left part of the row; Cancel and Next share the right, both 80
    // wide with a 6-pixel gap.
    b.Btn_Update = Make_Button(parent, "Btn_Update", 16, 200, 200);
    return b;
}

QToolButton* Make_Port_Refresh_Button(QWidget* parent, const QRect& geometry)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("Btn_COM_List"));
    b->setGeometry(geometry);
    b->setIcon(Standard_Icon(QStyle::SP_BrowserReload));
    return b;
}

// Any page number other than 1 shows the second page.
void Show_Update_Page(TPlexarDialog* dialog, int page, std::initializer_list<QWidget*> first_page,
                      std::initializer_list<QWidget*> second_page)
{
    for (QWidget* w : first_page)
        w->setVisible(page == 1);
    for (QWidget* w : second_page)
        w->setVisible(page != 1);
    // The page's controls fit their texts (a show fits them itself).
    if (dialog->isVisible())
        Fit_Window(dialog);
    // The focus moves even when the dialog is hidden, so the right field is ready once it is
    // shown.
    dialog->Focus_First_Field();
}

void Fill_Port_List(QComboBox* list, const QStringList& ports)
{
    list->clear();
    list->addItems(ports);
    // An empty list gets index -1, so no stale text stays selected.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}
