// The names a shortcut file holds, read back by the tests that write one.
#pragma once

#include "../common/testfiles.h"

#include <QDomDocument>
#include <QStringList>

// The sorted names of the Shortcut elements of a file.
inline QStringList fileNames(const QString &path)
{
    QDomDocument document;
    document.setContent(readFile(path));
    QStringList names;
    const QDomNodeList list = document.elementsByTagName("Shortcut");
    for (int i = 0; i < list.size(); ++i)
        names.append(list.at(i).toElement().attribute("name"));
    names.sort();
    return names;
}
