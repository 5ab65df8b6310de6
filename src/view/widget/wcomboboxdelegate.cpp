#include "view/widget/wcomboboxdelegate.h"

#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"

#include <QComboBox>
#include <QLineEdit>

void WComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    const bool blocked = combo->blockSignals(true);
    if (combo->isEditable()) {
        if (combo->lineEdit() && combo->lineEdit()->text() != text)
            combo->setEditText(text);
    } else {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    combo->blockSignals(blocked);
    replayPendingPress(editor);
}

void WComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (combo && model)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

bool WComboBoxDelegate::isQueryEditable() const
{
    const DecorationPointer decoration = getDecoration();
    if (!decoration || !decoration->isAttributeSet(aui::attr::queryEditable))
        return false;
    QString value;
    decoration->getAttribute(value, aui::attr::queryEditable);
    return value == QLatin1String("1");
}
