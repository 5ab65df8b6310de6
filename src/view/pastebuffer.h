// Rows pasted into a table, handed to the application one field at a time.
#pragma once

#include "view/node.h"

class View;

class PasteBuffer
{
public:
    explicit PasteBuffer(View *view);

    View *view() const { return m_view; }

    // Rows are held, and the current row and column lie inside them.
    bool hasPendingValues() const;
    const NodePointer &target() const { return m_target; }
    void pasteNext();
    void clear();

private:
    View *m_view;
    NodePointer m_target;
};
