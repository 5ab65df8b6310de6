// An auto-raised arrow button; four extra kinds point at an end bar, so a
// scroller can show that it stands at one end of its range.
#pragma once

#include <QToolButton>

class WToolButtonArrow : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(ArrowTypeExt arrowTypeExt READ getArrowTypeExt)

public:
    enum ArrowTypeExt {
        NoArrow = 0,
        UpArrow = 1,
        DownArrow = 2,
        LeftArrow = 3,
        RightArrow = 4,
        UpArrowEnd = 5,
        DownArrowEnd = 6,
        LeftArrowEnd = 7,
        RightArrowEnd = 8,
    };
    Q_ENUM(ArrowTypeExt)

    WToolButtonArrow(QWidget *parent, ArrowTypeExt kind);
    ~WToolButtonArrow() override;

    ArrowTypeExt getArrowTypeExt() const { return m_kind; }
    void setArrowTypeExt(ArrowTypeExt kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ArrowTypeExt m_kind;
};
