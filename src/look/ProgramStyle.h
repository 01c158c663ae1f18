#pragma once

#include <QProxyStyle>

class QStyleOptionFocusRect;

#include <functional>

class QStyleOptionFrame;

// The desktop's style with what the program's controls need of it on any
// desktop:
// - a frame (a style's frame, or a frame widget's own panel or rule) keeps
//   every side at a fractional scale (125 %, 150 %): the style draws 1-px
//   lines at logical positions, and one that falls between two device
//   pixels can vanish; the frame is drawn at 100 % and each of its pixels
//   becomes a block of whole device pixels;
// - the mouse wheel does not turn the pages: a click, the arrows on the
//   focused tabs and Ctrl+Tab do;
// - a control with the focus shows it from the start, not only after the
//   first Tab key (the tabs hold the focus after start-up), by a solid line
//   that stands out at 3 : 1 from what it surrounds;
// - the menu's title that Alt alone highlights is drawn highlighted, as the
//   title of an open menu is;
// - the menu bar's overflow arrow, drawn only when the menu bar is too
//   narrow for its titles (never in this window), is read from its image
//   file when first drawn, not when the menu bar is made: reading it at
//   start-up made Qt load every image-format plugin to detect its format.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Wraps the style named `key` (the one Qt chose for the desktop).
    explicit ProgramStyle(const QString &key);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // The colour of a focus mark drawn on `background` (the window's colour
    // when invalid): one that stands out from it at 3 : 1 at least.
    static QColor focusMarkColour(const QPalette &palette, const QColor &background);

private:
    void drawFocusMark(const QStyleOptionFocusRect &focus, QPainter *painter) const;
    // Runs `draw` (a frame's drawing at the option's rectangle) so that
    // every logical pixel of it lands on whole device pixels.
    void drawInWholePixels(const QStyleOptionFrame &option, QPainter *painter,
                           const std::function<void(QPainter *, const QStyleOption *)> &draw) const;
};
