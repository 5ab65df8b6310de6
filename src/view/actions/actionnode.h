// Base of the action elements (Action, LocalAction, IdleAction,
// MenuAction): filing at the ActionManager, the optional panel button, the
// image, the row of row-bound events, and perform, which queues the
// ActionEvent. Holds no attribute value; the element classes do.
#pragma once

#include "view/core/node.h"

#include <QPixmap>

class ActionFrame;
class QSvgRenderer;

class ActionNode : public Node
{
    Q_OBJECT

public:
    ActionNode(View *view, const NodePointer &parent, int id, const char *tag);
    ~ActionNode() override;

    // Row sent with the node's next action event; -1 when none.
    int pendingRow() const { return m_pendingRow; }
    void setPendingRow(int row) { m_pendingRow = row; }

    // Active, under a parent (Dialog, Menu) that has no active state or is
    // active.
    bool isPerformable() const;

    const QPixmap &image() const { return m_image; }
    const QString &imageName() const { return m_imageName; }

    // The default button in the window's action panel.
    virtual void createActionView();
    virtual void releaseActionView();
    virtual void setImage(QSvgRenderer *renderer, const QString &imageName, int pixmapType);
    // Accessors shared by the actions, with Node's default answers.
    virtual const QString &getAcceleratorName() const;
    virtual const QString &getAcceleratorName2() const;
    virtual const QString &getAcceleratorName3() const;
    virtual const QString &getAcceleratorName4() const;
    virtual const QString &getContextMenu() const;
    virtual const QString &getDefaultView() const;
    virtual bool isSetDefaultView() const;
    virtual void notifyActive();
    virtual void notifyImage();
    virtual void notifyText();
    virtual ActionFrame *actionPanel();
    // Shows or hides the button when it stands in the panel.
    void showInPanel(ActionFrame *panel, bool shown);
    // Tooltip and accessible description of the button: the comment, with
    // the accelerator when the style asks for it.
    void applyComment(const QString &comment);
    // The button's icon and the name test automation reads.
    void setButtonImage(const QPixmap &pixmap, const QString &imageName, int pixmapType);
    // A clean-up of a cached image under test automation: the picture shown
    // stays.
    bool imagesWithheld() const;

    // Node
    void createView() override;
    void releaseView() override;
    NodePointer form() override;
    QString qaObjectName() const override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;

protected:
    void setImageOnly(const QPixmap &pixmap) { m_image = pixmap; }
    void storeImageName(const QString &name, int pixmapType);
    QString styleOf(int attribute);

public slots:
    virtual void clicked();
    // Queues an action event for the runtime when the action may run;
    // answers whether it did.
    virtual bool perform();

private:
    int m_pendingRow = -1;
    QPixmap m_image;
    QString m_imageName;
    NodePointer m_form;
};
