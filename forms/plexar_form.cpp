#include "forms/plexar_form.h"

#include "forms/accessible_names.h"
#include "forms/screen_fit.h"
#include "forms/text_fit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "state/UComon.h"
#include "state/ULanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>

QFont Plexar_Font(int point_size, bool bold)
{
    static const QFont base = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Verdana")))
            return QFont(QStringLiteral("Verdana"));
        QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    QFont font = base;
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

void Apply_Form_Style(QWidget* form)
{
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(Form_Colour));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    form->setFont(Plexar_Font());
}

namespace {
// What the size of a plain one-line label depends on.
struct Label_Key {
    QFont font;
    int margin;
    int alignment;
    QMargins contents;
    QString text;
    bool operator==(const Label_Key& o) const
    {
        return margin == o.margin && alignment == o.alignment && contents == o.contents && text == o.text && font == o.font;
    }
};
size_t qHash(const Label_Key& k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.margin, k.alignment, k.contents.left(), k.contents.top(), k.contents.right(),
                      k.contents.bottom(), k.text);
}

// The size hint of a plain-text label without word wrap, frame or indent, measured as the
// label measures it but with one text layout (the label's own hint lays the text out three
// times). The label's minimum and maximum sizes bound it when it is resized, as they bound the
// hint.
QSize Plain_Label_Size(const QLabel* label)
{
    const QMargins m = label->contentsMargins();
    const int extra = 2 * label->margin();
    // The label expands tabs and drops centring, which only moves the text.
    const int flags = (int(label->alignment()) | Qt::TextExpandTabs) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const int width = 2000 - (extra + m.left() + m.right());
    const QRect br = label->fontMetrics().boundingRect(0, 0, width, 2000, flags, label->text());
    return QSize(br.width() + extra + m.left() + m.right(), br.height() + extra + m.top() + m.bottom());
}
} // namespace

void Fit_Label(QLabel* label)
{
    if (label->wordWrap() || label->layout() || label->textFormat() != Qt::PlainText || label->isWindow() || label->buddy()
        || label->style() != QApplication::style() || label->text().isEmpty() || label->frameWidth() != 0
        || label->indent() >= 0) {
        label->adjustSize();
        return;
    }
    // Measuring a text is the cost of a label; the program's forms repeat the same captions.
    static QHash<Label_Key, QSize> sizes;
    label->ensurePolished(); // the style may give the label its font
    const Label_Key key{label->font(), label->margin(), int(label->alignment()), label->contentsMargins(), label->text()};
    const auto it = sizes.constFind(key);
    if (it != sizes.constEnd()) {
        label->resize(*it);
        return;
    }
    const QSize s = Plain_Label_Size(label);
    sizes.insert(key, s);
    label->resize(s);
}

QLabel* Make_Label(QWidget* parent, const QString& object_name, int left, int top, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    Fit_Label(label);
    return label;
}

void Set_Text_Colour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

namespace {
// A grey title label: font and colour first, so that its text is measured once.
QLabel* Title_Label(QWidget* form, const char* name, int left, int top, const QFont& font, const QString& text)
{
    auto* label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    Set_Text_Colour(label, QColor(128, 128, 128));
    label->setText(text);
    label->move(left, top);
    return label;
}

// The captions given to each form, dropped when the form goes.
QHash<const QWidget*, QList<Applied_Caption>>& Caption_Record()
{
    static QHash<const QWidget*, QList<Applied_Caption>> record;
    return record;
}

void Record_Caption(QWidget* form, const Caption& c, bool applied)
{
    auto& record = Caption_Record();
    auto it = record.find(form);
    if (it == record.end()) {
        it = record.insert(form, {});
        QObject::connect(form, &QObject::destroyed, [form] { Caption_Record().remove(form); });
    }
    const QString control = QString::fromLatin1(c.control);
    if (!applied)
        qWarning("Caption table of %s: no control \"%s\" takes text %d", qPrintable(form->objectName()), c.control, static_cast<int>(c.text));
    for (Applied_Caption& a : *it) {
        if (a.control == control) {
            a = {control, c.text, applied};
            return;
        }
    }
    it->append({control, c.text, applied});
}

// Gives w the caption; false when w is no control that shows one.
bool Apply_Caption(QWidget* w, const QString& text, int check_height)
{
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        Fit_Label(label);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setText(text);
        if (check_height > 0) {
            check->adjustSize();
            check->resize(check->width(), check_height);
        }
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
    } else {
        return false;
    }
    return true;
}
} // namespace

void Set_Captions(QWidget* form, const std::function<QWidget*(const QString&)>& control, std::span<const Caption> captions,
                  int check_height)
{
    for (const Caption& c : captions)
        Record_Caption(form, c, Apply_Caption(control(QString::fromLatin1(c.control)), LT(c.text), check_height));
}

void Set_Captions(QWidget* form, std::span<const Caption> captions, int check_height)
{
    Set_Captions(form, [form](const QString& name) { return form->findChild<QWidget*>(name); }, captions, check_height);
}

QList<Applied_Caption> Applied_Captions(const QWidget* form)
{
    return Caption_Record().value(form);
}

void Set_Captions(QWidget* form, std::span<const Paired_Caption> captions, bool second)
{
    std::vector<Caption> chosen;
    chosen.reserve(captions.size());
    for (const Paired_Caption& c : captions)
        chosen.push_back({c.control, second ? c.second : c.first});
    Set_Captions(form, chosen);
}

Title_Area Add_Title_Area(QWidget* form, int left, int code_top, int desc_top)
{
    Title_Area t;
    t.L_SW_Code = Title_Label(form, "L_SW_Code", left, code_top, Plexar_Font(20, true), SW_Code_Text);
    t.L_SW_Code->setFixedHeight(32);
    Fit_Label(t.L_SW_Code);
    t.L_SW_Desc = Title_Label(form, "L_SW_Desc", left, desc_top, Plexar_Font(8, true), SW_Desc_Text);
    Fit_Label(t.L_SW_Desc);
    return t;
}

TPlexarDialog::TPlexarDialog(QWidget* parent, bool with_title_area)
    : QDialog(parent)
    , with_title_area_(with_title_area)
{
    Apply_Form_Style(this);
    Install_List_Names();
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

void TPlexarDialog::Keep_Creation_Texts()
{
    creation_texts_ = Lang_Texts; // shared, not copied
    keep_creation_texts_ = true;
}

void TPlexarDialog::Ensure_Built()
{
    if (built_)
        return;
    // Set first: the build's own calls (Set_Lang, the dialog's public calls) see a built dialog.
    built_ = true;
    if (with_title_area_) {
        const Title_Area t = Add_Title_Area(this);
        L_SW_Code = t.L_SW_Code;
        L_SW_Desc = t.L_SW_Desc;
    }
    if (!keep_creation_texts_) {
        Build_Controls();
        return;
    }
    // The build reads the texts of the dialog's creation; the current ones come back after it,
    // also when the build throws.
    struct Restore {
        QStringList current;
        ~Restore() { Lang_Texts = current; }
    } restore{Lang_Texts};
    Lang_Texts = creation_texts_;
    Build_Controls();
}

void TPlexarDialog::setVisible(bool visible)
{
    if (visible)
        Ensure_Built();
    QDialog::setVisible(visible);
}

void TPlexarDialog::Set_Client_Size(int width, int height)
{
    Set_Window_Size(this, QSize(width, height));
}

void TPlexarDialog::Focus_First_Field()
{
    Order_Tab_By_Place(this);
    if (QWidget* first = First_Field(this))
        first->setFocus(Qt::OtherFocusReason);
}

void Fit_Window(QWidget* window)
{
    // The text fit works on the window's own controls, not on a scroll area that holds them.
    if (Is_Screen_Fitted(window))
        Undo_Screen_Fit(window);
    Fit_Texts(window);
    if (window->isVisible())
        Fit_To_Screen(window);
}

bool Press_Focused_Button(QWidget* window, const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(window->focusWidget()))
        button->click();
    return true;
}

bool Takes_Tab_Focus(const QWidget* window, const QWidget* w)
{
    return window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy()
           && (w->focusPolicy() & Qt::TabFocus);
}

QWidget* First_Field(QWidget* window)
{
    QWidget* first_button = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!Takes_Tab_Focus(window, w))
            continue;
        if (!qobject_cast<QPushButton*>(w))
            return w;
        if (!first_button)
            first_button = w;
    }
    return first_button;
}

void TPlexarDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel_Requested();
        event->accept();
        return;
    }
    // Enter never presses OK: only a focused button reacts to it.
    if (Press_Focused_Button(this, event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPlexarDialog::focusNextPrevChild(bool next)
{
    Order_Tab_By_Place(this);
    return QDialog::focusNextPrevChild(next);
}

void TPlexarDialog::closeEvent(QCloseEvent* event)
{
    if (result() == QDialog::Accepted || !isVisible()) {
        QDialog::closeEvent(event);
        return;
    }
    // The window manager's close behaves like Cancel.
    event->ignore();
    Cancel_Requested();
}

void TPlexarDialog::showEvent(QShowEvent* event)
{
    // No button is a default button: Enter must not press OK.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (L_SW_Code) {
        L_SW_Code->setText(SW_Code_Text);
        Fit_Label(L_SW_Code);
    }
    QDialog::showEvent(event);
    // The program's show comes from setVisible and is not spontaneous; the window system's
    // (restore from the task bar, a new map of the window) is.
    if (event->spontaneous())
        return;
    // The control that had the focus when the dialog was last hidden would take it again.
    if (QWidget* kept = focusWidget())
        kept->clearFocus();
    FormShow();
    Refresh_Label_Names(this);
    Fit_Window(this);
    if (focusWidget())
        Order_Tab_By_Place(this);
    else
        Focus_First_Field();
    // The style draws a control's focus frame once the focus has moved by the keyboard; a
    // dialog's focus is the keyboard's from its show on.
    setAttribute(Qt::WA_KeyboardFocusChange);
}
