// The widget of a ButtonEdit field: a frameless line edit and its button in
// one frame that looks like a single line edit.
#pragma once

#include "view/widget/wbuttoneditbutton.h"
#include "view/widget/wlineedit.h"
#include "view/widget/wsplitter.h"

#include <QPointer>

class FWidget;

// The line edit of a button edit or date field: as wide as its controller
// says, and exposing its frame option to the surrounding box.
class WButtonEditEditor : public WLineEdit
{
    Q_OBJECT

public:
    WButtonEditEditor(QWidget *parent, const QString &name, FWidget *controller);
    ~WButtonEditEditor() override;

    QSize sizeHint() const override;
    void fillFrameOption(QStyleOptionFrame *option) const { initStyleOption(option); }
};

class WButtonEdit : public WHBox
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment alignment READ alignment)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)

public:
    WButtonEdit(QWidget *parent, const QString &name, FWidget *controller);
    ~WButtonEdit() override;

    WButtonEditEditor *editor() const { return m_editor.data(); }
    WButtonEditButton *button() const { return m_button.data(); }

    Qt::Alignment alignment() const;
    QString text() const;
    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<WButtonEditEditor> m_editor;
    QPointer<WButtonEditButton> m_button;
    QPointer<FWidget> m_controller;
};

// Paints the line-edit frame of an editor over a whole box (button edits
// and calendar fields).
void paintEditorFrame(QWidget *box, const WButtonEditEditor *editor);
