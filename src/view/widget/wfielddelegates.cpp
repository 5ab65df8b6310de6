/*
 * Moves values between a model's edit role and the editor widgets of the field columns. Each
 * delegate casts the editor to the kind it knows and does nothing when the cast fails. While an
 * editor is filled its signals are blocked, so loading a value is not taken for typing. Writing
 * back uses the widget's own type: text, number, time or date-time.
 */
#include "view/widget/wfielddelegates.h"

#include "view/widget/wbuttonedit.h"
#include "view/widget/wdatetimeedit.h"
#include "view/widget/wdatetimepicker.h"
#include "view/widget/wlineedit.h"

#include <QDateTimeEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The line edit of a button edit or calendar field, or the editor itself.
WLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *box = qobject_cast<WButtonEdit *>(editor))
        return box->editor();
    if (auto *box = qobject_cast<WDateTimeEdit *>(editor))
        return box->editor();
    return qobject_cast<WLineEdit *>(editor);
}

} // namespace

// Text that already matches is left alone, so a model change that merely echoes the typed text
// does not disturb the line edit. Otherwise the text is replaced with the cursor kept.
void WButtonEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    WLineEdit *line = lineEditOf(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (!line || line->text() == text)
        return;
    const QSignalBlocker quiet(line);
    line->setTextKeepingCursor(text);
}

void WButtonEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    if (WLineEdit *line = lineEditOf(editor); line && model)
        model->setData(index, line->text(), Qt::EditRole);
}

// Goes through setValueText() rather than plain text, and without the comparison that the button
// edit makes.
void WDateEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (WLineEdit *line = lineEditOf(editor)) {
        const QSignalBlocker quiet(line);
        line->setValueText(index.data(Qt::EditRole).toString());
    }
}

void WDateEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (WLineEdit *line = lineEditOf(editor); line && model)
        model->setData(index, line->text(), Qt::EditRole);
}

// The column can have two kinds of editor. A picker takes a QDateTime, and an invalid one leaves
// it unchanged; a field with a line edit takes the text.
void WDateTimeEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *picker = qobject_cast<WDateTimePicker *>(editor)) {
        const QSignalBlocker quiet(picker);
        picker->setDateTime(index.data(Qt::EditRole).toDateTime());
    } else if (WLineEdit *line = lineEditOf(editor)) {
        const QSignalBlocker quiet(line);
        line->setValueText(index.data(Qt::EditRole).toString());
    }
}

void WDateTimeEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    if (!model)
        return;
    // The type stored depends on the editor: a QDateTime from the picker, a string from a line
    // edit.
    if (auto *picker = qobject_cast<WDateTimePicker *>(editor))
        model->setData(index, picker->dateTime(), Qt::EditRole);
    else if (WLineEdit *line = lineEditOf(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void WSpinEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        const QSignalBlocker quiet(spin);
        // A value that is not a number arrives as 0, and the spin box then limits it to its range.
        spin->setValue(index.data(Qt::EditRole).toInt());
    }
}

void WSpinEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor); spin && model)
        model->setData(index, spin->value(), Qt::EditRole);
}

void WTimeEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *time = qobject_cast<QDateTimeEdit *>(editor)) {
        const QSignalBlocker quiet(time);
        // QDateTimeEdit ignores an invalid time, so an empty model value leaves the time shown
        // before.
        time->setTime(index.data(Qt::EditRole).toTime());
    }
}

void WTimeEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (auto *time = qobject_cast<QDateTimeEdit *>(editor); time && model)
        model->setData(index, time->time(), Qt::EditRole);
}
