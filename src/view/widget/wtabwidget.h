// The tab widget of a Folder (and the base of the tabbed MDI container): a
// distinct class name for test automation, no behaviour of its own.
#pragma once

#include <QTabWidget>

class WTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;
};
