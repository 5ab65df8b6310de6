// View class of the "Folder" element: a tab widget whose tabs are the
// visible Page children. The folder shows the page that the user or the
// runtime asks for, moves the focus into a page the user opens and performs
// a page's action when it is selected.
#pragma once

#include "view/aui/auifolder.h"

#include <QPointer>

class NPage;
class QTabWidget;

class NFolder : public AuiFolder
{
    Q_OBJECT

public:
    // A page's action goes to the runtime this long after the selection.
    static constexpr int PageActionDelay = 100;
    // Tab changes count only this long after the folder was first shown.
    static constexpr int ShowSettleDelay = 50;

    NFolder(View *view, const NodePointer &parent, int id);
    ~NFolder() override;

    QTabWidget *tabWidget() const;
    bool shownOnce() const { return m_shownOnce; }
    int actionTimerId() const { return m_actionTimer; }

    void selectPage(QWidget *pageWidget, bool sameAsCurrent);
    // A programmatic switch: no selection runs for it.
    void setCurrentPageWidget(QWidget *pageWidget);
    void showPage(NPage *page);
    void hidePage(NPage *page);
    // The next tab, after the last the first.
    void showNextPage();
    // The previous tab, before the first the last.
    void showPreviousPage();
    // Children whose "hidden" reads 0.
    int visiblePageCount() const;

    // --- Node ---
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    int effectiveGridWidth() const override;
    int effectiveGridHeight() const override;
    void insertChildWidget(const NodePointer &child, int flag = 0) override;
    void createView() override;
    void applyFont(int *state) override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    bool transparentByDefault() const override { return true; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void checkVisibility(QWidget *newPageWidget);

public slots:
    void setCurrentChanged(int index);
    void restoreConnections();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    NPage *pageOfWidget(QWidget *pageWidget) const;
    bool windowIsCurrent();
    // Why a page selection moves the focus: the current node before a page
    // action, the chosen node of a page the user moved to, or the current
    // node taking the focus again.
    enum FocusMove { BeforePageAction, ChosenInPage, KeepCurrent };
    // Moves the focus to node, or keeps it there, in the way its kind asks.
    void focusByKind(const NodePointer &node, FocusMove move);

    bool m_shownOnce = false;
    bool m_selecting = false;
    bool m_shortcutSeen = false;
    int m_showTimer = 0;
    int m_reconnectTimer = 0;
    int m_actionTimer = 0;
    NodePointer m_pendingAction;
};

// The largest span of a container's visible children, cached in the node
// with its own span: used by folders and pages.
QSize visibleChildrenSpan(const Node *node);
