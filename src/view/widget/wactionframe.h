// The action panel of a window: a dock widget holding a strip of action
// buttons in a row or a column, scrolled in animated steps when they do not
// fit, with previous/next buttons and a menu of the buttons out of view.
#pragma once

#include "view/core/node.h"
#include "view/widget/wtoolbuttonarrow.h"

#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

// Forward declarations are enough for the raw pointers below and for declaring QPointer<View>, but
// code that reads m_view needs the full View definition, because QPointer casts from QObject.
class QBoxLayout;
class QPushButton;
class QScrollBar;
class View;
class WActionFrameWidget;

// Adds no behaviour in this header. Q_OBJECT gives it a class name of its own, so style sheet type
// selectors and qobject_cast can tell it from a plain QWidget.
class WButtonContainer : public QWidget
{
    Q_OBJECT

public:
    explicit WButtonContainer(QWidget *parent);
};

class WActionScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // The panel is passed apart from the Qt parent, so the two may be different widgets. m_panel
    // is a raw pointer and does not clear itself if the panel is destroyed first.
    WActionScrollArea(WActionFrameWidget *panel, bool vertical, QWidget *parent);

    // Layouts cache both hints. When something they depend on changes, updateGeometry() has to be
    // called before the layout asks again.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // event() runs ahead of the specialised handlers, so an event that is not passed on to the
    // base class does not reach them.
    bool event(QEvent *event) override;

private:
    void fitContainer();

    WActionFrameWidget *m_panel;
    bool m_vertical;
    QPushButton *m_measure;
};

class WActionScrollFrame : public QFrame
{
    Q_OBJECT

public:
    WActionScrollFrame(WActionScrollArea *area, WActionFrameWidget *panel, QWidget *parent);
    // Only swaps the pointer: no reparenting, no layout request. The old area is not deleted here,
    // and a deleted one would leave m_area dangling until this is called with its successor.
    void setScrollArea(WActionScrollArea *area) { m_area = area; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    WActionScrollArea *m_area;
    WActionFrameWidget *m_panel;
};

// The properties are read-only and have no NOTIFY signal. Style sheet selectors can match on them,
// but Qt does not re-evaluate those selectors when a value changes; the widget has to be polished
// again.
class WActionFrameWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString dockWidgetArea READ dockWidgetAreaName)
    Q_PROPERTY(QString decoration READ decorationName)
    Q_PROPERTY(int styleTitleAlignment READ styleTitleAlignment)
    Q_PROPERTY(bool initialExpand READ initialExpand)
    Q_PROPERTY(int align READ align)

public:
    enum Decoration {
        DecorationNo = 0,
        DecorationYes = 1,
        DecorationDockable = 2,
        DecorationDefault = 3
    };

    WActionFrameWidget(View *view, const QString &name, bool textsShown,
                       Qt::Alignment textAlignment, const QString &spacingMode, QWidget *parent);
    ~WActionFrameWidget() override;

    // --- buttons ---
    // Inserts the node's button after the button of its nearest preceding
    // sibling in the panel, so the tree order holds whatever the order of the
    // calls.
    void addAction(const NodePointer &node);
    void removeAction(const NodePointer &node);
    void clearActions();
    // This is the live list, not a copy. A loop that adds or removes actions should iterate over a
    // copy, since changing the list invalidates its iterators.
    const QList<NodePointer> &actions() const { return m_actions; }
    int indexOf(const NodePointer &node) const;
    void setTitle(const QString &title);
    const QString &title() const { return m_title; }
    void setCurrentAction(const NodePointer &node);
    int currentIndex() const { return m_currentIndex; }
    // Stores the number as given, with no range check, scrolling or repaint. The initial value is
    // -1.
    void setCurrentIndex(int index) { m_currentIndex = index; }
    NodePointer actionAt(int index) const;

    // --- scrolling ---
    // The scroll value that shows the next (previous) part of the strip, or,
    // for index 0 or more, the action at that index.
    int ensureActionVisible(bool forward, int index);
    void scrollTo(int value);
    int scrollValue() const;
    int scrollMaximum() const;
    int scrollTarget() const { return m_scrollTarget; }
    int scrollStep() const { return m_scrollStep; }
    // QObject::startTimer() returns a non-zero id, so 0 can stand for "not running". killTimer()
    // does not touch the member: if the id was 7, this stays true until m_animationTimer is set
    // back to 0.
    bool isAnimating() const { return m_animationTimer != 0; }
    int nextActiveIndex(int start) const;
    int previousActiveIndex(int start) const;
    bool hasVisibleActiveAction() const;
    bool isButtonVisible(QWidget *button, bool fullyOnly) const;
    static bool isActionButtonAvailable(const NodePointer &node);
    // Runs the layout pass now (tests; the show event schedules it).
    void relayout();

    // --- settings the controller makes ---
    int align() const { return m_align; }
    // Like the other inline setters here, this only records the value. Nothing is rebuilt or laid
    // out by the call, so a change shows once later code reads the member.
    void setAlign(int align) { m_align = align; }
    int decoration() const { return m_decoration; }
    void setDecoration(int decoration) { m_decoration = decoration; }
    bool wraps() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    bool pageSteps() const { return m_pageSteps; }
    void setPageSteps(bool on) { m_pageSteps = on; }
    bool isRingMenu() const { return m_ringMenu; }
    void setRingMenu(bool on) { m_ringMenu = on; }
    bool textsShown() const { return m_textsShown; }
    bool initialExpand() const { return m_initialExpand; }
    void setInitialExpand(bool on) { m_initialExpand = on; }
    int buttonSpacing() const { return m_buttonSpacing; }
    void setButtonSpacing(int spacing);
    Qt::Alignment textAlignment() const { return m_textAlignment; }
    // Stores the alignment without emitting textAlignmentChanged.
    void setTextAlignment(Qt::Alignment alignment) { m_textAlignment = alignment; }
    const QString &spacingMode() const { return m_spacingMode; }
    void applySpacingMode(const QString &mode);
    int dockArea() const { return m_dockArea; }
    bool isVertical() const;

    // --- parts (tests, controller) ---
    QWidget *buttonContainer() const;
    QWidget *scrollFrame() const;
    QScrollArea *scrollArea() const;
    // The part accessors that read a QPointer return null when the part does not exist or has been
    // destroyed, so check the result and do not keep it across a rebuild.
    QWidget *navigationContainer() const { return m_navigation.data(); }
    WToolButtonArrow *previousButton() const { return m_previous.data(); }
    WToolButtonArrow *nextButton() const { return m_next.data(); }
    WToolButtonArrow *showHiddenButton() const { return m_showHidden.data(); }
    QLabel *titleLabel() const { return m_titleLabel.data(); }
    QGroupBox *groupBox() const { return m_groupBox.data(); }
    // The visible buttons in container order; first and last partly visible.
    QList<QWidget *> collectVisibleButtons(int *first, int *last) const;
    // Entries of the hidden-button menu: buttons not even partly visible.
    QList<QWidget *> hiddenButtons() const;

    QString dockWidgetAreaName() const;
    QString decorationName() const;
    int styleTitleAlignment() const;

    QSize sizeHint() const override;
    // Sees only objects on which this filter was installed. Returning true swallows the event
    // before the watched object gets it.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void previousClicked();
    void nextClicked();
    void wheelUpDown(int delta);
    void textAlignmentChanged(Qt::Alignment alignment);

public slots:
    void switchTextVisibility();
    // QDockWidget::dockLocationChanged carries only the area. The default for force lets a
    // string-based SLOT() connection match it; a member-pointer connection ignores default
    // arguments and would not compile.
    void on_dockLocationChanged(Qt::DockWidgetArea area, bool force = false);
    void on_topLevelChanged(bool topLevel);
    void scheduleUpdateNavigationButtons();
    void showHidden();

protected:
    // Every timer started on this object arrives here, so the event's timerId() must be compared
    // with the four stored ids to tell which one fired.
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void tearDown();
    void build();
    void updateNavigationButtons();
    void animationStep();
    void runShowHiddenMenu();
    QScrollBar *scrollBar() const;
    QBoxLayout *containerLayout() const;
    QWidget *buttonOf(const NodePointer &node) const;
    void insertButton(const NodePointer &node, QWidget *button);
    bool isLive(const NodePointer &node) const;
    int positionAlong(const QWidget *widget) const;

    // The QPointers turn null when their object is deleted, whether by this class or through its
    // Qt parent, so a stale address cannot be used by mistake. They do not own what they point to.
    QPointer<View> m_view;
    QPointer<QGroupBox> m_groupBox;
    QPointer<QWidget> m_topSpacer;
    QPointer<WActionScrollFrame> m_scrollFrame;
    QPointer<WActionScrollArea> m_scrollArea;
    QPointer<WButtonContainer> m_container;
    QPointer<QWidget> m_navigation;
    QPointer<WToolButtonArrow> m_previous;
    QPointer<WToolButtonArrow> m_next;
    QPointer<WToolButtonArrow> m_showHidden;
    QPointer<QWidget> m_startSpacer;
    QPointer<QWidget> m_endSpacer;
    QPointer<QLabel> m_titleLabel;
    QList<NodePointer> m_actions;
    int m_align = 0;
    int m_decoration = DecorationDefault;
    QString m_title;
    int m_buttonSpacing = -1;
    // A plain position that does not follow its action by itself: with 2 stored, inserting an
    // action at index 1 moves the current one to 3, so the number has to be adjusted.
    int m_currentIndex = -1;
    // In the timer members 0 means that no timer is pending.
    int m_relayoutTimer = 0;
    int m_navigationTimer = 0;
    int m_showHiddenTimer = 0;
    int m_animationTimer = 0;
    int m_scrollTarget = -1;
    int m_scrollStep = 1;
    bool m_wrap = false;
    bool m_pageSteps = false;
    bool m_ringMenu = true;
    // Has no default here, unlike the flags around it, so the constructor must set it before
    // anything reads it.
    bool m_textsShown;
    bool m_initialExpand = false;
    bool m_inRelayout = false;
    Qt::Alignment m_textAlignment;
    // The start value -1 lies outside Qt::DockWidgetArea, where 0 is no area and 1 is left, so
    // even a first report of "no area" differs from it.
    int m_dockArea = -1;
    QString m_spacingMode;
};

// The dock shell around one panel. Panel settings and actions are reached through panel(), as this
// class does not forward them.
class WActionFrame : public QDockWidget
{
    Q_OBJECT
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)

public:
    WActionFrame(View *view, const QString &name, QWidget *mainWindow, bool textsShown,
                 Qt::Alignment textAlignment, const QString &spacingMode);
    ~WActionFrame() override;

    WActionFrameWidget *panel() const { return m_panel; }
    QWidget *emptyTitle() const { return m_title; }
    QString paletteBackgroundColor() const;
    QString paletteForegroundColor() const;

protected:
    // Qt passes a wheel event that a child leaves unaccepted up to its parent, so this can also
    // receive turns made over the widgets inside the dock.
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *m_title;
    WActionFrameWidget *m_panel;
};
