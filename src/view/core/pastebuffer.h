// Rows pasted into a table, handed to the application one field at a time:
// each value goes into the table's current cell and "nextfield" moves the
// runtime on; the next value follows once the runtime has answered.
#pragma once

#include "view/core/node.h"

#include <QList>
#include <QStringList>

class View;

class PasteBuffer
{
public:
    explicit PasteBuffer(View *view);

    View *view() const { return m_view; }

    // Cuts the text into rows (at "\r\n" when it holds one, else at "\n")
    // and values (at tabs) for the target; empty parts stay, so a trailing
    // line break adds one empty value. Rows already held stay in front of
    // the new ones, and pasting starts again at the first row.
    void start(const NodePointer &target, const QString &text);
    // Rows are held, and the current row and column lie inside them.
    bool hasPendingValues() const;
    const NodePointer &target() const { return m_target; }
    // Puts the next value into the target's current cell and moves the
    // runtime to the next field while values remain; empties the buffer
    // after the last one.
    void pasteNext();
    void clear();

    const QList<QStringList> &rows() const { return m_rows; }
    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    View *m_view;
    NodePointer m_target;
    QList<QStringList> m_rows;
    int m_column = -1;
    int m_row = -1;
};
