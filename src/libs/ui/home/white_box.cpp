/*
 * Builds a tappable panel as one centred column: the image, or a broken-image icon when it is
 * missing and the style allows, a gap, the bold title, the style's gap, and last an optional
 * description. The title goes both to its label and to the tap target's text, which title() reads
 * back. setDescription makes a plain label once, while setDescriptionWidget swaps in any widget
 * and removes the old one.
 */
#include "home/white_box.h"

#include "home/page_fonts.h"
#include "widgets/broken_image_icon.h"
#include "widgets/fitted_image.h"
#include "widgets/paragraph_label.h"

#include <QVBoxLayout>

WhiteBox::WhiteBox(const QString &imagePath, const Style &style, QWidget *parent)
    : TapTarget(parent)
    , _titleLabel(new ParagraphLabel(this))
{
    setBackground(QColor::fromRgba(panelColor));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    auto *image = new FittedImage(imagePath, this);
    // Without the style's fallback flag a null image is still kept and added, taking the image
    // slot.
    if (image->isNull() && style.fallbackForMissingImage) {
        delete image;
        _fallbackIcon = new BrokenImageIcon(fallbackIconSide, QColor::fromRgba(fallbackIconColor), this);
        column->addWidget(_fallbackIcon, 0, Qt::AlignHCenter);
    } else {
        _image = image;
        _image->setPreferredHeight(imageHeight);
        _image->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        column->addWidget(_image, 0, Qt::AlignHCenter);
    }
    column->addSpacing(imageToTitleGap);

    _titleLabel->setObjectName(QStringLiteral("whiteBoxTitle"));
    _titleLabel->setFont(PageFonts::font(titlePixels, QFont::Bold));
    _titleLabel->setTextColor(QColor::fromRgba(titleColor));
    _titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(_titleLabel);
    // Nothing follows this spacing yet, so the description that setDescriptionWidget appends
    // always lands below it.
    column->addSpacing(style.titleToDescriptionGap);
}

WhiteBox::~WhiteBox() = default;

void WhiteBox::setTitle(const QString &title)
{
    _titleLabel->setPlainParagraph(title);
    setText(title);
}

QString WhiteBox::title() const
{
    return text();
}

void WhiteBox::setDescription(const QString &description)
{
    // Made on the first call and reused afterwards; once another widget replaces it, the next call
    // makes a new one.
    if (!_plainDescription) {
        _plainDescription = new ParagraphLabel(this);
        _plainDescription->setObjectName(QStringLiteral("whiteBoxDescription"));
        _plainDescription->setFont(PageFonts::font(descriptionPixels));
        _plainDescription->setTextColor(QColor::fromRgba(descriptionColor));
        _plainDescription->setLineHeightFactor(descriptionLineHeight);
        _plainDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setDescriptionWidget(_plainDescription);
    }
    _plainDescription->setPlainParagraph(description);
    setAccessibleDescription(description);
}

ParagraphLabel *WhiteBox::richDescriptionLabel()
{
    // Unparented and black, unlike the plain description; setDescriptionWidget reparents it.
    auto *label = new ParagraphLabel();
    label->setFont(PageFonts::font(descriptionPixels));
    label->setTextColor(Qt::black);
    label->setLineHeightFactor(descriptionLineHeight);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

void WhiteBox::setDescriptionWidget(QWidget *widget)
{
    // Returning here keeps a repeated call from deleting the widget it is installing.
    if (_descriptionWidget == widget)
        return;
    if (_descriptionWidget) {
        layout()->removeWidget(_descriptionWidget);
        _descriptionWidget->hide();
        // Out of the layout and hidden at once, deleted on return to the event loop.
        _descriptionWidget->deleteLater();
        // Forgetting it stops setDescription from reusing a label that is about to be deleted.
        if (_descriptionWidget == _plainDescription)
            _plainDescription = nullptr;
    }
    _descriptionWidget = widget;
    if (widget) {
        widget->setParent(this);
        // Clicks pass through to the box, so a tap on the description still reaches the tap
        // target.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(widget);
    }
}
