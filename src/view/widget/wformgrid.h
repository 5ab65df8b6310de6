// A grid that belongs to a form node and takes no part in resizing (it
// ignores its resize events). Kept for the widgets' programming interface.
#pragma once

#include "view/core/node.h"
#include "view/widget/wgrid2.h"

class WFormGrid : public WGrid2
{
    Q_OBJECT

public:
    WFormGrid(QWidget *parent, const QString &name, const QString &layoutName,
              const NodePointer &form);
    ~WFormGrid() override;

    const NodePointer &form() const { return m_form; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    NodePointer m_form;
};
