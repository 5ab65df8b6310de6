// The mouse side of the script language: "(Left->okButton)" and its kin, the
// widget search by object name, the click points of buttons, sliders and
// item-view cells, and the events that a sequence builds.
#include "common/livepointer.h"
#include "connection/connectionhost.h"
#include "controller/qaeventplayer.h"
#include "platform/platformwheel.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/tables/tableprivate.h"
#include "view/widget/abstractitemview.h"
#include "view/widget/wmainwindow.h"
#include "view/widget/wtablemodel.h"
#include "view/widget/wtableview.h"
#include "view/widget/wtreeview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTreeView>
#include <QWheelEvent>

#include <climits>

namespace {

// What parseMouseSequence tells handleMouseSequence to build. NoEvent covers errors but also
// sequences that need no event, such as a Scroll already carried out or a check box already in the
// wanted state. The parser does not return Release; handleMouseSequence chooses it for the second
// half of a "+".
enum MouseType {
    NoEvent = 0,
    Press = 2,
    Release = 3,
    DoubleClick = 4,
    Move = 5,
    Wheel = 31,
    Context = 82
};

// Accepts null, so that an error message can be put together for an object that is missing.
QString className(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className())
                  : QStringLiteral("(object is NULL)");
}

// The nearest main window around the widget, itself included.
QWidget *mainWindowOf(QWidget *widget)
{
    // parentWidget also leads out of a dialog to its owner, so a widget in a dialog opened over a
    // main window counts as belonging to that window.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<WMainWindow *>(w))
            return w;
    }
    return nullptr;
}

QWidget *userInterfaceWidget(View *view)
{
    // The condition yields a temporary whose life this reference extends, so it stays valid
    // without a View too. A node flagged as removed gives no widget, even if it still has one.
    const NodePointer &ui = view ? view->userInterfaceNode() : NodePointer();
    return ui && !ui->flags().removed ? ui->widget() : nullptr;
}

// The View's window is its current one: the UserInterface's own main window
// is not shown in an ordinary application.
bool isInViewWindow(QWidget *widget, View *view)
{
    // A widget outside any main window fails here. Without the first test, null would equal null
    // when the View has no current window either.
    QWidget *around = mainWindowOf(widget);
    return around && around == mainWindowOf(QAEventPlayer::currentWindowWidget(view));
}

// initFrom fills in only the general widget state. Text, icon and check state are what a style
// needs besides to compute a button's rectangles, so they are copied one by one.
QStyleOptionButton buttonOption(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isChecked())
        option.state |= QStyle::State_On;
    else
        option.state |= QStyle::State_Off;
    return option;
}

// Gives the point, in the target's own coordinates, that is clicked when no cell was named. The
// style is asked because the middle may miss the sensitive part: a check box stretched to 400
// pixels reacts only around its indicator and label.
QPoint clickPoint(QWidget *target)
{
    QStyle *style = target->style();
    // Scroll bars are QAbstractSliders as well and come through here. The option must carry range,
    // position and direction, since the style may work out the rectangle from them.
    if (auto *slider = qobject_cast<QAbstractSlider *>(target)) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.singleStep = slider->singleStep();
        option.pageStep = slider->pageStep();
        option.upsideDown = slider->invertedAppearance();
        return style->subElementRect(QStyle::SE_SliderFocusRect, &option, slider).center();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        const QStyleOptionButton option = buttonOption(button);
        // SE_CustomBase serves as the mark for "no special rectangle"; a button that keeps it is
        // clicked in the middle of its area.
        QStyle::SubElement element = QStyle::SE_CustomBase;
        if (qobject_cast<QCheckBox *>(button))
            element = QStyle::SE_CheckBoxClickRect;
        else if (qobject_cast<QRadioButton *>(button))
            element = QStyle::SE_RadioButtonClickRect;
        else if (button->inherits("WPushButton"))
            element = QStyle::SE_PushButtonContents;
        else if (qobject_cast<QPushButton *>(button) && !button->icon().isNull() &&
                 button->text().isEmpty())
            element = QStyle::SE_PushButtonBevel;
        if (element != QStyle::SE_CustomBase)
            return style->subElementRect(element, &option, button).center();
        return button->rect().center();
    }
    if (target->inherits("WComboBoxQAButton")) {
        if (auto *combo = qobject_cast<QComboBox *>(target->parentWidget())) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            return combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo)
                .center();
        }
    }
    return target->rect().center();
}

// The program's own views hold the program's rows and show the runtime's
// offset: a page row lies that far down their model.
int rowBaseOf(const TablePrivate *strategy)
{
    // Without a strategy or a node the offset is 0, and the row is used as given.
    return strategy && strategy->node() ? strategy->node()->rowBase() : 0;
}

} // namespace

// Searches in widening circles: below root, then in the window of the View's focus widget, then
// from the topmost parent of the application's focus widget. A further circle is tried only when
// no object of that name has turned up yet, usable or not. Null means not found or, when an error
// was reported, ambiguous; callers look at m_errors to tell the two apart.
QWidget *QAEventPlayer::findWidget(QObject *root, View *view, const QString &name)
{
    if (!view || view->isClosed())
        return nullptr;
    QList<QObject *> found;
    if (root)
        found = root->findChildren<QObject *>(name);
    if (found.isEmpty()) {
        if (QWidget *focus = view->currentFocusWidget())
            found = focus->window()->findChildren<QObject *>(name);
    }
    if (found.isEmpty()) {
        if (QWidget *focus = QApplication::focusWidget()) {
            QWidget *top = focus;
            // Goes past window borders up to the last owner, so that a name outside the focused
            // dialog can be found too.
            while (top->parentWidget())
                top = top->parentWidget();
            found = top->window()->findChildren<QObject *>(name);
        }
    }
    QWidget *result = nullptr;
    if (found.size() == 1) {
        // A single hit is taken without asking for its View or window; the filter below only
        // chooses between several. A hit that is not a widget gives null.
        result = qobject_cast<QWidget *>(found.first());
    } else if (found.size() > 1) {
        // In these two modes a widget need only belong to the View; in the others it must also lie
        // in the View's current window.
        const bool anywhere =
            view->mdiMode() == View::MdiContainer || view->mdiMode() == View::QaRemote;
        QWidget *match = nullptr;
        int count = 0;
        for (QObject *object : std::as_const(found)) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (!widget || View::ofWidget(widget) != view)
                continue;
            if (!anywhere && !isInViewWindow(widget, view))
                continue;
            // Of three widgets with the same name, one in another View and one in a window that is
            // not current are passed over; the count stays at 1 and the third is the result.
            match = widget;
            ++count;
        }
        // None of this View's window: not found here, the caller looks on.
        if (count == 1) {
            result = match;
        } else if (count > 1) {
            // The number in the message counts all objects of that name, including those the
            // filter passed over.
            reportError(view, QStringLiteral("found more than 1 object for %1:%2 class:%3")
                                  .arg(name)
                                  .arg(found.size())
                                  .arg(className(found.last())));
            return nullptr;
        }
    }
    // A completer's popup is a window of its own, so the searches from other widgets may miss it.
    // It is looked for among the top-level item views instead.
    if (!result && name.endsWith(QLatin1String("_COMPLETER_POPUP"))) {
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops) {
            if (qobject_cast<QAbstractItemView *>(top) && top->objectName() == name)
                return top;
        }
    }
    return result;
}

// Turns a point of the widget into the widget that lies at that place on the screen and a point in
// that one's coordinates. global is set in either case. With nothing at that place the result is
// null, and local stays in the coordinates of the widget passed in.
QWidget *QAEventPlayer::widgetAtPoint(QWidget *widget, int x, int y, QPoint &local, QPoint &global)
{
    global = widget->mapToGlobal(QPoint(x, y));
    QWidget *under = QApplication::widgetAt(global);
    if (!under) {
        local = QPoint(x, y);
        return nullptr;
    }
    // parseMouseSequence hands over a viewport, so the parent tells which view is behind it. In a
    // table or tree the exact point decides which cell is hit; elsewhere the middle of the widget
    // found is used, and x and y serve only to find it.
    QWidget *view = widget->parentWidget();
    if (qobject_cast<QTableView *>(view) || qobject_cast<QTreeView *>(view))
        local = under->mapFromGlobal(global);
    else
        local = QPoint(under->width() / 2, under->height() / 2);
    return under;
}

// Besides moving the real pointer, a MouseMove is posted to the widget below it, so that this
// widget is told even if the platform reports no movement, for instance because the pointer was
// already there.
void QAEventPlayer::moveMouseTo(const QPoint &global)
{
    QCursor::setPos(global);
    if (QWidget *under = QApplication::widgetAt(global)) {
        postSynthetic(under, new QMouseEvent(QEvent::MouseMove, under->mapFromGlobal(global),
                                             global, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    }
}

// A window that is flagged as removed or being removed counts as none, although its widget may
// still exist. The search by name and isInViewWindow both depend on this.
QWidget *QAEventPlayer::currentWindowWidget(View *view)
{
    if (!userInterfaceWidget(view))
        return nullptr;
    auto *ui = dynamic_cast<NUserInterface *>(view->userInterfaceNode().get());
    const NodePointer window = ui ? ui->currentWindow() : NodePointer();
    if (!window || window->flags().removed || window->flags().beingRemoved)
        return nullptr;
    return window->widget();
}

// Takes a sequence apart into target, button, modifiers and, for a cell, a point, and returns a
// MouseType. With row and column both -1 the target is searched by name; otherwise root is the
// target and the name appears only in messages. x and y both stay -1 where no cell point was
// worked out, which tells the caller to use clickPoint.
int QAEventPlayer::parseMouseSequence(QObject *root, View *view, const QString &text, int row,
                                      int column, QWidget *&target, Qt::MouseButton &button,
                                      Qt::KeyboardModifiers &modifiers, int &x, int &y)
{
    // Everything handed back is reset first, so that each early return leaves defined values and
    // no wheel count of an earlier sequence survives.
    target = nullptr;
    button = Qt::NoButton;
    modifiers = Qt::NoModifier;
    x = -1;
    y = -1;
    m_wheelCount = 0;
    if (!view || view->isClosed())
        return NoEvent;
    // Group 1 is the word, 2 and 3 the EntrySelect numbers, 4 the Scroll argument, 5 and 6 the
    // counts of WheelDown and WheelUp, 7 the widget name. A new group would shift the numbers used
    // below. "WheelDown[240]->list" gives 240 in group 5, an empty group 6 and "list" in group 7.
    static const QRegularExpression grammar(QStringLiteral(
        R"((EntrySelect\[(\d+),(\d+)\]|Scroll\[(Up|Down|PageUp|PageDown|\d+)\]|)"
        R"(WheelDown\[(\d+)\]|WheelUp\[(\d+)\]|Double-1|DoubleLeft|CtrlLeft|ControlLeft|)"
        R"(ShiftLeft|CheckOn|CheckOff|CheckNULL|WheelDown|WheelUp|Context|Move|Left|Mid|)"
        R"(Right|\+|1|2|3)->(.*))"));
    const QRegularExpressionMatch match = grammar.match(text);
    if (!match.hasMatch()) {
        reportError(view, QStringLiteral("Mouse Sequence \"%1\" not recognized !").arg(text));
        return NoEvent;
    }
    const QString word = match.captured(1);
    const QString name = match.captured(7);
    m_mouseWord = word;
    // One of the two is enough to name a cell; the missing one gets a default below.
    const bool cell = row != -1 || column != -1;
    if (!cell) {
        // Any error still uncollected stops here, also one of another View.
        target = findWidget(root, view, name);
        if (!m_errors.isEmpty())
            return NoEvent;
        if (!target) {
            // Second try, from the current window, for a name that root does not lead to. An
            // ambiguous name does not get here, because the first search has already reported it.
            target = findWidget(currentWindowWidget(view), view, name);
            if (!m_errors.isEmpty())
                return NoEvent;
        }
        if (!target) {
            reportError(view, QStringLiteral("widget \"%1\" for Mouse Sequence \"%2\" not found !")
                                  .arg(name, text));
            return NoEvent;
        }
    } else {
        target = qobject_cast<QWidget *>(root);
        if (!target) {
            reportError(view, QStringLiteral("widget \"%1\" for Mouse Sequence \"%2\" not found !")
                                  .arg(name, text));
            return NoEvent;
        }
    }

    if (auto *itemView = qobject_cast<QAbstractItemView *>(target)) {
        // An item view receives its mouse events through the viewport, and the cell positions
        // below are viewport coordinates. This holds without a cell too, so clickPoint then
        // measures the viewport.
        target = itemView->viewport();
        if (cell) {
            auto *own = dynamic_cast<AbstractItemView *>(itemView);
            if (own && own->strategy) {
                TablePrivate *strategy = own->strategy;
                // Row 3 with a row base of 200 is model row 203. The sum is made in 64 bits and
                // capped, so that a very large row cannot overflow int.
                const int shifted =
                    int(std::min<qint64>(qint64(row) + rowBaseOf(strategy), INT_MAX));
                const int half = strategy->rowHeight() / 2;
                // The middle of the column: one that starts at 120 and is 80 wide gives 160.
                // Without a column, half the width of the first one is taken.
                x = column >= 0
                        ? own->columnViewportPosition(column) + strategy->columnWidth(column) / 2
                        : strategy->columnWidth(0) / 2;
                // Without a row the point lies half a row above the viewport, -10 for rows of 20
                // pixels, and so falls on whatever is there, such as a header.
                y = row >= 0 ? own->rowViewportPosition(shifted) + half : -half;
                auto *tree = qobject_cast<WTreeView *>(itemView);
                if (tree && word == QLatin1String("+") && strategy->model()) {
                    // The same row as the point above: the tree's item of
                    // that program row, wherever it hangs.
                    const QModelIndex index = strategy->model()->indexForRow(shifted, 0);
                    // For "+" the click must hit the branch indicator and not the cell, so the
                    // point is replaced. An invalid index keeps the point of the cell.
                    if (index.isValid()) {
                        const QPoint centre = tree->branchIndicatorRect(index).center();
                        x = centre.x();
                        y = centre.y();
                    }
                }
            } else if (auto *table = qobject_cast<QTableView *>(itemView)) {
                x = column >= 0
                        ? table->columnViewportPosition(column) + table->columnWidth(column) / 2
                        : table->columnWidth(0) / 2;
                // Without a row y stays -1, just above the viewport; the caller still sees a cell
                // point, because x has been set.
                if (row >= 0)
                    y = table->rowViewportPosition(row) + table->rowHeight(0) / 2;
            } else if (auto *tree = qobject_cast<QTreeView *>(itemView)) {
                x = column >= 0
                        ? tree->columnViewportPosition(column) + tree->columnWidth(column) / 2
                        : tree->columnWidth(0) / 2;
                y = row;
            }
        }
    }

    int type = NoEvent;
    if (word == QLatin1String("1") || word == QLatin1String("Left") || word == QLatin1String("+")) {
        button = Qt::LeftButton;
        type = Press;
    } else if (word == QLatin1String("CtrlLeft") || word == QLatin1String("ControlLeft")) {
        button = Qt::LeftButton;
        modifiers = Qt::ControlModifier;
        type = Press;
    } else if (word == QLatin1String("ShiftLeft")) {
        button = Qt::LeftButton;
        modifiers = Qt::ShiftModifier;
        type = Press;
    } else if (word == QLatin1String("2") || word == QLatin1String("Mid")) {
        button = Qt::MiddleButton;
        type = Press;
    } else if (word == QLatin1String("3") || word == QLatin1String("Right")) {
        button = Qt::RightButton;
        type = Press;
    } else if (word == QLatin1String("Double-1") || word == QLatin1String("DoubleLeft")) {
        button = Qt::LeftButton;
        type = DoubleClick;
    } else if (word == QLatin1String("Context")) {
        button = Qt::RightButton;
        type = Context;
    } else if (word.startsWith(QLatin1String("Check"))) {
        auto *box = qobject_cast<QCheckBox *>(target);
        if (!box) {
            reportError(view, QStringLiteral("Widget '%1(%2)' is not a QCheckBox!")
                                  .arg(target->objectName(), className(target)));
            return NoEvent;
        }
        // A disabled box is passed over without an error, as a click would do nothing.
        if (!box->isEnabled())
            return NoEvent;
        Qt::CheckState wanted = Qt::Checked;
        if (word == QLatin1String("CheckOff")) {
            wanted = Qt::Unchecked;
        } else if (word == QLatin1String("CheckNULL")) {
            if (!box->isTristate()) {
                reportError(view, QStringLiteral("CheckNULL only works in TriState toggleType"));
                return NoEvent;
            }
            wanted = Qt::PartiallyChecked;
        }
        // A click can only change the state, so a box that already has the wanted one is left
        // alone: CheckOn on a checked box would uncheck it.
        if (box->checkState() == wanted)
            return NoEvent;
        button = Qt::LeftButton;
        type = Press;
    } else if (word.startsWith(QLatin1String("WheelDown")) ||
               word.startsWith(QLatin1String("WheelUp"))) {
        // Only the group of the word that matched is filled. A plain WheelDown or WheelUp leaves
        // both empty and gives 0, which handleMouseSequence reads as 120.
        m_wheelCount =
            match.captured(5).isEmpty() ? match.captured(6).toInt() : match.captured(5).toInt();
        type = Wheel;
    } else if (word.startsWith(QLatin1String("Scroll"))) {
        auto *bar = qobject_cast<QScrollBar *>(target);
        if (!bar) {
            reportError(view, QStringLiteral("Widget '%1(%2)' is not a QScrollBar!")
                                  .arg(target->objectName(), className(target)));
            return NoEvent;
        }
        const QString argument = match.captured(4);
        // Scroll acts on the bar at once, and the NoEvent returned below keeps a click from
        // following. From 40 with a single step of 10, Down gives 50, while a bare number is the
        // new position itself. setValue keeps the outcome within the bar's range.
        int value = bar->value();
        if (argument == QLatin1String("Down"))
            value = qMin(value + bar->singleStep(), bar->maximum());
        else if (argument == QLatin1String("Up"))
            value = qMin(value - bar->singleStep(), bar->maximum());
        else if (argument == QLatin1String("PageDown"))
            value = qMin(value + bar->pageStep(), bar->maximum());
        else if (argument == QLatin1String("PageUp"))
            value = qMin(value - bar->pageStep(), bar->maximum());
        else
            value = argument.toInt();
        bar->setValue(value);
        return NoEvent;
    } else if (word == QLatin1String("Move")) {
        type = Move;
    } else {
        reportError(
            view, QStringLiteral("event \"%1\" for Mouse Sequence \"%2\" not known,\r\n valid are "
                                 "1 or Left, 2 orMid, 3 or Right, +, Double-1 or DoubleLeft, "
                                 "Scroll[Down, PageDown, Up, PageUp] !")
                      .arg(word, text));
        return NoEvent;
    }
    return type;
}

// Plays one "(word->name)" entry: has it parsed, settles receiver and point, and fills result with
// the events in playing order, the delay and whether the entry is finished. False is returned only
// after an error, when the entry has already been dropped here.
bool QAEventPlayer::handleMouseSequence(QWidget *, QAKeyOrMouseEvent *event, KeyResult &result)
{
    View *view = event->view;
    // Takes off the surrounding parentheses: "(Left->ok)" becomes "Left->ok".
    const QString text = event->text.mid(1, event->text.size() - 2);
    QWidget *target = nullptr;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
    int x = -1;
    int y = -1;
    int type = parseMouseSequence(event->rootWidget, view, text, event->row, event->column, target,
                                  button, modifiers, x, y);
    // Any error still uncollected stops the script, not only this lookup's.
    if (!m_errors.isEmpty()) {
        dropHead();
        return false;
    }
    // From here on the entry counts as finished, also when there is nothing to click; only the
    // first half of a "+" takes this back.
    result.drop = true;
    if (type == NoEvent || !target)
        return true;

    const bool cell = event->row != -1 || event->column != -1;
    QWidget *receiver = target;
    QPoint local;
    QPoint global;
    // Both at -1 means that no cell point was worked out. Otherwise the click goes to whatever
    // lies at the point, for example an editor open over the cell. If nothing is there, the target
    // remains the receiver, and global has been set by widgetAtPoint all the same.
    if (x == -1 && y == -1) {
        local = clickPoint(target);
        global = target->mapToGlobal(local);
    } else if (QWidget *under = widgetAtPoint(target, x, y, local, global)) {
        receiver = under;
    } else {
        local = QPoint(x, y);
    }
    // The real pointer must be in place before the switch: sendPlatformWheelEvent takes its
    // position from the cursor and is given none.
    QCursor::setPos(global);
    result.receiver = receiver;
    result.post = true;
    const QPointF localF(local);
    const QPointF globalF(global);
    // Captures by reference, so a case that changes modifiers before the call, as Move does,
    // affects the event built.
    const auto mouse = [&](QEvent::Type kind, Qt::MouseButton which, Qt::MouseButtons held) {
        return new QMouseEvent(kind, localF, localF, globalF, which, held, modifiers);
    };

    // The second play of a "+" entry is parsed as a Press again; the pressState 2 left by the
    // first play makes it the release.
    if (type == Press && event->pressState == 2)
        type = Release;
    switch (type) {
    case Press:
        result.delay = event->stepDelay;
        result.events[result.eventCount++] = mouse(QEvent::MouseButtonPress, button, button);
        if (m_mouseWord == QLatin1String("+")) {
            // The press is held one step; the next play releases it.
            event->pressState = 2;
            result.drop = false;
        } else {
            result.events[result.eventCount++] = mouse(QEvent::MouseButtonRelease, button, button);
            event->pressState = 0;
        }
        break;
    case Release:
        result.delay = event->stepDelay;
        result.events[result.eventCount++] = mouse(QEvent::MouseButtonRelease, button, button);
        event->pressState = 0;
        break;
    case DoubleClick:
        result.delay = event->stepDelay;
        result.events[result.eventCount++] = mouse(QEvent::MouseButtonPress, button, button);
        result.events[result.eventCount++] = mouse(QEvent::MouseButtonDblClick, button, button);
        break;
    case Move:
        modifiers = Qt::NoModifier;
        result.events[result.eventCount++] = mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        break;
    case Context: {
        result.events[result.eventCount++] =
            mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        // The menu of a cell comes with the reason Other, that of a widget found by name with
        // Keyboard; a handler that reads reason() sees the difference.
        const auto reason = cell ? QContextMenuEvent::Other : QContextMenuEvent::Keyboard;
        result.events[result.eventCount++] =
            new QContextMenuEvent(reason, local, global, Qt::NoModifier);
        ConnectionHost::instance()->traceId(
            QStringLiteral("create e:%1")
                .arg(QStringLiteral("reason:%1,x:%2,y:%3,globalX:%4,globalY:%5")
                         .arg(int(reason))
                         .arg(local.x())
                         .arg(local.y())
                         .arg(global.x())
                         .arg(global.y())),
            "QAEventPlayer::handleMouseSequence", __FILE__, __LINE__, -1);
        break;
    }
    case Wheel: {
        const bool down = text.toUpper().contains(QLatin1String("WHEELDOWN"));
        result.delay = event->stepDelay;
        // Enter goes ahead of the wheel. On the native path it is the only event built here, as
        // the wheel itself comes from the platform.
        result.events[result.eventCount++] = new QEvent(QEvent::Enter);
        QWidget *ui = userInterfaceWidget(view);
        if (ui && ui->property("QA_NATIVE_WHEEL").toBool()) {
            // The operating system delivers the wheel; a record waits for it.
            sendPlatformWheelEvent(event, receiver,
                                   down ? QStringLiteral("down") : QStringLiteral("up"));
            break;
        }
        // Qt measures the angle in eighths of a degree, so the default 120 is 15 degrees, one
        // notch of a common wheel. Down is negative, and the pixel distance is an eighth of the
        // angle: WheelDown[240] gives an angle of -240 and -30 pixels.
        const int n = m_wheelCount == 0 ? 120 : m_wheelCount;
        result.events[result.eventCount++] = new QWheelEvent(
            localF, globalF, QPoint(0, down ? -n / 8 : n / 8), QPoint(0, down ? -n : n),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        break;
    }
    default:
        break;
    }
    return true;
}

// Puts a record for the expected wheel event into the queue and only then has the platform send
// it, so the record is in place whenever the event arrives.
void QAEventPlayer::sendPlatformWheelEvent(QAKeyOrMouseEvent *event, QWidget *receiver,
                                           const QString &direction)
{
    auto *external =
        new QAExternalEvent(event->view, event->text, QEvent::Wheel, this, receiver,
                            QStringLiteral("send_platform_wheel_event()"), clock()->now());
    external->finished = true;
    // Position 1 is right behind the entry being played, ahead of all that still waits. The queue
    // must therefore not be empty here, which holds as long as the calling entry is still its
    // head.
    m_queue.insert(1, external);
    PlatformWheel::send(QCursor::pos(), direction);
}
