// The modal message box of an application: keys go through the
// application's key handling first (Escape does not close it), the View's
// timer registry is marked while it runs, and it deletes itself after its
// run. When its owner goes while it is open, the box is detached: its run
// ends and whoever ran it must not touch it any more.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include <functional>

class View;

class WMessageBox : public QMessageBox
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption)

public:
    // plainKeys: keys go straight to the box, as for any message box.
    WMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                QWidget *parent,
                Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint,
                View *view = nullptr, bool plainKeys = true);
    ~WMessageBox() override;

    View *view() const;
    QString caption() const { return m_caption; }
    bool isDetached() const { return m_detached; }
    void setDetached(bool on) { m_detached = on; }
    bool isAbandoned() const { return m_detached; }
    void setAbandoned(bool on) { m_detached = on; }

    // Answers every box instead of the user (tests, unattended runs): it gets
    // the box, built and not shown, may let events run, and returns what the
    // run is to give. An empty function puts the user back.
    using Answerer = std::function<int(WMessageBox *box)>;
    static void setAnswerer(Answerer answerer);

signals:
    void messageBoxDestroyed();

public slots:
    void activate();
    int exec() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setModalMark(bool on);

    QPointer<View> m_view;
    bool m_detached = false;
    bool m_plainKeys;
    QString m_caption;
};
