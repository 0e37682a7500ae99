// Every window of every model in a language whose every text is half as long again as the
// built-in English one (with letters outside ASCII), chosen as the options dialog chooses one:
// no label, button, check box, radio button or group title shows less than its whole text (its
// text fits the room its style leaves inside it, and the control stands inside its parent), no
// two controls side by side cover each other where they did not in English, and the window fits
// the 1920x1080 screen. The same with the built-in texts in the larger font of a screen at 144
// dpi where the layout does not scale. A picture of each window is saved when PLEXAR_GRAB_DIR
// is set.

#include "tests/shell/support/every_window.h"
#include "tests/support/pictures.h"
#include "tests/support/test_screens.h"

#include "state/ULanguage.h"
#include "state/UComon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <map>

namespace {
// A screen of 96 dpi and, beside it, one of 144 dpi; the program runs with scaling off, so the
// second shows its fonts half as large again while the windows keep their sizes in pixels.
const bool screens_chosen = Use_Test_Screens({{1920, 1080, 1.0}, {1920, 1080, 1.5}});

QScreen* Large_Font_Screen() { return QGuiApplication::screens().value(1); }

// Every window of the program (the main window and its dialogs, created and not yet shown)
// moved to the large-font screen, as a user starts the program there.
void Put_Windows_On_Large_Font_Screen()
{
    QScreen* large = Large_Font_Screen();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->screen() == large)
            continue;
        w->setScreen(large);
        w->move(large->availableGeometry().topLeft() + QPoint(40, 40));
    }
}

std::string Name(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return path.join(QLatin1Char('/')).toStdString();
}

// A language file in which every built-in text is half as long again: the English text and
// letters outside ASCII after it.
void Write_Longer_Language(const QString& path)
{
    const QString letters = QStringLiteral("äöüßéñÅÖ");
    Build_English_Texts();
    QString file;
    for (qsizetype i = 0; i < Lang_Texts.size(); ++i) {
        const QString& text = Lang_Texts[i];
        if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1String("/#/")))
            continue;
        QString longer = text;
        for (qsizetype k = 0; k < (text.size() + 1) / 2; ++k)
            longer += letters[k % letters.size()];
        file += QStringLiteral("STR%1 =%2\n").arg(i).arg(longer);
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xEF\xBB\xBF" + file.toUtf8());
}

// The language chosen in the options dialog: its file loaded, every window's texts applied again.
void Choose_Longer_Language()
{
    Write_Longer_Language(Language_File_Path(QStringLiteral("Longer")));
    Language_Name = QStringLiteral("Longer");
    Load_Language();
    Change_Language();
}

// The room a control leaves for its text and the text's width there, or false for a control
// that shows no text of its own.
bool Text_And_Room(const QWidget* w, int& text_width, int& text_height, QRect& room)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap())
            return false;
        const QRect r = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::TextExpandTabs, label->text());
        text_width = r.width();
        text_height = r.height();
        room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        return true;
    }
    const QStyle::SubElement contents = qobject_cast<const QPushButton*>(w)  ? QStyle::SE_PushButtonContents
                                        : qobject_cast<const QCheckBox*>(w)  ? QStyle::SE_CheckBoxContents
                                        : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_CustomBase;
    if (contents != QStyle::SE_CustomBase) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty())
            return false;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        room = b->style()->subElementRect(contents, &opt, b);
        QString shown = b->text();
        shown.remove(QLatin1Char('&'));
        // A sign on a small button counts by its ink.
        text_width = shown.size() == 1 ? fm.tightBoundingRect(shown).width() : fm.horizontalAdvance(shown);
        if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents)
            text_width += b->iconSize().width() + 4;
        text_height = contents == QStyle::SE_PushButtonContents ? 0 : fm.height();
        return true;
    }
    // A combo box or an edit field: its line of text within its frame.
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        text_width = 0;
        text_height = fm.height();
        return true;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && !qobject_cast<const QComboBox*>(w->parentWidget())) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).marginsRemoved(edit->textMargins());
        text_width = 0;
        text_height = fm.height();
        return true;
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return false;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        text_width = fm.horizontalAdvance(box->title());
        text_height = 0;
        room = QRect(title.left(), 0, box->width() - title.left(), box->height());
        return true;
    }
    return false;
}

// The controls of the window that the user sees, by parent.
std::map<const QWidget*, std::vector<QWidget*>> Shown_Controls(QWidget* window)
{
    std::map<const QWidget*, std::vector<QWidget*>> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isWindow() && w->isVisibleTo(window) && w->parentWidget())
            out[w->parentWidget()].push_back(w);
    }
    return out;
}

using Overlaps = QSet<QString>;

Overlaps Overlapping_Siblings(QWidget* window)
{
    Overlaps out;
    for (const auto& [parent, controls] : Shown_Controls(window)) {
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    out.insert(QString::fromStdString(Name(controls[i]) + " and " + Name(controls[j])));
            }
        }
    }
    return out;
}

// Every label, button, check box, radio button and group title of the shown window whole
// inside its room and its parent; no two shown controls side by side over each other where they
// were not with the built-in texts at 96 dpi (english); the window within the screen.
void Expect_Texts_Whole_And_Apart(const QString& name, QWidget* window, const Overlaps& english, const QRect& screen)
{
    for (const auto& [parent, controls] : Shown_Controls(window)) {
        for (const QWidget* w : controls) {
            int text_width = 0;
            int text_height = 0;
            QRect room;
            if (!Text_And_Room(w, text_width, text_height, room))
                continue;
            EXPECT_LE(text_width, room.width()) << Name(w) << " cut: its text is wider than its room";
            EXPECT_LE(text_height, room.height()) << Name(w) << " cut: its text is higher than its room";
            // What stands wholly past its parent's edge is out of sight by design (the rows of a
            // folded box).
            const QRect inside(QPoint(0, 0), parent->size());
            if (!inside.intersects(w->geometry()))
                continue;
            EXPECT_TRUE(inside.contains(w->geometry())) << Name(w) << " cut by the edge of its parent";
        }
    }
    for (const QString& o : Overlapping_Siblings(window)) {
        EXPECT_TRUE(english.contains(o)) << o.toStdString() << " cover each other";
    }
    EXPECT_LE(window->width(), screen.width()) << name.toStdString();
    EXPECT_LE(window->height(), screen.height()) << name.toStdString();
}

class Longer_Texts : public Every_Window_Test {
protected:
    void SetUp() override
    {
        Every_Window_Test::SetUp();
        ASSERT_TRUE(screens_chosen);
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96);
        ASSERT_EQ(Large_Font_Screen()->logicalDotsPerInch(), 144) << "the program runs with scaling off";
        // What overlaps with the built-in texts at 96 dpi is the windows' own design (a frame
        // round its labels).
        Visit_Every_Window([&](const QString& name, QWidget* window) { english[name] = Overlapping_Siblings(window); });
        ASSERT_FALSE(english.empty());
    }

    std::map<QString, Overlaps> english;
};

TEST_F(Longer_Texts, EveryTextWholeAndNothingCoveredInEveryWindow)
{
    int windows = 0;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Visit_Every_Window(
        [&](const QString& name, QWidget* window) {
            SCOPED_TRACE(name.toStdString());
            ++windows;
            Save_Picture(*window, QStringLiteral("longer ") + name);
            // The language reached the window (but those that keep the texts of their creation,
            // or English).
            bool longer = false;
            for (const QLabel* l : window->findChildren<QLabel*>())
                longer = longer || l->text().contains(QStringLiteral("äö"));
            const bool keeps_texts = name.endsWith(QLatin1String("FAbout")) || name.endsWith(QLatin1String("_CAN_Frames"));
            EXPECT_EQ(longer, !keeps_texts) << "the texts of the language";
            Expect_Texts_Whole_And_Apart(name, window, english[name], screen);
        },
        Choose_Longer_Language);
    EXPECT_EQ(windows, int(english.size()));
}

// The built-in texts in the larger font of a screen at 144 dpi, where the layout does not scale.
TEST_F(Longer_Texts, EveryTextWholeAndNothingCoveredInLargeFont)
{
    int windows = 0;
    QScreen* large = Large_Font_Screen();
    Visit_Every_Window(
        [&](const QString& name, QWidget* window) {
            SCOPED_TRACE(name.toStdString());
            ++windows;
            ASSERT_EQ(window->screen(), large);
            ASSERT_EQ(window->logicalDpiY(), 144);
            Save_Picture(*window, QStringLiteral("144 dpi ") + name);
            Expect_Texts_Whole_And_Apart(name, window, english[name], large->availableGeometry());
        },
        Put_Windows_On_Large_Font_Screen);
    EXPECT_EQ(windows, int(english.size()));
}
} // namespace
