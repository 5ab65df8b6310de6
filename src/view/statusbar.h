// The status bar of one window: the runtime's messages and errors, the
// comment of the current field and the insert-mode label.
#pragma once

#include "view/node.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
class WMainWindow;

class StatusBar : public QObject
{
    Q_OBJECT

public:
    enum Label { MessageLabel, ErrorLabel };

    // The status bar of a window's main window, with a size grip when the
    // window can be resized; a bar not shown is hidden and the main window
    // counts as having none.
    StatusBar(View *view, const NodePointer &window, WMainWindow *mainWindow, bool sizeGrip,
              bool shown = true);

    // Shows the Message node's text in one of the two labels.
    void updateMessageLabel(const NodePointer &message, Label label);
    // Shows the text in the error area; an empty text clears it.
    void showErrorMessage(const QString &text);
    void setComment(const QString &text);
    // The insert-mode ("OVR") label takes input only while the runtime waits.
    void setInsertLabelEnabled(bool enabled);

    // The status bar widget; null for a status bar without a window.
    QStatusBar *widget() const { return m_bar.data(); }
    QLabel *messageLabel() const { return m_messageLabel.data(); }
    QLabel *errorLabel() const { return m_errorLabel.data(); }

private:
    QPointer<QStatusBar> m_bar;
    QPointer<QLabel> m_messageLabel;
    QPointer<QLabel> m_errorLabel;
};
