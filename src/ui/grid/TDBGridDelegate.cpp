#include "TDBGridDelegate.h"

#include "DevicePixels.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// `rect` with its edges moved onto the nearest whole device pixels, and the
// width of a grid line there: one logical pixel at a whole scale, at least
// one device pixel at any other (125 %, 150 %). A line drawn at a logical
// position would fall between device pixels there and come out one or two
// pixels thick, row by row.
struct DeviceCell
{
    QRectF rect;
    QSizeF line;
};

DeviceCell onDevicePixels(const QPainter *painter, const QRect &rect)
{
    const QTransform &toDevice = painter->deviceTransform();
    if (!toDevice.isAffine() || toDevice.isRotating())
        return {QRectF(rect), QSizeF(1, 1)};
    const qreal scale = devicepixels::scale(painter);
    const qreal line = devicepixels::lineWidth(scale) / scale;
    return {devicepixels::toLogical(painter, devicepixels::covered(painter, rect)),
            QSizeF(line, line)};
}

} // namespace

void TDBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const bool focused = option.state & QStyle::State_HasFocus;
    const QPalette &pal = option.palette;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    painter->save();

    // The cell's own lines at its right and bottom, as the grid's lines
    // between the columns and the rows.
    const DeviceCell cell = onDevicePixels(painter, option.rect);
    const QColor lines = QColor::fromRgba(
        QRgb(style->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
    painter->fillRect(cell.rect, lines);
    const QRectF inside = cell.rect.adjusted(0, 0, -cell.line.width(), -cell.line.height());
    painter->fillRect(inside, pal.color(focused ? QPalette::Highlight : QPalette::Base));
    const QRect area = option.rect.adjusted(0, 0, -1, -1);

    const QVariant font = index.data(Qt::FontRole);
    if (font.canConvert<QFont>())
        painter->setFont(font.value<QFont>());
    QColor text = pal.color(QPalette::HighlightedText);
    if (!focused) {
        const QVariant fg = index.data(Qt::ForegroundRole);
        text = fg.canConvert<QColor>() ? fg.value<QColor>() : pal.color(QPalette::Text);
    }
    painter->setPen(text);
    painter->setClipRect(inside);
    painter->drawText(area.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    if (focused) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = area;
        focus.backgroundColor = pal.color(QPalette::Highlight);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
