// Drags of table cells and column headers: the player works out the screen
// points and lets the outside simulator "dndsim" move the real pointer,
// because a drag runs the window system's own loop that posted events cannot
// reach.
#include "controller/qaeventplayer.h"
#include "view/core/view.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wheaderview.h"
#include "view/widget/wtableview.h"
#include "view/widget/wtreeview.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Used both to find the program and to build the command line shown in error messages.
const char *const simulatorName = "dndsim";

// Beside mox first, then on the search path; never through a shell.
QString simulatorPath()
{
    // Starts from the folder of the running program, so the current directory plays no part.
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(simulatorName));
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    // Empty when the program is not found; startSimulator tests for that.
    return QStandardPaths::findExecutable(QString::fromLatin1(simulatorName));
}

} // namespace

// Keeps each table as a widget pointer and a strategy pointer. The strategy is handed out only
// through dragTable() and dropTable(), which check the widget first. A null table is accepted and
// leaves both pointers null.
QADragDropEvent::QADragDropEvent(View *view, int delay, TablePrivate *dragTable, int dragRow,
                                 int dragColumn, TablePrivate *dropTable, int dropRow,
                                 int dropColumn)
    : QAEvent(DragDrop, view, delay)
    , dragWidget(dragTable ? dragTable->widget() : nullptr)
    , dragStrategy(dragTable)
    , dragRow(dragRow)
    , dragColumn(dragColumn)
    , dropWidget(dropTable ? dropTable->widget() : nullptr)
    , dropStrategy(dropTable)
    , dropRow(dropRow)
    , dropColumn(dropColumn)
{}

// For gestures on a column header: the same table and column serve as both ends, and row -1 stands
// for no cell. The other constructor sets the type to DragDrop, so the real type has to be written
// afterwards.
QADragDropEvent::QADragDropEvent(int type, View *view, int delay, TablePrivate *table, int column)
    : QADragDropEvent(view, delay, table, -1, column, table, -1, column)
{
    this->type = type;
}

QADragDropEvent::~QADragDropEvent()
{
    // The timer goes first, so the timeout cannot fire for a record that is being destroyed.
    timeout.reset();
    if (process && process->state() != QProcess::NotRunning) {
        // A simulator still running when its record goes is ended, not
        // waited for without limit.
        process->disconnect();
        // The signals were cut just before, so that ending the process does not call the player
        // back about this record. The waits add up to three seconds at most: two after the polite
        // request, one after the kill.
        process->terminate();
        if (!process->waitForFinished(2000)) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

// The strategy pointer must not be used once its widget is gone, so the widget decides whether it
// is handed out. Callers have to expect null.
TablePrivate *QADragDropEvent::dragTable() const
{
    return dragWidget ? dragStrategy : nullptr;
}

TablePrivate *QADragDropEvent::dropTable() const
{
    return dropWidget ? dropStrategy : nullptr;
}

// The process signals do not say which record they belong to, so their handlers take the first
// drag in the queue. The drag being played must therefore be the first one there.
QADragDropEvent *QAEventPlayer::findDragDropEvent() const
{
    for (QAEvent *event : m_queue) {
        if (event->isDragDrop())
            return static_cast<QADragDropEvent *>(event);
    }
    return nullptr;
}

// Finds the header that draws a column. It goes through the view that shows the column, since a
// table's columns may be spread over several views, and falls back to the table's own view.
// Failure is reported here, so callers need not report a null result again.
QHeaderView *QAEventPlayer::ResizeTableColumn(TablePrivate *table, int column)
{
    AbstractItemView *part = table ? table->itemView() : nullptr;
    QAbstractItemModel *model = part && part->asItemView() ? part->asItemView()->model() : nullptr;
    QAbstractItemView *view = model ? part->viewForIndex(model->index(0, column)) : nullptr;
    if (!view && part)
        view = part->asItemView();
    QHeaderView *header = nullptr;
    if (auto *tableView = qobject_cast<WTableView *>(view))
        header = tableView->horizontalHeader();
    else if (auto *treeView = qobject_cast<WTreeView *>(view))
        header = treeView->header();
    // The cast of a null header is null too, so this one test covers a missing header and one of
    // another class.
    if (qobject_cast<WHeaderView *>(header))
        return header;
    View *owner = table && table->node() ? table->node()->view() : nullptr;
    instance()->reportError(owner, QStringLiteral("invalid table argument in ResizeTableColumn"));
    return nullptr;
}

// Works out the screen points of the two cells. A false return always comes with stopFlag set,
// because a cell that cannot be found will not be tried again.
bool QAEventPlayer::prepareCellDrag(QADragDropEvent *event, QPoint &start, QPoint &end,
                                    QPoint &release, bool &stopFlag)
{
    const auto point = [&](TablePrivate *table, int row, int column, QPoint &global) {
        QWidget *widget = table->widget();
        QWidget *target = nullptr;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int x = -1;
        int y = -1;
        // Remembers how many errors there were, so that only those added by this parse count as a
        // failure.
        const qsizetype before = m_errors.size();
        parseMouseSequence(widget, event->view, QStringLiteral("1->%1").arg(widget->objectName()),
                           row, column, target, button, modifiers, x, y);
        if (errorsSince(before) || !target) {
            stopFlag = true;
            return false;
        }
        QPoint local;
        // Only the global point is used; the local one is there because the call fills both.
        widgetAtPoint(target, x, y, local, global);
        return true;
    };
    if (!point(event->dragTable(), event->dragRow, event->dragColumn, start))
        return false;
    QCursor::setPos(start);
    if (!point(event->dropTable(), event->dropRow, event->dropColumn, end))
        return false;
    release = end;
    return true;
}

// Finds the resize handle by trial, one pointer position per call. False without stopFlag means
// "call again". With a section from 100 to 180, the pointer is tried at 178, 179 and so on up to
// 183; if the cursor never turns into the split shape, the next step reports the error.
bool QAEventPlayer::prepareColumnResize(QADragResizeColumnEvent *event, QPoint &start, QPoint &end,
                                        QPoint &release, bool &stopFlag)
{
    TablePrivate *table = event->dragTable();
    QHeaderView *header = ResizeTableColumn(table, event->dragColumn);
    if (!header) {
        stopFlag = true;
        return false;
    }
    // Read where the header draws the section: the view's own column
    // position is off by the view's frame.
    const int y = header->mapToGlobal(header->rect().center()).y();
    const int left =
        header->mapToGlobal(QPoint(header->sectionViewportPosition(event->dragColumn), 0)).x();
    const int right = left + header->sectionSize(event->dragColumn);
    start = QPoint(right, y);
    // The width is measured from the section's left edge: left 100 and a new width of 120 put the
    // end at 220.
    end = QPoint(left + event->newWidth, y);
    // The value -1000 marks a search that has not begun; the first position is two pixels inside
    // the right edge.
    if (event->probe == -1000) {
        event->probe = right - 2;
    } else if (header->cursor().shape() == Qt::SplitHCursor ||
               header->viewport()->cursor().shape() == Qt::SplitHCursor) {
        // The drag starts where the handle was really found, so the end moves by the same offset.
        // With the right edge at 180, the handle at 179 and the end at 220, the drag runs from 179
        // to 219: 40 pixels, just the change from 80 to 120.
        start.setX(event->probe);
        end.setX(end.x() + (event->probe - right));
        release = QCursor::pos();
        return true;
    } else if (++event->probe > right + 3) {
        reportError(event->view, QStringLiteral("did not find ResizeHandle in TableColumn"));
        stopFlag = true;
        return false;
    }
    // The header changes its cursor only after it has handled the move, so the shape is tested on
    // the next call.
    moveMouseTo(QPoint(event->probe, y));
    return false;
}

// Works out a drag from the middle of one header section to another place in the same header. It
// needs no trial rounds: it is either ready at once or sets stopFlag.
bool QAEventPlayer::prepareColumnMove(QADragMoveColumnEvent *event, QPoint &start, QPoint &end,
                                      QPoint &release, bool &stopFlag)
{
    TablePrivate *table = event->dragTable();
    QHeaderView *own = table->headerView();
    // The target is given as a position on the screen, while the sections are addressed by logical
    // column. A position outside the header gives -1.
    const int targetColumn = own ? own->logicalIndex(event->targetPosition) : -1;
    QHeaderView *source = ResizeTableColumn(table, event->dragColumn);
    QHeaderView *target = targetColumn >= 0 ? ResizeTableColumn(table, targetColumn) : nullptr;
    // ResizeTableColumn has already reported the missing source header, so no second error is
    // added.
    if (!source && !target) {
        stopFlag = true;
        return false;
    }
    // A section can be moved only within its own header, so two different headers, or just one,
    // end the drag.
    if (!source || !target || source != target) {
        reportError(event->view, QStringLiteral("start header!=dest header"));
        stopFlag = true;
        return false;
    }
    const int y = source->mapToGlobal(source->rect().center()).y();
    const int sourceSize = source->sectionSize(event->dragColumn);
    const int startX = source->sectionViewportPosition(event->dragColumn) + sourceSize / 2;
    const int t = source->sectionViewportPosition(targetColumn);
    const int w = source->sectionSize(targetColumn);
    // The pointer holds the section by its middle, so half its size is added or taken off to place
    // its trailing edge a quarter of the way into the target. Moving right with a size of 100 to a
    // target at 200 that is 80 wide ends at 200 + 20 + 50 = 270, which puts the left edge at 220.
    const int endX = startX < t ? t + w / 4 + sourceSize / 2 : t + w - w / 4 - sourceSize / 2;
    start = QPoint(source->mapToGlobal(QPoint(startX, 0)).x(), y);
    end = QPoint(source->mapToGlobal(QPoint(endX, 0)).x(), y);
    release = start;
    moveMouseTo(start);
    return true;
}

// Starts the outside program and returns without waiting for it. False means that it was not
// found; the error is then reported and the record marked as done.
bool QAEventPlayer::startSimulator(QADragDropEvent *event, const QPoint &start, const QPoint &end)
{
    const QString program = simulatorPath();
    const QStringList arguments = {QStringLiteral("-t"),       QString::number(m_dragReleaseDelay),
                                   QString::number(start.x()), QString::number(start.y()),
                                   QString::number(end.x()),   QString::number(end.y())};
    // This text is only for messages. The process gets the program and its arguments as a list, so
    // nothing needs quoting.
    event->commandLine =
        QString::fromLatin1(simulatorName) + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // From now on playDragDrop skips the preparation and waits for the process.
    event->started = true;
    if (program.isEmpty()) {
        reportError(event->view, QStringLiteral("Could not invoke dndsim emulator"));
        event->started = false;
        event->done = true;
        return false;
    }
    event->process = std::make_unique<QProcess>();
    QProcess *process = event->process.get();
    // Connected before the start, since a failing start can signal its error at once.
    connect(process, &QProcess::finished, this, &QAEventPlayer::dragDropFinished);
    connect(process, &QProcess::errorOccurred, this, &QAEventPlayer::dragDropError);
    connect(process, &QProcess::readyReadStandardOutput, this, &QAEventPlayer::debugDndSimStd);
    connect(process, &QProcess::readyReadStandardError, this, &QAEventPlayer::debugDndSimErr);
    event->timeout = std::make_unique<QTimer>();
    event->timeout->setSingleShot(true);
    // The record owns the timer and deletes it when the drag ends or the record goes. The guard is
    // then null, and the callback leaves the event pointer alone.
    QPointer<QTimer> guard(event->timeout.get());
    clock()->singleShot(SimulatorTimeout, event->timeout.get(), [this, event, guard] {
        if (guard)
            simulatorTimedOut(event);
    });
    // A start that fails is reported through errorOccurred and ends in dragDropError.
    process->start(program, arguments, QIODevice::ReadWrite);
    return true;
}

void QAEventPlayer::simulatorTimedOut(QADragDropEvent *event)
{
    // The queue is searched first because the record may be gone; contains only compares pointers,
    // so nothing is read from it before it is known to be there.
    if (!m_queue.contains(event) || !event->process ||
        event->process->state() == QProcess::NotRunning)
        return;
    reportError(
        event->view,
        QStringLiteral("timeout for external simulator command '%1'").arg(event->commandLine));
    // Cut off first, because the kill would otherwise signal a crash and report a second error for
    // the same drag.
    event->process->disconnect(this);
    event->process->kill();
    event->process->waitForFinished(1000);
    event->started = false;
    // The next call of playDragDrop sees this and returns true.
    event->done = true;
}

// Called again and again for the same record. True means that the record is finished, whether the
// drag worked or not; false means that it needs another call. The calls lead from preparing the
// points, through starting the simulator, to waiting for its end.
bool QAEventPlayer::playDragDrop(QADragDropEvent *event)
{
    // Tested on every call, because a table can disappear while the drag is being prepared or is
    // running.
    if (!event->dragTable() || !event->dropTable()) {
        reportError(event->view, QStringLiteral("drag table or drop table died already"));
        return true;
    }
    if (event->done)
        return true;
    if (!event->started) {
        QPoint start;
        QPoint end;
        // The point (-1, -1) stands for "no release point".
        QPoint release(-1, -1);
        bool stopFlag = false;
        bool ready = false;
        if (event->type == QAEvent::DragResizeColumn)
            ready = prepareColumnResize(static_cast<QADragResizeColumnEvent *>(event), start, end,
                                        release, stopFlag);
        else if (event->type == QAEvent::DragMoveColumn)
            ready = prepareColumnMove(static_cast<QADragMoveColumnEvent *>(event), start, end,
                                      release, stopFlag);
        else
            ready = prepareCellDrag(event, start, end, release, stopFlag);
        // Not ready has two meanings: with stopFlag the drag is given up, without it the column
        // resize needs another round to find its handle.
        if (!ready)
            return stopFlag;
        event->releaseX = release.x();
        event->releaseY = release.y();
        if (!startSimulator(event, start, end))
            return true;
        return false;
    }
    // The simulator had ended while the View was busy. Now that the View is idle, this second call
    // takes the short way in dragDropFinished and marks the record as done.
    if (event->finished && !event->view->isProcessing()) {
        dragDropFinished(0, QProcess::NormalExit);
        return true;
    }
    return false;
}

// Ends a drag in one step or two. With an idle View, or none, the record is done at once. With a
// busy one it is only marked as finished, and playDragDrop calls again when the View is idle. The
// arguments are ignored, so the process signal, dragDropError and playDragDrop can all use it.
void QAEventPlayer::dragDropFinished(int, QProcess::ExitStatus)
{
    QADragDropEvent *event = findDragDropEvent();
    if (!event)
        return;
    // The simulator has ended, so its timeout must no longer fire. On the second call the timer is
    // already gone and this does nothing.
    event->timeout.reset();
    if (!event->view || !event->view->isProcessing()) {
        event->started = false;
        event->finished = false;
        event->done = true;
        return;
    }
    // The View was busy when the pointer let go: its release may have gone
    // to the drag loop alone, so the drop table gets one of its own.
    stopTimer();
    m_currentView = event->view;
    m_pendingId = startStep(event->view, 500, true);
    event->finished = true;
    // One coordinate other than -1 is enough, since a screen left of or above the main one has
    // negative positions: (-1, 300) is still a real point.
    if (event->releaseX != -1 || event->releaseY != -1) {
        const QPoint global(event->releaseX, event->releaseY);
        QCursor::setPos(global);
        if (QWidget *drop = event->dropWidget) {
            const QPointF local = drop->mapFromGlobal(global);
            postSynthetic(drop,
                          new QMouseEvent(QEvent::MouseButtonRelease, local, local, QPointF(global),
                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        // Cleared so that the extra release is posted only once for this drag.
        event->releaseX = -1;
        event->releaseY = -1;
    }
}

void QAEventPlayer::dragDropError(QProcess::ProcessError)
{
    // Any failure, a crash included, means the drag was not made: the script
    // must not go on as if it had been.
    if (QADragDropEvent *event = findDragDropEvent())
        reportError(event->view, QStringLiteral("Could not invoke dndsim emulator"));
    // A program that could not be started never signals that it finished, so the record has to be
    // ended here or the queue would wait for it.
    dragDropFinished(0, QProcess::CrashExit);
}

// Reading empties the buffer, which QProcess would otherwise keep filling; the text itself is
// dropped.
void QAEventPlayer::debugDndSimStd()
{
    if (auto *process = qobject_cast<QProcess *>(sender()))
        process->readAllStandardOutput();
}

void QAEventPlayer::debugDndSimErr()
{
    if (auto *process = qobject_cast<QProcess *>(sender()))
        process->readAllStandardError();
}
