// A flat push button painted as a rounded rectangle or a circle, with its own
// colours for the normal and the hovered state and an opacity.
#pragma once

#include <QColor>
#include <QPushButton>

class WHoverButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool round READ isRound WRITE setRound)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor hoverFontColor READ hoverFontColor WRITE setHoverFontColor)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    Q_INVOKABLE explicit WHoverButton(QWidget *parent = nullptr);
    ~WHoverButton() override;

    bool isRound() const { return m_round; }
    void setRound(bool round) { m_round = round; }
    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);
    QColor hoverFontColor() const { return m_hoverFontColor; }
    void setHoverFontColor(const QColor &color);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backgroundColor;
    QColor m_borderColor;
    QColor m_hoverColor;
    QColor m_normalBackground;
    QColor m_fontColor;
    QColor m_hoverFontColor;
    bool m_round = false;
    bool m_hovered = false;
    double m_opacity = 1.0;
};
