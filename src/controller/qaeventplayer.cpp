// The player's queue, its timing through the View's timer registry, the
// error box, and the key side of the script language.
#include "controller/qaeventplayer.h"

#include "common/timermanager.h"
#include "controller/auiconnection.h"
#include "controller/frontcallhost.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/tables/tableprivate.h"
#include "view/widget/ovwebengineview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QtTest/qtestkeyboard.h>

namespace {

// The source label of the player's timers in the registry's records.
const char *const timerSource = "controller\\QAEventPlayer";

// Hands out a reference to the slot, so setClock writes through the same call that clock() reads.
// The slot starts null, which makes clock() fall back to its own steady clock.
QAClock *&installedClock()
{
    static QAClock *clock = nullptr;
    return clock;
}

// The prefixes whose angle groups keep their text as written.
bool isCommandGroup(const QString &inner)
{
    // Matched as prefixes of the upper-cased text. Words with an argument carry their colon here.
    // WHEELDOWN and WHEELUP are absent and go through normalizeKeyName, which is harmless because
    // handleCommandWord compares in upper case.
    static const char *const prefixes[] = {
        "SLEEP:",     "IME:",       "UNICODE:", "ROOT:",    "WAIT:",
        "WAITFOCUS:", "WAITCLOSE:", "FOCUS:",   "CLOSEAPP", "OVCLOSE"};
    const QString upper = inner.toUpper();
    for (const char *prefix : prefixes) {
        if (upper.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// ASCII letters and digits, underscore and dot form a word; whatever else stands in an angle group
// separates words.
bool isWordChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') ||
           c == QLatin1Char('.');
}

// A key name rebuilt from its words: <ctrl-shift-a> gives Ctrl+Shift+a.
QString normalizeKeyName(const QString &inner)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = inner.size();
    while (i < n) {
        if (!isWordChar(inner.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isWordChar(inner.at(end)))
            ++end;
        const QString word = inner.mid(i, end - i);
        const QString lower = word.toLower();
        // Multi-letter words get one capital, so RETURN and return both become Return. A single
        // character keeps its case, because parseKeySequence later uses it as the typed text.
        if (lower == QLatin1String("control") || lower == QLatin1String("ctrl"))
            out += QLatin1String("Ctrl");
        else if (lower == QLatin1String("escape"))
            out += QLatin1String("Esc");
        else if (word.size() == 1)
            out += word;
        else
            out += word.at(0).toUpper() + lower.mid(1);
        // A plus or minus right behind a word becomes the joining plus. Other separators vanish
        // and the words run together: <page down> gives PageDown, which parseKeySequence then maps
        // to PgDown.
        if (end < n && (inner.at(end) == QLatin1Char('+') || inner.at(end) == QLatin1Char('-'))) {
            out += QLatin1Char('+');
            ++end;
        }
        i = end;
    }
    return out;
}

// Gives key and modifiers of the first chord as one integer, or 0 when the text yields no
// sequence. Later chords of a longer sequence are ignored.
int firstKey(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return 0;
    return sequence[0].toCombined();
}

// A sequence can be non-empty and still have no printable form, as happens with a name Qt does not
// know. parseKeySequence uses this test to set such a combination to 0, so that the text is tried
// as a command word instead.
bool nativeTextEmpty(const QString &text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText)
        .toString(QKeySequence::NativeText)
        .isEmpty();
}

// Press and release are delivered before this returns. The receiving code may therefore close
// windows or whole Views during the call, and callers must not rely on the widget or its window
// afterwards.
void keyClick(QWidget *widget, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), text, modifiers);
}

} // namespace

// --- clock ---

QAClock::~QAClock() = default;

qint64 QAClock::now() const
{
    // The timer starts at the first call, so the values count from there and have meaning as
    // differences, as the wait timeout uses them.
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

void QAClock::singleShot(int ms, QObject *context, std::function<void()> call)
{
    // Qt drops the call if the context object is destroyed before the time is up.
    QTimer::singleShot(ms, context, std::move(call));
}

// The clock is not owned: it must outlive its use here, and passing null brings the built-in one
// back.
void QAEventPlayer::setClock(QAClock *clock)
{
    installedClock() = clock;
}

QAClock *QAEventPlayer::clock()
{
    static QAClock steady;
    QAClock *installed = installedClock();
    return installed ? installed : &steady;
}

// --- records ---

QAEvent::~QAEvent() = default;

// --- the player ---

QAEventPlayer::QAEventPlayer() = default;

QAEventPlayer *QAEventPlayer::instance()
{
    // Held by a pointer that is not deleted at program exit, so static destruction does not run
    // the player's destructor.
    static QAEventPlayer *player = new QAEventPlayer;
    return player;
}

QAEventPlayer::~QAEventPlayer()
{
    // The player owns its records, and a record sits in one of the two lists at a time, so no
    // record is deleted twice.
    for (QAEvent *event : std::as_const(m_retired))
        delete event;
    for (QAEvent *event : std::as_const(m_queue))
        delete event;
}

bool QAEventPlayer::isViewUsable(const View *view)
{
    return view && !view->isClosed() && !hasQAError(view);
}

bool QAEventPlayer::hasQAError(const View *view)
{
    return view && instance()->m_erroredViews.contains(view);
}

void QAEventPlayer::markQAError(View *view)
{
    // One mark and one destroyed connection per View; a second error on the same View leaves both
    // as they are.
    if (m_erroredViews.contains(view))
        return;
    m_erroredViews.insert(view);
    // The mark goes with the View, before another may take its address.
    connect(view, &QObject::destroyed, this, [this, view] { m_erroredViews.remove(view); });
}

// Returns true when the View must be refused, so callers leave on true. A View that passes is
// watched for its end and becomes the driven one.
bool QAEventPlayer::checkView(View *view)
{
    if (!view || view->isClosed() || hasQAError(view)) {
        if (view && view == m_currentView)
            m_currentView = nullptr;
        return true;
    }
    // Disconnecting first keeps a single connection, however many scripts are added for the same
    // View.
    disconnect(view, &View::viewDeleted, this, &QAEventPlayer::removeView);
    connect(view, &View::viewDeleted, this, &QAEventPlayer::removeView);
    drive(view);
    return false;
}

void QAEventPlayer::drive(View *view)
{
    // One View at a time carries the attached mark. The old pointer can be used below because
    // removeView, reached through viewDeleted, resets it when that View goes.
    if (m_drivenView == view)
        return;
    // The player decides which window of that application is active.
    if (m_drivenView)
        m_drivenView->setQaPlayerAttached(false);
    m_drivenView = view;
    if (view)
        view->setQaPlayerAttached(true);
}

// Starts the next step and returns its id, which timerEvent compares with m_pendingId; 0 means
// there is no View or no registry. Without the timer flag the delay is not used at all: the step
// is merely queued.
int QAEventPlayer::startStep(View *view, int delay, bool timer)
{
    TimerManager *timers = view ? view->timerManager() : nullptr;
    if (!timers)
        return 0;
    if (timer)
        return TimerManager::startTimer(timers, this, delay, timerSource, __LINE__, false);
    return TimerManager::queueCall(timers, this, timerSource, __LINE__);
}

bool QAEventPlayer::schedule(View *view, int delay)
{
    // With a step pending the new record just waits in the queue, and false is no failure. For a
    // script of three tokens the first call starts the step and the next two return here.
    if (m_playing && m_pendingId != 0)
        return false;
    stopTimer();
    // A delay carried over from an earlier script is used up once a new step is scheduled; -1
    // stands for none.
    m_carriedDelay = -1;
    m_currentView = view;
    // Below 500 the delay is not waited for: 400 gives a queued call here, 500 a real timer.
    // playNext draws this line at 300.
    m_pendingId = startStep(view, delay, delay >= 500);
    m_playing = true;
    m_retryCount = 0;
    return m_pendingId != 0;
}

void QAEventPlayer::stopTimer()
{
    // The id belongs to the registry of m_currentView, so the timer has to be stopped before that
    // pointer is cleared.
    if (m_pendingId != 0) {
        TimerManager *timers = m_currentView ? m_currentView->timerManager() : nullptr;
        if (timers)
            TimerManager::stopTimer(timers, m_pendingId);
        m_pendingId = 0;
    }
    // Cleared even when nothing was pending. Callers that still need the View save it first, as
    // timerEvent does, or set it again afterwards.
    m_currentView = nullptr;
}

// Records stay in the queue; the next schedule call sets playing going again.
void QAEventPlayer::stop()
{
    stopTimer();
    m_playing = false;
}

int QAEventPlayer::setDragReleaseDelay(int delay)
{
    // The previous delay is returned so that a caller can put it back later.
    return std::exchange(m_dragReleaseDelay, delay);
}

QStringList QAEventPlayer::tokenize(const QString &script)
{
    // An angle group or a parenthesis group is one token, otherwise one character is.
    // ab<Return>(x) gives a, b, Return and (x). Characters outside the set, such as a line break
    // or an unclosed angle bracket, are skipped without an error.
    static const QRegularExpression token(
        QStringLiteral(R"(<[^>]+>|\([^)]+\)|[\p{L}\p{M}\p{Nd}_.\-+:*;,^'~|?!$%&/{}\[\]\\`#"=@ ])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList tokens;
    QRegularExpressionMatchIterator it = token.globalMatch(script);
    while (it.hasNext()) {
        const QString text = it.next().captured(0);
        if (text.size() > 2 && text.startsWith(QLatin1Char('<'))) {
            const QString inner = text.mid(1, text.size() - 2);
            // Command groups keep their spelling because their arguments can be object names or
            // text to type, which rebuilding would alter.
            tokens.append(isCommandGroup(inner) ? inner : normalizeKeyName(inner));
        } else {
            tokens.append(text);
        }
    }
    return tokens;
}

// Queues one record per token and returns their number; 0 means a refused View or a script without
// tokens.
int QAEventPlayer::addEventList(const QString &script, View *view, int delay, int stepDelay,
                                QObject *root)
{
    if (checkView(view))
        return 0;
    const QStringList tokens = tokenize(script);
    // A SLEEP at the end of the previous script had no record left to hold back, so its time is
    // added here: 2000 carried and 100 given make 2100. It must be read before the loop, since
    // schedule resets it.
    if (m_carriedDelay != -1)
        delay += m_carriedDelay;
    auto *rootWidget = qobject_cast<QWidget *>(root);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        auto *event = new QAKeyOrMouseEvent(view, delay, tokens.at(i), rootWidget, stepDelay);
        // Only the first record gets a start message. playNext relies on that: a null start
        // message means a record inside a script, which waits stepDelay instead of delay.
        if (i == 0)
            event->startMessage = QStringLiteral("started playing '%1'").arg(script);
        // A non-empty stop message marks the script's last record, which playKeyOrMouseEvent
        // checks to find the end. A script of one token carries both messages.
        if (i == tokens.size() - 1)
            event->stopMessage = QStringLiteral("stopped playing '%1'").arg(script);
        else
            event->stopMessage = QLatin1String("");
        m_queue.append(event);
        schedule(view, event->delay);
    }
    return int(tokens.size());
}

// Takes ownership of the record. A false result may just mean that another step is pending; the
// record is queued either way.
bool QAEventPlayer::addEvent(QAEvent *event)
{
    m_queue.append(event);
    return schedule(event->view, event->delay);
}

// Queues two things: the record that picks the menu entry and a Return key behind it. The result
// counts both.
int QAEventPlayer::addContextMenuItem(View *view, int delay, const QString &text1,
                                      const QString &text2, const QString &text3)
{
    if (checkView(view))
        return 0;
    auto *event = new QAActivateContextMenuItem(view, delay, text1, text2, text3);
    addEvent(event);
    // Taken after the menu record went in, so the comparison below proves that last() is the
    // Return record and not the menu record itself.
    const qsizetype before = m_queue.size();
    const NodePointer &ui = view->userInterfaceNode();
    const int count =
        addEventList(QStringLiteral("<Return>"), view, delay, 0, ui ? ui->widget() : nullptr);
    if (m_queue.size() > before)
        event->companion = m_queue.last();
    return count + 1;
}

int QAEventPlayer::addTableCellClick(View *view, int delay, TablePrivate *table,
                                     const QString &word, int row, int column)
{
    if (checkView(view) || !table || !table->widget())
        return 0;
    QWidget *widget = table->widget();
    // The parentheses make playKeyOrMouseEvent treat the record as a mouse action. The text is put
    // in the record directly, without passing through tokenize.
    const QString text = QStringLiteral("(%1->%2)").arg(word, widget->objectName());
    // The step delay is capped at 500: a delay of 2000 gives 500, one of 200 stays 200.
    auto *event = new QAKeyOrMouseEvent(view, delay, text, widget, qMin(delay, 500));
    event->row = row;
    event->column = column;
    event->startMessage =
        QStringLiteral("started playing '%1' in row:%2, col:%3").arg(text).arg(row).arg(column);
    event->stopMessage =
        QStringLiteral("stopped playing '%1' in row:%2, col:%3").arg(text).arg(row).arg(column);
    addEvent(event);
    return 1;
}

// Works like addTableCellClick, but sets the row alone and leaves the column at the record's
// default.
int QAEventPlayer::addMatrixCellClick(View *view, int delay, TablePrivate *matrix,
                                      const QString &word, int row)
{
    if (checkView(view) || !matrix || !matrix->widget())
        return 0;
    QWidget *widget = matrix->widget();
    const QString text = QStringLiteral("(%1->%2)").arg(word, widget->objectName());
    auto *event = new QAKeyOrMouseEvent(view, delay, text, widget, qMin(delay, 500));
    event->row = row;
    event->startMessage = QStringLiteral("started playing '%1'").arg(text);
    event->stopMessage = QStringLiteral("stopped playing '%1'").arg(text);
    addEvent(event);
    return 1;
}

int QAEventPlayer::addWidgetMethod(View *view, int delay, QWidget *widget, int method,
                                   int argument1, int argument2)
{
    if (checkView(view))
        return 0;
    addEvent(new QAWidgetMethod(view, delay, widget, method, argument1, argument2));
    return 1;
}

// --- errors ---

void QAEventPlayer::reportError(View *view, const QString &text)
{
    // The list is also a stop signal: FOCUS and the WAIT words look at it after their lookup.
    m_errors.append(text);
    if (view) {
        markQAError(view);
        // Emits only for a View that test automation was started on.
        view->raiseError(text);
    }
    // Deferred to the event loop, so reporting does not open a window in the middle of a step.
    // Errors reported before the box appears can share it, because the later showError calls find
    // the flag set.
    if (!m_errorBoxShown)
        QTimer::singleShot(0, this, &QAEventPlayer::showError);
}

void QAEventPlayer::showError()
{
    if (m_errorBoxShown || m_errors.isEmpty())
        return;
    // Goes through clock(), so an installed clock also controls when the box closes by itself.
    clock()->singleShot(ErrorBoxTime, this, [this] { closeErrorBox(); });
    m_errorBoxShown = true;
    // Shown modal but not run in a loop of its own: a nested loop here would
    // let the queue's timers play into the box's loop.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("QAEventPlayer Error"),
                                errorText(), QMessageBox::NoButton, nullptr,
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setObjectName(QStringLiteral("_QAEventPlayerError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // The flag follows the life of the box, so it is reset whether the user or closeErrorBox
    // closes it.
    connect(box, &QObject::destroyed, this, [this] { m_errorBoxShown = false; });
    box->show();
}

void QAEventPlayer::closeErrorBox()
{
    if (!m_errorBoxShown)
        return;
    // Searched by object name, as no pointer to the box is kept that could dangle after the user
    // closed it.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (qobject_cast<QMessageBox *>(top) &&
            top->objectName() == QLatin1String("_QAEventPlayerError")) {
            top->close();
            return;
        }
    }
}

// --- removal ---

void QAEventPlayer::discard(QAEvent *event)
{
    // A record marked inUse is still being read further up the call stack, so it moves to
    // m_retired and is freed later by purgeRetired.
    m_queue.removeOne(event);
    if (event->inUse)
        m_retired.append(event);
    else
        delete event;
}

// Drops the View's records and clears what points to it. Runs when the View announces its end and
// also after an error, when the View itself lives on.
void QAEventPlayer::removeView(const View *view)
{
    if (m_drivenView == view)
        drive(nullptr);
    // One pass: a long script must not cost a search per record.
    QList<QAEvent *> kept;
    kept.reserve(m_queue.size());
    for (QAEvent *event : std::as_const(m_queue)) {
        if (event->view != view) {
            kept.append(event);
            continue;
        }
        // A retired record outlives this call, so it must not keep pointing to the View.
        event->view = nullptr;
        if (event->inUse)
            m_retired.append(event);
        else
            delete event;
    }
    m_queue.swap(kept);
    // The View still holds its registry while it announces its end.
    if (m_currentView == view)
        stopTimer();
    if (m_queue.isEmpty()) {
        stopTimer();
        m_playing = false;
        return;
    }
    // stopTimer cleared the pointer if the removed View was the current one; the View of the new
    // first record takes over.
    if (!m_currentView)
        m_currentView = m_queue.first()->view;
    // Not done during a step: playNext is then still on the stack and starts the following step
    // itself.
    if (m_playing && m_pendingId == 0 && !m_insidePlay) {
        // The removed View held the next step: the other Views' records go on.
        View *next = m_queue.first()->view;
        m_currentView = next;
        m_pendingId = startStep(next, 0, false);
    }
}

void QAEventPlayer::purgeRetired()
{
    // Stops at the first record still in use; those behind it wait for a later call.
    while (!m_retired.isEmpty() && !m_retired.first()->inUse)
        delete m_retired.takeFirst();
}

void QAEventPlayer::dropHead()
{
    purgeRetired();
    if (!m_queue.isEmpty())
        discard(m_queue.first());
}

// --- playing ---

void QAEventPlayer::timerEvent(QTimerEvent *event)
{
    // An id other than the pending one belongs to a step that was replaced or stopped meanwhile.
    if (event->timerId() != m_pendingId || m_pendingId == 0)
        return;
    // Saved first, because stopTimer clears m_currentView.
    View *played = m_currentView;
    stopTimer();
    // A key handler may run an event loop of its own, for example for a modal dialog. A step
    // arriving there is not played inside the one in progress; playNext starts another when the
    // handler returns.
    if (m_insidePlay)
        return;
    m_insidePlay = true;
    // The step can destroy the View, so it is watched through a guarded pointer.
    QPointer<View> guard(played);
    playNext();
    m_insidePlay = false;
    // Views with an error are removed after the step, not within it. Both are checked because
    // playNext may have moved m_currentView on to the next record's View.
    if (m_currentView && hasQAError(m_currentView))
        removeView(m_currentView);
    if (guard && hasQAError(guard))
        removeView(guard);
}

// Looks in order for an open menu, a visible completer popup, the focus widget and finally the
// View's own target. Menu and popup come first because they are what a user's keys would act on
// while open.
QWidget *QAEventPlayer::focusWidgetFor(View *view) const
{
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return menu;
    QWidget *focus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
        QCompleter *completer = edit->completer();
        if (completer && completer->popup() && completer->popup()->isVisible())
            focus = completer->popup();
    }
    if (!focus)
        focus = targetWidget(view);
    return focus;
}

void QAEventPlayer::playNext()
{
    stopTimer();
    m_carriedDelay = -1;
    // Records of closed or failed Views are thrown away unplayed until a usable one is at the
    // head.
    while (!m_queue.isEmpty() && !isViewUsable(m_queue.first()->view))
        dropHead();
    if (m_queue.isEmpty()) {
        m_playing = false;
        return;
    }
    QAEvent *head = m_queue.first();
    QWidget *focus = focusWidgetFor(head->view);
    bool sleep = false;
    if (head->type == QAEvent::KeyOrMouse) {
        // False means that the next step is already arranged or that none is to follow, so nothing
        // may be scheduled here.
        if (!playKeyOrMouseEvent(focus, sleep))
            return;
    } else if (playSpecialEvent(head)) {
        // Playing may have removed the record, hence the comparison before the drop. If
        // playSpecialEvent returned false, the record stays at the head and is played again after
        // its delay.
        if (!m_queue.isEmpty() && m_queue.first() == head)
            dropHead();
    }
    if (!m_queue.isEmpty()) {
        // playKeyOrMouseEvent has set the next step itself, with the delay its key or SLEEP asked
        // for.
        if (m_pendingId != 0)
            return;
        QAEvent *next = m_queue.first();
        int delay = next->delay;
        if (next->type == QAEvent::KeyOrMouse) {
            auto *key = static_cast<QAKeyOrMouseEvent *>(next);
            // Later records of a script follow at the step delay; the first one waits the delay
            // given for the script.
            if (key->startMessage.isNull())
                delay = key->stepDelay;
        }
        m_currentView = next->view;
        m_pendingId = startStep(next->view, delay, delay >= 300);
        return;
    }
    if (!sleep)
        stop();
}

// Plays the head record. True lets playNext go on and schedule if nothing is pending; false ends
// the step there.
bool QAEventPlayer::playKeyOrMouseEvent(QWidget *focus, bool &sleep)
{
    auto *event = static_cast<QAKeyOrMouseEvent *>(m_queue.first());
    View *view = event->view;
    // ROOT: may run without a root widget because it is the word that sets a new one.
    if (!event->rootWidget && !event->text.toUpper().startsWith(QLatin1String("ROOT:"))) {
        reportError(view, QStringLiteral("rootWidget died while playing (%1)").arg(event->text));
        // No step is started here. The error mark makes timerEvent call removeView, which sets the
        // records of other Views going again.
        dropHead();
        return false;
    }
    if (!focus) {
        // A window may just be changing, so up to eight further steps are queued at once. The
        // ninth miss resets the count and starts none; the record stays in the queue.
        if (++m_retryCount <= 8) {
            m_currentView = view;
            m_pendingId = startStep(view, 0, false);
        } else {
            m_retryCount = 0;
        }
        return false;
    }
    KeyResult result;
    const bool mouse =
        event->text.startsWith(QLatin1Char('(')) && event->text.endsWith(QLatin1Char(')'));
    const bool handled =
        mouse ? handleMouseSequence(focus, event, result) : handleKeySequence(focus, event, result);
    if (!handled) {
        // Events built before the handler gave up have no owner yet and are freed here.
        for (int i = 0; i < result.eventCount; ++i)
            delete result.events[i];
        return false;
    }
    sleep = result.sleep;
    if (result.post && !result.receiver) {
        reportError(view, QStringLiteral("event receiver is 0!"));
        for (int i = 0; i < result.eventCount; ++i)
            delete result.events[i];
        result.post = false;
        result.eventCount = 0;
    }
    // A SLEEP gets a real timer however short it is: SLEEP:50 waits 50, while a step delay of 50
    // turns into a queued call.
    const bool timer = result.sleep || result.delay >= 300;
    if (result.post) {
        QObject *receiver = result.receiver;
        // The viewport is the widget in which an item view receives its mouse and wheel input.
        if (auto *itemView = qobject_cast<QAbstractItemView *>(receiver))
            receiver = itemView->viewport();
        if (receiver->isWidgetType())
            markProcIdContext(static_cast<QWidget *>(receiver), view);
        for (int i = 0; i < result.eventCount; ++i)
            postSynthetic(receiver, result.events[i]);
    } else {
        for (int i = 0; i < result.eventCount; ++i)
            delete result.events[i];
    }
    // The record may have gone meanwhile (its View closed during the keys).
    const bool stillHead = !m_queue.isEmpty() && m_queue.first() == event;
    if (result.drop || !stillHead) {
        // The record may already be freed if it is no longer at the head, so the pointer is
        // compared before its message is read.
        const bool endsScript = stillHead ? !event->stopMessage.isEmpty() : false;
        if (stillHead)
            dropHead();
        if (m_queue.isEmpty()) {
            stop();
            // Must come after stop(). The sleep has no record left to delay, so its time is kept
            // for the next addEventList.
            if (result.sleep)
                m_carriedDelay = result.delay;
            return false;
        }
        // Returning without a step lets playNext use the next script's own start delay. After a
        // SLEEP this is skipped, so that the sleep time is used below.
        if (endsScript && !result.sleep)
            return true;
    }
    if (!isViewUsable(view))
        return true;
    m_currentView = view;
    m_pendingId = startStep(view, result.delay, timer);
    return true;
}

// Tags the window with the application's process id. handleKeySequence and UNICODE: clear the tag
// after their synchronous clicks; for posted events it stays, as they are delivered later.
void QAEventPlayer::markProcIdContext(QWidget *widget, View *view)
{
    if (!widget || !view)
        return;
    if (QWidget *window = widget->window())
        window->setProperty("qaProcIdContext", QVariant(view->procId()));
}

void QAEventPlayer::postSynthetic(QObject *receiver, QEvent *event)
{
    // Registered before posting, so the pair is known when the event arrives. From postEvent on,
    // Qt owns the event.
    FrontCallHost::instance()->registerQAEventPair(receiver, event);
    QCoreApplication::postEvent(receiver, event);
}

QWidget *QAEventPlayer::targetWidget(View *view)
{
    if (!view)
        return nullptr;
    // In the Omnivue mode the web client's window takes every key; inside it
    // they go to its focus widget.
    if (QWidget *omnivue = view->ovWebView()) {
        if (auto *window = qobject_cast<OVWebEngineView *>(omnivue))
            return window->qaKeyTarget();
        return omnivue;
    }
    // A focus node already flagged as removed is passed over in favour of the user interface node.
    NodePointer node = view->focusNode();
    if (!node || node->flags().removed)
        node = view->userInterfaceNode();
    if (!node)
        return nullptr;
    if (QWidget *widget = node->widget()) {
        if (QWidget *focus = widget->focusWidget())
            return focus;
    }
    // A node without a widget of its own is represented by its nearest ancestor that has one.
    for (NodePointer up = node; up; up = up->parentNode()) {
        if (QWidget *widget = up->widget())
            return widget;
    }
    return nullptr;
}

// --- keys ---

void QAEventPlayer::parseKeySequence(const QString &given, Qt::KeyboardModifiers &modifiers,
                                     int &combination, int &key, int &latin1, QString &keyText,
                                     QString &modifierNames)
{
    QString text = given;
    // Qt's portable names are PgUp and PgDown; the long spellings would not parse.
    text.replace(QLatin1String("PageUp"), QLatin1String("PgUp"), Qt::CaseInsensitive);
    text.replace(QLatin1String("PageDown"), QLatin1String("PgDown"), Qt::CaseInsensitive);
    const QString lower = text.toLower();
    combination = firstKey(text);
    // Keypad names are spared because they get their own treatment below.
    if (nativeTextEmpty(text) && !lower.startsWith(QLatin1String("keypad+")))
        combination = 0;
    bool keypad = false;
    if (combination == 0) {
        // In a key sequence string the comma separates chords, so a lone comma needs its own case.
        if (text == QLatin1String(","))
            combination = Qt::Key_Comma;
        else if (lower == QLatin1String("keypaddelete")) {
            combination = (Qt::Key_Delete | Qt::KeypadModifier).toCombined();
            keypad = true;
        }
    }
    const qsizetype plus = lower.indexOf(QLatin1Char('+'));
    if (plus >= 0 && lower.left(plus) == QLatin1String("keypad")) {
        // Takes the part right after the prefix: Keypad+5 is looked up as 5, and the keypad
        // modifier is added at the end.
        const QString rest = text.mid(plus + 1).section(QLatin1Char('+'), 0, 0);
        combination = firstKey(rest);
        keypad = true;
    }
    // Splits the combined integer: Ctrl+A gives the Control modifier and Key_A.
    modifiers = Qt::KeyboardModifiers(combination & Qt::KeyboardModifierMask);
    key = combination & ~int(Qt::KeyboardModifierMask);
    // A single character is its own text, so a and A share Key_A and differ in keyText. latin1
    // becomes 0 for characters from 256 up.
    if (text.size() == 1) {
        keyText = text;
        latin1 = text.at(0).unicode() < 256 ? text.at(0).unicode() : 0;
    } else if (key == Qt::Key_Tab) {
        latin1 = 9;
        keyText = QStringLiteral("\t");
        // Qt reports Shift with Tab as Backtab, so key and combination are rewritten to match.
        if (modifiers == Qt::ShiftModifier) {
            key = Qt::Key_Backtab;
            combination = int(modifiers) | Qt::Key_Backtab;
        }
    } else {
        latin1 = 0;
        keyText = QString();
    }
    // Names are appended, so the caller passes an empty string. They are built before the keypad
    // case below replaces the modifiers.
    if (modifiers & Qt::ControlModifier)
        modifierNames += QLatin1String("Ctrl");
    if (modifiers & Qt::AltModifier)
        modifierNames += QLatin1String("Alt");
    if (modifiers & Qt::ShiftModifier)
        modifierNames += QLatin1String("Shift");
    if (modifiers & Qt::MetaModifier)
        modifierNames += QLatin1String("Meta");
    // Replaces the modifiers rather than adding to them; combination keeps its own bits.
    if (keypad || key == Qt::Key_Enter)
        modifiers = Qt::KeypadModifier;
}

void QAEventPlayer::sendKeyClicks(QWidget *widget, const QString &text,
                                  Qt::KeyboardModifiers modifiers, int key, const QString &keyText)
{
    if (!widget)
        return;
    const bool lineFeed = text == QLatin1String("\n");
    if ((text.size() == 1 && text.at(0).isLetter()) || lineFeed) {
        const QChar c = text.at(0);
        // Plain ASCII letters derive their key from the character itself. Other letters and the
        // line feed use the key and text already parsed.
        if (c.unicode() < 127 && !lineFeed) {
            const QByteArray ascii = text.toLatin1();
            for (const char a : ascii)
                keyClick(widget, QTest::asciiToKey(a), QString(QLatin1Char(a)), modifiers);
        } else {
            keyClick(widget, key, keyText, modifiers);
        }
        return;
    }
    // Without Ctrl, Alt or Meta the text comes from the key's ASCII value, or is empty if there is
    // none. With them, the parsed text is sent.
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        const char ascii = QTest::keyToAscii(Qt::Key(key));
        keyClick(widget, key, ascii ? QString(QLatin1Char(ascii)) : QString(), modifiers);
    } else {
        keyClick(widget, key, keyText, modifiers);
    }
}

// Decides between three cases: Alt+F4 becomes a close event, a combination Qt knows is clicked at
// once, and the rest goes to handleCommandWord.
bool QAEventPlayer::handleKeySequence(QWidget *focus, QAKeyOrMouseEvent *event, KeyResult &result)
{
    Qt::KeyboardModifiers modifiers;
    int combination = 0;
    int key = 0;
    int latin1 = 0;
    QString keyText;
    QString names;
    parseKeySequence(event->text, modifiers, combination, key, latin1, keyText, names);
    static const int altF4 = QKeySequence(QStringLiteral("Alt+F4"))[0].toCombined();
    if (combination != 0 && combination == altF4) {
        // Posted to the window as a close event, since a synthetic key press does not reach the
        // window system that normally acts on Alt+F4.
        result.receiver = focus->window();
        result.events[0] = new QCloseEvent;
        result.eventCount = 1;
        result.post = true;
        result.drop = true;
        return true;
    }
    if (combination != 0) {
        result.delay = event->stepDelay;
        event->pressState = 0;
        if (key != 0) {
            // The keys may destroy the window, so the guarded pointer is tested before the
            // property is cleared.
            QPointer<QWidget> window = focus->window();
            // While set, removeView retires the record instead of deleting it, so the event can
            // still be used after the keys return.
            event->inUse = true;
            markProcIdContext(focus, event->view);
            sendKeyClicks(focus, event->text, modifiers, key, keyText);
            event->inUse = false;
            if (window)
                window->setProperty("qaProcIdContext", QVariant());
        }
        result.drop = true;
        return true;
    }
    return handleCommandWord(focus, event, result);
}

// Accepts exactly one widget of that name across the top-level windows; otherwise it returns null
// and fills the error text.
QWidget *QAEventPlayer::findRootWidget(const QString &name, QString &error)
{
    QWidget *candidate = nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        QWidget *found = nullptr;
        if (top->objectName() == name) {
            found = top;
        } else {
            const QList<QWidget *> children = top->findChildren<QWidget *>(name);
            if (children.size() > 1) {
                error = QStringLiteral("found %1 instances of <ROOT:%2>")
                            .arg(children.size())
                            .arg(name);
                return nullptr;
            }
            if (children.size() == 1)
                found = children.first();
        }
        if (!found)
            continue;
        // The same widget may turn up twice, as a dialog is both a top-level widget and a child of
        // its parent. Only a different widget makes the name ambiguous.
        if (candidate && candidate != found) {
            error = QStringLiteral("found at least 2 instances of <ROOT:%1>").arg(name);
            return nullptr;
        }
        candidate = found;
    }
    if (!candidate)
        error = QStringLiteral("did not find widget for <ROOT:%1>").arg(name);
    return candidate;
}

bool QAEventPlayer::handleCommandWord(QWidget *focus, QAKeyOrMouseEvent *event, KeyResult &result)
{
    const QString &text = event->text;
    const QString upper = text.toUpper();
    View *view = event->view;
    event->pressState = 0;
    // Words are finished after one step by default; an unfulfilled wait is the case that takes
    // this back.
    result.drop = true;
    // Cut from the original text, not the upper-cased copy, because object names are case
    // sensitive.
    const auto argument = [&text](const char *prefix) {
        return text.mid(qstrlen(prefix));
    };

    if (upper == QLatin1String("WHEELDOWN") || upper == QLatin1String("WHEELUP")) {
        const bool down = upper == QLatin1String("WHEELDOWN");
        const QPointF position = focus->pos();
        const QPointF global = focus->mapToGlobal(focus->pos());
        result.receiver = focus;
        result.events[0] = new QWheelEvent(position, global, QPoint(0, down ? -15 : 15),
                                           QPoint(0, down ? -120 : 120), Qt::NoButton,
                                           Qt::NoModifier, Qt::NoScrollPhase, false);
        result.eventCount = 1;
        result.post = true;
        return true;
    }
    if (upper.startsWith(QLatin1String("IME:"))) {
        // The first part is committed and the second shown as preedit: IME:ab:cd commits ab with
        // cd as preedit. Missing parts are empty, and text after a further colon is ignored.
        const QStringList parts = argument("IME:").split(QLatin1Char(':'));
        auto *ime = new QInputMethodEvent(parts.value(1), {});
        ime->setCommitString(parts.value(0), 0, 0);
        postSynthetic(focus, ime);
        return true;
    }
    if (upper.startsWith(QLatin1String("UNICODE:"))) {
        const QString code = argument("UNICODE:");
        if (code.isEmpty()) {
            reportError(view, QStringLiteral("no valid unicode, length is 0"));
            return true;
        }
        bool ok = false;
        // A lower-case x marks hexadecimal: x41 and 65 both give the letter A. An upper-case X
        // fails the decimal conversion and is reported.
        const uint value =
            code.startsWith(QLatin1Char('x')) ? code.mid(1).toUInt(&ok, 16) : code.toUInt(&ok, 10);
        // 0x10FFFF is the highest Unicode code point.
        if (!ok || value > 0x10FFFF) {
            reportError(view, QStringLiteral("no valid unicode:%1").arg(code));
            return true;
        }
        const char32_t character = value;
        QPointer<QWidget> window = focus->window();
        event->inUse = true;
        markProcIdContext(focus, view);
        keyClick(focus, int(value), QString::fromUcs4(&character, 1), Qt::NoModifier);
        event->inUse = false;
        if (window)
            window->setProperty("qaProcIdContext", QVariant());
        return true;
    }
    if (upper.startsWith(QLatin1String("SLEEP:"))) {
        const int ms = argument("SLEEP:").toInt();
        // toInt gives 0 for text that is no number, so SLEEP:abc passes like SLEEP:0, without a
        // pause.
        if (ms != 0) {
            result.delay = ms;
            result.sleep = true;
        }
        return true;
    }
    if (upper.startsWith(QLatin1String("FOCUS:"))) {
        // Any error still uncollected stops the script, not only this lookup's.
        QWidget *widget = findWidget(event->rootWidget, view, argument("FOCUS:"));
        if (!m_errors.isEmpty()) {
            // Dropped here because a false result makes the caller leave before its own drop.
            dropHead();
            return false;
        }
        if (widget) {
            markProcIdContext(widget, view);
            widget->activateWindow();
            widget->setFocus();
        }
        return true;
    }
    if (upper.startsWith(QLatin1String("ROOT:"))) {
        QString error;
        QWidget *root = findRootWidget(argument("ROOT:"), error);
        if (!root) {
            reportError(view, error);
            return true;
        }
        QWidget *active = QApplication::activeWindow();
        // A root that is active, or that is an ancestor of the active window, is not raised, so an
        // open dialog keeps the activation.
        if (root != active && !(active && root->isAncestorOf(active))) {
            root->activateWindow();
            root->raise();
            markProcIdContext(root, view);
        }
        // Affects each key or mouse record waiting in the queue, other scripts' included. Later
        // FOCUS and WAIT lookups start from this root.
        for (QAEvent *queued : std::as_const(m_queue)) {
            if (queued->type == QAEvent::KeyOrMouse)
                static_cast<QAKeyOrMouseEvent *>(queued)->rootWidget = root;
        }
        return true;
    }
    if (upper.startsWith(QLatin1String("CLOSEAPP"))) {
        if (view && view->connection())
            view->connection()->tryTerminate();
        return true;
    }
    if (upper.startsWith(QLatin1String("OVCLOSE"))) {
        if (view && view->connection())
            view->connection()->wantToClose();
        return true;
    }
    const struct
    {
        const char *prefix;
        const char *failure;
    } waits[] = {
        {"WAITFOCUS:", "Widget \"%s\" did not get the focus!"},
        {"WAITCLOSE:", "Widget \"%s\" did not close!"},
        {"WAIT:", "Wait Widget \"%s\" did not appear !"},
    };
    // The order of the table does not matter: the colon keeps WAIT: from matching WAITFOCUS: or
    // WAITCLOSE:.
    for (const auto &wait : waits) {
        if (!upper.startsWith(QLatin1String(wait.prefix)))
            continue;
        const QString name = argument(wait.prefix);
        QWidget *widget = findWidget(event->rootWidget, view, name);
        if (!m_errors.isEmpty())
            return true;
        bool satisfied = false;
        if (qstrcmp(wait.prefix, "WAIT:") == 0)
            satisfied = widget != nullptr;
        else if (qstrcmp(wait.prefix, "WAITFOCUS:") == 0)
            satisfied = widget && widget == QApplication::focusWidget();
        else
            satisfied = !widget || widget->isHidden();
        // For WAITCLOSE the widget can be null here, which markProcIdContext ignores.
        if (satisfied) {
            markProcIdContext(widget, view);
            return true;
        }
        const qint64 now = clock()->now();
        // A negative start means that this record has not waited yet. The first miss notes the
        // time, and later ones measure against it until more than WaitTimeout has passed.
        if (event->waitStart < 0) {
            event->waitStart = now;
        } else if (now - event->waitStart > WaitTimeout) {
            reportError(view, QString::fromLatin1(wait.failure).replace(QLatin1String("%s"), name));
            return true;
        }
        // Keeps the record at the head, so the same lookup runs again after the step delay. The
        // event loop runs in between, which lets the widget appear, close or take the focus.
        result.drop = false;
        result.delay = event->stepDelay;
        return true;
    }
    // Reached by text that is neither a key nor a command; <foo> is reported as Foo, the form
    // normalizeKeyName gave it.
    reportError(view, QStringLiteral("Key \"%1\" not recognized !").arg(text));
    return true;
}
