// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Which links may leave the application, and how a link is shown.
//
// Only absolute http and https links with a host are handed to the system.
// A link is refused when it carries user info ("https://www.velmora.org@other.host/")
// or when its text, or its shown form once percent escapes are decoded,
// contains a character that cannot be seen or that changes how the text
// around it is drawn: controls, bidirectional controls and other format
// characters (zero width space, soft hyphen, ...), line and paragraph
// separators, white space other than the plain space, lone surrogates. The
// text itself may not contain a plain space either; its shown form may, where
// QUrl decodes "%20". Nothing is cleaned away and then
// opened: what is shown is either exactly what opens, or refused.
class LinkSafety
{
public:
    LinkSafety() = delete;

    // The URL to open for a link text (already trimmed), or none when the
    // text is refused.
    static std::optional<QUrl> webUrl(const QString &text);

    // Whether a URL may be handed to the system's opener.
    static bool isWebUrl(const QUrl &url);

    // The text to show for a link (already trimmed): for an accepted link,
    // the opened URL as QUrl::toString() gives it; for any other text, the
    // text itself with every hidden character written as "<U+XXXX>".
    static QString shownText(const QString &text);

    // The text with every hidden character (as above, except the plain
    // space, which can be seen) written as "<U+XXXX>".
    static QString withVisibleHiddenCharacters(const QString &text);
};
