// The status bar of one window: the runtime's messages and errors, the
// comment of the current field and the insert-mode label.
#pragma once

#include "view/node.h"

#include <QObject>

class StatusBar : public QObject
{
    Q_OBJECT

public:
    enum Label { MessageLabel, ErrorLabel };

    explicit StatusBar(QObject *parent = nullptr);

    // Shows the Message node's text in one of the two labels.
    void updateMessageLabel(const NodePointer &message, Label label);
    void setComment(const QString &text);
    // The insert-mode ("OVR") label takes input only while the runtime waits.
    void setInsertLabelEnabled(bool enabled);
};
