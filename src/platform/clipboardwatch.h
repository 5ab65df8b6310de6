// Whether the clipboard holds text, kept current without waiting on the
// program that owns it. Asked whether the X clipboard holds text, Qt asks
// the owner for its formats and waits up to five seconds for the answer on
// the GUI thread; an owner that never answers froze the whole program at
// each question. The watch asks once per change of owner and does not wait:
// the answer comes as an event, and until it does (for good, from an owner
// that never answers) the clipboard counts as holding no text. Only a paste
// reads the data. The program's own clipboard, and the clipboard of other
// window systems, are answered at once from what Qt holds.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class ClipboardWatch : public QObject
{
    Q_OBJECT

public:
    // The application's watch, made on first use; null without a GUI
    // application.
    static ClipboardWatch *instance();
    ~ClipboardWatch() override;

    bool hasText() const { return m_hasText; }
    // Each change of the clipboard has its number; while the owner's answer
    // to the latest one is awaited, hasText is false.
    quint64 change() const { return m_change; }
    bool answerPending() const;

    // The clipboard's text for a caller that must not wait on the owner:
    // done runs once, at once when the text is at hand, else when the owner
    // has sent it; with an empty text when it offers none, sends more than
    // MaxTextBytes, or has not answered within ReadMsecs. Not run once
    // context is gone.
    static void readText(QObject *context, std::function<void(const QString &)> done);
    static constexpr qint64 MaxTextBytes = 16 * 1024 * 1024;
    static constexpr int ReadMsecs = 5000;

signals:
    void hasTextChanged(bool hasText);

private:
    explicit ClipboardWatch(QObject *parent);

    void clipboardChanged();
    void setHasText(bool hasText);

    class X11Query;
    class X11TextRead;
    std::unique_ptr<X11Query> m_x11;
    bool m_hasText = false;
    quint64 m_change = 0;
};
