// The rendering strategy of a window: the modern one (a main window of its
// own) or the traditional one (character cells in the application's root
// window).
#pragma once

#include "view/compat/compatnode.h"

#include <QString>

class NWindow;
class QColor;
class QPixmap;
class QWidget;

class NWindowPrivate : public CompatNodePrivate
{
public:
    explicit NWindowPrivate(NWindow *window);
    ~NWindowPrivate() override;

    void applyColors(const QColor &foreground, const QColor &background) override;
    void applyPixmap(const QPixmap &pixmap) override;
    virtual bool isTabbed() const;
    virtual QString settingsPrefix() const;
    virtual void insertFormWidget(QWidget *formWidget);
    virtual void expansionFlags(bool *horizontal, bool *vertical);
    virtual void applyFont(QWidget *widget);
    // Brings the window forward and puts the focus where the runtime wants
    // it, once the runtime made the window current.
    virtual void activate();
    virtual void showMessageLine(const NodePointer &message);
    virtual void showErrorLine(const NodePointer &message);
    virtual void showCommentLine(const NodePointer &node, const QString &text);

    NWindow *window() const { return m_window.get(); }

private:
    Shared<NWindow> m_window;
};
