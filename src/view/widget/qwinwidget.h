// The widget that sits as a native child inside a window of another program
// and carries one of our windows. Tab and Shift+Tab cross between the host's
// controls and ours, a modal dialog of ours disables the host while it
// shows, and the focus goes back to the host when our widgets are left. The
// class name is what the main window looks for in its parent.
#pragma once

#include <QWidget>

class QWinWidget : public QWidget
{
    Q_OBJECT

public:
    // Embeds itself into the host window, at (0, 0), and shows.
    explicit QWinWidget(quintptr hostWindow);
    ~QWinWidget() override;

    quintptr hostWindow() const { return m_hostWindow; }
    bool disablesHost() const { return m_reenableHost; }
    // The host gave us the native focus (the Shift state tells the way).
    void hostFocusArrived();

protected:
    void childEvent(QChildEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    quintptr m_hostWindow;
    quintptr m_savedFocus = 0;
    bool m_reenableHost = false;
};
