// The modern window strategy: the window gets a main window of its own, a
// top-level window, an MDI sub-window or a tab of a container, with its
// flags, frames, status bar and stored state.
#pragma once

#include "view/compat/nwindowprivate.h"

#include <QPointer>
#include <Qt>

class WMainWindow;

class NWindowPrivateModern : public NWindowPrivate
{
public:
    enum Flag : quint8 {
        Tabbed = 0x01,
        Attached = 0x02,
        Modal = 0x04,
    };

    // The presentation-style values that decide the Qt window flags; a null
    // text is a style that no style sets.
    struct FlagStyles
    {
        QString sizable;
        QString border;
        QString windowOptionMinimize;
        QString windowOptionMaximize;
        QString windowSystemMenu;
        QString windowType;
        QString windowOptionClose;
        // The window has children that asked for an expanding size policy.
        bool expandingChildren = false;
    };

    explicit NWindowPrivateModern(NWindow *window);

    QWidget *createWidget() override;
    bool isCompat() const override { return false; }
    QWidget *layoutWidget() const override { return nullptr; }
    void releaseWidgets() override;
    void afterChildrenBuilt() override;
    void applyPixmap(const QPixmap &pixmap) override;
    bool isModal() const override { return m_flags & Modal; }
    bool isTabbed() const override { return m_flags & Tabbed; }
    QString settingsPrefix() const override { return m_settingsPrefix; }
    void insertFormWidget(QWidget *formWidget) override;
    void expansionFlags(bool *horizontal, bool *vertical) override;
    void applyFont(QWidget *widget) override;
    void showMessageLine(const NodePointer &message) override;
    void showErrorLine(const NodePointer &message) override;
    void showCommentLine(const NodePointer &node, const QString &text) override;

    quint8 flags() const { return m_flags; }

    // The Qt window flags of a window; resizable tells whether the window
    // may be resized, titleRemoved whether a false "windowOptionClose" took
    // away a title hint that was set.
    static Qt::WindowFlags windowFlagsFor(const FlagStyles &styles, bool *resizable,
                                          bool *titleRemoved);
    // "left" 1, "bottom" 8, "top" 4, a false text 0 (no frame), else 2.
    static int dockAreaFromText(const QString &text);
    static Qt::Alignment buttonAlignmentFromText(const QString &text);
    // The settings group of a window below the View's prefix, its name
    // escaped as View::settingsGroupName does.
    static QString settingsPrefixFor(const QString &viewPrefix, const QString &windowName);
    // The native window a "winwidget:N" tag names; 0 for none or N = 0.
    static quintptr hostHandleFromTag(const QString &tag);

private:
    WMainWindow *mainWindow() const;
    void createActionFrames(WMainWindow *main);
    void readInitialState(WMainWindow *main);
    void placeOnPreviousScreen(WMainWindow *main);

    quint8 m_flags = 0;
    QString m_settingsPrefix;
    // A false "windowOptionClose" removed the title hint.
    bool m_titleRemoved = false;
    bool m_previousScreenWanted = false;
    // The state a new MDI sub-window starts in.
    bool m_pendingMaximize = false;
    bool m_pendingMinimize = false;
    // The window flags and size policy its sub-window is made with.
    Qt::WindowFlags m_subWindowFlags;
    bool m_resizable = true;
    // The native window of another program that hosts this window.
    QPointer<QWidget> m_host;
};
