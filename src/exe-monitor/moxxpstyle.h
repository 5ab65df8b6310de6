// XP look with a blue focus rectangle on focused read-only line edits and on
// focused display-array text edits.
#pragma once

#include <QProxyStyle>

class MOXXPStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes ownership of the base style.
    explicit MOXXPStyle(QStyle *base);
    ~MOXXPStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
