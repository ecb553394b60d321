/*
 * Converts between GBK text and QString by way of UTF-8 in both directions, and wraps UTF-8 bytes
 * straight into a QString.
 */
#include "text/qt/gbk_qstring.h"

namespace velmora {

QString ToQString(std::string_view gbk)
{
    std::string const utf8 = GbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text ToText(QString const& text)
{
    QByteArray const utf8 = text.toUtf8();
    return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString Utf8ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}
