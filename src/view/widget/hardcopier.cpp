/*
 * Queues window pictures and prints them from the event loop. enqueue only stores the picture and
 * starts a zero timer; the timer event takes one picture, runs the print dialog and paints it on a
 * printer that is kept between copies. The free functions below make the pictures, drawing a title
 * bar by hand for main windows, whose own grab holds only the client area.
 */
#include "view/widget/hardcopier.h"

#include "common/dialogrunner.h"
#include "connection/connectionhost.h"
#include "view/widget/wmdisubwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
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

void HardCopier::restartTimer()
{
    // At most one timer runs, however many copies are queued in a row.
    if (m_TimerId != 0)
        killTimer(m_TimerId);
    m_TimerId = startTimer(0);
}

void HardCopier::enqueue(const QPixmap &pixmap, bool fitToPage)
{
    m_Queue.append(Copy{pixmap, fitToPage});
    restartTimer();
}

void HardCopier::timerEvent(QTimerEvent *event)
{
    if (m_TimerId == 0 || event->timerId() != m_TimerId) {
        QObject::timerEvent(event);
        return;
    }
    // Qt timers repeat. This one must stop before the dialog opens, or it would fire again inside
    // the dialog's event loop.
    killTimer(m_TimerId);
    m_TimerId = 0;
    if (m_Queue.isEmpty())
        return;
    // The print dialog runs an event loop of its own: a copy queued meanwhile
    // opens its own dialog over this one at the next tick. The pictures
    // print one after the other, each once its own dialog is done.
    const Copy copy = m_Queue.takeFirst();
    printPixmap(copy.pixmap, copy.fitToPage);
    // An enqueue while the dialog was open started a timer: one is enough.
    if (!m_Queue.isEmpty())
        restartTimer();
}

bool HardCopier::printPixmap(const QPixmap &pixmap, bool fitToPage)
{
    if (pixmap.isNull())
        return false;
    // The printer lives on after the copy, so what was set up in one dialog is still there for the
    // next.
    if (!m_Printer)
        m_Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    bool accepted;
    // An installed answerer replaces the dialog entirely.
    if (m_answerer) {
        accepted = m_answerer(*m_Printer);
    } else {
        accepted = DialogRunner::runPrintDialog(m_Printer.get(),
                                                ConnectionHost::instance()->defaultParent());
    }
    if (!accepted)
        return false;
    QPainter painter;
    if (!painter.begin(m_Printer.get()))
        return false;
    // Read only after the dialog, since the user may have changed paper, margins or resolution
    // there.
    const QPageLayout layout = m_Printer->pageLayout();
    const int resolution = m_Printer->resolution();
    const QRectF target =
        targetRect(pixmap.size(), pixmap.devicePixelRatio(), layout.fullRectPixels(resolution),
                   layout.paintRectPixels(resolution), fitToPage);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    return painter.end();
}

QRectF HardCopier::targetRect(const QSize &pixels, qreal ratio, const QRect &fullPage,
                              const QRect &paintRect, bool fitToPage)
{
    if (ratio <= 0)
        ratio = 1;
    // The unscaled size is in logical pixels, while the size check below uses the raw ones: a
    // picture 2000 pixels wide with ratio 2 is drawn 1000 wide but tested as 2000.
    const qreal w = pixels.width() / ratio;
    const qreal h = pixels.height() / ratio;
    const bool tooLarge =
        pixels.width() > 0.95 * fullPage.width() || pixels.height() > 0.95 * fullPage.height();
    // An empty picture has to leave here, as the scale below divides by its width and height.
    if (!fitToPage || !tooLarge || pixels.isEmpty())
        return QRectF(0, 0, w, h);
    // The smaller factor keeps the proportions and fits both directions. A logical size of 1000 x
    // 500 on a printable area of 760 x 1000 gets min(0.722, 1.9) = 0.722, so it is drawn 722 wide,
    // starting at 380 - 361 = 19 on a page whose left is 0.
    const qreal scale = qMin(0.95 * paintRect.width() / w, 0.95 * paintRect.height() / h);
    const qreal centre = paintRect.width() / 2 + fullPage.left();
    return QRectF(centre - scale * w / 2, fullPage.top(), scale * w, scale * h);
}

void HardCopier::setDialogAnswerer(DialogAnswerer answerer)
{
    m_answerer = std::move(answerer);
}

QRect captionIconRect(int titleBarHeight)
{
    const int side = qMin(titleBarHeight, 16);
    // A bar of 30 puts a 16-pixel icon at 7; a bar of 12 puts a 12-pixel icon at 0.
    const int at = titleBarHeight / 2 - 8 > 0 ? titleBarHeight / 2 - 8 : 0;
    return QRect(at, at, side, side);
}

QPixmap drawCaptionedPixmap(const QSize &frameSize, const QPoint &offset, qreal ratio,
                            const QString &title, const QIcon &icon, const QPixmap &client)
{
    if (ratio <= 0)
        ratio = 1;
    // The frame starts above the client area, so offset.y() is negative and its size is the title
    // bar's height: an offset of (-1, -30) means a bar of 30 and a client picture at (1, 30).
    const int h = qAbs(offset.y());
    QPixmap shot(QSize(qRound(frameSize.width() * ratio), qRound(frameSize.height() * ratio)));
    // Set before painting starts, so the painter works in logical coordinates.
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    // This system has no caption colours of its own.
    painter.fillRect(QRect(QPoint(0, 0), frameSize), Qt::darkGray);

    QFont font = QApplication::font();
    // pointSize() is -1 for a font whose size was set in pixels, so that one grows in pixels
    // instead.
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() + 3);
    else
        font.setPixelSize(font.pixelSize() + 3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect box = painter.boundingRect(QRect(), Qt::AlignCenter, title);
    painter.drawText(QRect(frameSize.width() / 2 - box.width() / 2, h / 2 - box.height() / 2,
                           box.width(), box.height()),
                     Qt::AlignCenter, title);

    icon.paint(&painter, captionIconRect(h), Qt::AlignCenter, QIcon::Normal, QIcon::Off);

    // The client picture may have a ratio of its own, so its logical size is worked out from that
    // and not from the frame's.
    const qreal clientRatio = client.devicePixelRatio() > 0 ? client.devicePixelRatio() : 1;
    const QSize clientSize(qRound(client.width() / clientRatio),
                           qRound(client.height() / clientRatio));
    painter.drawPixmap(QRect(-offset, clientSize), client, client.rect());
    painter.end();
    return shot;
}

QPixmap grabWindowPixmap(QWidget *window)
{
    if (!window || window->width() <= 0 || window->height() <= 0)
        return QPixmap();
    // Checked first, so that an MDI child is grabbed with its sub-window whatever its own class
    // is.
    if (auto *sub = qobject_cast<WMdiSubWindow *>(window->parentWidget()))
        return sub->grab();
    if (!qobject_cast<QMainWindow *>(window))
        return window->grab();

    const QPixmap client = window->grab();
    if (client.isNull())
        return client;
    const QRect frame = window->frameGeometry();
    const QPoint offset = frame.topLeft() - window->geometry().topLeft();
    return drawCaptionedPixmap(frame.size(), offset, window->devicePixelRatioF(),
                               window->windowTitle(), window->windowIcon(), client);
}
