// View class of the "Page" element: one tab of its folder, holding a grid
// for the page's layout.
#pragma once

#include "view/aui/auipage.h"
#include "view/widget/wgrid2.h"

#include <QPixmap>
#include <QPointer>

class NFolder;

class NPage : public AuiPage
{
public:
    NPage(View *view, const NodePointer &parent, int id)
        : AuiPage(view, parent, id)
    {}

    NFolder *folder() const;
    WGrid2 *pageGrid() const { return m_pageGrid.data(); }
    // Makes the page the current tab of its folder unless it is hidden.
    void showInFolder();
    // The page's tab, -1 when it is no tab.
    int tabIndex() const;

    // --- Node ---
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    QString identifierName() const override;
    void takeFocus() override;
    QWidget *layoutWidget() const override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void show() override;
    void hide() override;
    void showWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;
    void applyFont(int *state) override;
    bool applyPixmap(const QPixmap &pixmap) override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;

private:
    QPointer<WGrid2> m_pageGrid;
    QPixmap m_background;
    bool m_hasBackground = false;
};
