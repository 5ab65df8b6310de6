// The application server's pages shown while an HTTP application runs: the
// prompt to log in again, the single sign-on page and the end page of a
// session. Each holds a copy of the application's HTTP shortcut.
#pragma once

#include "config/httpshortcut.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WCommonWebView;

// Two thirds of the available size of the parent's screen, or of the primary
// screen without a parent.
QSize serverPageSize(QWidget *parent);
// The shortcut's name with every blank made "_", followed by the suffix.
QString serverPageObjectName(const HTTPShortcut &shortcut, const QString &suffix);
// The URL with the shortcut's user name.
QUrl withShortcutUser(QUrl url, const HTTPShortcut &shortcut);

class PromptDialog : public QDialog
{
    Q_OBJECT
public:
    PromptDialog(const HTTPShortcut &shortcut, const QUrl &url, const QString &sessionId,
                 QWidget *parent = nullptr);
    ~PromptDialog() override;

    QString sessionId() const { return m_SessionId; }
    WCommonWebView *webView() const { return m_WebView; }
    QPushButton *loginButton() const { return m_LoginButton; }
    QPushButton *quitButton() const { return m_QuitButton; }

public slots:
    void onClosePromptDialog(QString sessionId);
    void loadUrl(QAbstractButton *button);

private:
    QString m_SessionId;
    HTTPShortcut m_Shortcut;
    QUrl m_Url;
    WCommonWebView *m_WebView;
    QPushButton *m_LoginButton;
    QPushButton *m_QuitButton;
    QLabel *m_Label;
    QDialogButtonBox *m_ButtonBox;
    QVBoxLayout *m_Layout;
};

class SSODialog : public QDialog
{
    Q_OBJECT
public:
    SSODialog(const HTTPShortcut &shortcut, const QUrl &application, const QByteArray &html,
              const QUrl &url, int id, QWidget *parent = nullptr);

    int id() const { return m_Id; }
    WCommonWebView *webView() const { return m_WebView; }

signals:
    void foundApp(QUrl url);

public slots:
    void on_FoundApp(QUrl url);

private:
    HTTPShortcut m_Shortcut;
    int m_Id;
    WCommonWebView *m_WebView;
    bool m_Found = false;
};

class EndUrlDialog : public QDialog
{
    Q_OBJECT
public:
    EndUrlDialog(const HTTPShortcut &shortcut, const QUrl &url, const QString &text,
                 QWidget *parent = nullptr);

    QString text() const { return m_Text; }
    WCommonWebView *webView() const { return m_WebView; }

private:
    QString m_Text;
    HTTPShortcut m_Shortcut;
    QUrl m_Url;
    WCommonWebView *m_WebView;
};
