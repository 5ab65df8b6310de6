/*
 * Keeps one string-list model of suggestions and attaches it to the line edit that asks for a
 * completer. A size change starts a timer, whose event rebuilds the list from the children and
 * then shows or hides the popup. A chosen entry is remembered, so that a rebuild that still
 * contains it closes the popup; the memory is cleared when the popup's window is next shown.
 */
#include "view/fields/ncompleter.h"

#include "common/timermanager.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/fields/fwidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimerEvent>

NCompleter::NCompleter(View *view, const NodePointer &parent, int id)
    : AuiCompleter(view, parent, id)
    , m_model(new QStringListModel())
{}

NCompleter::~NCompleter()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_updateTimer);
    // The Qt completer belongs to its line edit; it must not keep the model.
    if (m_completer)
        m_completer->setModel(nullptr);
    delete m_model;
}

QCompleter *NCompleter::completerFor(QLineEdit *edit)
{
    // The same edit gets its completer back; for another edit a new one is made, and m_completer
    // then follows the newest.
    if (m_completer && m_completer->parent() == edit)
        return m_completer.data();
    auto *completer = new QCompleter(edit);
    m_completer = completer;
    completer->setFilterMode(Qt::MatchContains);
    // The runtime filters: the popup lists every entry of the model.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setModel(m_model);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    QAbstractItemView *popup = completer->popup();
    // The filter goes on the popup's window because eventFilter() waits for that window's Show
    // event to forget the last choice.
    popup->window()->installEventFilter(this);
    popup->setProperty("flushOnPopupChoice", true);
    popup->setProperty("dontFlushOnIdle", true);
    connect(completer, qOverload<const QString &>(&QCompleter::activated), this,
            &NCompleter::onCompleterActivated);
    return completer;
}

void NCompleter::setCurrentController(FWidget *controller)
{
    m_controller = controller;
}

void NCompleter::scheduleRebuild()
{
    // A non-zero id means that a rebuild is already waiting, so ten changes in a row start one
    // timer.
    if (m_updateTimer == 0 && view())
        m_updateTimer =
            TimerManager::startTimer(view()->timerManager(), this, 0, __FILE__, __LINE__);
}

void NCompleter::removing()
{
    TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_updateTimer);
    AuiCompleter::removing();
}

void NCompleter::attributeChanged(const char *name, const QString &value)
{
    if (name == aui::attr::size)
        scheduleRebuild();
    AuiCompleter::attributeChanged(name, value);
}

bool NCompleter::isPopupVisible() const
{
    return m_completer && m_completer->popup() && m_completer->popup()->isVisible();
}

void NCompleter::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_updateTimer && m_updateTimer != 0) {
        // A Qt timer repeats until it is stopped; stopping it first gives one rebuild per request.
        TimerManager::stopTimer(view() ? view()->timerManager() : nullptr, m_updateTimer);
        rebuild();
        return;
    }
    AuiCompleter::timerEvent(event);
}

void NCompleter::rebuild()
{
    QCompleter *completer = m_completer.data();
    if (!completer)
        return;
    QStringList list;
    bool match = false;
    // A negative size offers nothing; one above the children offers them all.
    const int size = std::max(0, getSize());
    const QList<NodePointer> &children = childNodes();
    const int count = std::min<int>(size, int(children.size()));
    // With size 5 and three children, three are read; with size 2 the first two are, and an empty
    // text among them is skipped without a later child taking its place.
    for (int i = 0; i < count; ++i) {
        const QString &text = children.at(i)->getText();
        if (text.isEmpty())
            continue;
        list.append(text);
        if (text == m_lastActivated)
            match = true;
    }
    m_model->setStringList(list);
    // Either there is nothing to offer, or the list still holds the entry just chosen, and
    // reopening would offer the user the same choice again.
    if (list.isEmpty() || match) {
        completer->popup()->hide();
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(completer->parent());
    // Suggestions can arrive after the user has moved on, so the popup opens only for a focused,
    // non-empty edit that still uses this completer.
    if (!edit || QApplication::focusWidget() != edit || edit->completer() != completer ||
        edit->text().isEmpty())
        return;
    completer->complete(QRect());
    QAbstractItemView *popup = completer->popup();
    popup->setObjectName(edit->objectName() + QLatin1String("_COMPLETER_POPUP"));
    if (view())
        view()->addQWidget(popup, NodePointer(this));
}

void NCompleter::onCompleterActivated(const QString &text)
{
    // Noted before the validation runs, so that a rebuild that follows from it can recognise the
    // choice.
    m_lastActivated = text;
    if (m_completer)
        m_completer->popup()->hide();
    if (FWidget *controller = m_controller.data())
        controller->runValidationNow();
}

bool NCompleter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_completer && m_completer->popup() &&
        watched == m_completer->popup()->window())
        m_lastActivated.clear();
    return AuiCompleter::eventFilter(watched, event);
}
