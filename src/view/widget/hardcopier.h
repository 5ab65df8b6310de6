// Hard copies of windows: screenshots queued by the windows' system menus and
// printed one at a time, each through a print dialog.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRectF>

#include <functional>
#include <memory>

class QPrinter;

class HardCopier : public QObject
{
    Q_OBJECT

public:
    // Answers the print dialog instead of the user: sets the printer up and
    // says whether printing goes ahead.
    using DialogAnswerer = std::function<bool(QPrinter &printer)>;

    // The process-wide copier, made on first use; it goes with the application.
    static HardCopier *instance();
    ~HardCopier() override;

    // Appends a copy to the queue; the queue is printed from the event loop.
    void enqueue(const QPixmap &pixmap, bool fitToPage);
    int pendingCount() const { return int(m_Queue.size()); }

    // Prints one copy after the print dialog was accepted; false for a null
    // pixmap or a dialog that was cancelled.
    bool printPixmap(const QPixmap &pixmap, bool fitToPage);

    // Where a picture of that many pixels and that device pixel ratio goes
    // on a page, in the coordinates of its printable area (all in printer
    // pixels): unscaled at the top left; fitted, a picture larger than 95 %
    // of the full page in either direction is scaled to 95 % of the
    // printable area and centred horizontally at the top.
    static QRectF targetRect(const QSize &pixels, qreal ratio, const QRect &fullPage,
                             const QRect &paintRect, bool fitToPage);

    // Installs (or, with an empty function, removes) the answerer that tests
    // use in place of the user.
    void setDialogAnswerer(DialogAnswerer answerer);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit HardCopier(QObject *parent);
    // Kills the running timer, if any, and starts a new 0 ms one.
    void restartTimer();

    struct Copy
    {
        QPixmap pixmap;
        bool fitToPage = false;
    };
    QList<Copy> m_Queue;
    // The running 0 ms timer, 0 when none.
    int m_TimerId = 0;
    std::unique_ptr<QPrinter> m_Printer;
    DialogAnswerer m_answerer;
};

// A screenshot of a window as the user sees it: an MDI child with the
// sub-window's frame, a top-level main window with its title bar drawn by
// hand around the client area; null for a window without pixels.
QPixmap grabWindowPixmap(QWidget *window);

// The window icon's place in a title bar of that height: at most 16 pixels,
// centred when the bar is higher than 16.
QRect captionIconRect(int titleBarHeight);
// A frame of that size (in logical pixels) filled with the caption colour,
// the title centred in the title bar, the icon at its place and the client
// picture at -offset, where offset is the frame's top left corner in the
// client area's coordinates.
QPixmap drawCaptionedPixmap(const QSize &frameSize, const QPoint &offset, qreal ratio,
                            const QString &title, const QIcon &icon, const QPixmap &client);
