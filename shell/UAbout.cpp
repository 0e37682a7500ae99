/*
 * Builds the about box and its 81 by 81 maker picture. The constructor sets only the object name,
 * title and size. Build_Controls creates the labels, the link and the OK button, then fills them
 * through FormShow, which reads the model's description, code, version and document code for
 * Device_Model and re-places the link label once it knows the label's width. A left-button release
 * on the link label or on the picture reaches Label4Click through eventFilter, and the link label
 * is also wired through Mark_As_Link.
 */
#include "shell/UAbout.h"

#include "state/UComon.h"
#include "shell/version_check.h"
#include "forms/accessible_names.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

// Paints the picture at run time: a rounded square with a gradient, and the first letter of
// Maker_Web_Name in upper case, or "?" when the name is empty.
QPixmap Maker_Picture()
{
    QPixmap picture(81, 81);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 81, 81);
    fill.setColorAt(0, QColor(40, 90, 160));
    fill.setColorAt(1, QColor(20, 50, 110));
    p.setBrush(fill);
    p.setPen(QPen(QColor(15, 35, 80), 2));
    p.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
    QFont font = Plexar_Font(34, true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QString initial = Maker_Web_Name.isEmpty() ? QStringLiteral("?") : Maker_Web_Name.left(1).toUpper();
    p.drawText(QRectF(0, 0, 81, 81), Qt::AlignCenter, initial);
    return picture;
}

TFAbout::TFAbout(QWidget* parent)
    : TPlexarDialog(parent, false)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About..."));
    // The size is set again at the end of FormShow, after the labels have been filled.
    Set_Client_Size(406, 148);
}

void TFAbout::Build_Controls()
{
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    // Scaled contents stretch the pixmap to the label's geometry, which is also 81 by 81.
    Image2->setScaledContents(true);
    Image2->setPixmap(Maker_Picture());
    Image2->setCursor(Qt::PointingHandCursor);
    // The filter turns a left-button release on the picture into the same action as clicking the
    // link.
    Image2->installEventFilter(this);

    Label1 = Make_Label(this, QStringLiteral("Label1"), 128, 24, QStringLiteral("Software Plexar "));
    Label1->setFont(Plexar_Font(10, true));
    // adjustSize widens the label for its bold font, so the caption is not clipped.
    Label1->adjustSize();
    Label2 = Make_Label(this, QStringLiteral("Label2"), 128, 39);
    Label6 = Make_Label(this, QStringLiteral("Label6"), 128, 62, QStringLiteral("Software Code : "));
    Label9 = Make_Label(this, QStringLiteral("Label9"), 240, 62);
    Label3 = Make_Label(this, QStringLiteral("Label3"), 128, 77, QStringLiteral("Version :"));
    Label10 = Make_Label(this, QStringLiteral("Label10"), 240, 77);
    Label8 = Make_Label(this, QStringLiteral("Label8"), 128, 93, QStringLiteral("Document Code :"));
    Label12 = Make_Label(this, QStringLiteral("Label12"), 240, 93);

    // The web server's name as a link: blue, underlined, hand cursor.
    Label4 = Make_Label(this, QStringLiteral("Label4"), 297, 131, Web_Host);
    QFont link_font = Label4->font();
    link_font.setUnderline(true);
    Label4->setFont(link_font);
    Set_Text_Colour(Label4, Qt::blue);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);
    Mark_As_Link(Label4, [this] { Label4Click(); });

    LbButton1 = new QPushButton(QStringLiteral("OK"), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(32, 115, 81, 25);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    // The build ends by filling the model's fields, so they are already set when the box is built
    // before its first show.
    FormShow();
}

void TFAbout::FormShow()
{
    Ensure_Built();
    // A negative index, meaning the model is unknown, leaves the description and code empty. The
    // version and document code are still asked of Device_Model.
    const int i = Model_Index(Device_Model);
    Label2->setText(i < 0 ? QString() : SW_Descriptions[i]);
    Label9->setText(i < 0 ? QString() : SW_Codes[i]);
    Label10->setText(SW_Version(Device_Model));
    Label12->setText(Doc_Code(Device_Model));
    Label4->setText(Web_Host);
    // The labels are resized to their new texts before Label4's width is used below.
    for (QLabel* l : {Label2, Label9, Label10, Label12, Label4})
        l->adjustSize();
    // A long server name moves left so that it stays whole inside the box.
    Label4->move(std::max(128, std::min(297, 406 - 8 - Label4->width())), 131);
    Set_Client_Size(406, 148);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts. Returning true keeps the label or picture from handling
    // it further, and every other event goes to the base dialog.
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return TPlexarDialog::eventFilter(watched, event);
}

// The link is taken from Maker_Page_Link, not from the label's text.
void TFAbout::Label4Click() { Open_Web_Link(Maker_Page_Link()); }
