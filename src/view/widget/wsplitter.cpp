#include "view/widget/wsplitter.h"

#include <QApplication>
#include <QHBoxLayout>

WSplitter::WSplitter(Qt::Orientation orientation, QWidget *parent, const QString &name)
    : QSplitter(orientation, parent)
{
    setObjectName(name);
    setChildrenCollapsible(false);
    QPalette own = palette();
    const QBrush base = QApplication::palette().brush(QPalette::Base);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setBrush(group, QPalette::Base, base);
    setPalette(own);
}

QSize WSplitter::sizeHint() const
{
    QSize hint = QSplitter::sizeHint();
    int visible = 0;
    for (int i = 0; i < count(); ++i) {
        if (const QWidget *pane = widget(i); pane && !pane->isHidden())
            ++visible;
    }
    if (visible > 1) {
        const int handles = (visible - 1) * handleWidth();
        if (orientation() == Qt::Horizontal)
            hint.rwidth() += handles;
        else
            hint.rheight() += handles;
    }
    return hint;
}

WHBox::WHBox(QWidget *parent, const QString &name)
    : QFrame(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(name + QLatin1String("_Layout"));
    layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(2);
}
