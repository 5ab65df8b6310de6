// Hard copies of windows: screenshots queued by the windows' system menus and
// printed one at a time, each through a print dialog.
#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPixmap>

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
    int pendingCount() const { return int(m_queue.size()); }

    // Prints one copy after the print dialog was accepted; false for a null
    // pixmap or a dialog that was cancelled.
    bool printPixmap(const QPixmap &pixmap, bool fitToPage);

    // Where a pixmap goes in a paint area whose origin is the page origin: at
    // the origin as it is; fitted, a pixmap larger than 95 % of the area in
    // either direction is scaled by the smaller of the two 95 % ratios and
    // centred horizontally.
    static QRect targetRect(const QSize &pixmap, const QSize &paintArea, bool fitToPage);

    // Installs (or, with an empty function, removes) the answerer that tests
    // use in place of the user.
    void setDialogAnswerer(DialogAnswerer answerer);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit HardCopier(QObject *parent);

    struct Copy
    {
        QPixmap pixmap;
        bool fitToPage = false;
    };
    QList<Copy> m_queue;
    QBasicTimer m_timer;
    std::unique_ptr<QPrinter> m_printer;
    DialogAnswerer m_answerer;
    bool m_printing = false;
};

// A screenshot of a window with a caption bar painted above it, or of the MDI
// sub-window around it with its frame; null for a window without pixels.
QPixmap grabWindowPixmap(QWidget *window);
