// Every window of every model as a screen reader reads it (the accessibility tree): every control
// that takes the focus has a name that says what it is: not empty, not punctuation alone, not
// the title of a group that holds other fields as well; controls side by side with one name are
// told apart by their descriptions; names taken from the interface texts follow a language
// change; a grid's check-box cells expose their checked state; the web links have the link role.

#include "dialogs_fixture.h"

#include "editors/common/plexar_grid.h"
#include "editors/pargen/UParGen.h"
#include "ground/model_codes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace {

// The marker that the test's "language" puts before every interface text.
const QString Marker = QStringLiteral("\u00a7");

// The links of the program's windows: the window's class and the link's object name.
const QSet<QString> Links = {QStringLiteral("TFPlexareFirmWare/L_Korvel"), QStringLiteral("TFPlexareFirmWare/LL_Update"),
                             QStringLiteral("TFAbout/Label4"), QStringLiteral("TFSoftOptions/LL_Check_Update")};

bool Is_Link(const QWidget* w)
{
    return Links.contains(QLatin1String(w->window()->metaObject()->className()) + QLatin1Char('/') + w->objectName());
}

std::string Id(const QWidget* w) { return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")"; }

QString Plain(QString s) { return s.remove(QLatin1Char('&')).simplified(); }

QString Name_Of(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).simplified() : QString();
}

QString Value_Of(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Value).simplified() : QString();
}

QString Description_Of(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description).simplified() : QString();
}

bool Only_Punctuation(const QString& s)
{
    for (const QChar c : s) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

// The controls of window that take the focus by Tab, on every page of it (also the ones that
// the current page or model hides), without the drop-downs' own windows.
QList<QWidget*> Focusable(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            out.append(w);
    }
    return out;
}

// A group box that holds another field than w (push buttons, as a group's fold buttons, aside).
bool Holds_Other_Fields(QGroupBox* box, QWidget* w)
{
    for (QWidget* c : Focusable(box->window())) {
        if (c != w && box->isAncestorOf(c) && !qobject_cast<QPushButton*>(c))
            return true;
    }
    return false;
}

// The faults of the names in window, one line each.
std::vector<std::string> Name_Faults(QWidget* window)
{
    std::vector<std::string> faults;
    const QList<QWidget*> controls = Focusable(window);
    const QList<QGroupBox*> boxes = window->findChildren<QGroupBox*>();
    for (QWidget* w : controls) {
        const QString name = Name_Of(w);
        if (name.isEmpty()) {
            faults.push_back(Id(w) + ": no name");
            continue;
        }
        if (Only_Punctuation(name)) {
            faults.push_back(Id(w) + ": named \"" + name.toStdString() + "\"");
            continue;
        }
        // A list's value is its current item (a view's "value" is its name).
        if (QAccessible::queryAccessibleInterface(w)->role() == QAccessible::ComboBox && name == Value_Of(w))
            faults.push_back(Id(w) + ": named by its value \"" + name.toStdString() + "\"");
        for (QGroupBox* box : boxes) {
            if (box->isAncestorOf(w) && Plain(box->title()) == name && Holds_Other_Fields(box, w))
                faults.push_back(Id(w) + ": named by its group \"" + name.toStdString() + "\"");
        }
        // Controls of one kind side by side with one name: their descriptions tell them apart.
        for (QWidget* o : controls) {
            if (o == w || o->parentWidget() != w->parentWidget() || Name_Of(o) != name
                || QAccessible::queryAccessibleInterface(o)->role() != QAccessible::queryAccessibleInterface(w)->role())
                continue;
            if (Description_Of(w).isEmpty() || Description_Of(w) == Description_Of(o))
                faults.push_back(Id(w) + " and " + Id(o) + ": one name \"" + name.toStdString() + "\", no telling apart");
        }
        if (Is_Link(w)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (a->role() != QAccessible::Link)
                faults.push_back(Id(w) + ": a link without the link role");
        }
    }
    // The links that take no focus have the role as well.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (Is_Link(w) && !controls.contains(w)
            && QAccessible::queryAccessibleInterface(w)->role() != QAccessible::Link)
            faults.push_back(Id(w) + ": a link without the link role");
    }
    return faults;
}

// The check-box cells of every grid of window expose their state: checkable, checked by "Y".
int Check_Cells(QWidget* window, std::vector<std::string>& faults)
{
    int checked_columns = 0;
    for (TPlexarGrid* grid : window->findChildren<TPlexarGrid*>()) {
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
        if (!table) {
            faults.push_back(Id(grid) + ": no table");
            continue;
        }
        for (int col = 1; col < grid->columnCount(); ++col) {
            if (!qobject_cast<TCheck_Delegate*>(grid->itemDelegateForColumn(col)))
                continue;
            ++checked_columns;
            for (const QString& text : {QStringLiteral("Y"), QStringLiteral("N")}) {
                grid->Set_Cell(col, 1, text);
                QAccessibleInterface* cell = table->cellAt(0, col);
                if (!cell) {
                    faults.push_back(Id(grid) + ": no cell in column " + std::to_string(col));
                    continue;
                }
                const QAccessible::State s = cell->state();
                if (!s.checkable || bool(s.checked) != (text == QLatin1String("Y")))
                    faults.push_back(Id(grid) + ": the check cell of column " + std::to_string(col) + " holding "
                                     + text.toStdString() + " says checkable " + std::to_string(s.checkable)
                                     + " checked " + std::to_string(s.checked));
            }
            grid->Set_Cell(col, 1, QString());
        }
    }
    return checked_columns;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// The names of a window's controls, by object name.
std::map<QString, QString> Names(QWidget* window)
{
    std::map<QString, QString> out;
    for (QWidget* w : Focusable(window))
        out[w->objectName()] = Name_Of(w);
    return out;
}

// The show arguments of a dialog as the program shows it.
std::vector<int> Shows(Dialog_Id id)
{
    if (id == Dialog_Id::FBoot)
        return {TFBoot::Form_USB, TFBoot::Form_Ethernet};
    return {0};
}

class Accessible_Names : public Dialogs_Test {
protected:
    // The names a screen reader reads in every dialog (each show of it), with their faults.
    using Dialog_Names = std::map<std::pair<Dialog_Id, int>, std::map<QString, QString>>;
    Dialog_Names Check_Every_Dialog(int& checked_columns)
    {
        Dialog_Names names;
        for (int i = 0; i < static_cast<int>(Dialog_Id::Count); ++i) {
            const auto id = static_cast<Dialog_Id>(i);
            for (const int arg : Shows(id)) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(id) << " show " << arg);
                Show_And_Check(id, arg, [&](TPlexarDialog* d) {
                    QApplication::processEvents();
                    std::vector<std::string> faults = Name_Faults(d);
                    checked_columns += Check_Cells(d, faults);
                    EXPECT_TRUE(faults.empty()) << Joined(faults);
                    names[{id, arg}] = Names(d);
                });
            }
        }
        return names;
    }
};

TEST_F(Accessible_Names, EveryFocusableControlOfEveryWindowTellsWhatItIs)
{
    Set_Show_Dialog_Hook(nullptr);
    int checked_columns = 0;
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Start_With_Dialogs(model);
        // The main window with the new-version link shown.
        w->show();
        w->LL_Update->setText(QStringLiteral("New version"));
        w->LL_Update->show();
        QApplication::processEvents();
        const std::vector<std::string> faults = Name_Faults(w.get());
        EXPECT_TRUE(faults.empty()) << "main window" << Joined(faults);
        Check_Every_Dialog(checked_columns);
        w->hide();
        Clear_Dialogs();
    }
    // The grids with check-box columns were among them.
    EXPECT_GT(checked_columns, 0);
}

// The text a caption shows: a label's, a button's, a group's title.
QString Caption_Text(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return Plain(l->text());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return Plain(b->text());
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return Plain(g->title());
    return QString();
}

// The controls of window named by a caption that it shows, with that caption.
using Named_By = std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>;
Named_By Named_By_Captions(QWidget* window)
{
    Named_By out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : Focusable(window)) {
        const QString name = Name_Of(w);
        if (name.isEmpty())
            continue;
        // The caption beside it before one elsewhere of the same text.
        QWidget* found = nullptr;
        for (QWidget* c : all) {
            QString caption = Caption_Text(c);
            if (caption.endsWith(QLatin1Char(':')))
                caption = caption.chopped(1).trimmed();
            if (caption == name && (!found || c->parentWidget() == w->parentWidget()))
                found = c;
        }
        if (found)
            out.emplace_back(w, found);
    }
    return out;
}

// A name that a caption gives is the caption's new text after a language change, in the main
// window and in every dialog (a dialog whose captions keep their language keeps its names).
TEST_F(Accessible_Names, NamesFollowALanguageChange)
{
    Set_Show_Dialog_Hook(nullptr);
    const auto Check_Followed = [](const Named_By& named) {
        for (const auto& [control, caption] : named) {
            ASSERT_TRUE(control && caption);
            QString text = Caption_Text(caption);
            if (text.endsWith(QLatin1Char(':')))
                text = text.chopped(1).trimmed();
            EXPECT_EQ(Name_Of(control), text) << Id(control) << " named by " << Id(caption);
        }
    };
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        Build_English_Texts();
        auto w = Start_With_Dialogs(model);
        const Named_By main_named = Named_By_Captions(w.get());
        std::map<std::pair<Dialog_Id, int>, Named_By> named;
        for (int i = 0; i < static_cast<int>(Dialog_Id::Count); ++i) {
            const auto id = static_cast<Dialog_Id>(i);
            for (const int arg : Shows(id))
                Show_And_Check(id, arg, [&](TPlexarDialog* d) { named[{id, arg}] = Named_By_Captions(d); });
        }
        for (QString& t : Lang_Texts)
            t.prepend(Marker);
        Change_Language();
        Check_Followed(main_named);
        for (const auto& [show, was] : named) {
            SCOPED_TRACE(testing::Message() << Dialog_Name(show.first) << " show " << show.second);
            // The names follow before the show (a screen reader may ask for them at any time)
            // and at it.
            if (Dialog(show.first)->windowTitle().contains(Marker) && show.first != Dialog_Id::FBoot)
                Check_Followed(was);
            Show_And_Check(show.first, show.second, [&](TPlexarDialog*) { Check_Followed(was); });
        }
        Clear_Dialogs();
    }
}

// A fold button's name says which group it folds or unfolds, in the current language.
TEST_F(Accessible_Names, AFoldButtonNamesItsGroup)
{
    Set_Show_Dialog_Hook(nullptr);
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        auto w = Start_With_Dialogs(model);
        for (const bool marked : {false, true}) {
            if (marked) {
                for (QString& t : Lang_Texts)
                    t.prepend(Marker);
                Change_Language();
            }
            Show_And_Check(Dialog_Id::FParGen, 0, [&](TPlexarDialog* d) {
                int buttons = 0;
                for (QGroupBox* box : d->findChildren<QGroupBox*>()) {
                    for (QPushButton* b : box->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
                        ++buttons;
                        const QString name = Name_Of(b);
                        EXPECT_TRUE(name.contains(Plain(box->title()))) << Id(b) << ": " << name.toStdString();
                        // Which of the two: "Collapse" or "Expand".
                        const bool folds = b->objectName().endsWith(QLatin1String("_Collapse"));
                        EXPECT_TRUE(name.contains(LT(folds ? T_Collapse : T_Expand).simplified())) << Id(b) << ": " << name.toStdString();
                        EXPECT_NE(name, Plain(box->title()));
                    }
                }
                EXPECT_GT(buttons, 0);
            });
        }
        Build_English_Texts();
        Clear_Dialogs();
    }
}

} // namespace
