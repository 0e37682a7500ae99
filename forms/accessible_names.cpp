/*
 * Gives the forms' controls the names a screen reader reads. Name_By_Label and Name_Parts_By_Label
 * store the naming label, a part number and an optional second-line label as dynamic properties on
 * the control, then Take_Label_Name builds the accessible name from them; Refresh_Label_Names
 * repeats that over a window after its texts change. Two accessibility factories, each installed
 * once through a function-local static, replace the default interfaces: one for every QComboBox,
 * one for labels flagged by Mark_As_Link. A link's press runs a Link_Action child object that the
 * label owns.
 */
#include "forms/accessible_names.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QVariant>

namespace {

// The label that names a control, and the control's place among the parts it names (0: the
// control alone).
constexpr const char* Label_Property = "plexar_name_label";
// These are stored as properties on the control itself, so the data lives and dies with the
// control, and a later call can rebuild the name from the label's current text.
constexpr const char* Part_Property = "plexar_name_part";
constexpr const char* Second_Line_Property = "plexar_name_second_line";

void Remember_Label(QLabel* label, QWidget* control, int part, QLabel* second_line = nullptr)
{
    // The label is kept as a plain QObject pointer; Take_Label_Name casts it back with
    // qobject_cast, so an object that is not a label gives no name.
    control->setProperty(Label_Property, QVariant::fromValue(static_cast<QObject*>(label)));
    control->setProperty(Part_Property, part);
    // This is set even when second_line is null, which clears a second line left on the same
    // control by an earlier call.
    control->setProperty(Second_Line_Property, QVariant::fromValue(static_cast<QObject*>(second_line)));
}

// Gives control the name its label gives it; false for a control no label names.
bool Take_Label_Name(QWidget* control)
{
    // An invalid variant means Remember_Label never ran for this control, so Refresh_Label_Names
    // passes over it without changing its name.
    const QVariant v = control->property(Label_Property);
    if (!v.isValid())
        return false;
    const auto* label = qobject_cast<const QLabel*>(v.value<QObject*>());
    if (!label)
        return false;
    const int part = control->property(Part_Property).toInt();
    QString name = Label_Name(label);
    // With a label "Local" and a second line "Port" the name is "Local Port"; trimmed drops the
    // joining space when either text is empty.
    if (const auto* second = qobject_cast<const QLabel*>(control->property(Second_Line_Property).value<QObject*>()))
        name = (name + QLatin1Char(' ') + Label_Name(second)).trimmed();
    // Part 3 of a label reading "IP ADDRESS:" gives "IP ADDRESS 3"; part 0 gives just "IP
    // ADDRESS".
    control->setAccessibleName(part > 0 ? name + QLatin1Char(' ') + QString::number(part) : name);
    return true;
}

// ---- links

// What a link's press runs, kept as a child of the label.
class Link_Action : public QObject {
public:
    // Parenting to the label deletes the action with it; the fixed object name is what
    // Link_Accessible::doAction searches for.
    Link_Action(QLabel* label, std::function<void()> open)
        : QObject(label)
        , Open(std::move(open))
    {
        setObjectName(QStringLiteral("plexar_link_action"));
    }
    std::function<void()> Open;
};

class Link_Accessible : public QAccessibleWidget {
public:
    explicit Link_Accessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        // With no explicit accessible name, the label's text is read, and rich text is reduced to
        // plain text so that its tags are not spoken.
        const QString text = static_cast<const QLabel*>(widget())->text();
        return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The linked flag is added on top of whatever state the widget base reports.
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        // Only direct children of the label are searched; with no action, or an empty function,
        // the press does nothing.
        if (auto* a = widget()->findChild<Link_Action*>(QStringLiteral("plexar_link_action"), Qt::FindDirectChildrenOnly);
            a && a->Open)
            a->Open();
    }
};

constexpr const char* Link_Property = "plexar_link";

QAccessibleInterface* Link_Factory(const QString&, QObject* object)
{
    // Null is returned for anything but a label carrying the link property, so Qt goes on to the
    // other factories or the default interface.
    if (object && object->isWidgetType() && qobject_cast<QLabel*>(object) && object->property(Link_Property).toBool())
        return new Link_Accessible(static_cast<QWidget*>(object));
    return nullptr;
}

// ---- drop-down lists

class List_Accessible : public QAccessibleWidget {
public:
    explicit List_Accessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }

    // Name: the accessible name, else the label whose buddy the list is (else the group's
    // title), as for any field; the value is what it shows.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return List()->isEditable() && List()->lineEdit() ? List()->lineEdit()->text() : List()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The drop-down's list, once the list has made it (asking for it would make it).
    QAbstractItemView* Popup() const { return List()->findChild<QAbstractItemView*>(); }
    // The popup view is the only possible child, at index 0, and there is none before the list has
    // created it.
    int childCount() const override { return Popup() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Popup() ? QAccessible::queryAccessibleInterface(Popup()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && Popup() && child->object() == Popup() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows the popup's real visibility, so it turns false again however the list
        // was closed.
        s.expanded = Popup() && Popup()->isVisible();
        s.editable = List()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle: on an open list they close it, otherwise they open it.
        if (Popup() && Popup()->isVisible())
            List()->hidePopup();
        else
            List()->showPopup();
    }
};

QAccessibleInterface* List_Factory(const QString&, QObject* object)
{
    // Every QComboBox gets this interface; any other object falls through with null to the next
    // factory.
    if (auto* list = qobject_cast<QComboBox*>(object))
        return new List_Accessible(list);
    return nullptr;
}

} // namespace

void Install_List_Names()
{
    // The lambda runs once for the function-local static, so repeated calls never install the
    // factory a second time.
    static const bool installed = [] {
        QAccessible::installFactory(List_Factory);
        return true;
    }();
    (void)installed;
}

QString Label_Name(const QLabel* label)
{
    QString text = label->text();
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // "&&" shows one "&"; a single one marks the mnemonic.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    // For "Save && &Load:", the doubled ampersand is first parked as \x01, the single mnemonic
    // ampersand is then removed, \x01 is restored to "&", and the colon is chopped, giving "Save &
    // Load".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    // Only one closing colon is removed, and trimmed drops a space before it, so "Port :" gives
    // "Port".
    if (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

void Name_By_Label(QLabel* label, QWidget* control, QLabel* second_line)
{
    // Being the buddy also lets the label's mnemonic move the focus to the control.
    label->setBuddy(control);
    Remember_Label(label, control, 0, second_line);
    Take_Label_Name(control);
}

void Name_Parts_By_Label(QLabel* label, const QList<QWidget*>& parts)
{
    // An empty list sets no buddy and names nothing.
    if (!parts.isEmpty())
        label->setBuddy(parts.front());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Parts are numbered from 1 so that 0 stays the mark of a control named alone.
        Remember_Label(label, parts[i], int(i) + 1);
        Take_Label_Name(parts[i]);
    }
}

void Name_By_Hint(QWidget* control, const QString& hint)
{
    // The name is set directly, with no label properties, so Refresh_Label_Names leaves it
    // unchanged.
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}

void Refresh_Label_Names(QWidget* window)
{
    // Every descendant is visited, not only direct children; controls that lack the label property
    // are skipped.
    for (QWidget* w : window->findChildren<QWidget*>())
        Take_Label_Name(w);
}

void Mark_As_Link(QLabel* label, std::function<void()> open)
{
    static const bool installed = [] {
        QAccessible::installFactory(Link_Factory);
        return true;
    }();
    (void)installed;
    // The property must be in place before an interface is made, because Link_Factory reads it
    // when it creates one.
    label->setProperty(Link_Property, true);
    new Link_Action(label, std::move(open));
    // An interface made for the label before it was a link gives way to the link's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label); made && made->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
