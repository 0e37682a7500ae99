/*
 * Gives the configurator's forms a common look and behaviour: a font helper, the form background,
 * plain labels, translated captions set by object name, and a grey title area with the software
 * code and description. TPlexarDialog uses these helpers to build a fixed-size modal dialog. In
 * it, Escape and the window's close button both go to Cancel_Requested, and Enter only clicks the
 * focused button.
 */
#include "shell/widgets/plexar_form.h"

#include "shell/core/UComon.h"
#include "shell/core/ULanguage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>

QFont Plexar_Font(int point_size, bool bold)
{
    // Looked up once, on the first call; fonts installed later do not change the choice.
    static const bool has_verdana = QFontDatabase::families().contains(QStringLiteral("Verdana"));
    QFont font = has_verdana ? QFont(QStringLiteral("Verdana")) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!has_verdana)
        font.setStyleHint(QFont::SansSerif);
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
    // Set on the form, so child widgets that keep their default font inherit it.
    form->setFont(Plexar_Font());
}

QLabel* Make_Label(QWidget* parent, const QString& object_name, int left, int top, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    // Plain text keeps markup characters in translated texts from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    // Sized to the text given here; a later setText needs another adjustSize, as Set_Captions
    // does.
    label->adjustSize();
    return label;
}

void Set_Captions(const std::function<QWidget*(const QString&)>& control, std::span<const Caption> captions, int check_height)
{
    for (const Caption& c : captions) {
        QWidget* w = control(QString::fromLatin1(c.control));
        // The first matching type wins; a missing control (null) or a widget of another type is
        // skipped.
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            box->setTitle(LT(c.text));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(LT(c.text));
            label->adjustSize();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setText(LT(c.text));
            // With check_height > 0 the width fits the new text and the height is forced, e.g. 17
            // gives a box as wide as its caption and 17 pixels high; otherwise the box keeps its
            // old size.
            if (check_height > 0) {
                check->adjustSize();
                check->resize(check->width(), check_height);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->setText(LT(c.text));
        }
    }
}

void Set_Captions(QWidget* form, std::span<const Caption> captions, int check_height)
{
    Set_Captions([form](const QString& name) { return form->findChild<QWidget*>(name); }, captions, check_height);
}

Title_Area Add_Title_Area(QWidget* form, int left, int code_top, int desc_top)
{
    Title_Area t;
    t.L_SW_Code = Make_Label(form, QStringLiteral("L_SW_Code"), left, code_top, SW_Code_Text);
    QFont code_font = Plexar_Font(20, true);
    t.L_SW_Code->setFont(code_font);
    t.L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    t.L_SW_Code->setFixedHeight(32);
    t.L_SW_Code->adjustSize();
    t.L_SW_Desc = Make_Label(form, QStringLiteral("L_SW_Desc"), left, desc_top, SW_Desc_Text);
    t.L_SW_Desc->setFont(Plexar_Font(8, true));
    t.L_SW_Desc->setStyleSheet(QStringLiteral("color: grey;"));
    t.L_SW_Desc->adjustSize();
    return t;
}

TPlexarDialog::TPlexarDialog(QWidget* parent, bool with_title_area)
    : QDialog(parent)
{
    Apply_Form_Style(this);
    setModal(true);
    // CustomizeWindowHint limits the frame to the listed hints: a title and a close button, with
    // no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    if (with_title_area) {
        const Title_Area t = Add_Title_Area(this);
        L_SW_Code = t.L_SW_Code;
        L_SW_Desc = t.L_SW_Desc;
    }
}

void TPlexarDialog::Set_Client_Size(int width, int height)
{
    setFixedSize(width, height);
}

void TPlexarDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape goes to Cancel_Requested rather than to QDialog's own reject.
        Cancel_Requested();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter never presses OK: only a focused button reacts to it.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPlexarDialog::closeEvent(QCloseEvent* event)
{
    // An accepted or already hidden dialog closes normally; only an open, unaccepted one is
    // redirected.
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
        // Cleared on every show, so buttons added after construction are covered as well.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (L_SW_Code) {
        // Refreshed on each show because SW_Code_Text can change after the dialog was built.
        L_SW_Code->setText(SW_Code_Text);
        L_SW_Code->adjustSize();
    }
    QDialog::showEvent(event);
}
