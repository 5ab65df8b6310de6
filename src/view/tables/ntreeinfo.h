// View class of the "TreeInfo" element: marks its Table as a tree and holds
// the top TreeItems. Once its first subtree is built it resets the table's
// tree model; a table whose view is no tree ends the application.
#pragma once

#include "view/aui/auitreeinfo.h"

class NTable;

class NTreeInfo : public AuiTreeInfo
{
public:
    NTreeInfo(View *view, const NodePointer &parent, int id);
    ~NTreeInfo() override;

    void removing() override;
    void afterChildrenBuilt() override { initModel(); }
    void initModel();

    // Set from creation until the subtree's widgets were built: the model
    // announces no rows meanwhile, it is reset afterwards.
    bool isModelInitPending() const { return m_initPending; }
    NTable *table() const;

private:
    NodePointer m_table;
    bool m_initPending = true;
};
