// View class of the "Grid" element, the ordinary container of form items on
// a grid of character cells. Its strategy, chosen from its form's, makes the
// grid widget and places the children; with the "layoutType" style "form"
// the children go into a two-column form layout (label and field) instead.
#pragma once

#include "view/aui/auigrid.h"
#include "view/compat/compatnode.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

class NGridPrivate;
class QFormLayout;
class QPoint;

class NGrid : public AuiGrid, public CompatNode
{
public:
    NGrid(View *view, const NodePointer &parent, int id);
    ~NGrid() override;

    NGridPrivate *strategy() const;
    // The widget that holds the form layout; null when the grid has none.
    QWidget *formLayoutHost() const { return m_formLayoutHost.data(); }
    QFormLayout *formLayout() const;

    // A Screen is a Grid of the traditional screen layout.
    virtual bool isScreen() const { return false; }
    // The element's own tag atom: "Grid", or "Screen" for a Screen.
    virtual const char *elementName() const;
    // Whether the global point lies on the cells of a ScrollArea child.
    virtual bool childSpanContains(const NodePointer &child, const QPoint &globalPoint) const;

    // --- Node ---
    void removing() override;
    // The larger of the attributes' span and the content's, kept until
    // the cached cell size is cleared.
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    void childRemoving(const NodePointer &child) override;
    void createView() override;
    void afterChildrenBuilt() override;
    bool transparentByDefault() const override { return true; }
    void applyColors(const QColor &foreground, const QColor &background) override;

    // --- GriddedNode ---
    // Cached in the node's cell size.
    QSize gridSize() override;
    WBaseGrid *createGridWidget(QWidget *parent, const QString &name,
                                const QString &layoutName) override;
    void placeChildWidget(const NodePointer &child, QWidget *widget, bool add,
                          WBaseGrid *grid) override;

    // --- CompatNode ---
    // Traditional when the form's strategy is; modern otherwise.
    void createPrivate() override;

    // Left and right margins of the frames of Group children in the compact
    // spacing: 3 on the sides that do not reach the outer group edges.
    static QList<QPair<int, int>> compactGroupMargins(const QList<NodePointer> &groups);

private:
    bool isTraditional() const;
    // The row of a child in the form layout: after the children before it,
    // SpacerItems not counted unless the child is one.
    int formRowOf(const NodePointer &child) const;
    void insertFormRow(const NodePointer &child, QWidget *widget);
    void removeFormRow(QWidget *widget);

    QPointer<QWidget> m_formLayoutHost;
};
