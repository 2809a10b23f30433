/*
 * Builds one fixed light palette from a few base colours and sets it on the given window, so the
 * window's colours no longer come from the desktop theme.
 */
#include "widgets/DesignPalette.h"

#include <QPalette>
#include <QWidget>

namespace {

QPalette designPalette()
{
    const QColor window(239, 239, 239);
    const QColor text(Qt::black);
    const QColor disabledText(190, 190, 190);
    // Dark and mid are shades of the window grey: darker(150) divides brightness by 1.5, so 239
    // becomes about 159.
    const QColor dark = window.darker(150);
    const QColor mid = window.darker(130);
    // The seven-colour constructor takes window text, window, light, dark, mid, text and base in
    // that order, so fields get a white base.
    QPalette palette(text, window, window.lighter(150), dark, mid, text, Qt::white);
    palette.setColor(QPalette::Midlight, mid.lighter(110));
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Shadow, dark.darker(135));
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Placeholder text is black at alpha 128 of 255, so hints show as mid grey on any background.
    QColor placeholder = text;
    placeholder.setAlpha(128);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    // Highlight is set per colour group: blue in the active window, a muted grey-brown when the
    // window is inactive or disabled.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(145, 141, 126));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 141, 126));
    // Disabled text in all three text roles turns light grey, and a disabled field takes the
    // window grey instead of white, so it looks greyed out.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

} // namespace

void keepDesignColours(QWidget *window)
{
    window->setPalette(designPalette());
}
