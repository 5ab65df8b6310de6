#include "view/actionframe.h"

#include <QMainWindow>

ActionFrame::ActionFrame(View *, QMainWindow *mainWindow, int area, bool buttonTextsShown,
                         Qt::Alignment alignment, const QString &spacing)
    : QObject(mainWindow) // goes with its window should nobody release it first
    , m_area(area)
    , m_buttonTextsShown(buttonTextsShown)
    , m_alignment(alignment)
    , m_ringMenuAlignment(alignment)
    , m_spacing(spacing)
{
    if (!mainWindow)
        return;
    m_dock = new QDockWidget(mainWindow);
    m_dock->setObjectName(mainWindow->objectName() + QLatin1String("_ActionFrame"));
    // Neither movable nor floatable until its owner's style says otherwise.
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    mainWindow->addDockWidget(Qt::DockWidgetArea(area), m_dock);
    m_dock->hide();
}

ActionFrame::~ActionFrame()
{
    delete m_dock.data();
}
