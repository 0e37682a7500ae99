// The fit of fields to their font: a combo box or an edit field whose room is lower than its
// font's line becomes as high as its style makes it, grown as much upwards as downwards; what
// then meets it below moves on, a row of controls at one top edge together; fields that hold
// their text keep their places.
#include "forms/text_fit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct Rows {
    QWidget panel;
    QLabel* label = new QLabel(QStringLiteral("Name"), &panel);
    QComboBox* combo = new QComboBox(&panel);
    QLineEdit* edit = new QLineEdit(&panel);
    QComboBox* below_combo = new QComboBox(&panel);
    QLineEdit* below_edit = new QLineEdit(&panel);

    // The first row's fields are height high; the second row's hold their text.
    explicit Rows(int height)
    {
        panel.resize(320, 200);
        combo->addItem(QStringLiteral("250K"));
        below_combo->addItem(QStringLiteral("500K"));
        label->setGeometry(10, 40, 60, label->sizeHint().height());
        combo->setGeometry(100, 40, 100, height);
        edit->setGeometry(210, 40, 90, height);
        const int next = 40 + height + 4;
        below_combo->setGeometry(100, next, 100, combo->sizeHint().height());
        below_edit->setGeometry(210, next, 90, edit->sizeHint().height());
    }
};

TEST(Text_Fit, A_Field_Lower_Than_Its_Font_Grows_To_Its_Height_And_Pushes_The_Row_Below)
{
    Rows rows(12);
    ASSERT_LT(12, rows.combo->fontMetrics().height()) << "the fixture's fields are cut";
    rows.panel.show();
    Fit_Texts(&rows.panel);
    EXPECT_EQ(rows.combo->height(), rows.combo->sizeHint().height());
    EXPECT_EQ(rows.edit->height(), rows.edit->sizeHint().height());
    // Grown about its middle: level with its label.
    EXPECT_LE(std::abs(rows.combo->geometry().center().y() - (40 + 6)), 1);
    EXPECT_LE(std::abs(rows.edit->geometry().center().y() - (40 + 6)), 1);
    EXPECT_EQ(rows.combo->x(), 100);
    EXPECT_EQ(rows.combo->width(), 100);
    // The row below moved on past them, as one row.
    EXPECT_GT(rows.below_combo->y(), rows.combo->geometry().bottom());
    EXPECT_GT(rows.below_edit->y(), rows.edit->geometry().bottom());
    EXPECT_EQ(rows.below_combo->y(), rows.below_edit->y());
    const QList<QWidget*> controls{rows.label, rows.combo, rows.edit, rows.below_combo, rows.below_edit};
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry())) << i << " over " << j;
    }
}

TEST(Text_Fit, Fields_That_Hold_Their_Text_Keep_Their_Places)
{
    Rows rows(22);
    ASSERT_GE(22 - 4, rows.combo->fontMetrics().height());
    rows.panel.show();
    const QList<QWidget*> controls{rows.label, rows.combo, rows.edit, rows.below_combo, rows.below_edit};
    QList<QRect> before;
    for (QWidget* w : controls)
        before << w->geometry();
    Fit_Texts(&rows.panel);
    for (qsizetype i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), before[i]) << i;
}
} // namespace
