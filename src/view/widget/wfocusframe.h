// The style's focus frame around one watched widget, kept right where the
// standard one is not: inside scroll areas and table views, on tab pages
// that are not shown, and while it has to stay hidden. Updates asked for in
// quick succession are merged into one.
#pragma once

#include <QFocusFrame>
#include <QPointer>

class WFocusFrame : public QFocusFrame
{
    Q_OBJECT

public:
    explicit WFocusFrame(QWidget *parent = nullptr);
    ~WFocusFrame() override;

    void setWidget(QWidget *widget);
    QWidget *widget() const;

    void setHidden(bool hidden);
    bool isFrameHidden() const { return m_hidden; }
    // Hides the frame of a widget on a tab page that is not the current one.
    void setCheckTabs(bool on) { m_checkTabs = on; }
    bool checkTabs() const { return m_checkTabs; }

    void doUpdate();
    void myUpdate();
    // Updates 10 ms after the last of a row of requests.
    void doUpdateLater();
    void restartTimer();
    void myKillTimer();
    bool isUpdatePending() const { return m_updateTimer != -1; }

    void showInt();
    void hideInt();
    bool updateSize();
    // Repaints the table cells that a frame going away leaves behind.
    void checkInvalidateWTableView();

    // Where the frame of the widget lives: the widget's own parent in a table
    // view, the content of a scroll area, another scroll area itself, else the
    // widget's window.
    static QWidget *focusFrameParent(QWidget *widget);

public slots:
    void myUpdateInt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int horizontalMargin();
    int verticalMargin();

    QPointer<QWidget> m_watched;
    bool m_checkTabs = false;
    bool m_hidden = false;
    int m_updateTimer = -1;
};
