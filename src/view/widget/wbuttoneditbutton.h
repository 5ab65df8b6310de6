// The button beside the line edit of a ButtonEdit field and of the date and
// time fields: never smaller than 16 x 16, its icon scaled by the style's
// "scaleIcon" and following the height of its field.
#pragma once

#include "view/core/node.h"
#include "view/widget/wtoolbutton.h"

#include <QPointer>

class FWidget;
class QSvgRenderer;

class WButtonEditButton : public WToolButton
{
    Q_OBJECT

public:
    WButtonEditButton(QWidget *parent, const QString &name, FWidget *controller);
    ~WButtonEditButton() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setPixmap(const QPixmap &pixmap);
    void setSVG(QSvgRenderer *renderer, Node::pixmapType type);
    void setSVG(const QByteArray &data, Node::pixmapType type);
    // An image-font glyph ("font:..." resolved to a file and key).
    void setSVG(const QString &file, const QString &name, Node::pixmapType type, Node *node);

    int iconSide() const { return m_iconSize; }
    bool scalesToHeight() const { return m_scaleToHeight; }
    bool showsGlyph() const { return m_glyph; }

protected:
    // The icon follows the field's height whatever the style says.
    void followFieldHeight();

private:
    QPointer<FWidget> m_controller;
    int m_iconSize = 0;
    bool m_scaleToHeight = false;
    bool m_glyph = false;
};
