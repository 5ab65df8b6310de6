// View class of the "Group" element: a titled group box around a grid of
// children; or, with "gridChildrenInParent" directly inside a Group or a
// Grid, a frame laid over children that sit in the parent's own grid.
#pragma once

#include "view/aui/auigroup.h"
#include "view/core/auivocabulary.h"
#include "view/nodes/gridspandefaults.h"
#include "view/widget/wgroupframe.h"

#include <QPointer>

class QSpacerItem;
class WGroupBox;

class NGroup : public AuiGroup
{
public:
    NGroup(View *view, const NodePointer &parent, int id);
    ~NGroup() override;

    void setDefaultAttributes() override { setDefaultGridSpans(this); }

    // Honoured only directly inside a Group or a Grid (a Screen carries the
    // Grid tag); fixed once the view is built.
    bool inheritsPosition() const override;

    // The frame around the group box, the widget that the parent places;
    // null until the group has built it.
    WGroupFrame *frame() const { return m_frame.data(); }
    WGroupBox *groupBox() const;
    // The four frame spacers (top, bottom, left, right); null when not
    // placed.
    QSpacerItem *frameSpacer(int side) const { return m_spacers[side]; }

    // --- GriddedNode ---
    void reserveFrameSpace(int fromRow, int toRow, int fromCol, int toCol, int spacing) override;
    QSize gridSize() override;

    // --- Node ---
    void createView() override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterChildrenBuilt() override;
    void addSpacers(bool &horizontal, bool &vertical) override;
    void show() override;
    void hide() override;
    void showWidget() override;
    void hideWidget() override;
    void insertIntoParent() override;
    void removing() override;
    QFont font() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyFont(int *state) override;
    void applyFrameStyle(QObject *widget, int *state) override;
    bool applyPixmap(const QPixmap &pixmap) override;
    void updateAccessibility() override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    bool transparentByDefault() const override { return true; }

protected:
    QPointer<WGroupFrame> m_frame;

private:
    void removeFrameSpacers();
    // The cell size, worked out once until a child's size policy clears it.
    QSize cellSpan() const;
    void setAccessible(QWidget *widget, const QString &name, const QString &description, int line);

    bool m_childrenInParent = false;
    bool m_viewCreated = false;
    QSpacerItem *m_spacers[4] = {nullptr, nullptr, nullptr, nullptr};
    // The grid the spacers were put in.
    QPointer<WBaseGrid> m_spacerGrid;
};
