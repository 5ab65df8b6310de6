// The controller of one action panel or ring menu of a main window: its
// dock widget, the dock area and how its buttons show their texts.
#pragma once

#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QString>

class QMainWindow;
class View;

class ActionFrame : public QObject
{
    Q_OBJECT

public:
    // Creates the frame's dock widget, named after the main window with
    // "_ActionFrame", and docks it at area. The frame stays hidden until it
    // holds buttons.
    ActionFrame(View *view, QMainWindow *mainWindow, int area, bool buttonTextsShown,
                Qt::Alignment alignment, const QString &spacing);
    // Deletes the dock widget.
    ~ActionFrame() override;

    QDockWidget *dockWidget() const { return m_dock.data(); }
    int area() const { return m_area; }
    bool buttonTextsShown() const { return m_buttonTextsShown; }
    Qt::Alignment buttonTextAlignment() const { return m_alignment; }
    Qt::Alignment ringMenuTextAlignment() const { return m_ringMenuAlignment; }
    void setRingMenuTextAlignment(Qt::Alignment alignment) { m_ringMenuAlignment = alignment; }
    const QString &spacing() const { return m_spacing; }

private:
    QPointer<QDockWidget> m_dock;
    int m_area;
    bool m_buttonTextsShown;
    Qt::Alignment m_alignment;
    Qt::Alignment m_ringMenuAlignment;
    QString m_spacing;
};
