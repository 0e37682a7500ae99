// Caption tables: Set_Captions keeps, per form, every entry it gave with whether a control took
// its text, and warns of an entry that finds none. Every caption table of the configurator
// finds its controls: for every model (and both hardware variants where the model has them),
// after each dialog's first show, every entry that a caption table gave to a dialog or to the
// main window found its control, and the control shows the text of that entry, in English and
// in a language that the program loads from its language file at start. Every label that took
// a caption shows it whole: in a language with longer texts than English, loaded at start or
// chosen in the options dialog once every dialog has been shown in English.

#include "main_window_fixture.h"

#include "project/schema/project_schema.h"
#include "shell/USoftOptions.h"
#include "shell/app/app_dialogs.h"
#include "forms/plexar_form.h"
#include "update/UBoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

std::string S(const QString& s) { return s.toStdString(); }

// The caption a control shows.
QString Caption_Of(const QWidget* w)
{
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return QStringLiteral("<no caption>");
}

// The text at entry n: the probes below fill the entries with texts that name their number.
constexpr Text_Id Probe_Text(int n)
{
    return static_cast<Text_Id>(n);
}

std::string Applied_Text(const QList<Applied_Caption>& applied)
{
    QStringList parts;
    for (const Applied_Caption& a : applied)
        parts.append(QStringLiteral("%1=%2%3").arg(a.control).arg(static_cast<int>(a.text)).arg(a.applied ? "" : " (none)"));
    return S(parts.join(QLatin1Char(' ')));
}

// The warnings logged while it lives.
class Warning_Recorder {
public:
    Warning_Recorder()
    {
        current = this;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                current->warnings.append(text);
        });
    }
    ~Warning_Recorder()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QStringList warnings;

private:
    static inline Warning_Recorder* current = nullptr;
    QtMessageHandler previous = nullptr;
};

// A form of each kind of control that shows a caption, and a field that shows none.
struct Caption_Form {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLabel* label = new QLabel(form.get());
    QCheckBox* check = new QCheckBox(form.get());
    QGroupBox* box = new QGroupBox(form.get());
    QPushButton* button = new QPushButton(box); // within the group box: found among descendants
    QLineEdit* field = new QLineEdit(form.get());
    Caption_Form()
    {
        form->setObjectName(QStringLiteral("FProbe"));
        label->setObjectName(QStringLiteral("L_Probe"));
        check->setObjectName(QStringLiteral("CB_Probe"));
        box->setObjectName(QStringLiteral("GB_Probe"));
        button->setObjectName(QStringLiteral("Btn_Probe"));
        field->setObjectName(QStringLiteral("E_Probe"));
    }
};

class Set_Captions_Record : public ::testing::Test {
protected:
    void SetUp() override
    {
        Build_English_Texts();
        for (int i = 0; i < Lang_Texts.size(); ++i)
            Lang_Texts[i] = QStringLiteral("Text %1").arg(i);
    }
    void TearDown() override { Build_English_Texts(); }
};

TEST_F(Set_Captions_Record, EachEntryIsKeptWithWhetherAControlTookItsText)
{
    Caption_Form f;
    EXPECT_TRUE(Applied_Captions(f.form.get()).isEmpty());
    const Caption table[] = {
        {"L_Probe", Probe_Text(10)}, {"CB_Probe", Probe_Text(11)}, {"GB_Probe", Probe_Text(12)}, {"Btn_Probe", Probe_Text(13)},
        {"E_Probe", Probe_Text(14)},   // a field shows no caption
        {"L_Renamed", Probe_Text(15)}, // no such control
    };
    Warning_Recorder log;
    Set_Captions(f.form.get(), table);
    EXPECT_EQ(S(f.label->text()), "Text 10");
    EXPECT_EQ(S(f.check->text()), "Text 11");
    EXPECT_EQ(S(f.box->title()), "Text 12");
    EXPECT_EQ(S(f.button->text()), "Text 13");
    EXPECT_EQ(S(f.field->text()), "");
    EXPECT_EQ(Applied_Text(Applied_Captions(f.form.get())),
              "L_Probe=10 CB_Probe=11 GB_Probe=12 Btn_Probe=13 E_Probe=14 (none) L_Renamed=15 (none)");
    EXPECT_EQ(S(log.warnings.join(QLatin1Char('|'))),
              "Caption table of FProbe: no control \"E_Probe\" takes text 14|"
              "Caption table of FProbe: no control \"L_Renamed\" takes text 15");

    // A later table replaces the entries of its names and adds its own, in first order.
    const Caption later[] = {{"L_Renamed", Probe_Text(20)}, {"L_Probe", Probe_Text(21)}, {"L_Other", Probe_Text(22)}};
    f.label->setObjectName(QStringLiteral("L_Renamed"));
    Set_Captions(f.form.get(), later);
    EXPECT_EQ(S(f.label->text()), "Text 20"); // renamed: its old name's entry no longer reaches it
    EXPECT_EQ(Applied_Text(Applied_Captions(f.form.get())),
              "L_Probe=21 (none) CB_Probe=11 GB_Probe=12 Btn_Probe=13 E_Probe=14 (none) L_Renamed=20 L_Other=22 (none)");
}

TEST_F(Set_Captions_Record, EveryFormOfTheCallsKeepsItsOwnEntriesUntilItGoes)
{
    Caption_Form f, g;
    const Caption table[] = {{"L_Probe", Probe_Text(30)}, {"Btn_Probe", Probe_Text(31)}};
    // Through a finder that knows only the label, as a dialog that keeps its controls by name.
    Set_Captions(f.form.get(), [&f](const QString& name) { return name == QLatin1String("L_Probe") ? f.label : nullptr; }, table);
    EXPECT_EQ(Applied_Text(Applied_Captions(f.form.get())), "L_Probe=30 Btn_Probe=31 (none)");
    EXPECT_EQ(S(f.button->text()), "");
    // Paired: the second direction's texts.
    const Paired_Caption paired[] = {{"L_Probe", Probe_Text(40), Probe_Text(41)}, {"GB_Probe", Probe_Text(42), Probe_Text(43)}};
    Set_Captions(g.form.get(), paired, true);
    EXPECT_EQ(Applied_Text(Applied_Captions(g.form.get())), "L_Probe=41 GB_Probe=43");
    EXPECT_EQ(S(g.box->title()), "Text 43");
    EXPECT_EQ(Applied_Text(Applied_Captions(f.form.get())), "L_Probe=30 Btn_Probe=31 (none)");

    const QWidget* gone = f.form.get();
    f.form.reset();
    EXPECT_TRUE(Applied_Captions(gone).isEmpty());
    EXPECT_FALSE(Applied_Captions(g.form.get()).isEmpty());
}

// A language file as a translator writes one: a UTF-8 text with a header, and a line for every
// interface text that fits on one line, worded by the language from the English text. The
// blanks at the ends of a text are kept by the enclosing pilcrows.
const QChar Pilcrow(0x00B6);

bool Fits_A_Line(const QString& english)
{
    return !english.contains(QLatin1Char('\n')) && !english.contains(QLatin1Char('\r')) && !english.contains(Pilcrow)
        && !english.contains(QLatin1String("/#/"));
}

using Wording = QString (*)(int i, const QString& english);

// Each text becomes its own: "<n> " before the English wording, so that a control showing
// another entry of the same English wording (receive and transmit dialogs repeat their texts
// under other numbers) shows the wrong text.
QString Numbered(int i, const QString& english) { return QStringLiteral("<%1> %2").arg(i).arg(english); }

// Every text twice as long as in English.
QString Doubled(int, const QString& english) { return english + english; }

QByteArray Language_File(const QStringList& english, Wording wording)
{
    QString text = QStringLiteral("Lingua di prova\r\nSTR = nessun numero\r\n");
    for (int i = 0; i < english.size(); ++i) {
        if (Fits_A_Line(english[i]))
            text += QStringLiteral("STR%1 = %2%3%2 /#/ voce %1\r\n").arg(i).arg(Pilcrow).arg(wording(i, english[i]));
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// The language's text of entry i: the file's, or English where the file has no line for it.
QString Language_Text(int i, const QString& english, Wording wording = Numbered)
{
    return Fits_A_Line(english) ? wording(i, english) : english;
}

// One start of the program: the model, its hardware variant (-1: the model has none) and
// whether the settings choose the language of the language file.
struct Start_Case {
    int model;
    int variant;
    bool language;
};

std::vector<Start_Case> Start_Cases()
{
    std::vector<Start_Case> cases;
    for (bool language : {false, true}) {
        for (int model : All_Models) {
            if (Has_Hardware_Variants(model)) {
                cases.push_back({model, 0, language});
                cases.push_back({model, 1, language});
            } else {
                cases.push_back({model, -1, language});
            }
        }
    }
    return cases;
}

class Caption_Tables : public Main_Window_Test {
protected:
    // A program folder with the settings, the language file and a project whose general
    // parameters hold the hardware variant.
    void Make_Program_Folder(const Start_Case& c, int run)
    {
        exe = dir.path() + QStringLiteral("/run%1").arg(run);
        const QString project = exe + QStringLiteral("/PROJECTS/Plant");
        ASSERT_TRUE(QDir().mkpath(project));
        ASSERT_TRUE(QDir().mkpath(exe + QStringLiteral("/LANGUAGE")));
        ASSERT_TRUE(Write_Test_File(exe + QStringLiteral("/LANGUAGE/Italiano.lng"), Language_File(English, Numbered)));
        ASSERT_TRUE(Write_Test_File(exe + QStringLiteral("/LANGUAGE/Doppio.lng"), Language_File(English, Doubled)));
        const QByteArray language = c.language ? "Italiano" : "English";
        Write_Settings_Text("<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastlang><language>" + language
                            + "</language></lastlang></Conf_Settings>");
        if (c.variant >= 0) {
            ASSERT_TRUE(Write_Test_File(project + QStringLiteral("/ParGen.xml"),
                                        "<Par_Gen><Device_Type>" + QByteArray::number(c.variant) + "</Device_Type></Par_Gen>"));
        }
    }

    // Every caption given to the form found its control, and the control shows its text.
    void Expect_Captions_Shown(QWidget* form, bool language)
    {
        for (const Applied_Caption& a : Applied_Captions(form)) {
            SCOPED_TRACE(S(a.control));
            EXPECT_TRUE(a.applied) << "no control takes text " << static_cast<int>(a.text);
            const QWidget* w = form->findChild<QWidget*>(a.control);
            ASSERT_NE(w, nullptr);
            const QString expected = language ? Language_Text(static_cast<int>(a.text), English.value(static_cast<int>(a.text))) : English.value(static_cast<int>(a.text));
            EXPECT_EQ(S(Caption_Of(w)), S(expected));
        }
    }

    // Every label of the form that took a caption is at least as large as its text: a label
    // that breaks its lines is as high as its text at its width.
    static void Expect_Labels_Fit(QWidget* form)
    {
        for (const Applied_Caption& a : Applied_Captions(form)) {
            const auto* label = form->findChild<QLabel*>(a.control);
            if (!a.applied || !label)
                continue;
            SCOPED_TRACE(S(a.control + QStringLiteral(" \"") + label->text() + QLatin1Char('"')));
            if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            } else {
                EXPECT_GE(label->width(), label->sizeHint().width()) << "the text is cut";
                EXPECT_GE(label->height(), label->sizeHint().height()) << "the text is cut";
            }
        }
    }

    // Shows every dialog once (the combined update dialog in both its forms) and runs check on
    // it while it is shown.
    static void Show_Every_Dialog(const std::function<void(TPlexarDialog*)>& check)
    {
        for (int i = 0; i < int(Dialog_Id::Count); ++i) {
            const auto id = Dialog_Id(i);
            TPlexarDialog* d = Dialog(id);
            ASSERT_NE(d, nullptr);
            // The combined update dialog lays itself out for the form it is shown as.
            const std::vector<int> args = id == Dialog_Id::FBoot ? std::vector<int>{TFBoot::Form_Ethernet, TFBoot::Form_USB}
                                                                 : std::vector<int>{0};
            for (int arg : args) {
                SCOPED_TRACE(testing::Message() << Dialog_Name(id) << "(" << arg << ")");
                Show_Once(d, arg, check);
            }
        }
    }

    static void Show_Once(TPlexarDialog* d, int arg, const std::function<void(TPlexarDialog*)>& check = {})
    {
        d->Ensure_Built();
        d->Prepare(arg);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QApplication::processEvents();
        if (check)
            check(d);
        d->hide();
    }

    // Closes the program started for a case.
    void Stop(std::unique_ptr<TFPlexareFirmWare>& w)
    {
        w->hide();
        Clear_Dialogs();
        w.reset();
        Reset_Shared_State();
        Build_English_Texts();
        Web_Host = QStringLiteral("127.0.0.1:9");
    }

    QStringList English;
};

TEST_F(Caption_Tables, EveryEntryOfEveryDialogFindsItsControlAndShowsItsText)
{
    English = Lang_Texts;
    int run = 0;
    for (const Start_Case& c : Start_Cases()) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", variant " << c.variant
                                        << (c.language ? ", language file" : ", English"));
        Make_Program_Folder(c, run++);
        Device_Model = c.model;
        auto w = Start();
        ASSERT_EQ(S(Language_Name), c.language ? "Italiano" : "English");
        ASSERT_FALSE(Project_Folder.isEmpty());
        if (c.language) {
            ASSERT_EQ(S(LT(T_List_Of_Modbus_Registers_118)), S(Language_Text(118, English[118])));
        }
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        {
            SCOPED_TRACE("main window");
            EXPECT_FALSE(Applied_Captions(w.get()).isEmpty());
            Expect_Captions_Shown(w.get(), c.language);
            Expect_Labels_Fit(w.get());
        }
        Show_Every_Dialog([&](TPlexarDialog* d) {
            Expect_Captions_Shown(d, c.language);
            Expect_Labels_Fit(d);
        });
        Stop(w);
    }
}

// The program starts in English and every dialog is shown; then the options dialog switches
// to a language whose texts are twice as long. Every label that takes a caption again, at once
// or at its next show, is sized to its new text.
TEST_F(Caption_Tables, EveryLabelHoldsItsWholeTextAfterASwitchToALongerLanguage)
{
    English = Lang_Texts;
    int run = 0;
    for (const Start_Case& c : Start_Cases()) {
        if (c.language)
            continue;
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", variant " << c.variant);
        Make_Program_Folder(c, run++);
        Device_Model = c.model;
        auto w = Start();
        Create_Dialogs(w.get(), [&w] { w->Set_Lang(); });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        Show_Every_Dialog([](TPlexarDialog*) {});

        auto* options = dynamic_cast<TFSoftOptions*>(Dialog(Dialog_Id::FSoftOptions));
        ASSERT_NE(options, nullptr);
        Show_Once(options, 0, [](TPlexarDialog* d) {
            auto* o = static_cast<TFSoftOptions*>(d);
            const int index = int(o->SL_Languages.indexOf(QStringLiteral("Doppio.lng")));
            ASSERT_GE(index, 0);
            while (o->Show_Page < index / 6 + 1)
                o->Btn_NextClick(true);
            o->LangClick(index % 6 + 1);
        });
        ASSERT_EQ(S(LT(T_List_Of_Modbus_Registers_118)), S(Language_Text(118, English[118], Doubled)));
        {
            SCOPED_TRACE("main window");
            Expect_Labels_Fit(w.get());
        }
        Show_Every_Dialog([](TPlexarDialog* d) { Expect_Labels_Fit(d); });
        Stop(w);
    }
}

} // namespace
