#pragma once

// The build constants that the version text and the about box show.

#include <QString>

namespace PLVersion {

QString productName();
QString version();
QString build();
// The compiler target without its leading "__".
QString target();
QString vendorName();
QString secondVendorName();
QString licenceLine();
QString rightsLine();
QString trademarkNotice();
QString secondTrademarkNotice();
// The partner firm whose edition shows the vertical about box.
QString partnerName();

} // namespace PLVersion

// What --version prints (without its final line feed).
QString versionText(const QString &programName, const QString &productName);
