/*
 * Shows the shortcut table and turns left-button moves into file drags. A press records its
 * position; once the mouse has moved far enough in administration mode, the selected rows are
 * written out by the shortcuts model and offered as local file URLs. m_Drag marks the drag under
 * way and blocks a second one until it is cleared, by the destroyed signal or by hand. Drops take
 * the opposite path: local paths from the event go to the model's importFiles.
 */
#include "exe-monitor/shortcutview.h"

#include "exe-monitor/monitor.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QUrl>

ShortcutView::ShortcutView(QWidget *parent)
    : QTableView(parent)
{
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

void ShortcutView::on_DragDestroyed()
{
    m_Drag = nullptr;
}

void ShortcutView::cancelDrag()
{
    if (!m_Drag)
        return;
    m_Drag->cancel();
    // Disconnected before the deferred deletion: a late destroyed signal would otherwise clear
    // m_Drag after a newer drag had been stored in it.
    disconnect(m_Drag, &QObject::destroyed, this, &ShortcutView::on_DragDestroyed);
    m_Drag->deleteLater();
    m_Drag = nullptr;
}

void ShortcutView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_PressPosition = event->position().toPoint();
        cancelDrag();
    }
    QTableView::mousePressEvent(event);
}

void ShortcutView::mouseDoubleClickEvent(QMouseEvent *event)
{
    cancelDrag();
    QTableView::mouseDoubleClickEvent(event);
}

void ShortcutView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - m_PressPosition).manhattanLength() <
        QApplication::startDragDistance())
        return;
    if (Monitor::instance().isAdmin() && !m_Drag && selectionModel()) {
        m_Drag = new QDrag(this);
        connect(m_Drag, &QObject::destroyed, this, &ShortcutView::on_DragDestroyed);
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(model());
        QModelIndexList sources;
        for (const QModelIndex &index : selectionModel()->selectedRows(0)) {
            // Selected rows are numbered as the view shows them, sorted or filtered; exportForDrag
            // needs indexes of the shortcuts model itself.
            const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
            if (source.isValid())
                sources.append(source);
        }
        const QStringList files = Monitor::instance().shortcuts().exportForDrag(sources);
        if (!files.isEmpty()) {
            QList<QUrl> urls;
            for (const QString &file : files)
                urls.append(QUrl::fromLocalFile(file));
            auto *mime = new QMimeData;
            mime->setUrls(urls);
            m_Drag->setMimeData(mime);
            // Qt deletes the drag object once the drag has ended.
            m_Drag->exec(Qt::CopyAction);
        } else {
            // Nothing was written, so no drag starts. With the slot disconnected, the pointer is
            // cleared by hand, and the next move can try again.
            disconnect(m_Drag, &QObject::destroyed, this, &ShortcutView::on_DragDestroyed);
            delete m_Drag;
            m_Drag = nullptr;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void ShortcutView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that began in this view is refused, or the shortcuts dragged out would come straight
    // back as imports.
    if (Monitor::instance().isAdmin() && event->source() != this &&
        event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ShortcutView::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void ShortcutView::dropEvent(QDropEvent *event)
{
    if (!Monitor::instance().isAdmin() || event->source() == this) {
        event->ignore();
        return;
    }
    // Only local files: a URL of another scheme names nothing to read here.
    // Files that give nothing are passed over without a word.
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    Monitor::instance().shortcuts().importFiles(paths);
    event->acceptProposedAction();
}
