#include "view/widget/wmessagebox.h"

#include "common/timermanager.h"
#include "controller/controllerui.h"
#include "view/core/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

WMessageBox::Answerer &answerer()
{
    static WMessageBox::Answerer stored;
    return stored;
}

} // namespace

WMessageBox::WMessageBox(Icon icon, const QString &title, const QString &text,
                         StandardButtons buttons, QWidget *parent, Qt::WindowFlags flags,
                         View *view, bool plainKeys)
    : QMessageBox(icon, title, text, buttons, parent, flags)
    , m_view(view)
    , m_plainKeys(plainKeys)
    , m_caption(title)
{}

WMessageBox::~WMessageBox()
{
    emit messageBoxDestroyed();
}

View *WMessageBox::view() const
{
    return m_view.data();
}

void WMessageBox::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}

void WMessageBox::activate()
{
    activateWindow();
}

void WMessageBox::setModalMark(bool on)
{
    if (TimerManager *timers = m_view ? m_view->timerManager() : nullptr)
        timers->setModalBoxOpen(on);
}

int WMessageBox::exec()
{
    const QPointer<WMessageBox> self(this);
    const QPointer<View> view = m_view;
    if (view)
        setModalMark(true);
    int result;
    if (answerer()) {
        const Answerer answer = answerer();
        result = answer(this);
        // A box detached meanwhile was ended with its own result.
        if (self && m_detached)
            result = this->result();
    } else {
        result = QMessageBox::exec();
    }
    if (!self) {
        if (TimerManager *timers = view ? view->timerManager() : nullptr)
            timers->setModalBoxOpen(false);
        return result;
    }
    if (view)
        setModalMark(false);
    // A detached box belongs to nobody any more: it goes once its run is
    // over, so it neither leaks nor keeps the mark.
    deleteLater();
    return result;
}

void WMessageBox::keyPressEvent(QKeyEvent *event)
{
    if (m_plainKeys) {
        QMessageBox::keyPressEvent(event);
    } else {
        // Escape never closes such a box; a box without View leaves every
        // key to its focused button and the focus chain.
        ControllerUI *queue = m_view ? m_view->controllerUI() : nullptr;
        if (!queue)
            event->ignore();
        else if (queue->filterKeyPress(event))
            event->accept();
        else if (event->key() == Qt::Key_Escape)
            event->ignore();
        else
            QMessageBox::keyPressEvent(event);
    }
    if (!event->isAccepted())
        QApplication::beep();
}

void WMessageBox::resizeEvent(QResizeEvent *event)
{
    if (m_detached)
        return;
    QMessageBox::resizeEvent(event);
}

void WMessageBox::closeEvent(QCloseEvent *event)
{
    QMessageBox::closeEvent(event);
    done(-2);
}

void WMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
}
