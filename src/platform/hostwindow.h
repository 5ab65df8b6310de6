// The native window of another program that hosts one of our windows: the
// calls the host widget makes on it. On X11 our window is reparented into the
// foreign window by its id, the focus crosses to it, it is raised and
// activated, and the Shift state of a focus arrival is the pointer's; X has no
// call to disable a window, which is only recorded. Without X every call is
// recorded.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

class HostWindow
{
public:
    virtual ~HostWindow() = default;

    // The installed host, else the platform's.
    static HostWindow *instance();
    // A stand-in for tests; null goes back to the platform's.
    static void install(HostWindow *host);

    // The handle names a live window that belongs to another program.
    virtual bool isForeignWindow(quintptr host) const = 0;
    // Makes the widget's native window a child of the host window.
    virtual bool embed(QWidget *widget, quintptr host) = 0;
    // The widget leaves its host window (before it is destroyed).
    virtual void release(QWidget *widget) = 0;
    virtual void setEnabled(quintptr host, bool enabled) = 0;
    virtual void setFocus(quintptr window) = 0;
    // The native window that has the keyboard focus; 0 when none.
    virtual quintptr focus() const = 0;
    virtual void setActive(quintptr host) = 0;
    virtual void bringToTop(quintptr host) = 0;
    virtual bool shiftDown() const = 0;

    // Every call, one line each ("enable 42 0", "focus 42", ...).
    const QList<QString> &record() const { return m_record; }
    void clearRecord() { m_record.clear(); }
    // The state a recorded call left.
    bool isEnabled(quintptr host) const { return !m_disabled.contains(host); }

protected:
    void note(const QString &line) { m_record.append(line); }
    QList<quintptr> m_disabled;

private:
    QList<QString> m_record;
};

// Records every call; the focus is where it was last set, Shift as the test
// sets it, and every handle but 0 is a live foreign window unless listed.
class RecordingHostWindow : public HostWindow
{
public:
    bool isForeignWindow(quintptr host) const override;
    bool embed(QWidget *widget, quintptr host) override;
    void release(QWidget *widget) override;
    void setEnabled(quintptr host, bool enabled) override;
    void setFocus(quintptr window) override;
    quintptr focus() const override { return m_focus; }
    void setActive(quintptr host) override;
    void bringToTop(quintptr host) override;
    bool shiftDown() const override { return shift; }

    bool shift = false;
    QList<quintptr> deadHandles;

private:
    quintptr m_focus = 0;
};
