// View class of the "FormField" element: one field of a form. Its decoration
// child builds the controller that owns the widget; the field routes the
// runtime's changes to it and asks the runtime for the focus.
#pragma once

#include "view/aui/auiformfield.h"

#include <QPointer>

class QFocusFrame;

class NFormField : public AuiFormField
{
public:
    NFormField(View *view, const NodePointer &parent, int id);
    ~NFormField() override;

    // A new decoration child becomes the field's decoration.
    void childCreated(const NodePointer &child) override;
    void attributeChanged(const char *name, const QString &value) override;
    void refreshStyle() override;
    void afterUpdateDone() override;
    void takeFocus() override;
    void applyCursor() override;
    void editCopy() override;
    void editCut() override;
    void editPaste() override;
    void askForValueValidation(bool ask) override;
    QString qaObjectName() const override;
    void afterUpdate() override;
    void createView() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void styleAttribute(QString &value, int attribute, int *state) override;
    void installEventFilterOn(QObject *object) override;
    void attachLabelWidget(QWidget *label) override;
    void afterChildrenBuilt() override;
    bool applyPixmap(const QPixmap &pixmap) override;
    // Images asked for without the background flag belong to the button
    // of the field's controller, when it has one.
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    // Only an Image plays a movie; another field shows its first frame.
    void setMovie(const QByteArray &data, const QString &name, bool apply,
                  Node::pixmapType type) override;
    void updateAccessibility() override;
    const QString &getComment() const override;
    bool isSetComment() const override;
    bool hasComment() const override;
    void requestFocus(int cursor) override;
    NodePointer valueContainer() override;
    void replayPendingContextMenu() override;

private:
    void reapply(const char *name);
    void deleteFocusFrame();

    bool m_currentRowPending = false;
    // Around the widget while the field is current in a display array under
    // the Windows style; the widget's parent holds it too.
    QPointer<QFocusFrame> m_focusFrame;
};
