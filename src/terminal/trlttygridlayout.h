// The grid of the terminal settings pages. Each cell holds a one-column
// sub-grid in which the items placed in that cell stack from top to bottom;
// an item placed in a column left of the last one starts a new row.
#pragma once

#include <QGridLayout>

class TrlttyGridLayout : public QGridLayout
{
    Q_OBJECT

public:
    explicit TrlttyGridLayout(int columns, QWidget *parent = nullptr);

    int columns() const { return m_Columns; }

    // A position below 65536 is a column (taken modulo the column count);
    // above, the low 16 bits are the column and the high 16 bits the span
    // less one.
    void addAt(int position, QWidget *widget);
    void addAt(int position, QLayout *layout);

private:
    // The sub-grid the next item at the position goes to, and its span.
    TrlttyGridLayout *cellFor(int position);
    void addToCell(TrlttyGridLayout *cell, QWidget *widget, QLayout *layout);

    int m_Columns;
    int m_LastColumn = 0;
    int m_Row = 0;
    // As a sub-grid: the row its next item takes.
    int m_NextCellRow = 0;
};

class QLabel;

// A label with its control: above it at 100 percent, else beside it with the
// columns stretched 100 - percent to percent.
TrlttyGridLayout *labelAndControl(QLabel *label, QWidget *control, int percent);
TrlttyGridLayout *labelAndControl(QLabel *label, QLayout *control, int percent);
