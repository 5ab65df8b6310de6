// The records the test-automation player queues: one kind per request, all
// owned by the player once queued and played one at a time from its queue.
#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWidget>

#include <memory>

class QAEventPlayer;
class QAbstractItemView;
class QSplitter;
class QTabWidget;
class QTimer;
class TablePrivate;
class View;

class QAEvent
{
public:
    // Stored in the records and compared by the player; never renumber.
    enum Type {
        KeyOrMouse = 0,
        SendFolder = 1,
        PlayerVM = 2,
        ActivateContextMenuItem = 3,
        PopupGroup = 4,
        ResizeSplitter = 5,
        WidgetMethod = 6,
        DragDrop = 7,
        DragResizeColumn = 8,
        DragMoveColumn = 9,
        SelectItemViewRow = 10,
        TabWidget = 11,
        External = 12,
    };

    QAEvent(int type, View *view, int delay, const QString &text = QString())
        : type(type)
        , view(view)
        , delay(delay)
        , text(text)
    {}
    virtual ~QAEvent();
    QAEvent(const QAEvent &) = delete;
    QAEvent &operator=(const QAEvent &) = delete;

    virtual bool isExternal() const { return false; }
    virtual bool isDragDrop() const { return false; }

    int type;
    // Not owned; cleared when the View goes away.
    View *view;
    int delay;
    QString text;
    // Set while the record runs nested event processing: a removal then
    // retires it instead of deleting it.
    bool inUse = false;
};

class QAKeyOrMouseEvent : public QAEvent
{
public:
    QAKeyOrMouseEvent(View *view, int delay, const QString &text, QWidget *root, int stepDelay)
        : QAEvent(KeyOrMouse, view, delay, text)
        , rootWidget(root)
        , stepDelay(stepDelay)
    {}

    QPointer<QWidget> rootWidget;
    int stepDelay;
    // Null unless the record starts a script.
    QString startMessage;
    // Empty unless the record ends a script.
    QString stopMessage;
    int pressState = 0;
    int row = -1;
    int column = -1;
    // The start of a WAIT command on the player's clock; -1 before it.
    qint64 waitStart = -1;
};

class QASendFolderEvent : public QAEvent
{
public:
    QASendFolderEvent(View *view, int delay, int nodeId, QWidget *page)
        : QAEvent(SendFolder, view, delay)
        , nodeId(nodeId)
        , pageWidget(page)
    {}
    int nodeId;
    QPointer<QWidget> pageWidget;
};

class QAPlayerVMEvent : public QAEvent
{
public:
    QAPlayerVMEvent(View *view, int delay, const QString &text)
        : QAEvent(PlayerVM, view, delay, text)
    {}
};

class QAActivateContextMenuItem : public QAEvent
{
public:
    QAActivateContextMenuItem(View *view, int delay, const QString &text1, const QString &text2,
                              const QString &text3)
        : QAEvent(ActivateContextMenuItem, view, delay)
        , itemText1(text1)
        , itemText2(text2)
        , itemText3(text3)
    {}
    QString itemText1;
    QString itemText2;
    QString itemText3;
    int tryCount = 0;
    // The key record queued with it ("<Return>"), dropped with it on failure.
    QAEvent *companion = nullptr;
};

class QAPopupGroupEvent : public QAEvent
{
public:
    // The node id that names the MDI window menu.
    static constexpr int WindowMenuId = -300;
    QAPopupGroupEvent(View *view, int delay, int nodeId)
        : QAEvent(PopupGroup, view, delay)
        , nodeId(nodeId)
    {}
    int nodeId;
};

class QAResizeSplitterEvent : public QAEvent
{
public:
    QAResizeSplitterEvent(View *view, int delay, QSplitter *splitter, int position, int index);
    QPointer<QSplitter> splitter;
    int position;
    int handleIndex;
};

class QAWidgetMethod : public QAEvent
{
public:
    enum Method { Resize = 0, Move, ShowMaximized, ShowMinimized, ShowNormal, Show, Hide };
    QAWidgetMethod(View *view, int delay, QWidget *widget, int method, int argument1, int argument2)
        : QAEvent(WidgetMethod, view, delay)
        , widget(widget)
        , method(method)
        , argument1(argument1)
        , argument2(argument2)
    {}
    QPointer<QWidget> widget;
    int method;
    int argument1;
    int argument2;
};

class QASelectItemViewRow : public QAEvent
{
public:
    QASelectItemViewRow(View *view, int delay, QAbstractItemView *itemView,
                        const QString &columnTitle, const QString &rowText);
    QPointer<QAbstractItemView> itemView;
    QString columnTitle;
    QString rowText;
};

class QATabWidgetEvent : public QAEvent
{
public:
    QATabWidgetEvent(View *view, int delay, QTabWidget *tabWidget, int index);
    // Guarded: a tab widget destroyed before its record plays is reported.
    QPointer<QTabWidget> tabWidget;
    int tabIndex;
};

// Waits for an event that the operating system delivers to the receiver.
class QAExternalEvent : public QAEvent
{
public:
    QAExternalEvent(View *view, const QString &text, int awaitedType, QAEventPlayer *player,
                    QObject *receiver, const QString &command, qint64 created);
    ~QAExternalEvent() override;
    bool isExternal() const override { return true; }

    int awaitedType;
    QAEventPlayer *player;
    QPointer<QObject> receiver;
    QString command;
    bool finished = false;
    bool arrived = false;
    qint64 created;
};

// A drag of the real pointer through the outside simulator: a cell of one
// table onto a cell of another.
class QADragDropEvent : public QAEvent
{
public:
    QADragDropEvent(View *view, int delay, TablePrivate *dragTable, int dragRow, int dragColumn,
                    TablePrivate *dropTable, int dropRow, int dropColumn);
    ~QADragDropEvent() override;
    bool isDragDrop() const override { return true; }

    // The tables' view strategies, read through their widgets: a strategy
    // whose widget is gone counts as gone.
    TablePrivate *dragTable() const;
    TablePrivate *dropTable() const;

    QPointer<QWidget> dragWidget;
    TablePrivate *dragStrategy;
    int dragRow;
    int dragColumn;
    QPointer<QWidget> dropWidget;
    TablePrivate *dropStrategy;
    int dropRow;
    int dropColumn;
    // Owned; goes with the record.
    std::unique_ptr<QProcess> process;
    // Kills a simulator that never ends; goes with the record.
    std::unique_ptr<QTimer> timeout;
    QString commandLine;
    bool started = false;
    bool done = false;
    bool finished = false;
    int releaseX = -1;
    int releaseY = -1;

protected:
    QADragDropEvent(int type, View *view, int delay, TablePrivate *table, int column);
};

class QADragResizeColumnEvent : public QADragDropEvent
{
public:
    QADragResizeColumnEvent(View *view, int delay, TablePrivate *table, int column, int width)
        : QADragDropEvent(DragResizeColumn, view, delay, table, column)
        , newWidth(width)
    {}
    int newWidth;
    int probe = -1000;
};

class QADragMoveColumnEvent : public QADragDropEvent
{
public:
    QADragMoveColumnEvent(View *view, int delay, TablePrivate *table, int column, int position)
        : QADragDropEvent(DragMoveColumn, view, delay, table, column)
        , targetPosition(position)
    {}
    int targetPosition;
};
