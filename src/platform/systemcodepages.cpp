#include "platform/systemcodepages.h"

namespace {

// ANSI 1252 and OEM 437, every page the translation list numbers, the usual
// other single-byte pages and the East Asian double-byte ones. UTF-8 counts
// as single-byte here, so that "cp65001" names UTF-8.
const SystemCodePage fixedTable[] = {
    {1252, 1}, {437, 1},  {1250, 1},  {1251, 1},  {1253, 1},  {1254, 1}, {1255, 1},
    {1256, 1}, {1257, 1}, {1258, 1},  {20866, 1}, {28591, 1}, {852, 1},  {37, 1},
    {850, 1},  {866, 1},  {65001, 1}, {932, 2},   {936, 2},   {949, 2},  {950, 2},
};

QList<SystemCodePage> &replacement()
{
    static QList<SystemCodePage> pages;
    return pages;
}

} // namespace

int SystemCodePages::ansiCodePage()
{
    return 1252;
}

int SystemCodePages::oemCodePage()
{
    return 437;
}

bool SystemCodePages::maxCharSize(int codePage, int *size)
{
    const QList<SystemCodePage> &pages = replacement();
    auto find = [&](const SystemCodePage *begin, const SystemCodePage *end) {
        for (const SystemCodePage *page = begin; page != end; ++page) {
            if (page->number == codePage) {
                *size = page->maxCharSize;
                return true;
            }
        }
        return false;
    };
    if (!pages.isEmpty())
        return find(pages.constData(), pages.constData() + pages.size());
    return find(std::begin(fixedTable), std::end(fixedTable));
}

void SystemCodePages::setTable(const QList<SystemCodePage> &pages)
{
    replacement() = pages;
}
