// View class of the "TopMenuCommand" element: one entry per window of its
// top menu, performing the action of its name.
#pragma once

#include "view/aui/auitopmenucommand.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>

class QAction;

class NTopMenuCommand : public AuiTopMenuCommand
{
public:
    NTopMenuCommand(View *view, const NodePointer &parent, int id);
    ~NTopMenuCommand() override;

    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    void createView() override;

    void createAction(const NodePointer &window, QAction *parentAction);
    void releaseWindow(const NodePointer &window);
    QAction *actionOf(const NodePointer &window) const;
    const QString &accelerator() const { return m_Accelerator; }

private:
    void applyShortcut(QAction *action) const;

    QPixmap m_Pixmap;
    QHash<NodePointer, QPointer<QAction>> m_ActionByWindow;
    QString m_Accelerator;
};
