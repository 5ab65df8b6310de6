// Vista look with editable-looking frames on focused read-only line edits and
// line-edit frames on focused display-array text edits.
#pragma once

#include <QProxyStyle>

class MOXVistaStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes ownership of the base style.
    explicit MOXVistaStyle(QStyle *base);
    ~MOXVistaStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
