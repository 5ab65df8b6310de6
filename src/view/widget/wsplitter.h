// The widget of a splitter box: panes that never collapse, and a size hint
// that counts the handles between them.
#pragma once

#include <QSplitter>

class WSplitter : public QSplitter
{
    Q_OBJECT

public:
    WSplitter(Qt::Orientation orientation, QWidget *parent, const QString &name);

    QSize sizeHint() const override;
};

// The plain widget of a horizontal box.
class WHBoxWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// A small framed horizontal box of the field controllers.
class WHBox : public QFrame
{
    Q_OBJECT

public:
    WHBox(QWidget *parent, const QString &name);
};
