// View class of the "Form" element: the layout area of one window. It picks
// its rendering strategy, keeps the window size of each form name in the
// settings store, applies the form's minimum size, keeps its tables by name
// and scrolls the current field into view.
#pragma once

#include "view/aui/auiform.h"
#include "view/compat/compatnode.h"

#include <QHash>
#include <QPointer>

class NFormPrivate;
class NWindow;
class WBaseGrid;
class WScrollView;

class NForm : public AuiForm, public CompatNode
{
public:
    NForm(View *view, const NodePointer &parent, int id);
    ~NForm() override;

    NFormPrivate *strategy() const;
    // The ActionDefaultList of this form: the newest one made inside it.
    const NodePointer &actionDefaultList() const { return m_actionDefaultList; }
    void setActionDefaultList(const NodePointer &list) { m_actionDefaultList = list; }
    // The traditional strategy draws the form on character cells.
    bool isCompatForm() const;
    // The scroll area of a modern form; null for a traditional one.
    WScrollView *scrollView() const;
    WBaseGrid *layoutGrid() const;
    bool forcesDefaultSettings() const { return m_forceDefaultSettings; }

    // The group of the form's state in the settings store, ending in "/";
    // all unnamed forms share "Forms//".
    QString settingsPrefix() const;
    // A changed version drops everything stored under the form's name.
    void applyVersion(const QString &version);

    // Tables register under their "tabName"; the first live one of a name
    // keeps it.
    void registerTable(const QString &name, const NodePointer &table);
    NodePointer findNodeByName(const QString &name) const;
    // The list-navigation local actions of every table, under the dialog.
    void addTableNavigationActions(const NodePointer &dialog);

    // Scrolls the form so that node's widget shows (the View's render pass).
    void ensureNodeVisible(const NodePointer &focusNode, const NodePointer &node);
    // The form waits in the View's list of forms that bring an element into
    // view.
    bool isVisibleIdPending() const { return m_inVisibleIdList; }
    void setVisibleIdPending(bool on) { m_inVisibleIdList = on; }
    // The scroll area's geometry is brought up to date in the next pass of
    // the event loop.
    void restartGeometryTimer();

    // Called by the strategies as they build the widgets.
    void setScrollView(WScrollView *scrollView);
    void setLayoutGrid(WBaseGrid *grid);

    // --- Node ---
    void removing() override;
    void releaseView() override;
    void attributeChanged(const char *name, const QString &value) override;
    void addSpacers(bool &horizontal, bool &vertical) override;
    QWidget *layoutWidget() const override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void show() override;
    void hide() override;
    void showWidget() override;
    void hideWidget() override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void removeChildWidget(const NodePointer &child) override;
    void createView() override;
    void applyFont(int *state) override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // --- CompatNode ---
    void createPrivate() override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    NWindow *windowNode();
    QWidget *topWidget() const;
    void readForceDefaultSettings();
    bool usesSettings() const;
    // Drops everything stored under the form's group (a version change).
    void removeStoredGroup(const QString &prefix);
    void restoreWindowSize();
    void saveWindowSize();
    void applyMinimumSize();
    void resizeWindowToHint();

    QPointer<WScrollView> m_scrollView;
    QPointer<WBaseGrid> m_layoutGrid;
    // Weak: the index must not keep a removed table alive.
    QHash<QString, QPointer<Node>> m_tableIndex;
    int m_geometryTimer = 0;
    int m_resizeTimer = 0;
    bool m_forceDefaultSettings = false;
    bool m_inVisibleIdList = false;
    NodePointer m_actionDefaultList;
};
