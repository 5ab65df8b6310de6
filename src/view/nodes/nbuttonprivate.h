// What differs between the three kinds of a Button node's widget: push
// button, hyperlink label and command link.
#pragma once

#include "view/core/node.h"

#include <QString>

class QPixmap;
class QSvgRenderer;
class QWidget;
class View;

// Serves both as the interface the node talks to and as the push button's own implementation.
// Subclasses override only what their widget does differently.
class NButtonPrivate
{
public:
    // Virtual because the node deletes its strategy through a pointer to this base class.
    virtual ~NButtonPrivate();

    // Has to be called before anything else; each override must set both m_node and m_widget.
    virtual QWidget *createWidget(QWidget *parent, const QString &name, View *view,
                                  const NodePointer &node);
    virtual void setEnabled(bool enabled);
    virtual void setText(const QString &text);
    // The first text may have an accelerator appended, the second is the comment alone. The push
    // button uses only the first.
    virtual void setToolTip(const QString &toolTip, const QString &comment);
    void updateAccessibleDescription(const QString &text);
    void updateAccessibleName(const QString &text);
    virtual void setIcon(const QPixmap &pixmap, const QString &imageName, int pixmapType);
    virtual void setScaledIcon(const QPixmap &pixmap, const QString &imageName, int pixmapType);
    virtual void setSVG(QSvgRenderer *renderer, const QString &imageName, int pixmapType);
    virtual void setFlat(bool flat);
    virtual bool isEnabled() const;
    bool hasFocus() const;
    // A kind that returns true here is never asked to take its fixed size from an image.
    virtual bool hasBeenShown() const;
    virtual void setFixedSizeDependsOnImage(bool on);
    virtual void updateDefault(const QString &name);
    virtual void setStyleSheet(const QString &sheet);
    virtual QString styleSheet() const;
    // False makes the node skip the style's font, background image and frame for this widget.
    virtual bool acceptsStyle(QWidget *widget, int state) const;

    QWidget *widget() const { return m_widget; }

protected:
    QString scaleIconStyle() const;

    NodePointer m_node;
    // Not deleted by this class, so the widget stays alive when the node drops its strategy.
    QWidget *m_widget = nullptr;
};

// A hyperlink has no icon, flat look or default flag, so those calls are empty. Its enabled state
// is the link's own.
class NButtonPrivateLink : public NButtonPrivate
{
public:
    QWidget *createWidget(QWidget *parent, const QString &name, View *view,
                          const NodePointer &node) override;
    void setEnabled(bool enabled) override;
    void setText(const QString &text) override;
    void setScaledIcon(const QPixmap &, const QString &, int) override {}
    void setSVG(QSvgRenderer *, const QString &, int) override {}
    void setFlat(bool) override {}
    bool isEnabled() const override;
    bool hasBeenShown() const override { return true; }
    void setFixedSizeDependsOnImage(bool) override {}
    void updateDefault(const QString &) override {}
    // Together with the empty styleSheet() this turns the node's removal and return of the sheet
    // during restyling into a no-op.
    void setStyleSheet(const QString &) override {}
    QString styleSheet() const override { return QString(); }
};

// Takes icons through the base class but refuses the node's font and frame styling, and shows the
// comment as a second text below its title.
class NButtonPrivateCommandLink : public NButtonPrivate
{
public:
    QWidget *createWidget(QWidget *parent, const QString &name, View *view,
                          const NodePointer &node) override;
    void setText(const QString &text) override;
    void setToolTip(const QString &toolTip, const QString &comment) override;
    void setFlat(bool) override {}
    bool hasBeenShown() const override { return true; }
    void setFixedSizeDependsOnImage(bool) override {}
    void updateDefault(const QString &) override {}
    // The node's attempt to clear the sheet while restyling has no effect, so a sheet set on the
    // widget elsewhere stays in place.
    void setStyleSheet(const QString &) override {}
    QString styleSheet() const override { return QString(); }
    bool acceptsStyle(QWidget *, int) const override { return false; }
};
