// A frame painted as a rounded rectangle with a background and a border
// colour, whose opacity its children take over.
#pragma once

#include <QColor>
#include <QFrame>

class WFadingFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    Q_INVOKABLE explicit WFadingFrame(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~WFadingFrame() override;

    double opacity() const { return m_opacity; }
    // Also sets the property "opacity" of every child object.
    void setOpacity(double opacity);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity = 1.0;
    QColor m_backgroundColor;
    QColor m_borderColor;
};
