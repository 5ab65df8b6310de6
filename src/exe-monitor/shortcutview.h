// The shortcut list of the connection-manager window. In administration mode
// the selected shortcuts are dragged out as ".mox" files and shortcut files
// dropped on the list are imported.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QTableView>

class QDrag;

class ShortcutView : public QTableView
{
    Q_OBJECT

public:
    explicit ShortcutView(QWidget *parent = nullptr);

    bool dragPending() const { return m_Drag != nullptr; }

public slots:
    void on_DragDestroyed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void cancelDrag();

    QPoint m_PressPosition;
    QDrag *m_Drag = nullptr;
};
