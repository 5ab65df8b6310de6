#include "printerbins.h"

#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(PLPRINTING_HAVE_CUPS)
#include "cupslibrary.h"

#include <QFile>
#endif

namespace PrinterBins {

int standardBin(const QString &slotName)
{
    // The names of the standard bins, at their Windows numbers (1 to 15;
    // 12 and 13 have none).
    static const char *const names[] = {"OnlyOne",     "Lower",          "Middle",        "Manual",
                                        "Envelope",    "EnvelopeManual", "Auto",          "Tractor",
                                        "SmallFormat", "LargeFormat",    "LargeCapacity", nullptr,
                                        nullptr,       "Cassette",       "FormSource"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (names[i] && slotName == QLatin1String(names[i]))
            return i + 1;
    return 0;
}

#ifdef Q_OS_WIN

namespace {
template<typename Fill>
bool capabilities(const QString &printerName, WORD capability, int itemSize, int &errorCode,
                  Fill fill)
{
    const auto name = reinterpret_cast<LPCWSTR>(printerName.utf16());
    const int count = DeviceCapabilitiesW(name, nullptr, capability, nullptr, nullptr);
    if (count < 0) {
        errorCode = int(GetLastError());
        return false;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(qMax(count, 1)) * itemSize);
    auto *buffer = static_cast<wchar_t *>(GlobalLock(memory));
    const int got = DeviceCapabilitiesW(name, nullptr, capability, buffer, nullptr);
    if (got < 0) {
        errorCode = int(GetLastError());
        GlobalUnlock(memory);
        GlobalFree(memory);
        return false;
    }
    fill(buffer, qMin(got, count));
    GlobalUnlock(memory);
    GlobalFree(memory);
    return true;
}
} // namespace

bool readBins(const QString &printerName, QList<int> &bins, int &errorCode)
{
    return capabilities(printerName, DC_BINS, 2, errorCode, [&](wchar_t *buffer, int count) {
        const auto *words = reinterpret_cast<const WORD *>(buffer);
        for (int i = 0; i < count; ++i)
            bins.append(words[i]);
    });
}

bool readBinNames(const QString &printerName, QStringList &names, int &errorCode)
{
    return capabilities(printerName, DC_BINNAMES, 48, errorCode, [&](wchar_t *buffer, int count) {
        for (int i = 0; i < count; ++i) {
            const wchar_t *field = buffer + i * 24;
            int length = 0;
            while (length < 24 && field[length])
                ++length;
            names.append(QString::fromWCharArray(field, length));
        }
    });
}

bool readPpdInputSlots(const QString &, QList<int> &, QStringList &)
{
    return false;
}

#elif defined(PLPRINTING_HAVE_CUPS)

bool readPpdInputSlots(const QString &ppdPath, QList<int> &bins, QStringList &names)
{
    const CupsLibrary &cups = cupsLibrary();
    if (!cups.loaded)
        return false;
    ppd_file_t *ppd = cups.ppdOpenFile(QFile::encodeName(ppdPath).constData());
    if (!ppd)
        return false;
    if (ppd_option_t *option = cups.ppdFindOption(ppd, "InputSlot")) {
        int driverBin = 256;
        for (int i = 0; i < option->num_choices; ++i) {
            const ppd_choice_t &choice = option->choices[i];
            const QString key = QString::fromUtf8(choice.choice);
            const int bin = standardBin(key);
            bins.append(bin ? bin : driverBin++);
            names.append(QString::fromUtf8(choice.text));
        }
    }
    cups.ppdClose(ppd);
    return true;
}

namespace {
bool readQueue(const QString &printerName, QList<int> &bins, QStringList &names, int &errorCode)
{
    const CupsLibrary &cups = cupsLibrary();
    if (!cups.loaded) {
        errorCode = -1; // no printing system to ask
        return false;
    }
    const char *ppdPath = cups.cupsGetPPD(printerName.toUtf8().constData());
    if (!ppdPath) {
        errorCode = int(cups.cupsLastError());
        return false;
    }
    const QString path = QFile::decodeName(ppdPath);
    const bool ok = readPpdInputSlots(path, bins, names);
    QFile::remove(path);
    if (!ok)
        errorCode = int(cups.ppdLastError(nullptr));
    return ok;
}
} // namespace

bool readBins(const QString &printerName, QList<int> &bins, int &errorCode)
{
    QStringList names;
    return readQueue(printerName, bins, names, errorCode);
}

bool readBinNames(const QString &printerName, QStringList &names, int &errorCode)
{
    QList<int> bins;
    return readQueue(printerName, bins, names, errorCode);
}

#else

bool readPpdInputSlots(const QString &, QList<int> &, QStringList &)
{
    return false;
}

bool readBins(const QString &, QList<int> &, int &errorCode)
{
    errorCode = -1; // no printing system to ask
    return false;
}

bool readBinNames(const QString &, QStringList &, int &errorCode)
{
    errorCode = -1;
    return false;
}

#endif

} // namespace PrinterBins
