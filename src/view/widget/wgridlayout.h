// The grid layout of the grid widgets.
#pragma once

#include <QGridLayout>

class WGridLayout : public QGridLayout
{
    Q_OBJECT

public:
    WGridLayout(QWidget *parent, const QString &name);

    // The widget's cell; false when the widget is not in the layout.
    bool find(QWidget *widget, int &row, int &column) const;
};
