#include "view/statusbar.h"

StatusBar::StatusBar(QObject *parent)
    : QObject(parent)
{}

// The labels are built with the window strategies; until then a status bar
// shows nothing.
void StatusBar::updateMessageLabel(const NodePointer &, Label) {}

void StatusBar::setComment(const QString &) {}

void StatusBar::setInsertLabelEnabled(bool) {}
