// A tool button that remembers the image it shows (its name, the test
// automation's description of it and its device pixel ratio); the base of the
// tool bar, arrow and field buttons.
#pragma once

#include <QToolButton>

class WToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(QString pixMapData READ pixMapDataStr WRITE setPixMapDataStr)
    Q_PROPERTY(bool usesTextLabel READ usesTextLabel)
    Q_PROPERTY(QString textLabel READ text)
    Q_PROPERTY(TextPosition textPosition READ textPosition)
    Q_PROPERTY(double pixmapPixelRatio READ pixmapPixelRatio)

public:
    enum TextPosition { BesideIcon = 0, BelowIcon = 1 };
    Q_ENUM(TextPosition)

    explicit WToolButton(QWidget *parent);
    WToolButton(QWidget *parent, const QString &name);
    ~WToolButton() override;

    void setPixmap(const QPixmap &pixmap);

    const QString &imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    const QString &pixMapDataStr() const { return m_pixMapData; }
    void setPixMapDataStr(const QString &data) { m_pixMapData = data; }
    double pixmapPixelRatio() const { return m_pixmapPixelRatio; }
    void setPixmapPixelRatio(double ratio) { m_pixmapPixelRatio = ratio; }
    bool usesTextLabel() const { return toolButtonStyle() != Qt::ToolButtonIconOnly; }
    TextPosition textPosition() const
    {
        return toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? BelowIcon : BesideIcon;
    }

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override;

private:
    QString m_imageName;
    QString m_pixMapData;
    double m_pixmapPixelRatio = 1.0;
};
