#include "TDBNavigator.h"

#include "DevicePixels.h"
#include "Hint.h"
#include "TDataSource.h"
#include "TFDQuery.h"

#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QToolButton>

namespace {

// The standard navigator arrows: a triangle, with a bar for First and Last.
QPixmap arrow(TDBNavigator::Button which, const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Without a pen the shapes get no outline, so a bar covers exactly the 2 x 11 pixels given.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const bool left = which == TDBNavigator::First || which == TDBNavigator::Prior;
    // The right-hand arrows mirror the left-hand ones, x becoming 15 - x: tip 5 and base 10 turn
    // into 10 and 5, and the bar at columns 3 and 4 moves to 12 and 11.
    const int tipX = left ? 5 : 10;
    const int baseX = left ? 10 : 5;
    p.drawPolygon(QPolygon({QPoint(baseX, 3), QPoint(tipX, 8), QPoint(baseX, 13)}));
    if (which == TDBNavigator::First)
        p.drawRect(3, 3, 2, 11);
    else if (which == TDBNavigator::Last)
        p.drawRect(11, 3, 2, 11);
    return pixmap;
}

// The arrows at any size, each source pixel a solid block (nearest
// neighbour), as the search page's bitmap glyphs are drawn: an icon scaled
// smoothly for a high-density screen comes out blurred. Each arrow is drawn
// when it is first shown, so a hidden navigator has drawn none.
class CrispIconEngine : public QIconEngine
{
public:
    explicit CrispIconEngine(TDBNavigator::Button which) : m_which(which) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(
            source(mode).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = devicepixels::scale(painter);
        QPixmap pm = pixmap(devicepixels::size(rect.size(), scale), mode, state);
        pm.setDevicePixelRatio(scale);
        painter->drawPixmap(rect.topLeft(), pm);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new CrispIconEngine(m_which); }

private:
    const QImage &source(QIcon::Mode mode)
    {
        if (m_normal.isNull()) {
            m_normal = arrow(m_which, Qt::black).toImage();
            // Disabled: grey with a white shadow, as the platform draws it.
            QPixmap disabled(16, 16);
            disabled.fill(Qt::transparent);
            {
                QPainter p(&disabled);
                p.drawPixmap(1, 1, arrow(m_which, Qt::white));
                p.drawPixmap(0, 0, arrow(m_which, QColor(128, 128, 128)));
            }
            m_disabled = disabled.toImage();
        }
        return mode == QIcon::Disabled ? m_disabled : m_normal;
    }

    TDBNavigator::Button m_which;
    QImage m_normal;
    QImage m_disabled;
};

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    static const char *const hints[] = {
        "Első rekord|Első rekord !",
        "Előző rekord|Előző rekord !",
        "Következő rekord|Következő rekord !",
        "Utolsó rekord|Utolsó rekord !",
    };
    static const char *const names[] = {"First", "Prior", "Next", "Last"};
    for (int i = 0; i < 4; ++i) {
        const auto which = static_cast<Button>(i);
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setGeometry(i * ButtonWidth, 0, ButtonWidth, ButtonHeight);
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        b->setIcon(QIcon(new CrispIconEngine(which)));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(false);
        const QString text = QString::fromUtf8(hints[i]);
        b->setToolTip(hint::shortPart(text));
        // The glyph is all the button shows; the short hint is its name.
        b->setAccessibleName(hint::shortPart(text));
        hint::set(b, text);
        if (which == Prior || which == Next) {
            b->setAutoRepeat(true);
            b->setAutoRepeatDelay(RepeatDelay);
            b->setAutoRepeatInterval(RepeatInterval);
        }
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        m_buttons[static_cast<size_t>(i)] = b;
    }
    setFixedSize(4 * ButtonWidth, ButtonHeight);
    updateButtons();
}

void TDBNavigator::setDataSource(TDataSource *source)
{
    // A source no longer shown must not go on refreshing the buttons. Passing null is allowed and
    // leaves them all disabled.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &TDataSource::activeChanged, this, &TDBNavigator::updateButtons);
        connect(m_source, &TDataSource::rowsFetched, this, &TDBNavigator::updateButtons);
        connect(m_source, &TDataSource::recordChanged, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

TFDQuery *TDBNavigator::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void TDBNavigator::updateButtons()
{
    const TFDQuery *q = query();
    const bool active = q && q->active();
    const bool atBeginning = !active || q->bof();
    const bool atEnd = !active || q->eof();
    const std::array<bool, 4> enabled{!atBeginning, !atBeginning, !atEnd, !atEnd};
    // A focused button that turns disabled would hand the focus on along
    // the tab chain, out of the navigator: it goes to the nearest button
    // that stays enabled, before any is disabled.
    for (size_t i = 0; i < 4; ++i) {
        if (enabled[i])
            m_buttons[i]->setEnabled(true);
    }
    for (size_t i = 0; i < 4; ++i) {
        if (enabled[i] || !m_buttons[i]->hasFocus())
            continue;
        const size_t order[4][3] = {{1, 2, 3}, {0, 2, 3}, {3, 1, 0}, {2, 1, 0}};
        for (size_t other : order[i]) {
            if (enabled[other]) {
                m_buttons[other]->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!enabled[i])
            m_buttons[i]->setEnabled(false);
    }
}

void TDBNavigator::press(Button which)
{
    QToolButton *b = m_buttons[which];
    if (b->isEnabled())
        b->click();
    else
        emit refused(which);
}

bool TDBNavigator::eventFilter(QObject *watched, QEvent *event)
{
    // Space presses a button as Qt's own; Enter does too, as on Windows.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (size_t i = 0; i < 4; ++i) {
                if (m_buttons[i] == watched && !key->isAutoRepeat())
                    press(Button(i));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDBNavigator::click(Button which)
{
    TFDQuery *q = query();
    if (!q || !q->active())
        return;
    switch (which) {
    case First:
        q->first();
        break;
    case Prior:
        q->prior();
        break;
    case Next:
        q->next();
        break;
    case Last:
        q->last();
        break;
    }
    emit moved(which);
}
