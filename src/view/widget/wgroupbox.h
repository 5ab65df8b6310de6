// The group box of a Group: its title keeps a colour of its own, an empty
// title keeps the room a title would take, and the border can be dropped
// (title only) or flat.
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QPointer>

class View;

class WGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString titleForegroundColor READ titleForegroundColor)

public:
    enum BorderMode { BorderNormal = 0, BorderNone = 1, BorderFlat = 2 };

    WGroupBox(QWidget *parent, const QString &name, View *view, const QString &spacingMode);

    // Under styles that centre the title on the frame line, an empty title
    // still takes its room: half of it above the frame, the rest inside.
    void adjustTitleSpace(const QString &title);
    int titleOffset() const { return m_titleOffset; }

    void setTitleColor(const QColor &color) { m_titleColor = color; }
    const QColor &titleColor() const { return m_titleColor; }
    void setBorderMode(int mode) { m_borderMode = mode; }
    int borderMode() const { return m_borderMode; }

    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    QString titleForegroundColor() const { return m_paintedTitleColor.name(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<View> m_view;
    int m_titleOffset = -1;
    QColor m_titleColor;
    QColor m_paintedTitleColor;
    int m_borderMode = BorderNormal;
};
