// View class of the "ScrollArea" element: the page scroll bar of a screen
// record whose rows are ordinary fields of a grid. In the modern rendering
// the bar is a thin one that floats right of the record's cells while the
// user works in the record and hides again after the display time; in a
// traditional window it is the node's own widget in the character grid.
#pragma once

#include "common/livepointer.h"
#include "view/aui/auiscrollarea.h"
#include "view/widget/wscrollbar.h"

#include <QPointer>

#include <memory>

class OffsetScroller;

class NScrollArea : public AuiScrollArea
{
    Q_OBJECT

public:
    // displayTime until the view is built.
    static constexpr int DisplayTimeUnset = -9999;
    // Hovering this close left or right of the bar counts as on it.
    static constexpr int HoverMargin = 5;

    NScrollArea(View *view, const NodePointer &parent, int id);
    ~NScrollArea() override;

    // The sibling ScrollArea named after the field's screen record.
    static NodePointer findForScreenRecord(const NodePointer &field);
    void scheduleScrollUpdate();

    int displayTime() const { return m_displayTime; }
    WScrollBar *scrollBar() const { return m_scrollBar.data(); }
    QWidget *overlay() const { return m_overlay.data(); }
    OffsetScroller *offsetScroller() const { return m_offsetScroller.get(); }
    bool isWantedVisible() const { return m_wantedVisible; }
    bool isPageVisible() const { return m_pageVisible; }
    // Set once the bar was placed beside the record; until then the table
    // views leave the wheel to the scroll area.
    bool isPositioned() const { return m_positioned; }
    int autoHideTimerId() const { return m_autoHideTimer; }
    int positionTimerId() const { return m_positionTimer; }
    // Set by a Matrix or a combo box while it hands over a wheel event of a
    // cell: the wheel scrolls wherever it happens.
    void setForced(bool forced) { m_forced = forced; }
    // The global point lies on the bar, widened by the hover margin.
    bool isNearBar(const QPoint &globalPoint) const;

    // --- Node ---
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    void afterUpdateDone() override;
    void createView() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void scrollChanged(int value);
    void applyPageVisibility(QWidget *page);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void showBar();
    void hideWanted();
    void positionBar();
    bool storedActive() const;
    bool wheelInside(const QPoint &globalPoint) const;

    bool m_rangeDirty = false;
    bool m_forced = false;
    bool m_wheelGuard = false;
    bool m_wantedVisible = false;
    bool m_positioned = false;
    bool m_pageVisible = true;
    LivePointer<WScrollBar> m_scrollBar;
    QPointer<QWidget> m_overlay;
    int m_autoHideTimer = 0;
    int m_positionTimer = 0;
    int m_displayTime = DisplayTimeUnset;
    std::unique_ptr<OffsetScroller> m_offsetScroller;
};

// Watches the mouse over the whole application: hovering near a thin bar
// shows it, wherever the pointer is.
class ScrollAreaMouseFilter : public QObject
{
    Q_OBJECT

public:
    ScrollAreaMouseFilter(const NodePointer &node, QObject *parent);
    ~ScrollAreaMouseFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NodePointer m_node;
};
