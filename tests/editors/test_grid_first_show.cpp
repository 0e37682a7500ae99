// A grid and its labels before and after their first showing: a grid never shown keeps its
// columns, cells and selection, and shows them unchanged; a label sized from a caption measured
// before takes the size a fresh measure gives.
#include "editors/common/plexar_grid.h"
#include "forms/plexar_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace {

// Three data columns, which are grid columns 1 to 3 after the number column. A is 90 wide, B is
// hidden, and C is a list column with the items x and y.
QList<Grid_Column> Columns()
{
    Grid_Column a;
    a.fixed_header = QStringLiteral("A");
    a.width = 90;
    Grid_Column b;
    b.fixed_header = QStringLiteral("B");
    b.hidden = true;
    b.width = 50;
    Grid_Column c;
    c.fixed_header = QStringLiteral("C");
    c.kind = Cell_Kind::List;
    c.items = {QStringLiteral("x"), QStringLiteral("y")};
    return {a, b, c};
}

TEST(GridFirstShow, ColumnsCellsAndSelectionSetBeforeTheShowHold)
{
    QWidget form;
    form.resize(400, 300);
    auto* grid = new TPlexarGrid(&form);
    grid->setGeometry(0, 0, 400, 300);
    // After the show, the last column takes the rest of the 400: 400 − 32 (the number column) − 90
    // (A) − 20 = 258. Hidden B's 50 is not taken off.
    grid->Configure(Columns(), 400);
    // A width set before the first show must survive it. Only a later Configure resets the number
    // column to 32.
    grid->setColumnWidth(0, 70);
    grid->Set_Data_Rows(5);
    grid->Set_Cell(1, 2, QStringLiteral("two"));
    grid->Set_Cell(3, 4, QStringLiteral("y"));

    // Before any showing.
    EXPECT_EQ(grid->columnWidth(0), 70);
    EXPECT_EQ(grid->columnWidth(1), 90);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(grid->isColumnHidden(3));
    // Current row 0 means no cell is selected. Select_Cell makes row 3 current even before any
    // show.
    EXPECT_EQ(grid->Current_Row(), 0);
    grid->Select_Cell(1, 3);
    EXPECT_EQ(grid->Current_Row(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 5);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(grid->columnWidth(0), 70);
    EXPECT_EQ(grid->columnWidth(1), 90);
    EXPECT_EQ(grid->columnWidth(3), 400 - 32 - 90 - 20);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->Current_Row(), 3);
    // Data row 2 is model row 1, and grid column 1 is model column 1.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("two"));
    EXPECT_EQ(grid->Cell(3, 4), QStringLiteral("y"));
    EXPECT_EQ(grid->List_Items(3), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

    // A later Configure on the shown grid applies at once.
    grid->Configure(Columns(), 300);
    EXPECT_EQ(grid->columnWidth(0), 32);
    EXPECT_EQ(grid->columnWidth(3), 300 - 32 - 90 - 20);
}

TEST(GridFirstShow, FittedLabelsTakeTheSizeOfAFreshMeasure)
{
    QWidget form;
    form.setFont(Plexar_Font());
    // Address appears twice, so its second fit follows a fit already made for the same text and
    // font. The empty text is measured like any other.
    const QStringList texts = {QStringLiteral("Address"), QStringLiteral("Baudrate"), QStringLiteral("Address"), QString(),
                               QStringLiteral("A much longer caption of a field")};
    for (const QFont& font : {Plexar_Font(), Plexar_Font(20, true), Plexar_Font(8, true)}) {
        for (const QString& text : texts) {
            QLabel fitted(text, &form);
            fitted.setTextFormat(Qt::PlainText);
            fitted.setFont(font);
            Fit_Label(&fitted);
            QLabel measured(text, &form);
            measured.setTextFormat(Qt::PlainText);
            measured.setFont(font);
            measured.adjustSize();
            EXPECT_EQ(fitted.size(), measured.size()) << text.toStdString() << " " << font.key().toStdString();
        }
    }
    // Margins, contents margins, alignments, tabs and ampersands are measured as the label
    // measures them.
    struct Setup {
        int margin;
        QMargins contents;
        Qt::Alignment align;
        const char* text;
    };
    const Setup setups[] = {
        {3, {}, Qt::AlignLeft | Qt::AlignVCenter, "Margin"},
        {0, {2, 1, 4, 5}, Qt::AlignLeft | Qt::AlignVCenter, "Contents margins"},
        {1, {1, 1, 1, 1}, Qt::AlignCenter, "Centred text"},
        {0, {}, Qt::AlignRight | Qt::AlignBottom, "Right and bottom"},
        {0, {}, Qt::AlignLeft | Qt::AlignVCenter, "Tab\tstop"},
        {0, {}, Qt::AlignLeft | Qt::AlignVCenter, "Save && Exit & go"},
        {0, {}, Qt::AlignLeft | Qt::AlignVCenter, "Two\nlines"},
        {0, {}, Qt::AlignLeft | Qt::AlignVCenter, "Gr\xc3\xb6\xc3\x9f" "e \xc3\xa9t\xc3\xa9 \xe2\x80\x94 1/10 ms"},
    };
    for (const QFont& font : {Plexar_Font(), Plexar_Font(20, true)}) {
        for (const Setup& setup : setups) {
            // Both labels get the same settings and are freed with the form.
            QLabel* labels[2] = {new QLabel(&form), new QLabel(&form)};
            for (QLabel* l : labels) {
                l->setTextFormat(Qt::PlainText);
                l->setFont(font);
                l->setMargin(setup.margin);
                l->setContentsMargins(setup.contents);
                l->setAlignment(setup.align);
                l->setText(QString::fromUtf8(setup.text));
            }
            Fit_Label(labels[0]);
            labels[1]->adjustSize();
            EXPECT_EQ(labels[0]->size(), labels[1]->size()) << setup.text << " " << font.key().toStdString();
        }
    }

    // A fixed height bounds the size as it bounds adjustSize's.
    for (int round = 0; round < 2; ++round) {
        QLabel fitted(QStringLiteral("Title"), &form);
        fitted.setFont(Plexar_Font(20, true));
        fitted.setFixedHeight(32);
        Fit_Label(&fitted);
        QLabel measured(QStringLiteral("Title"), &form);
        measured.setFont(Plexar_Font(20, true));
        measured.setFixedHeight(32);
        measured.adjustSize();
        EXPECT_EQ(fitted.size(), measured.size());
    }
}

} // namespace
