// The debug console: every log line in its Global view and each line of a
// named log also in a tab of that log, coloured by kind, with a search bar.
// The Monitor keeps at most one and feeds it while it is visible.
#pragma once

#include "common/logmessage.h"

#include <QHash>
#include <QMainWindow>
#include <QTextDocument>

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class Ui_DebugConsole
{
public:
    QWidget *centralwidget = nullptr;
    QGridLayout *mainLayout = nullptr;
    QTabWidget *m_TabWidget = nullptr;
    QWidget *m_GlobalTab = nullptr;
    QHBoxLayout *_2 = nullptr;
    QPlainTextEdit *m_GlobalTextEdit = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QCheckBox *m_StaysOnTopCheck = nullptr;
    QCheckBox *m_AutoScrollingCheck = nullptr;
    QPushButton *m_ClearPushButton = nullptr;
    QPushButton *m_ClosePushButton = nullptr;
    QFrame *m_SearchBoxContainer = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLineEdit *m_Text = nullptr;
    QToolButton *m_Previous = nullptr;
    QToolButton *m_Next = nullptr;
    QToolButton *m_Close = nullptr;
    QFrame *m_Line = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};

namespace Ui {
class DebugConsole : public Ui_DebugConsole
{};
} // namespace Ui

class DebugConsole : public QMainWindow, public Ui::DebugConsole
{
    Q_OBJECT

public:
    // Each view keeps at most this many lines, the oldest dropped.
    static constexpr int MaximumLines = 100000;

    explicit DebugConsole(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DebugConsole() override;

    QPlainTextEdit *globalView() const { return m_GlobalTextEdit; }
    // The line into the Global view and, for a named log ("-1" names
    // none), into that log's tab.
    void appendLog(LogMessage::MessageType type, const QString &message,
                   const QString &sourceIdent);
    // The same in a colour of the caller's.
    void appendLine(const QColor &color, const QString &message, const QString &sourceIdent);
    // Whether the views are drawn light on dark.
    bool usesDarkPalette() const;
    // The view of the log's tab, made with its tab on first use.
    QPlainTextEdit *logView(const QString &name);
    const QHash<QString, QPlainTextEdit *> &logViews() const { return m_logViews; }
    static QColor colorOfKind(LogMessage::MessageType type);

    // The search step: from the cursor's position (or its anchor) in the
    // current tab's view, wrapping once; an empty text means the search
    // field's.
    void findText(QTextDocument::FindFlags flags, bool fromPosition, const QString &text);
    void search(bool backward, bool fromPosition, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_m_StaysOnTopCheck_stateChanged(int state);
    void on_m_ClearPushButton_clicked();
    void on_m_TabWidget_tabCloseRequested(int index);
    void on_m_ClosePushButton_clicked();
    void showSearch();
    void hideSearch();
    void searchNext();
    void searchPrevious();
    void searchTextChanged(const QString &text);

private:
    void prepareView(QPlainTextEdit *view);
    void appendTo(QPlainTextEdit *view, const QString &line);
    void animateSearchBox(int from, int to);

    QHash<QString, QPlainTextEdit *> m_logViews;
};
