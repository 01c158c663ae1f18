#include "TDBGridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TDBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const bool focused = option.state & QStyle::State_HasFocus;
    const QPalette &pal = option.palette;
    painter->save();
    painter->fillRect(option.rect, pal.color(focused ? QPalette::Highlight : QPalette::Base));

    const QVariant font = index.data(Qt::FontRole);
    if (font.canConvert<QFont>())
        painter->setFont(font.value<QFont>());
    QColor text = pal.color(QPalette::HighlightedText);
    if (!focused) {
        const QVariant fg = index.data(Qt::ForegroundRole);
        text = fg.canConvert<QColor>() ? fg.value<QColor>() : pal.color(QPalette::Text);
    }
    painter->setPen(text);
    painter->setClipRect(option.rect);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());

    if (focused) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = pal.color(QPalette::Highlight);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
