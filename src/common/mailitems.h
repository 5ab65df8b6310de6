// Mail items dragged from a desktop mail client arrive as a file group
// descriptor (a count, then one fixed-size record per item naming its file)
// beside the items' contents. The descriptor comes from another program:
// every count and offset is checked against the data, and a name is reduced
// to a plain file name before it is used under the drop folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mailitems {

constexpr int descriptorSize = 592;
constexpr int nameOffset = 72;
constexpr int nameChars = 260;
// Far above what a user drags at once.
constexpr int maxItems = 4096;

struct Item
{
    int index = 0;    // the item's place in the descriptor, for its contents
    QString fileName; // a plain, unique name; empty when the name is refused
};

// The items of a descriptor. Only records wholly inside the data count,
// whatever the count field says; a name keeps its last path component,
// "", "." and ".." are refused (empty fileName) and repeated names get a
// number before their suffix.
QList<Item> parseFileGroupDescriptor(const QByteArray &data);

// The last component of a name with "/" or "\" separators; empty for "",
// "." and "..".
QString plainFileName(const QString &name);

// "mox_out_" + the process id made safe as one folder name.
QString dropFolderName(const QString &procId);

// Creates the folder readable by its owner only, or checks that an
// existing one is a real folder of this user (not a link) and makes it
// owner-only. False with reason filled when it cannot be used.
bool prepareDropFolder(const QString &path, QString *reason);

} // namespace mailitems
