// View class of the "Button" element: a push button, a hyperlink or a
// command link (presentation style "buttonType") that performs its action
// through the ActionManager when clicked.
#pragma once

#include "view/aui/auibutton.h"

#include <memory>

class NButtonPrivate;

class NButton : public AuiButton
{
    Q_OBJECT

public:
    NButton(View *view, const NodePointer &parent, int id);
    ~NButton() override;

    NButtonPrivate *strategy() const { return m_strategy.get(); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void setDefaultAttributes() override;
    void attributeChanged(const char *name, const QString &value) override;
    // Unmodified Return, Enter and Space stay with a focused button.
    bool handleKey(QKeyEvent *event) override;
    void takeFocus() override;
    bool setPixmap(const QPixmap &pixmap, const QString &name, bool apply,
                   Node::pixmapType type) override;
    void setSVG(const QByteArray &data, const QString &name, bool apply,
                Node::pixmapType type) override;
    void setSVGByFile(const QString &file, const QString &name, bool apply,
                      Node::pixmapType type) override;
    QString qaObjectName() const override;
    void createView() override;
    void applyStyleFont(QWidget *widget, int state) override;
    void applyStyle(int *state = nullptr) override;
    void styleAttribute(QString &value, int attribute, int *state) override;
    bool applyPixmap(const QPixmap &pixmap) override;
    void updateAccessibility() override;

public slots:
    void clicked();

private:
    std::unique_ptr<NButtonPrivate> m_strategy;
};
