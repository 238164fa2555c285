// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/link_safety.h"

#include <QStringView>

namespace {

// A character that cannot be seen or that changes how its neighbours are
// drawn. The plain space is visible and is left to the caller.
bool isHidden(char32_t codePoint)
{
    if (codePoint == U' ')
        return false;
    if (QChar::isSpace(codePoint))
        return true;
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:       // C0, C1, DEL
    case QChar::Other_Format:        // bidirectional controls, zero width characters, soft hyphen, tags
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
    case QChar::Other_Surrogate:     // only a lone one reaches here
        return true;
    default:
        return false;
    }
}

// Calls step(codePoint, units) for each code point of the text, a lone
// surrogate counting as one.
template<typename Step> void forEachCodePoint(QStringView text, Step step)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            step(QChar::surrogateToUcs4(unit, text[i + 1]), text.sliced(i, 2));
            ++i;
        } else {
            step(char32_t(unit.unicode()), text.sliced(i, 1));
        }
    }
}

bool containsHidden(QStringView text)
{
    bool found = false;
    forEachCodePoint(text, [&found](char32_t codePoint, QStringView) { found = found || isHidden(codePoint); });
    return found;
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

std::optional<QUrl> LinkSafety::webUrl(const QString &text)
{
    // Checked before parsing: QUrl drops some of these characters from a
    // host ("exa\u200Bmple.org" becomes "example.org"), and the text is what
    // the user has been shown.
    if (text.isEmpty() || text.contains(QLatin1Char(' ')) || containsHidden(text))
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!isWebUrl(url))
        return std::nullopt;
    return url;
}

bool LinkSafety::isWebUrl(const QUrl &url)
{
    if (!url.isValid() || !isWebScheme(url.scheme()) || url.host().isEmpty())
        return false;
    // Any user info, even an empty one, puts text before the host that reads
    // like a host.
    if (url.authority().contains(QLatin1Char('@')))
        return false;
    // What the system's opener receives: it must begin with the scheme, so it
    // can never be taken for a command-line option.
    const QByteArray encoded = url.toEncoded();
    if (!encoded.startsWith(url.scheme().toLatin1() + "://"))
        return false;
    // The shown form decodes percent escapes: "%E2%80%AE" would come back as
    // a right-to-left override there. A decoded "%20" is a plain space, which
    // can be seen.
    return !containsHidden(url.toString());
}

QString LinkSafety::shownText(const QString &text)
{
    if (const std::optional<QUrl> url = webUrl(text))
        return url->toString();
    return withVisibleHiddenCharacters(text);
}

QString LinkSafety::withVisibleHiddenCharacters(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    forEachCodePoint(text, [&shown](char32_t codePoint, QStringView units) {
        if (isHidden(codePoint))
            shown += QStringLiteral("<U+%1>").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += units;
    });
    return shown;
}
