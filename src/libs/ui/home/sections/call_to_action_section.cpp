// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/call_to_action_section.h"

#include "home/call_to_action_button.h"
#include "home/page_fonts.h"
#include "settings/site_links.h"
#include "widgets/arranged_layout.h"
#include "widgets/paragraph_label.h"

#include <QEvent>

namespace {

// A widget's preferred size within its bounds; a fixed-size blank has no hint of its own.
QSize preferredSize(const QWidget *widget)
{
    // For the 16 x 16 spacer, a plain widget's hint of -1 x -1 is raised to its fixed minimum and
    // capped by the equal maximum, giving 16 x 16. A button's hint passes through unless its own
    // limits clip it.
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

} // namespace

// The buttons start with empty labels; retranslate() at the end of the constructor gives every
// text, including the button labels.
CallToActionSection::CallToActionSection(QWidget *parent)
    : RowOrColumnSection(&CallToActionSection::rowFits, parent)
    , m_heading(new ParagraphLabel(this))
    , m_body(new ParagraphLabel(this))
    , m_donate(new CallToActionButton(QString(), QColor::fromRgba(donateColor),
                                      openOrganisationPage(QStringLiteral("/donation/")), this))
    , m_spacer(new QWidget(this))
    , m_contact(new CallToActionButton(QString(), QColor::fromRgba(contactColor),
                                       openOrganisationPage(QStringLiteral("/contact-us/")), this))
{
    setObjectName(QStringLiteral("callToAction"));
    m_heading->setObjectName(QStringLiteral("callToActionHeading"));
    m_heading->setFont(PageFonts::font(22, QFont::Bold));
    m_heading->setTextColor(Qt::white);
    m_heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_body->setObjectName(QStringLiteral("callToActionBody"));
    m_body->setFont(PageFonts::font(17));
    m_body->setTextColor(QColor::fromRgba(bodyColor));
    m_body->setLineHeightFactor(1.4);
    m_body->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_donate->setObjectName(QStringLiteral("donateButton"));
    m_contact->setObjectName(QStringLiteral("contactButton"));
    // A blank 16 x 16 between the buttons: with the spacing on both sides
    // they stand 48 apart when they share a line.
    m_spacer->setObjectName(QStringLiteral("buttonSpacer"));
    // Minimum and maximum both become 16 x 16, which is what preferredSize() returns for the
    // spacer.
    m_spacer->setFixedSize(spacerSide, spacerSide);
    m_spacer->setFocusPolicy(Qt::NoFocus);

    // All five widgets join the arranged layout in reading order; where each one goes is decided
    // in arrange().
    ArrangedLayout *layout = arrangedLayout();
    for (QWidget *widget : {static_cast<QWidget *>(m_heading), static_cast<QWidget *>(m_body),
                            static_cast<QWidget *>(m_donate), m_spacer, static_cast<QWidget *>(m_contact)})
        layout->addWidget(widget);
    retranslate();
}

CallToActionSection::~CallToActionSection() = default;

void CallToActionSection::changeEvent(QEvent *event)
{
    // The texts are reset before the base class handles the event, so it sees the new text sizes.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    RowOrColumnSection::changeEvent(event);
}

std::function<void()> CallToActionSection::openOrganisationPage(const QString &path)
{
    // The lambda keeps its own copy of `path` and builds the full link on every click, not once
    // here.
    return [this, path] { Q_EMIT linkRequested(SiteLinks::organisationPage(path)); };
}

void CallToActionSection::retranslate()
{
    m_heading->setPlainParagraph(tr("Today is the day!"));
    m_body->setPlainParagraph(
        tr("Be part of the change. Help us bridge the gender gap in STEM fields by providing equipment and "
           "training for young women and their teachers around the world."));
    m_donate->setLabel(tr("DONATE"));
    m_contact->setLabel(tr("CONTACT US"));
}

// Greedy wrapping that starts with one empty line. Hidden widgets are skipped, and if all three
// are hidden the result is a single line of width 0. Example with maxWidth 300, DONATE 140, spacer
// 16, CONTACT 160: DONATE gives a width of 140; the spacer fits (140 + 16 + 16 = 172); CONTACT
// would make 348, so it starts a second line of width 160.
QList<CallToActionSection::Line> CallToActionSection::wrapButtons(int maxWidth) const
{
    QList<Line> lines(1);
    for (QWidget *widget : {static_cast<QWidget *>(m_donate), m_spacer, static_cast<QWidget *>(m_contact)}) {
        if (!ArrangedLayout::isShown(widget))
            continue;
        const QSize size = preferredSize(widget);
        Line *line = &lines.last();
        // A widget moves to a new line only when the current line already holds something, so a
        // widget wider than maxWidth still gets a line of its own and is never dropped.
        if (!line->widgets.isEmpty() && line->width + buttonSpacing + size.width() > maxWidth) {
            lines.append(Line());
            line = &lines.last();
        }
        // The spacing is counted only between widgets on the same line, never before the first
        // one.
        line->width += (line->widgets.isEmpty() ? 0 : buttonSpacing) + size.width();
        line->height = std::max(line->height, size.height());
        line->widgets.append(widget);
    }
    return lines;
}

// Gives 0 for a list whose lines are all empty; the group's width is the longest line.
int CallToActionSection::widestLine(const QList<Line> &lines)
{
    int widest = 0;
    for (const Line &line : lines)
        widest = std::max(widest, line.width);
    return widest;
}

int CallToActionSection::linesHeight(const QList<Line> &lines)
{
    int height = 0;
    for (qsizetype index = 0; index < lines.size(); ++index)
        height += lines[index].height + (index > 0 ? buttonLineSpacing : 0);
    return height;
}

void CallToActionSection::placeButtons(const QList<Line> &lines, int left, int top, int groupWidth,
                                       bool alignRight) const
{
    int y = top;
    for (const Line &line : lines) {
        // When aligned right, each line's right edge lands on left + groupWidth, so shorter lines
        // are indented. Otherwise every line starts at `left`.
        int x = alignRight ? left + groupWidth - line.width : left;
        for (QWidget *widget : line.widgets) {
            const QSize size = preferredSize(widget);
            // Each widget gets exactly its preferred size. Widgets left out of `lines` (the hidden
            // ones) are not moved.
            widget->setGeometry(x, y, size.width(), size.height());
            x += size.width() + buttonSpacing;
        }
        y += line.height + buttonLineSpacing;
    }
}

// When `apply` is false, only the height is measured and no geometry changes, so a layout can ask
// for a height without moving anything.
int CallToActionSection::arrange(const QRect &area, bool row, bool apply)
{
    return row ? arrangeRow(area, apply) : arrangeColumn(area, apply);
}

int CallToActionSection::arrangeRow(const QRect &area, bool apply)
{
    // Flex 2 : 1, neither forced to fill: each part takes what it needs up
    // to its share; the two are pushed to the ends and centred vertically.
    const int width = area.width();
    // The text is capped at two thirds of the width but is no wider than the wider of the two
    // paragraphs needs. At 900, the cap is 600; paragraphs needing 450 get 450.
    const int textWidth = std::min(width * 2 / 3, std::max(m_heading->naturalWidth(), m_body->naturalWidth()));
    const int headingHeight = ArrangedLayout::heightOf(m_heading, textWidth);
    const int bodyHeight = ArrangedLayout::heightOf(m_body, textWidth);
    const int textHeight = headingHeight + rowHeadingGap + bodyHeight;
    // The buttons wrap within one third, 300 at a width of 900. The text and the group may leave a
    // free gap between them.
    const QList<Line> lines = wrapButtons(width / 3);
    const int groupWidth = widestLine(lines);
    const int groupHeight = linesHeight(lines);
    // The taller part sets the row's height, and the shorter one is centred in it by half the
    // difference.
    const int height = std::max(textHeight, groupHeight);
    if (apply) {
        const int textTop = area.top() + (height - textHeight) / 2;
        m_heading->setGeometry(area.left(), textTop, textWidth, headingHeight);
        m_body->setGeometry(area.left(), textTop + headingHeight + rowHeadingGap, textWidth, bodyHeight);
        // The group's right edge meets the area's right edge, and each line is also aligned right
        // within the group.
        placeButtons(lines, area.left() + width - groupWidth, area.top() + (height - groupHeight) / 2, groupWidth,
                     true);
    }
    return height;
}

int CallToActionSection::arrangeColumn(const QRect &area, bool apply)
{
    // Each part as wide as it needs (up to the width) and centred.
    const int width = area.width();
    // Each paragraph is capped at the area width, then centred by half the width that is left
    // over.
    const int headingWidth = std::min(width, m_heading->naturalWidth());
    const int bodyWidth = std::min(width, m_body->naturalWidth());
    const int headingHeight = ArrangedLayout::heightOf(m_heading, headingWidth);
    const int bodyHeight = ArrangedLayout::heightOf(m_body, bodyWidth);
    // In a column the buttons may use the full width, so they share a line whenever they fit.
    const QList<Line> lines = wrapButtons(width);
    const int groupWidth = widestLine(lines);
    if (apply) {
        int y = area.top();
        m_heading->setGeometry(area.left() + (width - headingWidth) / 2, y, headingWidth, headingHeight);
        y += headingHeight + columnHeadingGap;
        m_body->setGeometry(area.left() + (width - bodyWidth) / 2, y, bodyWidth, bodyHeight);
        y += bodyHeight + columnBodyGap;
        // The group as a whole is centred, but its lines start at the group's left edge.
        placeButtons(lines, area.left() + (width - groupWidth) / 2, y, groupWidth, false);
    }
    // The same sum is returned whether or not `apply` is set, so a measured height matches the
    // placed one.
    return headingHeight + columnHeadingGap + bodyHeight + columnBodyGap + linesHeight(lines);
}
