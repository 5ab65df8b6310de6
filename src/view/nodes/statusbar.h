// The status bar of one window: the comment of the field or command under
// focus, the runtime's messages and errors, each in an area of a label and a
// button that opens the whole text, arranged by the window's statusBarType
// style, and the insert-mode label.
#pragma once

#include "view/core/node.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStatusBar>

class QToolButton;
class WMainWindow;
class WMessageBox;

class StatusLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int compatRow READ compatRow WRITE setCompatRow)

public:
    // An invalid background is transparent.
    StatusLabel(QWidget *parent, const QString &name, const QColor &foreground,
                const QColor &background);

    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;
    // Empty while the label shows its placeholder blank.
    QString text() const;
    // An empty text shows one blank and keeps the minimum width; any other
    // text widens the label to fit it.
    void setText(const QString &text);
    int compatRow() const { return m_compatRow; }
    void setCompatRow(int row) { m_compatRow = row; }

    // That of the letter M in the label's font, whatever the text.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_compatRow = -1;
    bool m_noText = false;
};

class StatusBar : public QObject
{
    Q_OBJECT

public:
    enum Label { MessageLabel, ErrorLabel };

    // The status bar of a window's main window (the window node's widget
    // when none is given), with a size grip when the window can be resized;
    // a bar not shown is hidden and the main window counts as having none.
    StatusBar(View *view, const NodePointer &window, WMainWindow *mainWindow, bool sizeGrip,
              bool shown = true);
    ~StatusBar() override;

    // Deletes the status bar, or, while one of its tip boxes runs, ends the
    // box and lets the status bar delete itself once the box returns.
    static void dispose(StatusBar *bar);

    // Shows the Message node's text in one of the two labels.
    void updateMessageLabel(const NodePointer &message, Label label);
    void updateMessageLabel(const NodePointer &message, QLabel *label);
    // Stores and shows the comment; shown in a box as well when the window's
    // commentPosition asks for one.
    void setComment(const QString &text);
    // The same as setComment.
    void showErrorMessage(const QString &text);
    // The insert-mode ("OVR") label takes input only while the runtime waits.
    void setInsertLabelEnabled(bool enabled);

    // The status bar widget; null for a status bar without a window.
    QStatusBar *widget() const { return m_bar.data(); }
    StatusLabel *messageLabel() const { return m_messageLabel.data(); }
    StatusLabel *errorLabel() const { return m_errorLabel.data(); }
    StatusLabel *commentLabel() const { return m_commentLabel.data(); }
    StatusLabel *insertLabel() const { return m_insertLabel.data(); }
    // The box of a tip slot while it runs.
    WMessageBox *openTipBox() const;

public slots:
    void showCommentStatusTip();
    void showMessageStatusTip();
    void showErrorMessageStatusTip();

private:
    struct Area
    {
        QPointer<StatusLabel> *label;
        QPointer<QToolButton> *button;
        const char *labelName;
        const char *buttonName;
    };

    void build(bool sizeGrip, WMainWindow *mainWindow);
    QWidget *createArea(QWidget *parent, const QString &prefix, const QColor &foreground,
                        const QColor &background, const Area &area);
    QWidget *createCommentArea(QWidget *parent, const QString &prefix, const QColor &foreground,
                               const QColor &background);
    QWidget *createMessageArea(QWidget *parent, const QString &prefix, const QColor &foreground,
                               const QColor &background);
    QWidget *createErrorArea(QWidget *parent, const QString &prefix, const QColor &foreground,
                             const QColor &background);
    // The window's text colour and the "*" styles' background.
    void windowColors(QColor &foreground, QColor &background) const;
    QString windowStyle(int attribute) const;
    // The comment label's font: that of a Message under the window.
    QFont messageFont();
    void showTip(const QString &title, const QString &text, bool warning);
    // Shows text in a label: its first line with the button, or all of it.
    void showText(QLabel *label, QToolButton *button, const QString &text, bool tip,
                  void (StatusBar::*slot)());

    View *m_view = nullptr;
    QPointer<QStatusBar> m_bar;
    QPointer<StatusLabel> m_errorLabel;
    QPointer<StatusLabel> m_messageLabel;
    QPointer<StatusLabel> m_commentLabel;
    QString m_errorText;
    QString m_messageText;
    QString m_commentText;
    QPointer<StatusLabel> m_insertLabel;
    QPointer<QToolButton> m_commentButton;
    QPointer<QToolButton> m_messageButton;
    QPointer<QToolButton> m_errorButton;
    bool m_deleteLaterPending = false;
    NodePointer m_window;
    QPointer<WMessageBox> m_openTipBox;
    struct MessageFont
    {
        bool valid = false;
        quint64 generation = 0;
        bool traditional = false;
        bool compat = false;
        QFont base;
        QFont font;
    };
    MessageFont m_messageFont;
    // What a comment leaves on its label (QLabel's own text: a blank when
    // there is none).
    struct LabelLook
    {
        QFont font;
        QPalette palette;
        QString text;
        int minimumWidth = 0;
        bool autoFill = false;
        bool fontSet = false;
        bool paletteSet = false;
        bool operator==(const LabelLook &other) const;
    };
    static LabelLook lookOf(const QLabel *label);
    // What the last comment gave the comment label, and what it read after.
    struct CommentLook
    {
        bool valid = false;
        QPointer<StatusLabel> label;
        bool withFont = false;
        QFont font;
        QColor foreground;
        QColor background;
        QString text;
        LabelLook shown;
    };
    CommentLook m_commentLook;
};
