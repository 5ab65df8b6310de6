// The tool bar that shows a ToolBar node in one window. It keeps the node
// alive, and tells its main window when it goes.
#pragma once

#include "view/core/node.h"

#include <QToolBar>

class WToolBar : public QToolBar
{
    Q_OBJECT

public:
    // kind: 2 built for a Window, 1 for the UserInterface, 0 for the
    // UserInterface of a tabbed MDI container.
    WToolBar(QWidget *parent, const NodePointer &node, const QString &position, int kind,
             bool textShown);
    ~WToolBar() override;

    const NodePointer &node() const { return m_node; }
    const QString &position() const { return m_position; }
    int kind() const { return m_kind; }
    bool textShown() const { return m_textShown; }
    void setTextShown(bool shown) { m_textShown = shown; }

    QSize sizeHint() const override;

private:
    NodePointer m_node;
    QString m_position;
    int m_kind = 0;
    bool m_textShown = true;
};
