/*
 * Passes the selected mark of one row on to the table's strategy under its program row number;
 * createView replays a mark that was set before the view was built.
 */
#include "view/tables/nrowinfo.h"

#include "view/core/auivocabulary.h"
#include "view/tables/ntable.h"
#include "view/tables/tableprivate.h"

void NRowInfo::attributeChanged(const char *name, const QString &value)
{
    if (name != aui::attr::selected) {
        AuiRowInfo::attributeChanged(name, value);
        return;
    }
    auto *owner = dynamic_cast<NTable *>(m_table.data());
    TablePrivate *strategy = owner ? owner->strategy() : nullptr;
    if (!strategy)
        return;
    // Counted from the table's offset: the third RowInfo at offset 20 is
    // program row 22.
    const qint64 row = qint64(std::max(0, owner->getOffset())) + indexInParent();
    // A negative index names no row, and the 64-bit sum keeps a huge offset from wrapping round.
    if (indexInParent() < 0 || row > std::numeric_limits<int>::max())
        return;
    strategy->setRowSelected(int(row), value == QLatin1String("1"));
}

void NRowInfo::createView()
{
    if (isSetSelected() && getSelected())
        attributeChanged(aui::attr::selected, QStringLiteral("1"));
}
