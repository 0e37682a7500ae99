// The general parameters dialog from the keyboard in every model (both hardware variants where
// the model has two): a group folded by its "-" (Tab to it, Space) takes its controls out of the
// Tab chain and out of what a screen reader reads, until "+" unfolds it and they come back in
// their place; the Tab chain goes by place throughout. A folded field keeps and saves its value,
// and what is typed after a fold never lands in it.

#include "editors/pargen/UParGen.h"
#include "editors/core/ParGen_Layout.h"
#include "ground/model_codes.h"
#include "project/ParGen_File.h"
#include "state/UComon.h"
#include "tests/editors/support/project_state.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pictures.h"
#include "tests/support/tab_walk.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class ParGen_Keyboard : public Recorded_Boxes_Test<QList<QPair<Box_Kind, QString>>> {
protected:
    void TearDown() override
    {
        dlg.reset();
        Recorded_Boxes_Test::TearDown();
    }
    void Open(int model)
    {
        Open_Project_State(model, dir.path());
        dlg = std::make_unique<TFParGen>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    // Tab from the focus until target has it; false when the round never reaches it.
    static bool Tab_To(QWidget* target)
    {
        for (int i = 0; i < 300 && QApplication::focusWidget() && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    // The box's controls that Tab reaches while it is unfolded, its fold buttons left out.
    QList<QWidget*> Box_Controls(QGroupBox* box) const
    {
        QList<QWidget*> out;
        for (QWidget* w : Focusable_Controls(dlg.get())) {
            if (box->isAncestorOf(w) && !w->objectName().endsWith(QLatin1String("_Collapse"))
                && !w->objectName().endsWith(QLatin1String("_Expande")))
                out << w;
        }
        return out;
    }
    void Check_Tab_By_Place()
    {
        const QList<QWidget*> walk = Tab_Walk(dlg.get());
        const QString faults = Place_Faults(walk, Focusable_Controls(dlg.get()));
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString() << "\nwalk: " << Control_Names(walk).toStdString();
    }

    std::unique_ptr<TFParGen> dlg;
};

bool Read_As_Shown(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a && !a->state().invisible;
}

} // namespace

TEST_F(ParGen_Keyboard, AFoldedGroupLeavesTheTabChainUntilItUnfoldsInItsPlace)
{
    for (int model : All_Models) {
        for (int variant : Has_Hardware_Variants(model) ? QList<int>{0, 1} : QList<int>{0}) {
            SCOPED_TRACE(Model_Name(model).toStdString() + " variant " + std::to_string(variant));
            Open(model);
            if (variant != 0)
                dlg->CB_Select_Device->setCurrentIndex(variant);
            Check_Tab_By_Place();
            for (const QString& name : ParGen_Boxes(model)) {
                SCOPED_TRACE(name.toStdString());
                QGroupBox* box = dlg->Box(name);
                const QList<QWidget*> controls = Box_Controls(box);
                ASSERT_FALSE(controls.isEmpty());
                QWidget* fold = box->findChild<QWidget*>(QStringLiteral("Btn_%1_Collapse").arg(name.mid(3)), Qt::FindDirectChildrenOnly);
                if (!fold)
                    fold = box->findChild<QWidget*>(QStringLiteral("Btn_Select_Device_Collapse"));
                ASSERT_TRUE(fold);
                ASSERT_TRUE(Tab_To(fold));
                QTest::keyClick(fold, Qt::Key_Space);
                ASSERT_EQ(box->height(), ParGen_Collapsed_Height);
                QWidget* unfold = QApplication::focusWidget();
                ASSERT_TRUE(unfold && unfold->objectName().endsWith(QLatin1String("_Expande")));

                const QList<QWidget*> folded_walk = Tab_Walk(dlg.get());
                for (QWidget* c : controls) {
                    EXPECT_FALSE(folded_walk.contains(c)) << "Tab reaches the folded " << c->objectName().toStdString();
                    EXPECT_FALSE(Read_As_Shown(c)) << "a screen reader reads the folded " << c->objectName().toStdString();
                }
                EXPECT_EQ(Place_Faults(folded_walk, Focusable_Controls(dlg.get())).toStdString(), "");
                if (model == MODEL_LUNTAR && name == QLatin1String("GB_J1939") && variant == 0)
                    Save_Picture(*dlg, QStringLiteral("pargen_j1939_folded"));

                ASSERT_TRUE(Tab_To(unfold));
                QTest::keyClick(unfold, Qt::Key_Space);
                ASSERT_EQ(QApplication::focusWidget(), fold);
                const QList<QWidget*> walk = Tab_Walk(dlg.get());
                // Back in their place: right after the fold button, and by place.
                ASSERT_GE(walk.size(), controls.size() + 1);
                for (QWidget* c : controls) {
                    EXPECT_TRUE(walk.contains(c)) << "Tab misses the unfolded " << c->objectName().toStdString();
                    EXPECT_TRUE(Read_As_Shown(c)) << c->objectName().toStdString();
                }
                EXPECT_TRUE(controls.contains(walk[1])) << "after the fold button comes " << walk[1]->objectName().toStdString();
                EXPECT_EQ(Place_Faults(walk, Focusable_Controls(dlg.get())).toStdString(), "")
                    << Control_Names(walk).toStdString();
            }
            dlg.reset();
        }
    }
}

// Fold the J1939 group, Tab, type: nothing lands in a folded field, and OK saves the folded
// fields' values as they were.
TEST_F(ParGen_Keyboard, TypingAfterAFoldNeverChangesAFoldedField)
{
    for (int model : All_Models) {
        SCOPED_TRACE(Model_Name(model).toStdString());
        Device_Model = model;
        Project_Folder = dir.path();
        Set_Files();
        ParGen_Values values = ParGen_Defaults(model, true);
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key() == QLatin1String("E_TO_J1939"))
                it.value() = QStringLiteral("250");
        }
        ASSERT_TRUE(Write_ParGen(Project_Path(Project_File::ParGen), model, values));
        const ParGen_Read before = Read_ParGen(Project_Path(Project_File::ParGen), model);
        Open(model);
        QWidget* fold = dlg->findChild<QWidget*>(QStringLiteral("Btn_J1939_Collapse"));
        ASSERT_TRUE(Tab_To(fold));
        QTest::keyClick(fold, Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* typed_in = QApplication::focusWidget();
        ASSERT_TRUE(typed_in);
        EXPECT_FALSE(dlg->Box(QStringLiteral("GB_J1939"))->isAncestorOf(typed_in)) << typed_in->objectName().toStdString();
        QTest::keyClicks(typed_in, QStringLiteral("9"));
        dlg->Btn_OK->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << (boxes.isEmpty() ? std::string() : boxes.last().second.toStdString());
        const ParGen_Read after = Read_ParGen(Project_Path(Project_File::ParGen), model);
        for (auto it = before.values.cbegin(); it != before.values.cend(); ++it) {
            const bool field = it.key().startsWith(QLatin1String("E_")) || it.key().startsWith(QLatin1String("CB_"));
            if (field && dlg->Box(QStringLiteral("GB_J1939"))->findChild<QWidget*>(it.key())) {
                EXPECT_EQ(after.values.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
            }
        }
        dlg.reset();
    }
}
