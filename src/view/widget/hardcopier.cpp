#include "view/widget/hardcopier.h"

#include "common/dialogrunner.h"
#include "connection/connectionhost.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimerEvent>

HardCopier *HardCopier::instance()
{
    // A child of the application, so that it and its printer go before the
    // application does; a later application gets a new one.
    static QPointer<HardCopier> copier;
    if (!copier)
        copier = new HardCopier(QCoreApplication::instance());
    return copier;
}

HardCopier::HardCopier(QObject *parent)
    : QObject(parent)
{}

HardCopier::~HardCopier() = default;

void HardCopier::enqueue(const QPixmap &pixmap, bool fitToPage)
{
    m_queue.append(Copy{pixmap, fitToPage});
    m_timer.start(0, this);
}

void HardCopier::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    // The print dialog runs an event loop of its own: a copy chosen meanwhile
    // waits for this one instead of opening a second dialog over it.
    if (m_printing || m_queue.isEmpty())
        return;
    const Copy copy = m_queue.takeFirst();
    m_printing = true;
    printPixmap(copy.pixmap, copy.fitToPage);
    m_printing = false;
    if (!m_queue.isEmpty())
        m_timer.start(0, this);
}

bool HardCopier::printPixmap(const QPixmap &pixmap, bool fitToPage)
{
    if (pixmap.isNull())
        return false;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    bool accepted;
    if (m_answerer) {
        accepted = m_answerer(*m_printer);
    } else {
        accepted = DialogRunner::runPrintDialog(m_printer.get(),
                                                ConnectionHost::instance()->dialogParent());
    }
    if (!accepted)
        return false;
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return false;
    const QRect area = painter.viewport();
    painter.drawPixmap(targetRect(pixmap.deviceIndependentSize().toSize(), area.size(), fitToPage),
                       pixmap);
    return painter.end();
}

QRect HardCopier::targetRect(const QSize &pixmap, const QSize &paintArea, bool fitToPage)
{
    const double maxWidth = paintArea.width() * 0.95;
    const double maxHeight = paintArea.height() * 0.95;
    if (!fitToPage || pixmap.isEmpty() ||
        (pixmap.width() <= maxWidth && pixmap.height() <= maxHeight))
        return QRect(QPoint(0, 0), pixmap);
    const double scale = qMin(maxWidth / pixmap.width(), maxHeight / pixmap.height());
    const QSize scaled(int(pixmap.width() * scale), int(pixmap.height() * scale));
    return QRect(QPoint((paintArea.width() - scaled.width()) / 2, 0), scaled);
}

void HardCopier::setDialogAnswerer(DialogAnswerer answerer)
{
    m_answerer = std::move(answerer);
}

QPixmap grabWindowPixmap(QWidget *window)
{
    if (!window)
        return QPixmap();
    // An MDI sub-window paints its own frame and caption.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        window = sub;
    if (window->width() <= 0 || window->height() <= 0)
        return QPixmap();
    const QPixmap content = window->grab();
    if (content.isNull() || qobject_cast<QMdiSubWindow *>(window))
        return content;

    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.text = window->windowTitle();
    option.icon = window->windowIcon();
    option.titleBarFlags = window->windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    option.titleBarState = int(window->windowState());
    option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu;
    if (window->isActiveWindow())
        option.state |= QStyle::State_Active;
    QStyle *style = window->style();
    const int captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(0, 0, window->width(), captionHeight);

    const qreal ratio = content.devicePixelRatio();
    QPixmap shot(QSize(window->width(), window->height() + captionHeight) * ratio);
    shot.setDevicePixelRatio(ratio);
    shot.fill(window->palette().color(QPalette::Window));
    QPainter painter(&shot);
    style->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, window);
    painter.drawPixmap(0, captionHeight, content);
    painter.end();
    return shot;
}
