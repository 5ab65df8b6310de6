#include "view/core/pastebuffer.h"

#include "view/actions/actionmanager.h"
#include "view/actions/actionnode.h"
#include "view/core/view.h"
#include "view/fields/nvalue.h"
#include "view/tables/ntable.h"

PasteBuffer::PasteBuffer(View *view)
    : m_view(view)
{}

void PasteBuffer::start(const NodePointer &target, const QString &text)
{
    // Rows still waiting stay in front of the new ones, and pasting starts
    // again from the first row.
    m_target = target;
    m_row = 0;
    m_column = 0;

    const QString separator =
        text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Empty parts count: a closing line break ends with one empty value.
    const QStringList lines = text.split(separator);
    m_rows.reserve(m_rows.size() + lines.size());
    for (const QString &line : lines)
        m_rows.append(line.split(QLatin1Char('\t')));
}

bool PasteBuffer::hasPendingValues() const
{
    return !m_rows.isEmpty() && m_row >= 0 && m_row < m_rows.size() && m_column >= 0 &&
           m_column < m_rows.at(m_row).size();
}

void PasteBuffer::pasteNext()
{
    if (!hasPendingValues())
        return;
    // A front call waits for its answer; the values wait with it.
    if (m_view && m_view->pendingFunctionCall())
        return;
    // The table left the tree meanwhile: nothing is left to paste into.
    if (!m_target || m_target->flags().removed) {
        clear();
        return;
    }

    const QString value = m_rows.at(m_row).at(m_column);
    if (++m_column >= m_rows.at(m_row).size()) {
        ++m_row;
        m_column = 0;
    }

    // Keeps the table alive while its cell and the action run.
    const NodePointer target = m_target;
    if (auto *table = dynamic_cast<NTable *>(target.get())) {
        if (auto *cell = dynamic_cast<NValue *>(table->currentValueNode().get()))
            cell->setValueFromClient(value);
    }

    if (!hasPendingValues()) {
        clear();
        return;
    }
    static const QString nextField = QStringLiteral("nextfield");
    ActionManager *actions = m_view ? m_view->actionManager() : nullptr;
    if (!actions)
        return;
    if (const ActionNodePointer action = actions->findAction(nextField, target->window()))
        action->perform();
}

void PasteBuffer::clear()
{
    m_rows.clear();
    m_target = nullptr;
    m_row = -1;
    m_column = -1;
}
