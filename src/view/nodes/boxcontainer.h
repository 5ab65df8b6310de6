// Base of the HBox and VBox elements: lines the children up in a box layout
// at their places among the box's children, or in a splitter whose pane
// sizes are kept per form in the settings store.
#pragma once

#include "view/core/node.h"
#include "view/widget/wboxlayout.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QSpacerItem;
class QSplitter;

class BoxContainer : public Node
{
    Q_OBJECT

public:
    BoxContainer(View *view, const NodePointer &parent, int id, const char *tag);
    ~BoxContainer() override;

    // "Forms/Splitters/" + form name [+ "." + tag] + "/", the form name and
    // tag escaped as settings groups.
    QString splitterKey() const;
    const QString &settingsKey() const { return m_settingsKey; }
    bool isSplitter() const { return m_splitter; }
    bool hasSpacerItemChild() const { return m_hasSpacerItems; }
    void setHasSpacerItemChild(bool has) { m_hasSpacerItems = has; }
    WBoxLayout *boxLayout() const { return m_boxLayout.data(); }
    QSplitter *splitterWidget() const;
    // The place of child among its parent's children, SpacerItems not
    // counted unless child is one or countSpacers says so.
    static int logicalPosition(const NodePointer &child, bool countSpacers = false);
    int layoutPosition(const NodePointer &child) const;

    // --- Node ---
    void removing() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    QString qaObjectName() const override;
    void afterChildrenBuilt() override;
    bool transparentByDefault() const override { return true; }

public slots:
    // Restores the stored splitter state, else gives each pane its hint.
    void updateSizes();

protected:
    // The widgets of the box, made by the HBox and VBox views.
    void createBoxWidgets(Qt::Orientation orientation, const QString &name);
    // The box's size in cells: the spans of its visible children summed
    // along the orientation (plus one), the largest across it.
    QSize boxSize(Qt::Orientation orientation) const;
    bool forcesDefaultSettings() const;

    QList<NodePointer> m_spacerChildren;
    // The items of the spacer children, owned by the box layout.
    QHash<const Node *, QSpacerItem *> m_spacerItems;
    bool m_splitter = false;
    bool m_hasSpacerItems = false;
    QPointer<WBoxLayout> m_boxLayout;
    QString m_settingsKey;
};
