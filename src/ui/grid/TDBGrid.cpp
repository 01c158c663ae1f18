#include "TDBGrid.h"

#include "AccentHeight.h"
#include "ClickRouter.h"
#include "TDBGridDelegate.h"
#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "TDBGridTitles.h"
#include "TDataSource.h"
#include "TFDQuery.h"
#include "TahomaFont.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Height of a line of text including the accents on capitals, which some
// fonts (Tahoma among them) draw above their ascent.
int lineHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    return qMax(metrics.height(), metrics.descent() + accentHeight(metrics));
}

constexpr int WheelStep = 120; // one notch of an ordinary wheel

} // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent)
{
    const QFont cellFont = tahoma(11);
    setFont(cellFont);

    m_model = new TDBGridModel({{QStringLiteral("CIM"), QStringLiteral("Cím")},
                                {QStringLiteral("DATUM"), QStringLiteral("Készült")}},
                               this);
    m_model->setCellFont(cellFont);
    m_model->setTitleFont(tahoma(11, true));
    // The grid follows the query through its model, which passes each
    // notice on once its rows are in.
    connect(m_model, &TDBGridModel::reopened, this, [this] {
        followQuery();
        scrollToTop();
    });
    connect(m_model, &TDBGridModel::currentRowMoved, this, &TDBGrid::followQuery);

    m_titles = new TDBGridTitles(this);
    m_indicator = new TDBGridIndicator(this);
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    setItemDelegate(new TDBGridDelegate(this));

    // A row holds one line of text with its accents, 3 px of air and the
    // grid line; the title row is as high.
    const int rowHeight = lineHeight(cellFont) + 4;
    m_indicator->setDefaultSectionSize(rowHeight);
    m_titles->setTitleHeight(rowHeight);
    m_titles->resizeSection(0, CimWidth);
    m_titles->resizeSection(1, DatumWidth);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // The lines between columns and rows are the cells' own (the delegate):
    // the view's would fall between device pixels at 125 %.
    setShowGrid(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Clicks and double clicks on the titles, the indicator column and the
    // corner are the grid's too.
    m_titles->viewport()->installEventFilter(this);
    m_indicator->viewport()->installEventFilter(this);
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    // Cells, titles, indicators and corner are one window in a classic
    // Windows grid: a press on a title and one on a cell make a double click.
    // The scroll bars are not part of it.
    for (QWidget *part : {viewport(), static_cast<QWidget *>(m_titles), m_titles->viewport(),
                          static_cast<QWidget *>(m_indicator), m_indicator->viewport(), m_corner}) {
        if (part)
            ClickRouter::setControl(part, this);
    }
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::setDataSource(TDataSource *source)
{
    m_model->setDataSource(source);
    followQuery();
}

TFDQuery *TDBGrid::query() const
{
    return m_model->query();
}

int TDBGrid::visibleRowCount() const
{
    const int rowHeight = qMax(1, m_indicator->defaultSectionSize());
    return qMax(1, viewport()->height() / rowHeight);
}

void TDBGrid::followQuery()
{
    const TFDQuery *q = query();
    if (!q || !q->active() || q->recNo() < 0 || q->recNo() >= m_model->rowCount()) {
        m_indicator->setMarkedRow(-1);
        return;
    }
    const int row = q->recNo();
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : m_titles->logicalIndex(0);
    const QModelIndex target = m_model->index(row, column);
    {
        const QScopedValueRollback<bool> following(m_following, true);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    m_indicator->setMarkedRow(row);
    scrollTo(target, QAbstractItemView::EnsureVisible);
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Past QTableView's own, which tells every move as the cell's focus,
    // also while another window (the viewer) is active: a screen reader
    // follows that focus out of the window the user reads in. The cell is
    // told only while the grid really has the focus; activating its window
    // tells it again (focusInEvent).
    QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
    tellCurrentCell();
    if (m_following || !current.isValid())
        return;
    TFDQuery *q = query();
    // The view moved its cursor (a click): the query makes the move, and the
    // grid follows its notice like everyone else.
    if (q && q->active() && current.row() != q->recNo())
        q->moveTo(current.row());
}

void TDBGrid::moveBy(int rows)
{
    TFDQuery *q = query();
    if (!q || !q->active() || rows == 0)
        return;
    if (rows > 0) {
        if (q->eof())
            return;
        const int target = q->recNo() + rows;
        q->moveTo(target);
        if (q->recNo() != target) // past the end: stop on the last row
            q->last();
    } else {
        if (q->bof())
            return;
        const int target = q->recNo() + rows;
        if (target < 0)
            q->first();
        else
            q->moveTo(target);
    }
}

void TDBGrid::moveToColumn(int visualColumn)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int visual = qBound(0, visualColumn, m_titles->count() - 1);
    const QModelIndex target = m_model->index(current.row(), m_titles->logicalIndex(visual));
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    scrollTo(target);
}

void TDBGrid::moveColumn(int visualStep)
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        moveToColumn(m_titles->visualIndex(current.column()) + visualStep);
}

void TDBGrid::stepCell(bool forward)
{
    const QModelIndex current = currentIndex();
    TFDQuery *q = query();
    if (!current.isValid() || !q || !q->active())
        return;
    const int visual = m_titles->visualIndex(current.column());
    const int lastVisual = m_titles->count() - 1;
    if (forward && visual < lastVisual) {
        moveToColumn(visual + 1);
    } else if (!forward && visual > 0) {
        moveToColumn(visual - 1);
    } else {
        // Past the row's end: on to the next (or previous) row, if any.
        const int before = q->recNo();
        forward ? q->next() : q->prior();
        if (q->recNo() != before)
            moveToColumn(forward ? 0 : lastVisual);
    }
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TFDQuery *q = query();
    const bool active = q && q->active();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        if (active && !ctrl)
            q->prior();
        else if (active && top >= 0) // Ctrl: to the top visible row
            q->moveTo(top);
        break;
    case Qt::Key_Down:
        if (active && !ctrl)
            q->next();
        else if (active) // Ctrl: to the bottom visible row
            q->moveTo(bottom >= 0 ? bottom : m_model->rowCount() - 1);
        break;
    case Qt::Key_PageUp:
        if (ctrl && active && top >= 0)
            q->moveTo(top);
        else
            moveBy(-visibleRowCount());
        break;
    case Qt::Key_PageDown:
        if (ctrl && active)
            q->moveTo(bottom >= 0 ? bottom : m_model->rowCount() - 1);
        else
            moveBy(visibleRowCount());
        break;
    case Qt::Key_Home:
        if (ctrl) {
            if (active)
                q->first();
        } else {
            moveToColumn(0);
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            if (active)
                q->last();
        } else {
            moveToColumn(m_titles->count() - 1);
        }
        break;
    case Qt::Key_Left:
        ctrl ? moveToColumn(0) : moveColumn(-1);
        break;
    case Qt::Key_Right:
        ctrl ? moveToColumn(m_titles->count() - 1) : moveColumn(1);
        break;
    case Qt::Key_Tab:
        stepCell(true);
        break;
    case Qt::Key_Backtab:
        stepCell(false);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keyboard's double click: without it a user who cannot point
        // (a screen reader's user) could never open a poem.
        if (!event->isAutoRepeat())
            emit dblClick();
        break;
    default:
        // Read-only: no key edits, inserts or deletes; the rest belongs to
        // the window (menu keys and the like).
        event->ignore();
        return;
    }
    event->accept();
}

void TDBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // A screen reader is told of the table only, and would read "table"
    // with no row: the current cell is told too, as the view tells a move.
    // Qt tells the table's own focus after this handler returns, and a
    // reader speaks the last focus it is told: the cell is told after it.
    QTimer::singleShot(0, this, &TDBGrid::tellCurrentCell);
}

void TDBGrid::tellCurrentCell()
{
    // Without a listener Qt drops the event: no interface, count or fetch.
    if (!hasFocus() || !QAccessible::isActive())
        return;
    const QModelIndex current = currentIndex();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface *cell = cells && current.isValid()
                                     ? cells->cellAt(current.row(), current.column())
                                     : nullptr;
    if (cell) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(table->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }
}

bool TDBGrid::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab step from cell to cell and never leave the grid.
    stepCell(next);
    return true;
}

void TDBGrid::wheelEvent(QWheelEvent *event)
{
    TFDQuery *q = query();
    event->accept();
    if (!q || !q->active())
        return;
    m_wheelAngle += event->angleDelta().y();
    while (m_wheelAngle >= WheelStep) {
        m_wheelAngle -= WheelStep;
        q->prior();
    }
    while (m_wheelAngle <= -WheelStep) {
        m_wheelAngle += WheelStep;
        q->next();
    }
}

bool TDBGrid::isDoubleClick(const QEvent *event) const
{
    return event->type() == QEvent::MouseButtonDblClick
           && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press has already made the row current; the second only
    // opens. Nothing is edited.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit dblClick();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

bool TDBGrid::event(QEvent *event)
{
    // The frame around the viewport is part of the grid's area.
    if (isDoubleClick(event)) {
        event->accept();
        emit dblClick();
        return true;
    }
    return QTableView::event(event);
}

bool TDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area watches its scroll bars through this filter too; their
    // clicks are not the grid's.
    const bool titles = m_titles && watched == m_titles->viewport();
    const bool indicator = m_indicator && watched == m_indicator->viewport();
    const bool corner = m_corner && watched == m_corner;
    if (!titles && !indicator && !corner)
        return QTableView::eventFilter(watched, event);

    if (isDoubleClick(event)) {
        // Eaten: a double click on a title border would otherwise fit the
        // column to its contents.
        emit dblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            if (indicator) {
                // A click on a row's indicator makes that row current.
                const int row = m_indicator->logicalIndexAt(mouse->position().toPoint().y());
                TFDQuery *q = query();
                if (row >= 0 && q && q->active() && row != q->recNo())
                    q->moveTo(row);
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}
